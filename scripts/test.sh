#!/usr/bin/env bash
# Builds the game and runs every test: first in Debug, then under the address and
# undefined-behaviour sanitizers.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

scripts/setup.sh

# Headless tests need no display and no sound device.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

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
