#pragma once
#include "launcher/Script.h"
#include "runtime/SceneRunner.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace launcher {

// What a headless run does once the game has launched.
struct HeadlessPlan {
    std::vector<ScriptCommand> script;
    bool hasScript = false;
    long frames = -1; // frames in all; -1: the script's own length, or kDefaultFrames
    std::string screenshotDir;
    // Runs after a frame's inputs, just before the frame, with its delta time (the autopilot
    // looks and acts here, the recorder writes a delta that is not the usual one).
    std::function<void(float dt)> beforeFrame;
};

// Frames of a headless run that has neither a script nor a frame count: one second.
constexpr long kDefaultFrames = 60;
// Every headless frame advances the game by exactly the scene runner's default interval, so
// runs repeat to the frame.
constexpr float kHeadlessFrameSeconds = static_cast<float>(spoke::SceneRunner::kDefaultInterval);

// The store lines at the head of a script stand for what the device held before the app
// started: they are written now (before launch, at frame 0) and taken off the script.
void writeLeadingStores(std::vector<ScriptCommand>& script);

// How a headless run went.
struct HeadlessOutcome {
    int failedLines = 0;         // script lines that could not be run
    std::size_t linesNotRun = 0; // script lines never started because the game quit first
    uint64_t quitFrame = 0;      // the frame the game quit at, when it did
};

// Plays the script from the first frame, then runs frames until `frames` have run in all; a
// host that finishes the game ends the run after that frame. A frame takes kHeadlessFrameSeconds
// unless a `delta` line just before it said otherwise; every frame reads as 1/60 s on the host's
// clock.
HeadlessOutcome runHeadless(const HeadlessPlan& plan);

} // namespace launcher
