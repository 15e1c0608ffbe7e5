#include "base/Object.h"
#include "base/Ref.h"
#include "render/DrawList.h"
#include "render/Texture.h"
#include "render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

namespace spoke {
namespace {

constexpr int kWidth = 100;
constexpr int kHeight = 200;
constexpr Rgb kClear{0, 0, 255};

Rgba pixelAt(SDL_Surface* surface, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    Rgba out{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return out;
}

void addRect(DrawList& list, Texture* texture, Rect r, Rgba colour) {
    const Vertex corners[4] = {
        {Vec2(r.minX(), r.maxY()), Vec2(0, 0), colour},
        {Vec2(r.maxX(), r.maxY()), Vec2(1, 0), colour},
        {Vec2(r.minX(), r.minY()), Vec2(0, 1), colour},
        {Vec2(r.maxX(), r.minY()), Vec2(1, 1), colour},
    };
    list.addQuad(texture, corners);
}

// A texture of one colour; held by a reference so the test decides when it dies.
Ref<Texture> solidTexture(Rgba colour, const std::string& name) {
    return Ref<Texture>(Texture::create(4, 4, colour, name));
}

class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = SdlRenderer::createOffscreen(kWidth, kHeight);
        ASSERT_TRUE(renderer);
    }
    Rgba at(int x, int y) { return pixelAt(renderer->surface(), x, y); }

    std::unique_ptr<SdlRenderer> renderer;
    DrawList list;
};

TEST_F(RendererTest, MapsDesignPointsToPixelsWithYFlipped) {
    struct Case {
        float scale;
        Vec2 origin;
        int px, py; // middle of the quad in pixels, origin top-left
    };
    // The quad spans design points (10..20, 10..20).
    const Case cases[] = {
        {1, Vec2(0, 0), 15, kHeight - 15},
        {2, Vec2(0, 0), 30, kHeight - 30},
        {2, Vec2(5, 5), 20, kHeight - 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " origin " << c.origin.x);
        list.clear();
        addRect(list, nullptr, Rect(10, 10, 10, 10), Rgba{255, 0, 0, 255});
        renderer->setViewMapping(c.scale, c.origin);
        renderer->drawFrame(list, kClear);
        EXPECT_EQ(at(c.px, c.py), (Rgba{255, 0, 0, 255}));
        // Mirrored across the middle of the frame is still the clear colour.
        EXPECT_EQ(at(c.px, kHeight - 1 - c.py), (Rgba{0, 0, 255, 255}));
        EXPECT_EQ(renderer->lastFrameDrawCalls(), 1);
    }
}

TEST_F(RendererTest, OneGeometryCallPerTextureRun) {
    Ref<Texture> a = solidTexture(Rgba{0, 255, 0, 255}, "a");
    Ref<Texture> b = solidTexture(Rgba{255, 255, 0, 255}, "b");
    Texture* sequence[] = {a.get(), a.get(), a.get(), b.get(), b.get(), a.get()};
    for (int i = 0; i < 6; ++i)
        addRect(list, sequence[i], Rect(i * 10.0f, 0, 10, 10), Rgba{});
    renderer->drawFrame(list, kClear);
    EXPECT_EQ(renderer->lastFrameDrawCalls(), 3);
    EXPECT_EQ(at(5, kHeight - 5), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(at(35, kHeight - 5), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(at(55, kHeight - 5), (Rgba{0, 255, 0, 255}));
}

TEST_F(RendererTest, TintAndTranslucencyBlendOverTheClearColour) {
    Ref<Texture> white = solidTexture(Rgba{255, 255, 255, 255}, "white");
    addRect(list, white.get(), Rect(0, 0, 50, 50), Rgba{255, 0, 0, 255});
    addRect(list, nullptr, Rect(50, 0, 50, 50), Rgba{255, 0, 0, 128});
    renderer->drawFrame(list, kClear);
    EXPECT_EQ(at(25, kHeight - 25), (Rgba{255, 0, 0, 255}));
    Rgba half = at(75, kHeight - 25);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.b, 127, 2);
}

TEST_F(RendererTest, UploadsAgainWhenPixelsChangeAndDropsDeadTextures) {
    Ref<Texture> texture = solidTexture(Rgba{0, 255, 0, 255}, "changing");
    addRect(list, texture.get(), Rect(0, 0, 50, 50), Rgba{});
    renderer->drawFrame(list, kClear);
    renderer->drawFrame(list, kClear);
    EXPECT_EQ(renderer->uploads().uploadCount(), 1u);

    uint8_t* pixels = texture->pixels();
    for (int i = 0; i < texture->pixelHeight() * texture->pitch(); i += Texture::kBytesPerPixel) {
        pixels[i] = 255;
        pixels[i + 1] = 0;
        pixels[i + 2] = 255;
    }
    texture->markDirty();
    renderer->drawFrame(list, kClear);
    EXPECT_EQ(renderer->uploads().uploadCount(), 2u);
    EXPECT_EQ(at(25, kHeight - 25), (Rgba{255, 0, 255, 255}));

    list.clear();
    texture = Ref<Texture>();
    ReleasePool::shared().drain();
    EXPECT_EQ(renderer->uploads().size(), 0u);
}

TEST_F(RendererTest, SavesTheFrameAsPng) {
    addRect(list, nullptr, Rect(0, 0, 10, 10), Rgba{255, 0, 0, 255});
    renderer->drawFrame(list, kClear);
    const std::string path = testing::TempDir() + "renderer_frame.png";
    ASSERT_TRUE(renderer->savePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, kWidth);
    EXPECT_EQ(loaded->h, kHeight);
    EXPECT_EQ(pixelAt(loaded, 5, kHeight - 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(loaded, 50, 50), (Rgba{0, 0, 255, 255}));
    SDL_FreeSurface(loaded);
    EXPECT_FALSE(renderer->savePng("/nonexistent-dir/frame.png"));
}

} // namespace
} // namespace spoke
