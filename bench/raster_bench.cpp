// Rasterising one frame of the scene into a 640 x 960 off-screen target, beside its two floors:
// the picture floor (the same picture, each quad drawn by the cheapest SDL call for it, whatever
// that call allocates) and the calls floor (our renderer's own calls, replayed).
#include "AllocationCounter.h"
#include "BenchScene.h"
#include "CheapestCallsFloor.h"
#include "PictureFloor.h"

#include "render/DrawList.h"
#include "render/sdl/QuadBlit.h"
#include "render/sdl/SdlRenderer.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace spoke;

// The frame to rasterise and both ways of drawing it, on one target.
struct RasterFixture {
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<bench::CheapestCallsFloor> floor;
    std::unique_ptr<bench::PictureFloor> pictureFloor;
    DrawList list;

    bool prepare(std::string& error) {
        if (!bench::startScene(error)) return false;
        renderer = SdlRenderer::createOffscreen(bench::kFrameWidth, bench::kFrameHeight);
        SceneRunner::shared().setRenderer(nullptr);
        bench::warmUp();
        list = SceneRunner::shared().drawList();
        const float scale = SceneRunner::shared().view()->pointScale();
        renderer->setViewMapping(scale, Vec2());
        renderer->drawFrame(list, kBlack); // uploads every texture
        floor = std::make_unique<bench::CheapestCallsFloor>(*renderer);
        pictureFloor = std::make_unique<bench::PictureFloor>(renderer->sdlRenderer(), list, scale);
        pictureFloor->draw(); // lets SDL build its blitters
        return true;
    }

    void drawOurs() { renderer->drawFrame(list, kBlack); }
    void drawFloor() { floor->draw(); }
    void drawPictureFloor() { pictureFloor->draw(); }
};

// One fixture serves all benchmarks here, prepared on first use. A failure message is remembered,
// so later benchmarks skip with it instead of trying again. The reference comes back even after a
// failure, so callers must check error_occurred() before touching its pointers.
RasterFixture& fixture(benchmark::State& state) {
    static RasterFixture f;
    static bool ready = false;
    static std::string error;
    if (!ready && error.empty()) ready = f.prepare(error);
    if (!ready) state.SkipWithError(error.c_str());
    return f;
}

void BM_RasteriseFrame(benchmark::State& state) {
    RasterFixture& f = fixture(state);
    if (state.error_occurred()) return;
    for (auto _ : state)
        f.drawOurs();
    state.counters["quads"] = static_cast<double>(f.list.quadCount());
    state.counters["draw_calls"] = f.renderer->lastFrameDrawCalls();
}
BENCHMARK(BM_RasteriseFrame)->Unit(benchmark::kMillisecond);

// Draws on the same renderer as BM_RasteriseFrame; its draw_calls counter shows how many calls the
// floor needs for the same frame.
void BM_RasteriseFrameFloor(benchmark::State& state) {
    RasterFixture& f = fixture(state);
    if (state.error_occurred()) return;
    for (auto _ : state)
        f.drawFloor();
    state.counters["draw_calls"] = static_cast<double>(f.floor->callCount());
}
BENCHMARK(BM_RasteriseFrameFloor)->Unit(benchmark::kMillisecond);

// All three, interleaved frame by frame so drift in the machine's speed hits them alike; the
// time shown is ours, ratio_to_floor ours over the picture floor (target: at most 1.2) and
// ratio_to_calls_floor ours over our own calls replayed.
void BM_RasteriseFrameAgainstFloor(benchmark::State& state) {
    RasterFixture& f = fixture(state);
    if (state.error_occurred()) return;
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    double ours = 0, picture = 0, calls = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.drawOurs();
        const auto t1 = Clock::now();
        f.drawPictureFloor();
        const auto t2 = Clock::now();
        f.drawFloor();
        const auto t3 = Clock::now();
        ours += since(t0, t1);
        picture += since(t1, t2);
        calls += since(t2, t3);
        state.SetIterationTime(since(t0, t1));
    }
    state.counters["ratio_to_floor"] = picture > 0 ? ours / picture : 0;
    state.counters["ratio_to_calls_floor"] = calls > 0 ? ours / calls : 0;
}
BENCHMARK(BM_RasteriseFrameAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

// The scene's turned quads alone, three ways: SDL's geometry (one call per texture run), one
// SDL_RenderCopyExF each (from rectangles and angles worked out beforehand), and our own blit,
// which is what the renderer uses for them on an off-screen surface. SDL's rotated copy
// allocates surfaces for every quad of every frame; the allocation counters show it.
struct TurnedQuads {
    struct Turned {
        SDL_Texture* texture;
        SDL_Rect source;
        SDL_FRect target;
        double degrees;
    };
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    struct Run {
        SDL_Texture* texture;
        int firstVertex;
        int quadCount;
    };
    std::vector<Run> geometry;
    std::vector<Turned> copies;
    struct Blitted {
        Texture* texture;
        int firstVertex;
    };
    std::vector<Blitted> blitted;
    SDL_Renderer* target = nullptr;
    SDL_Surface* surface = nullptr;

    void prepare(SdlRenderer& renderer) {
        target = renderer.sdlRenderer();
        surface = renderer.surface();
        vertices = renderer.submittedVertices();
        int longest = 0;
        for (const SdlRenderer::Call& call : renderer.submittedCalls()) {
            if (call.kind != SdlRenderer::Call::Kind::Blit || !call.texture) continue;
            // Upright sprites are blitted too: only the turned ones are compared here.
            const SDL_Vertex* first = &vertices[static_cast<std::size_t>(call.firstVertex)];
            if (std::abs(first[1].position.y - first[0].position.y) < 1e-3f) continue;
            SDL_Texture* texture = renderer.uploads().get(call.texture);
            geometry.push_back(Run{texture, call.firstVertex, call.quadCount});
            blitted.push_back(Blitted{call.texture, call.firstVertex});
            longest = std::max(longest, call.quadCount);
            const float w = static_cast<float>(call.texture->pixelWidth());
            const float h = static_cast<float>(call.texture->pixelHeight());
            for (int q = 0; q < call.quadCount; ++q) {
                const SDL_Vertex* c = &vertices[static_cast<std::size_t>(call.firstVertex + q * 4)];
                const float dx = c[1].position.x - c[0].position.x, dy = c[1].position.y - c[0].position.y;
                const float width = std::hypot(dx, dy);
                const float height =
                    std::hypot(c[2].position.x - c[0].position.x, c[2].position.y - c[0].position.y);
                const float midX = (c[0].position.x + c[3].position.x) / 2;
                const float midY = (c[0].position.y + c[3].position.y) / 2;
                const float u0 = std::min(c[0].tex_coord.x, c[3].tex_coord.x);
                const float u1 = std::max(c[0].tex_coord.x, c[3].tex_coord.x);
                const float v0 = std::min(c[0].tex_coord.y, c[3].tex_coord.y);
                const float v1 = std::max(c[0].tex_coord.y, c[3].tex_coord.y);
                copies.push_back(
                    Turned{texture,
                           SDL_Rect{static_cast<int>(u0 * w), static_cast<int>(v0 * h),
                                    static_cast<int>((u1 - u0) * w), static_cast<int>((v1 - v0) * h)},
                           SDL_FRect{midX - width / 2, midY - height / 2, width, height},
                           std::atan2(dy, dx) * 180 / 3.14159265358979});
            }
        }
        for (int q = 0; q < longest; ++q) {
            for (int corner : {0, 1, 2, 1, 3, 2})
                indices.push_back(q * 4 + corner);
        }
    }
    void clear() {
        SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
        SDL_RenderClear(target);
    }
    void drawGeometry() {
        clear();
        for (const Run& run : geometry) {
            SDL_RenderGeometry(target, run.texture, vertices.data() + run.firstVertex, run.quadCount * 4,
                               indices.data(), run.quadCount * 6);
        }
        SDL_RenderFlush(target);
    }
    void drawCopiesEx() {
        clear();
        for (const Turned& t : copies)
            SDL_RenderCopyExF(target, t.texture, &t.source, &t.target, t.degrees, nullptr, SDL_FLIP_NONE);
        SDL_RenderFlush(target);
    }
    void drawOurBlit() {
        clear();
        SDL_RenderFlush(target);
        for (const Blitted& b : blitted)
            blitQuad(*surface, *b.texture,
                     *reinterpret_cast<const SDL_Vertex(*)[4]>(vertices.data() + b.firstVertex));
    }
};

// Prepared once from the shared fixture and reused by both benchmarks. When the fixture failed the
// quads stay empty with a null target, so callers check the state first.
TurnedQuads& turnedQuads(benchmark::State& state) {
    static TurnedQuads quads;
    RasterFixture& f = fixture(state);
    if (!state.error_occurred() && quads.geometry.empty()) quads.prepare(*f.renderer);
    return quads;
}

// The three ways, by the benchmark's argument: 0 SDL's geometry, 1 SDL's rotated copies, 2 our blit.
void BM_TurnedQuads(benchmark::State& state) {
    TurnedQuads& quads = turnedQuads(state);
    if (state.error_occurred()) return;
    void (TurnedQuads::*const ways[])() = {&TurnedQuads::drawGeometry, &TurnedQuads::drawCopiesEx,
                                           &TurnedQuads::drawOurBlit};
    const char* const names[] = {"geometry", "rotated copies", "our blit"};
    void (TurnedQuads::*draw)() = ways[state.range(0)];
    const uint64_t cpp = bench::cppAllocations(), sdl = bench::sdlAllocations();
    for (auto _ : state)
        (quads.*draw)();
    bench::reportAllocationsPerFrame(state, cpp, sdl);
    state.counters["quads"] = static_cast<double>(quads.blitted.size());
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_TurnedQuads)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
