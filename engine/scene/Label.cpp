#include "scene/Label.h"

#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace spoke {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::size_t kReservedGlyphs = 16;
constexpr std::size_t kReservedLines = 4;
// The most bytes the decoder reads for one code point.
constexpr std::size_t kLongestSequence = 4;

// How many bytes follow a UTF-8 lead byte; -1 when it leads nothing.
int extraBytes(unsigned char lead) {
    return lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
}

// Decodes one UTF-8 sequence at `i` and moves past it; a malformed byte reads as U+FFFD.
char32_t nextCodePoint(const std::string& text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = extraBytes(lead);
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

// The bytes, from the lead on, that decoding a code point may look at: its whole sequence,
// which the decoder also checks against the text's end, or the lead alone.
std::size_t bytesRead(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte < 0x80 ? 1 : 1 + static_cast<std::size_t>(std::max(0, extraBytes(byte)));
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

float contentScale() {
    View* view = SceneRunner::shared().view();
    return view && view->contentScale() > 0 ? view->contentScale() : 1.0f;
}

} // namespace

Label* Label::create(const std::string& text, const std::string& fontFile, float size, Size dimensions,
                     HAlign h, VAlign v) {
    return makePooled(new Label(), &Label::initWithText, text, fontFile, size, dimensions, h, v);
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

void Label::setText(std::string_view text) {
    const std::string_view old = text_;
    const auto differs = std::mismatch(old.begin(), old.end(), text.begin(), text.end()).first;
    if (differs == old.end() && text.size() == old.size()) return;
    const std::size_t resume = firstAlteredCodePoint(static_cast<std::size_t>(differs - old.begin()));
    // A counter's text mostly keeps its length: its bytes are copied over the old ones.
    if (text.size() == text_.size())
        std::char_traits<char>::copy(&text_[0], text.data(), text.size());
    else
        text_.assign(text.data(), text.size());
    layoutFrom(resume);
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
    pens_.clear();
    lineShifts_.clear();
    layoutFrom(0);
}

// The first code point whose decoding looks at a byte where the new text differs from the old
// one or ends: those before it decode, and are laid out, as they were.
inline std::size_t Label::firstAlteredCodePoint(std::size_t firstDifference) const {
    if (pens_.empty()) return 0;
    const auto codePoints = pens_.end() - 1; // the last pen stands past the text
    auto first = std::partition_point(pens_.begin(), codePoints, [&](const PenState& before) {
        return before.byte + kLongestSequence <= firstDifference;
    });
    while (first != codePoints && first->byte + bytesRead(text_[first->byte]) <= firstDifference)
        ++first;
    return static_cast<std::size_t>(first - pens_.begin());
}

void Label::layoutFrom(std::size_t codePoint) {
    // Room for a short text from the first layout on: a counter that gains a digit, the usual
    // way a label's text grows, then allocates nothing.
    const std::size_t room = std::max(text_.size(), kReservedGlyphs);
    glyphs_.reserve(room);
    pens_.reserve(room + 1);
    lineWidths_.reserve(kReservedLines);
    lineShifts_.reserve(kReservedLines);
    if (!atlas_ || text_.empty()) {
        pens_.clear();
        glyphs_.clear();
        lineWidths_.clear();
        lineShifts_.clear();
        setContentSize(atlas_ ? dimensions_ : Size());
        return;
    }
    const PenState start = codePoint < pens_.size() ? pens_[codePoint] : PenState();
    pens_.resize(std::min(codePoint, pens_.size()));
    glyphs_.resize(start.glyphCount);
    lineWidths_.resize(start.line);

    // Pen positions in pixels on each line, the first baseline at 0; placed in points below.
    FontAtlas& atlas = *atlas_;
    float pen = start.pen, lineRight = start.lineRight;
    uint32_t line = start.line;
    char32_t previous = start.previous;
    for (std::size_t i = start.byte; i < text_.size();) {
        addPen(static_cast<uint32_t>(i), pen, lineRight, line, previous);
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
            // Filled in place: a glyph made whole and then copied in is read back before the
            // writes that made it have landed.
            Glyph& placed = glyphs_.emplace_back();
            placed.unaligned = Rect((pen + glyph->left) * pointsPerPixel_,
                                    (glyph->top - glyph->height - line * atlas.lineSkip()) * pointsPerPixel_,
                                    glyph->width * pointsPerPixel_, glyph->height * pointsPerPixel_);
            placed.uvMin = Vec2(glyph->uv.minX(), glyph->uv.minY());
            placed.uvMax = Vec2(glyph->uv.maxX(), glyph->uv.maxY());
            placed.page = glyph->page;
            placed.line = line;
            lineRight = std::max(lineRight, pen + glyph->left + glyph->width);
        }
        pen += glyph->advance;
    }
    addPen(static_cast<uint32_t>(text_.size()), pen, lineRight, line, previous);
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
    align(start.glyphCount, size.width, blockTop);
}

// Filled in place, as glyphs are.
inline void Label::addPen(uint32_t byte, float pen, float lineRight, uint32_t line, char32_t previous) {
    PenState& state = pens_.emplace_back();
    state.byte = byte;
    state.pen = pen;
    state.lineRight = lineRight;
    state.line = line;
    state.previous = previous;
    state.glyphCount = static_cast<uint32_t>(glyphs_.size());
}

// Places the glyphs laid out again, from `firstMoved` on; all of them when a line's shift or
// the line count (and with it the baseline) changed.
inline void Label::align(std::size_t firstMoved, float width, float blockTop) {
    const float baseline = blockTop - atlas_->ascent() * pointsPerPixel_;
    bool allMove = lineShifts_.size() != lineWidths_.size();
    lineShifts_.resize(lineWidths_.size());
    for (std::size_t line = 0; line < lineWidths_.size(); ++line) {
        const float spare = width - lineWidths_[line];
        const float shift = hAlign_ == HAlign::Left ? 0 : hAlign_ == HAlign::Center ? spare / 2 : spare;
        allMove = allMove || !sameBits(shift, lineShifts_[line]);
        lineShifts_[line] = shift;
    }
    for (auto glyph = glyphs_.begin() + static_cast<std::ptrdiff_t>(allMove ? 0 : firstMoved);
         glyph != glyphs_.end(); ++glyph) {
        glyph->min = glyph->unaligned.origin + Vec2(lineShifts_[glyph->line], baseline);
        glyph->max =
            Vec2(glyph->min.x + glyph->unaligned.size.width, glyph->min.y + glyph->unaligned.size.height);
    }
}

void Label::draw(DrawList& list, const Transform& world) {
    if (glyphs_.empty()) return;
    const Rgba tint = displayedTint();
    // Placed, neither turned nor scaled, as labels mostly are: Transform::apply would give the
    // corner plus the offset, bit for bit, its products by one being exact and those by zero
    // adding a zero to a corner that layout never makes -0.
    if (world.onlyMoves()) return drawMoved(list, Vec2(world.tx, world.ty), tint);
    for (const Glyph& glyph : glyphs_) {
        const Vertex corners[4] = {
            {world.apply(Vec2(glyph.min.x, glyph.max.y)), glyph.uvMin, tint},
            {world.apply(glyph.max), Vec2(glyph.uvMax.x, glyph.uvMin.y), tint},
            {world.apply(glyph.min), Vec2(glyph.uvMin.x, glyph.uvMax.y), tint},
            {world.apply(Vec2(glyph.max.x, glyph.min.y)), glyph.uvMax, tint},
        };
        list.addQuad(glyph.page, corners);
    }
}

inline void Label::drawMoved(DrawList& list, Vec2 offset, Rgba tint) const {
    for (const Glyph& glyph : glyphs_) {
        const Vec2 min = glyph.min + offset, max = glyph.max + offset;
        if (list.isOutsideVisibleArea(min, max)) continue;
        Vertex* corners = list.appendQuad(glyph.page);
        corners[0] = {Vec2(min.x, max.y), glyph.uvMin, tint};
        corners[1] = {max, Vec2(glyph.uvMax.x, glyph.uvMin.y), tint};
        corners[2] = {min, Vec2(glyph.uvMin.x, glyph.uvMax.y), tint};
        corners[3] = {Vec2(max.x, min.y), glyph.uvMax, tint};
    }
}

} // namespace spoke
