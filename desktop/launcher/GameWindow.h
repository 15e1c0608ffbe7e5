#pragma once
#include "render/sdl/SdlRenderer.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

namespace launcher {

// The game's window and its loop: events become touches, keys and lifecycle changes, then one
// frame runs with the measured delta, paced to the scene runner's animation interval.
class GameWindow {
  public:
    // Opens a window for a frame of `width` x `height` pixels with its renderer (accelerated when
    // the machine has a GPU that is not itself software). The window is `windowWidth` x
    // `windowHeight` when they are not 0, else the largest of the frame's shape that fits the
    // screen; it can be resized, maximised and made fullscreen (F11, Alt+Enter), and the frame is
    // drawn scaled to fit. Null, with the reason in `why`, when there is no display (SDL fails,
    // or only has a video driver that shows nothing).
    static std::unique_ptr<GameWindow> open(int width, int height, int windowWidth, int windowHeight,
                                            std::string& why);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    spoke::SdlRenderer& renderer() { return *renderer_; }
    // The frame in pixels, as the renderer draws it.
    spoke::Size framePixels() const { return renderer_->pixelSize(); }

    // Runs until the window is closed or the host finishes the game, or until `frames` frames
    // have run when it is not -1. F12 writes a screenshot into `screenshotDir` and says where.
    // `beforeFrame`, when set, runs after a frame's events with the delta the frame is about to
    // get.
    void run(long frames, const std::string& screenshotDir, const std::function<void(float dt)>& beforeFrame);

  private:
    GameWindow(SDL_Window* window, std::unique_ptr<spoke::SdlRenderer> renderer);
    void screenshot(const std::string& dir);
    void toggleFullscreen();
    void fitWithBorders();
    SDL_Window* window_;
    std::unique_ptr<spoke::SdlRenderer> renderer_;
    bool fitsBorders_ = false; // the window still waits for its borders, to fit with them
    Uint64 openedAt_ = 0;      // performance counter when the window opened
};

} // namespace launcher
