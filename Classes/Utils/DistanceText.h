#pragma once
#include <string>

// A distance, kept in hundredths of a metre, as every screen shows it: metres with two decimals
// and the unit, "5.12 m" for 512.
std::string distanceText(float hundredths);
