#pragma once
#include "render/Texture.h"

#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace spoke {

// A renderer's copies of engine textures: one SDL texture each, uploaded on first use and again
// whenever the texture's version changes, dropped as soon as the texture is destroyed.
class TextureUpload : public TextureObserver {
  public:
    explicit TextureUpload(SDL_Renderer* renderer);
    ~TextureUpload();
    TextureUpload(const TextureUpload&) = delete;
    TextureUpload& operator=(const TextureUpload&) = delete;

    // The SDL copy of the texture, uploaded if needed; null (logged once a version) on failure.
    SDL_Texture* get(Texture* texture);
    // True when the texture has been seen (and not destroyed since).
    bool has(const Texture* texture) const { return entries_.count(texture) != 0; }
    // Number of textures that have a copy.
    std::size_t size() const { return entries_.size(); }
    // Number of uploads made so far (first ones and re-uploads).
    uint64_t uploadCount() const { return uploads_; }

    void textureDestroyed(const Texture* texture) override;

  private:
    struct Entry {
        SDL_Texture* copy = nullptr;
        uint32_t version = 0;
        int width = 0, height = 0;
    };
    void upload(Texture* texture, Entry& entry);

    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, Entry> entries_;
    uint64_t uploads_ = 0;
};

} // namespace spoke
