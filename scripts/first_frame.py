#!/usr/bin/env python3
"""Time to the first frame of the game beside a bare process that loads the same assets.

Runs bench/first_frame_probe (built by the release preset) in its two modes, interleaved, one
process a sample: "game" is the launcher in a window with the sound device, the embedded JVM and
the game, up to the start of frame 0 (everything the title draws loaded); "bare" opens the same
window and sound device and loads the three shared sheets, the font and the eight sounds. The
window is on a virtual X display (Xvfb) of its own, the sound on SDL's dummy driver. Prints the
median and the range of each and the ratio of the medians.

    scripts/first_frame.py [--probe build/release/bench/first_frame_probe] [--runs 15]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def start_display():
    for number in range(90, 140):
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1280x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return server, f":{number}"
            time.sleep(0.05)
        server.kill()
    sys.exit("no free X display for Xvfb")


def sample(probe, mode, env):
    started = time.monotonic() * 1000
    out = subprocess.run([probe, mode], capture_output=True, text=True, env=env, timeout=60)
    for line in out.stdout.splitlines():
        if line.startswith("first_frame_ms "):
            return float(line.split()[1]) - started
    sys.exit(f"{mode}: no time reported (exit {out.returncode}):\n{out.stderr[-2000:]}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", default=os.path.join(ROOT, "build/release/bench/first_frame_probe"))
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is needed (scripts/setup.sh installs it)")
    server, display = start_display()
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        env.pop("SDL_VIDEODRIVER", None)
        times = {"game": [], "bare": []}
        sample(args.probe, "game", env)  # warms the file cache for both
        for _ in range(args.runs):
            for mode in ("bare", "game"):
                times[mode].append(sample(args.probe, mode, env))
    finally:
        server.terminate()
        server.wait()
    for mode, values in times.items():
        print(f"{mode}: median {statistics.median(values):.1f} ms, "
              f"min {min(values):.1f}, max {max(values):.1f} ({len(values)} runs)")
    print(f"game / bare: {statistics.median(times['game']) / statistics.median(times['bare']):.2f}")


if __name__ == "__main__":
    main()
