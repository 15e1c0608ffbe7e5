#!/usr/bin/env python3
"""Resident memory of the game riding in a window, sampled over a long ride.

Opens a virtual X display (Xvfb, so the window draws through Mesa's software GL and the
launcher picks SDL's software renderer), runs the launcher there with --autopilot (a rider
that rides each run) and the sound on SDL's dummy driver, presses Return every two seconds
(xdotool) so that the title starts a run and the result retries, run after run, and reads the
process's resident set size every few seconds. Prints the size after the warm-up, the peak,
the last sample, the growth from the first minute after the warm-up to the last one and the
runs ridden; with --samples FILE it also writes every sample ("seconds kB" a line). With
--no-jvm the launcher finds no JDK, for the same figures without the embedded JVM.

    scripts/ride_memory.py [--bin build/release/desktop/unicycle] [--minutes 30]
                           [--every 5] [--warm-up 20] [--samples FILE] [--no-jvm]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from first_frame import start_display
from loop_memory import rss_kb

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Return presses the screen's main button: start on the title, retry on the result.
PRESS_SECONDS = 2
# The cheer that greets the first tap of a run.
RUN_STARTS = '"op":"playEffect","file":"SE_Cheer.mp3"'


def mean(values):
    return sum(values) / len(values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(ROOT, "build/release/desktop/unicycle"))
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--every", type=float, default=5, help="seconds between samples")
    parser.add_argument("--warm-up", type=float, default=20, help="seconds before the first sample counts")
    parser.add_argument("--samples", help="write every sample to this file")
    parser.add_argument("--no-jvm", action="store_true")
    args = parser.parse_args()
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        sys.exit("Xvfb and xdotool are needed (scripts/setup.sh installs them)")
    work = tempfile.mkdtemp(prefix="ride_memory-")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    if args.no_jvm:
        env["JAVA_HOME"] = os.path.join(work, "no-jdk")
    server, display = start_display()
    env["DISPLAY"] = display
    samples = []
    try:
        trace = os.path.join(work, "trace.jsonl")
        said = open(os.path.join(work, "console.txt"), "w+")
        game = subprocess.Popen([args.bin, "--autopilot", "--trace", trace, "--data-dir",
                                 os.path.join(work, "data")],
                                stdout=said, stderr=subprocess.STDOUT, env=env)
        started = time.monotonic()
        end = started + args.minutes * 60
        next_sample = started + args.every
        window = None
        while game.poll() is None and time.monotonic() < end:
            time.sleep(PRESS_SECONDS)
            if window is None:
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Unicycle$"],
                                       env=env, capture_output=True, text=True).stdout.split()
                window = found[0] if found else None
            if window is not None:
                subprocess.run(["xdotool", "windowfocus", window, "key", "Return"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if game.poll() is None and time.monotonic() >= next_sample:
                samples.append((time.monotonic() - started, rss_kb(game.pid)))
                next_sample += args.every
        ended_early = game.poll() is not None
        game.terminate()
        game.wait()
    finally:
        server.terminate()
        server.wait()
    if args.samples:
        with open(args.samples, "w") as out:
            out.writelines(f"{seconds:.1f} {kb}\n" for seconds, kb in samples)
    if ended_early:
        said.seek(0)
        sys.exit(f"the ride ended after {samples[-1][0] if samples else 0:.0f} s (exit {game.returncode}); "
                 f"the game said:\n{said.read()[-2000:]}")
    counted = [(s, kb) for s, kb in samples if s >= args.warm_up]
    if len(counted) < 2:
        sys.exit("too few samples after the warm-up: ride longer or sample more often")
    jvm = "off" if args.no_jvm else "on"
    first_minute = [kb for s, kb in counted if s < counted[0][0] + 60]
    last_minute = [kb for s, kb in counted if s > counted[-1][0] - 60]
    print(f"JVM {jvm}: RSS at {counted[0][0]:.0f} s: {counted[0][1] / 1024:.1f} MiB; "
          f"peak {max(kb for _, kb in counted) / 1024:.1f} MiB; "
          f"at {counted[-1][0]:.0f} s: {counted[-1][1] / 1024:.1f} MiB ({len(samples)} samples)")
    print(f"JVM {jvm}: growth from the first minute to the last: "
          f"{(mean(last_minute) - mean(first_minute)) / 1024:.2f} MiB")
    with open(trace) as lines:
        runs = sum(1 for line in lines if RUN_STARTS in line)
    print(f"JVM {jvm}: {runs} runs ridden")


if __name__ == "__main__":
    main()
