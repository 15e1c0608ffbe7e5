/*
 * Checks how the input layer turns raw touches into reports to its delegate. A recorder put in the
 * play layer's place writes the reports down as text, and the tests compare those lists after
 * pressing, moving and lifting numbered fingers. The layer steers by one current finger, the
 * newest still down, and keeps count of the fingers held during a run. Outside a run nothing is
 * reported, and the first lift is what starts it. One test leaves the play layer in place to
 * follow a cancelled press to its button, and the last covers the touch markers alone.
 */
#include "Game/Object/TouchDelegate.h"
#include "Game/Object/TouchPoint.h"
#include "ride_fixture.h"
#include "scene/Sprite.h"

#include <cstdio>

namespace {

using Status = InputLayer::TouchStatus;

// Writes down every report as "name(args)".
class RecordingDelegate : public TouchDelegate {
  public:
    // Statuses are recorded as numbers: 1 is None, 2 is Left and 4 is Right.
    void setTouchStatus(Status s) override { note("setTouchStatus", static_cast<int>(s)); }
    void changeTouchStatus(Status s) override { note("changeTouchStatus", static_cast<int>(s)); }
    void changeTouchMoved(spoke::Vec2 d) override { note("changeTouchMoved", d); }
    void touchBegan(spoke::Vec2 p) override { note("touchBegan", p); }
    void touchMoved(spoke::Vec2 p) override { note("touchMoved", p); }
    void touchEnded(spoke::Vec2 p) override { note("touchEnded", p); }
    void touchesBegan(const std::vector<spoke::Touch*>& t) override { note("touchesBegan", int(t.size())); }
    void touchesMoved(const std::vector<spoke::Touch*>& t) override { note("touchesMoved", int(t.size())); }
    void touchesEnded(const std::vector<spoke::Touch*>& t) override { note("touchesEnded", int(t.size())); }

    // The reports of those operations only, in order.
    std::vector<std::string> only(std::initializer_list<std::string> names) const {
        // Calls form the outer loop, so the result keeps their order whatever the order of the
        // names. The opening bracket makes a name match whole, and rfind from position 0 looks at
        // the start of the text only.
        std::vector<std::string> found;
        for (const std::string& call : calls)
            for (const std::string& name : names)
                if (call.rfind(name + "(", 0) == 0) found.push_back(call);
        return found;
    }
    std::vector<std::string> calls;

  private:
    void note(const char* name, int value) {
        calls.push_back(std::string(name) + "(" + std::to_string(value) + ")");
    }
    void note(const char* name, spoke::Vec2 p) {
        // %g prints whole coordinates without decimals, so 40.0f is written as 40, as the expected
        // lists have it.
        char text[64];
        std::snprintf(text, sizeof text, "%s(%g, %g)", name, p.x, p.y);
        calls.push_back(text);
    }
};

class InputLayerTest : public ride::PlayTest {
  protected:
    // A run in progress whose input layer reports to the recorder instead of the play layer.
    InputLayer* recordingRun() {
        startRun();
        InputLayer* input = layer()->getInputLayer();
        input->setTouchDelegate(&recorder_);
        return input;
    }
    RecordingDelegate recorder_;
};

TEST_F(InputLayerTest, TheStatusIsTheHalfOfTheWindowUnderTheTouch) {
    InputLayer* input = recordingRun();
    // Half of the 320-point window is 160, and that point itself still counts as left; 161 is
    // right. A point off the left edge stays left, and with touching false the status is None even
    // at 319.
    const struct {
        float x;
        bool touching;
        Status status;
    } table[] = {{160, true, Status::Left},  {161, true, Status::Right}, {0, true, Status::Left},
                 {319, true, Status::Right}, {319, false, Status::None}, {-5, true, Status::Left}};
    for (const auto& c : table) {
        input->setTouchStatus(spoke::Vec2(c.x, 100), c.touching);
        EXPECT_EQ(input->getTouchStatus(), c.status) << "x " << c.x;
    }
    // Starting from None makes the first press a change. setTouchStatus is sent on both calls,
    // changeTouchStatus only on the first, because the second point is in the same half.
    input->setTouchStatus(spoke::Vec2(10, 10), false);
    recorder_.calls.clear();
    input->setTouchStatus(spoke::Vec2(10, 10), true);
    input->setTouchStatus(spoke::Vec2(20, 10), true);
    EXPECT_EQ(recorder_.calls,
              (std::vector<std::string>{"setTouchStatus(2)", "changeTouchStatus(2)", "setTouchStatus(2)"}));
}

TEST_F(InputLayerTest, TheNewestFingerIsTheCurrentTouch) {
    recordingRun();
    down(1, spoke::Vec2(40, 50));
    down(2, spoke::Vec2(250, 60));
    move(1, spoke::Vec2(45, 55));
    // Both lifts are at points the layer has not seen before, and neither (251, 61) nor (300, 300)
    // turns up in the reports: lifting uses the position stored at the last down or move.
    up(2, spoke::Vec2(251, 61));
    up(1, spoke::Vec2(300, 300));
    EXPECT_EQ(
        recorder_.only({"touchBegan", "touchMoved", "touchEnded", "changeTouchStatus"}),
        (std::vector<std::string>{
            "touchBegan(40, 50)", "changeTouchStatus(2)",    // the first finger, left half
            "touchBegan(250, 60)", "changeTouchStatus(4)",   // the second, right half
            "touchMoved(250, 60)",                           // the first moved: the second is still current
            "touchBegan(45, 55)", "changeTouchStatus(2)",    // the newer lifted: the older, where it was last
            "touchEnded(45, 55)", "changeTouchStatus(1)"})); // where the current finger was last seen
    EXPECT_EQ(layer()->getInputLayer()->activeTouchCount(), 0u);
}

// With a finger left, lifting another sends touchBegan for the one that remains rather than
// touchEnded. Here the newer was current already, so its touchBegan at (250, 60) is simply sent a
// second time.
TEST_F(InputLayerTest, LiftingTheOlderFingerPressesTheNewerAgain) {
    recordingRun();
    down(1, spoke::Vec2(40, 50));
    down(2, spoke::Vec2(250, 60));
    up(1, spoke::Vec2(40, 50));
    EXPECT_EQ(recorder_.only({"touchBegan", "touchEnded"}),
              (std::vector<std::string>{"touchBegan(40, 50)", "touchBegan(250, 60)", "touchBegan(250, 60)"}));
    EXPECT_EQ(layer()->getInputLayer()->activeTouchCount(), 1u);
}

// A device that loses a lift sends a second down for the same finger. Once that finger is up
// no marker is left, so no finger is: a later finger stays the one that steers after another
// comes and goes.
TEST_F(InputLayerTest, AFingerDownTwiceLeavesNoFingerBehindOnceUp) {
    recordingRun();
    down(0, spoke::Vec2(40, 50));
    down(0, spoke::Vec2(40, 50));
    up(0, spoke::Vec2(40, 50));
    down(1, spoke::Vec2(250, 60));
    down(0, spoke::Vec2(30, 70));
    recorder_.calls.clear();
    // Lifting finger 0 hands control back to finger 1 at its stored point, in the right half. A
    // marker left over from the doubled down would make the count 2 and could take the lead
    // instead.
    up(0, spoke::Vec2(30, 70));
    EXPECT_EQ(recorder_.only({"touchBegan", "touchEnded", "changeTouchStatus"}),
              (std::vector<std::string>{"touchBegan(250, 60)", "changeTouchStatus(4)"}));
    EXPECT_EQ(layer()->getInputLayer()->activeTouchCount(), 1u);
}

TEST_F(InputLayerTest, OnlyTheLastTouchOfAnEventIsReported) {
    recordingRun();
    // Both fingers are counted in touchesBegan and as active, but only finger 2, last in the list,
    // is reported singly.
    touch(spoke::TouchPhase::Began, {finger(1, spoke::Vec2(10, 10)), finger(2, spoke::Vec2(300, 20))});
    EXPECT_EQ(recorder_.only({"touchesBegan", "touchBegan"}),
              (std::vector<std::string>{"touchesBegan(2)", "touchBegan(300, 20)"}));
    EXPECT_EQ(layer()->getInputLayer()->activeTouchCount(), 2u);
}

// The delta runs from one move to the next, not from the press, so the first move gives (0, 0) and
// the second 115 - 110 = 5 and 100 - 90 = 10. The last move is remembered across fingers: 201 -
// 115 = 86 and 200 - 100 = 100.
TEST_F(InputLayerTest, MovesReportTheDeltaSinceTheLastMove) {
    recordingRun();
    down(1, spoke::Vec2(100, 100));
    move(1, spoke::Vec2(110, 90));
    move(1, spoke::Vec2(115, 100));
    up(1, spoke::Vec2(115, 100));
    down(2, spoke::Vec2(200, 200));
    move(2, spoke::Vec2(201, 200));
    EXPECT_EQ(
        recorder_.only({"changeTouchMoved"}),
        (std::vector<std::string>{"changeTouchMoved(0, 0)", "changeTouchMoved(5, 10)",
                                  "changeTouchMoved(86, 100)"})); // from the previous finger's last move
}

// Down and move leave the game waiting; the lift starts it and is itself not reported. After
// gameEnd a whole tap changes nothing, so the pistol count stays at 1.
TEST_F(InputLayerTest, BeforeTheRunTheFirstLiftStartsItOnce) {
    GameScene* scene = startScene();
    runFrames(1);
    InputLayer* input = layer()->getInputLayer();
    input->setTouchDelegate(&recorder_);
    down(1, spoke::Vec2(100, 100));
    move(1, spoke::Vec2(120, 100));
    EXPECT_TRUE(recorder_.calls.empty());
    EXPECT_EQ(layer()->getInputLayer()->activeTouchCount(), 0u) << "no markers before the run";
    EXPECT_FALSE(scene->getIsGameStart());
    up(1, spoke::Vec2(120, 100));
    EXPECT_TRUE(scene->getIsGameStart());
    EXPECT_TRUE(recorder_.calls.empty());
    EXPECT_EQ(effectsPlayed("SE_Pistol.mp3"), 1);

    scene->gameEnd(false);
    tap(1, spoke::Vec2(100, 100));
    EXPECT_TRUE(recorder_.calls.empty()) << "nothing after the run";
    EXPECT_EQ(effectsPlayed("SE_Pistol.mp3"), 1) << "no second start";
}

TEST_F(InputLayerTest, WithTouchOffNothingArrives) {
    InputLayer* input = recordingRun();
    // A second listener would report a touch twice, so turning touch on when it is already on must
    // leave the count alone.
    std::size_t listeners = spoke::EventDispatcher::shared().listenerCount();
    input->setTouchEnabled(true);
    EXPECT_EQ(spoke::EventDispatcher::shared().listenerCount(), listeners) << "enabling twice adds nothing";
    input->setTouchEnabled(false);
    tap(1, spoke::Vec2(100, 100));
    EXPECT_TRUE(recorder_.calls.empty());
    input->setTouchEnabled(true);
    tap(1, spoke::Vec2(100, 100));
    EXPECT_EQ(recorder_.only({"touchBegan", "touchEnded"}),
              (std::vector<std::string>{"touchBegan(100, 100)", "touchEnded(100, 100)"}));
}

TEST_F(InputLayerTest, ACancelledFingerIsLetGo) {
    recordingRun();
    down(1, spoke::Vec2(250, 60));
    touch(spoke::TouchPhase::Cancelled, {finger(1, spoke::Vec2(250, 60))});
    EXPECT_EQ(
        recorder_.only({"touchEnded", "changeTouchStatus"}),
        (std::vector<std::string>{"changeTouchStatus(4)", "touchEnded(250, 60)", "changeTouchStatus(1)"}));
    EXPECT_EQ(layer()->getInputLayer()->activeTouchCount(), 0u);
}

// Uses the play layer itself as delegate. A cancelled touch gets no Ended afterwards, so the
// button has to be let go on Cancelled or it would stay held.
TEST_F(InputLayerTest, ACancelledPressDoesNotKeepPushing) {
    startRun();
    spoke::Vec2 right = centreOf(layer()->getRightButton());
    down(1, right);
    ASSERT_TRUE(layer()->isRightHeld());
    touch(spoke::TouchPhase::Cancelled, {finger(1, right)});
    EXPECT_FALSE(layer()->isRightHeld());
}

TEST(TouchPointTest, MarkersTakeTheColourOfTheirIdAndTheParentsSize) {
    const std::pair<int, spoke::Rgb> colours[] = {{0, {255, 255, 0}}, {1, {0, 0, 255}},   {2, {0, 255, 0}},
                                                  {3, {255, 0, 0}},   {4, {255, 0, 255}}, {5, spoke::kWhite}};
    for (auto [id, colour] : colours)
        EXPECT_EQ(TouchPoint::colourForTouchId(id), colour) << "id " << id;
    spoke::Node* parent = spoke::Node::create();
    parent->setContentSize(spoke::Size(320, 480));
    // The parent only lends its size: the marker comes back unattached, anchored at its corner and
    // black until a colour is set.
    TouchPoint* marker = TouchPoint::touchPointWithParent(parent);
    EXPECT_EQ(marker->contentSize().width, 320);
    EXPECT_EQ(marker->contentSize().height, 480);
    EXPECT_EQ(marker->anchorPoint(), spoke::Vec2(0, 0));
    EXPECT_EQ(marker->parent(), nullptr);
    EXPECT_EQ(marker->getTouchColor(), (spoke::Rgb{0, 0, 0}));
}

} // namespace
