#include "base/Ref.h"
#include "render/DrawList.h"
#include "render/Texture.h"
#include "render/sdl/SdlRenderer.h"
#include "render/sdl/SurfaceTexture.h"

#include <gtest/gtest.h>

namespace launcher {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr spoke::Rgb kClear{0, 0, 255};
constexpr uint32_t kRed = 0xff0000ffu;   // RGBA32 in memory: r, g, b, a
constexpr uint32_t kGreen = 0xff00ff00u; // as a little-endian word

spoke::Rgba pixelAt(SDL_Surface* surface, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return spoke::Rgba{p[0], p[1], p[2], p[3]};
}

// A sheet as large as the game's: its left half red, its right half green.
spoke::Ref<spoke::Texture> twoColourSheet() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2048, 1536, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 1024, 1536}, right{1024, 0, 1024, 1536};
    SDL_FillRect(surface, &left, kRed);
    SDL_FillRect(surface, &right, kGreen);
    return spoke::Ref<spoke::Texture>(spoke::textureFromSurface(surface, "two_colour_sheet"));
}

// The title and play screens draw their backdrops as one screen-sized quad from a large sheet:
// the headless renderer must draw it whole (SDL's software rasteriser alone reads outside the
// texture and crashes on it).
TEST(OffscreenSheetTest, DrawsAScreenSizedQuadFromALargeSheet) {
    auto renderer = spoke::SdlRenderer::createOffscreen(kWidth, kHeight);
    ASSERT_TRUE(renderer);
    spoke::Ref<spoke::Texture> sheet = twoColourSheet();
    ASSERT_TRUE(sheet);
    const spoke::Rgba white{255, 255, 255, 255};
    const spoke::Vertex corners[4] = {{spoke::Vec2(0, 480), spoke::Vec2(0, 0), white},
                                      {spoke::Vec2(320, 480), spoke::Vec2(1, 0), white},
                                      {spoke::Vec2(0, 0), spoke::Vec2(0, 1), white},
                                      {spoke::Vec2(320, 0), spoke::Vec2(1, 1), white}};
    spoke::DrawList list;
    list.addQuad(sheet.get(), corners);
    renderer->setViewMapping(2, spoke::Vec2());
    renderer->drawFrame(list, kClear);

    EXPECT_EQ(renderer->lastFrameDrawCalls(), 1);
    SDL_Surface* frame = renderer->surface();
    const spoke::Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
    // No seam where the quad was cut into pieces: every pixel of the middle row and column is
    // the sheet's.
    for (int x = 0; x < kWidth; ++x) {
        const spoke::Rgba p = pixelAt(frame, x, kHeight / 2);
        EXPECT_TRUE(p == red || p == green) << x;
    }
    for (int y = 0; y < kHeight; ++y) {
        EXPECT_EQ(pixelAt(frame, kWidth / 4, y), red) << y;
        EXPECT_EQ(pixelAt(frame, 3 * kWidth / 4, y), green) << y;
    }
}

} // namespace
} // namespace launcher
