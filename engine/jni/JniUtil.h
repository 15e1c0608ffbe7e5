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

// The Java VM, from JNI_OnLoad or from a JVM the desktop launcher embeds.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

// Takes the class loader of the given class (the host activity), so that lookups from threads
// attached later find the host's classes. Call once while a thread that sees them is running.
void rememberClassLoader(JNIEnv* env, jclass hostClass);

// The calling thread's environment, attached to the VM when needed; null without a VM.
JNIEnv* environment();

// Finds a static method; false, with no Java exception left pending, when there is no VM or
// the class or the method is missing. classPath uses slashes ("com/brimly/unicycle/HostActivity").
bool findStaticMethod(StaticMethod& out, const char* classPath, const char* name, const char* signature);

} // namespace spoke::jni
