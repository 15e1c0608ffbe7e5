#include "render/sdl/SurfaceTexture.h"

#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "render/ImageHeader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace spoke {

Texture* textureFromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba != surface) SDL_FreeSurface(surface);
    if (!rgba) {
        log("texture %s: cannot convert to RGBA (%s)", name.c_str(), SDL_GetError());
        return nullptr;
    }
    Texture* texture = Texture::create(rgba->w, rgba->h, Rgba{0, 0, 0, 0}, name);
    if (texture) {
        const auto* from = static_cast<const uint8_t*>(rgba->pixels);
        for (int row = 0; row < rgba->h; ++row)
            std::memcpy(texture->pixels() + row * texture->pitch(), from + row * rgba->pitch,
                        texture->pitch());
    }
    SDL_FreeSurface(rgba);
    return texture;
}

// PNG decoding is SDL_image's, so the loader lives with the rest of the SDL backend.
Texture* Texture::createFromFile(const std::string& name) {
    const std::string path = ResourcePaths::shared().resolve(name);
    if (path.empty()) {
        log("texture not found: %s", name.c_str());
        return nullptr;
    }
    if (!pngHeaderFits(path, name)) return nullptr;
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        log("texture %s cannot be read: %s", name.c_str(), IMG_GetError());
        return nullptr;
    }
    return textureFromSurface(surface, name);
}

} // namespace spoke
