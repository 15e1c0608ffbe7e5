#include "launcher/EmbeddedJvm.h"

#include "base/Log.h"
#include "base/Trace.h"
#include "jni/HeldCalls.h"
#include "jni/JniUtil.h"
#include "launcher/HostRequests.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <glob.h>
#include <iterator>
#include <jni.h>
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

// A JVM cannot be unloaded, so the library stays open for the life of the process.
void* openLibjvm(std::string& path) {
    for (const std::string& candidate : libjvmCandidates()) {
        if (void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            path = candidate;
            return library;
        }
    }
    return nullptr;
}

std::string hostClassPath() {
    std::string chosen = environmentText(kClassPathVariable);
    return chosen.empty() ? UNICYCLE_HOST_CLASSPATH : chosen;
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

bool registerLauncherNatives(JNIEnv* env, jclass host) {
    JNINativeMethod methods[] = {
        {const_cast<char*>("traceBridge"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&traceBridge)},
        {const_cast<char*>("uptimeMillis"), const_cast<char*>("()J"), reinterpret_cast<void*>(&uptimeMillis)},
        {const_cast<char*>("finishGame"), const_cast<char*>("()V"), reinterpret_cast<void*>(&finishGame)},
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

// Finds the host class and wires it to the bridge and the trace; false, with one log line, when
// the class is missing or will not take its native method.
bool prepareHost(JavaVM* vm, JNIEnv* env) {
    jclass host = env->FindClass(kHostClass);
    if (!host) {
        spoke::jni::clearException(env);
        spoke::log("embedded JVM: no host class %s on the class path %s", kHostClass,
                   hostClassPath().c_str());
        return false;
    }
    if (!registerLauncherNatives(env, host)) {
        env->DeleteLocalRef(host);
        spoke::log("embedded JVM: the host class %s lacks the traceBridge, uptimeMillis or finishGame method",
                   kHostClass);
        return false;
    }
    spoke::jni::setJavaVM(vm);
    spoke::jni::rememberClassLoader(env, host);
    loadGameLibrary(env, host);
    env->DeleteLocalRef(host);
    return true;
}

bool startJvm(const std::string& dataFolder) {
    std::string libjvmPath;
    void* libjvm = openLibjvm(libjvmPath);
    if (!libjvm) {
        spoke::log("embedded JVM: no JDK found (JAVA_HOME, java or javac on PATH, /usr/lib/jvm); "
                   "the bridge calls do nothing");
        return false;
    }
    auto create = reinterpret_cast<CreateJavaVm>(dlsym(libjvm, "JNI_CreateJavaVM"));
    std::vector<std::string> options = vmOptions(dataFolder);
    std::vector<JavaVMOption> vmOptions;
    for (std::string& option : options)
        vmOptions.push_back({option.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_TRUE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (!create || create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        spoke::log("embedded JVM: the JVM of %s did not start; the bridge calls do nothing",
                   libjvmPath.c_str());
        return false;
    }
    if (!prepareHost(vm, env)) {
        vm->DestroyJavaVM();
        return false;
    }
    gVm = vm;
    spoke::logDebug("embedded JVM: %s with the host classes in %s", libjvmPath.c_str(),
                    hostClassPath().c_str());
    return true;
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

void beginEmbeddedJvmStart(const std::string& dataFolder) {
    if (gStarting.joinable()) return;
    spoke::jni::holdCalls();
    gStartEnded = false;
    gStarting = std::thread([dataFolder] {
        // The thread that creates the JVM is attached to it; it leaves before it ends, and the
        // main thread attaches itself at its first bridge call.
        if (startEmbeddedJvm(dataFolder)) gVm->DetachCurrentThread();
        gStartEnded = true;
    });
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
    finishEmbeddedJvmStart();
    if (gState != State::Running) return;
    spoke::jni::rememberClassLoader(nullptr, nullptr);
    spoke::jni::setJavaVM(nullptr);
    gVm->DestroyJavaVM();
    gVm = nullptr;
    gState = State::Over;
}

} // namespace launcher
