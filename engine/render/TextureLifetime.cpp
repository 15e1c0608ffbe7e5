#include "render/Texture.h"

#include <algorithm>
#include <vector>

namespace spoke {
namespace {

// Never destroyed: textures held by other process-wide caches die at exit after any ordinary
// static, and must still find the list.
std::vector<TextureObserver*>& observers() {
    static auto* list = new std::vector<TextureObserver*>;
    return *list;
}

} // namespace

TextureLifetime::~TextureLifetime() {
    for (TextureObserver* observer : observers())
        observer->textureDestroyed(owner_);
}

void TextureLifetime::addObserver(TextureObserver* observer) {
    auto& list = observers();
    if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void TextureLifetime::announce(Texture* texture) {
    for (TextureObserver* observer : observers())
        observer->textureReady(texture);
}

void TextureLifetime::removeObserver(TextureObserver* observer) {
    auto& list = observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

} // namespace spoke
