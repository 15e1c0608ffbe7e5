/*
 * Replaces the program's global operator new and delete and offers SDL a matching allocator, with
 * one running count for each side. Memory comes from the C heap either way. Frees are not counted,
 * so the difference between two readings is the number of allocations made in between, which
 * reportAllocationsPerFrame divides by the iterations.
 */
#include "AllocationCounter.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialised, so allocations by static constructors in other files are counted too.
// Relaxed order is enough: only the sums matter, and no other data is published through them.
std::atomic<uint64_t> cppCount{0};
std::atomic<uint64_t> sdlCount{0};

void* allocate(std::size_t size) {
    cppCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    cppCount.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes
    // at alignment 64 become (100 + 63) / 64 * 64 = 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

void* sdlMalloc(std::size_t size) {
    sdlCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void* sdlCalloc(std::size_t n, std::size_t size) {
    sdlCount.fetch_add(1, std::memory_order_relaxed);
    return std::calloc(n, size);
}
void* sdlRealloc(void* p, std::size_t size) {
    // Counts as one allocation even when the block grows in place.
    sdlCount.fetch_add(1, std::memory_order_relaxed);
    return std::realloc(p, size);
}
void sdlFree(void* p) {
    std::free(p);
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Does its own counting instead of calling allocate, whose bad_alloc would end the program
    // inside a noexcept function; failure comes back as null.
    cppCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    cppCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace bench {

uint64_t cppAllocations() {
    return cppCount.load(std::memory_order_relaxed);
}
uint64_t sdlAllocations() {
    return sdlCount.load(std::memory_order_relaxed);
}

void countSdlAllocations() {
    SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
}

void reportAllocationsPerFrame(benchmark::State& state, uint64_t cppBefore, uint64_t sdlBefore) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["cpp_allocs_per_frame"] = static_cast<double>(cppAllocations() - cppBefore) / frames;
    state.counters["sdl_allocs_per_frame"] = static_cast<double>(sdlAllocations() - sdlBefore) / frames;
}

} // namespace bench
