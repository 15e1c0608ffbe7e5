#pragma once
#include <SDL.h>

namespace launcher {

// Whether the window's accelerated renderer would draw on a GPU that is itself software (Mesa's
// llvmpipe, softpipe or swrast, as under Xvfb or on a machine without a GPU driver). The frame
// drawn in memory, as headless runs draw it, and shown by SDL's software renderer costs less CPU
// than such a GPU does. Tries the
// accelerated renderer once and gives it back.
bool acceleratedRendererIsSoftware(SDL_Window* window);

// Makes SDL's software renderer for a window draw straight into the window's framebuffer (no
// GPU texture in between).
void turnOffFramebufferAcceleration();

} // namespace launcher
