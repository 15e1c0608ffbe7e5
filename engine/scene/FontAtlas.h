#pragma once
#include "base/Geometry.h"
#include "base/Object.h"
#include "base/Ref.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace spoke {

class FontFace;
class Texture;

// One TrueType font at one pixel size and the glyphs it has drawn so far. Each glyph is
// rasterised once, when first asked for, white with its coverage in alpha, into a page of an
// RGBA texture; every label of that font and size draws from the same pages, so their quads
// batch together. A full page is followed by another.
class FontAtlas : public Object {
  public:
    // Where a glyph's bitmap is and how it sits on the baseline, in pixels.
    struct Glyph {
        Texture* page = nullptr; // null: nothing to draw (a space)
        Rect uv;                 // on the page, 0..1, origin top-left
        float left = 0;          // bitmap's left edge, right of the pen
        float top = 0;           // bitmap's top edge, above the baseline
        float width = 0, height = 0;
        float advance = 0;
        int minX = 0, maxX = 0, minY = 0, maxY = 0; // the font's own metrics
    };

    // Opens the font file (a full path) at the pixel size; null (with a log line naming
    // `name`) when it is missing or malformed.
    static FontAtlas* open(const std::string& path, const std::string& name, int pixelSize);
    ~FontAtlas() override;

    // The glyph, rasterised on first use; null when the font has none for the code point.
    const Glyph* glyph(char32_t codePoint) {
        // Inline for the ASCII glyphs asked for before: a layout asks for each of its glyphs.
        if (codePoint < kAscii && asciiGlyphs_[codePoint])
            return asciiGlyphs_[codePoint]->exists ? &asciiGlyphs_[codePoint]->glyph : nullptr;
        return findGlyph(codePoint);
    }
    // Kerning between two neighbouring code points in pixels; 0 when the font has none.
    int kerning(char32_t left, char32_t right) const {
        if (left < kAscii && right < kAscii && asciiKerning_[left * kAscii + right] != kUnknownKerning)
            return asciiKerning_[left * kAscii + right];
        return askKerning(left, right);
    }

    const std::string& name() const { return name_; }
    int pixelSize() const { return pixelSize_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int lineSkip() const { return lineSkip_; }
    std::size_t pageCount() const { return pages_.size(); }
    Texture* page(std::size_t index) const { return pages_[index].get(); }
    // Number of glyphs rasterised since the atlas was opened.
    uint64_t rasterisedGlyphCount() const { return rasterised_; }

  private:
    FontAtlas(std::unique_ptr<FontFace> face, std::string name, int pixelSize);
    const Glyph* findGlyph(char32_t codePoint);
    int askKerning(char32_t left, char32_t right) const;
    bool rasterise(char32_t codePoint, Glyph& glyph);
    bool reserve(int width, int height, int& x, int& y);
    bool addPage();

    std::unique_ptr<FontFace> face_;
    std::string name_;
    int pixelSize_;
    int ascent_, descent_, lineSkip_;
    int pageSide_;
    struct Entry {
        Glyph glyph;
        bool exists = false;
    };
    std::unordered_map<char32_t, Entry> glyphs_;
    // Kerning of pairs of ASCII code points, asked of the font once each.
    static constexpr char32_t kAscii = 128;
    static constexpr std::size_t kAsciiPairs = kAscii * kAscii;
    static constexpr int16_t kUnknownKerning = INT16_MIN;
    mutable std::vector<int16_t> asciiKerning_;
    // The entries of the ASCII code points asked for so far, found without hashing (a map's
    // entries stay where they are as it grows).
    std::array<const Entry*, kAscii> asciiGlyphs_{};
    std::vector<Ref<Texture>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0; // packing cursor on the last page
    uint64_t rasterised_ = 0;
};

// The font cache: atlases by font resource name and pixel size, opened on first use. A font
// that cannot be opened is logged once and stays absent.
class FontCache {
  public:
    static FontCache& shared();
    // The atlas, opened if needed; null when the font is missing or malformed.
    FontAtlas* atlas(const std::string& file, int pixelSize);
    // Drops every atlas (labels keep the ones they use) and forgets the failures.
    void clear();
    std::size_t count() const { return atlases_.size(); }

  private:
    std::map<std::pair<std::string, int>, Ref<FontAtlas>> atlases_; // null: failed to open
};

} // namespace spoke
