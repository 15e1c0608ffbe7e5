/*
 * Connects native threads to the Java VM and looks up static methods there. The VM pointer is an
 * atomic and the class loader sits behind a mutex, since lookups may come from several threads.
 * findStaticMethod gets the thread's environment, attaching it if needed, then finds the class and
 * the method. Failed lookups clear their Java exception, because few JNI calls are allowed while
 * one is pending.
 */
#include "jni/JniUtil.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

namespace spoke::jni {
namespace {

std::atomic<JavaVM*> gVm{nullptr};

// The host's class loader as a global reference, with its loadClass method.
struct ClassLoader {
    jobject object = nullptr;
    jmethodID loadClass = nullptr;
};
std::mutex gLoaderMutex;
ClassLoader gLoader;

// A thread that environment() attached leaves the VM when it ends; a thread that was attached
// by someone else is left to them, and so is a VM that has been taken away (it may be gone).
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm && vm == gVm.load()) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment tAttachment;

// Android's jni.h wants JNIEnv** where the JDK's wants void**; this converts to either.
struct EnvSlot {
    JNIEnv** env;
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};

ClassLoader loaderOf(JNIEnv* env, jclass hostClass) {
    ClassLoader found;
    jclass classClass = env->GetObjectClass(hostClass);
    jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    env->DeleteLocalRef(classClass);
    if (!getClassLoader) {
        clearException(env);
        return found;
    }
    jobject loader = env->CallObjectMethod(hostClass, getClassLoader);
    // A class from the bootstrap loader gives null here, which counts as having no loader.
    if (clearException(env) || !loader) return found;
    jclass loaderClass = env->GetObjectClass(loader);
    found.loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    if (found.loadClass) {
        // A local reference would die with this native call and be valid on this thread only; the
        // global one serves later lookups from other threads.
        found.object = env->NewGlobalRef(loader);
    } else {
        clearException(env);
    }
    env->DeleteLocalRef(loader);
    // NewGlobalRef can fail, so both fields end up set or both null.
    if (!found.object) found.loadClass = nullptr;
    return found;
}

// A local reference to the remembered loader, or null when there is none.
jobject rememberedLoader(JNIEnv* env, jmethodID& loadClass) {
    std::lock_guard<std::mutex> lock(gLoaderMutex);
    loadClass = gLoader.loadClass;
    // Taken under the lock, the local reference keeps the loader alive even if rememberClassLoader
    // deletes the global one during the lookup.
    return gLoader.object ? env->NewLocalRef(gLoader.object) : nullptr;
}

jclass loadThrough(JNIEnv* env, jobject loader, jmethodID loadClass, const char* classPath) {
    std::string dotted(classPath);
    // loadClass wants dots where FindClass wants slashes: "java/lang/String" becomes
    // "java.lang.String".
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    jstring name = env->NewStringUTF(dotted.c_str());
    if (!name) {
        clearException(env);
        return nullptr;
    }
    jobject found = env->CallObjectMethod(loader, loadClass, name);
    bool missing = clearException(env);
    env->DeleteLocalRef(name);
    if (missing && found) env->DeleteLocalRef(found);
    return missing ? nullptr : static_cast<jclass>(found);
}

jclass findClass(JNIEnv* env, const char* classPath) {
    jmethodID loadClass = nullptr;
    jobject loader = rememberedLoader(env, loadClass);
    // With a remembered loader its answer is final; a miss does not fall back to FindClass.
    if (loader) {
        jclass found = loadThrough(env, loader, loadClass, classPath);
        env->DeleteLocalRef(loader);
        return found;
    }
    jclass found = env->FindClass(classPath);
    if (!found) clearException(env);
    return found;
}

} // namespace

void setJavaVM(JavaVM* vm) {
    gVm.store(vm);
}

JavaVM* javaVM() {
    return gVm.load();
}

void rememberClassLoader(JNIEnv* env, jclass hostClass) {
    if (!env) env = environment();
    if (!env) return;
    // Runs before the lock is taken, so no Java code executes while the mutex is held.
    ClassLoader taken = hostClass ? loaderOf(env, hostClass) : ClassLoader{};
    ClassLoader old;
    {
        std::lock_guard<std::mutex> lock(gLoaderMutex);
        old = gLoader;
        gLoader = taken;
    }
    if (old.object) env->DeleteGlobalRef(old.object);
}

JNIEnv* environment() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    // Attaching cures only a detached thread, not an unsupported JNI version.
    if (status != JNI_EDETACHED) return nullptr;
    if (vm->AttachCurrentThread(EnvSlot{&env}, nullptr) != JNI_OK) return nullptr;
    // Set only when this call did the attaching; a thread that GetEnv already knew returned above
    // and is not detached at its end.
    tAttachment.vm = vm;
    return env;
}

bool findStaticMethod(StaticMethod& out, const char* classPath, const char* name, const char* signature) {
    // Reset first, so that a failed lookup leaves no stale reference in out.
    out = {};
    JNIEnv* env = environment();
    if (!env) return false;
    jclass found = findClass(env, classPath);
    if (!found) return false;
    jmethodID method = env->GetStaticMethodID(found, name, signature);
    if (!method) {
        clearException(env);
        env->DeleteLocalRef(found);
        return false;
    }
    // Ownership of the local class reference passes to the caller here.
    out = {env, found, method};
    return true;
}

bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

} // namespace spoke::jni
