/*
 * Fills new textures with one colour, and lets textures loaded from a file give up their pixel
 * memory until the next read.
 */
#include "render/Texture.h"

#include "base/Log.h"

#include <algorithm>

namespace spoke {

Texture* Texture::create(int width, int height, Rgba fill, const std::string& name) {
    if (width <= 0 || height <= 0) {
        log("texture %s: no pixels in %d x %d", name.c_str(), width, height);
        return nullptr;
    }
    auto* texture = new Texture;
    texture->name_ = name;
    texture->width_ = width;
    texture->height_ = height;
    // Casting the width first keeps the product out of int; 2 x 3 pixels take 24 bytes.
    texture->pixels_.resize(static_cast<std::size_t>(width) * height * kBytesPerPixel);
    for (std::size_t i = 0; i < texture->pixels_.size(); i += kBytesPerPixel) {
        texture->pixels_[i] = fill.r;
        texture->pixels_[i + 1] = fill.g;
        texture->pixels_[i + 2] = fill.b;
        texture->pixels_[i + 3] = fill.a;
    }
    return pooled(texture);
}

std::vector<uint8_t>& Texture::keptPixels() const {
    if (pixels_.empty() && fromFile_) reloadPixels();
    return pixels_;
}

void Texture::dropPixels() {
    // Swapping with an empty vector frees the storage, which clear() would keep. Other textures
    // have no file to decode again.
    if (fromFile_) std::vector<uint8_t>().swap(pixels_);
}

void Texture::addRegion(const TexelRect& region) {
    if (std::find(regions_.begin(), regions_.end(), region) == regions_.end()) regions_.push_back(region);
}

} // namespace spoke
