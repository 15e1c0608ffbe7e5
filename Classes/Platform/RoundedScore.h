#pragma once
#include <cstdint>

// A distance in hundredths of a metre as the leaderboard and sharing receive it: rounded half
// away from zero (234.5 is 235), clamped to the 64-bit range; a value that is not a number is 0.
int64_t roundedScore(double hundredths);
