/*
 * Keeps SDL textures in step with engine textures for one renderer. A lookup finds or makes the
 * texture's entry, picks a copy in it and uploads when that copy is untried or its version is
 * stale. Registration as a lifetime observer lets an entry go when its engine texture is
 * destroyed, so a dead pointer is not left as a key.
 */
#include "render/sdl/TextureUpload.h"

#include "base/Log.h"

#include <SDL.h>

namespace spoke {
namespace {

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // A failed query counts as software.
    return !(SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED));
}

} // namespace

TextureUpload::TextureUpload(SDL_Renderer* renderer) : renderer_(renderer), software_(isSoftware(renderer)) {
    TextureLifetime::addObserver(this);
}

TextureUpload::~TextureUpload() {
    TextureLifetime::removeObserver(this);
    for (auto& [texture, entry] : entries_)
        destroy(entry);
}

void TextureUpload::destroy(Entry& entry) {
    for (Copy& copy : entry.copies) {
        if (copy.texture) SDL_DestroyTexture(copy.texture);
        copy.texture = nullptr;
    }
}

SDL_Texture* TextureUpload::get(Texture* texture, CopyKind kind) {
    Entry& entry = entries_.try_emplace(texture).first->second;
    // On a software renderer the flags index the copies directly: tinted and stretched is 1 + 4,
    // slot 5. Otherwise slot 0 serves every kind.
    Copy& copy = entry.copies[software_ ? kind % kCopyKinds : 0];
    if (!copy.tried || copy.version != texture->version()) upload(texture, copy);
    return copy.texture;
}

void TextureUpload::textureDestroyed(const Texture* texture) {
    auto it = entries_.find(texture);
    if (it == entries_.end()) return;
    destroy(it->second);
    entries_.erase(it);
}

void TextureUpload::upload(Texture* texture, Copy& copy) {
    // Recorded before anything can fail, so a texture that SDL cannot create is attempted and
    // logged once per version rather than on each lookup.
    copy.tried = true;
    copy.version = texture->version();
    ++uploads_;
    const int width = texture->pixelWidth(), height = texture->pixelHeight();
    // A static SDL texture cannot change size, so new dimensions need a new one; at equal size
    // only the pixels are replaced.
    if (copy.texture && (copy.width != width || copy.height != height)) {
        SDL_DestroyTexture(copy.texture);
        copy.texture = nullptr;
    }
    if (!copy.texture) {
        copy.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!copy.texture) {
            log("texture upload failed: %s (%s)", texture->name().c_str(), SDL_GetError());
            return;
        }
        copy.width = width;
        copy.height = height;
        SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
        // SDL's software renderer stretches a blended linear copy through temporary surfaces,
        // and its geometry samples the nearest texel anyway: nearest there, linear on the GPU.
        SDL_SetTextureScaleMode(copy.texture, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    if (SDL_UpdateTexture(copy.texture, nullptr, texture->pixels(), texture->pitch()) != 0) {
        log("texture upload failed: %s (%s)", texture->name().c_str(), SDL_GetError());
    }
}

} // namespace spoke
