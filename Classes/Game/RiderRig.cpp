/*
 * Assembles a rider on a unicycle from Box2D bodies, joining each body to a sprite through its
 * user data. buildRiderRig makes the ground, then the height factor, then the torso and wheel,
 * then the front and back legs; each stage reads what earlier ones left in the rig. The legs are
 * placed roughly and pulled together by stepping the world between joints, five steps in all, so
 * reordering calls changes the starting pose. It must not be called during a world step, when
 * Box2D refuses new bodies.
 */
#include "Game/RiderRig.h"

#include "Game/GameLayer.h"
#include "Game/Object/PersonSprite.h"
#include "Game/WorldStep.h"
#include "Utils/GameViewHelper.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Sprite.h"

#include <box2d/box2d.h>
#include <cmath>

namespace {

constexpr float kPtm = GameLayer::kPointsPerMetre;

// Rig geometry, metres unless named in points.
constexpr float kPedalHalfWidth = 0.28125f;
constexpr float kPedalHalfHeight = 0.125f;
constexpr float kLimbHalfWidth = 0.15625f;
constexpr float kShinHalfLengthPoints = 30;
constexpr double kPedalOffsetOfRiderWidth = 0.36;
constexpr float kShinAbovePedal = 0.78125f;
// Thigh and shin each have 2.1 m between their two joints: 1.0 + 1.1. These anchors stay fixed,
// while the limbs' collision boxes grow with the height factor.
const b2Vec2 kShinPedalAnchor(0, -1.0f);
const b2Vec2 kHipOnTorso(-0.3f, -0.2f);
const b2Vec2 kHipOnThigh(0, 1.0f);
const b2Vec2 kKneeOnThigh(0, -1.1f);
const b2Vec2 kKneeOnShin(0, 1.1f);
// Just under 16:9 (1.7778), so a 720 x 1280 frame counts as tall and gets no aspect correction.
constexpr float kAspectOfTallScreens = 1.775f;

const LegDef kFrontLeg{"main_player_4.png",
                       GameLayer::kFrontPedalTag,
                       GameLayer::kFrontShinTag,
                       GameLayer::kFrontThighTag,
                       +1,
                       0,
                       b2Vec2(0.75f, 0),
                       -b2_pi / 4,
                       b2_pi / 2,
                       40,
                       false};
// The shin and thigh angles are about -65 and 50 degrees; positive angles turn counter-clockwise.
const LegDef kBackLeg{"main_player_11.png",
                      GameLayer::kBackPedalTag,
                      GameLayer::kBackShinTag,
                      GameLayer::kBackThighTag,
                      -1,
                      0.25f,
                      b2Vec2(-0.75f, 0.1f),
                      -1.13446f,
                      0.872665f,
                      35,
                      true};

// The definition only points at the shape, and CreateFixture makes the copy. The shape must
// therefore live until that call, which is why callers keep it in a named local rather than pass a
// temporary.
b2FixtureDef fixtureOf(const b2Shape& shape, int16 group) {
    b2FixtureDef def;
    def.shape = &shape;
    def.filter.groupIndex = group;
    return def;
}

b2PolygonShape box(float halfWidth, float halfHeight) {
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight);
    return shape;
}

// A pedal carries 1 kg and no rotational inertia whatever its fixture's density, as the rig
// was tuned with; left massless it would hold the wheel up in the air.
void givePedalMass(b2Body* pedal) {
    b2MassData mass;
    mass.mass = 1;
    mass.center.SetZero();
    // With zero here Box2D uses an inverse inertia of zero, so joints and contacts cannot turn the
    // pedal and it keeps the angle it was created with.
    mass.I = 0;
    pedal->SetMassData(&mass);
}

// Turns the body about its origin without solving its joints; anchors pulled apart by this are
// brought together by later world steps.
void turn(b2Body* body, float angle) {
    body->SetTransform(body->GetPosition(), angle);
}

b2RevoluteJointDef hinge(b2Body* a, b2Body* b, b2Vec2 anchorA, b2Vec2 anchorB) {
    b2RevoluteJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = anchorA;
    def.localAnchorB = anchorB;
    def.collideConnected = false;
    // The motor is on but its torque limit is zero, so it applies nothing and the joint swings
    // freely.
    def.enableMotor = true;
    def.motorSpeed = 0;
    def.maxMotorTorque = 0;
    return def;
}

// The height factor of the rig: the background's vertical scale, pushed up on small screens
// and on screens wider than the tall phones.
float verticalFactorOf() {
    float s = GameViewHelper::getBGScaleRate().y;
    spoke::Size frame = spoke::SceneRunner::shared().view()->frameSize();
    // A small background scale gives a larger factor: 0.9 becomes 1.5. The aspect ratio plays no
    // part in this case.
    if (s <= 1) return static_cast<float>(2.4 - s);
    float aspect = frame.height / frame.width;
    // For a scale of 1.2 and an aspect of 1.5, the factor is 1.2 + 0.275 + 0.05 = 1.525.
    if (aspect < kAspectOfTallScreens)
        return static_cast<float>(s + std::fabs(kAspectOfTallScreens - aspect) + 0.05);
    return s;
}

class RigBuilder {
  public:
    RigBuilder(b2World& world, spoke::Node& layer, float width, float height)
        : world_(world), layer_(layer), width_(width), height_(height) {}

    void buildGround(RiderRig& rig) {
        auto* marker = spoke::Sprite::create();
        layer_.addChild(marker, GameLayer::kGroundTag, GameLayer::kGroundTag);
        rig.ground = createBody(false, width_ / 2 / kPtm, height_ / 2 / kPtm, marker);
        b2PolygonShape shape;
        // A flat box of no height, reaching five screen widths to either side of the centre. The
        // body sits at half the height, so the surface lies at 0.5 - 0.18 = 0.32 of it.
        shape.SetAsBox(5 * width_ / kPtm, 0, b2Vec2(0, -0.18f * height_ / kPtm), 0);
        b2FixtureDef ground = fixtureOf(shape, kGroundGroup);
        ground.density = 0;
        ground.friction = 0.2f;
        ground.restitution = 0;
        rig.ground->CreateFixture(&ground);
    }

    void buildTorsoAndWheel(RiderRig& rig, PersonSprite& rider, spoke::Sprite& wheelSprite) {
        const float s = rig.verticalFactor;
        rig.torso =
            createBody(true, 0.5f * width_ / kPtm, static_cast<float>(0.57 * s * height_ / kPtm), &rider);
        b2PolygonShape torsoShape;
        // The body's origin is the middle of the bottom edge, not the centre of the box; the hip
        // anchors are measured from it.
        const b2Vec2 torsoCorners[4] = {{-0.5f, 0.8f}, {-0.5f, 0}, {0.5f, 0}, {0.5f, 0.8f}};
        torsoShape.Set(torsoCorners, 4);
        b2FixtureDef torso = fixtureOf(torsoShape, kRiderGroup);
        torso.density = 6.0f;
        torso.friction = 0.8f;
        torso.restitution = 0;
        rig.torso->CreateFixture(&torso);

        rig.wheel = createBody(true, 0.5f * width_ / kPtm, static_cast<float>(0.41 * s * height_ / kPtm),
                               &wheelSprite);
        rig.wheel->SetAngularDamping(0.2f);
        rig.wheel->SetLinearDamping(0.4f);
        b2CircleShape wheelShape;
        wheelShape.m_radius = wheelSprite.contentSize().width / 2 / kPtm;
        b2FixtureDef wheel = fixtureOf(wheelShape, kRiderGroup);
        wheel.density = 1.0f;
        wheel.friction = 0;
        wheel.restitution = 0.01f;
        rig.wheel->CreateFixture(&wheel);

        b2RevoluteJointDef axle;
        // Initialize works out both local anchors from where the bodies are now, so torso and
        // wheel must already be in place.
        axle.Initialize(rig.torso, rig.wheel, rig.wheel->GetWorldCenter());
        rig.axle = static_cast<b2RevoluteJoint*>(world_.CreateJoint(&axle));
    }

    // Pedal, shin, ankle, thigh, hip, knee, in that order; returns the crank joint.
    b2Joint* buildLeg(const LegDef& leg, const RiderRig& rig, float pedalOffset,
                      spoke::Sprite*& pedalSprite) {
        const float s = rig.verticalFactor;
        const b2PolygonShape pedalShape = box(kPedalHalfWidth, kPedalHalfHeight);
        const b2PolygonShape shinShape = box(kLimbHalfWidth, kShinHalfLengthPoints * s / kPtm);

        pedalSprite = addPartSprite(leg.pedalFrame, leg.pedalTag);
        // Read again for each leg, since the steps taken for the front leg may have moved the
        // wheel before the back leg is built.
        b2Vec2 hub = rig.wheel->GetPosition();
        b2Body* pedal =
            createBody(true, hub.x + leg.pedalSide * pedalOffset, hub.y + leg.pedalRaise, pedalSprite);
        b2FixtureDef pedalFixture = fixtureOf(pedalShape, kRiderGroup);
        pedalFixture.density = 0; // the pedal's mass is set below
        pedalFixture.friction = 0.2f;
        pedalFixture.restitution = 0;
        pedal->CreateFixture(&pedalFixture);
        givePedalMass(pedal);
        b2RevoluteJointDef crank;
        crank.Initialize(pedal, rig.wheel, rig.wheel->GetWorldPoint(leg.crankAnchor));
        b2Joint* crankJoint = world_.CreateJoint(&crank);

        b2Body* shin = createBody(true, pedal->GetPosition().x, hub.y + kShinAbovePedal,
                                  addPartSprite("main_player_10.png", leg.shinTag));
        b2FixtureDef shinFixture = fixtureOf(shinShape, kRiderGroup);
        shinFixture.density = 1.0f; // friction: Box2D's default
        shinFixture.restitution = 0;
        shin->CreateFixture(&shinFixture);
        b2RevoluteJointDef ankle;
        ankle.Initialize(pedal, shin, pedal->GetWorldCenter());
        // Replaces the anchor Initialize derived from the current positions. For the front leg
        // that was 0.78125 m below the shin's origin; with 1.0 m the solver has to close the
        // difference.
        ankle.localAnchorB = kShinPedalAnchor;
        world_.CreateJoint(&ankle);
        turn(shin, leg.shinAngle);
        if (leg.settleShin) step();

        b2Body* thigh = createBody(true, 0.5f * width_ / kPtm, 0.6f * height_ / kPtm,
                                   addPartSprite("main_player_9.png", leg.thighTag));
        const b2PolygonShape thighShape = box(kLimbHalfWidth, leg.thighHalfLengthPoints * s / kPtm);
        b2FixtureDef thighFixture = fixtureOf(thighShape, kRiderGroup);
        thighFixture.density = 1.0f; // friction: Box2D's default
        thighFixture.restitution = 0;
        thigh->CreateFixture(&thighFixture);
        b2RevoluteJointDef hip = hinge(rig.torso, thigh, kHipOnTorso, kHipOnThigh);
        world_.CreateJoint(&hip);
        turn(thigh, leg.thighAngle);
        // Lets the solver draw the thigh towards the hip before the knee ties it to the shin.
        step();

        b2RevoluteJointDef knee = hinge(thigh, shin, kKneeOnThigh, kKneeOnShin);
        world_.CreateJoint(&knee);
        step();
        return crankJoint;
    }

  private:
    b2Body* createBody(bool dynamic, float xMetres, float yMetres, spoke::Node* sprite) {
        b2BodyDef def;
        def.type = dynamic ? b2_dynamicBody : b2_staticBody;
        def.position.Set(xMetres, yMetres);
        // Stored as the address of a spoke::Node, so it must be read back as that type, not as the
        // derived sprite class. The body does not own the sprite.
        def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
        return world_.CreateBody(&def);
    }

    spoke::Sprite* addPartSprite(const char* frame, int tag) {
        auto* sprite = spoke::Sprite::createWithFrameName(frame);
        sprite->setVisible(true);
        layer_.addChild(sprite, tag, tag);
        return sprite;
    }

    void step() { world_.Step(kFrameStep, kVelocityIterations, kPositionIterations); }

    b2World& world_;
    spoke::Node& layer_;
    float width_;
    float height_;
};

} // namespace

RiderRig buildRiderRig(b2World& world, spoke::Node& layer, PersonSprite& rider, spoke::Sprite& wheel,
                       float width, float height) {
    RigBuilder builder(world, layer, width, height);
    RiderRig rig;
    builder.buildGround(rig);
    // Must be set before the torso, wheel and legs are built, as their heights and limb boxes are
    // scaled by it.
    rig.verticalFactor = verticalFactorOf();
    builder.buildTorsoAndWheel(rig, rider, wheel);
    // A fraction of the rider's width, converted to metres: a rider 100 points wide puts each
    // pedal 36 points from the hub.
    const float pedalOffset = static_cast<float>(rider.contentSize().width * kPedalOffsetOfRiderWidth / kPtm);
    rig.frontPedalJoint = builder.buildLeg(kFrontLeg, rig, pedalOffset, rig.frontPedalSprite);
    rig.backPedalJoint = builder.buildLeg(kBackLeg, rig, pedalOffset, rig.backPedalSprite);
    return rig;
}
