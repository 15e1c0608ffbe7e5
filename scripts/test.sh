#!/usr/bin/env bash
# Checks the formatting, builds the game and runs every test: first in Debug, then under the
# address and undefined-behaviour sanitizers; then it builds the release preset (the
# benchmarks with it) without running it, so a benchmark that no longer builds is seen here.
# Then come the phone's CPUs, cross compiled and run under qemu: arm64 runs the engine and game
# tests, the phone library checks and the rides whose traces must equal the Debug build's byte
# for byte (ctest --preset arm64 runs all of its tests); armhf compares the demo's trace. Last
# the browser build is played in Chromium (scripts/browser_test.sh).
# Every build treats a warning in our code as an error.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

scripts/setup.sh arm64 armhf

# Headless tests need no display and no sound device.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

scripts/check_format.sh

JOBS=$(nproc)
for preset in debug asan; do
    echo "== $preset: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$JOBS"
    if [[ $preset == asan ]]; then
        # A few seeds of random play, short ones; scripts/soak.sh N runs as many as wanted.
        echo "== asan: random play"
        SOAK_JOBS=3 SOAK_MAX_FRAMES=240 scripts/soak.sh 3
    fi
    echo "== $preset: test"
    ctest --preset "$preset" -j "$JOBS"
done
echo "== release: configure and build (benchmarks included, not run)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS"

echo "== arm64: configure and build"
cmake --preset arm64 >/dev/null
cmake --build --preset arm64 -j "$JOBS"
echo "== arm64: engine and game tests, phone library, traces against x86_64"
ctest --preset arm64 -j "$JOBS" -L '^(engine|game|phone|same_trace)$'

echo "== armhf: configure, build, demo trace against x86_64"
cmake --preset armhf >/dev/null
cmake --build --preset armhf -j "$JOBS"
ctest --preset armhf -j "$JOBS"

echo "== web: the browser build played in Chromium"
scripts/browser_test.sh
