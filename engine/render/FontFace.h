#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace spoke {

// A glyph's metrics in pixels, as the font gives them.
struct GlyphMetrics {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    int advance = 0;
};

// A glyph's coverage: one alpha byte a pixel, rows from the top, cut to the smallest box that
// holds every covered pixel. (left, top) is that box's corner in the cell the font draws the
// glyph in, whose baseline lies `ascent` rows below its top.
struct GlyphCoverage {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> alpha;
};

// One TrueType font at one pixel size, with kerning on.
class FontFace {
  public:
    // Opens the font file (a full path); null when it is missing or malformed, with the reason
    // in `error` when one is given. Defined by the SDL backend, in render/sdl/TtfFontFace.cpp.
    static std::unique_ptr<FontFace> open(const std::string& path, int pixelSize,
                                          std::string* error = nullptr);
    virtual ~FontFace() = default;

    virtual int ascent() const = 0;
    virtual int descent() const = 0;
    virtual int lineSkip() const = 0;
    // Kerning between two neighbouring code points in pixels; 0 when the font has none.
    virtual int kerning(char32_t left, char32_t right) const = 0;
    // False when the font has no glyph for the code point.
    virtual bool metrics(char32_t codePoint, GlyphMetrics& out) const = 0;
    // False when the glyph covers no pixel (a space) or cannot be drawn.
    virtual bool coverage(char32_t codePoint, GlyphCoverage& out) const = 0;
};

} // namespace spoke
