/*
 * Runs actions on scene nodes and checks the frame in which each effect shows. A test starts a
 * scene, adds a node, gives it an action and steps the runner frame by frame, while callbacks
 * write to the test's own variables for it to compare afterwards. The expected numbers rest on 60
 * frames to the second, so a delay of 2 s is 120 frames. One parameterised test runs the same body
 * over a table of timed changes.
 */
#include "action/Action.h"
#include "action/ActionRunner.h"
#include "engine/runtime_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace spoke::testing {
namespace {

using ActionsTest = RuntimeTest;

// Frame numbers (from 1) on which the callback fired, over `frames` frames.
std::vector<int> firingFrames(int frames, int& calls) {
    std::vector<int> fired;
    for (int frame = 1; frame <= frames; ++frame) {
        // The callback under test raises the same counter that is held here by reference, so a
        // change across one frame means it fired. A frame with several firings is listed once.
        int before = calls;
        SceneRunner::shared().frame(kFrameSeconds);
        if (calls != before) fired.push_back(frame);
    }
    return fired;
}

TEST_F(ActionsTest, CallBackAfterADelayFiresOnTheFrameTheDelayEnds) {
    Node* node = addNode(startScene());
    int calls = 0;
    node->runAction(Sequence::create({Delay::create(2.0), CallBack::create([&] { ++calls; })}));

    // All 200 frames are stepped inside this call, so the 80 frames after the firing would show a
    // second one.
    EXPECT_EQ(firingFrames(200, calls), std::vector<int>{120});
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(ActionsTest, EndlessRepetitionKeepsItsPeriod) {
    Node* node = addNode(startScene());
    std::vector<int> halves, wholes;
    int frame = 0;
    // The callbacks read frame by reference, so the loop below must count in this same variable
    // and not in one of its own.
    node->runAction(RepeatForever::create(Sequence::create({
        Delay::create(0.5),
        CallBack::create([&] { halves.push_back(frame); }),
        Delay::create(0.5),
        CallBack::create([&] { wholes.push_back(frame); }),
    })));

    for (frame = 1; frame <= 600; ++frame)
        runner().frame(kFrameSeconds);

    std::vector<int> expectedHalves, expectedWholes;
    for (int k = 0; k < 10; ++k) {
        // k = 0 gives frames 30 and 60, k = 9 gives 570 and 600. The match is exact, so losing a
        // single frame over ten rounds would fail the test.
        expectedHalves.push_back(30 + 60 * k);
        expectedWholes.push_back(60 + 60 * k);
    }
    EXPECT_EQ(halves, expectedHalves);
    EXPECT_EQ(wholes, expectedWholes);
}

TEST_F(ActionsTest, InstantaneousStepsRunInTheFrameTheyAreReached) {
    Node* node = addNode(startScene());
    std::vector<std::string> log;
    // Neither a callback nor a delay of 0 uses up time, so one frame carries the sequence through
    // all three steps and ends it.
    node->runAction(Sequence::create({
        CallBack::create([&] { log.push_back("first"); }),
        Delay::create(0),
        CallBack::create([&] { log.push_back("second"); }),
    }));

    runFrames(1);

    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(node->runningActionCount(), 0);
}

TEST_F(ActionsTest, ActionRunFromACallBackStartsOnTheNextFrame) {
    Node* node = addNode(startScene());
    int innerCalls = 0;
    // The inner action is added while the runner is handling the outer one. It has to wait for the
    // next frame, hence 0 calls after the first frame and 1 after the second.
    node->runAction(CallBack::create([&] { node->runAction(CallBack::create([&] { ++innerCalls; })); }));

    runFrames(1);
    EXPECT_EQ(innerCalls, 0);
    runFrames(1);
    EXPECT_EQ(innerCalls, 1);
}

// Whatever a frame's timer callbacks start gets its first time on the next frame, just as
// what the actions themselves start.
TEST_F(ActionsTest, ActionRunFromATimerStartsOnTheNextFrame) {
    Node* node = addNode(startScene());
    uint64_t startedOn = 0, firedOn = 0;
    node->scheduleOnce("start", 0.5f, [&](float) {
        startedOn = runner().frameNumber();
        node->runAction(Sequence::create(
            {Delay::create(2.0), CallBack::create([&] { firedOn = runner().frameNumber(); })}));
    });

    runFrames(200);

    EXPECT_EQ(startedOn, 29u);
    // The sequence gets its first time on frame 30 and its 120th on frame 149, which is 29 + 120.
    // Given time in the frame that started it, it would fire on 148.
    EXPECT_EQ(firedOn, startedOn + 120);
}

// One row of the table: prepare sets the starting value, make builds the action inside the running
// test, and read fetches the changed property as a float to compare with halfway and end.
struct Interpolation {
    std::string name;
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;
    std::function<float(const Node*)> read;
    float halfway;
    float end;
};

// GoogleTest prints parameters it cannot name byte by byte, padding included; the name says it all.
void PrintTo(const Interpolation& c, std::ostream* out) {
    *out << c.name;
}

class InterpolationTest : public RuntimeTest, public ::testing::WithParamInterface<Interpolation> {};

// Every timed change takes 0.1 s: 6 frames. It is halfway after 3 and lands exactly on its
// value on the 6th, not before.
TEST_P(InterpolationTest, ReachesItsValueOnTheLastFrame) {
    const Interpolation& c = GetParam();
    Node* node = addNode(startScene());
    c.prepare(node);
    node->runAction(c.make());

    runFrames(3);
    // The tolerance leaves room for opacity in whole steps: halfway through FadeOut is 127.5, and
    // both 127 and 128 lie within 0.6 of it.
    EXPECT_NEAR(c.read(node), c.halfway, 0.6f);
    runFrames(2);
    // After 5 of 6 frames the value must still be short of the end; FadeTo from 200 to 100 stands
    // near 117 here.
    EXPECT_NE(c.read(node), c.end);
    runFrames(1);
    EXPECT_EQ(c.read(node), c.end);
    EXPECT_EQ(node->runningActionCount(), 0);
}

// Halfway is the mean of the prepared value and the end, so a row also pins where the action
// starts: FadeIn goes from the node's 55, not from 0, and gives (55 + 255) / 2 = 155.
const Interpolation kInterpolations[] = {
    {"FadeTo", [](Node* n) { n->setOpacity(200); }, [] { return FadeTo::create(0.1, 100); },
     [](const Node* n) { return float(n->opacity()); }, 150, 100},
    {"FadeIn", [](Node* n) { n->setOpacity(55); }, [] { return FadeIn::create(0.1); },
     [](const Node* n) { return float(n->opacity()); }, 155, 255},
    {"FadeOut", [](Node*) {}, [] { return FadeOut::create(0.1); },
     [](const Node* n) { return float(n->opacity()); }, 127.5f, 0},
    {"ScaleToX", [](Node* n) { n->setScale(1, 3); }, [] { return ScaleTo::create(0.1, 2, 1); },
     [](const Node* n) { return n->scaleX(); }, 1.5f, 2},
    {"ScaleToY", [](Node* n) { n->setScale(1, 3); }, [] { return ScaleTo::create(0.1, 2, 1); },
     [](const Node* n) { return n->scaleY(); }, 2, 1},
    {"RotateByFromTheStart", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(0.1, 90); },
     [](const Node* n) { return n->rotation(); }, 75, 120},
    // Straight from 350 down to 10, through 180: no shortest way round.
    {"RotateToStraight", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(0.1, 10); },
     [](const Node* n) { return n->rotation(); }, 180, 10},
    {"MoveByFromTheStart", [](Node* n) { n->setPosition(10, 20); },
     [] { return MoveBy::create(0.1, Vec2(30, 0)); }, [](const Node* n) { return n->x(); }, 25, 40},
    {"MoveTo", [](Node* n) { n->setPosition(10, 20); }, [] { return MoveTo::create(0.1, Vec2(0, 60)); },
     [](const Node* n) { return n->y(); }, 40, 60},
};

// GoogleTest needs these names to be unique and free of spaces and punctuation, so a new row's
// name must keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(Actions, InterpolationTest, ::testing::ValuesIn(kInterpolations),
                         [](const auto& info) { return info.param.name; });

TEST_F(ActionsTest, ActionsOfANodeOffStageWait) {
    Scene* scene = startScene();
    Ref<Node> node = Node::create();
    node->runAction(MoveBy::create(0.1, Vec2(60, 0)));

    runFrames(10);
    EXPECT_EQ(node->x(), 0);

    // Time spent off stage is not made up later: 3 of the action's 6 frames on stage give 30 of
    // the 60.
    scene->addChild(node.get());
    runFrames(3);
    EXPECT_NEAR(node->x(), 30, 1e-3);
}

TEST_F(ActionsTest, TagsFindAndStopActions) {
    Node* node = addNode(startScene());
    Action* swing = RepeatForever::create(RotateBy::create(0.5, 10));
    swing->setTag(7);
    node->runAction(swing);
    node->runAction(Delay::create(5));

    EXPECT_EQ(node->actionByTag(7), swing);
    EXPECT_EQ(node->actionByTag(8), nullptr);
    EXPECT_EQ(node->runningActionCount(), 2);

    node->stopActionByTag(7);
    EXPECT_EQ(node->actionByTag(7), nullptr);
    EXPECT_EQ(node->runningActionCount(), 1);
    node->stopAllActions();
    EXPECT_EQ(node->runningActionCount(), 0);
}

// The first call-back removes its node (dropping its last reference) while the sequence is
// running: the rest of the sequence never runs and nothing touches the freed node.
TEST_F(ActionsTest, CallBackMayDestroyItsOwnNode) {
    Node* node = addNode(startScene());
    Node* other = addNode(runner().runningScene());
    runFrames(1); // the scene holds the only references now
    int later = 0;
    node->runAction(Sequence::create({
        CallBack::create([node, other] {
            // The other node's action was added later and has not run yet in this frame. Stopping
            // it from here must keep it from running at all, so later stays 0.
            other->stopAllActions();
            node->removeFromParent();
        }),
        CallBack::create([&] { ++later; }),
    }));
    other->runAction(CallBack::create([&] { ++later; }));

    runFrames(3);
    EXPECT_EQ(later, 0);
    // The runner must hold no entry for either node, the destroyed one included.
    EXPECT_EQ(ActionRunner::shared().total(), 0u);
}

TEST_F(ActionsTest, StoppingInsideARepetitionEndsIt) {
    Node* node = addNode(startScene());
    int calls = 0;
    node->runAction(RepeatForever::create(CallBack::create([&] {
        // The repetition is stopped from within its own third call and must not begin a fourth in
        // the frames that remain.
        if (++calls == 3) node->stopAllActions();
    })));

    runFrames(10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->runningActionCount(), 0);
}

} // namespace
} // namespace spoke::testing
