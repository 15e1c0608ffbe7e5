/*
 * Draws quads through an offscreen SDL renderer and checks the pixels, the calls submitted, the
 * texture uploads and SDL's allocations. The fixture gives each test a new renderer and an empty
 * DrawList; a test fills the list with the quad helpers, hands it to drawFrame and reads the
 * results. Call records describe the last frame, while the upload count keeps growing over the
 * renderer's life. Design points have y pointing up and surface pixels count from the top, so
 * something drawn at design height y is looked up near kHeight - y.
 */
#include "base/Object.h"
#include "base/Ref.h"
#include "render/DrawList.h"
#include "render/Texture.h"
#include "render/sdl/SdlRenderer.h"
#include "scratch_folder.h"

#include "case_name.h"
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace spoke {
namespace {

// Without a view mapping one design point is one pixel, so Rect(0, 0, 100, 200) fills the frame.
// The sides differ, so swapped axes would show.
constexpr int kWidth = 100;
constexpr int kHeight = 200;
constexpr Rgb kClear{0, 0, 255};

// Reads the pixel at (x, y), counted from the top left, which must lie inside the surface.
// Converting to RGBA32 first puts the bytes in r, g, b, a order whatever format the surface has,
// so this also works on a loaded PNG. The whole surface is converted on each call; the caller
// keeps ownership of the one passed in.
Rgba pixelAt(SDL_Surface* surface, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Rows are pitch bytes apart, which can be more than width times 4.
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    Rgba out{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return out;
}

// Adds an upright quad that shows the whole texture. Corners go top left, top right, bottom left,
// bottom right; maxY is the top edge and gets v = 0, because y points up in design space and v
// runs down the texture.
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

// Tests derived from this share its setup. The list is not emptied by drawFrame, so a test that
// builds a second picture has to clear it first.
class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = SdlRenderer::createOffscreen(kWidth, kHeight);
        ASSERT_TRUE(renderer);
    }
    // Takes surface coordinates, with y from the top. It allocates through SDL while converting,
    // which matters where allocations are being counted.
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
        // The middle of the quad is design point (15, 15). With scale 2 and origin (5, 5) it lands
        // (15 - 5) x 2 = 20 pixels from the left and from the bottom, which is the third case.
        renderer->setViewMapping(c.scale, c.origin);
        renderer->drawFrame(list, kClear);
        EXPECT_EQ(at(c.px, c.py), (Rgba{255, 0, 0, 255}));
        // Mirrored across the middle of the frame is still the clear colour.
        EXPECT_EQ(at(c.px, kHeight - 1 - c.py), (Rgba{0, 0, 255, 255}));
        EXPECT_EQ(renderer->lastFrameDrawCalls(), 1);
    }
}

// A quad turned by the angle (degrees, clockwise) about the middle of the rectangle.
void addTurnedRect(DrawList& list, Texture* texture, Rect r, float degrees) {
    const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    const Vec2 mid(r.midX(), r.midY());
    auto turn = [&](float x, float y) {
        const float dx = x - mid.x, dy = y - mid.y;
        // Clockwise with y up: at 90 degrees c is 0 and s is 1, so a point one unit right of the
        // middle, dx = 1, goes to one unit below it.
        return Vec2(mid.x + dx * c + dy * s, mid.y - dx * s + dy * c);
    };
    const Rgba white{255, 255, 255, 255};
    const Vertex corners[4] = {{turn(r.minX(), r.maxY()), Vec2(0, 0), white},
                               {turn(r.maxX(), r.maxY()), Vec2(1, 0), white},
                               {turn(r.minX(), r.minY()), Vec2(0, 1), white},
                               {turn(r.maxX(), r.minY()), Vec2(1, 1), white}};
    list.addQuad(texture, corners);
}

using Kind = SdlRenderer::Call::Kind;

// One row of the table below: a function that fills the list and the kinds of call expected for
// it, in submission order. The lambdas capture nothing, so they convert to the plain function
// pointer.
struct CallCase {
    const char* name;
    void (*add)(DrawList& list, Texture* texture);
    std::vector<Kind> calls;
};
// Listed by its name, not its bytes.
std::ostream& operator<<(std::ostream& out, const CallCase& c) {
    return out << c.name;
}

const CallCase kCallCases[] = {
    {"upright opaque quads are copies, translucent ones our own blit",
     [](DrawList& l, Texture* t) {
         addRect(l, t, Rect(0, 0, 4, 4), Rgba{255, 255, 255, 255});
         // Alpha 128 alone turns this quad into a blit. The red one after it is tinted too but
         // opaque, and stays a copy.
         addRect(l, t, Rect(10, 0, 4, 4), Rgba{255, 0, 0, 128});
         addRect(l, t, Rect(20, 0, 4, 4), Rgba{255, 0, 0, 255});
     },
     {Kind::Copy, Kind::Blit, Kind::Copy}},
    {"a stretched translucent quad is our own blit, a stretched opaque one a copy",
     [](DrawList& l, Texture* t) {
         // The solid texture is 4 x 4, so 10 x 10 stretches it. The two quads differ only in place
         // and alpha.
         addRect(l, t, Rect(0, 0, 10, 10), Rgba{255, 255, 255, 200});
         addRect(l, t, Rect(10, 0, 10, 10), Rgba{255, 255, 255, 255});
     },
     {Kind::Blit, Kind::Copy}},
    {"untextured upright quads are fills",
     [](DrawList& l, Texture*) {
         addRect(l, nullptr, Rect(0, 0, 100, 200), Rgba{0, 0, 0, 128});
     },
     {Kind::Fill}},
    {"turned quads are our own blit",
     [](DrawList& l, Texture* t) {
         // Two turned quads in a row still count as two blits, and the upright one keeps its place
         // between the others: neither merging nor reordering is expected.
         addTurnedRect(l, t, Rect(10, 10, 20, 20), 30);
         addTurnedRect(l, t, Rect(40, 10, 20, 20), -45);
         addRect(l, t, Rect(0, 50, 10, 10), Rgba{255, 255, 255, 255});
         addTurnedRect(l, t, Rect(10, 90, 20, 20), 10);
     },
     {Kind::Blit, Kind::Blit, Kind::Copy, Kind::Blit}},
    {"a mirrored texture is our own blit",
     [](DrawList& l, Texture* t) {
         const Rgba white{255, 255, 255, 255};
         // u runs from 1 on the left to 0 on the right, which mirrors the picture although the
         // quad itself is upright.
         const Vertex corners[4] = {{Vec2(0, 10), Vec2(1, 0), white},
                                    {Vec2(10, 10), Vec2(0, 0), white},
                                    {Vec2(0, 0), Vec2(1, 1), white},
                                    {Vec2(10, 0), Vec2(0, 1), white}};
         l.addQuad(t, corners);
     },
     {Kind::Blit}},
    {"corners of different colours are geometry",
     [](DrawList& l, Texture*) {
         // Red along the top and green along the bottom: no single colour describes the quad, so
         // it cannot be a plain fill.
         const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255};
         const Vertex corners[4] = {{Vec2(0, 10), Vec2(0, 0), red},
                                    {Vec2(10, 10), Vec2(1, 0), red},
                                    {Vec2(0, 0), Vec2(0, 1), green},
                                    {Vec2(10, 0), Vec2(1, 1), green}};
         l.addQuad(nullptr, corners);
     },
     {Kind::Geometry}},
    {"a stretched copy sticking out of the frame is our own blit",
     [](DrawList& l, Texture* t) {
         // The 4 x 4 texture is stretched to 50 x 50 and 20 of those columns lie left of the
         // frame. The next case also sticks out, by 2, but is not stretched and stays a copy.
         addRect(l, t, Rect(-20, 0, 50, 50), Rgba{255, 255, 255, 255});
     },
     {Kind::Blit}},
    {"a copy at its own size may stick out of the frame",
     [](DrawList& l, Texture* t) {
         addRect(l, t, Rect(-2, -2, 4, 4), Rgba{255, 255, 255, 255});
     },
     {Kind::Copy}},
    {"invisible quads and quads covering no pixel draw nothing",
     [](DrawList& l, Texture* t) {
         addRect(l, t, Rect(0, 0, 10, 10), Rgba{255, 255, 255, 0});
         // x runs from 5.2 to 5.7, so the quad lies inside one pixel column and reaches neither of
         // its edges. The quad before it has alpha 0.
         addRect(l, nullptr, Rect(5.2f, 5, 0.5f, 10), Rgba{255, 255, 255, 255});
     },
     {}},
};

class RendererCallTest : public RendererTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(RendererCallTest, EachQuadGoesToTheCheapestCall) {
    Ref<Texture> texture = solidTexture(Rgba{0, 255, 0, 255}, "green");
    GetParam().add(list, texture.get());
    renderer->drawFrame(list, kClear);
    std::vector<Kind> made;
    // Compares the sequence as well as the kinds. An empty expectation means that the frame made
    // no call at all.
    for (const SdlRenderer::Call& call : renderer->submittedCalls())
        made.push_back(call.kind);
    EXPECT_EQ(made, GetParam().calls);
    EXPECT_EQ(renderer->lastFrameDrawCalls(), static_cast<int>(GetParam().calls.size()));
}

// The case names contain spaces, which GoogleTest rejects in test names, so CaseName() supplies
// the names.
INSTANTIATE_TEST_SUITE_P(Quads, RendererCallTest, ::testing::ValuesIn(kCallCases), CaseName());

TEST_F(RendererTest, CopiesFillsAndGeometryKeepTheDrawingOrder) {
    Ref<Texture> green = solidTexture(Rgba{0, 255, 0, 255}, "green");
    Ref<Texture> yellow = solidTexture(Rgba{255, 255, 0, 255}, "yellow");
    // The three quads overlap and need three different calls. If calls were grouped by kind
    // instead of drawn in list order, a later quad could end up under an earlier one.
    addRect(list, green.get(), Rect(0, 0, 60, 60), Rgba{255, 255, 255, 255});
    addTurnedRect(list, yellow.get(), Rect(10, 10, 20, 20), 45);
    addRect(list, nullptr, Rect(40, 0, 60, 60), Rgba{255, 0, 0, 255});
    renderer->drawFrame(list, kClear);
    EXPECT_EQ(at(5, kHeight - 5), (Rgba{0, 255, 0, 255}));
    // The middle of the turned yellow square, which lies over the green one.
    EXPECT_EQ(at(20, kHeight - 20), (Rgba{255, 255, 0, 255}));
    // Design point (50, 30) is inside both the green and the red rectangle, and red was added
    // last.
    EXPECT_EQ(at(50, kHeight - 30), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(at(80, kHeight - 80), (Rgba{0, 0, 255, 255}));
}

// Counts SDL's heap allocations while alive, passing them on to the allocator it replaced.
class SdlAllocationCount {
  public:
    // Saves the current allocator before replacing it. The state is static because SDL's callbacks
    // carry no user pointer, so one instance may live at a time: a second would save the counting
    // functions as the originals, and they would call themselves.
    SdlAllocationCount() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        // The free function stays the original. Memory still comes from the original allocator
        // underneath, so blocks can be allocated before the swap and freed after it, or the other
        // way round.
        SDL_SetMemoryFunctions(countedMalloc, countedCalloc, countedRealloc, free_);
        count_ = 0;
    }
    ~SdlAllocationCount() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    int count() const { return count_; }

  private:
    // The comma operator counts first and then returns what the saved function gives, so a failed
    // allocation still comes back as null and is counted.
    static void* countedMalloc(size_t size) { return ++count_, malloc_(size); }
    static void* countedCalloc(size_t n, size_t size) { return ++count_, calloc_(n, size); }
    static void* countedRealloc(void* p, size_t size) { return ++count_, realloc_(p, size); }
    static inline SDL_malloc_func malloc_;
    static inline SDL_calloc_func calloc_;
    static inline SDL_realloc_func realloc_;
    static inline SDL_free_func free_;
    static inline int count_ = 0;
};

// SDL's software renderer rebuilds a texture's blitter (allocating) whenever a copy blits
// another way than the last copy from it: tinted, translucent, stretched or plain.
TEST_F(RendererTest, CopiesThatBlitDifferentlyFromOneTextureAllocateNothingOnceDrawn) {
    Ref<Texture> texture = solidTexture(Rgba{0, 255, 0, 255}, "mixed");
    addRect(list, texture.get(), Rect(0, 0, 4, 4), Rgba{255, 255, 255, 255});
    addRect(list, texture.get(), Rect(10, 0, 4, 4), Rgba{128, 128, 128, 255});
    addRect(list, texture.get(), Rect(20, 0, 4, 4), Rgba{255, 255, 255, 128});
    // Stretches the 4 x 4 texture to 16 x 8.
    addRect(list, texture.get(), Rect(30, 0, 16, 8), Rgba{255, 255, 255, 255});
    addRect(list, nullptr, Rect(0, 50, 100, 100), Rgba{0, 0, 0, 128});
    addTurnedRect(list, texture.get(), Rect(40, 40, 20, 20), 30);
    // Plain again after the other ways, so a single blitter shared by them would be rebuilt within
    // each frame as well as between frames.
    addRect(list, texture.get(), Rect(50, 0, 4, 4), Rgba{255, 255, 255, 255});
    for (int i = 0; i < 2; ++i)
        renderer->drawFrame(list, kClear);
    // Counting starts after two frames have been drawn, so whatever they set up is left out.
    SdlAllocationCount allocations;
    for (int i = 0; i < 5; ++i)
        renderer->drawFrame(list, kClear);
    // Read before the pixel checks, since at() itself allocates through SDL.
    EXPECT_EQ(allocations.count(), 0);
    // Inside the grey-tinted quad: green 255 x 128 / 255 = 128.
    EXPECT_EQ(at(11, kHeight - 2), (Rgba{0, 128, 0, 255}));
    EXPECT_EQ(at(40, kHeight - 2), (Rgba{0, 255, 0, 255}));
}

TEST_F(RendererTest, TintAndTranslucencyBlendOverTheClearColour) {
    Ref<Texture> white = solidTexture(Rgba{255, 255, 255, 255}, "white");
    addRect(list, white.get(), Rect(0, 0, 50, 50), Rgba{255, 0, 0, 255});
    addRect(list, nullptr, Rect(50, 0, 50, 50), Rgba{255, 0, 0, 128});
    renderer->drawFrame(list, kClear);
    EXPECT_EQ(at(25, kHeight - 25), (Rgba{255, 0, 0, 255}));
    // Red at alpha 128 over the blue clear colour: red is 255 x 128 / 255 = 128 and blue keeps 255
    // x 127 / 255 = 127. The tolerance of 2 allows for rounding in the blend.
    Rgba half = at(75, kHeight - 25);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.b, 127, 2);
}

TEST_F(RendererTest, UploadsAgainWhenPixelsChangeAndDropsDeadTextures) {
    Ref<Texture> texture = solidTexture(Rgba{0, 255, 0, 255}, "changing");
    // Rgba{} acts as an opaque white tint here, as the unaltered magenta read back below shows.
    addRect(list, texture.get(), Rect(0, 0, 50, 50), Rgba{});
    renderer->drawFrame(list, kClear);
    // The second frame draws the same unchanged texture, so the count must still be 1.
    renderer->drawFrame(list, kClear);
    EXPECT_EQ(renderer->uploads().uploadCount(), 1u);

    uint8_t* pixels = texture->pixels();
    // Turns green into magenta one pixel at a time and leaves each alpha byte as it was.
    // markDirty() follows once the writes are finished, and the next frame raises the count from 1
    // to 2.
    for (int i = 0; i < texture->pixelHeight() * texture->pitch(); i += Texture::kBytesPerPixel) {
        pixels[i] = 255;
        pixels[i + 1] = 0;
        pixels[i + 2] = 255;
    }
    texture->markDirty();
    renderer->drawFrame(list, kClear);
    EXPECT_EQ(renderer->uploads().uploadCount(), 2u);
    EXPECT_EQ(at(25, kHeight - 25), (Rgba{255, 0, 255, 255}));

    // The order matters: the list is emptied, the test lets go of its reference, and draining the
    // pool carries out any releases still waiting there. The cache is expected to be empty right
    // after that, without another frame.
    list.clear();
    texture = Ref<Texture>();
    ReleasePool::shared().drain();
    EXPECT_EQ(renderer->uploads().size(), 0u);
}

// A texture of 8 x 8 texels, each of its own colour.
Ref<Texture> checkedTexture() {
    Ref<Texture> texture(Texture::create(8, 8, Rgba{0, 0, 0, 0}, "checked"));
    uint8_t* p = texture->pixels();
    for (int y = 0; y < 8; ++y) {
        // Red and blue tell the columns apart and green the rows: texel (3, 2) is (96, 64, 207).
        // The pointer runs from one row straight into the next, so this relies on rows without
        // padding.
        for (int x = 0; x < 8; ++x, p += Texture::kBytesPerPixel) {
            p[0] = static_cast<uint8_t>(x * 32);
            p[1] = static_cast<uint8_t>(y * 32);
            p[2] = static_cast<uint8_t>(255 - x * 16);
            p[3] = 255;
        }
    }
    return texture;
}

// Our blit is held to SDL's geometry, which drew the reference pictures: the same quads
// drawn both ways may differ only where an edge or a texel boundary moves by a pixel. (Not a
// quarter turn: SDL 2.26 draws an upright quad whose texture is turned by a quarter as a plain
// copy of the wrong shape.)
TEST_F(RendererTest, OurBlitDrawsWhatSdlGeometryDraws) {
    Ref<Texture> texture = checkedTexture();
    for (float degrees : {3.0f, 17.0f, -41.0f, 110.7f, 180.0f}) {
        SCOPED_TRACE(degrees);
        list.clear();
        addTurnedRect(list, texture.get(), Rect(20, 40, 56, 72), degrees);
        // Tinted and translucent.
        const Vertex* made = list.vertices().data();
        // The second quad is built in its own array, 80 points higher, because adding to the list
        // may reallocate the vertices that made points into.
        Vertex tinted[4];
        for (int k = 0; k < 4; ++k) {
            tinted[k] = made[k];
            tinted[k].position.y += 80;
            tinted[k].colour = Rgba{200, 120, 255, 180};
        }
        list.addQuad(texture.get(), tinted);
        renderer->drawFrame(list, kClear);
        ASSERT_EQ(renderer->submittedCalls().size(), 2u);
        EXPECT_EQ(renderer->submittedCalls()[0].kind, Kind::Blit);
        EXPECT_EQ(renderer->submittedCalls()[1].kind, Kind::Blit);

        // A second renderer draws SDL's version. It needs its own upload of the texture, since an
        // SDL texture belongs to the renderer that created it.
        auto sdl = SdlRenderer::createOffscreen(kWidth, kHeight);
        SDL_Renderer* r = sdl->sdlRenderer();
        SDL_SetRenderDrawColor(r, kClear.r, kClear.g, kClear.b, 255);
        SDL_RenderClear(r);
        SDL_Texture* copy = sdl->uploads().get(texture.get());
        // Takes the corners our renderer submitted rather than those in the list, so both pictures
        // start from the same vertices.
        const std::vector<SDL_Vertex>& corners = renderer->submittedVertices();
        // Two triangles per quad, 0-1-2 and 1-3-2, matching the corner order top left, top right,
        // bottom left, bottom right. The second quad uses the same pattern plus 4.
        const int indices[] = {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6};
        SDL_RenderGeometry(r, copy, corners.data(), 8, indices, 12);
        // SDL queues render commands, so without the flush the surface could be read before the
        // geometry is on it.
        SDL_RenderFlush(r);

        // A pixel is moved when the two pictures disagree at the same place, and lost when SDL's
        // picture has no close colour within one pixel in any direction either. Each lost pixel is
        // therefore also a moved one.
        int moved = 0, lost = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgba ours = at(x, y);
                // As the reference-picture test counts a pixel lost.
                auto close = [&ours](Rgba theirs) {
                    constexpr int kChannel = 48;
                    // Alpha is not compared. In the untinted quad neighbouring texels differ by at
                    // most 32 in a channel and count as close, while texels two apart differ by 64
                    // and do not.
                    return std::abs(ours.r - theirs.r) <= kChannel &&
                           std::abs(ours.g - theirs.g) <= kChannel && std::abs(ours.b - theirs.b) <= kChannel;
                };
                // Skipping pixels that agree also keeps the test affordable, as each lookup in the
                // neighbour search converts a whole surface.
                if (close(pixelAt(sdl->surface(), x, y))) continue;
                ++moved;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = x + dx >= 0 && x + dx < kWidth && y + dy >= 0 && y + dy < kHeight &&
                               close(pixelAt(sdl->surface(), x + dx, y + dy));
                lost += !near;
            }
        }
        // Of 20000 pixels at most 200 may be lost and fewer than 1000 moved.
        EXPECT_LE(lost, kWidth * kHeight / 100);
        EXPECT_LT(moved, kWidth * kHeight / 20) << "lost " << lost;
    }
}

// One row of the table below: quads to draw and whether the renderer is expected to clear the
// frame before drawing them.
struct ClearCase {
    const char* name;
    void (*add)(DrawList& list, Texture* opaque);
    bool cleared;
};

const ClearCase kClearCases[] = {
    {"nothing covers the frame",
     [](DrawList& l, Texture* t) {
         // Leaves the top 50 rows of the frame bare.
         addRect(l, t, Rect(0, 0, 100, 150), Rgba{255, 255, 255, 255});
     },
     true},
    {"one opaque layer covers it",
     [](DrawList& l, Texture* t) {
         addRect(l, t, Rect(0, 0, 100, 200), Rgba{255, 255, 255, 255});
         addRect(l, nullptr, Rect(0, 0, 50, 50), Rgba{0, 0, 0, 128});
     },
     false},
    {"two opaque strips cover it with a blended quad between them",
     [](DrawList& l, Texture* t) {
         // The strips span x 0 to 60 and 60 to 100, and together cover the frame. The blended quad
         // lies within x 10 to 50, where the first strip has already painted.
         addRect(l, t, Rect(0, 0, 60, 200), Rgba{255, 255, 255, 255});
         addRect(l, nullptr, Rect(10, 10, 40, 40), Rgba{0, 0, 0, 128});
         addRect(l, nullptr, Rect(60, 0, 40, 200), Rgba{255, 0, 0, 255});
     },
     false},
    {"a blended quad comes before the strip under it",
     [](DrawList& l, Texture* t) {
         addRect(l, t, Rect(0, 0, 60, 200), Rgba{255, 255, 255, 255});
         // This quad blends over x 70 to 90 before the second strip has painted there, so it would
         // mix with whatever the frame held. A clear is expected although the strip hides the
         // result later.
         addRect(l, nullptr, Rect(70, 10, 20, 20), Rgba{0, 0, 0, 128});
         addRect(l, nullptr, Rect(60, 0, 40, 200), Rgba{255, 0, 0, 255});
     },
     true},
    {"a translucent layer does not hide it",
     [](DrawList& l, Texture* t) {
         addRect(l, t, Rect(0, 0, 100, 200), Rgba{255, 255, 255, 128});
     },
     true},
};

class RendererClearTest : public RendererTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(RendererClearTest, ClearsOnlyWhenSomePixelCanShowTheClearColour) {
    Ref<Texture> green = solidTexture(Rgba{0, 255, 0, 255}, "green");
    GetParam().add(list, green.get());
    // A frame of another colour first: what is not drawn over would show through.
    renderer->drawFrame(DrawList(), Rgb{255, 255, 255});
    renderer->drawFrame(list, kClear);
    EXPECT_EQ(renderer->lastFrameCleared(), GetParam().cleared);
    // This renderer never drew the white frame, so a pixel that depends on what an earlier frame
    // left behind is compared with one that does not. Every fifth pixel in both directions is
    // sampled.
    auto reference = SdlRenderer::createOffscreen(kWidth, kHeight);
    reference->drawFrame(list, kClear);
    for (int y = 0; y < kHeight; y += 5)
        for (int x = 0; x < kWidth; x += 5)
            ASSERT_EQ(at(x, y), pixelAt(reference->surface(), x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Frames, RendererClearTest, ::testing::ValuesIn(kClearCases), CaseName());

// Each way of copying other than the plain one holds only the rectangles drawn that way.
TEST_F(RendererTest, CopiesDrawnAnotherWayUploadOnlyTheirRectangle) {
    Ref<Texture> texture(Texture::create(64, 32, Rgba{0, 255, 0, 255}, "sheet"));
    const Rgba grey{128, 128, 128, 255};
    const Vertex corners[4] = {{Vec2(0, 8), Vec2(0.25f, 0.5f), grey},
                               {Vec2(8, 8), Vec2(0.375f, 0.5f), grey},
                               {Vec2(0, 0), Vec2(0.25f, 0.75f), grey},
                               {Vec2(8, 0), Vec2(0.375f, 0.75f), grey}};
    list.addQuad(texture.get(), corners);
    renderer->drawFrame(list, kClear);
    ASSERT_EQ(renderer->submittedCalls().size(), 1u);
    const SdlRenderer::Call& call = renderer->submittedCalls()[0];
    // The grey tint accounts for the first flag and the opaque pixels and tint for the second.
    EXPECT_EQ(call.copyKind, kColourModulated | kUnblended);
    SDL_Rect from{};
    // Asks for the copy the frame used. It measures 8 x 8, not 64 x 32: u from 0.25 to 0.375 of 64
    // and v from 0.5 to 0.75 of 32 are texels 16 to 24 each way. The upload count of 1 below shows
    // that this lookup uploaded nothing.
    SDL_Texture* copy = renderer->uploads().get(texture.get(), call.copyKind, &call.source, &from);
    int w = 0, h = 0;
    SDL_QueryTexture(copy, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(at(4, kHeight - 4), (Rgba{0, 128, 0, 255}));
    EXPECT_EQ(renderer->uploads().uploadCount(), 1u);
}

// A sheet is announced while its scene is built: its first drawn frame uploads nothing and
// allocates nothing, SDL's blitters included, and the pixel the blitters were built on is kept.
TEST_F(RendererTest, AnAnnouncedTextureIsUploadedBeforeItsFirstFrame) {
    // Fills the frame with red so that a pixel changed while the sheet is announced would be
    // noticed.
    addRect(list, nullptr, Rect(0, 0, 100, 200), Rgba{255, 0, 0, 255});
    renderer->drawFrame(list, kClear);
    Ref<Texture> sheet(Texture::create(16, 16, Rgba{0, 255, 0, 255}, "sheet"));
    // Texel (8, 0), the first one of the second region added below.
    uint8_t* corner = sheet->pixels() + 8 * Texture::kBytesPerPixel;
    corner[3] = 128; // the frame at the top-right is translucent somewhere
    // The regions are added before the announcement, which prepares each according to its own
    // pixels: the first is opaque, the second is not.
    sheet->addRegion(TexelRect{0, 0, 8, 8});
    sheet->addRegion(TexelRect{8, 0, 8, 8});
    sheet->announce();
    EXPECT_EQ(at(0, 0), (Rgba{255, 0, 0, 255}));
    const uint64_t uploads = renderer->uploads().uploadCount();
    EXPECT_EQ(uploads, 1u); // the opaque frame, unblended; our blit draws the other

    list.clear();
    const Rgba white{255, 255, 255, 255};
    for (float x : {0.0f, 8.0f}) {
        // For x = 8, u is 0.5, so the second quad shows texels 8 to 16, the region with the
        // translucent texel. Both are drawn at their own size.
        const float u = x / 16;
        const Vertex corners[4] = {{Vec2(x, 8), Vec2(u, 0), white},
                                   {Vec2(x + 8, 8), Vec2(u + 0.5f, 0), white},
                                   {Vec2(x, 0), Vec2(u, 0.5f), white},
                                   {Vec2(x + 8, 0), Vec2(u + 0.5f, 0.5f), white}};
        list.addQuad(sheet.get(), corners);
    }
    // The list is filled beforehand and the counter sees SDL's allocator alone, so growth of C++
    // containers is not measured.
    SdlAllocationCount allocations;
    renderer->drawFrame(list, kClear);
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_EQ(renderer->uploads().uploadCount(), uploads);
    ASSERT_EQ(renderer->submittedCalls().size(), 2u);
    EXPECT_EQ(renderer->submittedCalls()[0].copyKind, kUnblended);
    EXPECT_EQ(renderer->submittedCalls()[1].kind, Kind::Blit);
    EXPECT_EQ(at(4, kHeight - 4), (Rgba{0, 255, 0, 255}));
}

TEST_F(RendererTest, SavesTheFrameAsPng) {
    addRect(list, nullptr, Rect(0, 0, 10, 10), Rgba{255, 0, 0, 255});
    renderer->drawFrame(list, kClear);
    const scratch::ScratchFolder folder;
    const std::string path = folder.file("frame.png");
    ASSERT_TRUE(renderer->savePng(path));
    // The caller owns the loaded surface and has to free it. IMG_Load returns null when the file
    // cannot be read, hence the assertion before its fields are used.
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, kWidth);
    EXPECT_EQ(loaded->h, kHeight);
    EXPECT_EQ(pixelAt(loaded, 5, kHeight - 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(loaded, 50, 50), (Rgba{0, 0, 255, 255}));
    SDL_FreeSurface(loaded);
    // The directory does not exist, so the file cannot be created, and the failure has to come
    // back as false.
    EXPECT_FALSE(renderer->savePng("/nonexistent-dir/frame.png"));
}

} // namespace
} // namespace spoke
