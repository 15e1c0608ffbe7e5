#pragma once
#include "action/Action.h"
#include "base/Ref.h"
#include "scene/Sprite.h"

#include <vector>

// The rider's upper body with two hands that swing in opposite directions between -30 and
// 120 degrees to show the rider balancing; the swing can be re-timed at any moment without
// the hands jumping.
class PersonSprite : public spoke::Sprite {
  public:
    // Swing ends of the back hand (the front hand mirrors it: the two add up to 90).
    static constexpr float kLowAngle = -30;
    static constexpr float kHighAngle = 120;
    static constexpr int kBackHandTag = 5;

    // A rider with its hands at rest; null when the initialisation fails.
    static PersonSprite* create();
    PersonSprite();
    // Builds the body and the two hands; not an override of init(), which the frame set-up
    // of the base sprite calls back.
    bool initPerson();

    // Starts the steady swing, 0.8 s a sweep. Call once: a second call stacks another swing.
    void startBallance();
    // The hands travel to the swing end nearer the back hand at the new speed, then swing end
    // to end taking `duration` seconds a sweep.
    void resetVelocityTwoHands(float duration);
    // Makes the actions of a sweep duration now, so that re-timing to it later allocates nothing.
    void prepareSweeps(float duration);
    // Freezes the rider and both hands where they are.
    void stopAllActionsPerson();
    // Spins the rider with a growing speed.
    void updateRotation(float dt);

    spoke::Sprite* getBackHand() const { return backHand_; }
    spoke::Sprite* getFrontHand() const { return frontHand_; }

    virtual float getRotateDamping() const { return rotateDamping_; }
    virtual void setRotateDamping(float damping) { rotateDamping_ = damping; }
    virtual float getRotateIncrease() const { return rotateIncrease_; }
    virtual void setRotateIncrease(float increase) { rotateIncrease_ = increase; }
    virtual float getcurrentDuration() const { return currentDuration_; }
    virtual void setcurrentDuration(float duration) { currentDuration_ = duration; }

  private:
    // The actions of one sweep duration, made on its first use and run again on every later one
    // (every action restarts from the hand's angle when it is run). Indexed by the end the back
    // hand heads for (catch-up) or has reached (swing): 0 the low end, 1 the high end.
    struct Sweeps {
        float duration;
        spoke::Ref<spoke::RotateTo> backCatchUp[2], frontCatchUp[2];
        spoke::Ref<spoke::Action> backCatchUpThenSwing[2];
        spoke::Ref<spoke::Action> backSwing[2], frontSwing[2];
    };
    Sweeps& sweepsFor(float duration);
    void swingFrom(float backHandEnd, float duration);

    std::vector<Sweeps> sweeps_;
    float rotateDamping_ = 0;
    float rotateIncrease_ = 0;
    float currentDuration_ = 0;
    spoke::Sprite* backHand_ = nullptr;
    spoke::Sprite* frontHand_ = nullptr;
};
