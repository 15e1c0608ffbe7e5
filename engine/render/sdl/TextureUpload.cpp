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
    const int width = texture->pixelWidth(), height = texture->pixelHeight();
    if (entry.copy && (entry.width != width || entry.height != height)) {
        SDL_DestroyTexture(entry.copy);
        entry.copy = nullptr;
    }
    if (!entry.copy) {
        entry.copy =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!entry.copy) {
            log("texture upload failed: %s (%s)", texture->name().c_str(), SDL_GetError());
            return;
        }
        entry.width = width;
        entry.height = height;
        SDL_SetTextureBlendMode(entry.copy, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.copy, SDL_ScaleModeLinear);
    }
    if (SDL_UpdateTexture(entry.copy, nullptr, texture->pixels(), texture->pitch()) != 0) {
        log("texture upload failed: %s (%s)", texture->name().c_str(), SDL_GetError());
    }
}

} // namespace spoke
