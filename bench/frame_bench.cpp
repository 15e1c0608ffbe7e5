// A steady frame of a play-like scene: the scheduler, the actions and the draw list, then the
// same frame drawn off-screen, with the heap allocations each makes.
#include "AllocationCounter.h"
#include "BenchScene.h"

#include "render/DrawList.h"
#include "render/sdl/SdlRenderer.h"
#include "runtime/SceneRunner.h"

#include <benchmark/benchmark.h>

namespace {

using spoke::SceneRunner;

// Update and draw-list building, no rasterisation.
void BM_SceneFrame(benchmark::State& state) {
    std::string error;
    if (!bench::startScene(error)) return state.SkipWithError(error.c_str());
    SceneRunner::shared().setRenderer(nullptr);
    bench::warmUp();
    const uint64_t cpp = bench::cppAllocations(), sdl = bench::sdlAllocations();
    for (auto _ : state)
        SceneRunner::shared().frame(bench::kFrameSeconds);
    bench::reportAllocationsPerFrame(state, cpp, sdl);
    state.counters["quads"] = static_cast<double>(SceneRunner::shared().drawList().quadCount());
    state.counters["batches"] = static_cast<double>(SceneRunner::shared().drawList().batches().size());
}
BENCHMARK(BM_SceneFrame);

// The whole frame as a headless run makes it: update, draw list, rasterisation off-screen.
void BM_SteadyFrameWithRendering(benchmark::State& state) {
    std::string error;
    if (!bench::startScene(error)) return state.SkipWithError(error.c_str());
    auto renderer = spoke::SdlRenderer::createOffscreen(bench::kFrameWidth, bench::kFrameHeight);
    SceneRunner::shared().setRenderer(renderer.get());
    bench::warmUp();
    const uint64_t cpp = bench::cppAllocations(), sdl = bench::sdlAllocations();
    for (auto _ : state)
        SceneRunner::shared().frame(bench::kFrameSeconds);
    bench::reportAllocationsPerFrame(state, cpp, sdl);
    state.counters["draw_calls"] = renderer->lastFrameDrawCalls();
    SceneRunner::shared().setRenderer(nullptr);
}
BENCHMARK(BM_SteadyFrameWithRendering)->Unit(benchmark::kMillisecond);

} // namespace
