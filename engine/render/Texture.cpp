#include "render/Texture.h"

#include "base/Log.h"
#include "base/ResourcePaths.h"

#include <SDL.h>
#include <SDL_image.h>

namespace spoke {

Texture* Texture::createWithSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            log("texture %s: cannot convert to RGBA (%s)", name.c_str(), SDL_GetError());
            return nullptr;
        }
        surface = converted;
    }
    auto* texture = new Texture;
    texture->surface_ = surface;
    texture->name_ = name;
    texture->width_ = surface->w;
    texture->height_ = surface->h;
    return pooled(texture);
}

Texture* Texture::createFromFile(const std::string& name) {
    const std::string path = ResourcePaths::shared().resolve(name);
    if (path.empty()) {
        log("texture not found: %s", name.c_str());
        return nullptr;
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        log("texture %s cannot be read: %s", name.c_str(), IMG_GetError());
        return nullptr;
    }
    return createWithSurface(surface, name);
}

Texture::~Texture() {
    SDL_FreeSurface(surface_);
}

} // namespace spoke
