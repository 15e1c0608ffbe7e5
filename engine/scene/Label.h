#pragma once
#include "base/Ref.h"
#include "render/DrawList.h"
#include "scene/Node.h"

#include <string>
#include <string_view>
#include <vector>

namespace spoke {

class FontAtlas;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// The TrueType configuration of a label: font resource name and size in points.
struct FontConfig {
    std::string file;
    float size = 12;
};

// A line (or lines, split at '\n') of TrueType text. Glyphs are rasterised once per font and
// size into a shared glyph atlas; changing the text lays out quads again from the first code
// point the change alters on ("12.35 m" after "12.34 m" places "5 m" again). The content size
// follows the text (or is the fixed dimensions when given): the widest line by the number of
// lines times the line height. Labels are anchored at their middle by default and their colour
// is white. A font that is missing or malformed is logged with its name; the label then draws
// nothing and has no size.
class Label : public Node {
  public:
    static Label* create(const std::string& text, const std::string& fontFile, float size,
                         Size dimensions = Size(), HAlign h = HAlign::Left, VAlign v = VAlign::Top);
    bool initWithText(const std::string& text, const std::string& fontFile, float size, Size dimensions,
                      HAlign h, VAlign v);
    Label();
    ~Label() override;

    const std::string& text() const { return text_; }
    void setText(std::string_view text);
    FontConfig fontConfig() const { return config_; }
    void setFontConfig(const FontConfig& config);
    HAlign horizontalAlignment() const { return hAlign_; }
    VAlign verticalAlignment() const { return vAlign_; }
    void setHorizontalAlignment(HAlign h);
    void setVerticalAlignment(VAlign v);

    // The glyph atlas the label draws from; null when its font could not be opened.
    FontAtlas* atlas() const { return atlas_.get(); }
    // Number of glyph quads the label draws.
    std::size_t glyphCount() const { return glyphs_.size(); }

    void draw(DrawList& list, const Transform& world) override;

  private:
    // Where the layout stands before a code point, in pixels: a text change resumes from the
    // first code point it alters.
    struct PenState {
        uint32_t byte = 0;
        float pen = 0, lineRight = 0;
        uint32_t line = 0;
        char32_t previous = 0;
        uint32_t glyphCount = 0;
    };
    struct Glyph {
        Rect unaligned;    // on its line before alignment, in the label's space, points
        Vec2 min, max;     // the aligned corners
        Vec2 uvMin, uvMax; // texture coordinates, origin top-left
        Texture* page;
        uint32_t line;
    };

    void openFont();
    void layout();
    void layoutFrom(std::size_t codePoint);
    std::size_t firstAlteredCodePoint(std::size_t firstDifference) const;
    void addPen(uint32_t byte, float pen, float lineRight, uint32_t line, char32_t previous);
    void align(std::size_t firstMoved, float width, float blockTop);
    void drawMoved(DrawList& list, Vec2 offset, Rgba tint) const;

    std::string text_;
    FontConfig config_;
    Size dimensions_;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    Ref<FontAtlas> atlas_; // shared with every label of the same font and size
    float pointsPerPixel_ = 1;
    std::vector<Glyph> glyphs_;
    std::vector<PenState> pens_; // one a code point, then one past the last
    std::vector<float> lineWidths_;
    std::vector<float> lineShifts_; // how far alignment moves each line right
};

} // namespace spoke
