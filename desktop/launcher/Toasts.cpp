/*
 * Keeps one current message and draws it as fading white text on a dark box near the bottom of the
 * frame. showToast() replaces the message under a mutex; draw() copies it out under the same lock
 * and renders after letting go, so a caller on another thread does not wait for the drawing. The
 * text texture is kept between frames and rebuilt when the message's serial or the renderer
 * changes.
 */
#include "launcher/Toasts.h"

#include <algorithm>
#include <mutex>

namespace launcher {
namespace {

struct Showing {
    std::mutex lock;
    std::string text;
    std::uint64_t since = 0;
    std::uint64_t serial = 0; // counts the messages, so a repeated one shows again
};

Showing& showing() {
    static Showing s;
    return s;
}

// A line of text is this share of the frame's height, and wraps at this share of its width.
constexpr int kLinesPerFrame = 32;
constexpr float kWrapShare = 0.8f;
// From the frame's bottom to the message's, in lines.
constexpr float kBottomLines = 4.0f;
constexpr Uint8 kBoxAlpha = 200;

} // namespace

void showToast(const std::string& text) {
    Showing& s = showing();
    std::lock_guard<std::mutex> hold(s.lock);
    s.text = text;
    s.since = SDL_GetTicks64();
    ++s.serial;
}

void resetToasts() {
    Showing& s = showing();
    std::lock_guard<std::mutex> hold(s.lock);
    s.text.clear();
    s.serial = 0;
}

ToastOverlay::ToastOverlay(std::string fontPath) : fontPath_(std::move(fontPath)) {}

ToastOverlay::~ToastOverlay() {
    if (text_) SDL_DestroyTexture(text_);
    if (font_) TTF_CloseFont(font_);
}

bool ToastOverlay::prepare(SDL_Renderer* renderer, const std::string& text, int frameWidth, int frameHeight) {
    // A 960-pixel-high frame gives 30-pixel text; below 256 pixels the floor of 8 applies.
    const int pixels = std::max(8, frameHeight / kLinesPerFrame);
    if (font_ && pixels != fontPixels_) {
        TTF_CloseFont(font_);
        font_ = nullptr;
    }
    if (!font_ && (TTF_WasInit() || TTF_Init() == 0)) font_ = TTF_OpenFont(fontPath_.c_str(), pixels);
    if (!font_) return false;
    fontPixels_ = pixels;
    if (text_) SDL_DestroyTexture(text_);
    // Null from here on, so if rendering the text fails, draw() tries again on its next call.
    text_ = nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(frameWidth * kWrapShare));
    if (!surface) return false;
    text_ = SDL_CreateTextureFromSurface(renderer, surface);
    textWidth_ = surface->w;
    textHeight_ = surface->h;
    SDL_FreeSurface(surface);
    textRenderer_ = renderer;
    return text_ != nullptr;
}

void ToastOverlay::draw(SDL_Renderer* renderer, int frameWidth, int frameHeight, std::uint64_t nowMs) {
    std::string text;
    std::uint64_t since = 0, serial = 0;
    {
        Showing& s = showing();
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.text.empty()) return;
        text = s.text;
        since = s.since;
        serial = s.serial;
    }
    // A message may be posted after the caller took nowMs; the unsigned difference would then wrap
    // to a huge age and hide it.
    const std::uint64_t age = nowMs > since ? nowMs - since : 0;
    if (age >= kShowMs) return;
    if (serial != shownSerial_ || renderer != textRenderer_ || !text_) {
        if (!prepare(renderer, text, frameWidth, frameHeight)) return;
        shownSerial_ = serial;
    }
    const std::uint64_t left = kShowMs - age;
    // Full strength until the last kFadeMs, then linear: with half of it left, fade is 0.5, the
    // box's alpha 100 and the text's 127.
    const float fade = left < kFadeMs ? static_cast<float>(left) / kFadeMs : 1.0f;
    const int pad = fontPixels_ / 2;
    // For a 640x960 frame, a 30-pixel font and 200x36 text, pad is 15 and the box is 230x66 at
    // (205, 789).
    const SDL_Rect box{(frameWidth - textWidth_) / 2 - pad,
                       frameHeight - static_cast<int>(kBottomLines * fontPixels_) - textHeight_ - pad,
                       textWidth_ + 2 * pad, textHeight_ + 2 * pad};
    SDL_BlendMode mode;
    SDL_GetRenderDrawBlendMode(renderer, &mode);
    // Without blending the box's alpha would have no effect; the caller's mode is put back after
    // the fill.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, static_cast<Uint8>(kBoxAlpha * fade));
    SDL_RenderFillRect(renderer, &box);
    SDL_SetRenderDrawBlendMode(renderer, mode);
    SDL_SetTextureAlphaMod(text_, static_cast<Uint8>(255 * fade));
    const SDL_Rect where{box.x + pad, box.y + pad, textWidth_, textHeight_};
    SDL_RenderCopy(renderer, text_, nullptr, &where);
}

} // namespace launcher
