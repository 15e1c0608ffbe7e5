#pragma once
#include "render/Texture.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>

namespace spoke {

// How a copy blits: with colour modulation (a tint other than white), with alpha modulation
// (opacity below 255), stretched, unblended (every texel and the colour opaque: software only);
// any of them together. SDL's software renderer rebuilds a texture's blitter, allocating, each
// time a copy blits another way than the last one from that texture; so there each way but the
// plain one gets SDL textures of its own, each holding only one rectangle drawn that way. A GPU
// renderer uses one texture for all.
using CopyKind = uint8_t;
constexpr CopyKind kPlainCopy = 0;
constexpr CopyKind kColourModulated = 1;
constexpr CopyKind kAlphaModulated = 2;
constexpr CopyKind kStretched = 4;
constexpr CopyKind kUnblended = 8;

// A renderer's copies of engine textures: SDL textures uploaded on first use and again whenever
// the texture's version changes, dropped as soon as the texture is destroyed.
class TextureUpload : public TextureObserver {
  public:
    // `target` is the off-screen surface the renderer draws into; null for a window.
    TextureUpload(SDL_Renderer* renderer, SDL_Surface* target);
    ~TextureUpload();
    TextureUpload(const TextureUpload&) = delete;
    TextureUpload& operator=(const TextureUpload&) = delete;

    // The SDL copy of the whole texture, uploaded if needed; null (logged once a version) on failure.
    SDL_Texture* get(Texture* texture) { return get(texture, kPlainCopy, nullptr, nullptr); }
    // The SDL texture a copy of the texels `source` draws from that way, and in `from` where
    // they lie in it: the whole texture on a GPU renderer and for a plain copy, a texture of just
    // that rectangle for the other ways on a software one.
    SDL_Texture* get(Texture* texture, CopyKind kind, const SDL_Rect* source, SDL_Rect* from);
    // True when every texel of the rectangle is opaque; worked out once a version of the texture.
    bool isOpaque(Texture* texture, const SDL_Rect& texels);
    // True when the texture has been seen (and not destroyed since).
    bool has(const Texture* texture) const { return entries_.count(texture) != 0; }
    // Number of textures that have a copy.
    std::size_t size() const { return entries_.size(); }
    // Number of uploads made so far (first ones and re-uploads).
    uint64_t uploadCount() const { return uploads_; }

    void textureDestroyed(const Texture* texture) override;
    // Uploads the whole texture and, on a software renderer, each of its regions that is opaque
    // as the unblended copy it is drawn from.
    void textureReady(Texture* texture) override;

  private:
    struct Copy {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        bool tried = false;
        // Streaming copies can be read back (SDL_LockTexture).
        bool streaming = false;
        int width = 0, height = 0;
    };
    struct RectCopy {
        SDL_Rect rect;
        CopyKind kind;
        Copy copy;
    };
    struct Opacity {
        SDL_Rect rect;
        bool opaque;
    };
    struct Entry {
        Copy whole;
        std::vector<RectCopy> rects;
        std::vector<Opacity> opacity;
        uint32_t opacityVersion = 0;
    };
    class Texels;
    // Uploads the texels of `rect` (the whole texture when null) into the copy, blended or not.
    void upload(Texture* texture, Copy& copy, const SDL_Rect* rect, bool blended);
    // Copies one texel of a new copy onto the target and puts the pixel back: SDL's software
    // renderer builds a texture's blitter (allocating) on its first copy to a surface, and this
    // one is made while the scene is built rather than on the frame the texture first shows.
    void buildBlitter(SDL_Texture* copy);
    static void destroy(Entry& entry);

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    bool software_;
    std::unordered_map<const Texture*, Entry> entries_;
    uint64_t uploads_ = 0;
};

} // namespace spoke
