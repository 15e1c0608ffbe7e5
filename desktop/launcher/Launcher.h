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
// The game quit (the host finished it) while script lines were still to run.
constexpr int kExitGameQuitEarly = 5;
// A headless run ended early by SIGTERM or SIGINT, cleanly, exits this plus the signal's number,
// as a shell reports a process the signal ended.
constexpr int kExitSignalled = 128;

// Starts the game and runs it in a window or headless, in this order: the log, the trace and
// the recording, the window or off-screen surface, the settings folder (and the script's leading
// store lines), the view, the embedded JVM on a thread of its own (when the machine has one),
// `makeApplication` (which creates the game's application object), its launch, then the frames
// (the autopilot, when asked for, acting before each). Headless, the launch waits for the host;
// in a window, bridge calls made before the host is ready reach it in order at the start of the
// first frame after. A window that cannot open ends the launch with kExitLaunchFailed; an asset
// folder without what the game needs, with kExitBadArguments. The console shows warnings and
// errors only, unless the options ask for the debug lines too. Returns the exit status; a run
// with script lines that could not be run goes to its end, says how many failed and exits
// kExitScriptLinesFailed; one whose outputs could not all be written goes to its end too, and
// exits kExitOutputFailed; one the game quit before the script's end says so and exits
// kExitGameQuitEarly.
int launch(const Options& options, void (*makeApplication)());

// Parses the command line and launches; --help prints the usage.
int launchFromCommandLine(int argc, char** argv, void (*makeApplication)());

} // namespace launcher
