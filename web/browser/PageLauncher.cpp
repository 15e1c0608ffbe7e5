#include "browser/PageLauncher.h"

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Platform.h"
#include "base/ResourcePaths.h"
#include "base/Trace.h"
#include "launcher/Autopilot.h"
#include "launcher/HostRequests.h"
#include "launcher/InputRecorder.h"
#include "launcher/Launcher.h"
#include "browser/PageJni.h"
#include "browser/PageStorage.h"
#include "launcher/TraceFile.h"
#include "launcher/TreeDump.h"
#include "launcher/WindowInput.h"
#include "render/sdl/SdlRenderer.h"
#include "runtime/Application.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Scene.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace web {
namespace {

constexpr const char* kAppName = "unicycle";
constexpr const char* kTitle = "Unicycle";
// Where the page puts what it loaded before the game starts.
constexpr const char* kAssetFolder = "/assets";

// What lives as long as the page: the browser calls the frames after startPage has returned.
struct Page {
    SDL_Window* window = nullptr;
    std::unique_ptr<spoke::SdlRenderer> renderer;
    std::unique_ptr<launcher::WindowInput> input;
    std::unique_ptr<launcher::Autopilot> autopilot;
    launcher::TraceFile trace;
    launcher::InputRecorder recorder;
    double lastFrameMs = 0;
};
Page* gPage = nullptr;

EM_JS(void, gameFinished, (), {
    if (globalThis.unicycleHost) globalThis.unicycleHost.finished();
});

void runFrame(void*) {
    Page& page = *gPage;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        page.input->handle(event);
    // As on a phone, an app in the background runs no frames; the scene runner takes the time
    // away as a stall when it comes back.
    if (page.input->inBackground()) return;
    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    const double now = emscripten_get_now();
    const float dt = runner.nextDelta((now - page.lastFrameMs) / 1000);
    page.lastFrameMs = now;
    if (page.autopilot) page.autopilot->beforeFrame(dt);
    page.recorder.delta(dt);
    runner.frame(dt);
    if (!launcher::quitRequested()) return;
    emscripten_cancel_main_loop();
    closeTraceAndRecording();
    gameFinished();
}

bool openWindow(Page& page, int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "unicycle: %s\n", SDL_GetError());
        return false;
    }
    page.window = SDL_CreateWindow(kTitle, 0, 0, width, height, SDL_WINDOW_SHOWN);
    if (page.window) page.renderer = spoke::SdlRenderer::createForWindow(page.window);
    if (page.renderer) return true;
    std::fprintf(stderr, "unicycle: no renderer for the canvas (%s)\n", SDL_GetError());
    return false;
}

bool openOutputs(Page& page, const launcher::Options& o) {
    if (!o.trace.empty() && !page.trace.open(o.trace)) {
        std::fprintf(stderr, "unicycle: cannot write the trace %s\n", o.trace.c_str());
        return false;
    }
    if (!o.record.empty() && !page.recorder.open(o.record, o.width, o.height)) {
        std::fprintf(stderr, "unicycle: cannot write the recording %s\n", o.record.c_str());
        return false;
    }
    return true;
}

} // namespace

int startPage(int argc, char** argv, void (*makeApplication)()) {
    const launcher::ParsedOptions parsed =
        launcher::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "unicycle: %s\n", parsed.error.c_str());
        return launcher::kExitBadArguments;
    }
    const launcher::Options& o = parsed.options;
    // The page stands in for the phone, as the desktop does.
    spoke::setTargetPlatform(spoke::Platform::Android);
    spoke::ResourcePaths::shared().setRoot(kAssetFolder);
    gPage = new Page;
    Page& page = *gPage;
    if (!openOutputs(page, o) || !openWindow(page, o.width, o.height)) return launcher::kExitLaunchFailed;
    keepSettingsOnPage();
    if (!o.verbose) spoke::setLowestLogPriority(spoke::LogPriority::Warn);

    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    runner.setView(std::make_unique<spoke::View>(kAppName, page.renderer->pixelSize()));
    runner.setRenderer(page.renderer.get());
    // The browser keeps the sound suspended until the player first touches the page; SDL's
    // audio resumes it then.
    spoke::AudioEngine::shared().openSoundDevice();
    JNI_OnLoad(pageJavaVM(), nullptr);
    // The page's host is ready before the launch, so the launch's bridge calls reach it in the
    // order a phone's host sees them, as the desktop's host headless does.
    makeApplication();
    spoke::Application* app = spoke::Application::instance();
    const bool launched = app && app->onLaunchFinished();
    if (!launched) {
        std::fprintf(stderr, "unicycle: the game did not launch\n");
        return launcher::kExitLaunchFailed;
    }
    page.input = std::make_unique<launcher::WindowInput>(page.renderer->pixelSize());
    if (o.autopilot)
        page.autopilot = std::make_unique<launcher::Autopilot>(o.reactionMs, static_cast<uint32_t>(o.seed));
    page.lastFrameMs = emscripten_get_now();
    // Frames at the browser's own pace; main returns and the page keeps running.
    emscripten_set_main_loop_arg(runFrame, nullptr, 0, false);
    return launcher::kExitOk;
}

void closeTraceAndRecording() {
    if (!gPage) return;
    gPage->recorder.close();
    gPage->trace.close();
}

void dumpRunningScene() {
    spoke::Scene* scene = spoke::SceneRunner::shared().runningScene();
    if (scene) spoke::trace::Event("dump").addRaw("tree", launcher::dumpTree(*scene)).emit();
}

} // namespace web
