#pragma once
#include "jni/JniUtil.h"

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace recording_host {

// A stand-in for the host activity's Java VM at the JNI boundary. While one exists the game's
// own bridge finds every static method of the host class on it, and each call is written down
// as "method(arg, ...)" with the host's Java method name: "onSceneEnter(1)",
// "setWindowSize(320, 568)", "reportFlurryWithEvent("T_HELP")", "showOptionalAdRank()".
// Notes of a test's own go in the same list, so orders across both can be checked.
class RecordingHost {
  public:
    RecordingHost() : previous_(spoke::jni::javaVM()) {
        current() = this;
        env_.functions = &envTable_;
        vm_.functions = &vmTable_;
        vmTable_.GetEnv = &getEnv;
        envTable_.FindClass = &findClass;
        envTable_.GetStaticMethodID = &getStaticMethodId;
        envTable_.CallStaticVoidMethodV = &callStaticVoid;
        envTable_.NewStringUTF = &newString;
        envTable_.DeleteLocalRef = &deleteLocalRef;
        envTable_.ExceptionCheck = &exceptionCheck;
        spoke::jni::setJavaVM(&vm_);
    }
    ~RecordingHost() {
        spoke::jni::setJavaVM(previous_);
        current() = nullptr;
    }
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    const std::vector<std::string>& calls() const { return calls_; }
    // The calls of one host method, in order.
    std::vector<std::string> callsOf(const std::string& method) const {
        std::vector<std::string> found;
        for (const std::string& call : calls_)
            if (call.rfind(method + "(", 0) == 0) found.push_back(call);
        return found;
    }
    void note(const std::string& text) { calls_.push_back(text); }
    void clear() { calls_.clear(); }

  private:
    static RecordingHost*& current() {
        static RecordingHost* host = nullptr;
        return host;
    }
    static jint getEnv(JavaVM*, void** env, jint) {
        *env = &current()->env_;
        return JNI_OK;
    }
    static jclass findClass(JNIEnv*, const char*) {
        return reinterpret_cast<jclass>(&current()->classToken_);
    }
    static jmethodID getStaticMethodId(JNIEnv*, jclass, const char* name, const char* signature) {
        RecordingHost* host = current();
        host->methods_.push_back({name, signature});
        return reinterpret_cast<jmethodID>(&host->methods_.back());
    }
    static jstring newString(JNIEnv*, const char* text) {
        current()->strings_.emplace_back(text);
        return reinterpret_cast<jstring>(&current()->strings_.back());
    }
    static void deleteLocalRef(JNIEnv*, jobject) {}
    static jboolean exceptionCheck(JNIEnv*) { return JNI_FALSE; }

    static void callStaticVoid(JNIEnv*, jclass, jmethodID id, va_list args) {
        const Method& method = *reinterpret_cast<const Method*>(id);
        std::string call = method.name + "(";
        bool first = true;
        for (std::size_t i = 1; i < method.signature.size() && method.signature[i] != ')'; ++i) {
            if (!first) call += ", ";
            first = false;
            char number[32];
            switch (method.signature[i]) {
            case 'F': // floats travel through varargs as doubles
                std::snprintf(number, sizeof number, "%g", va_arg(args, double));
                call += number;
                break;
            case 'J':
                call += std::to_string(static_cast<long long>(va_arg(args, jlong)));
                break;
            case 'L':
                i = method.signature.find(';', i);
                call += "\"" + *reinterpret_cast<const std::string*>(va_arg(args, jstring)) + "\"";
                break;
            default: // I and Z
                call += std::to_string(va_arg(args, int));
            }
        }
        current()->calls_.push_back(call + ")");
    }

    struct Method {
        std::string name;
        std::string signature;
    };
    JavaVM* previous_;
    JNIInvokeInterface_ vmTable_{};
    JNINativeInterface_ envTable_{};
    JavaVM vm_{};
    JNIEnv env_{};
    int classToken_ = 0;
    std::deque<Method> methods_;
    std::deque<std::string> strings_;
    std::vector<std::string> calls_;
};

} // namespace recording_host
