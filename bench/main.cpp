/*
 * Turns on SDL allocation counting first, runs the benchmarks the arguments select, then shuts the
 * shared SceneRunner down.
 */
#include "AllocationCounter.h"

#include "runtime/SceneRunner.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    bench::countSdlAllocations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    spoke::SceneRunner::shared().shutdown();
    return 0;
}
