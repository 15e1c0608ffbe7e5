/*
 * Formats the arguments straight to stdout, with no buffer of its own, so a line has no length
 * limit.
 */
#include "launcher/Console.h"

#include "base/ClassicNumbers.h"

#include <cstdarg>
#include <cstdio>

namespace launcher {

void consoleLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const spoke::ClassicNumbers classic;
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    std::fflush(stdout);
}

} // namespace launcher
