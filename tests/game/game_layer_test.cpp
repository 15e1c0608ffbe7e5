/*
 * Plays the physics rig through a real scene and reads the outcome back from its Box2D bodies, the
 * buttons, the hold timers, the log and the sounds. A test starts a scene or a run, sets speeds or
 * touches a button, steps frames and compares. Impulses show at once in a body's spin, while
 * forces act in the next step, so a WheelForceProbe is made just before a frame and read just
 * after it. Bodies are measured in metres and sprites in points, with kPtm between them.
 */
#include "Game/Object/BackgroundSprite.h"
#include "Game/Object/PersonSprite.h"
#include "case_name.h"
#include "ride_fixture.h"
#include "scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

namespace {

using ride::kFrameSeconds;
constexpr float kPtm = GameLayer::kPointsPerMetre;

// Height of a box fixture in points (its extent along the body's own y axis).
float boxLength(b2Body* body) {
    // The casts are unchecked: the body's first fixture has to be a polygon, as it is for the
    // thighs and shins measured below. The two limits start at opposite extremes, so the first
    // vertex replaces both.
    auto* box = static_cast<b2PolygonShape*>(body->GetFixtureList()->GetShape());
    float low = std::numeric_limits<float>::max(), high = -low;
    for (int i = 0; i < box->m_count; ++i) {
        low = std::min(low, box->m_vertices[i].y);
        high = std::max(high, box->m_vertices[i].y);
    }
    return (high - low) * kPtm;
}

float wheelRadius(GameLayer* layer) {
    // In Box2D m_radius is the true radius for a circle but just a thin skin for a polygon, so
    // this holds for a wheel whose first fixture is a circle.
    return layer->getWheelBody()->GetFixtureList()->GetShape()->m_radius * kPtm;
}

// Top of the ground's flat box, in the layer's points.
float groundTop(GameLayer* layer) {
    b2Body* ground = layer->getGroundBody();
    // SetAsBox lists the corners anticlockwise from the bottom left, so vertex 2 is the top right
    // one. The body's angle is left out, which is right as long as the ground is level.
    auto* box = static_cast<b2PolygonShape*>(ground->GetFixtureList()->GetShape());
    return (ground->GetPosition().y + box->m_vertices[2].y) * kPtm;
}

struct Window {
    const char* name;
    spoke::Size frame; // pixels
    float height;      // design points (the width is 320)
    float factor;      // the rig's vertical factor
    spoke::Vec2 buttonScale;
    float buttonLift; // points above 0.17 x H
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const Window& c) {
    return out << c.name;
}

// The window comes from the parameter through frame(), and the expected sizes below are derived
// from the same entry.
class RigGeometryTest : public ride::PlayTest, public ::testing::WithParamInterface<Window> {
  protected:
    spoke::Size frame() const override { return GetParam().frame; }
};

TEST_P(RigGeometryTest, FollowsTheWindowHeight) {
    inFreshProcess([this] {
        const Window& w = GetParam();
        startScene();
        GameLayer* rig = layer();
        const float s = w.factor, h = w.height;
        ASSERT_FLOAT_EQ(spoke::SceneRunner::shared().windowSize().height, h);
        EXPECT_NEAR(rig->getVerticalFactor(), s, 1e-4);

        // The axle was pinned where the wheel was made, 0.16 x s x H below the torso's origin.
        b2RevoluteJoint* axle = nullptr;
        // The torso's joint list also holds joints to other parts, so the axle is the one whose
        // far end is the wheel. The cast relies on that joint being a revolute one.
        for (b2JointEdge* edge = rig->getTorsoBody()->GetJointList(); edge; edge = edge->next)
            if (edge->other == rig->getWheelBody()) axle = static_cast<b2RevoluteJoint*>(edge->joint);
        ASSERT_TRUE(axle);
        // The anchor is stored in the torso's own space, so the settling of the rig doesn't move
        // it and a fine tolerance will do. At 640x960 it is 0.16 x 1.4 x 480 = 107.52 points.
        EXPECT_NEAR(-axle->GetLocalAnchorA().y * kPtm, 0.16f * s * h, 1e-2);
        // The five build steps let the rig settle by a few points from where it was made.
        EXPECT_NEAR(rig->getWheelBody()->GetPosition().y * kPtm, 0.41f * s * h, 16);
        EXPECT_NEAR(rig->getTorsoBody()->GetPosition().y * kPtm, 0.57f * s * h, 16);
        // The ground follows the height alone and not the rig's factor: 0.32 x 480 = 153.6 points
        // at 640x960.
        EXPECT_NEAR(groundTop(rig), 0.32f * h, 1e-2);

        // The buttons belong to the scene, both under tag 4, side by side below the ground.
        GameScene* scene = GameScene::sharedGameScene();
        for (spoke::Sprite* button : {rig->getLeftButton(), rig->getRightButton()}) {
            EXPECT_EQ(button->parent(), scene);
            EXPECT_EQ(button->tag(), GameScene::kControlButtonTag);
            EXPECT_FLOAT_EQ(button->scaleX(), w.buttonScale.x);
            EXPECT_FLOAT_EQ(button->scaleY(), w.buttonScale.y);
            EXPECT_NEAR(button->y(), 0.17f * h + w.buttonLift, 1e-3);
            // Each button's centre is 0.55 of its unscaled width from the middle of the 320-point
            // window, the left one on the negative side.
            float side = button == rig->getLeftButton() ? -1 : 1;
            EXPECT_NEAR(button->x(), 160 + side * button->contentSize().width / 2 * 1.1f, 1e-3);
        }

        b2World* world = rig->getWorld();
        // The limbs stretch by the factor alone, so the front thigh is 80 x 1.4 = 112 points at
        // 640x960.
        EXPECT_NEAR(boxLength(ride::bodyTagged(world, GameLayer::kFrontThighTag)), 80 * s, 1e-3);
        EXPECT_NEAR(boxLength(ride::bodyTagged(world, GameLayer::kBackThighTag)), 70 * s, 1e-3);
        EXPECT_NEAR(boxLength(ride::bodyTagged(world, GameLayer::kFrontShinTag)), 60 * s, 1e-3);
        EXPECT_NEAR(boxLength(ride::bodyTagged(world, GameLayer::kBackShinTag)), 60 * s, 1e-3);
        for (int pedal : {GameLayer::kFrontPedalTag, GameLayer::kBackPedalTag}) {
            const b2Body* body = ride::bodyTagged(world, pedal);
            ASSERT_NE(body, nullptr) << "pedal " << pedal;
            // Box2D gives a dynamic body with no density in its fixtures a mass of 1 and no
            // rotational inertia, so these two values show that the pedals are such bodies.
            EXPECT_EQ(body->GetMass(), 1) << "pedal " << pedal;
            EXPECT_EQ(body->GetInertia(), 0) << "pedal " << pedal;
        }

        runFrames(1);
        tap(0, spoke::Vec2(160, 300));
        ASSERT_TRUE(rideUntilTheFall()) << "the rider never fell";
        b2Body* wheel = rig->getWheelBody();
        // Box2D keeps a small skin around polygons, so a resting wheel stops b2_polygonRadius
        // above the ground's top and not on it.
        EXPECT_NEAR(wheel->GetPosition().y * kPtm - wheelRadius(rig),
                    groundTop(rig) + b2_polygonRadius * kPtm, 1);
        EXPECT_NEAR(wheel->GetLinearVelocity().y, 0, 0.5f);
    });
}

// A design height is the frame's height brought to a width of 320, for example 1280 x 320 / 800 =
// 512.
INSTANTIATE_TEST_SUITE_P(
    Windows, RigGeometryTest,
    ::testing::Values(Window{"640x960", {640, 960}, 480, 1.4f, {0.9f, 0.9f}, 11},            // 2.4 - 1
                      Window{"640x1136", {640, 1136}, 568, 568.0f / 480, {0.95f, 0.95f}, 0}, // aspect 1.775
                      Window{
                          "800x1280", {800, 1280}, 512, 512.0f / 480 + 0.175f + 0.05f, {1, 512.0f / 480}, 0}),
    CaseName());

struct Push {
    float vx;
    float holdForce, holdImpulse, tapForce;
};

TEST(ControlNumbersTest, PushesGrowWithSpeed) {
    // The hold force grows between two limits: 10 and 12 give 104 per m/s, while 5 stays at 800
    // and 15 stops at 1500. Direction makes no difference, as 20 and -20 show. NaN must give the
    // values of standing still, so that it doesn't spread into the bodies.
    const Push table[] = {
        {0, 800, 7, 900},   {20, 1500, 14, 1000}, {-20, 1500, 14, 1000}, {5, 800, 7, 900},
        {10, 1040, 7, 900}, {15, 1500, 10, 1000}, {12, 1248, 8, 1000},   {std::nanf(""), 800, 7, 900},
    };
    for (const Push& p : table) {
        EXPECT_EQ(Ride::holdForce(p.vx), p.holdForce) << "vx " << p.vx;
        EXPECT_EQ(Ride::holdImpulse(p.vx), p.holdImpulse) << "vx " << p.vx;
        EXPECT_FLOAT_EQ(Ride::tapForce(p.vx), p.tapForce) << "vx " << p.vx;
    }
}

class ControlsTest : public ride::PlayTest {
  protected:
    b2Body* wheel() const { return layer()->getWheelBody(); }
    // Spin is positive anticlockwise, so a push to the right shows as a negative impulse.
    float spin() const { return wheel()->GetAngularVelocity(); }
    // The angular impulse a change of the wheel's spin took.
    float impulseSince(float spinBefore) const { return (spin() - spinBefore) * wheel()->GetInertia(); }
    spoke::Vec2 leftButton() const { return centreOf(layer()->getLeftButton()); }
    spoke::Vec2 rightButton() const { return centreOf(layer()->getRightButton()); }
};

TEST_F(ControlsTest, TheFirstRightTapBeforeAnyTurnIsWeak) {
    startScene();
    runFrames(1);
    tap(0, spoke::Vec2(160, 300));
    float before = spin();
    down(1, rightButton());
    // Read before any frame runs: the impulse changes the spin during the touch itself, and a step
    // would mix in friction and the joints.
    EXPECT_NEAR(impulseSince(before), -5, 1e-3);
    ride::WheelForceProbe probe(layer());
    runFrames(1);
    // The start push of 150 on the torso goes into the same step.
    EXPECT_NEAR(probe.wheelForce(kFrameSeconds, 150), 400, 0.5f);
    up(1, rightButton());

    runFrames(10);
    // What sets the full tap apart from the weak first one is that the wheel has turned. Without
    // this check a weak tap below could be put down to the wrong cause.
    ASSERT_GT(layer()->getWheelTurnTotal(), 0);
    // Taken before the press, because the frame that applies the push also changes the speed the
    // expected force is worked from.
    float vx = wheel()->GetLinearVelocity().x;
    before = spin();
    down(1, rightButton());
    EXPECT_NEAR(impulseSince(before), -15, 1e-3);
    ride::WheelForceProbe second(layer());
    runFrames(1);
    EXPECT_NEAR(second.wheelForce(kFrameSeconds), Ride::tapForce(vx), 0.5f);
}

struct Tap {
    const char* name;
    bool right;
    float vx;
    bool brakes;
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const Tap& c) {
    return out << c.name;
}

class BrakeTest : public ControlsTest, public ::testing::WithParamInterface<Tap> {};

TEST_P(BrakeTest, ATapAgainstTheMotionCutsItToATwentieth) {
    const Tap& t = GetParam();
    startRun();
    runFrames(10);
    // A wheel that has not turned would get the weak impulse of 5 and not the 15 expected below.
    ASSERT_GT(layer()->getWheelTurnTotal(), 0);
    b2Body* torso = layer()->getTorsoBody();
    const b2Vec2 velocity(t.vx, -2);
    const float wheelSpin = 3, torsoSpin = 0.5f;
    wheel()->SetLinearVelocity(velocity);
    wheel()->SetAngularVelocity(wheelSpin);
    torso->SetLinearVelocity(velocity);
    torso->SetAngularVelocity(torsoSpin);

    down(1, t.right ? rightButton() : leftButton());
    // With a cut of 20, a speed of 5 becomes 0.25, the fall of -2 becomes -0.1 and the wheel's
    // spin of 3 becomes 0.15. Without the brake the divisor is 1 and the same checks expect no
    // change.
    const float cut = t.brakes ? 20 : 1;
    for (b2Body* body : {wheel(), torso}) {
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, velocity.x / cut);
        EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, velocity.y / cut);
    }
    EXPECT_FLOAT_EQ(torso->GetAngularVelocity(), torsoSpin / cut);
    // Measured from the spin after the cut, so the brake has to come before the tap's own impulse.
    // The other order would shrink the impulse as well.
    EXPECT_NEAR(impulseSince(wheelSpin / cut), t.right ? -15 : 15, 1e-3);

    ride::WheelForceProbe probe(layer());
    runFrames(1);
    // The push is worked from the speed that is left. At -20 the brake leaves -1, so tapForce(-1)
    // is expected and not the 1000 that belongs to 20.
    float push = Ride::tapForce(velocity.x / cut);
    EXPECT_NEAR(probe.wheelForce(kFrameSeconds), t.right ? push : -push, 0.5f);
}

// The cases at 0.5 also go against the motion but must not brake, so there is a lowest speed for
// it somewhere between 0.5 and 5 m/s.
INSTANTIATE_TEST_SUITE_P(Taps, BrakeTest,
                         ::testing::Values(Tap{"LeftRollingRight", false, 5, true}, // push 900
                                           Tap{"LeftTooSlowToBrake", false, 0.5f, false},
                                           Tap{"LeftWithTheMotion", false, -5, false},
                                           Tap{"RightRollingLeft", true, -5, true},
                                           Tap{"RightTooSlowToBrake", true, -0.5f, false},
                                           Tap{"RightWithTheMotion", true, 5, false},
                                           Tap{"RightRollingLeftFast", true, -20, true}),
                         CaseName());

TEST_F(ControlsTest, AHeldButtonPushesOnEverySixthFrame) {
    startRun();
    runFrames(10);
    down(1, rightButton());
    float vxAtFire = 0;
    for (int frame = 1; frame <= 19; ++frame) {
        ride::WheelForceProbe probe(layer());
        runFrames(1);
        float force = probe.wheelForce(kFrameSeconds);
        // The timer comes back to 0 on frames 6, 12 and 18, but the force set then enters the
        // following step, so it is measured on 7, 13 and 19. That is why the speed is saved when
        // the hold fires and used one frame later. Frame 1 fits the same pattern, so its branch
        // has to come first.
        bool fired = frame % 6 == 0;
        if (frame == 1) {
            // the press itself: the tap push only
        } else if ((frame - 1) % 6 == 0) {
            EXPECT_NEAR(force, Ride::holdForce(vxAtFire), 0.5f) << "frame " << frame;
        } else {
            EXPECT_NEAR(force, 0, 0.5f) << "frame " << frame;
        }
        EXPECT_EQ(layer()->getRightTimer() == 0, fired) << "frame " << frame;
        if (fired) vxAtFire = wheel()->GetLinearVelocity().x;
    }
    EXPECT_TRUE(layer()->isRightHeld());
    up(1, rightButton());
    EXPECT_FALSE(layer()->isRightHeld());
    EXPECT_EQ(layer()->getRightTimer(), 0);
}

// One hold at a given speed with the torso moved ahead of the wheel or behind it. A negative shift
// puts it behind, since the right button drives towards positive x.
struct Assist {
    const char* name;
    float vx;
    float torsoShift; // metres along x just before the hold fires
    float torsoForce; // the forward assist on the torso
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const Assist& c) {
    return out << c.name;
}

class AssistTest : public ControlsTest, public ::testing::WithParamInterface<Assist> {};

TEST_P(AssistTest, AFastHoldWithTheTorsoBehindPushesItForward) {
    const Assist& a = GetParam();
    startRun();
    runFrames(10);
    down(1, rightButton());
    for (int frame = 1; frame <= 6; ++frame) {
        // The speed is set again before each frame, because friction, the joints and the tap would
        // otherwise carry it away from the chosen value before the hold fires.
        for (b2Body* body = layer()->getWorld()->GetBodyList(); body; body = body->GetNext())
            if (body->GetType() == b2_dynamicBody) body->SetLinearVelocity(b2Vec2(a.vx, 0));
        if (frame == 6) {
            b2Body* torso = layer()->getTorsoBody();
            // The shift is made just before the sixth frame, so the joints have no earlier step in
            // which to pull the torso back over the wheel.
            torso->SetTransform(b2Vec2(wheel()->GetPosition().x + a.torsoShift, torso->GetPosition().y),
                                torso->GetAngle());
        }
        runFrames(1);
    }
    ASSERT_EQ(layer()->getRightTimer(), 0) << "the hold fired on the sixth frame";
    float vx = wheel()->GetLinearVelocity().x;
    ride::WheelForceProbe probe(layer());
    runFrames(1);
    // The torso's force goes in as its own argument so that the probe can tell it from the
    // wheel's. An assist that is missing, or one that should not be there, then shows as a wrong
    // wheel force.
    EXPECT_NEAR(probe.wheelForce(kFrameSeconds, a.torsoForce), Ride::holdForce(vx), 0.5f);
}

// The assist needs both conditions: at 12 m/s it comes only with the torso behind, and at 8 m/s
// that is not enough.
INSTANTIATE_TEST_SUITE_P(Speeds, AssistTest,
                         ::testing::Values(Assist{"FastTorsoBehind", 12, -0.5f, 450},
                                           Assist{"FastTorsoAhead", 12, 0.5f, 0},
                                           Assist{"TooSlow", 8, -0.5f, 0}),
                         CaseName());

TEST_F(ControlsTest, LiftingTheNewerOfTwoFingersPressesTheOlderAgain) {
    startRun();
    runFrames(10);
    down(1, leftButton());
    down(2, rightButton());
    EXPECT_TRUE(layer()->isLeftHeld());
    EXPECT_TRUE(layer()->isRightHeld());
    int pistols = effectsPlayed("SE_Pistol.mp3");
    // Stops the wheel so that the repeated tap has nothing to brake; the change of spin is then
    // the tap's impulse alone.
    wheel()->SetLinearVelocity(b2Vec2(0, 0));
    float before = spin();

    up(2, rightButton());
    EXPECT_EQ(effectsPlayed("SE_Pistol.mp3"), pistols + 1);
    EXPECT_NEAR(impulseSince(before), 15, 1e-3) << "the left button was tapped again";
    EXPECT_TRUE(layer()->isLeftHeld());
    EXPECT_TRUE(layer()->isRightHeld()) << "only the last lift releases the buttons";

    up(1, leftButton());
    EXPECT_FALSE(layer()->isLeftHeld());
    EXPECT_FALSE(layer()->isRightHeld());
    EXPECT_EQ(layer()->getLeftButton()->colour(), spoke::kWhite);
    EXPECT_EQ(layer()->getRightButton()->colour(), spoke::kWhite);
}

// A part meeting the ground, with the order of the two fixtures. Box2D may report a pair either
// way round, so the fatal parts are tried both as the first and as the second.
struct Touching {
    const char* name;
    int tag;
    bool groundFirst;
    bool endsTheRun;
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const Touching& c) {
    return out << c.name;
}

class ContactTest : public ride::PlayTest, public ::testing::WithParamInterface<Touching> {};

TEST_P(ContactTest, OnlyTheTorsoOrAThighOnTheGroundEndsTheRun) {
    const Touching& c = GetParam();
    GameScene* scene = startRun();
    runFrames(1);
    b2Body* body = ride::bodyTagged(layer()->getWorld(), c.tag);
    ASSERT_NE(body, nullptr);
    b2Fixture* part = body->GetFixtureList();
    b2Fixture* ground = layer()->getGroundBody()->GetFixtureList();
    // The contact is made by hand and passed straight to the layer, so each part can be tried
    // alone without steering a fall onto it.
    ride::FixtureContact contact(c.groundFirst ? ground : part, c.groundFirst ? part : ground);
    layer()->BeginContact(&contact);
    runFrames(1);
    EXPECT_EQ(scene->getIsGameOver(), c.endsTheRun);
    EXPECT_EQ(effectsPlayed("SE_Crash.mp3"), c.endsTheRun ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ContactTest,
    ::testing::Values(Touching{"WheelUnderTheGround", GameLayer::kWheelTag, true, false},
                      Touching{"WheelOnTheGround", GameLayer::kWheelTag, false, false},
                      Touching{"FrontShinUnderTheGround", GameLayer::kFrontShinTag, true, false},
                      Touching{"BackShinOnTheGround", GameLayer::kBackShinTag, false, false},
                      Touching{"FrontPedalOnTheGround", GameLayer::kFrontPedalTag, false, false},
                      Touching{"BackPedalUnderTheGround", GameLayer::kBackPedalTag, true, false},
                      Touching{"TorsoUnderTheGround", GameLayer::kRiderTag, true, true},
                      Touching{"TorsoOnTheGround", GameLayer::kRiderTag, false, true},
                      Touching{"FrontThighUnderTheGround", GameLayer::kFrontThighTag, true, true},
                      Touching{"FrontThighOnTheGround", GameLayer::kFrontThighTag, false, true},
                      Touching{"BackThighUnderTheGround", GameLayer::kBackThighTag, true, true},
                      Touching{"BackThighOnTheGround", GameLayer::kBackThighTag, false, true}),
    CaseName());

// Runs without a parameter, so GetParam must not be called here.
TEST_F(ContactTest, TwoRiderPartsTouchingEndNothing) {
    GameScene* scene = startRun();
    b2World* world = layer()->getWorld();
    ride::FixtureContact contact(ride::bodyTagged(world, GameLayer::kRiderTag)->GetFixtureList(),
                                 ride::bodyTagged(world, GameLayer::kFrontThighTag)->GetFixtureList());
    layer()->BeginContact(&contact);
    EXPECT_FALSE(scene->getIsGameOver());
}

TEST_F(ContactTest, TwoFatalContactsInOneStepCrashOnce) {
    startRun();
    b2World* world = layer()->getWorld();
    b2Fixture* ground = layer()->getGroundBody()->GetFixtureList();
    ride::FixtureContact torso(ride::bodyTagged(world, GameLayer::kRiderTag)->GetFixtureList(), ground);
    ride::FixtureContact thigh(ground, ride::bodyTagged(world, GameLayer::kBackThighTag)->GetFixtureList());
    // Both contacts arrive before any frame runs, as they can within one physics step. The 60
    // frames after them give a second crash or jingle time to be heard.
    layer()->BeginContact(&torso);
    layer()->BeginContact(&thigh);
    runFrames(60);
    EXPECT_EQ(effectsPlayed("SE_Crash.mp3"), 1);
    EXPECT_EQ(effectsPlayed("Jingel_Gameover.mp3"), 1);
}

class CameraTest : public ride::PlayTest {
  protected:
    // Carries the whole rig sideways by dx points a frame, upright and at rest, so the ride
    // goes on as long as the test likes.
    void carry(float dx) {
        // Moving each dynamic body by the same amount leaves the joints unstrained, and clearing
        // the speeds stops gravity and spin from building into a fall. The ground is skipped
        // because the layer has to bring it along itself, which the test checks.
        for (b2Body* body = layer()->getWorld()->GetBodyList(); body; body = body->GetNext()) {
            if (body->GetType() != b2_dynamicBody) continue;
            body->SetTransform(body->GetPosition() + b2Vec2(dx / kPtm, 0), body->GetAngle());
            body->SetLinearVelocity(b2Vec2(0, 0));
            body->SetAngularVelocity(0);
        }
    }
    // The widest part of the window that no strip's three tiles cover, in points (0 when
    // covered); a strip's tiles reach 1.49 tile widths either side of its position.
    float uncovered() const {
        std::vector<std::pair<float, float>> spans;
        for (int tag : {GameLayer::kLeftStripTag, GameLayer::kMiddleStripTag, GameLayer::kRightStripTag}) {
            spoke::Node* strip = layer()->childByTag(tag);
            float reach = 1.49f * strip->contentSize().width;
            spans.push_back({strip->x() - reach, strip->x() + reach});
        }
        std::sort(spans.begin(), spans.end());
        // The window's edges in the layer's own points, which move against the layer's x.
        float left = -layer()->x(), right = left + spoke::SceneRunner::shared().windowSize().width;
        float reached = left, gap = 0;
        for (auto [from, to] : spans) {
            // The spans are sorted by their left ends, so a start beyond what has been reached
            // means a hole. With a window from 0 to 320 and spans 0 to 100 and 150 to 400, the
            // hole is 50. The last span passes the right edge, so the final comparison adds
            // nothing and 50 is returned.
            if (from > reached) gap = std::max(gap, std::min(from, right) - reached);
            reached = std::max(reached, to);
        }
        return std::max(gap, right - reached);
    }
};

TEST_F(CameraTest, TheWheelStaysAt160AndTheStripsCoverTheWindow) {
    for (float dx : {7.0f, -7.0f}) {
        startRun();
        float travelled = 0;
        // 2000 frames of 7 points make 14000 points each way, many window widths, so the strips
        // have to be moved along again and again.
        for (int frame = 0; frame < 2000; ++frame) {
            carry(dx);
            runFrames(1);
            travelled += dx;
            // A fall ends the run and, a little later, the play scene the checks below look into.
            GameScene* scene = GameScene::sharedGameScene();
            ASSERT_NE(scene, nullptr) << "frame " << frame;
            ASSERT_FALSE(scene->getIsGameOver()) << "the rider fell at frame " << frame;
            spoke::Sprite* wheel = static_cast<spoke::Sprite*>(layer()->childByTag(GameLayer::kWheelTag));
            // The layer scrolls by the opposite of the wheel's travel, so their sum is the wheel's
            // place in the window.
            ASSERT_NEAR(layer()->x() + wheel->x(), 160, 1e-2) << "frame " << frame;
            ASSERT_LE(uncovered(), 0) << "frame " << frame << " after " << travelled << " points";
            ASSERT_NEAR(layer()->getGroundBody()->GetPosition().x * kPtm, layer()->getRider()->x() - 160,
                        1e-2)
                << "the ground follows the rider";
        }
        // Ends this ride so that the other direction starts from a new scene and not 14000 points
        // out.
        spoke::SceneRunner::shared().shutdown();
    }
}

TEST_F(CameraTest, TheHandsChangeSpeedOnceAtEachStage) {
    std::vector<std::string> lines;
    // Keeps just the lines that mark a change of the hands' pace; other log text would upset the
    // exact list at the end.
    spoke::setLogSink([&](const std::string&, spoke::LogPriority, const std::string& text) {
        if (text.rfind("change veloc", 0) == 0 || text == "rebase") lines.push_back(text);
    });
    startRun();
    down(1, centreOf(layer()->getRightButton())); // starts the swing
    // A stage holds until the speed reaches the next one: 30 keeps the fast 0.26 set at 36, and 12
    // keeps the medium 0.42 set at 20. The first 5 comes before any change, so its sweep is still
    // 0, while 9 at the end brings 0.8.
    const std::pair<float, float> stages[] = {{5, 0},      {36, 0.26f}, {30, 0.26f},
                                              {20, 0.42f}, {12, 0.42f}, {9, 0.8f}};
    for (auto [speed, sweep] : stages) {
        for (int frame = 0; frame < 10; ++frame) {
            for (b2Body* body = layer()->getWorld()->GetBodyList(); body; body = body->GetNext())
                if (body->GetType() == b2_dynamicBody) {
                    body->SetLinearVelocity(b2Vec2(speed, 0));
                    body->SetAngularVelocity(0);
                }
            runFrames(1);
        }
        EXPECT_EQ(layer()->getRider()->getcurrentDuration(), sweep) << "at " << speed << " m/s";
    }
    // Six speeds held for ten frames each leave three lines, so a pace is set on entering a stage
    // and not again on each frame.
    EXPECT_EQ(lines, (std::vector<std::string>{"change veloc mock 35", "change veloc mock 15", "rebase"}));
}

// The medium stage takes in both of its ends: a wheel at exactly 15 or 25 m/s (held there by
// making it kinematic, so no step changes its speed) sweeps the hands at the medium pace.
TEST_F(CameraTest, TheMediumStageTakesInBothItsEnds) {
    startRun();
    down(1, centreOf(layer()->getRightButton()));
    b2Body* wheel = ride::bodyTagged(layer()->getWorld(), GameLayer::kWheelTag);
    ASSERT_NE(wheel, nullptr);
    wheel->SetType(b2_kinematicBody);
    // The 5 between the others takes the hands back to 0.8, so 15 and 25 must each enter the
    // medium stage afresh. Coming straight from 20 they would pass by merely staying in it. The
    // opening 20 is needed because a first 5 would leave the sweep at 0.
    const std::pair<float, float> stages[] = {{20, 0.42f}, {5, 0.8f}, {15, 0.42f}, {5, 0.8f}, {25, 0.42f}};
    for (auto [speed, sweep] : stages) {
        wheel->SetLinearVelocity(b2Vec2(speed, 0));
        wheel->SetAngularVelocity(0);
        runFrames(2);
        // Exact on purpose: a speed even slightly off 15 or 25 would no longer test the end of the
        // stage.
        EXPECT_EQ(std::fabs(wheel->GetLinearVelocity().x), speed);
        EXPECT_EQ(layer()->getRider()->getcurrentDuration(), sweep) << "at " << speed << " m/s";
    }
}

} // namespace
