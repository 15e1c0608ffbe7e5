#include "Utils/DistanceText.h"

#include "base/ClassicNumbers.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {
const char* const kDistanceUnit = "m";
// Beyond this many hundredths the whole-number path below is not used.
constexpr double kLargestWhole = 1e15;

// Writes the unsigned number's digits backwards from `end`; returns where they start.
char* digitsBackwards(uint64_t n, char* end) {
    do {
        *--end = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    return end;
}
} // namespace

// The text is the one "%.2lf %s" prints for hundredths / 100 in single precision, without
// printf on every frame of a ride: that quotient times 100 is exact in double precision, and
// printf rounds it to the nearest hundredth, ties to even, as nearbyint does.
void writeDistanceText(float hundredths, char (&text)[kDistanceTextSize]) {
    const double metres = static_cast<double>(hundredths / 100.0f);
    const double scaled = metres * 100.0;
    if (!std::isfinite(scaled) || std::abs(scaled) >= kLargestWhole || std::fegetround() != FE_TONEAREST) {
        const spoke::ClassicNumbers classic;
        std::snprintf(text, sizeof text, "%.2lf %s", metres, kDistanceUnit);
        return;
    }
    const double rounded = std::abs(std::nearbyint(scaled));
    const uint64_t whole = static_cast<uint64_t>(rounded);
    char buffer[kDistanceTextSize];
    char* end = buffer + sizeof buffer;
    *--end = '\0';
    for (const char* unit = kDistanceUnit + std::char_traits<char>::length(kDistanceUnit);
         unit != kDistanceUnit;)
        *--end = *--unit;
    *--end = ' ';
    *--end = static_cast<char>('0' + whole % 10);
    *--end = static_cast<char>('0' + whole / 10 % 10);
    *--end = '.';
    char* start = digitsBackwards(whole / 100, end);
    if (std::signbit(metres)) *--start = '-';
    std::char_traits<char>::copy(text, start, static_cast<std::size_t>(buffer + sizeof buffer - start));
}

std::string distanceText(float hundredths) {
    char text[kDistanceTextSize];
    writeDistanceText(hundredths, text);
    return text;
}
