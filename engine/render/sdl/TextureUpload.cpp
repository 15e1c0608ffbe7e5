#include "render/sdl/TextureUpload.h"

#include "base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace spoke {
namespace {

bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // A failed query counts as software.
    return !(SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED));
}

} // namespace

// The texels of a texture as the renderer reads them: its own pixels while it has them, else
// (a file's texture in a window on the software renderer) the whole SDL copy's, which that
// renderer keeps in memory and hands out without copying.
class TextureUpload::Texels {
  public:
    Texels(Texture* texture, const Copy& whole) {
        if (texture->hasPixels() || !texture->isFromFile() || !whole.streaming ||
            SDL_LockTexture(whole.texture, nullptr, reinterpret_cast<void**>(&first_), &pitch_) != 0) {
            first_ = texture->pixels();
            pitch_ = texture->pitch();
            return;
        }
        locked_ = whole.texture;
    }
    ~Texels() {
        if (locked_) SDL_UnlockTexture(locked_);
    }
    Texels(const Texels&) = delete;
    Texels& operator=(const Texels&) = delete;

    const uint8_t* at(int x, int y) const { return first_ + y * pitch_ + x * Texture::kBytesPerPixel; }
    int pitch() const { return pitch_; }

  private:
    uint8_t* first_ = nullptr;
    int pitch_ = 0;
    SDL_Texture* locked_ = nullptr;
};

TextureUpload::TextureUpload(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer), target_(target), software_(isSoftware(renderer)) {
    TextureLifetime::addObserver(this);
}

TextureUpload::~TextureUpload() {
    TextureLifetime::removeObserver(this);
    for (auto& [texture, entry] : entries_)
        destroy(entry);
}

void TextureUpload::destroy(Entry& entry) {
    if (entry.whole.texture) SDL_DestroyTexture(entry.whole.texture);
    entry.whole.texture = nullptr;
    for (RectCopy& rect : entry.rects)
        if (rect.copy.texture) SDL_DestroyTexture(rect.copy.texture);
    entry.rects.clear();
}

SDL_Texture* TextureUpload::get(Texture* texture, CopyKind kind, const SDL_Rect* source, SDL_Rect* from) {
    Entry& entry = entries_.try_emplace(texture).first->second;
    if (!software_ || kind == kPlainCopy || !source) {
        if (source && from) *from = *source;
        Copy& copy = entry.whole;
        if (!copy.tried || copy.version != texture->version()) upload(texture, copy, nullptr, true);
        return copy.texture;
    }
    auto same = [source, kind](const RectCopy& r) {
        return r.kind == kind && r.rect.x == source->x && r.rect.y == source->y && r.rect.w == source->w &&
               r.rect.h == source->h;
    };
    auto found = std::find_if(entry.rects.begin(), entry.rects.end(), same);
    if (found == entry.rects.end())
        found = entry.rects.insert(entry.rects.end(), RectCopy{*source, kind, Copy{}});
    Copy& copy = found->copy;
    if (!copy.tried || copy.version != texture->version())
        upload(texture, copy, source, (kind & kUnblended) == 0);
    if (from) *from = SDL_Rect{0, 0, source->w, source->h};
    return copy.texture;
}

bool TextureUpload::isOpaque(Texture* texture, const SDL_Rect& texels) {
    Entry& entry = entries_.try_emplace(texture).first->second;
    if (entry.opacityVersion != texture->version()) {
        entry.opacity.clear();
        entry.opacityVersion = texture->version();
    }
    for (const Opacity& known : entry.opacity)
        if (known.rect.x == texels.x && known.rect.y == texels.y && known.rect.w == texels.w &&
            known.rect.h == texels.h)
            return known.opaque;
    bool opaque = texels.x >= 0 && texels.y >= 0 && texels.x + texels.w <= texture->pixelWidth() &&
                  texels.y + texels.h <= texture->pixelHeight();
    const Texels read(texture, entry.whole);
    for (int y = texels.y; opaque && y < texels.y + texels.h; ++y) {
        const uint8_t* row = read.at(texels.x, y);
        for (int x = 0; x < texels.w; ++x)
            if (row[x * Texture::kBytesPerPixel + 3] != 255) {
                opaque = false;
                break;
            }
    }
    entry.opacity.push_back(Opacity{texels, opaque});
    return opaque;
}

void TextureUpload::textureReady(Texture* texture) {
    // An off-screen target draws blended quads from the texture's own pixels.
    if (!target_) buildBlitter(get(texture));
    if (software_) {
        for (const TexelRect& region : texture->regions()) {
            const SDL_Rect rect{region.x, region.y, region.width, region.height};
            if (isOpaque(texture, rect)) buildBlitter(get(texture, kUnblended, &rect, nullptr));
        }
    }
    // A window's renderer reads a file's texels from its whole copy from now on (the GPU one
    // never reads them again): the texture's own go.
    const Copy& whole = entries_[texture].whole;
    if (!target_ && whole.texture && (whole.streaming || !software_)) texture->dropPixels();
}

void TextureUpload::buildBlitter(SDL_Texture* copy) {
    if (!copy || !target_ || target_->w < 1 || target_->h < 1) return;
    SDL_RenderFlush(renderer_);
    uint32_t kept;
    std::memcpy(&kept, target_->pixels, sizeof kept);
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderCopy(renderer_, copy, &one, &one);
    SDL_RenderFlush(renderer_);
    std::memcpy(target_->pixels, &kept, sizeof kept);
}

void TextureUpload::textureDestroyed(const Texture* texture) {
    auto it = entries_.find(texture);
    if (it == entries_.end()) return;
    destroy(it->second);
    entries_.erase(it);
}

void TextureUpload::upload(Texture* texture, Copy& copy, const SDL_Rect* rect, bool blended) {
    copy.tried = true;
    copy.version = texture->version();
    ++uploads_;
    const int width = rect ? rect->w : texture->pixelWidth(),
              height = rect ? rect->h : texture->pixelHeight();
    if (copy.texture && (copy.width != width || copy.height != height)) {
        SDL_DestroyTexture(copy.texture);
        copy.texture = nullptr;
    }
    if (!copy.texture) {
        // A window's software renderer keeps a texture's pixels in memory as they are, and hands
        // a streaming one's out: the texture's own need not be kept beside them.
        const bool streaming = !rect && software_ && !target_ && texture->isFromFile();
        copy.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                         streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                         width, height);
        copy.streaming = streaming;
        if (!copy.texture) {
            log("texture upload failed: %s (%s)", texture->name().c_str(), SDL_GetError());
            return;
        }
        copy.width = width;
        copy.height = height;
        SDL_SetTextureBlendMode(copy.texture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        // SDL's software renderer stretches a blended linear copy through temporary surfaces,
        // and its geometry samples the nearest texel anyway: nearest there, linear on the GPU.
        SDL_SetTextureScaleMode(copy.texture, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    // A whole copy is made from the texture's pixels; a rectangle's may come from the whole copy.
    const Texels read(texture, rect ? entries_[texture].whole : Copy{});
    if (SDL_UpdateTexture(copy.texture, nullptr, read.at(rect ? rect->x : 0, rect ? rect->y : 0),
                          read.pitch()) != 0) {
        log("texture upload failed: %s (%s)", texture->name().c_str(), SDL_GetError());
    }
}

} // namespace spoke
