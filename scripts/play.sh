#!/usr/bin/env bash
# Builds the game and plays it in a window. Without a display, or when the window cannot open
# (a DISPLAY that names no server), it plays a short scripted demo headless instead and says
# where the screenshots and the trace went.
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

# The launcher exits with this status, and a line that says why, when no window opens.
NO_WINDOW=1
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    status=0
    "$GAME" "$@" || status=$?
    if [[ $status -ne $NO_WINDOW ]]; then
        exit "$status"
    fi
    WHY="the window did not open (see the line above)"
else
    WHY="no display (\$DISPLAY and \$WAYLAND_DISPLAY are empty)"
fi

OUT="$ROOT/build/$PRESET/demo"
rm -rf "$OUT"
mkdir -p "$OUT/screenshots" "$OUT/data"
echo "play: $WHY; running the scripted demo headless"
"$GAME" --headless --script scripts/demo.script \
    --screenshot-dir "$OUT/screenshots" --trace "$OUT/trace.jsonl" --data-dir "$OUT/data" "$@"
echo "play: screenshots in $OUT/screenshots"
echo "play: trace in $OUT/trace.jsonl"
