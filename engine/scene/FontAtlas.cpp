/*
 * Turns font glyphs into white texture pages with coverage in the alpha channel, one atlas for
 * each pair of file and pixel size. A lookup goes from the cache to an atlas, which rasterises a
 * glyph on first request and remembers the outcome. Rasterising reserves a cell in the last page,
 * copies the coverage there and records placement and texture coordinates. Cells are packed left
 * to right on shelves, and a new page starts when the last one has no room below.
 */
#include "scene/FontAtlas.h"

#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "render/FontFace.h"
#include "render/Texture.h"

#include <algorithm>

namespace spoke {
namespace {

constexpr int kMinPageSide = 256;
constexpr int kMaxPageSide = 2048;
// A page holds at least this many rows of glyphs, so one page serves a whole label font.
constexpr int kRowsPerPage = 10;
// Transparent pixels around each glyph, so linear filtering never picks up a neighbour.
constexpr int kPadding = 1;

// Doubles from the minimum until ten lines fit: a line skip of 40 needs 400 pixels and gets 512.
// Above 204 the maximum wins and a page holds fewer than ten lines.
int pageSideFor(int lineSkip) {
    int side = kMinPageSide;
    while (side < lineSkip * kRowsPerPage && side < kMaxPageSide)
        side *= 2;
    return side;
}

} // namespace

FontAtlas* FontAtlas::open(const std::string& path, const std::string& name, int pixelSize) {
    if (path.empty()) {
        log("font not found: %s", name.c_str());
        return nullptr;
    }
    std::string error;
    std::unique_ptr<FontFace> face = FontFace::open(path, pixelSize, &error);
    if (!face) {
        log("font unreadable: %s (%s)", name.c_str(), error.c_str());
        return nullptr;
    }
    return pooled(new FontAtlas(std::move(face), name, pixelSize));
}

// Members are initialised in the order of their declaration, so face_ must be declared before the
// metrics read from it, and lineSkip_ before pageSide_.
FontAtlas::FontAtlas(std::unique_ptr<FontFace> face, std::string name, int pixelSize)
    : face_(std::move(face)), name_(std::move(name)), pixelSize_(pixelSize), ascent_(face_->ascent()),
      descent_(face_->descent()), lineSkip_(face_->lineSkip()), pageSide_(pageSideFor(lineSkip_)) {
    asciiKerning_.assign(kAsciiPairs, kUnknownKerning);
}

FontAtlas::~FontAtlas() = default;

const FontAtlas::Glyph* FontAtlas::findGlyph(char32_t codePoint) {
    // A code point the face lacks gets an entry too, so the face is asked about it only once.
    auto [it, fresh] = glyphs_.try_emplace(codePoint);
    Entry& entry = it->second;
    if (fresh) entry.exists = rasterise(codePoint, entry.glyph);
    // Keeps the entry's address, so glyphs_ must be a container whose entries stay put as it
    // grows.
    if (codePoint < kAscii) asciiGlyphs_[codePoint] = &entry;
    return entry.exists ? &entry.glyph : nullptr;
}

int FontAtlas::askKerning(char32_t left, char32_t right) const {
    if (left >= kAscii || right >= kAscii) return face_->kerning(left, right);
    // A label whose text changes every frame asks for the same few pairs again and again.
    int16_t& known = asciiKerning_[left * kAscii + right];
    if (known == kUnknownKerning) known = static_cast<int16_t>(face_->kerning(left, right));
    return known;
}

// False means the face has no metrics for the code point. A glyph without coverage or without room
// in a page still counts as existing, so text keeps its advance.
bool FontAtlas::rasterise(char32_t codePoint, Glyph& glyph) {
    GlyphMetrics metrics;
    if (!face_->metrics(codePoint, metrics)) return false;
    glyph.minX = metrics.minX;
    glyph.maxX = metrics.maxX;
    glyph.minY = metrics.minY;
    glyph.maxY = metrics.maxY;
    glyph.advance = static_cast<float>(metrics.advance);

    GlyphCoverage cover;
    const bool covered = face_->coverage(codePoint, cover);
    ++rasterised_;
    int x = 0, y = 0;
    if (!covered || !reserve(cover.width + 2 * kPadding, cover.height + 2 * kPadding, x, y))
        return true; // advance only
    // Valid only after reserve, which may have added the page that holds this cell.
    Texture* page = pages_.back().get();
    for (int row = 0; row < cover.height; ++row) {
        uint8_t* out =
            page->pixels() + (y + kPadding + row) * page->pitch() + (x + kPadding) * Texture::kBytesPerPixel;
        for (int col = 0; col < cover.width; ++col)
            out[col * Texture::kBytesPerPixel + 3] = cover.alpha[row * cover.width + col];
    }
    page->markDirty();
    // The rendered cell starts at the pen (or left of it for an overhanging glyph) and has
    // the baseline `ascent` rows down from its top.
    glyph.page = page;
    glyph.left = static_cast<float>(cover.left + std::min(0, glyph.minX));
    glyph.top = static_cast<float>(ascent_ - cover.top);
    glyph.width = static_cast<float>(cover.width);
    glyph.height = static_cast<float>(cover.height);
    const float side = static_cast<float>(pageSide_);
    // Leaves the padding out: a cell at x 10 on a 256 pixel page starts at 11/256.
    glyph.uv = Rect((x + kPadding) / side, (y + kPadding) / side, cover.width / side, cover.height / side);
    return true;
}

bool FontAtlas::reserve(int width, int height, int& x, int& y) {
    if (width > pageSide_ || height > pageSide_) {
        log("glyph too large for the atlas: %s %d px", name_.c_str(), pixelSize_);
        return false;
    }
    if (pages_.empty() && !addPage()) return false;
    // With 250 of 256 pixels used, a cell 12 wide opens a new shelf below the tallest cell of this
    // one.
    if (shelfX_ + width > pageSide_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // The size check above guarantees that the cell fits an empty page. addPage resets the shelf
    // position, so it lands at 0, 0; earlier pages are not searched again.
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
    std::string pageName = name_ + "#" + std::to_string(pixelSize_) + "/" + std::to_string(pages_.size());
    // White everywhere, so filtering at a glyph's edge blends towards white, not black.
    Texture* page = Texture::create(pageSide_, pageSide_, Rgba{255, 255, 255, 0}, pageName);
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
        // A failed open is stored as null, so a missing font is not looked up or logged again
        // until clear.
        it = atlases_.emplace(std::move(key), Ref<FontAtlas>(opened)).first;
    }
    return it->second.get();
}

void FontCache::clear() {
    atlases_.clear();
}

} // namespace spoke
