#pragma once
#include <string>

namespace launcher {

// The outputs a run was asked for (the trace, the recording, screenshots) that could not be
// written whole. Each failure is said in one error line as it happens; the run goes on, and the
// launcher exits kExitOutputFailed at its end.
void outputFailed(const std::string& what);
int outputFailureCount();
void resetOutputFailures();

// A file left cut short is renamed FILE.incomplete so that nothing takes it for whole (a
// recording would replay to another trace); answers the new name, or empty when the path is no
// regular file (a device such as /dev/full) or cannot be renamed.
std::string markIncomplete(const std::string& path);

} // namespace launcher
