#pragma once
#include "base/Geometry.h"

// What may be read of a ride from outside the game (the launcher's autopilot and arrow keys):
// what a player sees of it, with nothing of the game's tags or physics. The play scene is one;
// find it with dynamic_cast from the running scene. Every operation only reads.
class RideProbe {
  public:
    enum class Button { Left, Right };

    // Whether the pause menu is open over the ride.
    virtual bool isPauseMenuOpen() const = 0;
    // Whether the tap-to-start sign is up: the run waits for its first tap.
    virtual bool isWaitingForTap() const = 0;
    // The rider's tilt as drawn, clockwise in degrees (positive: leaning right, the way the
    // ride goes).
    virtual float riderLean() const = 0;
    // The wheel's place along the ground in points, as the scenery scrolls past it.
    virtual float wheelScroll() const = 0;
    // A control button's rectangle in world design points, where a finger presses it.
    virtual spoke::Rect controlButtonBox(Button button) const = 0;

  protected:
    ~RideProbe() = default;
};
