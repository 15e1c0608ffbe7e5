#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>

namespace launcher {

// The host's messages over the game, as a phone shows a toast: the newest one for a moment near
// the bottom of the frame. They are drawn by the window after the scene, so the scene, the trace
// and a headless run's pictures stay as they were.

// The host says something (any thread); it replaces the one showing.
void showToast(const std::string& text);
// Forgets the message showing, for a fresh launch in the same process.
void resetToasts();

// Draws the message showing, if any, into a renderer that draws the frame.
class ToastOverlay {
  public:
    // How long a message stays, and how long of that it fades out at the end.
    static constexpr std::uint64_t kShowMs = 2000;
    static constexpr std::uint64_t kFadeMs = 300;

    // `fontPath`: the TrueType font the messages are written in.
    explicit ToastOverlay(std::string fontPath);
    ~ToastOverlay();
    ToastOverlay(const ToastOverlay&) = delete;
    ToastOverlay& operator=(const ToastOverlay&) = delete;

    // `nowMs` on SDL's tick clock, as the messages' arrival times are.
    void draw(SDL_Renderer* renderer, int frameWidth, int frameHeight, std::uint64_t nowMs);

  private:
    bool prepare(SDL_Renderer* renderer, const std::string& text, int frameWidth, int frameHeight);
    std::string fontPath_;
    TTF_Font* font_ = nullptr;
    int fontPixels_ = 0;
    SDL_Texture* text_ = nullptr;
    SDL_Renderer* textRenderer_ = nullptr; // the renderer `text_` belongs to
    std::uint64_t shownSerial_ = 0;        // which message `text_` holds
    int textWidth_ = 0, textHeight_ = 0;
};

} // namespace launcher
