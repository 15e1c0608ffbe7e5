#pragma once
#include "launcher/Script.h"
#include "runtime/Events.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace launcher {

// Writes every input of a run as a script that `--headless --script` plays back to the same
// trace: touches with their ids in window pixels, the back and menu keys, background and
// foreground, store writes, each on the frame it came, with `wait` lines between frames. A
// window run also writes each frame's delta time before the frame. Whoever gives an input
// (the window, the script player, the autopilot) reports it through `active()`, so nothing is
// recorded while no recorder is open. A file that cannot be written whole is an output failure,
// and is renamed at the close to say it is incomplete.
class InputRecorder {
  public:
    // The recorder taking inputs now, or null.
    static InputRecorder* active();

    // Opens the file and makes this the active recorder; false when it cannot be written.
    // `framePixels` goes into the heading: a replay wants the same --size.
    bool open(const std::string& path, int frameWidth, int frameHeight);
    // Writes the frames run since the last input and closes the file.
    void close();
    ~InputRecorder();

    // A touch as the engine received it (design points), written in window pixels.
    void touch(spoke::TouchPhase phase, const spoke::Touch& touch);
    // A key that the script language names (back, menu); others are left out.
    void key(spoke::Key key);
    void background();
    void foreground();
    void store(const ScriptCommand& command);
    // The delta time of the frame about to run (a window run).
    void delta(float seconds);

  private:
    // Writes the wait up to the current frame, then the line.
    void line(const std::string& text);
    void catchUp();
    // Once the file has failed a write: an output failure (OutputFailures.h), said once.
    void checkWhole();

    std::ofstream out_;
    std::string path_;
    bool cutShort_ = false;
    uint64_t writtenUpTo_ = 0; // the frame the next line belongs to, as far as the file knows
};

} // namespace launcher
