/*
 * Formats log lines and hands them to the installed sink, or to stderr when there is none. The
 * three variadic entry points differ in tag and priority and meet in formatAndWrite(), which
 * filters, formats and passes the finished text to write(). The sink and the threshold are
 * function statics, made on first use, so logging works even during static initialisation.
 */
#include "base/Log.h"

#include "base/ClassicNumbers.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace spoke {
namespace {

LogSink& sink() {
    static LogSink s;
    return s;
}

LogPriority& lowestPriority() {
    static LogPriority lowest = LogPriority::Verbose;
    return lowest;
}

char priorityLetter(LogPriority p) {
    switch (p) {
    case LogPriority::Verbose:
        return 'V';
    case LogPriority::Debug:
        return 'D';
    case LogPriority::Info:
        return 'I';
    case LogPriority::Warn:
        return 'W';
    case LogPriority::Error:
        return 'E';
    }
    return '?';
}

// Lines up to this long are formatted on the stack: writing one to stderr allocates nothing.
constexpr std::size_t kShortLine = 512;

void write(const char* tag, LogPriority priority, const char* text) {
    // An empty std::function tests false, which is how a null sink brings stderr back.
    if (sink()) {
        sink()(tag, priority, text);
    } else {
        writeLogLine(stderr, tag, priority, text);
    }
}

// A line below the lowest priority shown is never formatted.
void formatAndWrite(const char* tag, LogPriority priority, const char* fmt, va_list args) {
    // The threshold itself passes: with Warn (5) as lowest, Info (4) stops here and Warn goes on.
    if (priority < lowestPriority()) return;
    const ClassicNumbers classic;
    char shortLine[kShortLine];
    // The first vsnprintf uses up the list it is given, and a long line needs the arguments a
    // second time.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(shortLine, sizeof shortLine, fmt, copy);
    va_end(copy);
    // Formatting failed, so the raw format string is written rather than nothing.
    if (n < 0) return write(tag, priority, fmt);
    // n leaves out the terminator: 511 characters still fit, 512 need the heap.
    if (static_cast<std::size_t>(n) < sizeof shortLine) return write(tag, priority, shortLine);
    std::string longLine(static_cast<std::size_t>(n), '\0');
    // The extra byte is the string's own terminator, which vsnprintf overwrites with another zero.
    std::vsnprintf(longLine.data(), longLine.size() + 1, fmt, args);
    write(tag, priority, longLine.c_str());
}

} // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    formatAndWrite("", LogPriority::Warn, fmt, args);
    va_end(args);
}

void logDebug(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    formatAndWrite("", LogPriority::Debug, fmt, args);
    va_end(args);
}

void logTagged(LogPriority priority, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    formatAndWrite(tag ? tag : "", priority, fmt, args);
    va_end(args);
}

void setLowestLogPriority(LogPriority lowest) {
    lowestPriority() = lowest;
}

void setLogSink(LogSink s) {
    sink() = std::move(s);
}

void writeLogLine(std::FILE* to, const char* tag, LogPriority priority, const char* text) {
    if (*tag == '\0') {
        std::fprintf(to, "%s\n", text);
    } else {
        std::fprintf(to, "%c/%s: %s\n", priorityLetter(priority), tag, text);
    }
}

} // namespace spoke
