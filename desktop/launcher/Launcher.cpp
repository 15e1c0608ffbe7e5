#include "launcher/Launcher.h"

#include "audio/AudioEngine.h"
#include "base/Platform.h"
#include "base/ResourcePaths.h"
#include "launcher/EmbeddedJvm.h"
#include "launcher/GameWindow.h"
#include "launcher/HeadlessRun.h"
#include "launcher/TraceFile.h"
#include "runtime/Application.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "storage/SettingsStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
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
    spoke::Renderer* renderer() const { return window ? &window->renderer() : offscreen.get(); }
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
        stage.window = GameWindow::open(o.width, o.height, why);
        if (stage.window) return true;
        headless = true;
        if (plan.frames < 0) plan.frames = kFallbackFrames;
        plan.screenshotEvery = kFallbackScreenshotEvery;
        std::printf("unicycle: no display (%s); running headless, screenshots in %s\n", why.c_str(),
                    std::filesystem::absolute(plan.screenshotDir).string().c_str());
        std::fflush(stdout);
    }
    stage.offscreen = spoke::SdlRenderer::createOffscreen(o.width, o.height);
    return stage.offscreen != nullptr;
}

int runGame(const Options& o, HeadlessPlan& plan, TraceFile& trace, void (*makeApplication)()) {
    const std::string dataFolder = openDataFolder(o);
    writeLeadingStores(plan.script);
    Stage stage;
    bool headless = true;
    if (!openStage(o, stage, plan, headless)) {
        std::fprintf(stderr, "unicycle: no surface to draw on\n");
        return kExitLaunchFailed;
    }
    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    const spoke::Size frame = stage.window ? stage.window->framePixels() : spoke::Size(o.width, o.height);
    runner.setView(std::make_unique<spoke::View>(kAppName, frame));
    runner.setRenderer(stage.renderer());
    if (!headless) spoke::AudioEngine::shared().openSoundDevice();

    startEmbeddedJvm(dataFolder);
    makeApplication();
    spoke::Application* app = spoke::Application::instance();
    const bool launched = app && app->onLaunchFinished();
    if (launched) {
        if (headless) {
            runHeadless(plan);
        } else {
            stage.window->run(o.frames, plan.screenshotDir);
        }
    } else {
        std::fprintf(stderr, "unicycle: the game did not launch\n");
    }
    // What the engine does while it tears down is not part of the run.
    trace.close();
    runner.shutdown();
    stopEmbeddedJvm();
    spoke::SettingsStore::shared().flush();
    return launched ? kExitOk : kExitLaunchFailed;
}

} // namespace

int launch(const Options& o, void (*makeApplication)()) {
    // The desktop stands in for the phone: the game takes its Android paths.
    spoke::setTargetPlatform(spoke::Platform::Android);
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
    return runGame(o, plan, trace, makeApplication);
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
