#pragma once
#include <cstdio>
#include <functional>
#include <string>

namespace spoke {

// Priorities of tagged lines, numbered as on Android.
enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

// Writes one engine log line at warning priority: something went wrong or was worked around,
// which whoever plays should be able to see (printf format; a newline is added).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes one debug line: what the code is doing, for whoever follows it (printf format; a
// newline is added).
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes one tagged line with a priority, as the Android log does.
void logTagged(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Lines below this priority are dropped before they reach the sink; the default lets every
// line through. A player's console shows warnings and errors only.
void setLowestLogPriority(LogPriority lowest);

// Where lines go. The default writes to stderr ("D/tag: text" for tagged lines, plain text for
// engine lines). Tests install their own to read what was logged; null restores the default.
using LogSink = std::function<void(const std::string& tag, LogPriority priority, const std::string& text)>;
void setLogSink(LogSink sink);

// Writes one line to `to` as the default sink writes it to stderr, with no heap allocation.
void writeLogLine(std::FILE* to, const char* tag, LogPriority priority, const char* text);

} // namespace spoke
