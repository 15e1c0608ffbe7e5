/*
 * Reads whole numbers from text and writes floats as text, with a ClassicNumbers object alive
 * around each C library call; both parseLong overloads run the same template.
 */
#include "launcher/NumberText.h"

#include "base/ClassicNumbers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace launcher {
namespace {

template <typename Whole> bool parseWhole(const std::string& text, Whole& out) {
    // On empty text strtol stops at the terminator, which the check below would take for a clean
    // end and report as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // A successful conversion leaves errno as it was, so an earlier error would reject a good
    // number.
    errno = 0;
    const spoke::ClassicNumbers classic;
    Whole value = 0;
    if constexpr (std::is_same_v<Whole, long>) {
        value = std::strtol(text.c_str(), &end, 10);
    } else {
        value = std::strtoll(text.c_str(), &end, 10);
    }
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

} // namespace

bool parseLong(const std::string& text, long& out) {
    return parseWhole(text, out);
}

bool parseLong(const std::string& text, long long& out) {
    return parseWhole(text, out);
}

std::string exactFloatText(float value) {
    char text[32];
    const spoke::ClassicNumbers classic;
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

} // namespace launcher
