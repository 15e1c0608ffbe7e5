/*
 * Draws frames into a window under SDL's dummy video driver and checks the pixels read back, then
 * checks the byte conversion for window formats by itself. The fixture starts video, open() makes
 * the window and its renderer, and windowPixels() and at() turn the result into colours to
 * compare. One frame is held against an offscreen renderer given the same draw list, another
 * against the bars beside a frame narrower than its window. The conversion test needs no window
 * and takes SDL_ConvertPixels as its reference.
 */
#include "base/Ref.h"
#include "render/DrawList.h"
#include "render/Texture.h"
#include "render/sdl/SdlRenderer.h"
#include "render/sdl/WindowPixels.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace spoke {
namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 90;
constexpr Rgb kClear{20, 40, 200};

struct Rgb8 {
    uint8_t r, g, b;
    bool operator==(const Rgb8& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb8& c) {
    return out << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

// The window's pixels as SDL reads them back, without its scaling.
std::vector<uint8_t> windowPixels(SDL_Renderer* renderer, int& width, int& height) {
    int logicalWidth = 0, logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalWidth, &logicalHeight);
    // A logical size of 0 by 0 turns SDL's scaling off, so the read covers the whole output in
    // real window pixels. The old size is put back before returning, so the renderer is left as
    // the caller set it up.
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    SDL_GetRendererOutputSize(renderer, &width, &height);
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4), 0)
        << SDL_GetError();
    SDL_RenderSetLogicalSize(renderer, logicalWidth, logicalHeight);
    return pixels;
}

Rgb8 at(const std::vector<uint8_t>& pixels, int width, int x, int y) {
    const uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return Rgb8{p[0], p[1], p[2]};
}

// A frame with what the software window draws by our own blit: a turned, half-clear sprite
// over a tinted one and an untextured fill.
void addScene(DrawList& list, Texture* texture) {
    const Rgba white{255, 255, 255, 255}, tint{255, 128, 0, 200}, fill{90, 200, 90, 255};
    const Vertex ground[4] = {{Vec2(0, 40), Vec2(0, 0), fill},
                              {Vec2(kWidth, 40), Vec2(1, 0), fill},
                              {Vec2(0, 0), Vec2(0, 1), fill},
                              {Vec2(kWidth, 0), Vec2(1, 1), fill}};
    list.addQuad(nullptr, ground);
    // Spans y 30 to 80 while the fill ends at 40, so its alpha of 200 blends over the fill in one
    // part and over the clear colour in the rest.
    const Vertex tinted[4] = {{Vec2(5, 80), Vec2(0, 0), tint},
                              {Vec2(45, 80), Vec2(1, 0), tint},
                              {Vec2(5, 30), Vec2(0, 1), tint},
                              {Vec2(45, 30), Vec2(1, 1), tint}};
    list.addQuad(texture, tinted);
    const Vertex turned[4] = {{Vec2(30, 85), Vec2(0, 0), white},
                              {Vec2(55, 60), Vec2(1, 0), white},
                              {Vec2(10, 65), Vec2(0, 1), white},
                              {Vec2(35, 40), Vec2(1, 1), white}};
    list.addQuad(texture, turned);
}

// Left half opaque red, right half clear, with a blue stripe half see-through.
Ref<Texture> sprite() {
    Ref<Texture> texture(Texture::create(8, 8, Rgba{0, 0, 0, 0}, "software_window_sprite"));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = texture->pixels() + y * texture->pitch() + x * 4;
            // The texture starts fully clear, so only the columns below 4 are written; row 3 gets
            // the stripe with alpha 128 and the other seven rows opaque red.
            const uint8_t texel[4] = {255, 0, 0, 255}, stripe[4] = {0, 0, 255, 128};
            if (x < 4) std::memcpy(p, y == 3 ? stripe : texel, 4);
        }
    }
    return texture;
}

class SoftwareWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL's dummy video driver keeps a window's framebuffer in memory, as a window on a
        // machine without a GPU driver has it.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // SDL picks its video driver while the subsystem starts, so the hint has to be set before
        // this call.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        // The renderer draws into the window, so it goes first, then the window, then the video
        // subsystem both depend on. The window is still null when a test stopped before creating
        // it.
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    void open(int windowWidth, int windowHeight) {
        window = SDL_CreateWindow("software window", 0, 0, windowWidth, windowHeight, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window) << SDL_GetError();
        renderer = SdlRenderer::createForSoftwareWindow(window, kWidth, kHeight);
        ASSERT_TRUE(renderer);
        // The logical size stays 60 by 90 whatever the window measures. In a 120 by 90 window the
        // scale is min(120 / 60, 90 / 90) = 1, which leaves a bar of 30 pixels on each side.
        ASSERT_EQ(SDL_RenderSetLogicalSize(renderer->windowRenderer(), kWidth, kHeight), 0) << SDL_GetError();
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SoftwareWindowTest, ShowsTheFrameAnOffscreenSurfaceDraws) {
    open(kWidth, kHeight);
    Ref<Texture> texture = sprite();
    DrawList list;
    addScene(list, texture.get());
    renderer->drawFrame(list, kClear);
    std::unique_ptr<SdlRenderer> offscreen = SdlRenderer::createOffscreen(kWidth, kHeight);
    ASSERT_TRUE(offscreen);
    offscreen->drawFrame(list, kClear);

    // Read back after the frame was shown, as a screenshot of the window is.
    int width = 0, height = 0;
    const std::vector<uint8_t> shown = windowPixels(renderer->windowRenderer(), width, height);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    const SDL_Surface* frame = offscreen->surface();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch + x * 4;
            // Both sides must match exactly, with no tolerance for blending. The assert stops at
            // the first differing pixel instead of reporting up to 5400 of them.
            ASSERT_EQ(at(shown, width, x, y), (Rgb8{p[0], p[1], p[2]})) << x << "," << y;
        }
    }
}

TEST_F(SoftwareWindowTest, AWiderWindowShowsTheFrameCentredBetweenBarsOfTheClearColour) {
    open(kWidth * 2, kHeight);
    DrawList list;
    const Rgba fill{90, 200, 90, 255};
    const Vertex whole[4] = {{Vec2(0, kHeight), Vec2(0, 0), fill},
                             {Vec2(kWidth, kHeight), Vec2(1, 0), fill},
                             {Vec2(0, 0), Vec2(0, 1), fill},
                             {Vec2(kWidth, 0), Vec2(1, 1), fill}};
    list.addQuad(nullptr, whole);
    renderer->drawFrame(list, kClear);

    int width = 0, height = 0;
    const std::vector<uint8_t> shown = windowPixels(renderer->windowRenderer(), width, height);
    ASSERT_EQ(width, kWidth * 2);
    const Rgb8 bar{kClear.r, kClear.g, kClear.b}, frame{fill.r, fill.g, fill.b};
    // The frame covers columns 30 to 89 here, so columns 2 and 117 fall in the bars and column 60
    // in the frame. The quad fills the whole frame, so the clear colour can't show at the middle.
    EXPECT_EQ(at(shown, width, 2, kHeight / 2), bar);
    EXPECT_EQ(at(shown, width, width - 3, kHeight / 2), bar);
    EXPECT_EQ(at(shown, width, width / 2, kHeight / 2), frame);
}

TEST(WindowPixelsTest, CopiesRgbaIntoEachWindowFormatItKnows) {
    struct Case {
        Uint32 format;
        bool copied;
    };
    const Case cases[] = {{SDL_PIXELFORMAT_RGBA32, true},
                          {SDL_PIXELFORMAT_ARGB8888, true},
                          {SDL_PIXELFORMAT_RGB888, true},
                          {SDL_PIXELFORMAT_RGB565, false},
                          {SDL_PIXELFORMAT_RGB24, false}};
    // Odd sizes, so that a vector loop's tail is part of every row.
    constexpr int kW = 7, kH = 3;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(frame);
    for (int i = 0; i < kW * kH; ++i) {
        uint8_t* p = static_cast<uint8_t*>(frame->pixels) + (i / kW) * frame->pitch + (i % kW) * 4;
        // Pixel 20 holds 20, 120, 180, 195. No two channels of one pixel are ever equal, so a swap
        // of two compared channels shows at every pixel.
        const uint8_t rgba[4] = {static_cast<uint8_t>(i), static_cast<uint8_t>(100 + i),
                                 static_cast<uint8_t>(200 - i), static_cast<uint8_t>(255 - 3 * i)};
        std::memcpy(p, rgba, 4);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetPixelFormatName(c.format));
        // A pitch wider than the row: the copy writes each row where the window has it.
        constexpr int kPitch = (kW + 2) * 4;
        // Each row has 28 bytes of pixels and 8 of padding. The 0xAB fill shows which bytes the
        // copy touched.
        std::vector<uint8_t> out(kPitch * kH, 0xAB);
        ASSERT_EQ(copyToWindowFormat(*frame, c.format, out.data(), kPitch), c.copied);
        ASSERT_EQ(isWindowFormatCopied(c.format), c.copied);
        // A format that isn't handled must be refused without touching the output.
        if (!c.copied) {
            EXPECT_EQ(out, std::vector<uint8_t>(kPitch * kH, 0xAB));
            continue;
        }
        // What SDL's own conversion makes of the same pixels.
        std::vector<uint8_t> expected(kPitch * kH, 0xAB);
        ASSERT_EQ(SDL_ConvertPixels(kW, kH, SDL_PIXELFORMAT_RGBA32, frame->pixels, frame->pitch, c.format,
                                    expected.data(), kPitch),
                  0);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const uint8_t* got = out.data() + y * kPitch + x * 4;
                const uint8_t* want = expected.data() + y * kPitch + x * 4;
                // The unused byte of XRGB8888 is the frame's alpha here; SDL may write anything.
                const int compared = c.format == SDL_PIXELFORMAT_RGB888 ? 3 : 4;
                // On a little-endian machine the unused byte of the 32-bit pixel comes last, so
                // the three compared bytes start at 0; on a big-endian one it comes first, so they
                // start at 1.
                const int first = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0 : 4 - compared;
                EXPECT_EQ(std::memcmp(got + first, want + first, compared), 0) << x << "," << y;
            }
            // Checks the first padding byte of the row, at offsets 28, 64 and 100; a write running
            // one pixel too far would land on it.
            EXPECT_EQ(out[y * kPitch + kW * 4], 0xAB) << "past row " << y;
        }
    }
    SDL_FreeSurface(frame);
}

} // namespace
} // namespace spoke
