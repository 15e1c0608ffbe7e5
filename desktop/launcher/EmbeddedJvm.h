#pragma once
#include <string>

namespace launcher {

// Loads libjvm at run time (from $JAVA_HOME, else from the JDK of `java` / `javac` on PATH, else
// from /usr/lib/jvm), starts a JVM on the desktop host's classes (UNICYCLE_HOST_CLASSPATH in the
// environment overrides the one beside the executable, InstallLayout.h), lets the host keep its files in
// dataFolder, routes the host's bridge reports to the trace, answers its clock and its finish requests
// (HostRequests.h) and has the host load the game's native library so that its JNI_OnLoad runs as on a phone.
// Answers true when the host is ready (also when it already was); false, with one log line that
// names the cause, when there is no JDK, the libjvm is no library, the JVM gives up while starting
// (it would end the process; its exit and abort hooks keep it from that) or the host class is
// missing or fails to load: the bridge calls then do nothing and the game runs on.
// A process gets one JVM: after stopEmbeddedJvm, or after a failed start, it answers false.
bool startEmbeddedJvm(const std::string& dataFolder);

// Starts the JVM as startEmbeddedJvm does, but on a thread of its own, so that the game can
// launch and load its assets meanwhile. Until finishEmbeddedJvmStart the bridge's calls wait
// (spoke::jni::holdCalls). Call from the main thread, at most once before each finish.
// With afterFirstFrame the thread waits for embeddedJvmMayStart before it starts the JVM: a
// window's first frame then does not share its core with the JVM's start.
void beginEmbeddedJvmStart(const std::string& dataFolder, bool afterFirstFrame = false);

// Lets a start begun afterFirstFrame go ahead; does nothing otherwise.
void embeddedJvmMayStart();

// True when no start is under way, or the one begun has ended (with a host or without).
bool embeddedJvmStartEnded();

// Waits for the start begun to end, then hands the bridge calls that waited to the host in the
// order they were made (without a host they do nothing, as every call then does). Answers
// whether the host is ready. Call from the main thread; without a start begun it only answers.
bool finishEmbeddedJvmStart();

// Takes the JVM away from the bridge and shuts it down; does nothing when none is running. A start
// still under way is left to the end of the process (the calls that wait are never made), so a
// host that never gets ready cannot keep the game from ending.
void stopEmbeddedJvm();

} // namespace launcher
