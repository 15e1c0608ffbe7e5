#pragma once
#include "base/Geometry.h"
#include "base/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace spoke {

class Texture;

// A rectangle of a texture's texels, from its top-left corner.
struct TexelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TexelRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// Hears of every texture's destruction, so copies made from it (a renderer's uploads) are
// dropped before its address can be reused. The pointer must not be dereferenced.
class TextureObserver {
  public:
    virtual void textureDestroyed(const Texture* texture) = 0;
    // A texture was loaded, or learnt the rectangles it is drawn from: a renderer uploads it
    // now, while the scene that needs it is being built, rather than on the frame it first shows.
    virtual void textureReady(Texture* texture) = 0;

  protected:
    ~TextureObserver() = default;
};

// Part of every texture: tells the observers when its texture goes.
class TextureLifetime {
  public:
    explicit TextureLifetime(const Texture* owner) : owner_(owner) {}
    ~TextureLifetime();
    TextureLifetime(const TextureLifetime&) = delete;
    TextureLifetime& operator=(const TextureLifetime&) = delete;

    // Observers are told in the order they were added; adding one twice has no effect.
    static void addObserver(TextureObserver* observer);
    static void removeObserver(TextureObserver* observer);
    static void announce(Texture* texture);

  private:
    const Texture* owner_;
};

// Pixels in memory (RGBA, one byte a channel, rows from the top) that quads are drawn from.
// The renderer uploads them to the GPU (or its software target) on first use and again
// whenever the version changes, so a glyph atlas can grow while labels use it.
class Texture : public Object {
  public:
    // Every pixel the colour; null when a side is not positive.
    static Texture* create(int width, int height, Rgba fill, const std::string& name);
    // Loads a PNG by resource name; null (and a log line naming it) when missing or malformed.
    // Defined by the SDL backend, in render/sdl/SurfaceTexture.cpp.
    static Texture* createFromFile(const std::string& name);

    const std::string& name() const { return name_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    // Bytes from one row to the next.
    int pitch() const { return width_ * kBytesPerPixel; }
    // A texture whose pixels were dropped decodes its file again when they are next read.
    uint8_t* pixels() { return keptPixels().data(); }
    const uint8_t* pixels() const { return keptPixels().data(); }

    // A file's pixels never change once loaded: a renderer that holds a copy it draws and reads
    // from drops them (a sheet is megabytes), and no other texture's.
    bool isFromFile() const { return fromFile_; }
    bool hasPixels() const { return !pixels_.empty(); }
    void dropPixels();

    // Pixels changed: the renderer uploads them again before the next draw.
    void markDirty() { ++version_; }
    uint32_t version() const { return version_; }

    // The rectangles quads are drawn from (a sprite sheet's frames), each once.
    const std::vector<TexelRect>& regions() const { return regions_; }
    void addRegion(const TexelRect& region);
    // Tells the observers that the texture is ready to upload (TextureObserver::textureReady).
    void announce() { TextureLifetime::announce(this); }

    static constexpr int kBytesPerPixel = 4;

  private:
    Texture() = default;
    std::vector<uint8_t>& keptPixels() const;
    // Decodes the file into pixels_ again (transparent, logged, when it no longer can be).
    // Defined with createFromFile.
    void reloadPixels() const;

    mutable std::vector<uint8_t> pixels_;
    std::vector<TexelRect> regions_;
    std::string name_;
    int width_ = 0, height_ = 0;
    uint32_t version_ = 1;
    bool fromFile_ = false;
    TextureLifetime lifetime_{this};
};

} // namespace spoke
