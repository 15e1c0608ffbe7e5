/*
 * Turns the command line into an Options value, or into the text of the first error met. One pass
 * over the arguments fills the options: flags stand alone, and every other option takes the
 * argument after it as its value. Rules that tie two options together are checked after the pass,
 * so the order on the command line does not matter. A caller has to look at the error before it
 * uses the options, since they may be half filled or hold a value that was refused.
 */
#include "launcher/Options.h"

#include "launcher/NumberText.h"

#include <cstdlib>

namespace launcher {
namespace {

// No phone or monitor has a side longer than this; beyond it a size is a typing error, and the
// headless runner would take minutes for one frame.
constexpr long kMaxFrameSide = 8192;
// A reaction slower than this is no player's.
constexpr long kMaxReactionMs = 10000;
// The seed is 32 bits, unsigned: more than a long holds on 32-bit CPUs.
constexpr long long kMaxSeed = 4294967295LL;

// Finding "--" at position 0 tests for a prefix: "--bogus" is an unknown option, while "bogus" and
// "-x" are unknown arguments. takesValue compares against this exact text, so the parser's last
// branch has to build its message here too.
std::string unknownArgument(const std::string& arg) {
    return (arg.rfind("--", 0) == 0 ? "unknown option " : "unknown argument ") + arg;
}

// Whether the parser knows the option as one that takes a value: with a value after it, it
// gives any answer but "unknown".
bool takesValue(const std::string& arg) {
    // The nested call cannot come back here: flags were dealt with before, and any other argument
    // at index 0 has the empty text after it, so the loop either fails on the pair or steps past
    // both. "--size" yields its own complaint about the empty value, hence true; "--bogus" yields
    // the unknown text, hence false.
    return parseOptions({arg, ""}).error != unknownArgument(arg);
}

} // namespace

// Splits at the first "x" and reads both sides as whole numbers, so "640x960" gives 640 and 960,
// while "640x", "x960" and "640x960x2" fail. Width and height are written only once both sides
// have passed, so a refused text leaves them as they were.
bool parseFrameSize(const std::string& text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!parseLong(text.substr(0, x), w) || !parseLong(text.substr(x + 1), h)) return false;
    // The upper limit also keeps the casts to int below from losing anything.
    if (w <= 0 || h <= 0 || w > kMaxFrameSide || h > kMaxFrameSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// An option given twice keeps its last value. The first error ends the parse.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    // Zero is a valid reaction and a valid seed, so the values themselves cannot tell whether the
    // options were given.
    bool reactionGiven = false, seedGiven = false;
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
            // Parsing goes on after this, so a bad argument later in the line still gives an
            // error, which launchFromCommandLine reports instead of plain help.
            o.help = true;
            continue;
        }
        if (arg == "--verbose") {
            o.verbose = true;
            continue;
        }
        if (arg == "--autopilot") {
            o.autopilot = true;
            continue;
        }
        // From here on each option needs a value, so a new flag without one belongs above this
        // line. For a last argument with nothing after it, "--size" gives "--size needs a value"
        // and "--bogus" gives "unknown option --bogus".
        if (i + 1 >= args.size())
            return fail(takesValue(arg) ? arg + " needs a value" : unknownArgument(arg));
        const std::string& value = args[i + 1];
        // An empty folder would quietly mean the per-user one: the real settings of the player.
        if (arg == "--data-dir" && value.empty()) return fail("--data-dir wants a folder, not an empty text");
        // LogRouting takes an empty name as no log file at all, so the run would go on without the
        // log that was asked for.
        if (arg == "--log" && value.empty()) return fail("--log wants a file, not an empty text");
        if (arg == "--size") {
            if (!parseFrameSize(value, o.width, o.height))
                return fail("--size wants WIDTHxHEIGHT in pixels, not " + value);
            // Without this mark a replayed recording sets the frame to its own size; with it, a
            // size that differs from the recording's is refused.
            o.sizeGiven = true;
        } else if (arg == "--window") {
            if (!parseFrameSize(value, o.windowWidth, o.windowHeight))
                return fail("--window wants WIDTHxHEIGHT, not " + value);
        } else if (arg == "--frames") {
            // parseLong stores the number before the range is looked at, so a refused -5 stays in
            // the options next to the error. The same goes for the reaction and the seed.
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
        } else if (arg == "--draw") {
            if (value != "every" && value != "captured")
                return fail("--draw wants every or captured, not " + value);
            // Only the two accepted words get this far, so anything but "every" is "captured".
            o.draw = value == "every" ? DrawMode::Every : DrawMode::Captured;
        } else if (arg == "--reaction-ms") {
            if (!parseLong(value, o.reactionMs) || o.reactionMs < 0 || o.reactionMs > kMaxReactionMs)
                return fail("--reaction-ms wants milliseconds from 0 to " + std::to_string(kMaxReactionMs) +
                            ", not " + value);
            reactionGiven = true;
        } else if (arg == "--seed") {
            // The limit is the largest 32-bit unsigned value, so the launcher's cast to uint32_t
            // keeps every accepted seed distinct.
            if (!parseLong(value, o.seed) || o.seed < 0 || o.seed > kMaxSeed)
                return fail("--seed wants a whole number from 0 to " + std::to_string(kMaxSeed) + ", not " +
                            value);
            seedGiven = true;
        } else if (arg == "--record") {
            o.record = value;
        } else if (arg == "--log") {
            o.log = value;
        } else if (arg == "--assets") {
            o.assetsDir = value;
        } else {
            return fail(unknownArgument(arg));
        }
        // Steps over the value just used; the loop's own increment then moves to the next option.
        // Flags skip this through their continue.
        ++i;
    }
    // These checks wait for the whole line, so "--script FILE --headless" is as good as the other
    // order. An empty script name counts as no script.
    if (!o.script.empty() && !o.headless) return fail("--script needs --headless");
    // parseFrameSize accepts no side below 1, so a width above zero marks a window size that was
    // given.
    if (o.windowWidth > 0 && o.headless) return fail("--window needs a window, not --headless");
    // Even "--seed 0" is refused without the autopilot, though it names the default.
    if ((reactionGiven || seedGiven) && !o.autopilot)
        return fail("--reaction-ms and --seed need --autopilot");
    return parsed;
}

// The text is one fixed literal: the defaults, the option names and the exit statuses in it are
// written by hand. A change to the parser above or to the kExit constants in Launcher.h has to be
// repeated here.
std::string usageText() {
    return "usage: unicycle [--headless] [--size WxH] [--window WxH] [--script FILE] [--frames N]\n"
           "                [--trace FILE] [--screenshot-dir DIR] [--data-dir DIR] [--assets DIR]\n"
           "                [--draw every|captured] [--verbose] [--log FILE]\n"
           "                [--autopilot [--reaction-ms N] [--seed N]]\n"
           "                [--record FILE] [--help]\n"
           "\n"
           "Plays the game in a window: the frame (640x960 by default) scaled to fit the screen.\n"
           "The mouse is a finger, the Left and Right arrow keys press the control buttons,\n"
           "Return or Space the screen's main button, Escape or Backspace is the back key (on the\n"
           "title or result, a second one within 2 s quits); a game controller's d-pad or shoulders\n"
           "are left and right, A the main button, B and Back the back key, Start pauses. F11 or\n"
           "Alt+Enter toggles fullscreen, F12 saves a screenshot. Losing focus or minimising sends\n"
           "the game to the background.\n"
           "\n"
           "  --headless            run without a window: off-screen drawing, 1/60 s a frame, no sound\n"
           "  --size WxH            the frame in pixels (a recording replays at its own by default)\n"
           "  --window WxH          the window's size (default: the largest of the frame's shape\n"
           "                        that fits the screen, at most the frame)\n"
           "  --script FILE         play the script from the first frame; the run ends with it\n"
           "  --frames N            run N frames in all (after the script, if there is one);\n"
           "                        headless without either runs 60 frames\n"
           "  --trace FILE          write what happened, one JSON object a line\n"
           "  --screenshot-dir DIR  where screenshots go (default: the data folder)\n"
           "  --data-dir DIR        the settings folder; a fresh folder is a fresh install (default:\n"
           "                        in a window the player's own, $XDG_DATA_HOME/unicycle or\n"
           "                        ~/.local/share/unicycle; headless a fresh folder of the run's\n"
           "                        own under $TMPDIR or /tmp, named as the run starts)\n"
           "  --assets DIR          the asset root (default: the project's assets folder)\n"
           "  --draw every|captured headless: rasterise every frame (the default), or only the\n"
           "                        frames a screenshot takes; the run and its trace are the same\n"
           "  --verbose             the game's debug lines on the console too (by default it shows\n"
           "                        warnings and errors)\n"
           "  --log FILE            write every log line to FILE, debug lines included\n"
           "  --autopilot           a rider taps to start each run and rides it on the control buttons\n"
           "  --reaction-ms N       how late the autopilot sees the screen (default 250)\n"
           "  --seed N              how the autopilot misjudges what it sees (default 0)\n"
           "  --record FILE         write every input of the run as a script that --script replays\n"
           "\n"
           "Exit status: 0 when the run went through, 1 when the game could not start (no window\n"
           "could be opened, the game did not launch), 2 for bad arguments (including a script that\n"
           "cannot be read, a trace or recording that cannot be written, an asset folder without\n"
           "the game's sheets, font or particle description, a recording replayed at another size\n"
           "or with --autopilot), 3 when script lines could not be run (the run still goes to its\n"
           "end), 4 when an output asked for (the trace, the recording, a screenshot) could not be\n"
           "written whole (the run still goes to its end; a cut-short trace or recording is renamed\n"
           "FILE.incomplete), 5 when the game quit (back twice on the title or result) before the\n"
           "script's last line, 128 + N when signal N (SIGTERM, SIGINT) ended a headless run (it\n"
           "ends cleanly after the frame under way: settings flushed, trace and recording closed).\n";
}

} // namespace launcher
