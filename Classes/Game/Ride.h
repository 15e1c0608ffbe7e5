#pragma once
#include "Game/RiderRig.h"

#include <memory>

class b2World;

// What a ride tells whoever runs it (the play scene). Every operation does nothing by default.
class RideListener {
  public:
    // The first finger was lifted before the run started.
    virtual void rideStartAsked() {}
    // The distance of this frame, hundredths of a metre (0 until the wheel is 20 points on).
    virtual void distanceRidden(float) {}
    // The torso or a thigh touched the ground.
    virtual void riderFell() {}
};

// One run on the unicycle: the Box2D world with the rig in it, the two control buttons' pushes
// on the wheel, whether the run has started or ended, and the distance. The play scene owns it
// and hands it to its play layer and input layer when it makes them; the layers work on it,
// and what the scene must hear of goes to its listener.
class Ride {
  public:
    explicit Ride(RideListener* listener = nullptr);
    ~Ride();
    Ride(const Ride&) = delete;
    Ride& operator=(const Ride&) = delete;

    // The run: started by the first lift, over at the fall or when the player leaves.
    bool hasStarted() const { return started_; }
    void setStarted(bool started) { started_ = started; }
    bool isOver() const { return over_; }
    void setOver(bool over) { over_ = over; }
    // A run that has started and not ended: what touches steer and what the pause menu protects.
    bool isInProgress() const { return started_ && !over_; }

    // Asks the listener to start the run.
    void askToStart();
    // Tells the listener the distance of this frame.
    void reportDistance(float distance);
    // Tells the listener the rider fell.
    void fall();

    // The world, and the rig built in it (set once by the play layer).
    b2World& world() const { return *world_; }
    const RiderRig& rig() const { return rig_; }
    void setRig(const RiderRig& rig) { rig_ = rig; }
    // Steps the world dt seconds with the solver passes the ride was tuned with.
    void step(float dt);

    // A tap on the left button: brakes a wheel rolling right, pushes left.
    void tapLeft();
    // A tap on the right button: brakes a wheel rolling left, pushes right (weakly until the
    // wheel has turned more than weakPushLimit degrees).
    void tapRight(float wheelTurnTotal);
    // Every finger lifted: neither button is held.
    void releaseButtons();
    // The pushes of the held buttons, every 0.085 s of dt.
    void applyHeldButtons(float dt);
    // Pushes the torso off at the start of the run.
    void pushOff();

    // Whether a finger holds the left or the right button.
    bool isLeftHeld() const { return leftHeld_; }
    bool isRightHeld() const { return rightHeld_; }
    // Seconds since the held right button last pushed.
    float rightTimer() const { return rightTimer_; }
    // The wheel's speed to the right, metres a second.
    float wheelSpeed() const;

    // Push of a held button every repeat, from the wheel's speed vx (m/s).
    static float holdForce(float vx);
    static float holdImpulse(float vx);
    // Push of a tap, from the wheel's speed vx (m/s).
    static float tapForce(float vx);

  private:
    void brake();
    void pushWheel(float force, float impulse);

    RideListener* listener_;
    bool started_ = false;
    bool over_ = false;
    std::unique_ptr<b2World> world_;
    RiderRig rig_;
    bool rightHeld_ = false;
    bool leftHeld_ = false;
    float rightTimer_ = 0;
    float leftTimer_ = 0;
    float weakPushLimit_ = 0;
};
