/*
 * Turns decoded image files and SDL surfaces into engine textures with RGBA pixels. Loading by
 * name resolves the path, checks the PNG header, decodes, converts and copies the rows into a new
 * texture. Reloading takes the same decoding path again but refills an existing texture's buffer.
 * Each surface is owned by one step at a time and freed by the last.
 */
#include "render/sdl/SurfaceTexture.h"

#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "render/ImageHeader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace spoke {
namespace {

// The surface in RGBA; the one given is freed whatever the outcome. Null (logged) on failure.
SDL_Surface* toRgba(SDL_Surface* surface, const std::string& name) {
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // A surface already in RGBA32 is handed back itself, so only a different one is freed,
    // including after a failed conversion.
    if (rgba != surface) SDL_FreeSurface(surface);
    if (!rgba) log("texture %s: cannot convert to RGBA (%s)", name.c_str(), SDL_GetError());
    return rgba;
}

// Each side steps by its own pitch, since SDL may pad rows; `pitch` is also the bytes copied per
// row, so it must not exceed the surface's.
void copyRows(const SDL_Surface& rgba, uint8_t* to, int pitch) {
    const auto* from = static_cast<const uint8_t*>(rgba.pixels);
    for (int row = 0; row < rgba.h; ++row)
        std::memcpy(to + row * pitch, from + row * rgba.pitch, pitch);
}

// The decoded file, RGBA; null (logged) when missing or malformed.
SDL_Surface* decode(const std::string& name) {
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
    return toRgba(surface, name);
}

} // namespace

Texture* textureFromSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = toRgba(surface, name);
    if (!rgba) return nullptr;
    Texture* texture = Texture::create(rgba->w, rgba->h, Rgba{0, 0, 0, 0}, name);
    if (texture) copyRows(*rgba, texture->pixels(), texture->pitch());
    SDL_FreeSurface(rgba);
    return texture;
}

// PNG decoding is SDL_image's, so the loader lives with the rest of the SDL backend.
Texture* Texture::createFromFile(const std::string& name) {
    SDL_Surface* rgba = decode(name);
    Texture* texture = rgba ? textureFromSurface(rgba, name) : nullptr;
    // TextureUpload makes a streaming copy, whose texels can be read back, only for textures with
    // this mark.
    if (texture) texture->fromFile_ = true;
    return texture;
}

void Texture::reloadPixels() const {
    // Sized and zeroed first, so a failed decode or changed dimensions leave a transparent buffer
    // of the right size.
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * kBytesPerPixel, 0);
    SDL_Surface* rgba = decode(name_);
    if (rgba && rgba->w == width_ && rgba->h == height_)
        copyRows(*rgba, pixels_.data(), pitch());
    else if (rgba)
        log("texture %s: its file no longer holds its pixels", name_.c_str());
    if (rgba) SDL_FreeSurface(rgba);
}

} // namespace spoke
