#include "launcher/WindowFit.h"

#include <algorithm>

namespace launcher {

SDL_Rect fitWindow(int frameWidth, int frameHeight, const SDL_Rect& usable) {
    const double scale = std::min(
        {1.0, usable.w / static_cast<double>(frameWidth), usable.h / static_cast<double>(frameHeight)});
    // Rounded down, so the window never pokes out of the area by a pixel.
    const int width = std::max(1, static_cast<int>(frameWidth * scale));
    const int height = std::max(1, static_cast<int>(frameHeight * scale));
    return centreWindow(width, height, usable);
}

SDL_Rect centreWindow(int width, int height, const SDL_Rect& usable) {
    return SDL_Rect{usable.x + (usable.w - width) / 2, usable.y + (usable.h - height) / 2, width, height};
}

} // namespace launcher
