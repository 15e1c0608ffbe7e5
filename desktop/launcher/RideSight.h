#pragma once

namespace launcher {

// What a player sees of the play screen in one frame, as far as riding goes.
struct RideSight {
    enum class Screen {
        Elsewhere,  // another screen, a fade, the pause menu: nothing to ride
        Away,       // the app is in the background: the screen is gone
        TapToStart, // the play screen waits behind its tap-to-start sign
        Riding,     // the run is on
    };
    Screen screen = Screen::Elsewhere;
    // Riding: the rider's tilt as drawn, clockwise in degrees (positive: leaning right, the way
    // the ride goes). The game turns the rider to the line from the wheel's hub to the torso.
    float leanDegrees = 0;
    // Riding: the wheel's place along the ground in points, as the scenery scrolls past it.
    float wheelX = 0;
};

// Looks at the running scene as it was drawn last.
RideSight lookAtScreen();

} // namespace launcher
