#!/usr/bin/env python3
"""Seeded random play, headless: each seed makes one script of random input (up to twelve
fingers at once, cancels, moves off the screen, the back and menu keys, going to the
background and back at odd moments, store writes with edge values) for one of several phone
sizes, runs it, and checks that the run ended well: exit 0, no sanitizer report, no error event,
every trace line valid UTF-8 JSON. A seed always makes the same script, so a finding is replayed
with its seed alone.

    soak.py --bin build/asan/desktop/unicycle --runs N [--first-seed S] [--max-frames F] [--jobs J]
            [--out DIR]
"""
import argparse
import collections
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import sys

# Portrait phones, from the smallest the game supports to a tall one, a tablet and one
# landscape screen.
PHONE_SIZES = [(320, 480), (480, 800), (640, 960), (640, 1136), (750, 1334), (720, 1280), (768, 1024),
               (960, 640)]
MAX_FINGERS = 12
# Where a finger lands, as fractions of the screen: the start button, the play area and the two
# control buttons, so random play reaches the ride; the rest fall anywhere, on or off the screen.
HOT_SPOTS = [(0.5, 0.5), (0.26, 0.807), (0.74, 0.807), (0.5, 0.9), (0.5, 0.3)]
# The start button's path on the title screen.
TITLE_START = "7.14"
TITLE_FRAMES = 90
# A run advances a random number of frames up to the most (--max-frames), from this many.
FEWEST_FRAMES = 240
MOST_FRAMES = 900
RUN_TIMEOUT_SECONDS = 300

# The keys the game keeps, and the values at the edges of each kind. Wrong kinds for a key are
# written too: the game must read past them.
STORE_KEYS = ["Kestrelwing_playCount", "Kestrelwing_Sound", "Kestrelwing_LastViewDateMoreApps",
              "Kestrelwing_BestScore_Point_1", "Kestrelwing_BestScore_Point_2",
              "Kestrelwing_BestScore_Premium_Point_1", "sound_state", "music_state", "vibrate_state"]
STORE_VALUES = {
    "bool": ["true", "false"],
    "int": ["0", "1", "-1", "2147483647", "-2147483648", "2147483646", "1000000"],
    "float": ["0", "-0", "3.4028235e38", "-3.4028235e38", "1e-45", "123456.7", "-1"],
    "string": ["", "x", "été", "a b  c", "#0", "9" * 40, "z" * 1000,
               # the bytes 0xff 0xfe, not UTF-8 (written out through surrogateescape)
               "\udcff\udcfe"],
}
SANITIZER_MARKS = ["ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer"]


class Script:
    """A random script for one seed: its lines and the frames it advances."""

    def __init__(self, seed, most_frames):
        self.most_frames = most_frames
        self.rng = random.Random(seed)
        self.size = self.rng.choice(PHONE_SIZES)
        self.lines = []
        self.frames = 0
        self.fingers = set()
        self.backgrounded = False
        self.make()

    def wait(self, frames):
        self.lines.append(f"wait {frames}")
        self.frames += frames

    def point(self):
        w, h = self.size
        r = self.rng.random()
        if r < 0.5:
            fx, fy = self.rng.choice(HOT_SPOTS)
            x, y = fx * w + self.rng.uniform(-20, 20), fy * h + self.rng.uniform(-20, 20)
        elif r < 0.85:
            x, y = self.rng.uniform(0, w), self.rng.uniform(0, h)
        else:
            x, y = self.rng.uniform(-w, 2 * w), self.rng.uniform(-h, 2 * h)
        return f"{x:.1f} {y:.1f}"

    def store(self):
        key = self.rng.choice(STORE_KEYS)
        kind = self.rng.choice(list(STORE_VALUES))
        self.lines.append(f"store {key} {kind} {self.rng.choice(STORE_VALUES[kind])}".rstrip())

    def touch(self):
        free = [i for i in range(MAX_FINGERS) if i not in self.fingers]
        r = self.rng.random()
        if free and (not self.fingers or r < 0.35):
            finger = self.rng.choice(free)
            self.fingers.add(finger)
            self.lines.append(f"down {finger} {self.point()}")
        elif r < 0.7:
            self.lines.append(f"move {self.rng.choice(sorted(self.fingers))} {self.point()}")
        else:
            finger = self.rng.choice(sorted(self.fingers))
            self.fingers.discard(finger)
            verb = "cancel" if self.rng.random() < 0.25 else "up"
            self.lines.append(f"{verb} {finger} {self.point()}")

    def all_fingers_down(self):
        for finger in range(MAX_FINGERS):
            if finger not in self.fingers:
                self.fingers.add(finger)
                self.lines.append(f"down {finger} {self.point()}")

    def make(self):
        # Writes before the first frame land before the game reads the store.
        for _ in range(self.rng.randrange(4)):
            self.store()
        self.wait(TITLE_FRAMES)
        if self.rng.random() < 0.8:
            self.lines.append(f"tap {TITLE_START}")
            self.frames += 1
        budget = self.rng.randrange(min(FEWEST_FRAMES, self.most_frames), self.most_frames + 1)
        actions = [(0.55, self.touch), (0.05, self.all_fingers_down), (0.08, lambda: self.key("back")),
                   (0.03, lambda: self.key("menu")), (0.05, self.lifecycle), (0.08, self.store),
                   (0.02, lambda: self.lines.append("dump")),
                   (0.01, lambda: self.lines.append(f"screenshot shot_{len(self.lines)}"))]
        while self.frames < budget:
            r = self.rng.random()
            for weight, action in actions:
                if r < weight:
                    action()
                    break
                r -= weight
            if self.rng.random() < 0.6:
                self.wait(self.rng.choice([1, 1, 2, 3, 5, 10, 30, 60, 120]))

    def key(self, which):
        self.lines.append(f"key {which}")

    def lifecycle(self):
        # The app goes to the background and comes back at any moment, often in the same frame
        # or the next, and sometimes stays there while the script goes on (a script that asks
        # for the background twice cannot run: a phone does not do that).
        self.lines.append("foreground" if self.backgrounded else "background")
        self.backgrounded = not self.backgrounded
        if self.backgrounded:
            self.fingers.clear()  # going to the background lets go of every finger on the screen
        if self.backgrounded and self.rng.random() < 0.7:
            self.wait(self.rng.choice([0, 1, 5, 60]))
            self.lines.append("foreground")
            self.backgrounded = False

    def text(self):
        return "\n".join(self.lines) + "\n"


def read_trace(path, entered):
    """What is wrong with the trace, or None; adds the classes of the scenes and layers it
    entered to the set."""
    if not os.path.exists(path):
        return "no trace written"
    with open(path, "rb") as f:
        for number, raw in enumerate(f, 1):
            try:
                event = json.loads(raw.decode("utf-8"))
            except (UnicodeDecodeError, json.JSONDecodeError) as e:
                return f"trace line {number} is not UTF-8 JSON: {e}"
            if event.get("event") == "error":
                return f"error event: {event.get('message')}"
            if event.get("event") == "enter":
                entered.add(event.get("class"))
    return None


def run(binary, out, seed, most_frames):
    """Runs one seed; returns (seed, script, finding or None, the classes it entered)."""
    script = Script(seed, most_frames)
    folder = os.path.join(out, f"seed-{seed}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    script_path = os.path.join(folder, "script.txt")
    with open(script_path, "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write(script.text())
    trace = os.path.join(folder, "trace.jsonl")
    w, h = script.size
    cmd = [binary, "--headless", "--size", f"{w}x{h}", "--script", script_path, "--trace", trace,
           "--screenshot-dir", os.path.join(folder, "shots"), "--data-dir", os.path.join(folder, "data")]
    finding = None
    entered = set()
    try:
        proc = subprocess.run(cmd, capture_output=True, timeout=RUN_TIMEOUT_SECONDS)
        said = proc.stderr.decode("utf-8", "replace") + proc.stdout.decode("utf-8", "replace")
        marks = [line for line in said.splitlines() if any(m in line for m in SANITIZER_MARKS)]
        if marks:
            finding = marks[0].strip()
        elif proc.returncode != 0:
            finding = read_trace(trace, entered) or f"exit {proc.returncode}: {said.strip()[-300:]}"
        else:
            finding = read_trace(trace, entered)
        with open(os.path.join(folder, "output.txt"), "w") as f:
            f.write(said)
    except subprocess.TimeoutExpired:
        finding = f"hang: still running after {RUN_TIMEOUT_SECONDS} s"
    if finding is None:
        shutil.rmtree(folder, ignore_errors=True)
    return seed, script, finding, entered


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--runs", type=int, required=True)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--out", default="build/soak")
    parser.add_argument("--max-frames", type=int, default=MOST_FRAMES, help="the longest run, in frames")
    parser.add_argument("--print-script", type=int, metavar="SEED", help="print the script of a seed and stop")
    args = parser.parse_args()
    if args.print_script is not None:
        sys.stdout.buffer.write(Script(args.print_script, args.max_frames).text().encode("utf-8", "surrogateescape"))
        return 0

    os.makedirs(args.out, exist_ok=True)
    seeds = range(args.first_seed, args.first_seed + args.runs)
    frames = 0
    findings = []
    reached = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for seed, script, finding, entered in pool.map(lambda s: run(args.bin, args.out, s, args.max_frames), seeds):
            frames += script.frames
            reached.update(entered)
            if finding:
                findings.append((seed, script, finding))
                w, h = script.size
                print(f"soak: finding with seed {seed} ({w}x{h}, {script.frames} frames): {finding}")
                print(f"soak: its script (also in {args.out}/seed-{seed}/script.txt; the same again with"
                      f" --first-seed {seed} --max-frames {args.max_frames}):")
                for line in script.lines:
                    print("    " + line.encode("utf-8", "surrogateescape").decode("utf-8", "backslashreplace"))
                sys.stdout.flush()
    print("soak: runs that entered " + ", ".join(f"{name} {count}" for name, count in reached.most_common()))
    print(f"soak: {args.runs} runs, {frames} frames, {len(findings)} findings")
    if findings:
        print("soak: findings with seeds " + " ".join(str(seed) for seed, _, _ in findings))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
