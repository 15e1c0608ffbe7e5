#pragma once
#include "launcher/Options.h"

namespace launcher {

// Exit statuses of the launcher.
constexpr int kExitOk = 0;
constexpr int kExitLaunchFailed = 1;
constexpr int kExitBadArguments = 2;
constexpr int kExitScriptLinesFailed = 3;
// An output asked for (the trace, the recording, a screenshot) could not be written whole.
constexpr int kExitOutputFailed = 4;
// A headless run ended early by SIGTERM or SIGINT, cleanly, exits this plus the signal's number,
// as a shell reports a process the signal ended.
constexpr int kExitSignalled = 128;

// Starts the game and runs it in a window or headless, in this order: the trace and the
// recording, the settings folder (and the script's leading store lines), the window or
// off-screen surface with its view, the embedded JVM on a thread of its own (when the machine
// has one), `makeApplication` (which creates the game's application object), its launch, then
// the frames (the autopilot, when asked for, acting before each). Bridge calls made before the
// host is ready reach it in order once it is: headless when the launch is over, in a window at
// the start of the first frame after. Without a display a window run says so and goes on
// headless. A window's console shows warnings and errors only, unless the options ask for the
// debug lines too. Returns the exit status; a run with script lines that could not be run goes
// to its end, says how many failed and exits kExitScriptLinesFailed; one whose outputs could not
// all be written goes to its end too, and exits kExitOutputFailed.
int launch(const Options& options, void (*makeApplication)());

// Parses the command line and launches; --help prints the usage.
int launchFromCommandLine(int argc, char** argv, void (*makeApplication)());

} // namespace launcher
