#include "scene/FontAtlas.h"

#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "render/Texture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace spoke {
namespace {

constexpr int kMinPageSide = 256;
constexpr int kMaxPageSide = 2048;
// A page holds at least this many rows of glyphs, so one page serves a whole label font.
constexpr int kRowsPerPage = 10;
// Transparent pixels around each glyph, so linear filtering never picks up a neighbour.
constexpr int kPadding = 1;

bool ttfReady() {
    static const bool ready = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        log("TrueType start-up failed: %s", TTF_GetError());
        return false;
    }();
    return ready;
}

int pageSideFor(int lineSkip) {
    int side = kMinPageSide;
    while (side < lineSkip * kRowsPerPage && side < kMaxPageSide)
        side *= 2;
    return side;
}

uint8_t alphaAt(const SDL_Surface* surface, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    uint8_t r, g, b, a;
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    return a;
}

// The smallest box holding every covered pixel; false when nothing is covered.
bool coverageBox(const SDL_Surface* surface, SDL_Rect& box) {
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(surface, x, y) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return false;
    box = SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return true;
}

} // namespace

FontAtlas* FontAtlas::open(const std::string& path, const std::string& name, int pixelSize) {
    if (!ttfReady()) return nullptr;
    if (path.empty()) {
        log("font not found: %s", name.c_str());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        log("font unreadable: %s (%s)", name.c_str(), TTF_GetError());
        return nullptr;
    }
    return pooled(new FontAtlas(font, name, pixelSize));
}

FontAtlas::FontAtlas(TTF_Font* font, std::string name, int pixelSize)
    : font_(font), name_(std::move(name)), pixelSize_(pixelSize), ascent_(TTF_FontAscent(font)),
      descent_(TTF_FontDescent(font)), lineSkip_(TTF_FontLineSkip(font)), pageSide_(pageSideFor(lineSkip_)) {
    TTF_SetFontKerning(font_, 1);
    asciiKerning_.assign(kAsciiPairs, kUnknownKerning);
}

FontAtlas::~FontAtlas() {
    TTF_CloseFont(font_);
}

const FontAtlas::Glyph* FontAtlas::glyph(char32_t codePoint) {
    auto [it, fresh] = glyphs_.try_emplace(codePoint);
    Entry& entry = it->second;
    if (fresh) entry.exists = rasterise(codePoint, entry.glyph);
    return entry.exists ? &entry.glyph : nullptr;
}

int FontAtlas::kerning(char32_t left, char32_t right) const {
    if (left >= kAscii || right >= kAscii) return TTF_GetFontKerningSizeGlyphs32(font_, left, right);
    // A label whose text changes every frame asks for the same few pairs again and again.
    int16_t& known = asciiKerning_[left * kAscii + right];
    if (known == kUnknownKerning) known = static_cast<int16_t>(TTF_GetFontKerningSizeGlyphs32(font_, left, right));
    return known;
}

bool FontAtlas::rasterise(char32_t codePoint, Glyph& glyph) {
    if (!TTF_GlyphIsProvided32(font_, codePoint)) return false;
    int advance = 0;
    TTF_GlyphMetrics32(font_, codePoint, &glyph.minX, &glyph.maxX, &glyph.minY, &glyph.maxY, &advance);
    glyph.advance = static_cast<float>(advance);

    SDL_Surface* bitmap = TTF_RenderGlyph32_Blended(font_, codePoint, SDL_Color{255, 255, 255, 255});
    ++rasterised_;
    if (!bitmap) return true; // advance only
    SDL_Rect box;
    bool covered = coverageBox(bitmap, box);
    int x = 0, y = 0;
    if (covered && reserve(box.w + 2 * kPadding, box.h + 2 * kPadding, x, y)) {
        Texture* page = pages_.back().get();
        SDL_Surface* target = page->surface();
        for (int row = 0; row < box.h; ++row) {
            auto* out = static_cast<uint8_t*>(target->pixels) + (y + kPadding + row) * target->pitch +
                        (x + kPadding) * 4;
            for (int col = 0; col < box.w; ++col)
                out[col * 4 + 3] = alphaAt(bitmap, box.x + col, box.y + row);
        }
        page->markDirty();
        // The rendered cell starts at the pen (or left of it for an overhanging glyph) and has
        // the baseline `ascent` rows down from its top.
        glyph.page = page;
        glyph.left = static_cast<float>(box.x + std::min(0, glyph.minX));
        glyph.top = static_cast<float>(ascent_ - box.y);
        glyph.width = static_cast<float>(box.w);
        glyph.height = static_cast<float>(box.h);
        const float side = static_cast<float>(pageSide_);
        glyph.uv = Rect((x + kPadding) / side, (y + kPadding) / side, box.w / side, box.h / side);
    }
    SDL_FreeSurface(bitmap);
    return true;
}

bool FontAtlas::reserve(int width, int height, int& x, int& y) {
    if (width > pageSide_ || height > pageSide_) {
        log("glyph too large for the atlas: %s %d px", name_.c_str(), pixelSize_);
        return false;
    }
    if (pages_.empty() && !addPage()) return false;
    if (shelfX_ + width > pageSide_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height > pageSide_) {
        if (!addPage()) return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

bool FontAtlas::addPage() {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, pageSide_, pageSide_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("glyph atlas page failed: %s (%s)", name_.c_str(), SDL_GetError());
        return false;
    }
    // White everywhere, so filtering at a glyph's edge blends towards white, not black.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
    std::string pageName = name_ + "#" + std::to_string(pixelSize_) + "/" + std::to_string(pages_.size());
    Texture* page = Texture::createWithSurface(surface, pageName);
    if (!page) {
        log("glyph atlas page failed: %s", pageName.c_str());
        return false;
    }
    pages_.emplace_back(page);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    return true;
}

FontCache& FontCache::shared() {
    static FontCache cache;
    return cache;
}

FontAtlas* FontCache::atlas(const std::string& file, int pixelSize) {
    auto key = std::make_pair(file, pixelSize);
    auto it = atlases_.find(key);
    if (it == atlases_.end()) {
        FontAtlas* opened = FontAtlas::open(ResourcePaths::shared().resolve(file), file, pixelSize);
        it = atlases_.emplace(std::move(key), Ref<FontAtlas>(opened)).first;
    }
    return it->second.get();
}

void FontCache::clear() {
    atlases_.clear();
}

} // namespace spoke
