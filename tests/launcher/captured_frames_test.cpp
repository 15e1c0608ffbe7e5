/*
 * Checks that CapturedFrames holds back the frames it is given and passes the latest to the real
 * renderer when a screenshot is asked for. A recording renderer stands behind it, so the tests can
 * see which frame arrived, with which mapping, and how often.
 */
#include "launcher/CapturedFrames.h"

#include "base/ReleasePool.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace launcher {
namespace {

// A renderer that notes what reaches it.
class RecordingRenderer : public spoke::Renderer {
  public:
    spoke::Size pixelSize() const override { return spoke::Size(64, 32); }
    void setViewMapping(float pixelsPerPoint, spoke::Vec2) override { scale = pixelsPerPoint; }
    // Notes the scale in force at the moment of drawing, which shows whether the mapping arrived
    // before the frame.
    void drawFrame(const spoke::DrawList& list, spoke::Rgb clear) override {
        drawn.push_back(list.quadCount());
        scales.push_back(scale);
        clears.push_back(clear.r);
    }
    bool savePng(const std::string& path) override {
        saved.push_back(path);
        return true;
    }
    int lastFrameDrawCalls() const override { return 0; }

    float scale = 0;
    std::vector<std::size_t> drawn;
    std::vector<float> scales;
    std::vector<int> clears;
    std::vector<std::string> saved;
};

spoke::Ref<spoke::Texture> smallTexture() {
    spoke::Ref<spoke::Texture> texture(
        spoke::Texture::create(4, 4, spoke::Rgba{0, 0, 0, 0}, "captured_test"));
    // Empties the pool first, so that a reference it still held cannot drop away between the two
    // counts a test compares.
    spoke::ReleasePool::shared().drain();
    return texture;
}

spoke::DrawList quads(spoke::Texture* texture, int count) {
    spoke::DrawList list;
    const spoke::Vertex corners[4] = {};
    for (int i = 0; i < count; ++i)
        list.addQuad(texture, corners);
    return list;
}

TEST(CapturedFramesTest, OnlyTheFrameAScreenshotTakesIsRasterisedAndOnlyOnce) {
    RecordingRenderer target;
    CapturedFrames captured(target);
    for (int frame = 1; frame <= 3; ++frame) {
        // The frame number doubles as scale, quad count and red value, so a 3 in each list below
        // identifies the third frame.
        captured.setViewMapping(static_cast<float>(frame), spoke::Vec2());
        captured.drawFrame(quads(nullptr, frame), spoke::Rgb{static_cast<uint8_t>(frame), 0, 0});
    }
    EXPECT_TRUE(target.drawn.empty());

    ASSERT_TRUE(captured.savePng("a.png"));
    ASSERT_TRUE(captured.savePng("b.png"));
    // Two files but one drawing: the second screenshot reuses the frame already drawn.
    EXPECT_EQ(target.drawn, std::vector<std::size_t>{3});
    EXPECT_EQ(target.scales, std::vector<float>{3});
    EXPECT_EQ(target.clears, std::vector<int>{3});
    EXPECT_EQ(target.saved, (std::vector<std::string>{"a.png", "b.png"}));

    captured.drawFrame(quads(nullptr, 5), spoke::Rgb{});
    ASSERT_TRUE(captured.savePng("c.png"));
    EXPECT_EQ(target.drawn, (std::vector<std::size_t>{3, 5}));
}

TEST(CapturedFramesTest, AKeptFrameHoldsItsTexturesUntilTheNextFrame) {
    RecordingRenderer target;
    CapturedFrames captured(target);
    spoke::Ref<spoke::Texture> texture = smallTexture();
    const int alone = texture->referenceCount();

    captured.drawFrame(quads(texture.get(), 2), spoke::Rgb{});
    EXPECT_GT(texture->referenceCount(), alone) << "the scene may drop the texture before a screenshot";
    // A new frame replaces the kept one, and its texture references go with it.
    captured.drawFrame(quads(nullptr, 1), spoke::Rgb{});
    EXPECT_EQ(texture->referenceCount(), alone);
}

} // namespace
} // namespace launcher
