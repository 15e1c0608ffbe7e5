#pragma once
#include <cstdint>

namespace bench {

// Heap allocations made so far by the process: C++ operator new and SDL's allocator.
uint64_t cppAllocations();
uint64_t sdlAllocations();
// Routes SDL's allocations through the counter; call before SDL allocates anything.
void countSdlAllocations();

} // namespace bench
