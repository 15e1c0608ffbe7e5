#pragma once
#include <SDL.h>

namespace launcher {

// Where the window opens: the largest size of the frame's shape that fits the screen's usable
// area (without its panels and docks), never larger than the frame itself, centred in that area.
// A frame whose shape does not fit at any whole size still gets at least one pixel a side.
SDL_Rect fitWindow(int frameWidth, int frameHeight, const SDL_Rect& usable);

// A window of the size the player asked for, centred in the usable area (it may be larger).
SDL_Rect centreWindow(int width, int height, const SDL_Rect& usable);

} // namespace launcher
