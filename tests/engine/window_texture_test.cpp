#include "base/Ref.h"
#include "render/DrawList.h"
#include "render/Texture.h"
#include "render/sdl/SdlRenderer.h"
#include "scratch_folder.h"

#include "case_name.h"
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace spoke {
namespace {

constexpr int kSide = 32;
constexpr Rgb kClear{0, 0, 255};
constexpr Rgba kOpaque{0, 200, 0, 255};
constexpr Rgba kTranslucent{200, 0, 0, 128};

// A 16 x 16 sheet file: its left half opaque, its right half translucent.
std::string writeSheet(const scratch::ScratchFolder& folder) {
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Rgba c = x < 8 ? kOpaque : kTranslucent;
            uint8_t* p = static_cast<uint8_t*>(sheet->pixels) + y * sheet->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    const std::string path = folder.file("sheet.png");
    EXPECT_EQ(IMG_SavePNG(sheet, path.c_str()), 0);
    SDL_FreeSurface(sheet);
    return path;
}

// The sheet's texels `u0..u1` (of 1) drawn upright, unstretched, at x..x+8, y..y+16 (points, y up).
void addFrame(DrawList& list, Texture* texture, float x, float y, float u0, float u1, Rgba colour) {
    const Vertex corners[4] = {{Vec2(x, y + 16), Vec2(u0, 0), colour},
                               {Vec2(x + 8, y + 16), Vec2(u1, 0), colour},
                               {Vec2(x, y), Vec2(u0, 1), colour},
                               {Vec2(x + 8, y), Vec2(u1, 1), colour}};
    list.addQuad(texture, corners);
}

// A window on SDL's dummy video driver, which draws in software into the window's own pixels.
class WindowTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL offers its dummy driver only to whoever names it in the hint.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_VideoInit("dummy"), 0) << SDL_GetError();
        window = SDL_CreateWindow("", 0, 0, kSide, kSide, SDL_WINDOW_HIDDEN);
        ASSERT_TRUE(window) << SDL_GetError();
        renderer = SdlRenderer::createForWindow(window);
        ASSERT_TRUE(renderer);
        ASSERT_FALSE(renderer->isAccelerated());
    }
    void TearDown() override {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_VideoQuit();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // The window's pixel at x, y (from the top left).
    Rgba at(int x, int y) {
        uint8_t p[4] = {};
        const SDL_Rect one{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(renderer->sdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, p, 4), 0);
        return Rgba{p[0], p[1], p[2], p[3]};
    }

    scratch::ScratchFolder folder;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    DrawList list;
};

// A sheet read from a file goes from memory once the window's software renderer holds it;
// copies of it, plain, tinted and blended, draw from the renderer's own copy as before, and
// the sheet's pixels read afterwards are the file's.
TEST_F(WindowTextureTest, AFilesSheetIsDrawnFromTheRenderersCopyAlone) {
    Ref<Texture> sheet(Texture::createFromFile(writeSheet(folder)));
    ASSERT_TRUE(sheet);
    sheet->addRegion(TexelRect{0, 0, 8, 16});
    sheet->addRegion(TexelRect{8, 0, 8, 16});
    sheet->announce();
    EXPECT_FALSE(sheet->hasPixels());

    const Rgba white{255, 255, 255, 255};
    addFrame(list, sheet.get(), 0, 16, 0, 0.5f, white);                    // plain: top left
    addFrame(list, sheet.get(), 8, 16, 0, 0.5f, Rgba{128, 128, 128, 255}); // tinted
    addFrame(list, sheet.get(), 16, 16, 0.5f, 1, white);                   // blended over the clear
    renderer->drawFrame(list, kClear);
    ASSERT_EQ(renderer->submittedCalls().size(), 3u);
    EXPECT_EQ(renderer->submittedCalls()[1].copyKind, kColourModulated | kUnblended);
    EXPECT_EQ(at(4, 4), kOpaque);
    EXPECT_EQ(at(12, 4), (Rgba{0, 100, 0, 255}));
    const Rgba blended = at(20, 4);
    EXPECT_NEAR(blended.r, 100, 1);
    EXPECT_EQ(blended.g, 0);
    EXPECT_NEAR(blended.b, 127, 1);
    EXPECT_FALSE(sheet->hasPixels());

    const uint8_t* left = sheet->pixels();
    const uint8_t* right = sheet->pixels() + 8 * Texture::kBytesPerPixel;
    EXPECT_EQ((Rgba{left[0], left[1], left[2], left[3]}), kOpaque);
    EXPECT_EQ((Rgba{right[0], right[1], right[2], right[3]}), kTranslucent);
}

struct KeptCase {
    const char* name;
    bool window;
    bool fromFile;
    bool kept;
};
std::ostream& operator<<(std::ostream& out, const KeptCase& c) {
    return out << c.name;
}

// Only a window drops pixels, and only a file's: the off-screen surface blits from them, and
// a texture made in memory (a glyph atlas) changes after it is uploaded.
const KeptCase kKeptCases[] = {
    {"AFilesInAWindowGo", true, true, false},
    {"MadeInMemoryInAWindowStay", true, false, true},
    {"AFilesOffScreenStay", false, true, true},
};

class WindowTextureKeptTest : public WindowTextureTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(WindowTextureKeptTest, PixelsGoOnlyWhereNothingReadsThemAgain) {
    const KeptCase& c = GetParam();
    std::unique_ptr<SdlRenderer> offscreen;
    if (!c.window) {
        renderer.reset();
        offscreen = SdlRenderer::createOffscreen(kSide, kSide);
        ASSERT_TRUE(offscreen);
    }
    Ref<Texture> texture(c.fromFile ? Texture::createFromFile(writeSheet(folder))
                                    : Texture::create(16, 16, kOpaque, "atlas"));
    ASSERT_TRUE(texture);
    texture->announce();
    EXPECT_EQ(texture->hasPixels(), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Textures, WindowTextureKeptTest, ::testing::ValuesIn(kKeptCases), CaseName());

} // namespace
} // namespace spoke
