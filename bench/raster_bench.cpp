// Rasterising one frame of the scene into a 640 x 960 off-screen target, beside its floor: the
// same geometry, converted beforehand, handed straight to SDL_RenderGeometry one call per
// texture run (the fewest calls that keep the drawing order).
#include "BenchScene.h"

#include "render/DrawList.h"
#include "render/sdl/SdlRenderer.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace spoke;

struct FloorRun {
    SDL_Texture* texture;
    int firstVertex;
    int quadCount;
};

// The frame to rasterise and both ways of drawing it, on one target.
struct RasterFixture {
    std::unique_ptr<SdlRenderer> renderer;
    DrawList list;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<FloorRun> runs;

    bool prepare(std::string& error) {
        if (!bench::startScene(error)) return false;
        renderer = SdlRenderer::createOffscreen(bench::kFrameWidth, bench::kFrameHeight);
        SceneRunner::shared().setRenderer(nullptr);
        bench::warmUp();
        list = SceneRunner::shared().drawList();
        const float scale = SceneRunner::shared().view()->pointScale();
        renderer->setViewMapping(scale, Vec2());
        renderer->drawFrame(list, kBlack); // uploads every texture
        // The floor draws the geometry our renderer hands SDL, so it measures only our overhead.
        vertices = renderer->submittedVertices();
        std::size_t longest = 0;
        for (const SdlRenderer::Run& run : renderer->submittedRuns()) {
            SDL_Texture* copy = run.texture ? renderer->uploads().get(run.texture) : nullptr;
            runs.push_back(FloorRun{copy, run.firstVertex, run.quadCount});
            longest = std::max<std::size_t>(longest, static_cast<std::size_t>(run.quadCount));
        }
        for (int q = 0; q < static_cast<int>(longest); ++q) {
            for (int corner : {0, 1, 2, 1, 3, 2})
                indices.push_back(q * 4 + corner);
        }
        return true;
    }

    void drawOurs() { renderer->drawFrame(list, kBlack); }

    void drawFloor() {
        SDL_Renderer* r = renderer->sdlRenderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const FloorRun& run : runs) {
            SDL_RenderGeometry(r, run.texture, vertices.data() + run.firstVertex, run.quadCount * 4,
                               indices.data(), run.quadCount * 6);
        }
        SDL_RenderFlush(r);
    }
};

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

void BM_RasteriseFrameFloor(benchmark::State& state) {
    RasterFixture& f = fixture(state);
    if (state.error_occurred()) return;
    for (auto _ : state)
        f.drawFloor();
    state.counters["draw_calls"] = static_cast<double>(f.runs.size());
}
BENCHMARK(BM_RasteriseFrameFloor)->Unit(benchmark::kMillisecond);

// Both, interleaved frame by frame so drift in the machine's speed hits them alike; the time
// shown is ours, the counter is ours over the floor (target: at most 1.15).
void BM_RasteriseFrameAgainstFloor(benchmark::State& state) {
    RasterFixture& f = fixture(state);
    if (state.error_occurred()) return;
    using Clock = std::chrono::steady_clock;
    double ours = 0, floor = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        f.drawOurs();
        auto t1 = Clock::now();
        f.drawFloor();
        auto t2 = Clock::now();
        const double mine = std::chrono::duration<double>(t1 - t0).count();
        ours += mine;
        floor += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(mine);
    }
    state.counters["ratio_to_floor"] = floor > 0 ? ours / floor : 0;
}
BENCHMARK(BM_RasteriseFrameAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
