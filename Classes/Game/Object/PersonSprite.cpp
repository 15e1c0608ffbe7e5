/*
 * Builds a body sprite with two hands that pivot at the same point, and drives them in mirrored
 * sweeps over a 150-degree arc. initPerson must succeed before the swing and stop methods are
 * used, since they work on the hand sprites it makes. startBallance swings by relative turns;
 * resetVelocityTwoHands replaces that with a timed catch-up, whose call-back lets swingFrom start
 * the endless swing. Both take their actions from sweepsFor, which keeps one set per duration.
 */
#include "Game/Object/PersonSprite.h"

#include "action/Action.h"
#include "scene/SpriteFrame.h"

namespace {
constexpr float kSweep = PersonSprite::kHighAngle - PersonSprite::kLowAngle;
constexpr float kMiddleAngle = (PersonSprite::kHighAngle + PersonSprite::kLowAngle) / 2;
constexpr double kBalanceSweepSeconds = 0.8;
constexpr int kBackHandZOrder = -1;
constexpr int kFrontHandZOrder = 1;
const spoke::Vec2 kHandAnchor(0.15f, 0.7f);
constexpr double kHandX = 0.3;
constexpr double kHandY = 0.75;
// Growth of the spin speed, degrees per second per second.
constexpr float kSpinAcceleration = 155;

spoke::Action* swingBetween(float first, float second, double seconds) {
    return spoke::RepeatForever::create(spoke::Sequence::create(
        {spoke::RotateTo::create(seconds, first), spoke::RotateTo::create(seconds, second)}));
}
} // namespace

PersonSprite* PersonSprite::create() {
    return spoke::makePooled(new PersonSprite(), &PersonSprite::initPerson);
}

PersonSprite::PersonSprite() = default;

bool PersonSprite::initPerson() {
    if (!initWithFrameName("main_player_7.png")) return false;
    setRotateDamping(0);
    setRotateIncrease(0);
    spoke::Size size = contentSize();
    spoke::Vec2 handPosition(static_cast<float>(size.width * kHandX),
                             static_cast<float>(size.height * kHandY));

    backHand_ = spoke::Sprite::createWithFrameName("main_player_1.png");
    addChild(backHand_, kBackHandZOrder, kBackHandTag);
    backHand_->setAnchorPoint(kHandAnchor);
    backHand_->setPosition(handPosition);
    // The hands rest at opposite ends, -30 and 120 degrees. The relative turns of startBallance
    // need these starting angles to stay within the arc.
    backHand_->setRotation(kLowAngle);

    frontHand_ = spoke::Sprite::createWithFrameName("main_player_12.png");
    addChild(frontHand_, kFrontHandZOrder);
    frontHand_->setVisible(false);
    frontHand_->setAnchorPoint(kHandAnchor);
    frontHand_->setPosition(handPosition);
    frontHand_->setRotation(kHighAngle);

    setcurrentDuration(0);
    return true;
}

void PersonSprite::startBallance() {
    backHand_->runAction(spoke::RepeatForever::create(
        spoke::Sequence::create({spoke::RotateBy::create(kBalanceSweepSeconds, kSweep),
                                 spoke::RotateBy::create(kBalanceSweepSeconds, -kSweep)})));
    frontHand_->runAction(spoke::RepeatForever::create(
        spoke::Sequence::create({spoke::RotateBy::create(kBalanceSweepSeconds, -kSweep),
                                 spoke::RotateBy::create(kBalanceSweepSeconds, kSweep)})));
}

void PersonSprite::prepareSweeps(float duration) {
    sweepsFor(duration);
}

// The duration is matched exactly, so each distinct value adds another set. The returned reference
// points into a vector: a later call with a new duration can move the sets and leave it dangling.
PersonSprite::Sweeps& PersonSprite::sweepsFor(float duration) {
    for (Sweeps& sweeps : sweeps_) {
        if (sweeps.duration == duration) return sweeps;
    }
    Sweeps sweeps{duration, {}, {}, {}, {}, {}};
    for (int high = 0; high < 2; ++high) {
        const float backEnd = high ? kHighAngle : kLowAngle;
        const float frontEnd = high ? kLowAngle : kHighAngle;
        sweeps.backCatchUp[high] = spoke::Ref<spoke::RotateTo>(spoke::RotateTo::create(0, backEnd));
        sweeps.frontCatchUp[high] = spoke::Ref<spoke::RotateTo>(spoke::RotateTo::create(0, frontEnd));
        // The call-back captures this same float, so swingFrom finds the stored set instead of
        // making another.
        sweeps.backCatchUpThenSwing[high] = spoke::Ref<spoke::Action>(spoke::Sequence::create(
            {sweeps.backCatchUp[high].get(),
             spoke::CallBack::create([this, backEnd, duration] { swingFrom(backEnd, duration); })}));
        // From the end reached, the back hand heads for the other end and back.
        sweeps.backSwing[high] = spoke::Ref<spoke::Action>(swingBetween(frontEnd, backEnd, duration));
        sweeps.frontSwing[high] = spoke::Ref<spoke::Action>(swingBetween(backEnd, frontEnd, duration));
    }
    sweeps_.push_back(std::move(sweeps));
    return sweeps_.back();
}

void PersonSprite::resetVelocityTwoHands(float duration) {
    // Stopping comes first because the stored actions may still be running on the hands, and below
    // they are given a new duration and started again.
    backHand_->stopAllActions();
    frontHand_->stopAllActions();
    float angle = backHand_->rotation();
    bool towardsHigh = angle > kMiddleAngle;
    // The time is the share of the arc still to go. At 90 degrees with a duration of 0.5, the high
    // end is 30 degrees away: 30 / 150 * 0.5 = 0.1 s. The mirrored front hand is at 0 and has the
    // same 30 degrees to go to -30, so one time serves both.
    double t = towardsHigh ? (kHighAngle - static_cast<double>(angle)) / kSweep * duration
                           : (angle - kLowAngle) / static_cast<double>(kSweep) * duration;
    Sweeps& sweeps = sweepsFor(duration);
    sweeps.backCatchUp[towardsHigh]->setDuration(t);
    sweeps.frontCatchUp[towardsHigh]->setDuration(t);
    // The front hand's catch-up runs first, so on the frame both arrive it takes its last step
    // before the back hand's call-back stops it.
    frontHand_->runAction(sweeps.frontCatchUp[towardsHigh].get());
    backHand_->runAction(sweeps.backCatchUpThenSwing[towardsHigh].get());
    setcurrentDuration(duration);
}

void PersonSprite::swingFrom(float backHandEnd, float duration) {
    backHand_->stopAllActions();
    frontHand_->stopAllActions();
    const bool fromHigh = backHandEnd == kHighAngle;
    Sweeps& sweeps = sweepsFor(duration);
    backHand_->runAction(sweeps.backSwing[fromHigh].get());
    frontHand_->runAction(sweeps.frontSwing[fromHigh].get());
}

void PersonSprite::stopAllActionsPerson() {
    stopAllActions();
    backHand_->stopAllActions();
    frontHand_->stopAllActions();
}

void PersonSprite::updateRotation(float dt) {
    // The speed grows before the angle uses it: from rest, a dt of 0.1 gives 15.5 degrees per
    // second and a turn of 1.55 degrees.
    setRotateIncrease(getRotateIncrease() + dt * kSpinAcceleration);
    setRotation(rotation() + getRotateIncrease() * dt);
}
