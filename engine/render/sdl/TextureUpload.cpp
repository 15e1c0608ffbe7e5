#include "render/sdl/TextureUpload.h"

#include "base/Log.h"

#include <SDL.h>

namespace spoke {

TextureUpload::TextureUpload(SDL_Renderer* renderer) : renderer_(renderer) {
    TextureLifetime::addObserver(this);
}

TextureUpload::~TextureUpload() {
    TextureLifetime::removeObserver(this);
    for (auto& [texture, entry] : entries_) {
        if (entry.copy) SDL_DestroyTexture(entry.copy);
    }
}

SDL_Texture* TextureUpload::get(Texture* texture) {
    auto [it, fresh] = entries_.try_emplace(texture);
    Entry& entry = it->second;
    if (fresh || entry.version != texture->version()) upload(texture, entry);
    return entry.copy;
}

void TextureUpload::textureDestroyed(const Texture* texture) {
    auto it = entries_.find(texture);
    if (it == entries_.end()) return;
    if (it->second.copy) SDL_DestroyTexture(it->second.copy);
    entries_.erase(it);
}

void TextureUpload::upload(Texture* texture, Entry& entry) {
    entry.version = texture->version();
    ++uploads_;
    SDL_Surface* surface = texture->surface();
    if (!surface) {
        log("texture has no pixels: %s", texture->name().c_str());
        return;
    }
    if (entry.copy && (entry.width != surface->w || entry.height != surface->h)) {
        SDL_DestroyTexture(entry.copy);
        entry.copy = nullptr;
    }
    if (!entry.copy) {
        entry.copy = SDL_CreateTexture(renderer_, surface->format->format, SDL_TEXTUREACCESS_STATIC,
                                       surface->w, surface->h);
        if (!entry.copy) {
            log("texture upload failed: %s (%s)", texture->name().c_str(), SDL_GetError());
            return;
        }
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_SetTextureBlendMode(entry.copy, SDL_BLENDMODE_BLEND);
        // SDL's software renderer stretches a blended linear copy through temporary surfaces,
        // and its geometry samples the nearest texel anyway: nearest there, linear on the GPU.
        SDL_RendererInfo info{};
        const bool gpu =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
        SDL_SetTextureScaleMode(entry.copy, gpu ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    if (SDL_UpdateTexture(entry.copy, nullptr, surface->pixels, surface->pitch) != 0) {
        log("texture upload failed: %s (%s)", texture->name().c_str(), SDL_GetError());
    }
}

} // namespace spoke
