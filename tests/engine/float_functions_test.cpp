// The engine's sinf, cosf, sincosf and atan2f stand in for the C library's in the whole process:
// these tests call them by their C names, so they fail if the library's were reached instead
// (glibc's round about one sine in a hundred and one atan2f in six otherwise).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The float nearest to the exact value, from long double arithmetic.
float roundedSine(float x) {
    return static_cast<float>(std::sin(static_cast<long double>(x)));
}
float roundedCosine(float x) {
    return static_cast<float>(std::cos(static_cast<long double>(x)));
}
float roundedAtan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<long double>(y), static_cast<long double>(x)));
}

// Angles as a ride meets them: a sweep over ±200 radians (a wheel turns many times).
constexpr int kSteps = 400000;
float angleAt(int i) {
    return -200.0f + 400.0f * static_cast<float>(i) / kSteps;
}

TEST(FloatFunctionsTest, SineAndCosineAreTheNearestFloats) {
    int wrong = 0;
    for (int i = 0; i <= kSteps; ++i) {
        const float x = angleAt(i);
        float s = 0, c = 0;
        sincosf(x, &s, &c);
        wrong += sinf(x) != roundedSine(x) || cosf(x) != roundedCosine(x) || s != sinf(x) || c != cosf(x);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(FloatFunctionsTest, Atan2IsTheNearestFloatInEveryQuadrant) {
    int wrong = 0;
    for (int i = 0; i <= kSteps; ++i) {
        const float y = angleAt(i) / 7.0f;
        const float x = std::cos(static_cast<float>(i)) * 3.0f;
        wrong += atan2f(y, x) != roundedAtan2(y, x);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(FloatFunctionsTest, EdgesAsTheCLibraryHasThem) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float y, x;
    } cases[] = {{0.0f, 0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {-0.0f, -0.0f}, {1.0f, 0.0f}, {-1.0f, -0.0f},
                 {inf, 1.0f},  {1.0f, -inf},  {inf, inf},    {-inf, -inf},   {2.0f, 2.0f}, {-3.0f, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "atan2f(" << c.y << ", " << c.x << ")");
        const float expected =
            static_cast<float>(std::atan2(static_cast<double>(c.y), static_cast<double>(c.x)));
        EXPECT_EQ(atan2f(c.y, c.x), expected);
        EXPECT_EQ(std::signbit(atan2f(c.y, c.x)), std::signbit(expected));
    }
    EXPECT_TRUE(std::isnan(atan2f(nan, 1.0f)));
    EXPECT_TRUE(std::isnan(sinf(nan)));
    EXPECT_TRUE(std::isnan(cosf(inf)));
    EXPECT_TRUE(std::signbit(sinf(-0.0f)));
    EXPECT_EQ(cosf(0.0f), 1.0f);
    // Beyond the range a ride reaches, the double functions answer.
    EXPECT_EQ(sinf(1e9f), static_cast<float>(std::sin(1e9)));
}

} // namespace
