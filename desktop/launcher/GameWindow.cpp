#include "launcher/GameWindow.h"

#include "base/ResourcePaths.h"
#include "launcher/Console.h"
#include "launcher/EmbeddedJvm.h"
#include "launcher/GraphicsDriver.h"
#include "launcher/HostRequests.h"
#include "launcher/OutputFailures.h"
#include "launcher/SoftwareGpu.h"
#include "launcher/Toasts.h"
#include "launcher/WindowFit.h"
#include "launcher/WindowIcon.h"
#include "launcher/WindowInput.h"
#include "runtime/SceneRunner.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace launcher {
namespace {

constexpr const char* kTitle = "Unicycle";
// While the app is in the background the loop only waits for the window to come back.
constexpr int kBackgroundWaitMs = 100;
// The host's messages are written in the game's own font.
constexpr const char* kToastFont = "fonts/Brimly_Basic.ttf";
// How long a new window waits for the window manager to name its borders: a busy desktop takes
// a while to frame a new window. Going fullscreen ends the wait.
constexpr double kBorderWaitSeconds = 10.0;

// Without a display SDL still starts, on a video driver that shows nothing.
bool hasScreen(const char* driver) {
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// F11, or Alt+Enter as on most desktop games.
bool isFullscreenKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    const SDL_Keycode sym = key.keysym.sym;
    return sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

double secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

// Where the window goes on the first screen: centred in what its panels leave free, at the size
// asked for or else the largest of the frame's shape that fits.
// `borders` is the window manager's frame around the window, once known.
SDL_Rect placeWindow(int frameWidth, int frameHeight, int windowWidth, int windowHeight,
                     const SDL_Rect& borders) {
    SDL_Rect usable{0, 0, frameWidth, frameHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    usable = SDL_Rect{usable.x + borders.x, usable.y + borders.y, usable.w - borders.w, usable.h - borders.h};
    if (windowWidth > 0) return centreWindow(windowWidth, windowHeight, usable);
    return fitWindow(frameWidth, frameHeight, usable);
}

std::unique_ptr<GameWindow> GameWindow::open(int width, int height, int windowWidth, int windowHeight,
                                             std::string& why) {
    std::optional<SoftwareGpuCheck> gpuCheck;
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER)) gpuCheck.emplace();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    if (!hasScreen(SDL_GetCurrentVideoDriver())) {
        why = std::string("only SDL's ") + SDL_GetCurrentVideoDriver() + " video driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    const SDL_Rect place = placeWindow(width, height, windowWidth, windowHeight, SDL_Rect{});
    SDL_Window* window =
        SDL_CreateWindow(kTitle, place.x, place.y, place.w, place.h,
                         SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    setWindowIcon(window);
    // On a GPU that is itself software the frame is drawn as headless runs draw it, and shown
    // by SDL's software renderer. A renderer named in SDL_RENDER_DRIVER is the one used.
    const bool softwareGpu = gpuCheck && gpuCheck->isSoftware();
    if (softwareGpu) turnOffFramebufferAcceleration();
    std::unique_ptr<spoke::SdlRenderer> renderer =
        softwareGpu ? spoke::SdlRenderer::createForSoftwareWindow(window, width, height)
                    : spoke::SdlRenderer::createForWindow(window);
    // The frame keeps its pixels at any window size: SDL scales it to fit, aspect kept, with
    // bars of the clear colour, and maps the mouse through the same scale.
    if (renderer && SDL_RenderSetLogicalSize(renderer->windowRenderer(), width, height) != 0)
        renderer.reset();
    if (!renderer) {
        why = "no renderer for the window";
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    keepGraphicsDriverLoaded();
    // Shown once its renderer is chosen: trying one may make SDL build the window anew, which a
    // shown window would do before the player's eyes.
    SDL_ShowWindow(window);
    // Game controllers are welcome, not needed: the window plays without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        consoleLine("unicycle: no game controllers (%s)", SDL_GetError());
    auto opened = std::unique_ptr<GameWindow>(new GameWindow(window, std::move(renderer)));
    opened->fitsBorders_ = windowWidth <= 0;
    opened->openedAt_ = SDL_GetPerformanceCounter();
    return opened;
}

GameWindow::GameWindow(SDL_Window* window, std::unique_ptr<spoke::SdlRenderer> renderer)
    : window_(window), renderer_(std::move(renderer)) {}

GameWindow::~GameWindow() {
    renderer_.reset();
    SDL_DestroyWindow(window_);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::run(long frames, const std::string& screenshotDir,
                     const std::function<void(float dt)>& beforeFrame) {
    spoke::SceneRunner& runner = spoke::SceneRunner::shared();
    const spoke::Size frame = framePixels();
    WindowInput input(frame);
    ToastOverlay toasts(spoke::ResourcePaths::shared().resolve(kToastFont));
    renderer_->setOverlay([&toasts, frame](SDL_Renderer* renderer) {
        toasts.draw(renderer, static_cast<int>(frame.width), static_cast<int>(frame.height),
                    SDL_GetTicks64());
    });
    Uint64 last = SDL_GetPerformanceCounter();
    bool hostMayStart = false;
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
            if (event.type == SDL_KEYDOWN && isFullscreenKey(event.key)) toggleFullscreen();
            input.handle(event);
        }
        if (quit) break;
        fitWithBorders();
        // The bridge calls that waited for the host reach it in the first frame it is ready.
        if (embeddedJvmStartEnded()) finishEmbeddedJvmStart();
        const float dt = runner.nextDelta(secondsSince(last));
        if (beforeFrame) beforeFrame(dt);
        runner.frame(dt);
        // A host whose start waits for the first frame may start now, once.
        if (!hostMayStart) {
            embeddedJvmMayStart();
            hostMayStart = true;
        }
        if (quitRequested()) break;
        last = frameStart;
        const double rest = runner.animationInterval() - secondsSince(frameStart);
        if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
    // The messages go with this run; the renderer may draw after it (a screenshot at exit).
    renderer_->setOverlay(nullptr);
}

void GameWindow::fitWithBorders() {
    // The window manager names its title bar and edges a little after the window is shown; the
    // window waits a few seconds for them, and with them it then fits the screen.
    if (!fitsBorders_) return;
    if (secondsSince(openedAt_) > kBorderWaitSeconds) {
        fitsBorders_ = false;
        return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 ||
        top + bottom + left + right == 0)
        return;
    fitsBorders_ = false;
    const spoke::Size frame = framePixels();
    const SDL_Rect place = placeWindow(static_cast<int>(frame.width), static_cast<int>(frame.height), 0, 0,
                                       SDL_Rect{left, top, left + right, top + bottom});
    SDL_SetWindowSize(window_, place.w, place.h);
    SDL_SetWindowPosition(window_, place.x, place.y);
}

void GameWindow::toggleFullscreen() {
    fitsBorders_ = false;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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
