#include "Game/Ride.h"

#include "Game/WorldStep.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

namespace {

constexpr double kHoldIntervalSeconds = 0.085;
constexpr double kHoldForceBase = 800;
constexpr double kHoldForceSpeedGain = 1.3;
constexpr double kHoldForceCap = 1500;
constexpr double kHoldImpulseBase = 7;
constexpr float kTapForceBase = 900;
constexpr float kTapForceCap = 1000;
constexpr float kTapImpulse = 15;
constexpr float kWeakTapForce = 400;
constexpr float kWeakTapImpulse = 5;
constexpr float kBrakeSpeed = 1;
constexpr float kBrakeDivisor = 20;
constexpr float kAssistSpeed = 10;
const b2Vec2 kForwardAssist(450, 300);
constexpr float kStartPushX = 150;

// 1 when the value is 1 or less, or not a number.
double atLeastOne(double value) {
    return value > 1 ? value : 1;
}

} // namespace

Ride::Ride(RideListener* listener)
    : listener_(listener), world_(std::make_unique<b2World>(b2Vec2(0, -9.8f))) {
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
}

Ride::~Ride() = default;

void Ride::askToStart() {
    if (listener_) listener_->rideStartAsked();
}

void Ride::reportDistance(float distance) {
    if (listener_) listener_->distanceRidden(distance);
}

void Ride::fall() {
    if (listener_) listener_->riderFell();
}

void Ride::step(float dt) {
    world_->Step(dt, kVelocityIterations, kPositionIterations);
}

float Ride::wheelSpeed() const {
    return rig_.wheel->GetLinearVelocity().x;
}

float Ride::holdForce(float vx) {
    double force = kHoldForceBase * atLeastOne(std::fabs(vx) / 10 * kHoldForceSpeedGain);
    return static_cast<float>(std::trunc(std::min(force, kHoldForceCap)));
}

float Ride::holdImpulse(float vx) {
    return static_cast<float>(std::trunc(kHoldImpulseBase * atLeastOne(std::fabs(vx) / 10)));
}

float Ride::tapForce(float vx) {
    return std::min(kTapForceCap, kTapForceBase * static_cast<float>(atLeastOne(std::fabs(vx) / 10)));
}

void Ride::pushWheel(float force, float impulse) {
    b2Vec2 centre = rig_.wheel->GetWorldCenter();
    rig_.wheel->ApplyForce(b2Vec2(force, centre.y), centre, true);
    rig_.wheel->ApplyAngularImpulse(impulse, true);
}

void Ride::pushOff() {
    b2Vec2 centre = rig_.torso->GetWorldCenter();
    rig_.torso->ApplyForce(b2Vec2(kStartPushX, centre.y), centre, true);
}

void Ride::applyHeldButtons(float dt) {
    float vx = wheelSpeed();
    float force = holdForce(vx);
    float impulse = holdImpulse(vx);
    if (leftHeld_) {
        leftTimer_ += dt;
        if (leftTimer_ >= kHoldIntervalSeconds) {
            leftTimer_ = 0;
            pushWheel(-force, impulse);
        }
    }
    if (rightHeld_) {
        rightTimer_ += dt;
        if (rightTimer_ >= kHoldIntervalSeconds) {
            rightTimer_ = 0;
            pushWheel(force, -impulse);
            bool torsoBehind = rig_.torso->GetPosition().x < rig_.wheel->GetPosition().x;
            if (wheelSpeed() > kAssistSpeed && torsoBehind) {
                rig_.torso->ApplyForce(kForwardAssist, rig_.torso->GetWorldCenter(), true);
            }
        }
    }
}

void Ride::brake() {
    for (b2Body* body : {rig_.wheel, rig_.torso}) {
        body->SetAngularVelocity(body->GetAngularVelocity() / kBrakeDivisor);
        b2Vec2 v = body->GetLinearVelocity();
        body->SetLinearVelocity(b2Vec2(v.x / kBrakeDivisor, v.y / kBrakeDivisor));
    }
}

void Ride::tapLeft() {
    if (wheelSpeed() > kBrakeSpeed) brake();
    leftHeld_ = true;
    pushWheel(-tapForce(wheelSpeed()), kTapImpulse);
}

void Ride::tapRight(float wheelTurnTotal) {
    if (wheelSpeed() < -kBrakeSpeed) brake();
    rightHeld_ = true;
    float force = tapForce(wheelSpeed());
    float impulse = -kTapImpulse;
    if (!(wheelTurnTotal > weakPushLimit_)) {
        impulse = -kWeakTapImpulse;
        force = kWeakTapForce;
    }
    pushWheel(force, impulse);
}

void Ride::releaseButtons() {
    if (rightHeld_) {
        rightHeld_ = false;
        rightTimer_ = 0;
    }
    if (leftHeld_) {
        leftHeld_ = false;
        leftTimer_ = 0;
    }
}
