#pragma once
#include "render/Texture.h"

#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace spoke {

// How a copy blits: with colour modulation (a tint other than white), with alpha modulation
// (opacity below 255), stretched; any of them together. SDL's software renderer rebuilds a
// texture's blitter, allocating, each time a copy blits another way than the last one from that
// texture; so there each way gets an SDL texture of its own. A GPU renderer uses one for all.
using CopyKind = uint8_t;
constexpr CopyKind kPlainCopy = 0;
constexpr CopyKind kColourModulated = 1;
constexpr CopyKind kAlphaModulated = 2;
constexpr CopyKind kStretched = 4;
constexpr int kCopyKinds = 8;

// A renderer's copies of engine textures: SDL textures uploaded on first use and again whenever
// the texture's version changes, dropped as soon as the texture is destroyed.
class TextureUpload : public TextureObserver {
  public:
    explicit TextureUpload(SDL_Renderer* renderer);
    ~TextureUpload();
    TextureUpload(const TextureUpload&) = delete;
    TextureUpload& operator=(const TextureUpload&) = delete;

    // The SDL copy of the texture for that kind of copy (the one copy on a GPU renderer), uploaded
    // if needed; null (logged once a version) on failure.
    SDL_Texture* get(Texture* texture, CopyKind kind = kPlainCopy);
    // True when the texture has been seen (and not destroyed since).
    bool has(const Texture* texture) const { return entries_.count(texture) != 0; }
    // Number of textures that have a copy.
    std::size_t size() const { return entries_.size(); }
    // Number of uploads made so far (first ones and re-uploads).
    uint64_t uploadCount() const { return uploads_; }

    void textureDestroyed(const Texture* texture) override;

  private:
    struct Copy {
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        bool tried = false;
        int width = 0, height = 0;
    };
    struct Entry {
        Copy copies[kCopyKinds];
    };
    void upload(Texture* texture, Copy& copy);
    static void destroy(Entry& entry);

    SDL_Renderer* renderer_;
    bool software_;
    std::unordered_map<const Texture*, Entry> entries_;
    uint64_t uploads_ = 0;
};

} // namespace spoke
