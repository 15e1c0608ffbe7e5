#pragma once
#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "render/TextureCache.h"
#include "scene/SpriteFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace assets_test {

// The game's sheets and the textures their descriptions name.
struct SheetFiles {
    const char* plist;
    const char* texture;
};
inline const SheetFiles kSheets[] = {
    {"main_gameimage.plist", "main_gameimage.png"},
    {"title_gameimage.plist", "title_gameimage.png"},
    {"help_gameimage.plist", "help_gameimage.png"},
    {"ending_gameimage.plist", "ending_gameimage.png"},
};

constexpr float kContentScale = 2.0f;

// The committed assets under the game's search paths, with every sheet loaded and each log
// line kept, so a test can tell that nothing was missing or malformed.
class AssetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        spoke::setLogSink([this](const std::string&, spoke::LogPriority, const std::string& text) {
            logged_.push_back(text);
        });
        spoke::ResourcePaths::shared().setRoot(ASSETS_DIR);
        spoke::ResourcePaths::shared().setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
        for (const SheetFiles& sheet : kSheets)
            loaded_.push_back(spoke::SpriteFrameCache::shared().addSheet(sheet.plist));
    }
    void TearDown() override {
        spoke::SpriteFrameCache::shared().clear();
        spoke::TextureCache::shared().clear();
        spoke::setLogSink(nullptr);
    }

    // Size of a frame in design points; zero when the frame is missing.
    static spoke::Size pointSize(const std::string& frame) {
        spoke::SpriteFrame* f = spoke::SpriteFrameCache::shared().frame(frame);
        if (!f) return spoke::Size(0, 0);
        return spoke::Size(f->pixelRect().size.width / kContentScale,
                           f->pixelRect().size.height / kContentScale);
    }

    std::vector<bool> loaded_;
    std::vector<std::string> logged_;
};

} // namespace assets_test
