#pragma once
#include "launcher/Lifecycle.h"
#include "launcher/Script.h"
#include "launcher/TouchTracker.h"

#include <functional>
#include <string>

namespace launcher {

// Plays script commands against the running game. A command runs between two frames: what
// it dispatches (touches, keys, lifecycle, store writes) happens at the start of the coming
// frame N, before that frame's scheduler and actions, just as a device's input is dispatched
// first in a frame; its trace events carry N. `wait K` then runs frames N to N+K-1. A tap puts
// its finger down at the start of frame N, runs that frame and lifts the finger at the start
// of frame N+1, so it takes one frame. A command that cannot be run writes an "error" event
// and the script goes on.
class ScriptPlayer {
  public:
    // `runFrame` advances the game by one frame; screenshots go into `screenshotDir`.
    ScriptPlayer(std::function<void()> runFrame, std::string screenshotDir);

    void play(const ScriptCommand& command);
    // The commands played so far that could not be run.
    int failedLines() const { return failedLines_; }

    // Who takes a `delta` line: it sets the delta time of the next frame only. Without one a
    // delta line is an error.
    void setDeltaHandler(std::function<void(float seconds)> handler) { deltaHandler_ = std::move(handler); }

    // Writes one value into the settings store; false when the command is not a store write.
    static bool store(const ScriptCommand& command);

  private:
    void touch(const ScriptCommand& command);
    void tap(const ScriptCommand& command);
    void dump(const ScriptCommand& command);
    void fail(const ScriptCommand& command, const std::string& why);

    std::function<void()> runFrame_;
    std::function<void(float)> deltaHandler_;
    std::string screenshotDir_;
    TouchTracker touches_;
    Lifecycle lifecycle_;
    int failedLines_ = 0;
};

// Writes an "error" event (and a log line) with the message.
void reportError(const std::string& message);

// Writes the frame shown now to DIR/NAME.png (making the folder) and a "screenshot" event;
// false when there is no renderer or the file cannot be written.
bool writeScreenshot(const std::string& dir, const std::string& name);

} // namespace launcher
