#include "launcher/Options.h"

#include "launcher/NumberText.h"

#include <cstdlib>

namespace launcher {
namespace {

// A phone frame larger than this is a typing error rather than a device.
constexpr long kMaxFrameSide = 16384;

bool parseSize(const std::string& text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!parseLong(text.substr(0, x), w) || !parseLong(text.substr(x + 1), h)) return false;
    if (w <= 0 || h <= 0 || w > kMaxFrameSide || h > kMaxFrameSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    auto fail = [&parsed](std::string message) {
        parsed.error = std::move(message);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            o.headless = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (i + 1 >= args.size())
            return fail(arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg);
        const std::string& value = args[i + 1];
        if (arg == "--size") {
            if (!parseSize(value, o.width, o.height))
                return fail("--size wants WIDTHxHEIGHT in pixels, not " + value);
        } else if (arg == "--frames") {
            if (!parseLong(value, o.frames) || o.frames < 0)
                return fail("--frames wants a count, not " + value);
        } else if (arg == "--script") {
            o.script = value;
        } else if (arg == "--trace") {
            o.trace = value;
        } else if (arg == "--screenshot-dir") {
            o.screenshotDir = value;
        } else if (arg == "--data-dir") {
            o.dataDir = value;
        } else if (arg == "--assets") {
            o.assetsDir = value;
        } else {
            return fail("unknown argument " + arg);
        }
        ++i;
    }
    if (!o.script.empty() && !o.headless) return fail("--script needs --headless");
    return parsed;
}

std::string usageText() {
    return "usage: unicycle [--headless] [--size WxH] [--script FILE] [--frames N] [--trace FILE]\n"
           "                [--screenshot-dir DIR] [--data-dir DIR] [--assets DIR] [--help]\n"
           "\n"
           "Plays the game in a window (640x960 by default). The mouse is a finger, the Left and\n"
           "Right arrow keys press the control buttons, Escape or Backspace is the back key, F12\n"
           "saves a screenshot. Losing focus or minimising sends the game to the background.\n"
           "\n"
           "  --headless            run without a window: off-screen drawing, 1/60 s a frame, no sound\n"
           "  --size WxH            the frame in pixels\n"
           "  --script FILE         play the script from the first frame; the run ends with it\n"
           "  --frames N            run N frames in all (after the script, if there is one);\n"
           "                        headless without either runs 60 frames\n"
           "  --trace FILE          write what happened, one JSON object a line\n"
           "  --screenshot-dir DIR  where screenshots go (default: ./screenshots)\n"
           "  --data-dir DIR        the settings folder; a fresh folder is a fresh install\n"
           "  --assets DIR          the asset root (default: the project's assets folder)\n"
           "\n"
           "Exit status: 0 when the run went through, 1 when the game could not start, 2 for bad\n"
           "arguments (including a script that cannot be read or a trace that cannot be written).\n";
}

} // namespace launcher
