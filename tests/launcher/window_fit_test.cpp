#include "launcher/Options.h"
#include "launcher/WindowFit.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

TEST(WindowFitTest, TheLargestOfTheFramesShapeThatFitsCentred) {
    struct Case {
        int frameWidth, frameHeight;
        SDL_Rect usable;
        SDL_Rect window;
    };
    const Case cases[] = {
        // A laptop screen under a 32-pixel panel: the height decides.
        {640, 960, {0, 32, 1366, 736}, {438, 32, 490, 736}},
        // A screen larger than the frame: the frame's own size, never larger.
        {640, 960, {0, 0, 1920, 1200}, {640, 120, 640, 960}},
        // A tall frame on a second screen to the right: its origin counts.
        {1440, 2560, {1920, 0, 1080, 1920}, {1920, 0, 1080, 1920}},
        // A wide frame on a narrow area: the width decides.
        {960, 640, {0, 0, 600, 1000}, {0, 300, 600, 400}},
    };
    for (const Case& c : cases) {
        const SDL_Rect w = fitWindow(c.frameWidth, c.frameHeight, c.usable);
        EXPECT_EQ(w.x, c.window.x) << c.frameWidth << "x" << c.frameHeight;
        EXPECT_EQ(w.y, c.window.y) << c.frameWidth << "x" << c.frameHeight;
        EXPECT_EQ(w.w, c.window.w) << c.frameWidth << "x" << c.frameHeight;
        EXPECT_EQ(w.h, c.window.h) << c.frameWidth << "x" << c.frameHeight;
        EXPECT_LE(w.w, c.usable.w);
        EXPECT_LE(w.h, c.usable.h);
    }
}

TEST(WindowFitTest, TheWindowOptionNamesTheWindowsSize) {
    ParsedOptions p = parseOptions({"--window", "800x600"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.windowWidth, 800);
    EXPECT_EQ(p.options.windowHeight, 600);
    EXPECT_EQ(parseOptions({}).options.windowWidth, 0);
    EXPECT_NE(parseOptions({"--window", "wide"}).error.find("--window wants WIDTHxHEIGHT"),
              std::string::npos);
    EXPECT_NE(parseOptions({"--headless", "--window", "800x600"}).error.find("--window needs a window"),
              std::string::npos);
}

} // namespace
} // namespace launcher
