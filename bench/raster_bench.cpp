// Rasterising one frame of the scene into a 640 x 960 off-screen target, beside its floor: the
// same quads, each drawn with the cheapest SDL call for it from calls prepared beforehand.
#include "BenchScene.h"
#include "CheapestCallsFloor.h"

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

// The frame to rasterise and both ways of drawing it, on one target.
struct RasterFixture {
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<bench::CheapestCallsFloor> floor;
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
        return true;
    }

    void drawOurs() { renderer->drawFrame(list, kBlack); }
    void drawFloor() { floor->draw(); }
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
    state.counters["draw_calls"] = static_cast<double>(f.floor->callCount());
}
BENCHMARK(BM_RasteriseFrameFloor)->Unit(benchmark::kMillisecond);

// Both, interleaved frame by frame so drift in the machine's speed hits them alike; the time
// shown is ours, the counter is ours over the floor (target: at most 1.1).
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
