#!/usr/bin/env python3
"""Resident memory of the game over title -> play -> fall -> result -> title loops.

Runs the headless game (with --draw captured, so that the loops go quickly) through LOOPS loops
and reads the process's resident set size each time the title screen comes back, that is after
each loop. Prints the size after the loops asked for and the growth between them. With --no-jvm
the launcher finds no JDK and the bridge calls do nothing, for the same figures without the JVM.

    scripts/loop_memory.py [--bin build/release/desktop/unicycle] [--loops 300] [--at 50,300]
                           [--no-jvm]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# One loop: start from the title, lift a finger to start the run, let the rider fall (the result
# screen has faded in well before the wait ends), then back to the title.
LOOP = ["wait 2", "tap 7.14", "wait 52", "down 0 320 300", "wait 1", "up 0 320 300", "wait 240",
        "tap 1.23.#0", "wait 50"]
TITLE_ENTERS = '"event":"enter","class":"TitleLayer"'


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(ROOT, "build/release/desktop/unicycle"))
    parser.add_argument("--loops", type=int, default=300)
    parser.add_argument("--at", default="50,300", help="loops whose memory is compared")
    parser.add_argument("--no-jvm", action="store_true")
    args = parser.parse_args()
    marks = [int(n) for n in args.at.split(",")]
    work = tempfile.mkdtemp(prefix="loop_memory-")
    script = os.path.join(work, "loops.script")
    with open(script, "w") as f:
        f.write("\n".join(LOOP * args.loops) + "\n")
    trace = os.path.join(work, "trace.jsonl")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    if args.no_jvm:
        env["JAVA_HOME"] = os.path.join(work, "no-jdk")
    proc = subprocess.Popen([args.bin, "--headless", "--draw", "captured", "--script", script,
                             "--trace", trace, "--data-dir", os.path.join(work, "data")],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    # The first title entry is the launch; each later one ends a loop.
    seen, loops, after = 0, 0, {}
    with open(trace, "a+") as _:
        pass
    with open(trace) as lines:
        while proc.poll() is None and loops < args.loops:
            line = lines.readline()
            if not line:
                time.sleep(0.001)
                continue
            if TITLE_ENTERS in line:
                seen += 1
                loops = seen - 1
                if loops >= 1:
                    after[loops] = rss_kb(proc.pid)
    proc.wait()
    if loops < args.loops:
        sys.exit(f"the run ended after {loops} loops (exit {proc.returncode})")
    jvm = "off" if args.no_jvm else "on"
    for mark in marks:
        print(f"JVM {jvm}: RSS after loop {mark}: {after[mark]} kB")
    for first, last in zip(marks, marks[1:]):
        growth = after[last] - after[first]
        print(f"JVM {jvm}: growth from loop {first} to {last}: {growth} kB "
              f"({growth / (last - first):.1f} kB a loop)")


if __name__ == "__main__":
    main()
