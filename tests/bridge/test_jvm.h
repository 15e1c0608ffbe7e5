#pragma once
#include <jni.h>

#include <string>
#include <vector>

// The test process's one JVM, made on first use with -Xcheck:jni. The host classes are not on
// its class path: as in an Android app, they come through a class loader of their own, and the
// full test host has loaded the game's library, so its JNI_OnLoad has run.
namespace testjvm {

JavaVM* vm();
// The main thread's environment.
JNIEnv* env();

// Global references to the test host with every method, and to the one lacking a method.
jclass fullHost();
jclass lackingHost();
// A class from the folder of classes that only their own loader sees.
jclass isolatedClass(const char* className);

// The calls a host recorded since the last take, as "method(arg, ...)", strings quoted.
std::vector<std::string> takeCalls(jclass host);
// A static String method with no arguments.
std::string callString(jclass owner, const char* method);
// How many JNI local references are alive in the VM's threads, counted by a heap walk.
int liveLocalReferences();
// The lines the VM has written since the last take, its -Xcheck:jni warnings among them.
std::vector<std::string> takeVmLines();

} // namespace testjvm
