#pragma once
#include <string>
#include <vector>

namespace launcher {

// Which headless frames are rasterised: all of them, or only those a screenshot takes.
enum class DrawMode { Every, Captured };

// What the command line asks for.
struct Options {
    bool headless = false;
    bool help = false;
    bool verbose = false;      // the game's debug lines on the console too
    std::string log;           // empty: no log file; else every log line is written there
    int width = 640;           // frame in pixels
    int height = 960;          // frame in pixels
    bool sizeGiven = false;    // --size was on the command line
    std::string script;        // empty: no script
    long frames = -1;          // frames to run in all; -1: not given
    std::string trace;         // empty: no trace
    std::string screenshotDir; // empty: the data folder
    std::string dataDir;       // empty: the per-user settings folder in a window, a fresh one headless
                               // (an empty --data-dir is refused)
    std::string assetsDir;     // empty: the project's assets folder
    bool autopilot = false;    // a rider plays the ride through touches
    long reactionMs = 250;     // the autopilot's reaction time
    long long seed = 0;        // the autopilot's misreading (32 bits, unsigned)
    std::string record;        // empty: no recording of the inputs

    // Window runs only: the window in screen units; 0 x 0: the largest that fits the screen.
    int windowWidth = 0;
    int windowHeight = 0;

    // Headless runs only.
    DrawMode draw = DrawMode::Every;
};

// The options, or an error text (empty when the command line is fine).
struct ParsedOptions {
    Options options;
    std::string error;
};

// Parses the arguments after the program name; unknown options and bad values give an error.
ParsedOptions parseOptions(const std::vector<std::string>& args);

// Reads WIDTHxHEIGHT, each side from 1 to the largest any screen has; false when it is not that.
bool parseFrameSize(const std::string& text, int& width, int& height);

// The --help text.
std::string usageText();

} // namespace launcher
