/*
 * Opens the help book over the title in a window wider than it is high and touches one spot,
 * checking that the touch closes the book and reaches nothing beneath. A spot pairs a name with a
 * function that finds a point on the title screen, and the same test runs once for each spot. The
 * point is worked out after the book is open, while the title's items are still in place below it.
 */
#include "Screens/HelpLayer.h"
#include "Screens/TitleLayer.h"

#include "screens_fixture.h"
#include "title_screen.h"

#include "Game/GameScene.h"
#include "Utils/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using screens::item;
using screens::showTitle;
using screens::tapAt;
using spoke::Node;
using spoke::Vec2;

constexpr int kMainMenuTag = TitleLayer::kTagMainMenu;
constexpr int kMoreMenuTag = TitleLayer::kTagMoreMenu;
constexpr int kIconMenuTag = TitleLayer::kTagIconMenu;
constexpr int kStartTag = TitleLayer::kTagStart;
constexpr int kMoreAppsTag = TitleLayer::kTagMoreApps;
constexpr int kMakerPageTag = TitleLayer::kTagBrimly;
constexpr int kSoundToggleTag = TitleLayer::kTagSoundToggle;
constexpr int kHelpTag = TitleLayer::kTagHelp;
constexpr int kHelpBookTag = TitleLayer::kTagHelpBook;
constexpr int kCloseMenuTag = HelpLayer::kTagCloseMenu;
// Frames for the book's 0.2 s closing fade, and a few to spare.
constexpr int kCloseFrames = 20;

// A point of the window a player may touch while the book is open.
struct Spot {
    const char* name;
    // A plain function pointer, filled by lambdas without captures. It takes the title because no
    // screen exists yet when the table is built.
    Vec2 (*where)(Node* title);
};
// Lets the test framework print a spot by name when a test fails.
std::ostream& operator<<(std::ostream& out, const Spot& spot) {
    return out << spot.name;
}

const Spot kSpots[] = {
    {"Start", [](Node* t) { return screens::worldCentre(item(t, kMainMenuTag, kStartTag)); }},
    {"MakersPage", [](Node* t) { return screens::worldCentre(item(t, kMainMenuTag, kMakerPageTag)); }},
    {"MoreApps", [](Node* t) { return screens::worldCentre(item(t, kMoreMenuTag, kMoreAppsTag)); }},
    {"SoundToggle", [](Node* t) { return screens::worldCentre(item(t, kIconMenuTag, kSoundToggleTag)); }},
    {"BottomLeftCorner", [](Node*) { return Vec2(1, 1); }},
    {"TopRightCorner", [](Node*) { return Vec2(479, 319); }},
};

// The game is laid out upright; on a window on its side the help book still covers the title.
class LandscapeHelpTest : public screens::LandscapeTest, public ::testing::WithParamInterface<Spot> {};

TEST_P(LandscapeHelpTest, TheBackdropCoversTheWindowAndATouchAnywhereOnlyClosesTheBook) {
    TitleLayer* title = showTitle();
    runFrames(1);
    tapAt(screens::worldCentre(item(title, kIconMenuTag, kHelpTag)));
    Node* book = title->childByTag(kHelpBookTag);
    ASSERT_NE(book, nullptr);
    const Node* backdrop = book->childByTag(kCloseMenuTag)->children().front();
    const spoke::Rect box = worldBox(backdrop);
    const spoke::Size window = spoke::SceneRunner::shared().windowSize();
    EXPECT_LE(box.minX(), 0);
    EXPECT_LE(box.minY(), 0);
    EXPECT_GE(box.maxX(), window.width);
    EXPECT_GE(box.maxY(), window.height);

    // Read before the touch, since one of the spots is the sound toggle and would flip it if the
    // touch got through.
    const bool soundWasOn = SoundManager::getInstance()->isSoundEnable();
    forget();
    tapAt(GetParam().where(title));
    runFrames(kCloseFrames);
    EXPECT_EQ(running(), title);
    EXPECT_FALSE(title->childByTag(kHelpBookTag)) << "the touch closed the book";
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"onSceneEnter(1)"}) << "and did nothing else";
    EXPECT_EQ(SoundManager::getInstance()->isSoundEnable(), soundWasOn);
}

// The spot names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Spots, LandscapeHelpTest, ::testing::ValuesIn(kSpots),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
