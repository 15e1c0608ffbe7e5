#!/usr/bin/python3
"""The game's difficulty as a designer looks at it: the autopilot rides headless with reaction
delays from 0 to 400 ms, ten seeds each, and the time it stays up (capped at five minutes) is
plotted against the delay, median and range, into build/difficulty.png (or the --output named;
docs/difficulty.png is the README's picture).

    scripts/difficulty.py [build folder, default build/release or else build/debug] [--jobs N]
                          [--output PNG]
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DELAYS_MS = list(range(0, 401, 50))
SEEDS = range(10)
CAP_SECONDS = 300
FPS = 60
# From launch to the play screen: the title, the start button, the fade; the autopilot then
# taps to start by itself.
TO_THE_PLAY_SCREEN = ["wait 2", "tap 7.14", "wait 48"]
# Long enough for the tap to start at the slowest reaction and a full capped ride.
RIDE_FRAMES = (CAP_SECONDS + 2) * FPS

FONT = os.path.join(ROOT, "assets", "fonts", "Brimly_Basic.ttf")
WIDTH, HEIGHT = 900, 540
LEFT, RIGHT, TOP, BOTTOM = 110, 40, 70, 80
INK, GRID, BAND, LINE, MARK = (40, 44, 52), (222, 226, 232), (255, 196, 120), (230, 100, 20), (70, 120, 200)


def launcher(build):
    """The launcher of the build named, or of the one scripts/play.sh or scripts/test.sh made."""
    builds = [build] if build else [os.path.join(ROOT, "build", name) for name in ("release", "debug")]
    for folder in builds:
        binary = os.path.join(folder, "desktop", "unicycle")
        if os.access(binary, os.X_OK):
            return binary
    sys.exit(f"difficulty: no launcher in {' or '.join(builds)}; run scripts/play.sh (or scripts/test.sh) first")


def seconds_up(binary, draw_captured, delay, seed):
    """Seconds from the start of the run to the fall, or the cap when the rider stays up."""
    work = tempfile.mkdtemp(prefix=f"difficulty-{delay}-{seed}-")
    try:
        script = os.path.join(work, "ride.script")
        with open(script, "w") as f:
            f.write("\n".join(TO_THE_PLAY_SCREEN + [f"wait {RIDE_FRAMES}"]) + "\n")
        trace = os.path.join(work, "trace.jsonl")
        cmd = [binary, "--headless", "--script", script, "--trace", trace, "--data-dir", os.path.join(work, "data"),
               "--screenshot-dir", os.path.join(work, "shots"), "--autopilot", "--reaction-ms", str(delay),
               "--seed", str(seed)]
        if draw_captured:
            cmd += ["--draw", "captured"]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(trace) as f:
            effects = [e for e in map(json.loads, f) if e["event"] == "audio" and e["op"] == "playEffect"]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    start = next(e["frame"] for e in effects if e["file"] == "SE_Cheer.mp3")
    falls = [e["frame"] for e in effects if e["file"] == "SE_Crash.mp3"]
    return min(CAP_SECONDS, ((falls[0] if falls else start + CAP_SECONDS * FPS) - start) / FPS)


def plot(rows, path):
    image = Image.new("RGB", (WIDTH, HEIGHT), "white")
    draw = ImageDraw.Draw(image)
    small, title = ImageFont.truetype(FONT, 18), ImageFont.truetype(FONT, 22)
    x_of = lambda ms: LEFT + (WIDTH - LEFT - RIGHT) * ms / DELAYS_MS[-1]
    y_of = lambda s: HEIGHT - BOTTOM - (HEIGHT - TOP - BOTTOM) * s / CAP_SECONDS
    for minute in range(6):
        y = y_of(minute * 60)
        draw.line([(LEFT, y), (WIDTH - RIGHT, y)], fill=GRID, width=1)
        draw.text((LEFT - 14, y), f"{minute} min", font=small, fill=INK, anchor="rm")
    for ms in DELAYS_MS:
        draw.text((x_of(ms), HEIGHT - BOTTOM + 14), str(ms), font=small, fill=INK, anchor="mt")
    band = [(x_of(ms), y_of(high)) for ms, _, _, high in rows] + \
           [(x_of(ms), y_of(low)) for ms, _, low, _ in reversed(rows)]
    draw.polygon(band, fill=BAND)
    default = x_of(250)
    for y in range(TOP, HEIGHT - BOTTOM, 12):
        draw.line([(default, y), (default, y + 6)], fill=MARK, width=2)
    draw.text((default + 6, TOP + 4), "default", font=small, fill=MARK, anchor="lt")
    draw.line([(x_of(ms), y_of(median)) for ms, median, _, _ in rows], fill=LINE, width=4)
    for ms, median, _, _ in rows:
        x, y = x_of(ms), y_of(median)
        draw.ellipse([x - 6, y - 6, x + 6, y + 6], fill=LINE)
    draw.line([(LEFT, TOP), (LEFT, HEIGHT - BOTTOM), (WIDTH - RIGHT, HEIGHT - BOTTOM)], fill=INK, width=2)
    draw.text((WIDTH / 2, HEIGHT - 24), "reaction delay of the autopilot (ms)", font=small, fill=INK, anchor="mm")
    draw.text((WIDTH / 2, 30), f"Time up: median (line) and range (band) of {len(SEEDS)} seeds, capped at "
              f"{CAP_SECONDS // 60} minutes", font=title, fill=INK, anchor="mm")
    image.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", help="the build folder whose launcher rides")
    # The CPUs this process may use, which on a shared machine are fewer than it has.
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--output", default=os.path.join(ROOT, "build", "difficulty.png"))
    args = parser.parse_args()
    binary = launcher(args.build)
    os.environ.setdefault("SDL_VIDEODRIVER", "dummy")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    draw_captured = "--draw" in subprocess.run([binary, "--help"], capture_output=True, text=True).stdout
    if not draw_captured:
        print("difficulty: this unicycle draws every frame; the rides take a long while", file=sys.stderr)
    runs = [(delay, seed) for delay in DELAYS_MS for seed in SEEDS]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        ups = list(pool.map(lambda run: seconds_up(binary, draw_captured, *run), runs))
    rows = []
    for delay in DELAYS_MS:
        times = [up for (d, _), up in zip(runs, ups) if d == delay]
        rows.append((delay, statistics.median(times), min(times), max(times)))
        print(f"{delay:4d} ms: median {rows[-1][1]:6.1f} s, range {rows[-1][2]:6.1f} to {rows[-1][3]:6.1f} s")
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    plot(rows, args.output)
    print(f"difficulty: {args.output}")


if __name__ == "__main__":
    main()
