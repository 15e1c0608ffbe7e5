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
    bool verbose = false;      // the game's debug lines on the window's console too
    int width = 640;           // frame in pixels
    int height = 960;          // frame in pixels
    std::string script;        // empty: no script
    long frames = -1;          // frames to run in all; -1: not given
    std::string trace;         // empty: no trace
    std::string screenshotDir; // empty: the default folder
    std::string dataDir;       // empty: the per-user settings folder (an empty --data-dir is refused)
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

// The --help text.
std::string usageText();

} // namespace launcher
