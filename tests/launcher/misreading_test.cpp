#include "launcher/Misreading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace launcher {
namespace {

std::vector<float> readings(uint32_t seed) {
    Misreading eye(seed, 1.0f, 0.3);
    std::vector<float> out;
    for (int frame = 0; frame < 600; ++frame)
        out.push_back(eye.at(frame / 60.0));
    return out;
}

TEST(MisreadingTest, TheSameSeedMisjudgesTheSameWay) {
    EXPECT_EQ(readings(7), readings(7));
    EXPECT_NE(readings(7), readings(8));
}

TEST(MisreadingTest, StaysWithinItsAmplitudeAndWandersSmoothly) {
    const std::vector<float> r = readings(3);
    float largestStep = 0, largest = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        largest = std::max(largest, std::fabs(r[i]));
        if (i > 0) largestStep = std::max(largestStep, std::fabs(r[i] - r[i - 1]));
    }
    EXPECT_LE(largest, 1.0f);
    EXPECT_GT(largest, 0.5f);
    // From one end of its range to the other takes a whole period (18 frames) at the fastest.
    EXPECT_LE(largestStep, 2.0f / 18 + 1e-5f);
}

} // namespace
} // namespace launcher
