#include "Utils/DistanceText.h"

#include <cstdio>

namespace {
const char* const kDistanceUnit = "m";
}

void writeDistanceText(float hundredths, char (&text)[kDistanceTextSize]) {
    std::snprintf(text, sizeof text, "%.2lf %s", static_cast<double>(hundredths / 100.0f), kDistanceUnit);
}

std::string distanceText(float hundredths) {
    char text[kDistanceTextSize];
    writeDistanceText(hundredths, text);
    return text;
}
