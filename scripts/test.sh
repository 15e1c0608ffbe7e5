#!/usr/bin/env bash
# Checks the formatting, builds the game and runs every test: first in Debug, then under the
# address and undefined-behaviour sanitizers; then it builds the release preset (the
# benchmarks with it) without running it, so a benchmark that no longer builds is seen here;
# last the browser build is played in Chromium (scripts/browser_test.sh).
# Every build treats a warning in our code as an error.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

scripts/setup.sh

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
echo "== web: the browser build played in Chromium"
scripts/browser_test.sh
