#pragma once
#include "launcher/ControlButtons.h"
#include "launcher/Misreading.h"
#include "launcher/RideSight.h"
#include "launcher/TouchTracker.h"

#include <cstdint>
#include <deque>

namespace launcher {

// A rider that plays the ride as a player who watches the screen: each frame it looks at the
// play screen, decides on what it saw a reaction time ago (and a little off), and presses or
// lifts a finger on the control buttons through the same touch dispatch a finger takes. It
// gives the tap that starts a run; every other screen it leaves alone. The rule is in
// Autopilot.cpp.
class Autopilot {
  public:
    Autopilot(int reactionMs, uint32_t seed);

    // Looks and acts before a frame of `dt` seconds runs.
    void beforeFrame(float dt);

  private:
    struct Sample {
        double seconds;
        float leanDegrees;
        float wheelX;
    };
    void tapToStart();
    void ride(const RideSight& sight);
    // The latest sample seen at or before `seconds`, or null.
    const Sample* seenAt(double seconds) const;
    void hold(Side side);
    void press(Side side);
    void liftFinger();
    void liftStartFinger();
    void forgetRide();

    double reaction_;
    Misreading leanError_;
    Misreading speedError_;
    TouchTracker fingers_;
    double clock_ = 0; // seconds of frames run since the autopilot began
    std::deque<Sample> seen_;
    double startTapAt_ = -1; // when the start tap goes down; negative: not planned
    bool startFingerDown_ = false;
    bool holding_ = false;
    Side held_ = Side::Left;
    double pressedAt_ = -1e9;
};

} // namespace launcher
