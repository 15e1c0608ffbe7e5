/*
 * Builds labels through the fixture's make and checks what they measure, which atlas they use and
 * what quads they put into a draw list. The font cache, the resource root, the scene runner's view
 * and the log sink are process-wide, so the fixture sets them up and resets them around each test.
 * A label takes its pixel size from the content scale of the view current at its creation, which
 * makes the order of creating labels and setting the view matter.
 */
#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "render/DrawList.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/FontAtlas.h"
#include "scene/Label.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace spoke {
namespace {

const std::string kFont = "fonts/Brimly_Basic.ttf";

// Starts inside out, so the first vertex replaces all four values. When nothing is drawn, maxX
// stays at -1e9, and the test with the bad fonts relies on that to tell an empty draw.
struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

Bounds drawnBounds(Label* label) {
    DrawList list;
    label->draw(list, Transform::identity());
    Bounds b;
    for (const Vertex& v : list.vertices()) {
        b.minX = std::min(b.minX, v.position.x);
        b.maxX = std::max(b.maxX, v.position.x);
        b.minY = std::min(b.minY, v.position.y);
        b.maxY = std::max(b.maxY, v.position.y);
    }
    return b;
}

class LabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResourcePaths::shared().setRoot(TEST_ASSETS);
        // An atlas left by an earlier test would already hold glyphs and upset the counts taken
        // here.
        FontCache::shared().clear();
    }
    void TearDown() override {
        // The sink refers to a test's local vector and must not stay installed for the next test;
        // a view left behind would likewise pass on its content scale.
        setLogSink(nullptr);
        SceneRunner::shared().setView(nullptr);
        FontCache::shared().clear();
    }
    Ref<Label> make(const std::string& text, float size = 20, Size dimensions = Size(),
                    HAlign h = HAlign::Left, VAlign v = VAlign::Top) {
        Ref<Label> label(Label::create(text, kFont, size, dimensions, h, v));
        EXPECT_TRUE(label);
        return label;
    }
};

TEST_F(LabelTest, TextChangeAfterWarmUpRasterisesNoGlyph) {
    // Holds every character the later texts use: the ten digits, the point, the space and the m. A
    // later text with any other character would add a glyph and break the comparison.
    Ref<Label> label = make("0123456789. m");
    ASSERT_NE(label->atlas(), nullptr);
    const uint64_t warm = label->atlas()->rasterisedGlyphCount();
    // Guards the equality below, which would also hold if the counter simply stayed at 0.
    EXPECT_GT(warm, 0u);
    for (const char* text : {"0m", "12.34 m", "987.65 m", "5.00 m"}) {
        label->setText(text);
        EXPECT_EQ(label->text(), text);
    }
    EXPECT_EQ(label->atlas()->rasterisedGlyphCount(), warm);
    EXPECT_EQ(label->glyphCount(), 5u); // "5.00m": the space has no quad
}

TEST_F(LabelTest, ContentSizeIsTheWidestLineByTheLineCount) {
    Ref<Label> one = make("wide line");
    Ref<Label> two = make("wide line\nnarrow");
    Ref<Label> narrow = make("narrow");
    // With no view set, size 20 gives an atlas of 20 pixels, so the atlas's line skip can be
    // compared with points directly.
    const float lineHeight = static_cast<float>(one->atlas()->lineSkip());
    EXPECT_FLOAT_EQ(one->contentSize().height, lineHeight);
    EXPECT_FLOAT_EQ(two->contentSize().height, 2 * lineHeight);
    EXPECT_FLOAT_EQ(two->contentSize().width, one->contentSize().width);
    EXPECT_LT(narrow->contentSize().width, one->contentSize().width);
    EXPECT_GT(narrow->contentSize().width, 0);

    Ref<Label> empty = make("");
    EXPECT_EQ(empty->contentSize(), Size());
    EXPECT_EQ(empty->glyphCount(), 0u);
}

TEST_F(LabelTest, RasterisesAtTheContentScaleAndMeasuresInPoints) {
    // Has to be made before the view is set: at scale 1 it gets a 20 pixel atlas, while the label
    // made afterwards at scale 2 gets 40.
    Ref<Label> plain = make("Top 3 Scores", 20);
    auto view = std::make_unique<View>("test", Size(640, 960));
    view->setContentScale(2);
    SceneRunner::shared().setView(std::move(view));
    Ref<Label> sharp = make("Top 3 Scores", 20);
    EXPECT_EQ(plain->atlas()->pixelSize(), 20);
    EXPECT_EQ(sharp->atlas()->pixelSize(), 40);
    // Both sizes are in points, so 40 pixels must not double the width. The small tolerance is
    // there because glyph measures at two pixel sizes need not be exact multiples of each other.
    EXPECT_NEAR(sharp->contentSize().width, plain->contentSize().width, 2);
    EXPECT_NEAR(sharp->contentSize().height, plain->contentSize().height, 1);
}

TEST_F(LabelTest, LabelsOfOneFontAndSizeDrawInOneBatch) {
    Ref<Label> a = make("best 0m", 18);
    Ref<Label> b = make("Top 3 Scores", 18);
    // Same font at another size, to show that the size is part of what selects the atlas; it is
    // not drawn.
    Ref<Label> other = make("5.12", 40);
    EXPECT_EQ(a->atlas(), b->atlas());
    EXPECT_NE(a->atlas(), other->atlas());
    DrawList list;
    a->draw(list, Transform::identity());
    b->draw(list, Transform::identity());
    // Sharing an atlas means sharing a texture, so the second label extends the first one's batch
    // instead of opening another.
    EXPECT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.quadCount(), a->glyphCount() + b->glyphCount());
}

TEST_F(LabelTest, DrawsInTheDisplayedColourAndOpacity) {
    Ref<Label> label = make("A");
    label->setColour(Rgb{0, 0, 0});
    label->setOpacity(100);
    DrawList list;
    label->draw(list, Transform::identity());
    ASSERT_EQ(list.quadCount(), 1u);
    for (const Vertex& v : list.vertices())
        EXPECT_EQ(v.colour, (Rgba{0, 0, 0, 100}));
}

TEST_F(LabelTest, AlignsWithinFixedDimensions) {
    const Size box(300, 200);
    struct Case {
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {
        {HAlign::Left, VAlign::Top}, {HAlign::Center, VAlign::Center}, {HAlign::Right, VAlign::Bottom}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        Ref<Label> label = make("Mm", 20, box, c.h, c.v);
        EXPECT_EQ(label->contentSize(), box);
        Bounds b = drawnBounds(label.get());
        const float lineHeight = static_cast<float>(label->atlas()->lineSkip());
        const float textWidth = make("Mm")->contentSize().width;
        // What is measured here is the ink of the glyphs, which need not fill their advances, so
        // the edges may miss the box by a few points.
        const float slack = 3;
        switch (c.h) {
        case HAlign::Left:
            EXPECT_NEAR(b.minX, 0, slack);
            break;
        case HAlign::Center:
            EXPECT_NEAR((b.minX + b.maxX) / 2, box.width / 2, slack);
            break;
        case HAlign::Right:
            EXPECT_NEAR(b.maxX, box.width, slack);
            break;
        }
        // The box only places the text: a line in a box 300 wide must draw no wider than the same
        // text measured without a box.
        EXPECT_LE(b.maxX - b.minX, textWidth + slack);
        switch (c.v) {
        case VAlign::Top:
            // The y axis points up, so text at the top of the 200 high box lies wholly above 200
            // less one line height, and text at the bottom wholly below one line height.
            EXPECT_GT(b.minY, box.height - lineHeight);
            break;
        case VAlign::Center:
            EXPECT_NEAR((b.minY + b.maxY) / 2, box.height / 2, lineHeight / 2);
            break;
        case VAlign::Bottom:
            EXPECT_LT(b.maxY, lineHeight);
            break;
        }
    }
}

TEST_F(LabelTest, FontConfigChangeLaysOutAgain) {
    Ref<Label> label = make("5.12", 20);
    const Size before = label->contentSize();
    label->setFontConfig(FontConfig{kFont, 40});
    EXPECT_EQ(label->fontConfig().size, 40);
    EXPECT_EQ(label->atlas()->pixelSize(), 40);
    // Going from 20 to 40 doubles the layout only roughly, as in the content scale test, hence the
    // tolerances.
    EXPECT_NEAR(label->contentSize().height, 2 * before.height, 2);
    EXPECT_NEAR(label->contentSize().width, 2 * before.width, 3);
}

TEST_F(LabelTest, MissingOrMalformedFontIsLoggedOnceAndDrawsNothing) {
    const scratch::ScratchFolder folder;
    const std::string garbage = folder.file("not_a_font.ttf");
    std::ofstream(garbage) << "this is not a TrueType file";
    std::vector<std::string> lines;
    setLogSink([&](const std::string&, LogPriority, const std::string& text) { lines.push_back(text); });

    struct Case {
        std::string font;
        std::string logged; // how the line starts
    };
    const Case cases[] = {
        {"fonts/NoSuchFont.ttf", "font not found: fonts/NoSuchFont.ttf"},
        // The file is there: it is not missing, it cannot be read as a font.
        {garbage, "font unreadable: " + garbage + " ("},
    };
    for (const auto& [font, logged] : cases) {
        SCOPED_TRACE(font);
        // The cases use different fonts and each must log its own line, so the count starts
        // afresh.
        lines.clear();
        // Given a box on purpose: without a usable font even fixed dimensions must leave the
        // content size at zero.
        Ref<Label> first(Label::create("hello", font, 20, Size(100, 40)));
        Ref<Label> second(Label::create("again", font, 20));
        ASSERT_TRUE(first);
        ASSERT_TRUE(second);
        second->setText("still nothing");
        EXPECT_EQ(first->contentSize(), Size());
        EXPECT_EQ(second->contentSize(), Size());
        EXPECT_EQ(drawnBounds(second.get()).maxX, -1e9f);
        // Two labels and one text change asked for the same bad font, yet only the first request
        // may log.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(0, logged.size()), logged) << lines[0];
    }
}

} // namespace
} // namespace spoke
