// A label lays out again only from the first code point a new text alters; what it then
// draws must be, bit for bit, what a label given that text from the start draws.
#include "base/ResourcePaths.h"
#include "render/DrawList.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/FontAtlas.h"
#include "scene/Label.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace spoke {
namespace {

const std::string kGameFont = "fonts/Brimly_Basic.ttf";
// The game's font has no kerning pairs; this one has many ("AV", "LT", "Ty", ...).
const std::string kKerningFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kPlainScale = 1;
constexpr float kSharpScale = 2;

struct RelayoutCase {
    const char* name;
    std::string font;
    float contentScale;
    Size dimensions;
    HAlign h;
    VAlign v;
    std::vector<std::string> texts; // the first one creates the label, each next one replaces it
};

const std::vector<std::string> kDistances = {"0m",      "9.98 m",   "9.99 m",   "10.00 m", "10.01 m",
                                             "99.99 m", "100.00 m", "100.01 m", "12.34 m", "-1.50 m"};
// "O" and "&" (and "-" and "/") have the same advance and extent but kern differently with
// the letter after them.
const std::vector<std::string> kKerningPairs = {"AV",   "AVA", "LT", "LTy", "Ty", "WAVE", "WAVES", "WAVE",
                                                "XAVE", "A",   "OY", "&Y",  "-T", "/T",   "-T"};
const std::vector<std::string> kLines = {
    "one\ntwo", "one\ntwo\nthree", "one\nt\nthree", "one\ntwo\nthree!", "one", "one\n", "\n", "\n\nAV\n",
    // The same length: the lines after the change keep their layout, not always their place;
    // the last two have the same second line after a first one of one quad less.
    "wide line\nnarrow", "WIDE line\nnarrow", "wide\nnarrow", "ab\nwide line", "AB\nwide line", "a.\nY",
    "a \nY"};
const std::vector<std::string> kEmpty = {"", "a", "", "abc", "ab", ""};
// Letters of two and three bytes, sequences cut short or broken off, lone bytes, a code point
// the font lacks; written in octal, as a hex escape would swallow the letter after it.
const std::vector<std::string> kUtf8 = {
    "caf\303\251",              // "café"
    "caf\303\250",              // "cafè": the same first byte
    "caf\303",                  // cut short at the end
    "caf\303\251 \342\202\254", // "café €"
    "caf\303\251 \342\202",     // the euro cut short
    "caf\303\251 \342\202A",    // broken off before a plain letter
    "\360AV",                   // a four-byte lead alone
    "\360AVW",                  // ... and a letter more
    "\360\237\230\200AV",       // four bytes the font has no glyph for
    "\344\270\255AV",           // a letter the font lacks, then a kerning pair
    "\344\270\255AW",
    "\302\240A\314\201", // a no-break space (no quad), a letter and a combining accent
    "\377\376ok",        // bytes that lead nothing
    "ok",
    // A letter and two zero-width spaces: letters of one advance whose ink ends short of it or
    // past it, the ink alone then giving the width.
    "T\342\200\213\342\200\213",
    "E\342\200\213\342\200\213",
    "F\342\200\213\342\200\213",
    "P\342\200\213\342\200\213",
    "Y\342\200\213\342\200\213",
    "Z\342\200\213\342\200\213",
    "f\342\200\213\342\200\213",
    "t\342\200\213\342\200\213",
    "r\342\200\213\342\200\213",
    "T\342\200\213\342\200\213",
};

const RelayoutCase kCases[] = {
    {"DistancesLeft", kGameFont, kPlainScale, Size(), HAlign::Left, VAlign::Top, kDistances},
    {"DistancesRightSharp", kGameFont, kSharpScale, Size(), HAlign::Right, VAlign::Center, kDistances},
    {"DistancesCenteredInABox", kGameFont, kPlainScale, Size(200, 60), HAlign::Center, VAlign::Bottom,
     kDistances},
    {"KerningLeft", kKerningFont, kPlainScale, Size(), HAlign::Left, VAlign::Top, kKerningPairs},
    {"KerningRightInABox", kKerningFont, kPlainScale, Size(150, 40), HAlign::Right, VAlign::Center,
     kKerningPairs},
    {"LinesLeft", kGameFont, kPlainScale, Size(), HAlign::Left, VAlign::Top, kLines},
    {"LinesCenter", kKerningFont, kPlainScale, Size(), HAlign::Center, VAlign::Center, kLines},
    {"LinesRightInABoxSharp", kGameFont, kSharpScale, Size(300, 200), HAlign::Right, VAlign::Bottom, kLines},
    {"EmptyLeft", kGameFont, kPlainScale, Size(), HAlign::Left, VAlign::Top, kEmpty},
    {"EmptyCenteredInABox", kGameFont, kPlainScale, Size(100, 40), HAlign::Center, VAlign::Center, kEmpty},
    {"Utf8Left", kKerningFont, kPlainScale, Size(), HAlign::Left, VAlign::Top, kUtf8},
    {"Utf8Right", kGameFont, kPlainScale, Size(), HAlign::Right, VAlign::Bottom, kUtf8},
};

void PrintTo(const RelayoutCase& c, std::ostream* out) {
    *out << c.name;
}

uint32_t bitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Every bit of what the label draws under the transform: positions, texture coordinates and
// colours, then the batches.
std::vector<uint64_t> drawnBits(Label& label, const Transform& world) {
    DrawList list;
    label.draw(list, world);
    std::vector<uint64_t> bits;
    for (const Vertex& v : list.vertices()) {
        for (float f : {v.position.x, v.position.y, v.uv.x, v.uv.y})
            bits.push_back(bitsOf(f));
        bits.push_back(uint64_t{v.colour.r} << 24 | uint64_t{v.colour.g} << 16 | uint64_t{v.colour.b} << 8 |
                       v.colour.a);
    }
    for (const DrawBatch& batch : list.batches()) {
        bits.push_back(reinterpret_cast<uintptr_t>(batch.texture));
        bits.push_back(uint64_t{batch.firstVertex} << 32 | batch.quadCount);
    }
    return bits;
}

// The transforms a label meets: none, a move (as the scene visit gives it, with the turn's
// zero sines of both signs), and a turn with a scale.
const Transform kWorlds[] = {
    Transform::identity(),
    Transform{1, 0, 0, 1, 300.5f, 17.25f},
    Transform{1, -0.0f, 0, 1, -12.75f, 480.0f},
    Transform{1, 0, -0.0f, 1, 0.1f, -0.3f},
    Transform{0.8f, -0.6f, 0.6f, 0.8f, 40, 60},
    Transform{1.5f, 0, 0, 0.5f, 3, 4},
};

class LabelRelayoutTest : public ::testing::TestWithParam<RelayoutCase> {
  protected:
    void SetUp() override {
        ResourcePaths::shared().setRoot(TEST_ASSETS);
        FontCache::shared().clear();
        auto view = std::make_unique<View>("test", Size(640, 960));
        view->setContentScale(GetParam().contentScale);
        SceneRunner::shared().setView(std::move(view));
    }
    void TearDown() override {
        SceneRunner::shared().setView(nullptr);
        FontCache::shared().clear();
    }
    Ref<Label> make(const std::string& text) const {
        const RelayoutCase& c = GetParam();
        Ref<Label> label(Label::create(text, c.font, 20, c.dimensions, c.h, c.v));
        EXPECT_TRUE(label && label->atlas()) << c.font;
        return label;
    }
};

TEST_P(LabelRelayoutTest, ChangedTextDrawsAsAFreshLabel) {
    const std::vector<std::string>& texts = GetParam().texts;
    Ref<Label> label = make(texts.front());
    ASSERT_TRUE(label && label->atlas());
    for (const std::string& text : texts) {
        SCOPED_TRACE("text \"" + text + "\"");
        label->setText(text);
        Ref<Label> fresh = make(text);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(label->text(), text);
        EXPECT_EQ(label->glyphCount(), fresh->glyphCount());
        EXPECT_EQ(bitsOf(label->contentSize().width), bitsOf(fresh->contentSize().width));
        EXPECT_EQ(bitsOf(label->contentSize().height), bitsOf(fresh->contentSize().height));
        for (const Transform& world : kWorlds)
            EXPECT_EQ(drawnBits(*label, world), drawnBits(*fresh, world)) << "transform a=" << world.a;
    }
}

// A label that only moves skips the products of its corners: what it draws must still be the
// bits Transform::apply gives for the corners it draws unmoved.
TEST_P(LabelRelayoutTest, MovedLabelDrawsTheCornersTransformApplyGives) {
    Ref<Label> label = make(GetParam().texts.back());
    ASSERT_TRUE(label);
    DrawList unmoved;
    label->draw(unmoved, Transform::identity());
    for (const Transform& world : kWorlds) {
        SCOPED_TRACE("transform tx=" + std::to_string(world.tx));
        DrawList moved;
        label->draw(moved, world);
        ASSERT_EQ(moved.vertices().size(), unmoved.vertices().size());
        for (std::size_t i = 0; i < moved.vertices().size(); ++i) {
            const Vec2 expected = world.apply(unmoved.vertices()[i].position);
            EXPECT_EQ(bitsOf(moved.vertices()[i].position.x), bitsOf(expected.x)) << "vertex " << i;
            EXPECT_EQ(bitsOf(moved.vertices()[i].position.y), bitsOf(expected.y)) << "vertex " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TextChanges, LabelRelayoutTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RelayoutCase>& info) { return info.param.name; });

} // namespace
} // namespace spoke
