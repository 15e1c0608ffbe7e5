#pragma once
#include <string>

namespace launcher {

// Reads a whole decimal integer; false (out untouched) on empty text, trailing characters or overflow.
bool parseLong(const std::string& text, long& out);
// The same for numbers beyond 32 bits, which a long does not hold on 32-bit CPUs.
bool parseLong(const std::string& text, long long& out);

// A float as text that reads back to the very same float (nine significant digits).
std::string exactFloatText(float value);

} // namespace launcher
