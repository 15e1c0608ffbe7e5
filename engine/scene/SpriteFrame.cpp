#include "scene/SpriteFrame.h"

#include "base/ClassicNumbers.h"
#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace spoke {

namespace {

struct SheetFrame {
    std::string name;
    Rect rect;
};

struct Sheet {
    std::string textureName;
    std::vector<SheetFrame> frames;
};

// The value element that follows a <key> element in a property-list dictionary, or null.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
        if (std::string(k.text().get()) == key) return k.next_sibling();
    return {};
}

// "{{x,y},{w,h}}" with whole or fractional numbers; nothing when it is not that shape or the
// size is negative.
std::optional<Rect> parseRect(const char* text) {
    float x, y, w, h;
    char end = 0;
    const ClassicNumbers classic;
    if (std::sscanf(text, " {{%f ,%f }, {%f ,%f }%c", &x, &y, &w, &h, &end) != 5 || end != '}')
        return std::nullopt;
    if (!(w >= 0 && h >= 0)) return std::nullopt;
    return Rect(x, y, w, h);
}

// Reads a sheet description; logs what is wrong with it and returns nothing when it is not a
// sheet this cache can load.
std::optional<Sheet> parseSheet(const std::string& plistName, const std::string& xml) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        log("sprite sheet %s is not valid XML: %s", plistName.c_str(), parsed.description());
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = valueOf(root, "frames");
    pugi::xml_node textureName = valueOf(valueOf(root, "metadata"), "textureFileName");
    if (std::string(frames.name()) != "dict" || std::string(textureName.name()) != "string" ||
        !*textureName.text().get()) {
        log("sprite sheet %s lacks its frames or its texture name", plistName.c_str());
        return std::nullopt;
    }

    Sheet sheet;
    sheet.textureName = textureName.text().get();
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        const std::string name = key.text().get();
        pugi::xml_node entry = key.next_sibling();
        pugi::xml_node rectText = valueOf(entry, "frame");
        if (!rectText) rectText = valueOf(entry, "textureRect");
        std::optional<Rect> rect = parseRect(rectText.text().get());
        if (name.empty() || std::string(entry.name()) != "dict" || !rect) {
            log("sprite sheet %s: frame \"%s\" is malformed", plistName.c_str(), name.c_str());
            return std::nullopt;
        }
        // Packers turn frames a quarter turn to fit them; our sheets are never packed that way.
        if (std::string(valueOf(entry, "rotated").name()) == "true" ||
            std::string(valueOf(entry, "textureRotated").name()) == "true") {
            log("sprite sheet %s: rotated frame \"%s\" is not supported", plistName.c_str(), name.c_str());
            return std::nullopt;
        }
        sheet.frames.push_back({name, *rect});
    }
    return sheet;
}

bool fitsTexture(const Rect& r, const Texture& texture) {
    return r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= texture.pixelWidth() &&
           r.maxY() <= texture.pixelHeight();
}

} // namespace

SpriteFrame* SpriteFrame::create(Texture* texture, Rect pixelRect) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame;
    texture->retain();
    frame->texture_ = texture;
    frame->rect_ = pixelRect;
    return pooled(frame);
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

Size SpriteFrame::pointSize() const {
    View* view = SceneRunner::shared().view();
    const float scale = view && view->contentScale() > 0 ? view->contentScale() : 1.0f;
    return Size(rect_.size.width / scale, rect_.size.height / scale);
}

SpriteFrameCache& SpriteFrameCache::shared() {
    // Never destroyed, like the texture cache: a texture freed at exit would tell observers
    // (a renderer's uploads) that are gone already.
    static auto* cache = new SpriteFrameCache;
    return *cache;
}

bool SpriteFrameCache::addSheet(const std::string& plistName) {
    if (hasSheet(plistName)) return true;
    std::string xml;
    if (!ResourcePaths::shared().readFile(plistName, xml)) return false;
    std::optional<Sheet> sheet = parseSheet(plistName, xml);
    if (!sheet) return false;
    const bool textureWasCached = TextureCache::shared().contains(sheet->textureName);
    Texture* texture = TextureCache::shared().texture(sheet->textureName);
    if (!texture) {
        log("sprite sheet %s: texture %s missing", plistName.c_str(), sheet->textureName.c_str());
        return false;
    }
    for (const SheetFrame& f : sheet->frames) {
        if (!fitsTexture(f.rect, *texture)) {
            log("sprite sheet %s: frame \"%s\" lies outside %s", plistName.c_str(), f.name.c_str(),
                sheet->textureName.c_str());
            // Loaded for this sheet alone: a whole sheet's pixels would stay in memory unused.
            if (!textureWasCached) TextureCache::shared().remove(sheet->textureName);
            return false;
        }
    }

    std::vector<std::string>& names = sheets_[plistName];
    for (const SheetFrame& f : sheet->frames) {
        // A name that another sheet already brought now belongs to this one, so removing the
        // older sheet leaves it alone.
        if (frames_.count(f.name)) {
            for (auto& [other, otherNames] : sheets_)
                if (other != plistName)
                    otherNames.erase(std::remove(otherNames.begin(), otherNames.end(), f.name),
                                     otherNames.end());
        }
        frames_[f.name] = SpriteFrame::create(texture, f.rect);
        names.push_back(f.name);
        texture->addRegion(TexelRect{static_cast<int>(f.rect.origin.x), static_cast<int>(f.rect.origin.y),
                                     static_cast<int>(f.rect.size.width),
                                     static_cast<int>(f.rect.size.height)});
    }
    // The sheet is loaded while its scene is built: the renderer uploads its frames now.
    texture->announce();
    return true;
}

void SpriteFrameCache::removeSheet(const std::string& plistName) {
    auto sheet = sheets_.find(plistName);
    if (sheet == sheets_.end()) return;
    for (const std::string& name : sheet->second)
        frames_.erase(name);
    sheets_.erase(sheet);
}

bool SpriteFrameCache::hasSheet(const std::string& plistName) const {
    return sheets_.count(plistName) != 0;
}

SpriteFrame* SpriteFrameCache::frame(const std::string& name) const {
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::clear() {
    frames_.clear();
    sheets_.clear();
}

} // namespace spoke
