/*
 * Implements the engine's font face on SDL2_ttf. Opening a face starts the library if needed,
 * opens the font at the requested size and passes it to an object that closes it on destruction.
 * Metrics come straight from the library, while coverage renders a glyph, trims it to its
 * non-transparent pixels and keeps just their alpha.
 */
#include "render/FontFace.h"

#include "base/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace spoke {
namespace {

bool ttfReady() {
    // The static initialiser runs once, so a failed start is remembered and logged a single time,
    // not retried for later fonts.
    static const bool ready = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        log("TrueType start-up failed: %s", TTF_GetError());
        return false;
    }();
    return ready;
}

uint8_t alphaAt(const SDL_Surface* surface, int x, int y) {
    // The pitch counts bytes, so the row is found on a byte pointer before indexing whole pixels.
    // This needs a surface with four bytes per pixel, as blended glyphs have.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    uint8_t r, g, b, a;
    SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
    return a;
}

// The smallest box holding every covered pixel; false when nothing is covered.
bool coverageBox(const SDL_Surface* surface, SDL_Rect& box) {
    // The box starts inside out, so the first covered pixel sets all four edges, and x1 still at
    // -1 means none was found. The edges are inclusive: columns 2 to 5 and rows 1 to 3 give {2, 1,
    // 4, 3}.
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

// The font face drawn by SDL2_ttf: glyphs rendered white, blended, their alpha kept.
class TtfFontFace : public FontFace {
  public:
    explicit TtfFontFace(TTF_Font* font) : font_(font) { TTF_SetFontKerning(font_, 1); }
    ~TtfFontFace() override { TTF_CloseFont(font_); }
    TtfFontFace(const TtfFontFace&) = delete;
    TtfFontFace& operator=(const TtfFontFace&) = delete;

    int ascent() const override { return TTF_FontAscent(font_); }
    int descent() const override { return TTF_FontDescent(font_); }
    int lineSkip() const override { return TTF_FontLineSkip(font_); }

    int kerning(char32_t left, char32_t right) const override {
        return TTF_GetFontKerningSizeGlyphs32(font_, left, right);
    }

    bool metrics(char32_t codePoint, GlyphMetrics& out) const override {
        if (!TTF_GlyphIsProvided32(font_, codePoint)) return false;
        TTF_GlyphMetrics32(font_, codePoint, &out.minX, &out.maxX, &out.minY, &out.maxY, &out.advance);
        return true;
    }

    bool coverage(char32_t codePoint, GlyphCoverage& out) const override {
        SDL_Surface* bitmap = TTF_RenderGlyph32_Blended(font_, codePoint, SDL_Color{255, 255, 255, 255});
        if (!bitmap) return false;
        SDL_Rect box;
        // A blank glyph such as a space has no box: the result is false and out stays untouched,
        // though metrics can still succeed for it.
        const bool covered = coverageBox(bitmap, box);
        if (covered) {
            out.left = box.x;
            out.top = box.y;
            out.width = box.w;
            out.height = box.h;
            // Rows are packed without padding: in a box 4 wide, row 2, column 1 lands at index 9.
            out.alpha.resize(static_cast<std::size_t>(box.w) * box.h);
            for (int row = 0; row < box.h; ++row)
                for (int col = 0; col < box.w; ++col)
                    out.alpha[row * box.w + col] = alphaAt(bitmap, box.x + col, box.y + row);
        }
        SDL_FreeSurface(bitmap);
        return covered;
    }

  private:
    TTF_Font* font_;
};

} // namespace

std::unique_ptr<FontFace> FontFace::open(const std::string& path, int pixelSize, std::string* error) {
    if (!ttfReady()) {
        if (error) *error = "TrueType is not running";
        return nullptr;
    }
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        if (error) *error = path.empty() ? "no file" : TTF_GetError();
        return nullptr;
    }
    return std::make_unique<TtfFontFace>(font);
}

} // namespace spoke
