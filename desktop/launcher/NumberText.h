#pragma once
#include <string>

namespace launcher {

// Reads a whole decimal integer; false (out untouched) on empty text, trailing characters or overflow.
bool parseLong(const std::string& text, long& out);

} // namespace launcher
