#pragma once
#include <SDL.h>

namespace spoke {

// True when the rectangles together cover every pixel of the area (pixels, y down); an empty
// area is covered by anything.
bool isCovered(const SDL_FRect& area, const SDL_FRect* rects, int count);

} // namespace spoke
