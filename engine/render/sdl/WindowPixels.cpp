#include "render/sdl/WindowPixels.h"

#include <cstdint>
#include <cstring>

namespace spoke {
namespace {

// RGBA32 holds its bytes R, G, B, A in memory; ARGB8888 and XRGB8888 hold B, G, R, A on a
// little-endian CPU and A, R, G, B on a big-endian one.
inline uint32_t argbFromRgbaBytes(uint32_t rgba) {
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN)
        return (rgba & 0xFF00FF00u) | ((rgba & 0xFFu) << 16) | ((rgba >> 16) & 0xFFu);
    return (rgba >> 8) | (rgba << 24);
}

// One row; the rows never overlap, which lets the compiler do several pixels an instruction.
void swapRedBlue(const uint8_t* __restrict from, uint8_t* __restrict to, int pixels) {
    for (int x = 0; x < pixels; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, from + x * 4, 4);
        pixel = argbFromRgbaBytes(pixel);
        std::memcpy(to + x * 4, &pixel, 4);
    }
}

} // namespace

bool isWindowFormatCopied(Uint32 format) {
    return format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_ARGB8888 ||
           format == SDL_PIXELFORMAT_RGB888;
}

bool copyToWindowFormat(const SDL_Surface& frame, Uint32 format, void* pixels, int pitch) {
    if (!isWindowFormatCopied(format)) return false;
    const auto* from = static_cast<const uint8_t*>(frame.pixels);
    auto* to = static_cast<uint8_t*>(pixels);
    const std::size_t rowBytes = static_cast<std::size_t>(frame.w) * 4;
    for (int y = 0; y < frame.h; ++y, from += frame.pitch, to += pitch) {
        if (format == SDL_PIXELFORMAT_RGBA32) {
            std::memcpy(to, from, rowBytes);
            continue;
        }
        swapRedBlue(from, to, frame.w);
    }
    return true;
}

} // namespace spoke
