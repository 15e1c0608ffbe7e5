#pragma once
#include <cstddef>
#include <string>

// Room for any distance's text, the terminating zero included.
constexpr std::size_t kDistanceTextSize = 48;

// A distance, kept in hundredths of a metre, as every screen shows it: metres with two decimals
// and the unit, "5.12 m" for 512.
std::string distanceText(float hundredths);
// The same text, written into the caller's buffer (a frame that shows it allocates nothing).
void writeDistanceText(float hundredths, char (&text)[kDistanceTextSize]);
