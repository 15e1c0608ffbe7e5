#include "render/TextureCache.h"

namespace spoke {

TextureCache& TextureCache::shared() {
    // Never destroyed: a texture freed at exit would tell observers that are gone already.
    static auto* cache = new TextureCache;
    return *cache;
}

Texture* TextureCache::texture(const std::string& name) {
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second.get();
    Texture* loaded = Texture::createFromFile(name);
    if (!loaded) return nullptr;
    textures_[name] = loaded;
    loaded->announce();
    return loaded;
}

bool TextureCache::contains(const std::string& name) const {
    return textures_.count(name) != 0;
}

void TextureCache::remove(const std::string& name) {
    textures_.erase(name);
}

void TextureCache::clear() {
    textures_.clear();
}

} // namespace spoke
