/*
 * Sets the root and search folders of the process-wide resource lookup, then asks the shared
 * texture cache for each listed image; the folders go first because the names are bare file names
 * with no path of their own.
 */
#include "Assets.h"

#include "base/ResourcePaths.h"
#include "render/TextureCache.h"
#include "scene/SpriteFrame.h"

#include <string>
#include <vector>

namespace fuzz {
namespace {

// The folders the game looks in, in its order.
const std::vector<std::string> kSearchPaths = {"particle", "images", "data", "fonts", "sounds"};
const char* const kTextures[] = {"ending_gameimage.png", "help_gameimage.png", "main_gameimage.png",
                                 "title_gameimage.png", "ending_confetti.png"};

} // namespace

void useGameAssets() {
    spoke::ResourcePaths::shared().setRoot(FUZZ_ASSETS);
    spoke::ResourcePaths::shared().setSearchPaths(kSearchPaths);
    for (const char* name : kTextures)
        spoke::TextureCache::shared().texture(name);
}

} // namespace fuzz
