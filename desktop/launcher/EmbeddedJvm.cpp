#include "launcher/EmbeddedJvm.h"

#include "base/Log.h"
#include "base/Trace.h"
#include "jni/HeldCalls.h"
#include "jni/JniUtil.h"
#include "launcher/HostRequests.h"
#include "launcher/InstallLayout.h"
#include "launcher/Toasts.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <glob.h>
#include <iterator>
#include <jni.h>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace launcher {
namespace {

constexpr const char* kHostClass = UNICYCLE_HOST_CLASS;
constexpr const char* kClassPathVariable = "UNICYCLE_HOST_CLASSPATH";
constexpr const char* kDataFolderProperty = "unicycle.dataFolder";
constexpr const char* kLibjvmInJdk = "/lib/server/libjvm.so";
constexpr const char* kSystemJdks = "/usr/lib/jvm/*";
constexpr const char* kCrashReportName = "unicycle_jvm_crash_%p.log";
// Any symbol of the game's native library tells which file it was loaded from.
constexpr const char* kGameLibrarySymbol = "JNI_OnLoad";

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);

enum class State { NotStarted, Running, Over };
State gState = State::NotStarted;
JavaVM* gVm = nullptr;
// The start under way on its own thread, and whether it has ended.
std::thread gStarting;
std::atomic<bool> gStartEnded{true};
// Whether the start begun may go ahead (a window's waits for its first frame), or is called
// off because the game ended first.
enum class Go { Wait, Start, CalledOff };
std::mutex gGoMutex;
std::condition_variable gGoChanged;
Go gGo = Go::Start;

// False when the start was no longer waiting.
bool setGo(Go go) {
    {
        std::lock_guard<std::mutex> lock(gGoMutex);
        if (gGo != Go::Wait) return false;
        gGo = go;
    }
    gGoChanged.notify_all();
    return true;
}

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    return !path.empty() && realpath(path.c_str(), resolved) ? resolved : "";
}

std::string parentFolder(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The file that runs for a program name on PATH, or empty.
std::string onPath(const char* program) {
    std::istringstream folders(environmentText("PATH"));
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) continue;
        std::string candidate = folder + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// Where libjvm may be, most wanted first. A JAVA_HOME that is set is the only place looked at:
// whoever set it chose that JDK.
std::vector<std::string> libjvmCandidates() {
    std::string javaHome = environmentText("JAVA_HOME");
    if (!javaHome.empty()) return {javaHome + kLibjvmInJdk};
    std::vector<std::string> found;
    for (const char* program : {"java", "javac"}) {
        // Debian's /usr/bin/java is a chain of links into the JDK's bin folder.
        std::string binary = realPath(onPath(program));
        if (!binary.empty()) found.push_back(parentFolder(parentFolder(binary)) + kLibjvmInJdk);
    }
    glob_t jdks{};
    if (glob((std::string(kSystemJdks) + kLibjvmInJdk).c_str(), 0, nullptr, &jdks) == 0) {
        found.insert(found.end(), jdks.gl_pathv, jdks.gl_pathv + jdks.gl_pathc);
    }
    globfree(&jdks);
    return found;
}

// A JVM cannot be unloaded, so the library stays open for the life of the process. A candidate
// that is there but will not load is remembered with the loader's words, so that a file that is
// no library is named rather than reported as no JDK at all.
void* openLibjvm(std::string& path, std::string& refused) {
    for (const std::string& candidate : libjvmCandidates()) {
        if (void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            path = candidate;
            return library;
        }
        const char* why = dlerror();
        if (refused.empty() && access(candidate.c_str(), F_OK) == 0)
            refused = candidate + " will not load as a library (" + (why ? why : "no reason given") + ")";
    }
    return nullptr;
}

// What the JVM says and does while it starts. A JVM that cannot start prints why and ends the
// process itself (it calls exit or abort); the hooks below keep that from ending the game: they
// note why and park the thread that is starting the JVM for good, and the launcher runs on
// without the host. Once the JVM has started, the hooks leave its exits to it.
struct StartWatch {
    std::mutex mutex;
    std::condition_variable changed;
    bool starting = false;
    // The JVM's exit or abort hook ran while starting.
    bool gaveUp = false;
    // The starting thread is done, with a host or without.
    bool done = false;
    bool ready = false;
    // The JVM's own lines while starting, and the launcher's reason when it was not the JVM's.
    std::string said;
    std::string reason;
};

StartWatch& watch() {
    // Never destroyed: a parked starting thread may still hold it when the process ends.
    static auto* w = new StartWatch;
    return *w;
}

jint JNICALL jvmPrints(FILE* stream, const char* format, va_list args) {
    StartWatch& w = watch();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        if (w.starting) {
            char text[1024];
            const int n = std::vsnprintf(text, sizeof text, format, args);
            w.said += text;
            return n;
        }
    }
    return std::vfprintf(stream, format, args);
}

[[noreturn]] void parkForGood() {
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(24));
}

void gaveUp(const std::string& how) {
    StartWatch& w = watch();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        if (!w.starting) return;
        w.gaveUp = true;
        w.reason = how;
        w.starting = false;
    }
    w.changed.notify_all();
    parkForGood();
}

void JNICALL jvmExits(jint code) {
    gaveUp("it exited with status " + std::to_string(code));
}

void JNICALL jvmAborts() {
    gaveUp("it aborted");
}

// The JVM's lines while starting, on one line: "Picked up ..." notes are left out, the rest is
// joined with "; ".
std::string saidOnOneLine(const std::string& said) {
    std::istringstream lines(said);
    std::string joined;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.rfind("Picked up ", 0) == 0) continue;
        if (!joined.empty()) joined += "; ";
        joined += line;
    }
    return joined;
}

std::string hostClassPath() {
    std::string chosen = environmentText(kClassPathVariable);
    return chosen.empty() ? defaultHostClassPath().string() : chosen;
}

std::vector<std::string> vmOptions(const std::string& dataFolder) {
    std::error_code error;
    std::vector<std::string> options = {
        "-Djava.class.path=" + hostClassPath(),
        // Ctrl-C and termination stay with the launcher.
        "-Xrs",
        // No hsperfdata file in /tmp for every run.
        "-XX:-UsePerfData",
        // The host makes little garbage; one collector thread instead of one per core.
        "-XX:+UseSerialGC",
        // By default the young generation is a third of 1/64 of the machine's memory: the
        // host's few kilobytes of garbage a title -> play -> result loop touch fresh pages of
        // it for thousands of loops before the first collection, and the process grows all that
        // while. A young generation of a megabyte is collected every few dozen loops instead.
        "-Xmn1m",
        // The host is called a few times a screen; compiling its methods as they warm up only
        // grew the process (code and the compilers' own memory) for nothing it would notice.
        "-Xint",
        // The JVM also reports crashes of the game's own code; keep its report out of the
        // working folder.
        "-XX:ErrorFile=" + (std::filesystem::temp_directory_path(error) / kCrashReportName).string(),
    };
    if (!dataFolder.empty()) options.push_back(std::string("-D") + kDataFolderProperty + "=" + dataFolder);
    return options;
}

// The absolute path of the loaded game library, or empty when the process has none.
std::string gameLibraryPath() {
    void* symbol = dlsym(RTLD_DEFAULT, kGameLibrarySymbol);
    Dl_info info{};
    if (!symbol || !dladdr(symbol, &info) || !info.dli_fname) return "";
    return realPath(info.dli_fname);
}

// A copy of a Java string; false with Java's exception pending when the VM is out of memory.
bool copyText(JNIEnv* env, jstring text, std::string& out) {
    if (!text) return true;
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return false;
    out = chars;
    env->ReleaseStringUTFChars(text, chars);
    return true;
}

// The host reports each bridge call it receives; the trace's sink adds the frame number.
void JNICALL traceBridge(JNIEnv* env, jclass, jstring method, jstring argsJson) {
    if (!spoke::trace::enabled()) return;
    std::string name;
    std::string args;
    if (!copyText(env, method, name) || !copyText(env, argsJson, args)) return;
    spoke::trace::Event("bridge").add("method", name).addRaw("args", args.empty() ? "[]" : args).emit();
}

// The phone's clock, as the host's exit dialog reads it.
jlong JNICALL uptimeMillis(JNIEnv*, jclass) {
    return static_cast<jlong>(hostUptimeMillis());
}

// The activity finishing: the launcher ends the run after this frame.
void JNICALL finishGame(JNIEnv*, jclass) {
    requestQuit();
}

// A message the host shows the player over the game.
void JNICALL showHostToast(JNIEnv* env, jclass, jstring text) {
    std::string said;
    if (copyText(env, text, said)) showToast(said);
}

bool registerLauncherNatives(JNIEnv* env, jclass host) {
    JNINativeMethod methods[] = {
        {const_cast<char*>("traceBridge"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&traceBridge)},
        {const_cast<char*>("uptimeMillis"), const_cast<char*>("()J"), reinterpret_cast<void*>(&uptimeMillis)},
        {const_cast<char*>("finishGame"), const_cast<char*>("()V"), reinterpret_cast<void*>(&finishGame)},
        {const_cast<char*>("showToast"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&showHostToast)},
    };
    if (env->RegisterNatives(host, methods, static_cast<jint>(std::size(methods))) == JNI_OK) return true;
    spoke::jni::clearException(env);
    return false;
}

// Loading through the host class, as the activity does, makes the library's JNI_OnLoad run and
// binds the host's native methods to it.
void loadGameLibrary(JNIEnv* env, jclass host) {
    std::string path = gameLibraryPath();
    jmethodID load = env->GetStaticMethodID(host, "loadGameLibrary", "(Ljava/lang/String;)Z");
    jstring javaPath = path.empty() ? nullptr : env->NewStringUTF(path.c_str());
    if (!load || !javaPath) {
        spoke::jni::clearException(env);
        spoke::log("embedded JVM: the game's native library was not handed to the host");
    } else {
        env->CallStaticBooleanMethod(host, load, javaPath);
        spoke::jni::clearException(env);
    }
    if (javaPath) env->DeleteLocalRef(javaPath);
}

// The pending exception as Java prints it ("java.lang.ClassFormatError: ..."), with its cause
// when it has one; the exception is cleared.
std::string pendingException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return "";
    env->ExceptionClear();
    std::string text;
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    jmethodID getCause =
        throwable ? env->GetMethodID(throwable, "getCause", "()Ljava/lang/Throwable;") : nullptr;
    for (jthrowable at = thrown; at && toString && getCause && text.size() < 1000;) {
        auto said = static_cast<jstring>(env->CallObjectMethod(at, toString));
        std::string one;
        if (env->ExceptionCheck() || !copyText(env, said, one)) break;
        if (said) env->DeleteLocalRef(said);
        text += (text.empty() ? "" : ", caused by ") + one;
        auto cause = static_cast<jthrowable>(env->CallObjectMethod(at, getCause));
        if (env->ExceptionCheck() || env->IsSameObject(cause, at)) break;
        if (at != thrown) env->DeleteLocalRef(at);
        at = cause;
    }
    env->ExceptionClear();
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    return text.empty() ? "an exception that cannot be described" : text;
}

// The class path entries that are files but no jar: the JVM passes over them without a word.
std::string brokenJars(const std::string& classPath) {
    std::istringstream entries(classPath);
    std::string broken;
    for (std::string entry; std::getline(entries, entry, ':');) {
        std::error_code error;
        if (entry.empty() || !std::filesystem::is_regular_file(entry, error)) continue;
        char magic[4] = {};
        FILE* file = std::fopen(entry.c_str(), "rb");
        const bool read = file && std::fread(magic, 1, sizeof magic, file) == sizeof magic;
        if (file) std::fclose(file);
        if (read && std::memcmp(magic, "PK\x03\x04", sizeof magic) == 0) continue;
        broken += (broken.empty() ? "" : ", ") + entry;
    }
    return broken;
}

// Why the host class could not be found: a class that is missing, one that fails to load or
// whose static initialiser throws, named with what Java said.
std::string hostClassTrouble(JNIEnv* env) {
    const std::string thrown = pendingException(env);
    const std::string classPath = hostClassPath();
    const std::string broken = brokenJars(classPath);
    if (!broken.empty()) return "the class path " + classPath + " holds files that are no jar: " + broken;
    if (thrown.rfind("java.lang.NoClassDefFoundError: " + std::string(kHostClass), 0) == 0 ||
        thrown.rfind("java.lang.ClassNotFoundException", 0) == 0)
        return "no host class " + std::string(kHostClass) + " on the class path " + classPath;
    if (thrown.rfind("java.lang.ExceptionInInitializerError", 0) == 0)
        return "the static initialiser of the host class " + std::string(kHostClass) + " threw: " + thrown;
    return "the host class " + std::string(kHostClass) + " failed to load: " + thrown;
}

// Finds the host class and wires it to the bridge and the trace; false, with the reason, when
// the class is missing, fails to load or will not take its native method.
bool prepareHost(JavaVM* vm, JNIEnv* env, std::string& reason) {
    jclass host = env->FindClass(kHostClass);
    if (!host) {
        reason = hostClassTrouble(env);
        return false;
    }
    if (!registerLauncherNatives(env, host)) {
        env->DeleteLocalRef(host);
        reason = "the host class " + std::string(kHostClass) +
                 " lacks the traceBridge, uptimeMillis, finishGame or showToast method";
        return false;
    }
    spoke::jni::setJavaVM(vm);
    spoke::jni::rememberClassLoader(env, host);
    loadGameLibrary(env, host);
    env->DeleteLocalRef(host);
    return true;
}

// Creates the JVM and readies the host, on the thread that calls it (which the JVM's exit and
// abort hooks may park for good); leaves the thread detached from the JVM. False with the reason.
bool createAndPrepare(CreateJavaVm create, std::vector<std::string> options, std::string& reason) {
    std::vector<JavaVMOption> vmOptions;
    for (std::string& option : options)
        vmOptions.push_back({option.data(), nullptr});
    vmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&jvmPrints)});
    vmOptions.push_back({const_cast<char*>("exit"), reinterpret_cast<void*>(&jvmExits)});
    vmOptions.push_back({const_cast<char*>("abort"), reinterpret_cast<void*>(&jvmAborts)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_TRUE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint created = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (created != JNI_OK) {
        reason = "JNI_CreateJavaVM answered " + std::to_string(created);
        return false;
    }
    if (!prepareHost(vm, env, reason)) {
        vm->DestroyJavaVM();
        return false;
    }
    vm->DetachCurrentThread();
    gVm = vm;
    return true;
}

bool startJvm(const std::string& dataFolder) {
    std::string libjvmPath;
    std::string refused;
    void* libjvm = openLibjvm(libjvmPath, refused);
    if (!libjvm && !refused.empty()) {
        spoke::log("embedded JVM: %s; the game runs on without the host", refused.c_str());
        return false;
    }
    if (!libjvm) {
        spoke::log("embedded JVM: no JDK found (JAVA_HOME, java or javac on PATH, /usr/lib/jvm); "
                   "the game runs on without the host");
        return false;
    }
    auto create = reinterpret_cast<CreateJavaVm>(dlsym(libjvm, "JNI_CreateJavaVM"));
    if (!create) {
        spoke::log("embedded JVM: %s has no JNI_CreateJavaVM, so it is no JVM library; the game runs on "
                   "without the host",
                   libjvmPath.c_str());
        return false;
    }
    StartWatch& w = watch();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.starting = true;
    }
    // On a thread of its own, which the hooks may park for good while this one goes on.
    std::thread([create, options = vmOptions(dataFolder)]() mutable {
        std::string reason;
        const bool ready = createAndPrepare(create, std::move(options), reason);
        StartWatch& w = watch();
        {
            std::lock_guard<std::mutex> lock(w.mutex);
            w.starting = false;
            w.done = true;
            w.ready = ready;
            w.reason = reason;
        }
        w.changed.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(w.mutex);
    w.changed.wait(lock, [&w] { return w.done || w.gaveUp; });
    if (w.ready) {
        // What the JVM printed as it started (a "Picked up" note) still reaches the console.
        std::fputs(w.said.c_str(), stderr);
        spoke::logDebug("embedded JVM: %s with the host classes in %s", libjvmPath.c_str(),
                        hostClassPath().c_str());
        return true;
    }
    const std::string said = saidOnOneLine(w.said);
    if (w.gaveUp) {
        spoke::log(
            "embedded JVM: the JVM of %s gave up while starting (%s): %s; the game runs on without the host",
            libjvmPath.c_str(), w.reason.c_str(), said.empty() ? "it said nothing" : said.c_str());
    } else {
        spoke::log("embedded JVM: %s%s%s; the game runs on without the host", w.reason.c_str(),
                   said.empty() ? "" : " (the JVM said: ", said.empty() ? "" : (said + ")").c_str());
    }
    return false;
}

} // namespace

bool startEmbeddedJvm(const std::string& dataFolder) {
    if (gState == State::Running) return true;
    if (gState == State::Over) {
        spoke::log(
            "embedded JVM: a process gets one JVM and this one has had it; the bridge calls do nothing");
        return false;
    }
    gState = startJvm(dataFolder) ? State::Running : State::Over;
    return gState == State::Running;
}

void beginEmbeddedJvmStart(const std::string& dataFolder, bool afterFirstFrame) {
    if (gStarting.joinable()) return;
    spoke::jni::holdCalls();
    gStartEnded = false;
    {
        std::lock_guard<std::mutex> lock(gGoMutex);
        gGo = afterFirstFrame ? Go::Wait : Go::Start;
    }
    gStarting = std::thread([dataFolder] {
        Go go;
        {
            std::unique_lock<std::mutex> lock(gGoMutex);
            gGoChanged.wait(lock, [] { return gGo != Go::Wait; });
            go = gGo;
        }
        // The main thread attaches itself to the JVM at its first bridge call.
        if (go == Go::Start) startEmbeddedJvm(dataFolder);
        gStartEnded = true;
    });
}

void embeddedJvmMayStart() {
    setGo(Go::Start);
}

bool embeddedJvmStartEnded() {
    return gStartEnded;
}

bool finishEmbeddedJvmStart() {
    if (gStarting.joinable()) gStarting.join();
    spoke::jni::releaseCalls();
    return gState == State::Running;
}

void stopEmbeddedJvm() {
    // A start still waiting for the first frame is not made at all: its calls do nothing.
    if (setGo(Go::CalledOff)) gStarting.join();
    if (!gStartEnded) {
        // A host whose start never ends (a class initialiser that waits for good) must not keep
        // the game from ending: the start is left to the end of the process, its calls unmade.
        spoke::log("embedded JVM: still starting as the game ends; the host is left behind");
        gStarting.detach();
        return;
    }
    finishEmbeddedJvmStart();
    if (gState != State::Running) return;
    spoke::jni::rememberClassLoader(nullptr, nullptr);
    spoke::jni::setJavaVM(nullptr);
    gVm->DestroyJavaVM();
    gVm = nullptr;
    gState = State::Over;
}

} // namespace launcher
