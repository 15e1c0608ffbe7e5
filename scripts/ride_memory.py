#!/usr/bin/env python3
"""Resident memory of the game riding in a window, sampled over a long ride.

Opens a virtual X display (Xvfb, so the window draws through Mesa's software GL and the
launcher picks SDL's software renderer), runs the launcher there with --autopilot (a rider
that starts each run and rides it, run after run) and the sound on SDL's dummy driver, and
reads the process's resident set size every few seconds. Prints the size after the warm-up,
the peak, the last sample and the growth from the first minute after the warm-up to the last
one; with --samples FILE it also writes every sample ("seconds kB" a line). With --no-jvm the
launcher finds no JDK, for the same figures without the embedded JVM.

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
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is needed (scripts/setup.sh installs it)")
    work = tempfile.mkdtemp(prefix="ride_memory-")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    if args.no_jvm:
        env["JAVA_HOME"] = os.path.join(work, "no-jdk")
    server, display = start_display()
    env["DISPLAY"] = display
    samples = []
    try:
        game = subprocess.Popen([args.bin, "--autopilot", "--data-dir", os.path.join(work, "data")],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        started = time.monotonic()
        end = started + args.minutes * 60
        while game.poll() is None and time.monotonic() < end:
            time.sleep(args.every)
            if game.poll() is None:
                samples.append((time.monotonic() - started, rss_kb(game.pid)))
        ended_early = game.poll() is not None
        game.terminate()
        game.wait()
    finally:
        server.terminate()
        server.wait()
    if ended_early:
        sys.exit(f"the ride ended after {samples[-1][0] if samples else 0:.0f} s (exit {game.returncode})")
    if args.samples:
        with open(args.samples, "w") as out:
            out.writelines(f"{seconds:.1f} {kb}\n" for seconds, kb in samples)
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


if __name__ == "__main__":
    main()
