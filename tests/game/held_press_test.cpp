#include "Screens/PauseLayer.h"
#include "recording_host.h"
#include "ride_fixture.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

#include <ostream>
#include <string>

namespace {

using recording_host::RecordingHost;

constexpr int kPauseLayerTag = GameScene::kPauseLayerTag;
// The pause layer's nodes are looked up by these numbers, so they must match the tags it gives its
// menu and its button.
constexpr int kPauseButtonsMenuTag = 6;
constexpr int kBackToGameTag = 3;
const spoke::Vec2 kOpenGround(160, 300);

class HeldPressTest : public ride::PlayTest {
  protected:
    static void tapPauseButton(GameScene* scene) {
        tap(3, centreOf(scene->getPauseMenu()->children().front()));
    }
    static void tapBackToGame(GameScene* scene) {
        spoke::Node* pause = scene->childByTag(kPauseLayerTag);
        // On failure this leaves only the helper, and the calling test carries on.
        ASSERT_NE(pause, nullptr);
        tap(4, centreOf(pause->childByTag(kPauseButtonsMenuTag)->childByTag(kBackToGameTag)));
    }
    RecordingHost host_;
};

// A way the pause menu comes up while a finger holds RIGHT.
struct TouchOff {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique.
    const char* name;
    void (*pause)(GameScene*);
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const TouchOff& c) {
    return out << c.name;
}

class PausedHoldTest : public HeldPressTest, public ::testing::WithParamInterface<TouchOff> {
  public:
    // A public way to the protected helper, whose address could not be taken where the suite is
    // instantiated.
    static void pauseButton(GameScene* scene) { tapPauseButton(scene); }
    // What the app going to the background calls.
    static void pauseGame(GameScene* scene) { scene->pauseGame(); }
};

// The finger holding RIGHT comes up while the game is paused, so its lift never reaches the
// input layer: the button must be let go when the touch goes off, not when the lift comes.
TEST_P(PausedHoldTest, ALiftThatNeverArrivesLeavesNothingHeldWhenPlayResumes) {
    GameScene* scene = startRun();
    runFrames(5);
    const spoke::Vec2 right = centreOf(layer()->getRightButton());
    down(1, right);
    ASSERT_TRUE(layer()->isRightHeld());
    ASSERT_EQ(layer()->getRightButton()->colour(), (spoke::Rgb{166, 166, 166}));

    GetParam().pause(scene);
    ASSERT_FALSE(scene->getInputLayer()->isTouchEnabled());
    EXPECT_FALSE(layer()->isRightHeld()) << "let go as the touch went off";
    EXPECT_EQ(layer()->getRightButton()->colour(), spoke::kWhite);
    EXPECT_EQ(layer()->getInputLayer()->activeTouchCount(), 0u) << "every recorded finger forgotten";
    up(1, right);

    tapBackToGame(scene);
    ASSERT_TRUE(scene->getInputLayer()->isTouchEnabled());
    runFrames(20);
    EXPECT_FALSE(layer()->isRightHeld());
    EXPECT_EQ(layer()->getRightButton()->colour(), spoke::kWhite) << "not grey after the pause";

    const int pistols = effectsPlayed("SE_Pistol.mp3");
    tap(0, kOpenGround);
    EXPECT_FALSE(layer()->isRightHeld()) << "a later tap elsewhere presses nothing";
    EXPECT_EQ(effectsPlayed("SE_Pistol.mp3"), pistols);
}

INSTANTIATE_TEST_SUITE_P(Pauses, PausedHoldTest,
                         ::testing::Values(TouchOff{"PauseButton", &PausedHoldTest::pauseButton},
                                           TouchOff{"PauseGame", &PausedHoldTest::pauseGame}),
                         [](const ::testing::TestParamInfo<TouchOff>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(HeldPressTest, TheEndOfTheRunLetsGoOfAHeldButton) {
    GameScene* scene = startRun();
    runFrames(5);
    down(1, centreOf(layer()->getRightButton()));
    ASSERT_TRUE(layer()->isRightHeld());
    scene->gameClear();
    EXPECT_FALSE(scene->getInputLayer()->isTouchEnabled());
    EXPECT_FALSE(layer()->isRightHeld());
    EXPECT_EQ(layer()->getRightButton()->colour(), spoke::kWhite);
    EXPECT_EQ(layer()->getInputLayer()->activeTouchCount(), 0u);
}

// Two fingers hold both buttons as the rider falls, and come up during the wait before the
// result: the buttons are drawn let go as the last finger comes up, and no lift presses again.
TEST_F(HeldPressTest, ButtonsHeldThroughTheFallAreDrawnLetGoWhenTheFingersComeUp) {
    GameScene* scene = startRun();
    runFrames(5);
    const spoke::Vec2 left = centreOf(layer()->getLeftButton()), right = centreOf(layer()->getRightButton());
    down(1, left);
    down(2, right);
    b2Fixture* torso = ride::bodyTagged(layer()->getWorld(), GameLayer::kRiderTag)->GetFixtureList();
    ride::FixtureContact contact(torso, layer()->getGroundBody()->GetFixtureList());
    layer()->BeginContact(&contact);
    ASSERT_TRUE(scene->getIsGameOver());
    runFrames(10);
    const spoke::Rgb grey{166, 166, 166};
    const int pistols = effectsPlayed("SE_Pistol.mp3");

    up(2, right);
    EXPECT_EQ(layer()->getLeftButton()->colour(), grey) << "a finger still holds LEFT";
    EXPECT_EQ(effectsPlayed("SE_Pistol.mp3"), pistols) << "the older finger is not pressed again";
    up(1, left);
    EXPECT_EQ(layer()->getLeftButton()->colour(), spoke::kWhite);
    EXPECT_EQ(layer()->getRightButton()->colour(), spoke::kWhite);
    EXPECT_FALSE(layer()->isLeftHeld());
    EXPECT_FALSE(layer()->isRightHeld());
    EXPECT_EQ(layer()->getInputLayer()->activeTouchCount(), 0u);
    EXPECT_EQ(effectsPlayed("SE_Pistol.mp3"), pistols);
    EXPECT_EQ(GameScene::sharedGameScene(), scene) << "still before the result screen";
}

} // namespace
