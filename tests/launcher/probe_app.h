#pragma once
#include "base/Geometry.h"
#include "runtime/Application.h"
#include "runtime/Events.h"

#include <memory>
#include <string>
#include <vector>

namespace launcher::testing {

// The application the launcher tests launch: the small tree of test_scene.h as its first
// scene, recording what reaches it.
class ProbeApp : public spoke::Application {
  public:
    struct TouchSeen {
        spoke::TouchPhase phase;
        spoke::Vec2 location;
        unsigned long frame;
    };

    bool onLaunchFinished() override;
    void onEnteredBackground() override {
        lifecycle.push_back("background");
        touchesSeenAtBackground = buttonTouches.size();
    }
    void onWillEnterForeground() override { lifecycle.push_back("foreground"); }

    bool launchSucceeds = true;
    bool quitsOnBack = false; // a released back key finishes the game, as the host's exit dialog does
    std::vector<long long> backUptimes;   // the host's clock at each released back key
    float bestAtLaunch = -1;              // the settings value "probe_best" when the game launched
    std::vector<TouchSeen> buttonTouches; // touches claimed by the button (tag 5.7)
    std::vector<std::string> keys;        // "back down", "back up", ...
    std::vector<std::string> lifecycle;
    std::size_t touchesSeenAtBackground = 0; // how many button touches had arrived by then
    int updates = 0;                         // frames whose scheduler ran
    std::vector<float> deltas;

    // The app made by the last makeProbeApp().
    static ProbeApp* current;
};

// Makes a fresh ProbeApp (the launcher's application factory).
void makeProbeApp();
// Makes a ProbeApp whose launch fails.
void makeFailingProbeApp();
// Makes a ProbeApp that quits on the back key.
void makeQuittingProbeApp();

} // namespace launcher::testing
