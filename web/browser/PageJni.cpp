#include "browser/PageJni.h"

#include "browser/BridgeArgs.h"

#include <emscripten.h>

#include <cstdarg>
#include <deque>
#include <string>

namespace web {
namespace {

// The page has one thread: the one environment is always attached.
JNINativeInterface_ gFunctions{};
JNIEnv gEnv{&gFunctions};
JNIInvokeInterface_ gInvoke{};
JavaVM gVm{&gInvoke};

// What a jobject points to: the host class (which lives as long as the page) or a string (which
// lives until its reference is deleted).
struct PageObject {
    bool isClass;
    std::string text; // the class path, or the string's UTF-8 text
};
PageObject gHostClass{true, UNICYCLE_HOST_CLASS};

struct PageMethod {
    std::string name;
    std::string signature;
};
// A deque keeps the addresses of its elements as it grows, so method ids stay valid.
std::deque<PageMethod> gMethods;

PageObject* object(jobject ref) {
    return reinterpret_cast<PageObject*>(ref);
}

const char* stringText(const void* string) {
    return static_cast<const PageObject*>(string)->text.c_str();
}

EM_JS(void, callPageHost, (const char* method, const char* argsJson), {
    const host = globalThis.unicycleHost;
    if (host) host.call(UTF8ToString(method), UTF8ToString(argsJson));
});

jint JNICALL getEnv(JavaVM*, void** env, jint) {
    *env = &gEnv;
    return JNI_OK;
}

jint JNICALL attachCurrentThread(JavaVM*, void** env, void*) {
    *env = &gEnv;
    return JNI_OK;
}

jint JNICALL detachCurrentThread(JavaVM*) {
    return JNI_OK;
}

jclass JNICALL findClass(JNIEnv*, const char* path) {
    return path && gHostClass.text == path ? reinterpret_cast<jclass>(&gHostClass) : nullptr;
}

// The host class offers no class loader: the bridge's lookups stay with FindClass.
jclass JNICALL getObjectClass(JNIEnv*, jobject) {
    return nullptr;
}

jmethodID JNICALL getMethodID(JNIEnv*, jclass, const char*, const char*) {
    return nullptr;
}

jobject JNICALL callObjectMethodV(JNIEnv*, jobject, jmethodID, va_list) {
    return nullptr;
}

jmethodID JNICALL getStaticMethodID(JNIEnv*, jclass owner, const char* name, const char* signature) {
    if (object(owner) != &gHostClass) return nullptr;
    for (PageMethod& method : gMethods)
        if (method.name == name && method.signature == signature) return reinterpret_cast<jmethodID>(&method);
    gMethods.push_back(PageMethod{name, signature});
    return reinterpret_cast<jmethodID>(&gMethods.back());
}

void JNICALL callStaticVoidMethodV(JNIEnv*, jclass, jmethodID id, va_list args) {
    const PageMethod& method = *reinterpret_cast<const PageMethod*>(id);
    std::string json;
    if (bridgeArgsJson(method.signature, args, stringText, json)) callPageHost(method.name.c_str(), json.c_str());
}

jstring JNICALL newStringUtf(JNIEnv*, const char* text) {
    return reinterpret_cast<jstring>(new PageObject{false, text});
}

void JNICALL deleteRef(JNIEnv*, jobject ref) {
    if (ref && !object(ref)->isClass) delete object(ref);
}

// Only the host class is ever referenced again.
jobject JNICALL newRef(JNIEnv*, jobject ref) {
    return ref && object(ref)->isClass ? ref : nullptr;
}

jboolean JNICALL exceptionCheck(JNIEnv*) {
    return JNI_FALSE;
}

void JNICALL exceptionClear(JNIEnv*) {}

} // namespace

JavaVM* pageJavaVM() {
    if (!gInvoke.GetEnv) {
        gInvoke.GetEnv = getEnv;
        gInvoke.AttachCurrentThread = attachCurrentThread;
        gInvoke.DetachCurrentThread = detachCurrentThread;
        gFunctions.FindClass = findClass;
        gFunctions.GetObjectClass = getObjectClass;
        gFunctions.GetMethodID = getMethodID;
        gFunctions.CallObjectMethodV = callObjectMethodV;
        gFunctions.GetStaticMethodID = getStaticMethodID;
        gFunctions.CallStaticVoidMethodV = callStaticVoidMethodV;
        gFunctions.NewStringUTF = newStringUtf;
        gFunctions.DeleteLocalRef = deleteRef;
        gFunctions.DeleteGlobalRef = deleteRef;
        gFunctions.NewLocalRef = newRef;
        gFunctions.NewGlobalRef = newRef;
        gFunctions.ExceptionCheck = exceptionCheck;
        gFunctions.ExceptionClear = exceptionClear;
    }
    return &gVm;
}

} // namespace web
