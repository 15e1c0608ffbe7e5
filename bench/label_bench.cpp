// A label whose text changes every frame: laying out quads from the glyph atlas, beside the
// way it must not be done, rasterising the whole text with SDL_ttf each time.
#include "AllocationCounter.h"
#include "BenchScene.h"

#include "base/ResourcePaths.h"
#include "render/DrawList.h"
#include "scene/FontAtlas.h"
#include "scene/Label.h"

#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace spoke;

const char* const kFont = "fonts/Brimly_Basic.ttf";
// These changes run before any counter is read, so first-time glyph rasterising and buffer growth
// stay out of the results.
constexpr int kWarmUpChanges = 100;

// The text of the i-th frame of a run, in the play screen's format.
void distanceText(int i, char (&buffer)[32], std::string& text) {
    // Each step adds 0.1237, more than the two decimals can hide, so consecutive texts always
    // differ: i = 8 gives "0.99 m" and i = 9 gives "1.11 m".
    std::snprintf(buffer, sizeof buffer, "%.2lf %s", i * 0.1237, "m");
    text.assign(buffer);
}

// Times formatting, setText and draw together; the allocation count covers all three as well.
void BM_LabelTextChange(benchmark::State& state) {
    std::string error;
    if (!bench::startScene(error)) return state.SkipWithError(error.c_str());
    Ref<Label> label(Label::create("0m", kFont, 20));
    if (!label->atlas()) return state.SkipWithError("font not found");
    DrawList list;
    char buffer[32];
    std::string text;
    int i = 0;
    // i lives outside the loop so the measured run carries on from it: it leaves here as 100 and
    // the first timed text uses 101.
    for (; i < kWarmUpChanges; ++i) {
        distanceText(i, buffer, text);
        label->setText(text);
        // Emptied before each draw so the list holds one label's quads instead of piling them up.
        list.clear();
        label->draw(list, Transform::identity());
    }
    const uint64_t rasterised = label->atlas()->rasterisedGlyphCount();
    const uint64_t allocations = bench::cppAllocations();
    for (auto _ : state) {
        distanceText(++i, buffer, text);
        label->setText(text);
        list.clear();
        label->draw(list, Transform::identity());
        benchmark::DoNotOptimize(list.vertices().data());
    }
    // A total for the whole run, unlike the allocation counter below, which is divided by the
    // iterations.
    state.counters["glyph_rasterisations"] =
        static_cast<double>(label->atlas()->rasterisedGlyphCount() - rasterised);
    state.counters["cpp_allocs_per_change"] =
        static_cast<double>(bench::cppAllocations() - allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LabelTextChange);

void BM_LabelTextChangeRasterisingWholeText(benchmark::State& state) {
    std::string error;
    if (!bench::startScene(error)) return state.SkipWithError(error.c_str());
    if (!TTF_WasInit()) TTF_Init();
    // Opened once, ahead of the loop, so the timing holds the rasterising but not the font
    // loading.
    TTF_Font* font = TTF_OpenFont(ResourcePaths::shared().resolve(kFont).c_str(), 40);
    if (!font) return state.SkipWithError("font not found");
    char buffer[32];
    std::string text;
    int i = 0;
    for (auto _ : state) {
        distanceText(++i, buffer, text);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        benchmark::DoNotOptimize(surface);
        // SDL_ttf hands over a new surface per call, so each is freed here and that cost is part
        // of the time.
        SDL_FreeSurface(surface);
    }
    TTF_CloseFont(font);
}
BENCHMARK(BM_LabelTextChangeRasterisingWholeText);

} // namespace
