#pragma once
#include <string>

namespace launcher {

// Loads libjvm at run time (from $JAVA_HOME, else from the JDK of `java` / `javac` on PATH, else
// from /usr/lib/jvm), starts a JVM on the desktop host's classes (UNICYCLE_HOST_CLASSPATH in the
// environment overrides the built-in path), lets the host keep its files in dataFolder, routes the
// host's bridge reports to the trace, answers its clock and its finish requests (HostRequests.h)
// and has the host load the game's native library so that its JNI_OnLoad runs as on a phone.
// Answers true when the host is ready (also when it already was);
// false, with one log line, when there is no JDK or no host class: the bridge calls then do nothing.
// A process gets one JVM: after stopEmbeddedJvm, or after a failed start, it answers false.
bool startEmbeddedJvm(const std::string& dataFolder);

// Takes the JVM away from the bridge and shuts it down; does nothing when none is running.
void stopEmbeddedJvm();

} // namespace launcher
