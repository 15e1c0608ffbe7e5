#pragma once
#include <SDL.h>

namespace spoke {

// Copies a frame of RGBA pixels (SDL_PIXELFORMAT_RGBA32) into pixels of a window's format, of
// the same size: the one pass that turns a frame drawn in memory into what the window shows.
// SDL's own conversion between these formats costs several times as much. False, with nothing
// written, for a format other than RGBA32, ARGB8888 and RGB888 (XRGB8888).
bool copyToWindowFormat(const SDL_Surface& frame, Uint32 format, void* pixels, int pitch);

// True for the formats copyToWindowFormat writes.
bool isWindowFormatCopied(Uint32 format);

} // namespace spoke
