#!/usr/bin/env bash
# Times a 10-minute headless run (36,000 frames at 60 a second) of title -> play -> fall ->
# result -> title loops, with a screenshot at the end of every tenth loop, and with --draw as
# given (default captured; pass "every" to compare).
#
#   scripts/long_headless_run.sh [captured|every] [path/to/unicycle]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DRAW=${1:-captured}
BIN=${2:-$ROOT/build/release/desktop/unicycle}
FRAMES=36000
# One loop is 348 frames; the run ends with plain frames up to FRAMES.
LOOPS=103

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for ((loop = 1; loop <= LOOPS; ++loop)); do
    printf '%s\n' "wait 2" "tap 7.14" "wait 52" "down 0 320 300" "wait 1" "up 0 320 300" \
        "wait 240" "tap 1.23.#0" "wait 50"
    if ((loop % 10 == 0)); then echo "screenshot loop_$loop"; fi
done >"$WORK/long.script"

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
start=$(date +%s.%N)
"$BIN" --headless --draw "$DRAW" --frames "$FRAMES" --script "$WORK/long.script" \
    --trace "$WORK/trace.jsonl" --screenshot-dir "$WORK/shots" --data-dir "$WORK/data" >/dev/null 2>&1
end=$(date +%s.%N)
frames=$(($(tail -n 1 "$WORK/trace.jsonl" | sed 's/{"frame":\([0-9]*\).*/\1/') + 0))
printf 'draw %s: %d frames (last traced frame %d), %d screenshots, %d title entries, %.1f s\n' \
    "$DRAW" "$FRAMES" "$frames" "$(ls "$WORK/shots" | wc -l)" \
    "$(grep -c '"class":"TitleLayer"' "$WORK/trace.jsonl")" "$(awk "BEGIN { print $end - $start }")"
