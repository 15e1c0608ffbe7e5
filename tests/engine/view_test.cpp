/*
 * Checks how a View fits a design resolution to its frame under the fixed-width policy. A table of
 * frames and designs runs through one parameterised test that compares size and scale. The plain
 * tests cover pixel and point conversion, a later frame change and a view that was given no
 * design.
 */
#include "runtime/View.h"

#include <gtest/gtest.h>

#include <ostream>

namespace spoke {
namespace {

struct PolicyCase {
    const char* name;
    Size frame;
    Size design;
    Size expected;
    float scale;
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const PolicyCase& c) {
    return out << c.name;
}

class FixedWidthTest : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(FixedWidthTest, DesignWidthSpansTheFrameAndTheHeightFollows) {
    const PolicyCase& c = GetParam();
    View view("test", c.frame);
    view.setDesignResolution(c.design, ResolutionPolicy::FixedWidth);

    EXPECT_EQ(view.designSize(), c.expected);
    EXPECT_EQ(view.visibleSize(), c.expected);
    EXPECT_FLOAT_EQ(view.pointScale(), c.scale);
}

// The scale is frame width over design width, and the expected height is frame height over that
// scale: Tablet gives 800 / 320 = 2.5 and 1280 / 2.5 = 512.
const PolicyCase kPolicies[] = {
    {"TallPhone", {640, 1136}, {320, 480}, {320, 568}, 2},
    {"ClassicPhone", {640, 960}, {320, 480}, {320, 480}, 2},
    {"Tablet", {800, 1280}, {320, 480}, {320, 512}, 2.5f},
    {"Landscape", {960, 640}, {480, 320}, {480, 320}, 2},
    {"RoundsUp", {1080, 1920}, {320, 480}, {320, 569}, 3.375f}, // 568.9 points
    {"Square", {600, 600}, {480, 320}, {480, 480}, 1.25f},
};

INSTANTIATE_TEST_SUITE_P(View, FixedWidthTest, ::testing::ValuesIn(kPolicies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewTest, PixelsMapToPointsWithTheOriginAtTheBottom) {
    View view("test", Size(640, 1136));
    view.setDesignResolution(Size(320, 480), ResolutionPolicy::FixedWidth);

    EXPECT_EQ(view.pixelToPoint(Vec2(0, 0)), Vec2(0, 568));
    EXPECT_EQ(view.pixelToPoint(Vec2(640, 1136)), Vec2(320, 0));
    // At scale 2, pixel (100, 136) lies 50 points across and 68 points down, so y is 568 - 68 =
    // 500.
    EXPECT_EQ(view.pixelToPoint(Vec2(100, 136)), Vec2(50, 500));
    EXPECT_EQ(view.pointToPixel(Vec2(50, 500)), Vec2(100, 136));
}

TEST(ViewTest, NewFrameSizeReappliesThePolicy) {
    View view("test", Size(640, 960));
    view.setDesignResolution(Size(320, 480), ResolutionPolicy::FixedWidth);

    // The design is not set again, so the height has to grow from 480 to 568 through the frame
    // change alone.
    view.setFrameSize(Size(640, 1136));

    EXPECT_EQ(view.designSize(), Size(320, 568));
}

TEST(ViewTest, WithoutADesignResolutionTheFrameIsTheDesign) {
    View view("test", Size(640, 960));

    EXPECT_EQ(view.designSize(), Size(640, 960));
    EXPECT_EQ(view.pointScale(), 1);
}

} // namespace
} // namespace spoke
