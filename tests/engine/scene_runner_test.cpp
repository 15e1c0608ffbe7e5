/*
 * Drives the shared scene runner with a fixed time step and checks scene changes, fades, pausing,
 * shutdown and the time handed to a frame. Scenes that log their stage callbacks show the order of
 * a change, and a counter raised in constructors and lowered in destructors shows when replaced
 * nodes are really freed. Nodes and scenes start out held by a pool, so tests run a frame before
 * they count on the scene tree alone keeping them alive. The runner, the event dispatcher and the
 * counter are shared between tests, which rely on the fixture's shutdown to start from nothing.
 */
#include "action/Action.h"
#include "engine/runtime_fixture.h"
#include "render/DrawList.h"
#include "runtime/Events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace spoke::testing {
namespace {

// Counts live CountedNode and RecordingScene objects; plain nodes and scenes are left out. No test
// resets it, so it gets back to 0 through the fixture's shutdown freeing the scenes.
int gAliveNodes = 0;

class CountedNode : public Node {
  public:
    CountedNode() { ++gAliveNodes; }
    ~CountedNode() override { --gAliveNodes; }
    static CountedNode* create() {
        // The pool takes the new node, so the caller owns nothing: a parent has to take it before
        // the pool lets go.
        auto* node = new CountedNode;
        node->init();
        return pooled(node);
    }
};

// A scene that counts itself among the live nodes and logs its stage callbacks.
class RecordingScene : public Scene {
  public:
    RecordingScene(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {
        ++gAliveNodes;
    }
    ~RecordingScene() override { --gAliveNodes; }
    static RecordingScene* create(std::string name, std::vector<std::string>& log) {
        auto* scene = new RecordingScene(std::move(name), log);
        scene->init();
        return pooled(scene);
    }
    // The base runs first, so the line is logged once the scene has entered; the other three
    // callbacks keep the same order.
    void onEnterStage() override {
        Scene::onEnterStage();
        log_.push_back(name_ + " enter");
    }
    void onLeaveStage() override {
        Scene::onLeaveStage();
        log_.push_back(name_ + " leave");
    }
    void onEntryTransitionFinished() override {
        Scene::onEntryTransitionFinished();
        log_.push_back(name_ + " entered");
    }
    void onExitTransitionStarted() override {
        Scene::onExitTransitionStarted();
        log_.push_back(name_ + " exiting");
    }

  private:
    std::string name_;
    std::vector<std::string>& log_;
};

// A scene with a few counted nodes in it.
RecordingScene* populatedScene(const std::string& name, std::vector<std::string>& log) {
    // Makes four counted objects: the scene, the parent and the parent's two children, one of them
    // with a negative z-order.
    RecordingScene* scene = RecordingScene::create(name, log);
    Node* parent = CountedNode::create();
    parent->addChild(CountedNode::create());
    parent->addChild(CountedNode::create(), -1);
    scene->addChild(parent);
    return scene;
}

// The stage log outlives the scenes: the fixture's tear-down ends the last of them.
class SceneRunnerTest : public RuntimeTest {
  protected:
    std::vector<std::string> log;
};

int touchesSeen(const std::vector<Touch>& touches, TouchListener* listener) {
    int seen = 0;
    // Capturing a local by reference works because the touches are delivered before
    // dispatchTouches returns.
    listener->touchesBegan = [&seen](const std::vector<Touch*>& t) { seen += static_cast<int>(t.size()); };
    EventDispatcher::shared().dispatchTouches(TouchPhase::Began, touches);
    // Cleared before the local count goes out of scope, or a later touch would write through a
    // dangling reference.
    listener->touchesBegan = nullptr;
    return seen;
}

TEST_F(SceneRunnerTest, FirstSceneEntersTheStage) {
    RecordingScene* scene = RecordingScene::create("a", log);
    runner().runFirstScene(scene);

    EXPECT_EQ(runner().runningScene(), scene);
    EXPECT_TRUE(scene->isOnStage());
    // Without a fade both callbacks come inside runFirstScene, before any frame has run.
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a entered"}));
    EXPECT_EQ(runner().windowSize(), Size(320, 480));
}

TEST_F(SceneRunnerTest, ReplacedSceneAndItsNodesAreFreed) {
    runner().runFirstScene(populatedScene("a", log));
    runFrames(1);
    ASSERT_EQ(gAliveNodes, 3 + 1);

    RecordingScene* b = RecordingScene::create("b", log);
    runner().replaceScene(b);
    // The new scene counts as the running one from the call on, while the freeing and the log are
    // checked after a frame.
    EXPECT_EQ(runner().runningScene(), b);
    runFrames(1);

    EXPECT_EQ(gAliveNodes, 1); // b alone
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a entered", "a exiting", "a leave", "b enter",
                                             "b entered"}));
}

// The usual case: a button of the old scene asks for the replacement from inside a call-back.
TEST_F(SceneRunnerTest, SceneMayBeReplacedFromItsOwnCallBack) {
    RecordingScene* a = populatedScene("a", log);
    runner().runFirstScene(a);
    // The parent node that populatedScene added, so the action belongs to a node that goes away
    // with its scene.
    Node* button = a->children().front();
    runFrames(1);
    int after = 0;
    button->runAction(Sequence::create({
        CallBack::create([this] { SceneRunner::shared().replaceScene(RecordingScene::create("b", log)); }),
        CallBack::create([&] { ++after; }),
    }));

    runFrames(2);

    // Neither step of the sequence takes time, yet the second must not run once the first has
    // replaced the scene.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(gAliveNodes, 1);
}

TEST_F(SceneRunnerTest, PausedMainLoopStopsTimeButNotTouches) {
    Scene* scene = startScene();
    Node* node = addNode(scene);
    int timerCalls = 0;
    node->schedule("tick", 0, [&](float) { ++timerCalls; });
    // 60 units in 1 second at 60 frames a second is 1 unit a frame, so the 30 frames after the
    // pause end at x = 30.
    node->runAction(MoveBy::create(1.0, Vec2(60, 0)));
    TouchListener* listener = TouchListener::createAllAtOnce();
    EventDispatcher::shared().addListener(listener, node);

    runner().pauseMainLoop();
    runFrames(30);
    EXPECT_EQ(timerCalls, 0);
    EXPECT_EQ(node->x(), 0);
    EXPECT_EQ(touchesSeen({Touch{}}, listener), 1);
    // Frames are still counted during the pause; just the time given to timers and actions stands
    // still.
    EXPECT_EQ(runner().frameNumber(), 30u);

    runner().resumeMainLoop();
    runFrames(30);
    EXPECT_EQ(timerCalls, 30);
    EXPECT_NEAR(node->x(), 30, 1e-3);
    EventDispatcher::shared().removeListener(listener);
}

TEST_F(SceneRunnerTest, FadeEntersTheNewSceneAtOnceAndFreesTheOldAfter) {
    RecordingScene* a = populatedScene("a", log);
    runner().runFirstScene(a);
    runFrames(1);
    // Drops the lines of the first scene's own entry, so the log holds the fade alone.
    log.clear();

    RecordingScene* b = RecordingScene::create("b", log);
    Node* mover = addNode(b);
    mover->runAction(MoveBy::create(1.0, Vec2(60, 0)));
    TouchListener* listener = TouchListener::createAllAtOnce();
    EventDispatcher::shared().addListener(listener, mover);
    runner().replaceSceneWithFade(b, 1.0f, Rgb{255, 0, 0});

    EXPECT_EQ(runner().runningScene(), b);
    EXPECT_TRUE(runner().isInTransition());
    EXPECT_TRUE(b->isOnStage());
    EXPECT_TRUE(a->isOnStage());
    // Both scenes are on stage during the fade: the old one has been told it is going, the new one
    // has entered but not finished its entry.
    EXPECT_EQ(log, (std::vector<std::string>{"a exiting", "b enter"}));

    runFrames(30);
    EXPECT_NEAR(mover->x(), 30, 1e-3); // the new scene's actions run during the fade
    EXPECT_EQ(touchesSeen({Touch{}}, listener), 0);

    // 30 + 29 = 59 frames, one short of the 60 that a fade of 1 second takes, so the old scene's
    // four objects are still alive.
    runFrames(29);
    EXPECT_TRUE(runner().isInTransition());
    EXPECT_EQ(gAliveNodes, 4 + 1);

    runFrames(1);
    EXPECT_FALSE(runner().isInTransition());
    EXPECT_EQ(gAliveNodes, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a exiting", "b enter", "a leave", "b entered"}));
    // The same listener that got nothing during the fade gets the touch now, without being added
    // again.
    EXPECT_EQ(touchesSeen({Touch{}}, listener), 1);
    EventDispatcher::shared().removeListener(listener);
}

// The last quad of a frame during a fade is the overlay: it thickens over the old scene, then
// thins over the new one.
TEST_F(SceneRunnerTest, FadeOverlayRisesThenFalls) {
    Scene* a = startScene();
    a->addChild(ColourLayer::create(Rgba{0, 0, 255, 255}));
    Scene* b = Scene::create();
    b->addChild(ColourLayer::create(Rgba{0, 255, 0, 255}));
    runner().replaceSceneWithFade(b, 1.0f, Rgb{255, 255, 255});

    std::vector<int> alphas;
    std::vector<Rgba> scenes;
    for (int i = 0; i < 59; ++i) {
        runFrames(1);
        const DrawList& list = runner().drawList();
        // One quad is a scene's colour layer and the other the overlay, so a frame of the fade
        // draws one scene, not both.
        ASSERT_EQ(list.quadCount(), 2u);
        alphas.push_back(list.vertices().back().colour.a);
        scenes.push_back(list.vertices().front().colour);
        EXPECT_EQ(list.batches().back().texture, nullptr);
    }

    // alphas[i] belongs to frame i + 1 and the middle is frame 30. Index 1 is frame 2, giving 255
    // * 2 / 30 = 17; index 57 is frame 58, two frames before the end, giving 17 again.
    EXPECT_EQ(alphas[1], 17);   // 2/30 of the way to the middle
    EXPECT_EQ(alphas[27], 238); // 28/30
    EXPECT_EQ(alphas[29], 255); // the middle
    EXPECT_EQ(alphas[57], 17);  // 2/30 before the end
    // The scenes swap on frame 30, the one where the overlay is fully opaque, so the swap itself
    // cannot be seen.
    EXPECT_EQ(scenes[28], (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(scenes[29], (Rgba{0, 255, 0, 255}));

    runFrames(1);
    EXPECT_EQ(runner().drawList().quadCount(), 1u);
}

TEST_F(SceneRunnerTest, ReplacingDuringAFadeFinishesItFirst) {
    runner().runFirstScene(RecordingScene::create("a", log));
    runner().replaceSceneWithFade(RecordingScene::create("b", log), 0.8f);
    runFrames(10);
    log.clear();

    runner().replaceSceneWithFade(RecordingScene::create("c", log), 0.8f);

    // The second call ends the first fade on the spot, without a frame: a leaves and b finishes
    // its entry before b starts to exit.
    EXPECT_EQ(log, (std::vector<std::string>{"a leave", "b entered", "b exiting", "c enter"}));
    // 0.8 s is 48 frames, so the new fade runs its full length from the second call, whatever the
    // first had used up.
    runFrames(48);
    EXPECT_EQ(gAliveNodes, 1);
    EXPECT_FALSE(runner().isInTransition());
}

TEST_F(SceneRunnerTest, FadeStartedByACallbackLastsItsFullLength) {
    Node* node = addNode(startScene());
    // 0 stands for "not yet" here and in endedOn; the timer fires after 0.2 s, about 12 frames in,
    // so a real frame number cannot be 0.
    uint64_t startedOn = 0;
    node->scheduleOnce("leave", 0.2f, [&](float) {
        startedOn = runner().frameNumber();
        runner().replaceSceneWithFade(Scene::create(), 0.5f);
    });
    uint64_t endedOn = 0;
    for (int i = 0; i < 100 && !endedOn; ++i) {
        runFrames(1);
        // The frame number has already moved on when frame() returns, so the frame just run is one
        // less.
        if (startedOn && !runner().isInTransition()) endedOn = runner().frameNumber() - 1;
    }

    // 0.5 s is 30 frames, counted from the frame after the callback: the frame that started the
    // fade adds no time to it.
    EXPECT_EQ(endedOn, startedOn + 30);
}

TEST_F(SceneRunnerTest, FadeWaitsWhileTheMainLoopIsPaused) {
    startScene();
    runner().replaceSceneWithFade(Scene::create(), 0.5f);
    runner().pauseMainLoop();
    runFrames(100);
    EXPECT_TRUE(runner().isInTransition());

    runner().resumeMainLoop();
    runFrames(30);
    EXPECT_FALSE(runner().isInTransition());
}

TEST_F(SceneRunnerTest, ShutdownDuringAFadeFreesBothScenes) {
    runner().runFirstScene(populatedScene("a", log));
    runner().replaceSceneWithFade(populatedScene("b", log), 0.8f);
    runFrames(5);

    // The fixture's tear-down calls this again, so a second shutdown has to be harmless.
    runner().shutdown();

    EXPECT_EQ(gAliveNodes, 0);
    EXPECT_EQ(runner().runningScene(), nullptr);
    // The dispatcher is shared, so a shutdown in mid-fade must leave it enabled for whatever runs
    // next.
    EXPECT_TRUE(EventDispatcher::shared().isEnabled());
}

struct DeltaCase {
    const char* name;
    double measured;
    float expected;
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const DeltaCase& c) {
    return out << c.name;
}

class DeltaTest : public RuntimeTest, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(DeltaTest, SteadyFramesUseTheMeasuredTimeWithinBounds) {
    runner().nextDelta(0); // the first frame of all is fresh
    EXPECT_FLOAT_EQ(runner().nextDelta(GetParam().measured), GetParam().expected);
}

// Times between 0 and kMaxDelta pass through, longer ones are cut to kMaxDelta, and negative or
// NaN ones become 0 so that time cannot run backwards.
const DeltaCase kDeltas[] = {
    {"Steady", 1.0 / 60, 1.0f / 60},
    {"Slow", 0.05, 0.05f},
    {"Stall", 3.0, float(SceneRunner::kMaxDelta)},
    {"ClockWentBack", -0.5, 0},
    {"NotANumber", std::nan(""), 0},
};

INSTANTIATE_TEST_SUITE_P(SceneRunner, DeltaTest, ::testing::ValuesIn(kDeltas),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRunnerTest, DeltaAfterAPauseOrABackgroundStayIsOneInterval) {
    const float interval = 1.0f / 60;
    EXPECT_FLOAT_EQ(runner().nextDelta(0.5), interval); // the first frame

    runner().pauseMainLoop();
    // During the pause itself the measured time is still returned; it is the first call after the
    // resume that ignores it.
    EXPECT_FLOAT_EQ(runner().nextDelta(0.01), 0.01f);
    runner().resumeMainLoop();
    EXPECT_FLOAT_EQ(runner().nextDelta(12.0), interval);
    EXPECT_FLOAT_EQ(runner().nextDelta(0.02), 0.02f);

    runner().stopDrawing();
    runner().startDrawing();
    // The 40 seconds away from the screen count as one interval, and the call after that trusts
    // the clock again.
    EXPECT_FLOAT_EQ(runner().nextDelta(40.0), interval);
    EXPECT_FLOAT_EQ(runner().nextDelta(0.03), 0.03f);
}

} // namespace
} // namespace spoke::testing
