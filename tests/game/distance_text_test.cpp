/*
 * Holds distanceText to the exact characters that printf writes for the same value, first on named
 * edge cases and then over a long sweep. The reference is built afresh for each value, so
 * rounding, signs, infinities and NaN need no expected texts of their own.
 */
#include "Utils/DistanceText.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace {

// The text as printf makes it, which every screen showed before the label stopped calling it.
std::string printed(float hundredths) {
    char text[64];
    // The division is done in float and widened afterwards. Dividing as double could round some
    // values to another hundredth.
    std::snprintf(text, sizeof text, "%.2lf %s", static_cast<double>(hundredths / 100.0f), "m");
    return text;
}

struct DistanceCase {
    const char* name;
    float hundredths;
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const DistanceCase& c) {
    return out << c.name;
}

// 12.5 becomes 0.125, which binary holds exactly, so it is a true tie and reads 0.12.
const DistanceCase kCases[] = {
    {"zero", 0.0f},
    {"negative zero", -0.0f},
    {"a record", 512.0f},
    {"a tie rounds to even down", 12.5f},
    {"a tie rounds to even up", 13.5f},
    {"half a hundredth", 0.5f},
    {"just under a metre", 99.996f},
    {"negative rounding to zero", -0.3f},
    {"negative", -1234.56f},
    {"a long ride", 987654.3f},
    {"beyond whole numbers", 1e20f},
    {"the smallest float", std::numeric_limits<float>::denorm_min()},
    {"infinity", std::numeric_limits<float>::infinity()},
    {"not a number", std::numeric_limits<float>::quiet_NaN()},
};

class DistanceTextTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceTextTest, ReadsAsPrintfWritesIt) {
    EXPECT_EQ(distanceText(GetParam().hundredths), printed(GetParam().hundredths));
}

INSTANTIATE_TEST_SUITE_P(Distances, DistanceTextTest, ::testing::ValuesIn(kCases), CaseName());

TEST(DistanceTextSweepTest, EveryDistanceOfARideReadsAsPrintfWritesIt) {
    // Distances a ride reports (points moved, fractions included), and random ones of any size.
    for (int points = -2000; points <= 200000; ++points) {
        // The factor turns whole points into fractions, from -740 to 74000 hundredths.
        const float hundredths = static_cast<float>(points) * 0.37f;
        ASSERT_EQ(distanceText(hundredths), printed(hundredths)) << hundredths;
    }
    // The fixed seed repeats the same values on every run with the same library.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> any(-1e9f, 1e9f);
    for (int i = 0; i < 100000; ++i) {
        const float hundredths = any(random);
        ASSERT_EQ(distanceText(hundredths), printed(hundredths)) << hundredths;
    }
}

} // namespace
