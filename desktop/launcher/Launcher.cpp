#include "launcher/Launcher.h"

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Platform.h"
#include "base/ResourcePaths.h"
#include "launcher/Autopilot.h"
#include "launcher/CapturedFrames.h"
#include "launcher/Console.h"
#include "launcher/EmbeddedJvm.h"
#include "launcher/GameWindow.h"
#include "launcher/HeadlessRun.h"
#include "launcher/HostRequests.h"
#include "launcher/InputRecorder.h"
#include "launcher/InstallLayout.h"
#include "launcher/LogRouting.h"
#include "launcher/OutputFailures.h"
#include "launcher/RecordedSize.h"
#include "launcher/StopSignals.h"
#include "launcher/TraceFile.h"
#include "runtime/Application.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "storage/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sched.h>
#include <system_error>

namespace launcher {
namespace {

// The cores this process may run on.
int coresToRunOn() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    return sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
}

// Names the window's view and the per-user settings folder.
constexpr const char* kAppName = "unicycle";
// The name of a headless run's own data folder, in the temporary folder (mkdtemp's pattern).
constexpr const char* kFreshDataFolder = "unicycle-run-XXXXXX";

// The screen the game draws on: a window, or an off-screen surface.
struct Stage {
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<spoke::SdlRenderer> offscreen;
    // Before the off-screen renderer when only captured frames are rasterised.
    std::unique_ptr<CapturedFrames> captured;
    spoke::Renderer* renderer() const {
        if (window) return &window->renderer();
        return captured ? static_cast<spoke::Renderer*>(captured.get()) : offscreen.get();
    }
};

bool readScript(const std::string& path, HeadlessPlan& plan) {
    if (path.empty()) return true;
    std::ifstream in(path);
    if (!in) return false;
    plan.script = parseScript(in);
    plan.hasScript = true;
    return true;
}

// A recording replays the run it holds only at the size it was made at and with nothing else
// touching: without --size it takes its own; another size, or the autopilot riding over its
// touches, is refused with a line that says why.
bool replaysAsRecorded(Options& o) {
    if (o.script.empty()) return true;
    std::ifstream in(o.script);
    const std::optional<FrameSize> recorded = recordedSize(in);
    if (!recorded) return true;
    if (o.autopilot) {
        std::fprintf(stderr,
                     "unicycle: %s is a recording, which holds the autopilot's touches if it had one; "
                     "--autopilot would ride another run\n",
                     o.script.c_str());
        return false;
    }
    if (!o.sizeGiven) {
        o.width = recorded->width;
        o.height = recorded->height;
        return true;
    }
    if (FrameSize{o.width, o.height} == *recorded) return true;
    std::fprintf(stderr, "unicycle: %s was recorded at %dx%d; at --size %dx%d it would ride another run\n",
                 o.script.c_str(), recorded->width, recorded->height, o.width, o.height);
    return false;
}

// A fresh folder for a headless run of its own, in $TMPDIR (or /tmp); empty when none can be made.
std::string makeFreshDataFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / kFreshDataFolder).string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// The settings folder: the one named; without one, a window plays on the player's own and a
// headless run on a fresh folder, so that a script never changes the player's settings.
// Empty when a headless run's fresh folder cannot be made.
std::string openDataFolder(const Options& o) {
    std::string folder = o.dataDir;
    if (folder.empty() && !o.headless) folder = spoke::SettingsStore::defaultDataFolder(kAppName);
    if (folder.empty()) {
        folder = makeFreshDataFolder();
        if (folder.empty()) return folder;
        consoleLine("unicycle: playing on a fresh data folder, %s (--data-dir names another)",
                    folder.c_str());
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    spoke::SettingsStore::shared().setDataFolder(folder);
    return folder;
}

// The window, or (headless) the off-screen surface; false, with a line that says why, when
// there is nothing to draw on. A window that cannot open is no reason to play headless: a
// player who asked for one would see nothing.
bool openStage(const Options& o, Stage& stage) {
    if (!o.headless) {
        std::string why;
        stage.window = GameWindow::open(o.width, o.height, o.windowWidth, o.windowHeight, why);
        if (!stage.window)
            std::fprintf(stderr, "unicycle: no window could be opened (%s); --headless plays without one\n",
                         why.c_str());
        return stage.window != nullptr;
    }
    stage.offscreen = spoke::SdlRenderer::createOffscreen(o.width, o.height);
    if (stage.offscreen && o.draw == DrawMode::Captured)
        stage.captured = std::make_unique<CapturedFrames>(*stage.offscreen);
    if (!stage.offscreen) std::fprintf(stderr, "unicycle: no surface to draw on\n");
    return stage.offscreen != nullptr;
}

// What runs just before every frame: the autopilot looks and presses, then the recorder writes
// the frame's delta (every one in a window; headless, only one that is not the usual 1/60 s).
std::function<void(float)> beforeEveryFrame(Autopilot* autopilot, InputRecorder& recorder, bool headless) {
    return [autopilot, &recorder, headless](float dt) {
        if (autopilot) autopilot->beforeFrame(dt);
        if (!headless || dt != kHeadlessFrameSeconds) recorder.delta(dt);
    };
}

// The line and the status of a run that went to its end; the worst outcome wins.
int endOfRun(const HeadlessOutcome& outcome) {
    if (outcome.failedLines > 0) {
        std::fprintf(stderr, "unicycle: %d script line%s could not be run (each is reported above)\n",
                     outcome.failedLines, outcome.failedLines == 1 ? "" : "s");
    }
    if (outcome.linesNotRun > 0) {
        std::fprintf(stderr, "unicycle: the game quit at frame %llu; %zu script line%s not run\n",
                     static_cast<unsigned long long>(outcome.quitFrame), outcome.linesNotRun,
                     outcome.linesNotRun == 1 ? " was" : "s were");
    }
    const int failedOutputs = outputFailureCount();
    if (failedOutputs > 0) {
        std::fprintf(stderr, "unicycle: %d output%s could not be written whole (each is reported above)\n",
                     failedOutputs, failedOutputs == 1 ? "" : "s");
    }
    if (const int signal = StopSignals::received()) {
        std::fprintf(stderr, "unicycle: ended by signal %d (%s)\n", signal, strsignal(signal));
        return kExitSignalled + signal;
    }
    if (failedOutputs > 0) return kExitOutputFailed;
    if (outcome.linesNotRun > 0) return kExitGameQuitEarly;
    return outcome.failedLines > 0 ? kExitScriptLinesFailed : kExitOk;
}

int runGame(const Options& o, HeadlessPlan& plan, TraceFile& trace, InputRecorder& recorder,
            void (*makeApplication)()) {
    Stage stage;
    if (!openStage(o, stage)) return kExitLaunchFailed;
    const std::string dataFolder = openDataFolder(o);
    if (dataFolder.empty()) {
        std::fprintf(stderr, "unicycle: no fresh data folder could be made (--data-dir names one)\n");
        return kExitLaunchFailed;
    }
    if (plan.screenshotDir.empty()) plan.screenshotDir = dataFolder;
    writeLeadingStores(plan.script);
    std::optional<StopSignals> stopSignals;
    if (o.headless) stopSignals.emplace();
    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    const spoke::Size frame = stage.window ? stage.window->framePixels() : spoke::Size(o.width, o.height);
    runner.setView(std::make_unique<spoke::View>(kAppName, frame));
    runner.setRenderer(stage.renderer());
    if (!o.headless) spoke::AudioEngine::shared().openSoundDevice();

    // The JVM starts on a thread of its own; the bridge calls made before it is ready wait for
    // the host. A window launches meanwhile and hands them over in the first frame the host is
    // ready; on a single core the JVM's start would hold up the launch, so there it starts once
    // the first frame is drawn. Headless, the launch waits for the host, so that every call
    // reaches it as it is made, in the order a phone has (the title enters before its music
    // starts), and every run traces alike.
    beginEmbeddedJvmStart(dataFolder, !o.headless && coresToRunOn() == 1);
    if (o.headless) finishEmbeddedJvmStart();
    makeApplication();
    spoke::Application* app = spoke::Application::instance();
    const bool launched = app && app->onLaunchFinished();
    HeadlessOutcome outcome;
    std::unique_ptr<Autopilot> autopilot;
    if (o.autopilot) autopilot = std::make_unique<Autopilot>(o.reactionMs, static_cast<uint32_t>(o.seed));
    plan.beforeFrame = beforeEveryFrame(autopilot.get(), recorder, o.headless);
    if (launched && o.headless) outcome = runHeadless(plan);
    if (launched && !o.headless) stage.window->run(o.frames, plan.screenshotDir, plan.beforeFrame);
    // What the engine does while it tears down is not part of the run.
    recorder.close();
    trace.close();
    runner.shutdown();
    stopEmbeddedJvm();
    spoke::SettingsStore::shared().flush();
    if (launched) return endOfRun(outcome);
    if (app && !app->missingAsset().empty()) {
        std::fprintf(stderr,
                     "unicycle: cannot load %s from the asset folder %s (--assets names the game's)\n",
                     app->missingAsset().c_str(), spoke::ResourcePaths::shared().root().c_str());
        return kExitBadArguments;
    }
    std::fprintf(stderr, "unicycle: the game did not launch\n");
    return kExitLaunchFailed;
}

} // namespace

int launch(const Options& options, void (*makeApplication)()) {
    // The desktop stands in for the phone: the game takes its Android paths.
    spoke::setTargetPlatform(spoke::Platform::Android);
    resetHostRequests();
    resetOutputFailures();
    LogRouting logRouting;
    if (!logRouting.route(options.verbose, options.log)) {
        std::fprintf(stderr, "unicycle: cannot write the log %s\n", options.log.c_str());
        return kExitBadArguments;
    }
    Options o = options;
    if (!replaysAsRecorded(o)) return kExitBadArguments;
    HeadlessPlan plan;
    plan.frames = o.frames;
    plan.screenshotDir = o.screenshotDir;
    if (!readScript(o.script, plan)) {
        std::fprintf(stderr, "unicycle: cannot read the script %s\n", o.script.c_str());
        return kExitBadArguments;
    }
    const std::string assets = o.assetsDir.empty() ? defaultAssetsFolder().string() : o.assetsDir;
    std::error_code error;
    if (!std::filesystem::is_directory(assets, error)) {
        std::fprintf(stderr, "unicycle: the asset folder %s is not there\n", assets.c_str());
        return kExitBadArguments;
    }
    spoke::ResourcePaths::shared().setRoot(assets);
    TraceFile trace;
    if (!o.trace.empty() && !trace.open(o.trace)) {
        std::fprintf(stderr, "unicycle: cannot write the trace %s\n", o.trace.c_str());
        return kExitBadArguments;
    }
    InputRecorder recorder;
    if (!o.record.empty() && !recorder.open(o.record, o.width, o.height)) {
        std::fprintf(stderr, "unicycle: cannot write the recording %s\n", o.record.c_str());
        return kExitBadArguments;
    }
    return runGame(o, plan, trace, recorder, makeApplication);
}

int launchFromCommandLine(int argc, char** argv, void (*makeApplication)()) {
    const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "unicycle: %s\n\n%s", parsed.error.c_str(), usageText().c_str());
        return kExitBadArguments;
    }
    if (parsed.options.help) {
        std::printf("%s", usageText().c_str());
        return kExitOk;
    }
    return launch(parsed.options, makeApplication);
}

} // namespace launcher
