#include "launcher/Autopilot.h"

#include "runtime/SceneRunner.h"
#include "scene/Scene.h"

#include <cmath>

namespace launcher {
namespace {

// The rule, as a player would follow it. Watch the rider's lean, how fast it changes and how
// fast the scenery scrolls, all as you saw them a moment ago. Add up
//     2 x the lean (radians, forward positive)
//   + 2 x how fast it grows (radians a second)
//   + 0.1 x (the speed, metres a second forward, minus 1)
// and when the sum is over 0.5 hold the right button, under -0.5 the left one, and in between
// keep your fingers off. While holding a side, tap it again every 0.2 s; switch sides at once,
// but never press twice within 0.1 s. What keeps the rider up is the brake: a press against
// the motion stops wheel and rider almost dead, so a lean that is about to be put right is met
// by a tap the other way before it swings over. The small speed term leans the ride forward.
// That comes to about five presses a second.
constexpr double kLeanGain = 2;     // per radian
constexpr double kLeanRateGain = 2; // per radian a second
constexpr double kSpeedGain = 0.1;  // per metre a second
constexpr double kCruiseSpeed = 1;  // metres a second
constexpr double kDeadBand = 0.5;
constexpr double kRetapSeconds = 0.2;
constexpr double kPressGapSeconds = 0.1;
// How far apart the two looks are that tell how fast the lean changes and how fast the wheel
// rolls.
constexpr double kLeanRateSpan = 0.05;
constexpr double kSpeedSpan = 0.1;
// The eye is off by up to a degree of lean and a tenth of the speed, wandering every 0.3 s.
constexpr float kLeanMisreadingDegrees = 1;
constexpr float kSpeedMisreading = 0.1f;
constexpr double kMisreadingPeriod = 0.3;
// Frame times add up in floating point: twelve frames of 1/60 s may fall a hair short of 0.2.
constexpr double kTimeSlack = 1e-9;
constexpr double kPointsPerMetre = 32;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;
constexpr int kLeftFinger = 200;
constexpr int kRightFinger = 201;
constexpr int kStartFinger = 202;
// How long the autopilot keeps what it saw, beyond its reaction time.
constexpr double kMemorySeconds = 1;

} // namespace

Autopilot::Autopilot(int reactionMs, uint32_t seed)
    : reaction_(reactionMs / 1000.0), leanError_(seed * 2 + 1, kLeanMisreadingDegrees, kMisreadingPeriod),
      speedError_(seed * 2 + 2, kSpeedMisreading, kMisreadingPeriod) {}

void Autopilot::beforeFrame(float dt) {
    const RideSight sight = lookAtScreen();
    switch (sight.screen) {
    case RideSight::Screen::Away:
        // A phone cancels the fingers on the screen when the app loses it.
        fingers_.cancelAll();
        holding_ = startFingerDown_ = false;
        forgetRide();
        break;
    case RideSight::Screen::Elsewhere:
        liftFinger();
        liftStartFinger();
        forgetRide();
        break;
    case RideSight::Screen::TapToStart:
        tapToStart();
        break;
    case RideSight::Screen::Riding:
        liftStartFinger();
        ride(sight);
        break;
    }
    clock_ += dt;
}

// A player taps the sign once it has been seen for a reaction time; the lift starts the run.
void Autopilot::tapToStart() {
    if (startFingerDown_) return liftStartFinger();
    if (startTapAt_ < 0) startTapAt_ = clock_ + reaction_;
    if (clock_ < startTapAt_) return;
    fingers_.down(kStartFinger, screenMiddle());
    startFingerDown_ = true;
}

void Autopilot::ride(const RideSight& sight) {
    seen_.push_back({clock_, sight.leanDegrees + leanError_.at(clock_), sight.wheelX});
    while (seen_.size() > 2 && seen_.front().seconds < clock_ - reaction_ - kMemorySeconds)
        seen_.pop_front();
    const double lookedAt = clock_ - reaction_;
    const Sample* now = seenAt(lookedAt);
    const Sample* tipping = seenAt(lookedAt - kLeanRateSpan);
    const Sample* rolling = seenAt(lookedAt - kSpeedSpan);
    if (!now || !tipping || !rolling || tipping == now || rolling == now) return;
    const double lean = now->leanDegrees * kRadiansPerDegree;
    const double rate =
        (now->leanDegrees - tipping->leanDegrees) * kRadiansPerDegree / (now->seconds - tipping->seconds);
    const double speed = (now->wheelX - rolling->wheelX) / kPointsPerMetre /
                         (now->seconds - rolling->seconds) * (1 + speedError_.at(lookedAt));
    const double push = kLeanGain * lean + kLeanRateGain * rate + kSpeedGain * (speed - kCruiseSpeed);
    if (push > kDeadBand) {
        hold(Side::Right);
    } else if (push < -kDeadBand) {
        hold(Side::Left);
    } else {
        liftFinger();
    }
}

const Autopilot::Sample* Autopilot::seenAt(double seconds) const {
    const Sample* found = nullptr;
    for (const Sample& sample : seen_) {
        if (sample.seconds > seconds) break;
        found = &sample;
    }
    return found;
}

void Autopilot::hold(Side side) {
    const double sincePress = clock_ - pressedAt_ + kTimeSlack;
    if (holding_ && held_ == side && sincePress < kRetapSeconds) return;
    liftFinger();
    if (sincePress >= kPressGapSeconds) press(side);
}

void Autopilot::press(Side side) {
    const auto centre = controlButtonCentre(spoke::SceneRunner::shared().runningScene(), side);
    if (!centre) return;
    fingers_.down(side == Side::Left ? kLeftFinger : kRightFinger, onAPixel(*centre));
    holding_ = true;
    held_ = side;
    pressedAt_ = clock_;
}

void Autopilot::liftFinger() {
    if (!holding_) return;
    fingers_.lift(held_ == Side::Left ? kLeftFinger : kRightFinger);
    holding_ = false;
}

void Autopilot::liftStartFinger() {
    if (!startFingerDown_) return;
    fingers_.lift(kStartFinger);
    startFingerDown_ = false;
}

void Autopilot::forgetRide() {
    seen_.clear();
    startTapAt_ = -1;
}

} // namespace launcher
