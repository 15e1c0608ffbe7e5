#pragma once

#include <SDL.h>

namespace launcher {

// Gives the window the game's icon ("icon/unicycle_256.png" under the asset root). A missing or
// unreadable picture leaves the window manager's default, with one log line.
void setWindowIcon(SDL_Window* window);

} // namespace launcher
