#pragma once
#include <jni.h>

namespace spoke::jni {

// A static Java method found by class path, name and signature. The class reference is a
// local reference of the calling thread; release it with env->DeleteLocalRef when done.
struct StaticMethod {
    JNIEnv* env = nullptr;
    jclass classRef = nullptr;
    jmethodID method = nullptr;
};

// Sets the Java VM, from JNI_OnLoad or from a JVM the desktop launcher embeds; null forgets it.
void setJavaVM(JavaVM* vm);
// The Java VM; null when none was set.
JavaVM* javaVM();

// Takes the class loader of the given class (the host activity), so that lookups from threads
// attached later find the host's classes. Call once while a thread that sees them is running.
// A null class, or a class without a loader of its own, drops the loader taken before.
void rememberClassLoader(JNIEnv* env, jclass hostClass);

// The calling thread's environment, attached to the VM when needed (and detached again when
// the thread ends); null without a VM or when the thread cannot be attached.
JNIEnv* environment();

// Finds a static method; false, with no Java exception left pending, when there is no VM or
// the class or the method is missing. classPath uses slashes ("com/brimly/unicycle/HostActivity").
// Classes are looked up through the remembered class loader when there is one.
bool findStaticMethod(StaticMethod& out, const char* classPath, const char* name, const char* signature);

// Clears the Java exception pending on the calling thread; true when there was one.
bool clearException(JNIEnv* env);

} // namespace spoke::jni
