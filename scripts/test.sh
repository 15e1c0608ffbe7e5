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
    echo "== $preset: test"
    ctest --preset "$preset" -j "$JOBS"
done
