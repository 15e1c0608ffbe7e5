/*
 * Checks timers and per-frame updates by running a known number of frames of 1/60 s and counting
 * the calls. Timers are named by a key on their node, and run while that node is on stage. Several
 * tests change the schedule from inside a callback, which the scheduler has to survive while it is
 * going through its timers.
 */
#include "engine/runtime_fixture.h"
#include "runtime/Scheduler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace spoke::testing {
namespace {

using SchedulerTest = RuntimeTest;

// Adds up the calls and their time steps, so a test can check both how often and for how long the
// node was updated.
class UpdateCounter : public Node {
  public:
    void update(float dt) override {
        ++updates;
        seconds += dt;
    }
    int updates = 0;
    double seconds = 0;
};

struct IntervalCase {
    const char* name;
    float interval;
    int frames;
    int expectedCalls;
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const IntervalCase& c) {
    return out << c.name;
}

class IntervalTest : public RuntimeTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalTest, FiresAtItsPeriod) {
    const IntervalCase& c = GetParam();
    Node* node = addNode(startScene());
    int calls = 0;
    node->schedule("tick", c.interval, [&](float) { ++calls; });

    runFrames(c.frames);

    EXPECT_EQ(calls, c.expectedCalls);
    // A timer stays scheduled however often it has fired, including the case that has not fired at
    // all.
    EXPECT_TRUE(Scheduler::shared().isScheduled(node, "tick"));
}

const IntervalCase kIntervals[] = {
    {"EveryFrame", 0, 90, 90},        {"OneFrame", 1.0f / 60, 600, 600}, {"HalfSecond", 0.5f, 600, 20},
    {"Pushes", 0.085f, 600, 117}, // 10 s / 0.085 s, with the remainder carried over
    {"LongerThanTheRun", 20, 600, 0},
};

INSTANTIATE_TEST_SUITE_P(Scheduler, IntervalTest, ::testing::ValuesIn(kIntervals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, IntervalCallbackReceivesTheTimeSinceItsLastCall) {
    Node* node = addNode(startScene());
    std::vector<float> received;
    node->schedule("tick", 0.5f, [&](float elapsed) { received.push_back(elapsed); });

    runFrames(60);

    // 60 frames are 1 s, hence two calls, each told about its own half second and not the total.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NEAR(received[0], 0.5f, 1e-5);
    EXPECT_NEAR(received[1], 0.5f, 1e-5);
}

TEST_F(SchedulerTest, OnceFiresOnceAfterItsDelay) {
    Node* node = addNode(startScene());
    std::vector<uint64_t> firedOn;
    node->scheduleOnce("later", 1.0f, [&](float) { firedOn.push_back(runner().frameNumber()); });

    runFrames(59);
    EXPECT_TRUE(firedOn.empty());
    // The further 100 frames would show a second call if the timer repeated.
    runFrames(100);
    EXPECT_EQ(firedOn, std::vector<uint64_t>{59}); // the 60th frame
    EXPECT_FALSE(Scheduler::shared().isScheduled(node, "later"));
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesIt) {
    Node* node = addNode(startScene());
    int first = 0, second = 0;
    node->schedule("tick", 0, [&](float) { ++first; });
    node->schedule("tick", 0, [&](float) { ++second; });

    runFrames(5);

    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 5);
}

TEST_F(SchedulerTest, CallbacksMayRescheduleAndUnscheduleThemselves) {
    Node* node = addNode(startScene());
    int outer = 0, inner = 0, selfRemoving = 0;
    node->schedule("outer", 0, [&](float) {
        ++outer;
        // Replaces the timer whose function is running at this moment; the new one waits for the
        // next frame, so 4 frames give 1 outer and 3 inner calls.
        node->schedule("outer", 0, [&](float) { ++inner; });
    });
    node->schedule("once-only", 0, [&](float) {
        ++selfRemoving;
        node->unschedule("once-only");
    });

    runFrames(4);

    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 3); // joined on the frame after it was scheduled
    EXPECT_EQ(selfRemoving, 1);
}

TEST_F(SchedulerTest, UpdatesRunOnlyWhileTheNodeIsOnStage) {
    Scene* scene = startScene();
    // Held by a Ref because no parent has the node yet: the pool would otherwise free it during
    // the first frames.
    Ref<UpdateCounter> node(pooled(new UpdateCounter));
    node->init();
    node->scheduleEveryFrame();
    int timerCalls = 0;
    node->schedule("tick", 0, [&](float) { ++timerCalls; });

    runFrames(5);
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(timerCalls, 0);

    // Both schedules were made off stage and start counting here, with nothing made up for the 5
    // frames before.
    scene->addChild(node.get());
    runFrames(60);
    EXPECT_EQ(node->updates, 60);
    EXPECT_NEAR(node->seconds, 1.0, 1e-4);
    EXPECT_EQ(timerCalls, 60);

    node->unscheduleAll();
    runFrames(5);
    EXPECT_EQ(node->updates, 60);
    EXPECT_EQ(timerCalls, 60);
    EXPECT_FALSE(Scheduler::shared().isScheduledEveryFrame(node.get()));
}

TEST_F(SchedulerTest, CallbackMayDestroyItsNode) {
    Node* node = addNode(startScene());
    runFrames(1); // the scene holds the only reference now
    int later = 0;
    // Removing the node drops its last reference, so it is destroyed while its own timer runs. The
    // second timer must then be skipped even within that same frame.
    node->schedule("remove", 0, [node](float) { node->removeFromParent(); });
    node->schedule("after", 0, [&](float) { ++later; });

    runFrames(3);

    EXPECT_EQ(later, 0);
}

} // namespace
} // namespace spoke::testing
