// The parts of a ride that nothing else would notice going wrong: the hand swing, the distance
// threshold, the corrections of the sprite sync and the tint of a pressed button.
#include "Game/Object/PersonSprite.h"
#include "ride_fixture.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace {

constexpr float kPtm = GameLayer::kPointsPerMetre;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 1 / kDegreesPerRadian;
constexpr spoke::Rgb kPressedGrey{166, 166, 166};
// The hands swing between these angles, and never past them.
constexpr float kSwingLow = -30;
constexpr float kSwingHigh = 120;
constexpr float kAngleSlack = 0.5f;

class RideGuardTest : public ride::PlayTest {
  protected:
    void tapButton(spoke::Sprite* button) {
        const spoke::Vec2 at = centreOf(button);
        down(1, at);
        runFrames(3);
        up(1, at);
        runFrames(3);
    }
    // Ends the run the way the rider's fall does: the torso touches the ground.
    static void fall() {
        b2Fixture* torso = ride::bodyTagged(layer()->getWorld(), GameLayer::kRiderTag)->GetFixtureList();
        ride::FixtureContact contact(torso, layer()->getGroundBody()->GetFixtureList());
        layer()->BeginContact(&contact);
    }
    static float backHandAngle() { return layer()->getRider()->getBackHand()->rotation(); }
};

TEST_F(RideGuardTest, TheHandSwingStartsOncePerRunHoweverManyTaps) {
    startRun();
    for (int tap = 0; tap < 4; ++tap) {
        tapButton(layer()->getRightButton());
        tapButton(layer()->getLeftButton());
    }
    float low = backHandAngle(), high = low;
    for (int frame = 0; frame < 120 && !GameScene::sharedGameScene()->getIsGameOver(); ++frame) {
        runFrames(1);
        low = std::min(low, backHandAngle());
        high = std::max(high, backHandAngle());
    }
    EXPECT_GE(low, kSwingLow - kAngleSlack) << "a second swing stacked on the first";
    EXPECT_LE(high, kSwingHigh + kAngleSlack) << "a second swing stacked on the first";
    EXPECT_GT(high - low, 10) << "the hands do swing";
}

TEST_F(RideGuardTest, TheHandsStopAtTheFall) {
    startRun();
    tapButton(layer()->getRightButton());
    runFrames(10);
    fall();
    const float back = backHandAngle();
    const float front = layer()->getRider()->getFrontHand()->rotation();
    const float copy = layer()->childByTag(GameLayer::kFrontHandCopyTag)->rotation();
    runFrames(30);
    EXPECT_EQ(backHandAngle(), back);
    EXPECT_EQ(layer()->getRider()->getFrontHand()->rotation(), front);
    EXPECT_EQ(layer()->childByTag(GameLayer::kFrontHandCopyTag)->rotation(), copy);
}

// The wheel this many points right of its start, in one frame that steps nothing.
struct Ahead {
    const char* name;
    float points;
    const char* label;
};
std::ostream& operator<<(std::ostream& out, const Ahead& ahead) {
    return out << ahead.name;
}

class DistanceThresholdTest : public RideGuardTest, public ::testing::WithParamInterface<Ahead> {};

// Up to 20 points right of the start the label stays at 0.00 m, so standing still does not
// flicker between 0.01 and 0.20 m; past that the distance shows as it is.
TEST_P(DistanceThresholdTest, TheLabelCountsOnlyPastTwentyPoints) {
    startRun();
    b2Body* wheel = layer()->getWheelBody();
    const float start = spoke::SceneRunner::shared().windowSize().width / 2;
    wheel->SetTransform(b2Vec2((start + GetParam().points) / kPtm, wheel->GetPosition().y),
                        wheel->GetAngle());
    layer()->update(0);
    EXPECT_EQ(GameScene::sharedGameScene()->getScoreLabel()->text(), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Distances, DistanceThresholdTest,
                         ::testing::Values(Ahead{"FivePoints", 5, "0.00 m"},
                                           Ahead{"FifteenPoints", 15, "0.00 m"},
                                           Ahead{"TwentyPoints", 20, "0.00 m"},
                                           Ahead{"TwentyFivePoints", 25, "0.25 m"},
                                           Ahead{"SixtyPoints", 60, "0.60 m"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sprite of the rig after the sync: where it sits against its body and how it is turned.
struct Synced {
    const char* name;
    int tag;
    float xOffset;    // points added to the body's x
    float turn;       // degrees added to the body's angle
    bool followsLean; // turned by the rider's lean instead of its own body
};
std::ostream& operator<<(std::ostream& out, const Synced& synced) {
    return out << synced.name;
}

class SpriteSyncTest : public RideGuardTest, public ::testing::WithParamInterface<Synced> {
  protected:
    // The rider leaning forward and every part of the rig turned, in a frame that steps
    // nothing, so each sprite's place comes from its body alone.
    void leanAndSync() {
        startRun();
        b2Body* torso = layer()->getTorsoBody();
        torso->SetTransform(torso->GetPosition() + b2Vec2(0.6f, 0), torso->GetAngle() + 0.2f);
        layer()->getWheelBody()->SetTransform(layer()->getWheelBody()->GetPosition(), 0.7f);
        layer()->update(0);
    }
    static float lean() {
        const b2Vec2 d = layer()->getTorsoBody()->GetPosition() - layer()->getWheelBody()->GetPosition();
        return std::atan2(d.y, d.x) * -kDegreesPerRadian + 90;
    }
};

TEST_P(SpriteSyncTest, EachSpriteTakesItsBodysPlaceWithItsCorrection) {
    leanAndSync();
    const Synced& part = GetParam();
    b2Body* body = ride::bodyTagged(layer()->getWorld(), part.tag);
    ASSERT_NE(body, nullptr);
    const spoke::Node* sprite = layer()->childByTag(part.tag);
    EXPECT_FLOAT_EQ(sprite->x(), body->GetPosition().x * kPtm + part.xOffset);
    EXPECT_FLOAT_EQ(sprite->y(), body->GetPosition().y * kPtm);
    const float rotation = part.followsLean ? lean() : -(body->GetAngle() * kDegreesPerRadian) + part.turn;
    EXPECT_NEAR(sprite->rotation(), rotation, 1e-3f);
    // Drawn turned by that rotation, whichever way its sine and cosine were found.
    const float radians = sprite->rotation() * kRadiansPerDegree;
    const spoke::Transform placed = sprite->nodeToParentTransform();
    EXPECT_NEAR(placed.a, std::cos(radians) * sprite->scaleX(), 1e-5f);
    EXPECT_NEAR(placed.b, -std::sin(radians) * sprite->scaleX(), 1e-5f);
    EXPECT_NEAR(placed.c, std::sin(radians) * sprite->scaleY(), 1e-5f);
    EXPECT_NEAR(placed.d, std::cos(radians) * sprite->scaleY(), 1e-5f);
    ASSERT_GT(std::fabs(lean()), 5) << "the rider leans, so a missed lean shows";
}

INSTANTIATE_TEST_SUITE_P(Parts, SpriteSyncTest,
                         ::testing::Values(Synced{"Rider", GameLayer::kRiderTag, 5, 0, true},
                                           Synced{"Wheel", GameLayer::kWheelTag, 0, 0, false},
                                           Synced{"FrontShin", GameLayer::kFrontShinTag, 0, -30, false},
                                           Synced{"BackShin", GameLayer::kBackShinTag, 0, -30, false},
                                           Synced{"FrontThigh", GameLayer::kFrontThighTag, 0, 30, false},
                                           Synced{"BackThigh", GameLayer::kBackThighTag, 0, 30, false},
                                           Synced{"FrontPedal", GameLayer::kFrontPedalTag, 0, 0, true},
                                           Synced{"BackPedal", GameLayer::kBackPedalTag, 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteSyncTest, TheFrontHandCopySitsOnTheHandTurnedWithTheRider) {
    leanAndSync();
    const PersonSprite* rider = layer()->getRider();
    const spoke::Sprite* hand = rider->getFrontHand();
    const spoke::Node* copy = layer()->childByTag(GameLayer::kFrontHandCopyTag);
    ASSERT_GT(std::fabs(rider->rotation()), 5);
    EXPECT_NEAR(copy->rotation(), hand->rotation() + rider->rotation(), 1e-3f);
    const spoke::Vec2 onTheHand = rider->nodeToParentTransform().apply(hand->position());
    EXPECT_FLOAT_EQ(copy->x(), onTheHand.x);
    EXPECT_FLOAT_EQ(copy->y(), onTheHand.y);
}

// A press greys the button under the finger only; the lift makes both white again.
struct Control {
    const char* name;
    bool left;
};
std::ostream& operator<<(std::ostream& out, const Control& control) {
    return out << control.name;
}

class PressTintTest : public RideGuardTest, public ::testing::WithParamInterface<Control> {};

TEST_P(PressTintTest, APressedControlIsGreyUntilTheLift) {
    startRun();
    spoke::Sprite* pressed = GetParam().left ? layer()->getLeftButton() : layer()->getRightButton();
    spoke::Sprite* other = GetParam().left ? layer()->getRightButton() : layer()->getLeftButton();
    down(1, centreOf(pressed));
    EXPECT_EQ(pressed->colour(), kPressedGrey);
    EXPECT_EQ(other->colour(), spoke::kWhite);
    runFrames(5);
    EXPECT_EQ(pressed->colour(), kPressedGrey) << "grey while held";
    up(1, centreOf(pressed));
    EXPECT_EQ(pressed->colour(), spoke::kWhite);
    EXPECT_EQ(other->colour(), spoke::kWhite);
}

INSTANTIATE_TEST_SUITE_P(Controls, PressTintTest,
                         ::testing::Values(Control{"Left", true}, Control{"Right", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
