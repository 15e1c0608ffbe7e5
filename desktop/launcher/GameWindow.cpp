#include "launcher/GameWindow.h"

#include "launcher/Console.h"
#include "launcher/EmbeddedJvm.h"
#include "launcher/GraphicsDriver.h"
#include "launcher/HostRequests.h"
#include "launcher/OutputFailures.h"
#include "launcher/WindowIcon.h"
#include "launcher/WindowInput.h"
#include "runtime/SceneRunner.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace launcher {
namespace {

constexpr const char* kTitle = "Unicycle";
// While the app is in the background the loop only waits for the window to come back.
constexpr int kBackgroundWaitMs = 100;

// Without a display SDL still starts, on a video driver that shows nothing.
bool hasScreen(const char* driver) {
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

double secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

std::unique_ptr<GameWindow> GameWindow::open(int width, int height, std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    if (!hasScreen(SDL_GetCurrentVideoDriver())) {
        why = std::string("only SDL's ") + SDL_GetCurrentVideoDriver() + " video driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_SHOWN);
    if (!window) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    setWindowIcon(window);
    std::unique_ptr<spoke::SdlRenderer> renderer = spoke::SdlRenderer::createForWindow(window);
    if (!renderer) {
        why = "no renderer for the window";
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    keepGraphicsDriverLoaded();
    return std::unique_ptr<GameWindow>(new GameWindow(window, std::move(renderer)));
}

GameWindow::GameWindow(SDL_Window* window, std::unique_ptr<spoke::SdlRenderer> renderer)
    : window_(window), renderer_(std::move(renderer)) {}

GameWindow::~GameWindow() {
    renderer_.reset();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::run(long frames, const std::string& screenshotDir,
                     const std::function<void(float dt)>& beforeFrame) {
    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const spoke::Size frame = framePixels();
    WindowInput input(frame, windowWidth > 0 ? frame.width / static_cast<float>(windowWidth) : 1.0f);
    Uint64 last = SDL_GetPerformanceCounter();
    while (frames < 0 || static_cast<long>(runner.frameNumber()) < frames) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event event;
        bool quit = false;
        bool waited = input.inBackground() && SDL_WaitEventTimeout(&event, kBackgroundWaitMs);
        for (bool have = waited || SDL_PollEvent(&event); have; have = SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) quit = true;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F12 && !event.key.repeat) {
                screenshot(screenshotDir);
            }
            input.handle(event);
        }
        if (quit) return;
        // The bridge calls that waited for the host reach it in the first frame it is ready.
        if (embeddedJvmStartEnded()) finishEmbeddedJvmStart();
        const float dt = runner.nextDelta(secondsSince(last));
        if (beforeFrame) beforeFrame(dt);
        runner.frame(dt);
        if (quitRequested()) return;
        last = frameStart;
        const double rest = runner.animationInterval() - secondsSince(frameStart);
        if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
}

void GameWindow::screenshot(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    char name[48];
    std::snprintf(name, sizeof name, "window_%06llu.png",
                  static_cast<unsigned long long>(spoke::SceneRunner::shared().frameNumber()));
    const std::string file = (std::filesystem::path(dir) / name).string();
    if (renderer_->savePng(file)) {
        consoleLine("screenshot: %s", file.c_str());
    } else {
        outputFailed("screenshot: " + file + " could not be written");
    }
}

} // namespace launcher
