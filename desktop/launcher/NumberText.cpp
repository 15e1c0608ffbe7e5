#include "launcher/NumberText.h"

#include <cerrno>
#include <cstdlib>

namespace launcher {

bool parseLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = value;
    return true;
}

} // namespace launcher
