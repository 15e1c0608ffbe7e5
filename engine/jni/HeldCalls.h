#pragma once
#include <functional>

namespace spoke::jni {

// Calls into the Java side that wait while the VM is still starting on another thread, so that
// the game does not wait for it: once released they run in the order they were made. All of
// this belongs to the thread that makes the calls (the main thread).

// From now on calls wait.
void holdCalls();
// True while calls wait.
bool callsHeld();
// Keeps a call for later; call only while callsHeld().
void holdCall(std::function<void()> call);
// Runs the waiting calls in order (calls they make in turn run after them) and lets later calls
// run at once again. Does nothing when calls are not held.
void releaseCalls();

} // namespace spoke::jni
