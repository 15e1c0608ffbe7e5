#pragma once
#include "launcher/Options.h"

namespace launcher {

// Exit statuses of the launcher.
constexpr int kExitOk = 0;
constexpr int kExitLaunchFailed = 1;
constexpr int kExitBadArguments = 2;

// Starts the game and runs it in a window or headless, in this order: the trace and the
// recording, the settings folder (and the script's leading store lines), the window or
// off-screen surface with its view, the embedded JVM (when the machine has one),
// `makeApplication` (which creates the game's application object), its launch, then the
// frames (the autopilot, when asked for, acting before each). Without a display a window run
// says so and goes on headless. Returns the exit status.
int launch(const Options& options, void (*makeApplication)());

// Parses the command line and launches; --help prints the usage.
int launchFromCommandLine(int argc, char** argv, void (*makeApplication)());

} // namespace launcher
