/*
 * Turns printf-style messages into strings and passes them, with tag and priority, to the
 * installed sink or else to stderr. Both logging calls share format() and write(); an empty tag
 * marks an engine line, which stderr shows without a priority letter.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace spoke {
namespace {

LogSink& sink() {
    // Built on first use, so logging works even while other files' static objects are being
    // constructed.
    static LogSink s;
    return s;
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

std::string format(const char* fmt, va_list args) {
    // Measuring uses up an argument list, so it runs on a copy and leaves args for the real pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return fmt;
    std::string out(static_cast<std::size_t>(n), '\0');
    // The extra byte is for the terminator: "x=%d" with 42 measures 4 and writes 5.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

void write(const std::string& tag, LogPriority priority, const std::string& text) {
    if (sink()) {
        sink()(tag, priority, text);
    } else if (tag.empty()) {
        std::fprintf(stderr, "%s\n", text.c_str());
    } else {
        std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(priority), tag.c_str(), text.c_str());
    }
}

} // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    write("", LogPriority::Debug, text);
}

void logTagged(LogPriority priority, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    write(tag ? tag : "", priority, text);
}

void setLogSink(LogSink s) {
    sink() = std::move(s);
}

} // namespace spoke
