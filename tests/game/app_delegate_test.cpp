/*
 * Drives AppDelegate through launch, background and foreground, and checks what reaches the scene
 * runner, the sound requests, the log and a recording host. The fixtures build on each other: the
 * base one prepares the process-wide singletons and installs the trace and log sinks, the next
 * launches the app, and the parameterised one then brings the game to a chosen moment. Because the
 * singletons outlive a test, TearDown has to undo what the test left paused or installed. The last
 * test uses no fixture and calls spokeGameInit directly.
 */
#include "AppDelegate.h"

#include "fresh_process.h"
#include "recording_host.h"
#include "scratch_folder.h"

#include "FrameRate.h"
#include "Game/GameScene.h"
#include "Utils/SoundManager.h"
#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "base/Trace.h"
#include "runtime/Events.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/SpriteFrame.h"
#include "storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using recording_host::RecordingHost;
using spoke::Size;
using spoke::Vec2;

constexpr float kFrameSeconds = kFrameStep;
// The pause menu is recognised by this tag among the running scene's direct children.
constexpr int kPauseLayerTag = 303;

// Cuts a string value out of the raw JSON text: with key op, the fields "op":"pauseMusic" give
// pauseMusic. A missing key gives an empty string, so an audio event without a file is still
// recorded, with an empty file. The value runs to the next quote, which suits values without
// escapes.
std::string fieldOf(const std::string& fields, const std::string& key) {
    const std::string start = "\"" + key + "\":\"";
    const std::size_t at = fields.find(start);
    if (at == std::string::npos) return "";
    const std::size_t from = at + start.size();
    return fields.substr(from, fields.find('"', from) - from);
}

// A fresh install on a phone whose host brings a view of the given frame; the application is
// made but not launched. Audio requests and log lines are collected.
class AppDelegateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The view has to be in place before onLaunchFinished runs. frame() is virtual and is
        // called here rather than in a constructor, so a derived fixture's override decides the
        // size.
        spoke::SceneRunner::shared().setView(std::make_unique<spoke::View>("host", frame()));
        spoke::ResourcePaths::shared().setRoot(TEST_ASSETS);
        // Starts with no search paths, so those a test finds afterwards were installed by the
        // launch and not left by an earlier test.
        spoke::ResourcePaths::shared().setSearchPaths({});
        spoke::SettingsStore::shared().setDataFolder(dataFolder_.path().string());
        SoundManager::destroyInstance();
        // Only events named audio are kept, as pairs of op and file in the order they arrive; the
        // preload test depends on that order.
        spoke::trace::setSink([this](const std::string& event, const std::string& fields) {
            if (event == "audio") audio_.push_back({fieldOf(fields, "op"), fieldOf(fields, "file")});
        });
        spoke::setLogSink([this](const std::string&, spoke::LogPriority, const std::string& text) {
            lines_.push_back(text);
        });
    }
    void TearDown() override {
        // Both sinks capture this fixture, so they are removed before it is destroyed; a later
        // trace or log line would otherwise call into a dead object.
        spoke::trace::setSink(nullptr);
        spoke::setLogSink(nullptr);
        // A test may end with the game still in the background. Pausing and drawing are states of
        // the shared runner, so both are switched back on before the next test launches.
        spoke::SceneRunner::shared().resumeMainLoop();
        spoke::SceneRunner::shared().startDrawing();
        spoke::SceneRunner::shared().shutdown();
        SoundManager::destroyInstance();
        // The store is closed while its data folder still exists, since dataFolder_ is destroyed
        // only after TearDown.
        spoke::SettingsStore::shared().close();
    }
    // The launch fills the view helpers' scale factors, kept for the process: in-process, the
    // 640 x 960 frame every game test uses; other frames launch in a process of their own.
    virtual Size frame() const { return Size(640, 960); }

    // Steps the runner by hand with a fixed time step, so the tests do not depend on a real clock.
    static void runFrames(int count) {
        for (int i = 0; i < count; ++i)
            spoke::SceneRunner::shared().frame(kFrameSeconds);
    }
    // Sends the touch straight to the dispatcher, began and ended at one point with no frame in
    // between. It therefore also works while the main loop is paused.
    static void tapAt(Vec2 point) {
        spoke::Touch touch;
        touch.location = touch.previousLocation = touch.startLocation = point;
        spoke::EventDispatcher::shared().dispatchTouches(spoke::TouchPhase::Began, {touch});
        spoke::EventDispatcher::shared().dispatchTouches(spoke::TouchPhase::Ended, {touch});
    }
    // Returns the files of one kind of request in the order they were made, duplicates included. A
    // request without a file adds an empty string, so countOf still counts it.
    std::vector<std::string> filesOf(const std::string& op) const {
        std::vector<std::string> files;
        for (const auto& [name, file] : audio_)
            if (name == op) files.push_back(file);
        return files;
    }
    int countOf(const std::string& op) const { return static_cast<int>(filesOf(op).size()); }

    // Members are built in this order, so the host exists before the application and outlives it.
    RecordingHost host_;
    AppDelegate app_;
    std::vector<std::pair<std::string, std::string>> audio_;
    std::vector<std::string> lines_;

  private:
    scratch::ScratchFolder dataFolder_{"app"};
};

struct Phone {
    const char* name;
    Size frame;
    Size window;
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const Phone& c) {
    return out << c.name;
}

class LaunchLayoutTest : public AppDelegateTest, public ::testing::WithParamInterface<Phone> {
  protected:
    Size frame() const override { return GetParam().frame; }
};

TEST_P(LaunchLayoutTest, TellsTheHostTheWindowSizeAfterTheFixedWidthPolicy) {
    // The launch happens inside the fresh process because the scale factors it fills would
    // otherwise stay behind for later tests that use another frame.
    inFreshProcess([this] {
        ASSERT_TRUE(app_.onLaunchFinished());
        const spoke::SceneRunner& runner = spoke::SceneRunner::shared();
        const Size window = GetParam().window;
        EXPECT_EQ(runner.windowSize(), window);
        // The content scale is expected to be 2 for every frame here, and is not the
        // frame-to-design ratio: the 800 x 800 frame has 800 / 480, about 1.67.
        EXPECT_FLOAT_EQ(runner.view()->contentScale(), 2.0f);
        EXPECT_DOUBLE_EQ(runner.animationInterval(), 1.0 / 60);

        char line[64];
        // The log line and the host call print the same size differently: 320 x 568 is logged as
        // 320.000000 x 568.000000, while the host records 320, 568.
        std::snprintf(line, sizeof line, "windowSize %f x %f", double(window.width), double(window.height));
        EXPECT_NE(std::find(lines_.begin(), lines_.end(), line), lines_.end()) << line;
        char call[64];
        std::snprintf(call, sizeof call, "setWindowSize(%g, %g)", double(window.width),
                      double(window.height));
        EXPECT_EQ(host_.callsOf("setWindowSize"), std::vector<std::string>{call});

        ASSERT_NE(runner.runningScene(), nullptr);
        EXPECT_EQ(runner.runningScene()->className(), "TitleLayer");
    });
}

// A square frame counts as landscape: the 480 x 320 design, whose 480 points span the width,
// so the window is as tall as it is wide.
INSTANTIATE_TEST_SUITE_P(Frames, LaunchLayoutTest,
                         ::testing::Values(Phone{"portrait640x1136", Size(640, 1136), Size(320, 568)},
                                           Phone{"portrait640x960", Size(640, 960), Size(320, 480)},
                                           Phone{"square800", Size(800, 800), Size(480, 480)},
                                           Phone{"landscape960x640", Size(960, 640), Size(480, 320)}),
                         [](const ::testing::TestParamInfo<Phone>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AppDelegateTest, InstallsSearchPathsAndPreloadsEverythingInOrder) {
    app_.onLaunchFinished();
    EXPECT_EQ(spoke::ResourcePaths::shared().searchPaths(),
              (std::vector<std::string>{"particle", "images", "data", "fonts", "sounds"}));
    // Whole lists are compared, so a missing, extra, repeated or reordered preload fails the test.
    EXPECT_EQ(filesOf("preloadMusic"),
              (std::vector<std::string>{"BGM_InGame.mp3", "BGM_Result.mp3", "BGM_Title.mp3"}));
    EXPECT_EQ(filesOf("preloadEffect"),
              (std::vector<std::string>{"SE_Enter.mp3", "Jingel_Gameover.mp3", "SE_Cheer.mp3", "SE_Crash.mp3",
                                        "SE_Pistol.mp3"}));
    for (const char* sheet : {"main_gameimage.plist", "title_gameimage.plist", "help_gameimage.plist"})
        EXPECT_TRUE(spoke::SpriteFrameCache::shared().hasSheet(sheet)) << sheet;
}

TEST_F(AppDelegateTest, MakesItsOwnViewWhenTheHostBringsNone) {
    // Takes away the view that SetUp installed, so the launch has to supply one, with the expected
    // name and a 320 x 480 window.
    spoke::SceneRunner::shared().setView(nullptr);
    app_.onLaunchFinished();
    ASSERT_NE(spoke::SceneRunner::shared().view(), nullptr);
    EXPECT_EQ(spoke::SceneRunner::shared().view()->name(), "Brimly Game");
    EXPECT_EQ(host_.callsOf("setWindowSize"), std::vector<std::string>{"setWindowSize(320, 480)"});
}

// The title is up after the launch.
class LaunchedTest : public AppDelegateTest {
  protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        app_.onLaunchFinished();
        runFrames(2);
    }
    // Also false when no scene is running, so a test that expects no menu passes in that case too.
    static bool pauseMenuShown() {
        const spoke::Scene* scene = spoke::SceneRunner::shared().runningScene();
        return scene && scene->childByTag(kPauseLayerTag);
    }
};

// Where the game is when it goes to the background.
struct Moment {
    const char* name;
    // Runs after the launch and its first two frames; the title moment is empty because the title
    // is already showing.
    std::function<void()> reach;
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const Moment& c) {
    return out << c.name;
}

class BackgroundTest : public LaunchedTest, public ::testing::WithParamInterface<Moment> {
  protected:
    // The launch has to come first, since the moments replace the scene of a running app. Three
    // more frames pass before the test body starts.
    void SetUp() override {
        LaunchedTest::SetUp();
        GetParam().reach();
        runFrames(3);
    }
};

// The frame after replaceScene lets the runner take up the new scene before a caller sends touches
// or changes its state.
void showPlayScene() {
    spoke::SceneRunner::shared().replaceScene(GameScene::sceneWithGameMode(GameMode::Normal));
    spoke::SceneRunner::shared().frame(kFrameSeconds);
}

// The play scene waits for a first tap before the run begins. The tap is placed clear of the
// buttons so that it starts the run and does not press one of them.
void startRun() {
    showPlayScene();
    const Vec2 awayFromTheButtons(160, 300);
    spoke::Touch touch;
    touch.location = touch.previousLocation = touch.startLocation = awayFromTheButtons;
    spoke::EventDispatcher::shared().dispatchTouches(spoke::TouchPhase::Began, {touch});
    spoke::EventDispatcher::shared().dispatchTouches(spoke::TouchPhase::Ended, {touch});
}

TEST_P(BackgroundTest, OutsideARunTheGameFreezesAndComesBackAtOnce) {
    const spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    app_.onEnteredBackground();
    EXPECT_TRUE(runner.isMainLoopPaused());
    EXPECT_FALSE(runner.isDrawing());
    // The audio list is not cleared beforehand, so a count of one also shows that neither the
    // launch nor reaching the moment had paused the music.
    EXPECT_EQ(countOf("pauseMusic"), 1);
    EXPECT_EQ(countOf("pauseAllEffects"), 1);
    EXPECT_FALSE(pauseMenuShown());

    app_.onWillEnterForeground();
    EXPECT_FALSE(runner.isMainLoopPaused());
    EXPECT_TRUE(runner.isDrawing());
    EXPECT_EQ(countOf("resumeMusic"), 1);
    EXPECT_EQ(countOf("resumeAllEffects"), 1);
    EXPECT_FALSE(pauseMenuShown());
}

INSTANTIATE_TEST_SUITE_P(Moments, BackgroundTest,
                         ::testing::Values(Moment{"title", [] {}}, Moment{"beforeTheFirstTap", showPlayScene},
                                           Moment{"afterTheFall",
                                                  [] {
                                                      // The run is started first so that the shared game
                                                      // scene exists and is under way. Setting the flag
                                                      // then stands in for playing until the fall, and the
                                                      // game no longer counts as in a run.
                                                      startRun();
                                                      GameScene::sharedGameScene()->setIsGameOver(true);
                                                  }}),
                         [](const ::testing::TestParamInfo<Moment>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(LaunchedTest, ARunStaysPausedBehindItsPauseMenu) {
    startRun();
    runFrames(3);
    const spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    // Guards the rest of the test: had the tap not started a run, the background would bring no
    // pause menu.
    ASSERT_TRUE(GameScene::sharedGameScene()->getIsGameStart());
    app_.onEnteredBackground();
    EXPECT_TRUE(pauseMenuShown());
    EXPECT_EQ(host_.callsOf("onSceneEnter").back(), "onSceneEnter(4)");
    EXPECT_FALSE(runner.isDrawing());

    // Drops the requests made so far, so the sum below counts only what returning to the
    // foreground asks for.
    audio_.clear();
    app_.onWillEnterForeground();
    // Drawing resumes but the main loop does not: the menu is visible again while the run behind
    // it stays frozen.
    EXPECT_TRUE(runner.isMainLoopPaused());
    EXPECT_TRUE(runner.isDrawing());
    EXPECT_TRUE(pauseMenuShown());
    EXPECT_EQ(countOf("resumeMusic") + countOf("resumeAllEffects"), 0) << "the sound stays paused";

    // The pause menu still takes its touches: back to the game thaws the run.
    const spoke::Node* pause = runner.runningScene()->childByTag(kPauseLayerTag);
    const spoke::Node* menu = pause ? pause->childByTag(6) : nullptr;
    const spoke::Node* backToGame = menu ? menu->childByTag(3) : nullptr;
    ASSERT_NE(backToGame, nullptr);
    const Size size = backToGame->contentSize();
    // Taps the middle of the button, converted from its own coordinates to world space. No frame
    // is run afterwards, so the thaw and the menu's removal must happen while the touch is
    // handled.
    tapAt(backToGame->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    EXPECT_FALSE(runner.isMainLoopPaused());
    EXPECT_FALSE(pauseMenuShown());
}

TEST_F(LaunchedTest, InARunTheBackgroundPausesTheMusicAndEveryEffect) {
    startRun();
    runFrames(3);
    audio_.clear();
    app_.onEnteredBackground();
    EXPECT_EQ(countOf("pauseAllEffects"), 1);
    // The music may be paused more than once on this path, so only a minimum is checked, while the
    // effects must be paused exactly once.
    EXPECT_GE(countOf("pauseMusic"), 1);
    EXPECT_EQ(countOf("stopMusic") + countOf("stopAllEffects"), 0) << "paused, not stopped";
}

TEST(GameInitTest, LogsItsNameUnderMainAndMakesTheOneApplication) {
    std::vector<std::string> lines;
    spoke::setLogSink([&lines](const std::string& tag, spoke::LogPriority priority, const std::string& text) {
        lines.push_back(tag + "/" + std::to_string(static_cast<int>(priority)) + ": " + text);
    });
    spokeGameInit();
    spoke::Application* made = spoke::Application::instance();
    // The second call must keep the first application, yet it logs its line again, which is why
    // two equal lines are expected.
    spokeGameInit();
    // The sink holds a reference to the local list, so it is removed before the list goes out of
    // scope.
    spoke::setLogSink(nullptr);
    EXPECT_NE(dynamic_cast<AppDelegate*>(made), nullptr);
    EXPECT_EQ(spoke::Application::instance(), made);
    EXPECT_EQ(lines, (std::vector<std::string>{"main/3: spokeGameInit", "main/3: spokeGameInit"}));
}

} // namespace
