/*
 * Runs a probe application through launch() without a window and judges each run by its exit
 * status, its trace file, its printed messages and what the app itself recorded; further tests
 * check how command lines are parsed. The fixture writes the script into a scratch folder and
 * launches with its shared options, after which a test reads the trace back and looks at
 * ProbeApp::current, the app of the latest launch. The options persist between launches within one
 * test, so a test that launches several times must reset what an earlier run left there.
 */
#include "launcher/HeadlessRun.h"
#include "launcher/Launcher.h"

#include "base/ResourcePaths.h"
#include "probe_app.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace launcher {
namespace {

using testing::ProbeApp;
namespace fs = std::filesystem;

// A headless run of the probe app in a folder of its own: the script, the trace, the shots.
class HeadlessLaunchTest : public ::testing::Test {
  protected:
    // The data folder is set as well as the outputs, so that a value stored by one test is not
    // found by the next: gtest builds a new fixture, and with it a new folder object, for each
    // test.
    void SetUp() override {
        options.headless = true;
        options.trace = (dir / "trace.jsonl").string();
        options.screenshotDir = (dir / "shots").string();
        options.dataDir = (dir / "data").string();
    }

    // Writes the lines to script.txt, points options.script at it and launches, returning the exit
    // status. An empty list leaves options.script untouched, so after an earlier run with lines
    // the caller must clear it or the old script is played again.
    int run(const std::vector<std::string>& script, void (*make)() = testing::makeProbeApp) {
        if (!script.empty()) {
            // The stream lives only in this block: it is flushed and closed before launch() opens
            // the file.
            std::ofstream out(dir / "script.txt");
            for (const std::string& line : script)
                out << line << "\n";
            options.script = (dir / "script.txt").string();
        }
        return launch(options, make);
    }

    // Reads the file afresh at each call, so it shows the latest run. A file that cannot be opened
    // gives an empty list and no failure of its own.
    std::vector<std::string> trace() const {
        std::ifstream in(options.trace);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    // The trace lines that contain the text.
    std::vector<std::string> traceWith(const std::string& text) const {
        std::vector<std::string> out;
        for (const std::string& line : trace()) {
            if (line.find(text) != std::string::npos) out.push_back(line);
        }
        return out;
    }

    // The order of these members matters: dir is a reference obtained from folder, and members are
    // initialised in the order they are declared.
    const scratch::ScratchFolder folder;
    const fs::path& dir = folder.path();
    Options options;
};

TEST_F(HeadlessLaunchTest, PlaysTheScriptFrameByFrame) {
    // The button is centred on (110, 220) points: (220, 520) pixels from the top-left.
    ASSERT_EQ(run({"store probe_best float 5.5", "wait 2", "tap 5.7", "wait 1", "down 0 220 520",
                   "up 0 220 520", "key back", "background", "wait 2", "foreground", "screenshot shot",
                   "dump", "tap 5.9", "up 4 0 0", "jump"}),
              kExitScriptLinesFailed);
    // Fetched after the run, since the factory makes a new app for each launch.
    ProbeApp& app = *ProbeApp::current;
    EXPECT_FLOAT_EQ(app.bestAtLaunch, 5.5f) << "leading store lines are written before launch";

    // The tap goes down at the start of frame 2 and up at the start of frame 3; the pixel touch
    // lands on the same point in frame 4.
    ASSERT_EQ(app.buttonTouches.size(), 4u);
    const unsigned long frames[] = {2, 3, 4, 4};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(app.buttonTouches[i].phase,
                  i % 2 == 0 ? spoke::TouchPhase::Began : spoke::TouchPhase::Ended);
        // Both ways of touching must give the same point. With two pixels to a point and y counted
        // upwards in points, the pixel (220, 520) on a 960 pixel high screen is x = 220 / 2 = 110
        // and y = (960 - 520) / 2 = 220.
        EXPECT_EQ(app.buttonTouches[i].location, spoke::Vec2(110, 220)) << i;
        EXPECT_EQ(app.buttonTouches[i].frame, frames[i]) << i;
    }
    // One "key back" line gives both the press and the release.
    EXPECT_EQ(app.keys, (std::vector<std::string>{"back down", "back up"}));
    EXPECT_EQ(app.lifecycle, (std::vector<std::string>{"background", "foreground"}));
    // The frames add up as wait 2, one between the tap's press and release, wait 1 and wait 2: 2 +
    // 1 + 1 + 2 = 6. The last two are counted although the app is in the background, and the
    // failed tap adds none.
    EXPECT_EQ(app.updates, 6);
    // Compared exactly, without a tolerance: a headless frame gets a constant step, not a measured
    // time.
    for (float dt : app.deltas)
        EXPECT_EQ(dt, kHeadlessFrameSeconds);

    const std::vector<std::string> lines = trace();
    ASSERT_FALSE(lines.empty());
    // The store line comes first in the trace, ahead of the scene's enter events, because it is
    // carried out before the app launches.
    EXPECT_EQ(lines.front(), R"({"frame":0,"event":"store","key":"probe_best","kind":"float","value":5.5})");
    // The scene enters before the layer inside it, both still in frame 0.
    EXPECT_EQ(traceWith(R"("event":"enter")"), (std::vector<std::string>{
                                                   R"({"frame":0,"event":"enter","class":"ProbeScene"})",
                                                   R"({"frame":0,"event":"enter","class":"Layer"})",
                                               }));
    // The script names the shot without folder or ending: "shot" becomes shot.png in the
    // screenshot folder.
    const std::string shot = (fs::path(options.screenshotDir) / "shot.png").string();
    EXPECT_EQ(traceWith("screenshot"),
              std::vector<std::string>{R"({"frame":6,"event":"screenshot","file":")" + shot + "\"}"});
    EXPECT_TRUE(fs::exists(shot));
    ASSERT_EQ(traceWith(R"("event":"dump")").size(), 1u);
    // rfind with position 0 matches at the start or not at all, so this compares just the
    // beginning of the dump and leaves the rest of the tree free to change.
    EXPECT_EQ(traceWith(R"("event":"dump")")[0].rfind(
                  R"({"frame":6,"event":"dump","tree":{"class":"ProbeScene")", 0),
              0u);
    // Script lines are counted from 1, so the last three of the fifteen are 13 to 15. The first
    // expected text needs the raw string delimiter x because it contains a closing parenthesis
    // followed by a quote, which would end a plain raw string.
    EXPECT_EQ(
        traceWith(R"("event":"error")"),
        (std::vector<std::string>{
            R"x({"frame":6,"event":"error","message":"line 13: tap 5.9: no node at 5.9 (Layer has 3 children)"})x",
            R"({"frame":6,"event":"error","message":"line 14: up: touch 4 is not down"})",
            R"({"frame":6,"event":"error","message":"line 15: unknown command jump"})",
        }));
}

// The frames option is a total, not an addition to the script: "wait 3" with 10 runs 10 frames,
// not 13. It does not cut a script short either, so "wait 8" with 5 runs 8. With -1 the run ends
// with its script, or after kDefaultFrames if there is none.
TEST_F(HeadlessLaunchTest, RunsFramesInAllAfterTheScript) {
    struct Case {
        std::vector<std::string> script;
        long frames;
        int updates;
    };
    const Case cases[] = {
        {{"wait 3"}, -1, 3}, {{"wait 3"}, 10, 10}, {{"wait 8"}, 5, 8}, {{}, -1, kDefaultFrames}, {{}, 5, 5},
    };
    for (const Case& c : cases) {
        options.frames = c.frames;
        // run() does not reset the script for an empty list; without this the two cases without
        // lines would replay the "wait 8" of the case before them and count 8 frames.
        options.script.clear();
        ASSERT_EQ(run(c.script), kExitOk);
        EXPECT_EQ(ProbeApp::current->updates, c.updates)
            << c.script.size() << " lines, --frames " << c.frames;
    }
}

// The second "background" and the second "foreground" each fail, which makes two errors, and the
// app hears of each change once.
TEST_F(HeadlessLaunchTest, BackgroundTwiceIsAnErrorAndTheRunGoesOn) {
    ASSERT_EQ(run({"background", "background", "foreground", "foreground", "wait 1"}),
              kExitScriptLinesFailed);
    EXPECT_EQ(ProbeApp::current->lifecycle, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_EQ(traceWith(R"("event":"error")").size(), 2u);
    EXPECT_EQ(ProbeApp::current->updates, 1);
}

// Going to the background ends a held touch with Cancelled. The finger then no longer counts as
// down, so the script's later "up" for it is an error and gives the button no third touch.
TEST_F(HeadlessLaunchTest, BackgroundCancelsTheFingersOnTheScreenFirst) {
    run({"wait 1", "down 0 220 520", "background", "up 0 220 520", "foreground", "wait 1"});
    ProbeApp& app = *ProbeApp::current;
    ASSERT_EQ(app.buttonTouches.size(), 2u);
    EXPECT_EQ(app.buttonTouches[1].phase, spoke::TouchPhase::Cancelled);
    // The app notes the number of button touches when it is told of the background; 2 means that
    // both Began and Cancelled had arrived by then.
    EXPECT_EQ(app.touchesSeenAtBackground, 2u) << "cancelled before the app heard of the background";
    EXPECT_EQ(traceWith(R"("event":"error")"),
              (std::vector<std::string>{
                  R"({"frame":1,"event":"error","message":"line 4: up: touch 0 is not down"})"}));
}

TEST_F(HeadlessLaunchTest, FailedLinesLetTheRunGoToItsEndAndAreCountedAtTheExit) {
    ::testing::internal::CaptureStderr();
    const int status = run({"bogus", "wait 2", "tap 9.9", "wait 1", "screenshot end"});
    // Taken before the first assertion, because an ASSERT that fails leaves the test at once and
    // would leave stderr captured.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kExitScriptLinesFailed);
    // 2 + 1 frames from the two waits; the tap that finds no node takes no frame.
    EXPECT_EQ(ProbeApp::current->updates, 3);
    EXPECT_EQ(traceWith(R"("event":"screenshot")").size(), 1u) << "the lines after a failure still run";
    const std::vector<std::string> errors = traceWith(R"("event":"error")");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(R"("message":"line 1: unknown command bogus")"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find(R"("message":"line 3: tap 9.9: )"), std::string::npos) << errors[1];
    // Each failure is reported twice, in the trace as an event and on stderr with the prefix
    // "script:", and the total follows on stderr.
    EXPECT_NE(said.find("script: line 1: unknown command bogus"), std::string::npos) << said;
    EXPECT_NE(said.find("script: line 3: tap 9.9"), std::string::npos) << said;
    EXPECT_NE(said.find("unicycle: 2 script lines could not be run"), std::string::npos) << said;
}

// 1e-45 lies below the smallest normal float and rounds to the smallest denormal. Functions such
// as strtof may report a range error for such a value, yet the line must count as valid, hence
// kExitOk.
TEST_F(HeadlessLaunchTest, StoresAFloatTooSmallForANormalOne) {
    ASSERT_EQ(run({"store probe_best float 1e-45", "wait 1"}), kExitOk);
    EXPECT_EQ(ProbeApp::current->bestAtLaunch, std::numeric_limits<float>::denorm_min());
    // The trace shows the float that was stored, with nine significant digits, and not the text of
    // the script.
    EXPECT_EQ(traceWith(R"("event":"store")"),
              std::vector<std::string>{
                  R"({"frame":0,"event":"store","key":"probe_best","kind":"float","value":1.40129846e-45})"});
}

// The clock runs on frames, not on real time, and is read in milliseconds. After 120 frames of
// 1/60 s it shows 2000; after 121 it is 2016.67, rounded to 2017, where cutting off the fraction
// would give 2016.
TEST_F(HeadlessLaunchTest, TheHostsClockCountsTheFrames) {
    ASSERT_EQ(run({"key back", "wait 120", "key back", "wait 1", "key back"}), kExitOk);
    EXPECT_EQ(ProbeApp::current->backUptimes, (std::vector<long long>{0, 2000, 2017}));
}

// The probe quits when the back key is released, at frame 2. That leaves "wait 5", "screenshot
// late" and "bogus", the 3 lines of the message, and the run stops there although 100 frames were
// asked for.
TEST_F(HeadlessLaunchTest, AGameThatQuitsEndsTheRunAfterThatFrame) {
    options.frames = 100;
    ::testing::internal::CaptureStderr();
    const int status =
        run({"wait 2", "key back", "wait 5", "screenshot late", "bogus"}, testing::makeQuittingProbeApp);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, kExitGameQuitEarly);
    EXPECT_NE(said.find("unicycle: the game quit at frame 2; 3 script lines were not run\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(ProbeApp::current->updates, 2);
    EXPECT_EQ(ProbeApp::current->keys, (std::vector<std::string>{"back down", "back up"}));
    EXPECT_TRUE(traceWith(R"("event":"screenshot")").empty());
    EXPECT_TRUE(traceWith(R"("event":"error")").empty()) << "the lines after the quit are not played";
}

// What makes a quit early is script lines left over, not frames: here none are left, so the status
// is kExitOk even though just 2 of the 100 frames ran.
TEST_F(HeadlessLaunchTest, AQuitOnTheScriptsLastLineIsTheRunsEnd) {
    options.frames = 100;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run({"wait 2", "key back"}, testing::makeQuittingProbeApp), kExitOk);
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("the game quit"), std::string::npos);
    EXPECT_EQ(ProbeApp::current->updates, 2);
}

TEST_F(HeadlessLaunchTest, ExitStatusSaysWhatWentWrong) {
    EXPECT_EQ(run({"wait 1"}, testing::makeFailingProbeApp), kExitLaunchFailed);
    // launch() is called directly from here on, because run() with lines would write a script and
    // replace this path.
    options.script = (dir / "missing.txt").string();
    EXPECT_EQ(launch(options, testing::makeProbeApp), kExitBadArguments);
    // Cleared so that the missing script cannot be the reason for the next refusal; what remains
    // is a trace file whose folder does not exist.
    options.script.clear();
    options.trace = (dir / "no-such-folder" / "trace.jsonl").string();
    EXPECT_EQ(launch(options, testing::makeProbeApp), kExitBadArguments);
}

TEST_F(HeadlessLaunchTest, AWindowThatCannotOpenEndsTheLaunchAndSaysWhy) {
    // SDL takes its video driver from this variable, so the test has the same outcome on a machine
    // with a display as on one without.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    options.headless = false;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run({}), kExitLaunchFailed);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(
        said.find("unicycle: no window could be opened (only SDL's dummy video driver); --headless plays "
                  "without one\n"),
        std::string::npos)
        << said;
    EXPECT_TRUE(traceWith(R"("event":"screenshot")").empty()) << "nothing was played headless instead";
}

TEST_F(HeadlessLaunchTest, WithoutADataFolderAHeadlessRunPlaysOnAFreshOneOfItsOwn) {
    // The fresh folders are made in the temporary folder, here the test's own.
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied into a string, because a later setenv may change or free the text that getenv pointed
    // to.
    const std::string savedTmp = oldTmp ? oldTmp : "";
    setenv("TMPDIR", dir.c_str(), 1);
    // An empty data folder asks for a fresh one, and with the screenshot folder empty too the
    // shots are put in it.
    options.dataDir.clear();
    options.screenshotDir.clear();
    for (int i = 0; i < 2; ++i) {
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(run({"store probe_best float 7", "wait 1", "screenshot shot"}), kExitOk);
        const std::string said = ::testing::internal::GetCapturedStdout();
        const std::string lead = "unicycle: playing on a fresh data folder, ";
        const std::size_t at = said.find(lead);
        ASSERT_NE(at, std::string::npos) << said;
        // The path is cut out of the message: it starts right after the lead and ends before the
        // next space.
        const fs::path fresh =
            said.substr(at + lead.size(), said.find(' ', at + lead.size()) - at - lead.size());
        SCOPED_TRACE(fresh.string());
        EXPECT_EQ(fresh.parent_path(), dir);
        EXPECT_FLOAT_EQ(ProbeApp::current->bestAtLaunch, 7.0f) << "the store lines went into that folder";
        EXPECT_TRUE(fs::exists(fresh / "shot.png")) << "screenshots go there too";
        // After the first run there are script.txt, trace.jsonl and one fresh folder, 3 entries;
        // the second run rewrites the two files and adds a folder, which makes 4.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3 + i)
            << "a folder of its own for each run, beside the script and the trace";
    }
    // TMPDIR belongs to the whole process. If it was not set before, it is removed again, since an
    // empty value is not the same as none.
    if (oldTmp) {
        setenv("TMPDIR", savedTmp.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

// A recording made at 640x1136: replayed, it takes that size, and refuses another or the
// autopilot. Replayed with --record, it records again, and that heading names the size it ran at.
TEST_F(HeadlessLaunchTest, ARecordingReplaysAtItsOwnSizeOrNotAtAll) {
    struct Case {
        const char* name;
        bool sizeGiven;
        int width, height;
        bool autopilot;
        int status;
        const char* said;
    };
    // The first case leaves the width and height at 640x960 but says they were not given, so the
    // recorded 640x1136 wins. The third gives the same numbers as an explicit wish, and that is
    // refused.
    const Case cases[] = {
        {"its own size taken", false, 640, 960, false, kExitOk, ""},
        {"its own size given", true, 640, 1136, false, kExitOk, ""},
        {"another size", true, 640, 960, false, kExitBadArguments,
         "was recorded at 640x1136; at --size 640x960 it would ride another run\n"},
        {"the autopilot too", false, 640, 960, true, kExitBadArguments,
         "--autopilot would ride another run\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.sizeGiven = c.sizeGiven;
        options.width = c.width;
        options.height = c.height;
        options.autopilot = c.autopilot;
        options.record = (dir / "again.script").string();
        // The cases share one file name; a recording left by an accepted case would make a refused
        // one look as if it had recorded.
        fs::remove(options.record);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run({"# recorded by unicycle --record; replay with",
                       "# unicycle --headless --size 640x1136 --script FILE, from the data folder the run "
                       "started with",
                       "wait 2"}),
                  c.status);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // Opening for reading does not create the file, so the check for its absence below still
        // holds.
        std::ifstream again(options.record);
        std::string heading;
        // The first heading line is read and overwritten by the second, the one that names the
        // size.
        std::getline(again, heading);
        std::getline(again, heading);
        if (c.status == kExitOk) {
            EXPECT_EQ(heading.rfind("# unicycle --headless --size 640x1136 ", 0), 0u) << heading;
        } else {
            EXPECT_FALSE(fs::exists(options.record)) << "refused before anything ran";
        }
    }
}

// Without an assets option the root is the project's folder; a given folder replaces it, and one
// that does not exist is refused as a bad argument.
TEST_F(HeadlessLaunchTest, TheAssetFolderGivenOrTheProjectsIsTheResourceRoot) {
    options.frames = 1;
    ASSERT_EQ(run({}), kExitOk);
    EXPECT_EQ(fs::path(spoke::ResourcePaths::shared().root()), fs::path(TEST_ASSETS));

    options.assetsDir = (dir / "assets").string();
    fs::create_directories(options.assetsDir);
    ASSERT_EQ(run({}), kExitOk);
    EXPECT_EQ(spoke::ResourcePaths::shared().root(), options.assetsDir);

    options.assetsDir = (dir / "no-such-folder").string();
    EXPECT_EQ(run({}), kExitBadArguments);
    // The resource root is shared by the whole process, so it is put back for the tests that run
    // after this one.
    spoke::ResourcePaths::shared().setRoot(TEST_ASSETS);
}

// parseOptions takes the arguments without the program's name and reports trouble in the error
// text, which is empty on success.
TEST(CommandLineTest, ReadsEveryOption) {
    ParsedOptions p = parseOptions({"--headless", "--size", "640x1136", "--script", "s.txt", "--frames", "30",
                                    "--trace", "t.jsonl", "--screenshot-dir", "shots", "--data-dir", "data",
                                    "--assets", "art", "--log", "l.txt"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.sizeGiven);
    EXPECT_EQ(p.options.log, "l.txt");
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.width, 640);
    EXPECT_EQ(p.options.height, 1136);
    EXPECT_EQ(p.options.script, "s.txt");
    EXPECT_EQ(p.options.frames, 30);
    EXPECT_EQ(p.options.trace, "t.jsonl");
    EXPECT_EQ(p.options.screenshotDir, "shots");
    EXPECT_EQ(p.options.dataDir, "data");
    EXPECT_EQ(p.options.assetsDir, "art");

    // The default size is an ordinary 640x960, so sizeGiven is what tells it from the same size
    // typed by the user. Frames of -1 stands for no count given.
    Options defaults = parseOptions({}).options;
    EXPECT_FALSE(defaults.headless);
    EXPECT_EQ(defaults.width, 640);
    EXPECT_EQ(defaults.height, 960);
    EXPECT_EQ(defaults.frames, -1);
    EXPECT_FALSE(defaults.sizeGiven);
    EXPECT_EQ(defaults.log, "");
}

TEST(CommandLineTest, DrawsEveryFrameUnlessOnlyCapturedFramesAreAsked) {
    struct Case {
        std::vector<std::string> args;
        DrawMode draw;
    };
    const Case cases[] = {
        {{"--headless"}, DrawMode::Every},
        {{"--headless", "--draw", "every"}, DrawMode::Every},
        {{"--headless", "--draw", "captured"}, DrawMode::Captured},
    };
    for (const Case& c : cases) {
        ParsedOptions p = parseOptions(c.args);
        ASSERT_EQ(p.error, "") << c.args.back();
        EXPECT_EQ(p.options.draw, c.draw) << c.args.back();
    }
    // The message repeats the refused word; a missing value is a different error from a wrong one.
    EXPECT_EQ(parseOptions({"--draw", "sometimes"}).error, "--draw wants every or captured, not sometimes");
    EXPECT_EQ(parseOptions({"--draw"}).error, "--draw needs a value");
}

// 8192 is the largest side accepted; the refused cases below start one pixel above it.
TEST(CommandLineTest, TakesTheLargestFramesAndVerbose) {
    ParsedOptions p = parseOptions({"--size", "8192x8192", "--verbose"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.width, 8192);
    EXPECT_EQ(p.options.height, 8192);
    EXPECT_TRUE(p.options.verbose);
    EXPECT_FALSE(parseOptions({}).options.verbose);
}

// A command line to refuse and the exact message expected. The name becomes part of the test's
// name, so gtest wants it unique and made of letters, digits and underscores.
struct BadArguments {
    const char* name;
    std::vector<std::string> args;
    const char* error;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BadArguments.
// Without it a failure would print the struct as raw bytes.
void PrintTo(const BadArguments& c, std::ostream* os) {
    *os << c.name;
}

class RefusedArgumentsTest : public ::testing::TestWithParam<BadArguments> {};

TEST_P(RefusedArgumentsTest, SaysWhy) {
    EXPECT_EQ(parseOptions(GetParam().args).error, GetParam().error);
}

// An unknown option is reported by its own name even when a value follows, as in "--colour red".
// The lambda at the end names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    CommandLineTest, RefusedArgumentsTest,
    ::testing::Values(
        BadArguments{"SizeWithoutHeight", {"--size", "640"}, "--size wants WIDTHxHEIGHT in pixels, not 640"},
        BadArguments{"ZeroWidth", {"--size", "0x960"}, "--size wants WIDTHxHEIGHT in pixels, not 0x960"},
        BadArguments{
            "NegativeHeight", {"--size", "640x-1"}, "--size wants WIDTHxHEIGHT in pixels, not 640x-1"},
        BadArguments{"WiderThanAnyScreen",
                     {"--size", "8193x960"},
                     "--size wants WIDTHxHEIGHT in pixels, not 8193x960"},
        BadArguments{
            "TallerThanAnyScreen", {"--size", "1x16384"}, "--size wants WIDTHxHEIGHT in pixels, not 1x16384"},
        BadArguments{"SizeWithoutValue", {"--size"}, "--size needs a value"},
        BadArguments{"DataDirWithoutValue", {"--data-dir"}, "--data-dir needs a value"},
        BadArguments{"NegativeFrames", {"--frames", "-2"}, "--frames wants a count, not -2"},
        BadArguments{"WordForFrames", {"--frames", "ten"}, "--frames wants a count, not ten"},
        BadArguments{"UnknownOptionAlone", {"--bogus"}, "unknown option --bogus"},
        BadArguments{"UnknownOptionWithAValue", {"--colour", "red"}, "unknown option --colour"},
        BadArguments{"UnknownOptionAfterAFlag", {"--headless", "--bogus"}, "unknown option --bogus"},
        BadArguments{"StrayWord", {"stray"}, "unknown argument stray"},
        // An empty folder would mean the player's own settings folder.
        BadArguments{
            "EmptyDataDir", {"--headless", "--data-dir", ""}, "--data-dir wants a folder, not an empty text"},
        BadArguments{"EmptyLog", {"--log", ""}, "--log wants a file, not an empty text"},
        BadArguments{"ScriptInAWindow", {"--script", "s.txt"}, "--script needs --headless"}),
    [](const ::testing::TestParamInfo<BadArguments>& info) { return std::string(info.param.name); });

// Goes through the entry point that takes argc and argv, program name included, to check that a
// parse error becomes an exit status.
TEST(CommandLineTest, ABadCommandLineExitsWithBadArguments) {
    std::vector<std::string> argv = {"unicycle", "--size", "big"};
    // The pointers lead into the strings of argv, which must not be changed or destroyed while raw
    // is in use.
    std::vector<char*> raw;
    for (std::string& a : argv)
        raw.push_back(a.data());
    EXPECT_EQ(launchFromCommandLine(static_cast<int>(raw.size()), raw.data(), testing::makeProbeApp),
              kExitBadArguments);
}

} // namespace
} // namespace launcher
