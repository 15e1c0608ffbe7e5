#pragma once
#include <benchmark/benchmark.h>
#include <cstdint>

namespace bench {

// Heap allocations made so far by the process: C++ operator new and SDL's allocator.
uint64_t cppAllocations();
uint64_t sdlAllocations();
// Routes SDL's allocations through the counter; call before SDL allocates anything.
void countSdlAllocations();
// Puts the allocations made since the two counts were taken, per iteration, into the
// benchmark's counters "cpp_allocs_per_frame" and "sdl_allocs_per_frame".
void reportAllocationsPerFrame(benchmark::State& state, uint64_t cppBefore, uint64_t sdlBefore);

} // namespace bench
