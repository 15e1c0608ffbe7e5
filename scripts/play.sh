#!/usr/bin/env bash
# Builds the game and plays it in a window. Without a display it plays a short scripted demo
# headless instead and says where the screenshots went.
#   scripts/play.sh [release|debug] [extra unicycle flags...]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

PRESET=release
if [[ $# -gt 0 && ( "$1" == release || "$1" == debug ) ]]; then
    PRESET=$1
    shift
fi

scripts/setup.sh
cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" --target unicycle -j "$(nproc)"

GAME="build/$PRESET/desktop/unicycle"
echo "play: the launcher is $ROOT/$GAME (--help for its options, --headless to run it without a window)"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$GAME" "$@"
fi

OUT="$ROOT/build/$PRESET/demo"
rm -rf "$OUT"
mkdir -p "$OUT/screenshots" "$OUT/data"
echo "play: no display (\$DISPLAY and \$WAYLAND_DISPLAY are empty); running the scripted demo headless"
"$GAME" --headless --script scripts/demo.script \
    --screenshot-dir "$OUT/screenshots" --trace "$OUT/trace.jsonl" --data-dir "$OUT/data" "$@"
echo "play: screenshots in $OUT/screenshots"
echo "play: trace in $OUT/trace.jsonl"
