/*
 * Checks the helpers that turn a phone's frame into anchor points, scale factors and font sizes,
 * together with the release date in local time. A test installs a view in the shared scene runner,
 * mostly through setUpView(), and then calls static helpers that read it, so the current view is
 * the state they have in common and TearDown shuts the runner down. Two of the scales are computed
 * once and kept for the whole process, so their test runs each phone in a child process of its
 * own.
 */
#include "Utils/CommonFunction.h"
#include "Utils/GameViewHelper.h"
#include "Utils/VisibleRect.h"

#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "scene/Label.h"
#include "utils_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace {

using spoke::Size;
using spoke::Vec2;

// Phones the game runs on, and what the game's design makes of each.
struct Phone {
    Size frame;       // pixels
    Size window;      // design points
    Vec2 nativeScale; // visible size / frame size
    Vec2 bgScale;     // window / the 320 x 480 the backgrounds are drawn for
};
// In each row the width becomes 320 points and the height follows by the same factor: 800 pixels
// give 320 / 800 = 0.4, and 1280 * 0.4 = 512. The background factor for that height is 512 / 480.
const Phone kPhones[] = {
    {Size(640, 960), Size(320, 480), Vec2(0.5f, 0.5f), Vec2(1, 1)},
    {Size(640, 1136), Size(320, 568), Vec2(0.5f, 0.5f), Vec2(1, 568.0f / 480)},
    {Size(800, 1280), Size(320, 512), Vec2(0.4f, 0.4f), Vec2(1, 512.0f / 480)},
};

class ViewHelpersTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The sink set by collectLog() captures this fixture, so it has to be removed before the
        // fixture is destroyed.
        spoke::setLogSink(nullptr);
        spoke::SceneRunner::shared().shutdown();
    }
    // Engine log lines from now on.
    std::vector<std::string>& collectLog() {
        spoke::setLogSink([this](const std::string&, spoke::LogPriority, const std::string& text) {
            logged_.push_back(text);
        });
        // A reference to the member, so lines logged later show up in it without another call.
        return logged_;
    }

  private:
    std::vector<std::string> logged_;
};

void expectPoint(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

TEST_F(ViewHelpersTest, VisibleRectAnchorsOnEachPhone) {
    for (const Phone& phone : kPhones) {
        utils::setUpView(phone.frame);
        const float w = phone.window.width, h = phone.window.height;
        const std::string name =
            std::to_string(int(phone.frame.width)) + "x" + std::to_string(int(phone.frame.height));
        EXPECT_EQ(VisibleRect::getVisibleRect().size, phone.window) << name;
        expectPoint(VisibleRect::getVisibleRect().origin, Vec2(0, 0), name);
        expectPoint(VisibleRect::left(), Vec2(0, h / 2), name + " left");
        expectPoint(VisibleRect::right(), Vec2(w, h / 2), name + " right");
        // The y axis points up: the top edge is at the window's height and the bottom edge at 0.
        expectPoint(VisibleRect::top(), Vec2(w / 2, h), name + " top");
        expectPoint(VisibleRect::bottom(), Vec2(w / 2, 0), name + " bottom");
        expectPoint(VisibleRect::center(), Vec2(w / 2, h / 2), name + " center");
        expectPoint(VisibleRect::leftTop(), Vec2(0, h), name + " leftTop");
        expectPoint(VisibleRect::rightTop(), Vec2(w, h), name + " rightTop");
        expectPoint(VisibleRect::leftBottom(), Vec2(0, 0), name + " leftBottom");
        expectPoint(VisibleRect::rightBottom(), Vec2(w, 0), name + " rightBottom");
        EXPECT_TRUE(GameViewHelper::isOrientationPortrait()) << name;
        // Uses the version that takes a size, because getBGScaleRate() would keep the first
        // phone's value for the rest of the process.
        expectPoint(GameViewHelper::bgScaleRateFor(spoke::SceneRunner::shared().windowSize()), phone.bgScale,
                    name);
    }
}

TEST_F(ViewHelpersTest, BackgroundFactorsAgainstThePortraitOrLandscapeReference) {
    struct Case {
        Size window;
        Vec2 rate;
    };
    // Portrait sizes are divided by 320 x 480 and the others by 480 x 320. So 960 x 640 gives 960
    // / 480 = 2 and 640 / 320 = 2, and the square gives 600 / 480 = 1.25 and 600 / 320 = 1.875.
    const Case cases[] = {
        {Size(640, 960), Vec2(2, 2)},
        {Size(960, 640), Vec2(2, 2)},
        {Size(600, 600), Vec2(1.25f, 1.875f)}, // a square window counts as landscape
        {Size(320, 568), Vec2(1, 568.0f / 480)},
    };
    for (const Case& c : cases)
        expectPoint(GameViewHelper::bgScaleRateFor(c.window), c.rate,
                    std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
}

// The two scales are kept for the life of the process, so each phone's first call is made in
// a process of its own.
TEST_F(ViewHelpersTest, ScalesAreComputedOnceAndLoggedOnce) {
    // This style starts the test program anew for the child instead of just forking it, so scales
    // already computed in this process are not carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Phone& phone : kPhones) {
        auto firstCallsThenAnotherView = [&] {
            // Has to come before the first call to the scales, as that call is what writes the
            // expected lines.
            std::vector<std::string>& logged = collectLog();
            utils::setUpView(phone.frame);
            expectPoint(GameViewHelper::getNativeScreenScale(), phone.nativeScale, "native");
            expectPoint(GameViewHelper::getBGScaleRate(), phone.bgScale, "background");
            // The second view is there to show that both values hold after a change of view and
            // that nothing is computed again.
            utils::setUpView(Size(960, 640));
            expectPoint(GameViewHelper::getNativeScreenScale(), phone.nativeScale, "native again");
            expectPoint(GameViewHelper::getBGScaleRate(), phone.bgScale, "background again");
            char framesize[80], visible[80];
            std::snprintf(framesize, sizeof framesize, "native framesize = %f %f", phone.frame.width,
                          phone.frame.height);
            std::snprintf(visible, sizeof visible, "visible size = %f %f", phone.window.width,
                          phone.window.height);
            // Compares the whole log, so a third line from the second round of calls would fail
            // here.
            EXPECT_EQ(logged, (std::vector<std::string>{framesize, visible}));
            // Straight out, without the process's clean-up: only the verdict matters.
            std::fflush(nullptr);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        };
        // A failed check inside the child doesn't reach the parent by itself. The child turns it
        // into exit code 1, which this line then reports for the phone in question.
        EXPECT_EXIT(firstCallsThenAnotherView(), ::testing::ExitedWithCode(0), "")
            << phone.frame.width << "x" << phone.frame.height;
    }
}

TEST_F(ViewHelpersTest, OnlyATallerThanWideViewIsPortrait) {
    // The square row pins the comparison as strict: equal sides are not portrait.
    const std::pair<Size, bool> cases[] = {
        {Size(640, 960), true},
        {Size(640, 640), false},
        {Size(960, 640), false},
    };
    for (const auto& [frame, portrait] : cases) {
        utils::setUpView(frame);
        EXPECT_EQ(GameViewHelper::isOrientationPortrait(), portrait) << frame.width << "x" << frame.height;
    }
}

TEST_F(ViewHelpersTest, VisibleRectFollowsAChangeOfTheViewAtOnce) {
    utils::setUpView(Size(640, 960));
    expectPoint(VisibleRect::center(), Vec2(160, 240), "before");
    // The second view must count without any reset, unlike the scales kept for the process: the
    // window is now 568 high, so its centre is at 284.
    utils::setUpView(Size(640, 1136));
    expectPoint(VisibleRect::center(), Vec2(160, 284), "after");
}

TEST_F(ViewHelpersTest, FontSizeIsTruncatedTowardZeroAndTheFontKept) {
    utils::setUpView(Size(640, 960));
    // The label's font is looked up through the resource paths, so these have to be set before the
    // label is created.
    spoke::ResourcePaths::shared().setRoot(TEST_ASSETS);
    spoke::ResourcePaths::shared().setSearchPaths({"fonts"});
    spoke::Label* label = spoke::Label::create("12.34 m", "fonts/Brimly_Basic.ttf", 12);
    // 17.9 would become 18 if it were rounded, so an expected 17 shows that the fraction is cut
    // off, while 24.0 passes through unchanged.
    for (const auto& [asked, given] :
         {std::pair{17.9f, 17.0f}, std::pair{24.0f, 24.0f}, std::pair{9.5f, 9.0f}}) {
        GameViewHelper::changeLabelTTFFontSize(label, asked);
        EXPECT_EQ(label->fontConfig().size, given) << asked;
        EXPECT_EQ(label->fontConfig().file, "fonts/Brimly_Basic.ttf");
    }
    EXPECT_EQ(GameViewHelper::getAdHeight(), 50.0f);
}

// Sets the time zone for the life of the object.
class TimeZone {
  public:
    // The old value is copied into a string because the pointer from getenv may no longer hold
    // once setenv has run. tzset makes the C library take up the new zone at once.
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Puts the old zone back, or removes the variable if there was none, so that later tests in
    // this process see the zone they started with.
    ~TimeZone() {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    // Holds no value when TZ was not set, which tells the destructor to unset it again.
    std::optional<std::string> previous_;
};

TEST_F(ViewHelpersTest, ReleaseDateIsMidnightOfTheNinthOfSeptember2013LocalTime) {
    struct Case {
        const char* zone;
        int seconds;
    };
    // Midnight comes earlier in zones east of UTC. Tokyo is 9 hours ahead, so 32400 seconds are
    // taken off, giving 1378652400; New York is 4 hours behind in September, so 14400 are added,
    // giving 1378699200.
    const Case cases[] = {
        {"UTC", 1378684800},
        {"Asia/Tokyo", 1378684800 - 9 * 3600},
        {"America/New_York", 1378684800 + 4 * 3600}, // summer time
    };
    for (const Case& c : cases) {
        // Lives for one round of the loop, so the earlier zone is restored before the next one is
        // set.
        TimeZone zone(c.zone);
        EXPECT_EQ(CommonFunction::getEntryReleaseDate(), c.seconds) << c.zone;
    }
}

} // namespace

TEST_F(ViewHelpersTest, CoverScaleFillsTheWindowWithAPortraitBackdrop) {
    struct Case {
        Size frame;
        Size design;
        // The larger of window width / 320 and window height / 480, so no strip of the window
        // stays uncovered. For 480 x 320 that is 480 / 320 = 1.5, not 320 / 480.
        float scale; // for a 320 x 480 backdrop
    } const cases[] = {
        {Size(640, 960), Size(320, 480), 1.0f},          // 320 x 480: the backdrop fits exactly
        {Size(640, 1136), Size(320, 480), 568.0f / 480}, // taller: the height decides
        {Size(960, 640), Size(480, 320), 1.5f},          // landscape 480 x 320: the width decides
    };
    for (const Case& c : cases) {
        auto view = std::make_unique<spoke::View>("test", c.frame);
        // Builds the view by hand since each row has its own design size. FixedWidth keeps the
        // design width and lets the height follow the frame: 640 x 1136 with a width of 320 gives
        // a height of 568.
        view->setDesignResolution(c.design, spoke::ResolutionPolicy::FixedWidth);
        spoke::SceneRunner::shared().setView(std::move(view));
        EXPECT_FLOAT_EQ(GameViewHelper::coverScale(Size(320, 480)), c.scale)
            << c.frame.width << "x" << c.frame.height;
    }
    // An empty backdrop has no size to divide by, so the scale falls back to 1.
    EXPECT_FLOAT_EQ(GameViewHelper::coverScale(Size()), 1.0f);
}
