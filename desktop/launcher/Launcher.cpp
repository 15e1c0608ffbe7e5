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
#include "launcher/OutputFailures.h"
#include "launcher/StopSignals.h"
#include "launcher/TraceFile.h"
#include "runtime/Application.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "storage/SettingsStore.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace launcher {
namespace {

// Names the window's view and the per-user settings folder.
constexpr const char* kAppName = "unicycle";
constexpr const char* kDefaultScreenshotDir = "screenshots";
// A run that fell back from a window to headless shows a little of the game: five seconds,
// one screenshot a second.
constexpr long kFallbackFrames = 300;
constexpr long kFallbackScreenshotEvery = 60;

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

std::string openDataFolder(const Options& o) {
    const std::string folder =
        o.dataDir.empty() ? spoke::SettingsStore::defaultDataFolder(kAppName) : o.dataDir;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    spoke::SettingsStore::shared().setDataFolder(folder);
    return folder;
}

// The window, or (headless, or without a display) the off-screen surface. A window run that
// falls back changes `plan` to a short run with screenshots and says where they go.
bool openStage(const Options& o, Stage& stage, HeadlessPlan& plan, bool& headless) {
    headless = o.headless;
    if (!headless) {
        std::string why;
        stage.window = GameWindow::open(o.width, o.height, o.windowWidth, o.windowHeight, why);
        if (stage.window) return true;
        headless = true;
        if (plan.frames < 0) plan.frames = kFallbackFrames;
        plan.screenshotEvery = kFallbackScreenshotEvery;
        consoleLine("unicycle: no display (%s); running headless, screenshots in %s", why.c_str(),
                    std::filesystem::absolute(plan.screenshotDir).string().c_str());
    }
    stage.offscreen = spoke::SdlRenderer::createOffscreen(o.width, o.height);
    if (stage.offscreen && o.draw == DrawMode::Captured)
        stage.captured = std::make_unique<CapturedFrames>(*stage.offscreen);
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

int runGame(const Options& o, HeadlessPlan& plan, TraceFile& trace, InputRecorder& recorder,
            void (*makeApplication)()) {
    const std::string dataFolder = openDataFolder(o);
    writeLeadingStores(plan.script);
    Stage stage;
    bool headless = true;
    if (!openStage(o, stage, plan, headless)) {
        std::fprintf(stderr, "unicycle: no surface to draw on\n");
        return kExitLaunchFailed;
    }
    std::optional<StopSignals> stopSignals;
    if (headless) stopSignals.emplace();
    // A player at the window needs what went wrong, not what the code is doing.
    if (!headless && !o.verbose) spoke::setLowestLogPriority(spoke::LogPriority::Warn);
    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    const spoke::Size frame = stage.window ? stage.window->framePixels() : spoke::Size(o.width, o.height);
    runner.setView(std::make_unique<spoke::View>(kAppName, frame));
    runner.setRenderer(stage.renderer());
    if (!headless) spoke::AudioEngine::shared().openSoundDevice();

    // The JVM starts while the game launches and loads its assets; the bridge calls made
    // meanwhile wait for the host. Headless, they reach it when the launch is over, before the
    // first frame, so that every run traces them alike; a window does not wait for it.
    beginEmbeddedJvmStart(dataFolder);
    makeApplication();
    spoke::Application* app = spoke::Application::instance();
    const bool launched = app && app->onLaunchFinished();
    int failedLines = 0;
    std::unique_ptr<Autopilot> autopilot;
    if (o.autopilot) autopilot = std::make_unique<Autopilot>(o.reactionMs, static_cast<uint32_t>(o.seed));
    plan.beforeFrame = beforeEveryFrame(autopilot.get(), recorder, headless);
    if (launched) {
        if (headless) {
            finishEmbeddedJvmStart();
            failedLines = runHeadless(plan);
        } else {
            stage.window->run(o.frames, plan.screenshotDir, plan.beforeFrame);
        }
    } else {
        std::fprintf(stderr, "unicycle: the game did not launch\n");
    }
    // What the engine does while it tears down is not part of the run.
    recorder.close();
    trace.close();
    runner.shutdown();
    stopEmbeddedJvm();
    spoke::SettingsStore::shared().flush();
    spoke::setLowestLogPriority(spoke::LogPriority::Verbose);
    if (!launched) return kExitLaunchFailed;
    if (failedLines > 0) {
        std::fprintf(stderr, "unicycle: %d script line%s could not be run (each is reported above)\n",
                     failedLines, failedLines == 1 ? "" : "s");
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
    return failedLines > 0 ? kExitScriptLinesFailed : kExitOk;
}

} // namespace

int launch(const Options& o, void (*makeApplication)()) {
    // The desktop stands in for the phone: the game takes its Android paths.
    spoke::setTargetPlatform(spoke::Platform::Android);
    resetHostRequests();
    resetOutputFailures();
    HeadlessPlan plan;
    plan.frames = o.frames;
    plan.screenshotDir = o.screenshotDir.empty() ? kDefaultScreenshotDir : o.screenshotDir;
    if (!readScript(o.script, plan)) {
        std::fprintf(stderr, "unicycle: cannot read the script %s\n", o.script.c_str());
        return kExitBadArguments;
    }
    const std::string assets = o.assetsDir.empty() ? UNICYCLE_DEFAULT_ASSETS : o.assetsDir;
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
