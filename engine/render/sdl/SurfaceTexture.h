#pragma once
#include "render/Texture.h"

#include <string>

struct SDL_Surface;

namespace spoke {

// A texture holding a copy of the surface's pixels (converted to RGBA if needed). Frees the
// surface, whatever the outcome; null (with a log line naming it) when it cannot be converted.
Texture* textureFromSurface(SDL_Surface* surface, const std::string& name);

} // namespace spoke
