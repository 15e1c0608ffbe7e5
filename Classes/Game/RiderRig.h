#pragma once
#include <box2d/b2_math.h>
#include <cstdint>

class b2Body;
class b2Joint;
class b2RevoluteJoint;
class b2World;
class PersonSprite;

namespace spoke {
class Node;
class Sprite;
} // namespace spoke

// Filter groups: rider parts never collide with each other, only with the ground.
constexpr std::int16_t kRiderGroup = -1;
constexpr std::int16_t kGroundGroup = -2;

// One leg of the rider: a pedal on a crank of the wheel, a shin standing on the pedal and a
// thigh hanging from the hip, hinged at the knee.
struct LegDef {
    const char* pedalFrame; // sprite frame of the pedal
    int pedalTag;           // tags (and z-orders) of the leg's sprites
    int shinTag;
    int thighTag;
    float pedalSide;             // +1: the pedal starts ahead of the hub, -1: behind it
    float pedalRaise;            // metres the pedal starts above the hub
    b2Vec2 crankAnchor;          // metres, in the wheel's frame: where the pedal turns
    float shinAngle;             // radians, the shin's starting angle
    float thighAngle;            // radians, the thigh's starting angle
    float thighHalfLengthPoints; // points, before the height factor
    bool settleShin;             // one world step once the shin is turned, as the leg was tuned
};

// The bodies and joints of the rider on the unicycle, as built for a visible area.
struct RiderRig {
    b2Body* ground = nullptr;
    b2Body* torso = nullptr;
    b2Body* wheel = nullptr;
    // The axle and the two crank joints are kept by name for whoever tunes the rig; the ride
    // itself never reads them.
    b2RevoluteJoint* axle = nullptr;
    b2Joint* frontPedalJoint = nullptr;
    b2Joint* backPedalJoint = nullptr;
    spoke::Sprite* frontPedalSprite = nullptr;
    spoke::Sprite* backPedalSprite = nullptr;
    // The height factor the rig was built with, after the aspect correction.
    float verticalFactor = 1;
};

// Builds the ground and the rider in world for a visible area of width x height points,
// adding the parts' sprites to layer; rider and wheel are the sprites already on layer. The
// bodies, fixtures and joints are made, and the world stepped, in one fixed order: the
// recorded rides depend on it.
RiderRig buildRiderRig(b2World& world, spoke::Node& layer, PersonSprite& rider, spoke::Sprite& wheel,
                       float width, float height);
