/*
 * Steps the rider's two hands through their balancing swing frame by frame and reads their angles
 * back. The back hand moves between -30 and 120 degrees and the front hand mirrors it, the two
 * adding up to 90. Changing the speed in mid-swing first takes the hands to the nearer end and
 * then starts the regular sweep, and several tests are about that hand-over. The last two cover
 * stopping and the rider's own spin.
 */
#include "Game/Object/PersonSprite.h"
#include "case_name.h"

#include "ride_fixture.h"
#include "scene/Scene.h"

#include <cmath>
#include <ostream>

namespace {

using ride::kFrameSeconds;

class PersonSpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ride::setUpEngine(spoke::Size(640, 960));
        spoke::Scene* scene = spoke::Scene::create();
        spoke::SceneRunner::shared().runFirstScene(scene);
        rider_ = PersonSprite::create();
        scene->addChild(rider_);
    }
    void TearDown() override { spoke::SceneRunner::shared().shutdown(); }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i)
            spoke::SceneRunner::shared().frame(kFrameSeconds);
    }
    float back() const { return rider_->getBackHand()->rotation(); }
    float front() const { return rider_->getFrontHand()->rotation(); }
    // Keeps the sum at 90, as the swing does, so that both hands reach their ends together.
    void setHands(float backAngle) {
        rider_->getBackHand()->setRotation(backAngle);
        rider_->getFrontHand()->setRotation(90 - backAngle);
    }

    PersonSprite* rider_ = nullptr;
};

TEST_F(PersonSpriteTest, BuildsTheHandsAtRest) {
    spoke::Sprite* backHand = rider_->getBackHand();
    spoke::Sprite* frontHand = rider_->getFrontHand();
    spoke::Size size = rider_->contentSize();
    ASSERT_GT(size.width, 0) << "main_player_7.png missing";
    EXPECT_EQ(backHand->zOrder(), -1);
    EXPECT_EQ(backHand->tag(), PersonSprite::kBackHandTag);
    EXPECT_EQ(rider_->childByTag(PersonSprite::kBackHandTag), backHand);
    EXPECT_FLOAT_EQ(back(), -30);
    EXPECT_TRUE(backHand->isVisible());
    EXPECT_EQ(frontHand->zOrder(), 1);
    EXPECT_FLOAT_EQ(front(), 120);
    EXPECT_FALSE(frontHand->isVisible());
    for (spoke::Sprite* hand : {backHand, frontHand}) {
        EXPECT_EQ(hand->anchorPoint(), spoke::Vec2(0.15f, 0.7f));
        EXPECT_FLOAT_EQ(hand->x(), static_cast<float>(size.width * 0.3));
        EXPECT_FLOAT_EQ(hand->y(), static_cast<float>(size.height * 0.75));
    }
    EXPECT_EQ(rider_->getcurrentDuration(), 0);
}

// A sweep is 150 degrees in 48 frames, 0.8 s at 1/60 s a frame; the second 48 bring the hands
// back.
TEST_F(PersonSpriteTest, BalanceSwingsEndToEndIn0_8Seconds) {
    rider_->startBallance();
    runFrames(48);
    EXPECT_NEAR(back(), 120, 1e-3);
    EXPECT_NEAR(front(), -30, 1e-3);
    runFrames(48);
    EXPECT_NEAR(back(), -30, 1e-3);
    EXPECT_NEAR(front(), 120, 1e-3);
}

// The catch-up half-sweep goes to the end nearer the back hand, at the new speed.
struct CatchUp {
    const char* name;
    float backAngle;
    float duration;
    float end;         // where the back hand heads
    int catchUpFrames; // frames of 1/60 s the catch-up takes
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const CatchUp& c) {
    return out << c.name;
}

class ResetVelocityTest : public PersonSpriteTest, public ::testing::WithParamInterface<CatchUp> {};

// The catch-up takes its share of the 150-degree sweep: from 45 to -30 is 75 degrees, so 75 / 150
// x 1 s = 0.5 s, or 30 frames. 45 is as far from 120 as from -30, and the tie goes low.
TEST_P(ResetVelocityTest, TravelsToTheNearerEndThenSweeps) {
    const CatchUp& c = GetParam();
    setHands(c.backAngle);
    rider_->resetVelocityTwoHands(c.duration);
    EXPECT_EQ(rider_->getcurrentDuration(), c.duration);
    if (c.catchUpFrames > 1) {
        runFrames(c.catchUpFrames - 1);
        // The tightest row is 7.2 frames long: after 7 frames, 0.2 of a frame at 150 / 36 = 4.2
        // degrees is left, about 0.8, still over the limit of 0.5.
        EXPECT_GT(std::fabs(back() - c.end), 0.5f) << "arrived early";
        runFrames(1);
    } else {
        runFrames(1);
    }
    EXPECT_NEAR(back(), c.end, 1e-3);
    EXPECT_NEAR(front(), 90 - c.end, 1e-3);
    // Then one sweep to the other end takes the full duration.
    float other = c.end == PersonSprite::kHighAngle ? PersonSprite::kLowAngle : PersonSprite::kHighAngle;
    // The extra frame lets a sweep that begins a frame late finish. One that began on time may
    // have turned back by then, so the tolerance is one frame's travel: 2.5 degrees for 1 s.
    runFrames(static_cast<int>(std::lround(c.duration * 60)) + 1);
    EXPECT_NEAR(back(), other, 150.0f / (c.duration * 60) + 1e-3);
    // Exactly one action on each hand: a catch-up or sweep left running beside it would pull at
    // the same angle.
    EXPECT_EQ(rider_->getBackHand()->runningActionCount(), 1);
    EXPECT_EQ(rider_->getFrontHand()->runningActionCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Angles, ResetVelocityTest,
                         ::testing::Values(CatchUp{"Exactly45HeadsLow", 45, 1.0f, -30, 30}, // 0.5 d
                                           CatchUp{"AtTheHighEnd", 120, 1.0f, 120, 1},      // no catch-up
                                           CatchUp{"AtTheLowEnd", -30, 1.0f, -30, 1},       // no catch-up
                                           CatchUp{"NearTheHighEnd", 90, 0.6f, 120,
                                                   8}, // 30 / 150 x 0.6 s = 7.2 frames
                                           CatchUp{"NearTheLowEnd", 0, 0.8f, -30, 10}), // 30 / 150 x 0.8 s
                         CaseName());

TEST_F(PersonSpriteTest, ASecondResetCancelsThePendingCallBack) {
    setHands(0);
    rider_->resetVelocityTwoHands(1.0f); // would reach -30 after 12 frames and sweep in 1 s
    runFrames(6);
    rider_->resetVelocityTwoHands(2.0f);
    float angle = back();
    // After 6 of 12 frames the hand is at -15, so 15 degrees are left: 15 / 150 x 2 s = 0.2 s, or
    // 12 frames.
    int catchUp = static_cast<int>(std::lround((angle + 30) / 150 * 2.0f * 60));
    runFrames(catchUp);
    EXPECT_NEAR(back(), -30, 0.5f);
    // Half a second of a 2 s sweep: 37.5 degrees, not the 75 of a 1 s sweep.
    runFrames(30);
    EXPECT_NEAR(back(), -30 + 37.5f, 1.5f);
    EXPECT_EQ(rider_->getBackHand()->runningActionCount(), 1);
    EXPECT_EQ(rider_->getFrontHand()->runningActionCount(), 1);
}

TEST_F(PersonSpriteTest, ResetsNeverMakeTheHandsJump) {
    rider_->startBallance();
    const std::vector<std::pair<int, float>> resets = {{17, 0.26f}, {40, 0.42f}, {71, 0.8f}, {90, 0.26f}};
    float previous = back();
    std::size_t next = 0;
    for (int frame = 0; frame < 200; ++frame) {
        // next++ uses a reset up once, just before its frame is run.
        if (next < resets.size() && resets[next].first == frame)
            rider_->resetVelocityTwoHands(resets[next++].second);
        runFrames(1);
        float step = std::fabs(back() - previous);
        // The fastest sweep, 0.26 s, moves 150 / 0.26 / 60 = 9.6 degrees a frame; a larger step
        // means a hand was placed instead of moved.
        EXPECT_LE(step, 150.0f / 0.26f * kFrameSeconds + 1e-3) << "frame " << frame;
        EXPECT_NEAR(back() + front(), 90, 1e-3) << "frame " << frame;
        previous = back();
    }
}

// Stopped after 20 of 48 frames, in mid-sweep, so the exact comparison would show any movement
// left.
TEST_F(PersonSpriteTest, StopFreezesTheHands) {
    rider_->startBallance();
    runFrames(20);
    rider_->stopAllActionsPerson();
    float backAngle = back(), frontAngle = front();
    runFrames(30);
    EXPECT_EQ(back(), backAngle);
    EXPECT_EQ(front(), frontAngle);
    EXPECT_EQ(rider_->getBackHand()->runningActionCount(), 0);
    EXPECT_EQ(rider_->runningActionCount(), 0);
}

// The speed grows first and the angle then uses the new value: 77.5 x 0.5 = 38.75 on the first
// call, then a speed of 155 and 155 x 0.5 = 77.5 degrees more.
TEST_F(PersonSpriteTest, SpinGrowsTheSpeed) {
    rider_->updateRotation(0.5f);
    EXPECT_FLOAT_EQ(rider_->getRotateIncrease(), 77.5f);
    EXPECT_FLOAT_EQ(rider_->rotation(), 38.75f);
    rider_->updateRotation(0.5f);
    EXPECT_FLOAT_EQ(rider_->getRotateIncrease(), 155);
    EXPECT_FLOAT_EQ(rider_->rotation(), 38.75f + 77.5f);
}

} // namespace
