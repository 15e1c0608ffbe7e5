#include "Utils/DistanceText.h"

#include <cstdio>

namespace {
const char* const kDistanceUnit = "m";
}

std::string distanceText(float hundredths) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2lf %s", static_cast<double>(hundredths / 100.0f), kDistanceUnit);
    return text;
}
