#pragma once

namespace launcher {

// Writes one line for whoever runs the game to standard output and flushes it, so that it shows
// as it happens also when the output goes to a pipe or a file (printf format; a newline is added).
void consoleLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace launcher
