#pragma once
#include "base/Ref.h"
#include "render/Texture.h"

#include <string>
#include <unordered_map>

namespace spoke {

// The texture cache: textures by resource name, loaded on first use.
class TextureCache {
  public:
    static TextureCache& shared();
    // The texture of that name, loaded if needed; null (logged) when missing or malformed.
    Texture* texture(const std::string& name);
    bool contains(const std::string& name) const;
    void remove(const std::string& name);
    std::size_t count() const { return textures_.size(); }
    void clear();

  private:
    std::unordered_map<std::string, Ref<Texture>> textures_;
};

} // namespace spoke
