/*
 * Sends the back key through the event dispatcher and checks what the play, title and result
 * screens do with it. A test puts a screen up, calls forget() to draw a line under what came
 * before, acts, then reads whatHappened() for the calls made and stateOf() for how the world
 * stands. The pause and resume tests run once with taps and once with the key against the same
 * expected lists. The other tests cover the states where the key does nothing, closes the help
 * book or waits for its release.
 */
#include "Game/GameLayer.h"
#include "Game/GameScene.h"
#include "Game/Object/InputLayer.h"
#include "Screens/ClearLayer.h"
#include "Screens/HelpLayer.h"
#include "Screens/PauseLayer.h"
#include "Screens/TitleLayer.h"

#include "screens_fixture.h"
#include "title_screen.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

using screens::tapAt;
using spoke::Key;
using spoke::Node;
using spoke::Vec2;

constexpr int kIconMenuTag = TitleLayer::kTagIconMenu;
constexpr int kHelpTag = TitleLayer::kTagHelp;
constexpr int kHelpBookTag = TitleLayer::kTagHelpBook;
constexpr int kPauseButtonsMenuTag = PauseLayer::kTagMainMenu;
constexpr int kBackToGameTag = PauseLayer::kTagBackToGame;
const Vec2 kOpenGround(160, 300);
// Frames for the help book's 0.2 s closing fade, and a few to spare.
constexpr int kCloseFrames = 20;

void press(Key key) {
    spoke::EventDispatcher::shared().dispatchKey(key, true);
}
void release(Key key) {
    spoke::EventDispatcher::shared().dispatchKey(key, false);
}

class BackKeyTest : public screens::ScreenTest {
  protected:
    // A play scene on screen, behind its tap-to-start overlay.
    GameScene* showPlayScene() {
        GameScene* scene = GameScene::sceneWithGameMode(GameMode::Normal);
        show(scene);
        runFrames(1);
        return scene;
    }
    // The tap takes the overlay away and ten frames let the ride get going. From here stateOf()
    // reads "running, pause button on, touch on", which the pause tests rely on.
    GameScene* startRide() {
        GameScene* scene = showPlayScene();
        tapAt(kOpenGround);
        runFrames(10);
        return scene;
    }
    // Null when no child has the tag, so callers use the result as a yes or no.
    static PauseLayer* pauseMenu(GameScene* scene) {
        return dynamic_cast<PauseLayer*>(scene->childByTag(GameScene::kPauseLayerTag));
    }
    // What reached the host since the last forget(), then what reached the audio engine, each
    // in order: "onSceneEnter(4)", "pauseAllEffects", "playEffect SE_Enter.mp3".
    std::vector<std::string> whatHappened() const {
        // Group 1 is the operation and group 3 the file, which must follow it directly:
        // "op":"playEffect","file":"SE_Enter.mp3" becomes "playEffect SE_Enter.mp3", while an
        // operation with no file stands alone. Host calls are put first, so the list does not tell
        // how host and audio calls were interleaved.
        static const std::regex request(R"re("op":"(\w+)"(,"file":"([^"]+)")?)re");
        std::vector<std::string> seen = host_.calls();
        std::smatch found;
        for (const screens::TraceEvent& e : events_)
            if (e.name == "audio" && std::regex_search(e.fields, found, request))
                seen.push_back(found[1].str() + (found[3].matched ? " " + found[3].str() : ""));
        return seen;
    }
    // How the world stands: paused loop, pause menu, pause button and input layer.
    static std::string stateOf(GameScene* scene) {
        // Parts that do not hold are left out, so comparing the whole string also checks what is
        // off: "frozen, pause menu" means the pause button and touch are both disabled.
        return std::string(spoke::SceneRunner::shared().isMainLoopPaused() ? "frozen" : "running") +
               (pauseMenu(scene) ? ", pause menu" : "") +
               (scene->getPauseMenu()->isEnabled() ? ", pause button on" : "") +
               (scene->getInputLayer()->isTouchEnabled() ? ", touch on" : "");
    }
};

// The back key and the buttons it stands for, side by side: both must do the same.
struct Way {
    const char* name;
    void (*pause)(GameScene* scene);
    void (*resume)(GameScene* scene);
};
// GoogleTest prints the parameter of a failing case with this; without it the struct would be
// dumped as raw bytes. It has to stay in the namespace of Way to be found.
std::ostream& operator<<(std::ostream& out, const Way& way) {
    return out << way.name;
}

void pauseButton(GameScene* scene) {
    // The centre is worked out in the button's own space and then converted, since tapAt() wants a
    // point in the world: a button of 80 by 40 is tapped at its local (40, 20).
    Node* button = scene->getPauseMenu()->children().front();
    tapAt(
        button->convertToWorldSpace(Vec2(button->contentSize().width / 2, button->contentSize().height / 2)));
}
// Needs the pause menu to be open: the chain of lookups is followed without a null check.
void backToGameButton(GameScene* scene) {
    Node* button = scene->childByTag(GameScene::kPauseLayerTag)
                       ->childByTag(kPauseButtonsMenuTag)
                       ->childByTag(kBackToGameTag);
    tapAt(
        button->convertToWorldSpace(Vec2(button->contentSize().width / 2, button->contentSize().height / 2)));
}
// Takes a scene just to fit the function pointers in Way and never reads it, so nullptr will do.
// Both halves are sent because the screens act when the key comes up.
void backKey(GameScene*) {
    press(Key::Back);
    release(Key::Back);
}

class BackKeyPauseTest : public BackKeyTest, public ::testing::WithParamInterface<Way> {};

TEST_P(BackKeyPauseTest, DuringARideItOpensThePauseMenuAsThePauseButtonDoes) {
    GameScene* scene = startRide();
    forget();
    GetParam().pause(scene);
    EXPECT_EQ(whatHappened(), (std::vector<std::string>{
                                  "onSceneEnter(4)",
                                  "pauseAllEffects",
                                  "playEffect SE_Enter.mp3",
                                  "pauseMusic",
                              }));
    EXPECT_EQ(stateOf(scene), "frozen, pause menu");
    // A copy, not a reference: Box2D returns a reference to the body's own position, and comparing
    // that with itself ten frames later would pass even if the wheel had moved.
    const b2Vec2 wheel = scene->getGameLayer()->getWheelBody()->GetPosition();
    runFrames(10);
    EXPECT_EQ(scene->getGameLayer()->getWheelBody()->GetPosition(), wheel) << "the world stands still";
}

TEST_P(BackKeyPauseTest, WithThePauseMenuOpenItGoesBackToTheGameAsTheBackToGameButtonDoes) {
    GameScene* scene = startRide();
    // The menu is opened by its button for both ways, so a failure here points at the resuming
    // step alone.
    pauseButton(scene);
    forget();
    GetParam().resume(scene);
    EXPECT_EQ(whatHappened(), (std::vector<std::string>{
                                  "onSceneEnter(0)",
                                  "playEffect SE_Enter.mp3",
                                  "resumeMusic",
                              }));
    EXPECT_EQ(stateOf(scene), "running, pause button on, touch on");
}

INSTANTIATE_TEST_SUITE_P(Ways, BackKeyPauseTest,
                         ::testing::Values(Way{"TheButtons", pauseButton, backToGameButton},
                                           Way{"BackKey", backKey, backKey}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackKeyTest, BeforeTheFirstTapAndAfterTheFallItDoesNothing) {
    GameScene* scene = showPlayScene();
    forget();
    backKey(scene);
    EXPECT_TRUE(whatHappened().empty());
    EXPECT_FALSE(scene->getIsGameStart()) << "the overlay is still waiting for its tap";
    // No "pause button on" here: the button is still disabled while the overlay waits, and the key
    // follows it.
    EXPECT_EQ(stateOf(scene), "running, touch on");

    tapAt(kOpenGround);
    // Ends the run directly, which spares the test from steering the wheel into a real fall.
    scene->gameEnd(false);
    forget();
    backKey(scene);
    EXPECT_TRUE(whatHappened().empty());
    EXPECT_FALSE(pauseMenu(scene));
}

TEST_F(BackKeyTest, WithTheHelpBookOpenItClosesTheBookAndAsksForNoExitAdvert) {
    TitleLayer* title = screens::showTitle();
    runFrames(1);
    tap(screens::item(title, kIconMenuTag, kHelpTag));
    ASSERT_TRUE(dynamic_cast<HelpLayer*>(title->childByTag(kHelpBookTag)));
    forget();
    backKey(nullptr);
    // At 60 frames a second the 0.2 s fade takes 12 frames, so 20 leave 8 to spare before the book
    // is looked up.
    runFrames(kCloseFrames);
    EXPECT_FALSE(title->childByTag(kHelpBookTag));
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"onSceneEnter(1)"});
    EXPECT_EQ(running(), title);

    // The second press shows that the book had taken the first one: the same key on the same title
    // now asks for the advert.
    forget();
    backKey(nullptr);
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"showExitAd()"}) << "with the book gone";
}

// Where the back key asks for the exit advert: nothing happens until the key comes up.
struct ExitScreen {
    const char* name;
    spoke::Scene* (*make)();
};
std::ostream& operator<<(std::ostream& out, const ExitScreen& screen) {
    return out << screen.name;
}

class BackKeyReleaseTest : public BackKeyTest, public ::testing::WithParamInterface<ExitScreen> {};

TEST_P(BackKeyReleaseTest, TheExitAdvertIsAskedForOnReleaseNotOnPress) {
    spoke::Scene* screen = GetParam().make();
    show(screen);
    runFrames(1);
    forget();
    press(Key::Back);
    // Gives a reaction put off to a later frame time to show up while the key is held.
    runFrames(5);
    EXPECT_TRUE(host_.calls().empty()) << "the key is still down";
    release(Key::Back);
    EXPECT_EQ(host_.calls(), std::vector<std::string>{"showExitAd()"});
    EXPECT_EQ(running(), screen);
}

TEST_F(BackKeyTest, DuringARideThePauseMenuOpensOnReleaseNotOnPress) {
    GameScene* scene = startRide();
    forget();
    press(Key::Back);
    EXPECT_TRUE(whatHappened().empty());
    EXPECT_EQ(stateOf(scene), "running, pause button on, touch on");
    release(Key::Back);
    EXPECT_TRUE(pauseMenu(scene));
    // There is no release after this press, so a menu that closed on the way down would be caught
    // here. Closing on release is covered by the resume test.
    press(Key::Back);
    EXPECT_TRUE(pauseMenu(scene)) << "a press does not close it either";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BackKeyReleaseTest,
    ::testing::Values(ExitScreen{"Title", [] { return TitleLayer::scene(); }},
                      ExitScreen{"Result",
                                 [] { return ClearLayer::sceneWithResult(GameMode::Normal, 512); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
