#!/usr/bin/env bash
# Plays every screen headless at the two reference phones and keeps the screenshots for the
# README in <output folder>/<width>x<height>/; then lets the autopilot ride and keeps the ride as
# an animated picture, <output folder>/autopilot_ride.gif. Nothing is written outside that folder;
# the README's pictures are refreshed only when docs/screenshots is named.
#   scripts/screenshots.sh [build folder, default build/debug or else build/release]
#                          [output folder, default build/screenshots]
# A cross build's launcher is run through its emulator (desktop/unicycle-emulated).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [[ $# -gt 0 ]]; then
    BUILD=$1
elif [[ -x $ROOT/build/debug/desktop/unicycle ]]; then
    BUILD=$ROOT/build/debug
else
    BUILD=$ROOT/build/release
fi
GAME="$BUILD/desktop/unicycle"
if [[ -x $BUILD/desktop/unicycle-emulated ]]; then
    GAME="$BUILD/desktop/unicycle-emulated"
fi
if [[ ! -x $GAME ]]; then
    echo "screenshots: no launcher in $BUILD; run scripts/play.sh (or scripts/test.sh) first" >&2
    exit 1
fi
OUT_ROOT="${2:-$ROOT/build/screenshots}"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# The tag NAME as the header Classes/FILE gives it ("NAME = N"), so the tour's node paths
# follow the screens.
tag() {
    local value
    value=$(sed -n "s/.*\b$2 = \([0-9][0-9]*\).*/\1/p" "$ROOT/Classes/$1" | head -n 1)
    if [ -z "$value" ]; then
        echo "screenshots: no tag $2 in Classes/$1" >&2
        exit 1
    fi
    echo "$value"
}
TITLE_HELP=$(tag Screens/TitleLayer.h kTagIconMenu).$(tag Screens/TitleLayer.h kTagHelp)
HELP_CLOSE=$(tag Screens/TitleLayer.h kTagHelpBook).$(tag Screens/HelpLayer.h kTagCloseMenu).#0
TITLE_START=$(tag Screens/TitleLayer.h kTagMainMenu).$(tag Screens/TitleLayer.h kTagStart)
PAUSE_BUTTON=$(tag Game/GameScene.h kPauseMenuTag).#0
PAUSE_BACK_TO_GAME=$(tag Game/GameScene.h kPauseLayerTag).$(tag Screens/PauseLayer.h kTagMainMenu).$(tag Screens/PauseLayer.h kTagBackToGame)
RESULT_RETRY=$(tag Screens/ClearLayer.h kLayerTag).$(tag Screens/ClearLayer.h kRetryMenuTag).#0

for size in 640x960 640x1136; do
    width=${size%x*}
    height=${size#*x}
    # The right control button sits at 0.17 of the height from the bottom, right of the middle.
    right_x=$((width * 237 / 320))
    right_y=$((height * 83 / 100))
    out="$OUT_ROOT/$size"
    work=$(mktemp -d)
    mkdir -p "$out"
    cat >"$work/tour.script" <<SCRIPT
wait 60
screenshot 1_title
tap $TITLE_HELP
wait 40
screenshot 2_help_over_title
tap $HELP_CLOSE
wait 40
tap $TITLE_START
wait 70
screenshot 3_play_before_the_tap
down 0 $((width / 2)) $((height / 3))
wait 1
up 0 $((width / 2)) $((height / 3))
wait 5
down 1 $right_x $right_y
wait 24
up 1 $right_x $right_y
wait 6
screenshot 4_riding
tap $PAUSE_BUTTON
wait 20
screenshot 5_pause
tap $PAUSE_BACK_TO_GAME
wait 700
screenshot 6_result_new_record
tap $RESULT_RETRY
wait 70
down 0 $((width / 2)) $((height / 3))
wait 1
up 0 $((width / 2)) $((height / 3))
wait 700
screenshot 7_result_no_record
SCRIPT
    "$GAME" --headless --size "$size" --script "$work/tour.script" --screenshot-dir "$out" \
        --trace "$work/trace.jsonl" --data-dir "$work/data" >/dev/null
    if grep -q '"event":"error"' "$work/trace.jsonl"; then
        grep '"event":"error"' "$work/trace.jsonl" >&2
        exit 1
    fi
    rm -rf "$work"
    echo "screenshots: $out"
done

# The autopilot's ride: from the play screen before its tap through six seconds of riding, a
# picture every sixth frame (10 a second), at three eighths of the size.
ride=$(mktemp -d)
{
    printf 'wait 2\ntap 7.14\nwait 40\n'
    for i in $(seq -w 0 59); do printf 'wait 6\nscreenshot ride_%s\n' "$i"; done
} >"$ride/ride.script"
"$GAME" --headless --size 640x960 --autopilot --script "$ride/ride.script" --screenshot-dir "$ride/shots" \
    --trace "$ride/trace.jsonl" --data-dir "$ride/data" >/dev/null
/usr/bin/python3 - "$ride/shots" "$OUT_ROOT/autopilot_ride.gif" <<'PYTHON'
import glob, sys
from PIL import Image
frames = [Image.open(f).convert("RGB").resize((240, 360), Image.LANCZOS) for f in sorted(glob.glob(sys.argv[1] + "/ride_*.png"))]
frames[0].save(sys.argv[2], save_all=True, append_images=frames[1:], duration=100, loop=0, optimize=True)
PYTHON
rm -rf "$ride"
echo "autopilot ride: $OUT_ROOT/autopilot_ride.gif"
