#include "Platform/RoundedScore.h"

#include <cmath>
#include <limits>

int64_t roundedScore(double hundredths) {
    if (std::isnan(hundredths)) return 0;
    // 2^63 is exact as a double; llround of anything at or past it is undefined.
    constexpr double kLimit = 9223372036854775808.0;
    if (hundredths >= kLimit) return std::numeric_limits<int64_t>::max();
    if (hundredths <= -kLimit) return std::numeric_limits<int64_t>::min();
    return std::llround(hundredths);
}
