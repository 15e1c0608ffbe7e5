/*
 * Runs one JVM inside the test process and gives the tests its hosts, the calls they received, its
 * printed output and a count of live local references. The first accessor that needs the JVM
 * starts it, loads two host classes of the same name from separate folders, and has the full host
 * load the game's library. If a host or the library fails to load, the environment stays null and
 * the failure is recorded. What the VM prints gathers in one locked string until takeVmLines()
 * empties it.
 */
#include "test_jvm.h"

#include <gtest/gtest.h>
#include <jvmti.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <sstream>

namespace testjvm {
namespace {

// The root of the compiled test classes, with the subfolders support, host, lacking and isolated.
constexpr const char* kClasses = BRIDGE_CLASSES;

// Guards gOutput, as the VM may print from threads of its own.
std::mutex gOutputMutex;
std::string gOutput;

jint JNICALL captureOutput(FILE*, const char* format, va_list args) {
    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return length;
    std::string text(static_cast<std::size_t>(length), '\0');
    // The extra byte is for the terminator, which lands on the string's own closing NUL.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    std::lock_guard<std::mutex> lock(gOutputMutex);
    gOutput += text;
    return length;
}

// A Java exception in the test's own plumbing is a broken test setup, not a finding: the test
// fails, and the caller stops, as no JNI call may follow an exception left pending.
bool threw(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe(); // clears it too
    ADD_FAILURE() << what << " threw";
    return true;
}

std::string toString(JNIEnv* env, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// Returns a global reference the caller owns, or null after recording a test failure. It takes the
// environment as an argument because it also runs inside Jvm's constructor, where env() would
// enter the unfinished static in jvm() again.
jclass loadIsolated(JNIEnv* env, const std::string& folder, const char* className) {
    env->PushLocalFrame(8);
    jclass loader = env->FindClass("com/brimly/unicycle/testing/IsolatedClasses");
    if (threw(env, "IsolatedClasses")) {
        env->PopLocalFrame(nullptr);
        return nullptr;
    }
    jmethodID load =
        env->GetStaticMethodID(loader, "load", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/Class;");
    jobject found = env->CallStaticObjectMethod(loader, load, env->NewStringUTF(folder.c_str()),
                                                env->NewStringUTF(className));
    // threw() comes first because NewGlobalRef may not be called with an exception pending. The
    // global reference is what survives the frame popped next.
    jclass global = threw(env, className) ? nullptr : static_cast<jclass>(env->NewGlobalRef(found));
    env->PopLocalFrame(nullptr);
    return global;
}

struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass fullHost = nullptr;
    jclass lackingHost = nullptr;

    Jvm() {
        // The class path holds the support classes alone, so a host class can be found only
        // through its own loader.
        std::string classPath = std::string("-Djava.class.path=") + kClasses + "/support";
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)},
        };
        // JNI_FALSE makes the JVM refuse to start on an option it does not know, rather than run
        // without the checks or the output hook.
        JavaVMInitArgs args{JNI_VERSION_1_8, 3, options, JNI_FALSE};
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            ADD_FAILURE() << "no JVM";
            return;
        }
        fullHost = loadIsolated(env, std::string(kClasses) + "/host", "com.brimly.unicycle.HostActivity");
        lackingHost =
            loadIsolated(env, std::string(kClasses) + "/lacking", "com.brimly.unicycle.HostActivity");
        if (!fullHost || !lackingHost) {
            fail("no test host");
            return;
        }
        // Loading goes through the host's own Java method, so the loader the library remembers is
        // the full host's.
        jmethodID load = env->GetStaticMethodID(fullHost, "loadLibrary", "(Ljava/lang/String;)V");
        jstring path = env->NewStringUTF(UNICYCLE_NATIVE_LIBRARY);
        env->CallStaticVoidMethod(fullHost, load, path);
        env->DeleteLocalRef(path);
        if (threw(env, "loading the game's library")) {
            fail("no game library");
            return;
        }
        // takeVmLines() does not go through jvm(), so it may be called while the constructor is
        // still running.
        EXPECT_EQ(takeVmLines(), std::vector<std::string>{}) << "while the library loaded";
    }

    // Without its hosts and the game's library the JVM is no use: no test gets its environment.
    void fail(const char* what) {
        ADD_FAILURE() << what;
        env = nullptr;
    }
};

Jvm& jvm() {
    // Built once, on first use; a failed start is not tried again, and later callers get the same
    // null pointers.
    static Jvm instance;
    return instance;
}

} // namespace

JavaVM* vm() {
    return jvm().vm;
}

// A JNIEnv belongs to the thread it was made for, here the one that first called jvm(), so other
// threads must not use this one.
JNIEnv* env() {
    return jvm().env;
}

jclass fullHost() {
    return jvm().fullHost;
}

jclass lackingHost() {
    return jvm().lackingHost;
}

jclass isolatedClass(const char* className) {
    return loadIsolated(env(), std::string(kClasses) + "/isolated", className);
}

// Gives an empty list, with a test failure recorded, when the Java method throws.
std::vector<std::string> takeCalls(jclass host) {
    JNIEnv* e = env();
    e->PushLocalFrame(8);
    jmethodID take = e->GetStaticMethodID(host, "takeCalls", "()[Ljava/lang/String;");
    auto calls = static_cast<jobjectArray>(e->CallStaticObjectMethod(host, take));
    std::vector<std::string> lines;
    if (threw(e, "takeCalls")) {
        e->PopLocalFrame(nullptr);
        return lines;
    }
    for (jsize i = 0, n = e->GetArrayLength(calls); i < n; i++) {
        auto line = static_cast<jstring>(e->GetObjectArrayElement(calls, i));
        lines.push_back(toString(e, line));
        // The frame promises room for 8 references while a list can hold thousands of lines, so
        // each is let go at once.
        e->DeleteLocalRef(line);
    }
    e->PopLocalFrame(nullptr);
    return lines;
}

std::string callString(jclass owner, const char* method) {
    JNIEnv* e = env();
    e->PushLocalFrame(8);
    jmethodID id = e->GetStaticMethodID(owner, method, "()Ljava/lang/String;");
    auto text = static_cast<jstring>(e->CallStaticObjectMethod(owner, id));
    // The exception check comes before the text is touched; an exception or a null answer both
    // give an empty string.
    std::string copy = !threw(e, method) && text ? toString(e, text) : std::string();
    e->PopLocalFrame(nullptr);
    return copy;
}

int liveLocalReferences() {
    // JVMTI's heap walk reports every live JNI local reference as a root of its own; the walk
    // stops at the roots.
    static jvmtiEnv* const jvmti = [] {
        jvmtiEnv* tools = nullptr;
        jvmtiCapabilities wanted{};
        // FollowReferences needs this capability, although nothing is tagged here.
        wanted.can_tag_objects = 1;
        if (vm()->GetEnv(reinterpret_cast<void**>(&tools), JVMTI_VERSION_1_2) != JNI_OK ||
            tools->AddCapabilities(&wanted) != JVMTI_ERROR_NONE)
            return static_cast<jvmtiEnv*>(nullptr);
        return tools;
    }();
    if (!jvmti) {
        ADD_FAILURE() << "the JVM has no JVMTI environment that can walk the heap";
        return -1;
    }
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = [](jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong,
                                           jlong, jlong, jlong*, jlong*, jint, void* count) -> jint {
        if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL) ++*static_cast<int*>(count);
        // Returning 0, without JVMTI_VISIT_OBJECTS, keeps the walk from going on into the object.
        return 0;
    };
    int count = 0;
    // A failed walk gives -1, which no real count can be.
    if (jvmti->FollowReferences(0, nullptr, nullptr, &callbacks, &count) != JVMTI_ERROR_NONE) {
        ADD_FAILURE() << "the heap walk failed";
        return -1;
    }
    return count;
}

std::vector<std::string> takeVmLines() {
    std::lock_guard<std::mutex> lock(gOutputMutex);
    std::vector<std::string> lines;
    std::istringstream in(gOutput);
    // Text after the last newline counts as a line too, so unfinished output is not lost.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    gOutput.clear();
    return lines;
}

} // namespace testjvm
