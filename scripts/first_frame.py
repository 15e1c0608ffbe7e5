#!/usr/bin/env python3
"""Time to the first frame of the game beside a bare process that loads the same assets.

Runs bench/first_frame_probe (built by the release preset; built here when it is not) in its two modes, interleaved, one
process a sample: "game" is the launcher in a window with the sound device, the embedded JVM (on one core a
window starts it once frame 0 is drawn) and the game, up to the start of frame 0 (everything the
title draws loaded); "bare" opens the same
window and sound device and loads the three shared sheets, the font and the eight sounds. The
window is on a virtual X display (Xvfb) of its own, the sound on SDL's dummy driver. Prints the
median and the range of each and the ratio of the medians. With --love, a third mode, "love",
is LÖVE (/usr/bin/love, Debian's love package) running bench/love/first_frame: the same sheets,
font and sounds loaded, up to the start of its first frame, its sound on OpenAL's null device;
it is interleaved with the other two and compared with "game" too. With --cores LIST every
process runs on those cores alone (taskset -c LIST): on one core, whatever runs beside the
loading (the window's GPU check, threads) delays it as on a machine with one core.

    scripts/first_frame.py [--probe build/release/bench/first_frame_probe] [--runs 15] [--love]
                           [--cores 3]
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


LOVE_GAME = os.path.join(ROOT, "bench/love/first_frame")


def command(probe, mode):
    if mode == "love":
        return ["love", LOVE_GAME, os.path.join(ROOT, "assets")]
    return [probe, mode]


def sample(probe, mode, env, cores):
    started = time.monotonic() * 1000
    pinned = ["taskset", "-c", cores] if cores else []
    out = subprocess.run(pinned + command(probe, mode), capture_output=True, text=True, env=env, timeout=60)
    for line in out.stdout.splitlines():
        if line.startswith("first_frame_ms "):
            return float(line.split()[1]) - started
    sys.exit(f"{mode}: no time reported (exit {out.returncode}):\n{out.stderr[-2000:]}")


DEFAULT_PROBE = os.path.join(ROOT, "build/release/bench/first_frame_probe")


def build_probe():
    """Builds the probe in the release build (configured as scripts/play.sh does) when it is not there."""
    for command in (["cmake", "--preset", "release"],
                    ["cmake", "--build", "--preset", "release", "--target", "first_frame_probe", "-j",
                     str(len(os.sched_getaffinity(0)))]):
        if subprocess.run(command, cwd=ROOT, stdout=subprocess.DEVNULL).returncode != 0:
            sys.exit(f"first_frame: {' '.join(command)} failed; run scripts/setup.sh first")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", default=DEFAULT_PROBE)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--love", action="store_true", help="LÖVE loading the same files, as a third mode")
    parser.add_argument("--cores", help="the cores each process may use, as taskset -c takes them")
    args = parser.parse_args()
    if args.love and not shutil.which("love"):
        sys.exit("first_frame: --love needs LÖVE (Debian's love package)")
    if args.probe == DEFAULT_PROBE and not os.access(args.probe, os.X_OK):
        build_probe()
    if not os.access(args.probe, os.X_OK):
        sys.exit(f"first_frame: no probe at {args.probe}")
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is needed (scripts/setup.sh installs it)")
    server, display = start_display()
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
        env.pop("SDL_VIDEODRIVER", None)
        modes = ("bare", "game", "love") if args.love else ("bare", "game")
        times = {mode: [] for mode in modes}
        for mode in modes:
            sample(args.probe, mode, env, args.cores)  # warms the file cache
        for _ in range(args.runs):
            for mode in modes:
                times[mode].append(sample(args.probe, mode, env, args.cores))
    finally:
        server.terminate()
        server.wait()
    for mode, values in times.items():
        print(f"{mode}: median {statistics.median(values):.1f} ms, "
              f"min {min(values):.1f}, max {max(values):.1f} ({len(values)} runs)")
    print(f"game / bare: {statistics.median(times['game']) / statistics.median(times['bare']):.2f}")
    if args.love:
        print(f"game / love: {statistics.median(times['game']) / statistics.median(times['love']):.2f}")


if __name__ == "__main__":
    main()
