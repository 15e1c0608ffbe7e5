#include "launcher/NumberText.h"

#include "base/ClassicNumbers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace launcher {

bool parseLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const spoke::ClassicNumbers classic;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

std::string exactFloatText(float value) {
    char text[32];
    const spoke::ClassicNumbers classic;
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

} // namespace launcher
