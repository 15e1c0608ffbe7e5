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

void PersonSprite::resetVelocityTwoHands(float duration) {
    backHand_->stopAllActions();
    frontHand_->stopAllActions();
    float angle = backHand_->rotation();
    bool towardsHigh = angle > kMiddleAngle;
    double t = towardsHigh ? (kHighAngle - static_cast<double>(angle)) / kSweep * duration
                           : (angle - kLowAngle) / static_cast<double>(kSweep) * duration;
    float backEnd = towardsHigh ? kHighAngle : kLowAngle;
    float frontEnd = towardsHigh ? kLowAngle : kHighAngle;
    // The front hand's catch-up runs first, so on the frame both arrive it takes its last step
    // before the back hand's call-back stops it.
    frontHand_->runAction(spoke::RotateTo::create(t, frontEnd));
    backHand_->runAction(spoke::Sequence::create(
        {spoke::RotateTo::create(t, backEnd),
         spoke::CallBack::create([this, backEnd, duration] { swingFrom(backEnd, duration); })}));
    setcurrentDuration(duration);
}

void PersonSprite::swingFrom(float backHandEnd, float duration) {
    backHand_->stopAllActions();
    frontHand_->stopAllActions();
    bool fromHigh = backHandEnd == kHighAngle;
    float backTarget = fromHigh ? kLowAngle : kHighAngle;
    float frontTarget = fromHigh ? kHighAngle : kLowAngle;
    backHand_->runAction(swingBetween(backTarget, backHandEnd, duration));
    frontHand_->runAction(swingBetween(frontTarget, backTarget, duration));
}

void PersonSprite::stopAllActionsPerson() {
    stopAllActions();
    backHand_->stopAllActions();
    frontHand_->stopAllActions();
}

void PersonSprite::updateRotation(float dt) {
    setRotateIncrease(getRotateIncrease() + dt * kSpinAcceleration);
    setRotation(rotation() + getRotateIncrease() * dt);
}
