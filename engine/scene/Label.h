#pragma once
#include "base/Ref.h"
#include "render/DrawList.h"
#include "scene/Node.h"

#include <string>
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
// size into a shared glyph atlas; changing the text only lays out quads again. The content
// size follows the text (or is the fixed dimensions when given): the widest line by the number
// of lines times the line height. Labels are anchored at their middle by default and their
// colour is white. A font that is missing or malformed is logged with its name; the label then
// draws nothing and has no size.
class Label : public Node {
  public:
    static Label* create(const std::string& text, const std::string& fontFile, float size,
                         Size dimensions = Size(), HAlign h = HAlign::Left, VAlign v = VAlign::Top);
    bool initWithText(const std::string& text, const std::string& fontFile, float size, Size dimensions,
                      HAlign h, VAlign v);
    Label();
    ~Label() override;

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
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
    void openFont();
    void layout();
    void align(float width, float blockTop);

    std::string text_;
    FontConfig config_;
    Size dimensions_;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    Ref<FontAtlas> atlas_; // shared with every label of the same font and size
    float pointsPerPixel_ = 1;
    struct Glyph {
        Rect quad; // in the label's space, points
        Rect uv;   // texture coordinates, origin top-left
        Texture* page;
        uint32_t line;
    };
    std::vector<Glyph> glyphs_;
    std::vector<float> lineWidths_;
};

} // namespace spoke
