#include "scene/Label.h"

#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/FontAtlas.h"

#include <algorithm>
#include <cmath>

namespace spoke {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::size_t kReservedGlyphs = 16;
constexpr std::size_t kReservedLines = 4;

// Decodes one UTF-8 sequence at `i` and moves past it; a malformed byte reads as U+FFFD.
char32_t nextCodePoint(const std::string& text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + extra > text.size()) return kReplacement;
    char32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        unsigned char next = byte(i);
        if ((next & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (next & 0x3F);
        ++i;
    }
    return cp;
}

float contentScale() {
    View* view = SceneRunner::shared().view();
    return view && view->contentScale() > 0 ? view->contentScale() : 1.0f;
}

} // namespace

Label* Label::create(const std::string& text, const std::string& fontFile, float size, Size dimensions,
                     HAlign h, VAlign v) {
    auto* label = new Label();
    if (!label->initWithText(text, fontFile, size, dimensions, h, v)) {
        delete label;
        return nullptr;
    }
    return pooled(label);
}

bool Label::initWithText(const std::string& text, const std::string& fontFile, float size, Size dimensions,
                         HAlign h, VAlign v) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    config_ = FontConfig{fontFile, size};
    dimensions_ = dimensions;
    hAlign_ = h;
    vAlign_ = v;
    openFont();
    layout();
    return true;
}

Label::Label() {
    setDrawnArea(DrawnArea::Anywhere);
}

Label::~Label() = default;

void Label::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setFontConfig(const FontConfig& config) {
    config_ = config;
    openFont();
    layout();
}

void Label::setHorizontalAlignment(HAlign h) {
    hAlign_ = h;
    layout();
}

void Label::setVerticalAlignment(VAlign v) {
    vAlign_ = v;
    layout();
}

void Label::openFont() {
    const float scale = contentScale();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(config_.size * scale)));
    atlas_ = FontCache::shared().atlas(config_.file, pixelSize);
    pointsPerPixel_ = 1.0f / scale;
}

void Label::layout() {
    glyphs_.clear();
    lineWidths_.clear();
    // Room for a short text from the first layout on: a counter that gains a digit, the usual
    // way a label's text grows, then allocates nothing.
    glyphs_.reserve(std::max(text_.size(), kReservedGlyphs));
    lineWidths_.reserve(kReservedLines);
    if (!atlas_ || text_.empty()) {
        setContentSize(atlas_ ? dimensions_ : Size());
        return;
    }
    // Pen positions in pixels on each line, the first baseline at 0; placed in points below.
    FontAtlas& atlas = *atlas_;
    float pen = 0, lineRight = 0;
    uint32_t line = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < text_.size();) {
        char32_t cp = nextCodePoint(text_, i);
        if (cp == '\n') {
            lineWidths_.push_back(std::max(pen, lineRight) * pointsPerPixel_);
            pen = lineRight = 0;
            previous = 0;
            ++line;
            continue;
        }
        const FontAtlas::Glyph* glyph = atlas.glyph(cp);
        if (!glyph) continue;
        if (previous) pen += static_cast<float>(atlas.kerning(previous, cp));
        previous = cp;
        if (glyph->page) {
            Glyph placed;
            placed.quad = Rect((pen + glyph->left) * pointsPerPixel_,
                               (glyph->top - glyph->height - line * atlas.lineSkip()) * pointsPerPixel_,
                               glyph->width * pointsPerPixel_, glyph->height * pointsPerPixel_);
            placed.uv = glyph->uv;
            placed.page = glyph->page;
            placed.line = line;
            glyphs_.push_back(placed);
            lineRight = std::max(lineRight, pen + glyph->left + glyph->width);
        }
        pen += glyph->advance;
    }
    lineWidths_.push_back(std::max(pen, lineRight) * pointsPerPixel_);

    const float lineHeight = atlas.lineSkip() * pointsPerPixel_;
    const float blockHeight = lineHeight * lineWidths_.size();
    const float widest = *std::max_element(lineWidths_.begin(), lineWidths_.end());
    const Size size(dimensions_.width > 0 ? dimensions_.width : widest,
                    dimensions_.height > 0 ? dimensions_.height : blockHeight);
    float blockTop = size.height;
    if (vAlign_ == VAlign::Center) blockTop = (size.height + blockHeight) / 2;
    if (vAlign_ == VAlign::Bottom) blockTop = blockHeight;
    setContentSize(size);
    align(size.width, blockTop);
}

void Label::align(float width, float blockTop) {
    const float baseline = blockTop - atlas_->ascent() * pointsPerPixel_;
    for (Glyph& glyph : glyphs_) {
        float spare = width - lineWidths_[glyph.line];
        float shift = hAlign_ == HAlign::Left ? 0 : hAlign_ == HAlign::Center ? spare / 2 : spare;
        glyph.quad.origin = glyph.quad.origin + Vec2(shift, baseline);
    }
}

void Label::draw(DrawList& list, const Transform& world) {
    if (glyphs_.empty()) return;
    const Rgb c = displayedColour();
    const Rgba tint{c.r, c.g, c.b, displayedOpacity()};
    for (const Glyph& glyph : glyphs_) {
        const Rect& q = glyph.quad;
        const Rect& uv = glyph.uv;
        const Vertex corners[4] = {
            {world.apply(Vec2(q.minX(), q.maxY())), Vec2(uv.minX(), uv.minY()), tint},
            {world.apply(Vec2(q.maxX(), q.maxY())), Vec2(uv.maxX(), uv.minY()), tint},
            {world.apply(Vec2(q.minX(), q.minY())), Vec2(uv.minX(), uv.maxY()), tint},
            {world.apply(Vec2(q.maxX(), q.minY())), Vec2(uv.maxX(), uv.maxY()), tint},
        };
        list.addQuad(glyph.page, corners);
    }
}

} // namespace spoke
