"""Rides pinned to the last digit.

Each ride in pinned_rides/ is a recorded script, replayed headless with the running scene dumped
after every frame. Its trace must come out exactly as pinned in the .trace file beside it, the
dumps there by a digest of every ten frames' lines: a rig part moved by a hundredth of a point,
a strip placed a frame late, a z-order or a scale changed anywhere in the scene shows up, as does
any change to the final distance. The rig test and the picture test allow some slack; this one
allows none.

When a change to the ride is meant, re-pin and commit the new traces:

    UNICYCLE_REPIN=1 ctest --preset debug -R e2e_test_pinned_rides

If the recorded presses no longer make a ride worth pinning (the rider falls before the strips
have turned twice), record the rides again from the autopilot and pin those:

    UNICYCLE_REPIN=record ctest --preset debug -R e2e_test_pinned_rides
"""
import hashlib
import json
import os
import subprocess
import tempfile
import unittest

from headless import BIN, OUT, TITLE_START, GameTestCase

HERE = os.path.dirname(os.path.abspath(__file__))
RIDES = os.path.join(HERE, "pinned_rides")
REPIN = os.environ.get("UNICYCLE_REPIN", "")
SIZES = ("640x960", "640x1136")
DUMP_BLOCK = 10  # frames a digest of dumps covers
STRIP_TAGS = (1, 2, 3)
RIDER_TAG = 14

# Recording: the autopilot rides until the strips have turned twice (the middle strip then
# comes under the rider a second time), a second more, then lets go so that the rider falls.
AUTOPILOT_SEED = 1
AUTOPILOT_FRAMES = 3000
AFTER_THE_TURNS = 60
FALL_FRAMES = 200


def dumped_each_frame(lines):
    """The script with every wait split into single frames, each followed by a dump."""
    out = []
    for line in lines:
        words = line.split()
        if words and words[0] == "wait":
            out += ["wait 1", "dump"] * int(words[1])
        else:
            out.append(line)
    return out


def pinned_form(trace_bytes):
    """The trace's lines, with each run of dumps of the same ten frames as one digest of them."""
    lines, block, first, last = [], None, None, None

    def flush():
        if block is not None:
            lines.append(json.dumps({"frames": [first, last], "event": "dumps",
                                     "sha256": block.hexdigest()[:16]}, separators=(",", ":")))

    for raw in trace_bytes.splitlines():
        event = json.loads(raw)
        if event["event"] != "dump":
            flush()
            block = None
            lines.append(raw.decode())
            continue
        if block is None or event["frame"] // DUMP_BLOCK != first // DUMP_BLOCK:
            flush()
            block, first = hashlib.sha256(), event["frame"]
        block.update(raw + b"\n")
        last = event["frame"]
    flush()
    return lines


def final_distance(lines):
    """The last distance reported to the leaderboard, in hundredths of a metre, or None."""
    scores = [json.loads(line)["args"][0] for line in lines
              if '"method":"rankingReportScore"' in line]
    return scores[-1] if scores else None


def strip_turns(events):
    """The frames at which a background strip was moved ahead of or behind the others."""
    turns, before = [], None
    for event in events:
        if event["event"] != "dump":
            continue
        layers = [c for c in event["tree"].get("children", []) if c["class"] == "GameLayer"]
        if not layers:
            before = None
            continue
        tagged = {c["tag"]: c for c in layers[0]["children"]}
        lefts = [tagged[tag]["box"][0] for tag in STRIP_TAGS]
        if before and any(abs(a - b) > 100 for a, b in zip(lefts, before)):
            turns.append(event["frame"])
        before = lefts
    return turns


def cut_recording(lines, frame):
    """The recorded input lines up to the frame; then a fall's frames, the fingers still down
    let go after it, and as many frames again."""
    out, now, held = [], 0, {}
    for line in lines:
        words = line.split()
        if words[0] == "wait":
            if now + int(words[1]) >= frame:
                out.append(f"wait {frame - now}")
                break
            now += int(words[1])
        elif words[0] == "down":
            held[words[1]] = words
        elif words[0] in ("up", "cancel"):
            held.pop(words[1], None)
        out.append(line)
    out.append(f"wait {FALL_FRAMES}")
    out += [f"up {finger} {x} {y}" for finger, (_, _, x, y) in held.items()]
    return out + [f"wait {FALL_FRAMES}"]


def record_ride(size, script_file):
    """An autopilot ride recorded as a script, cut a second after the strips' second turn."""
    os.makedirs(OUT, exist_ok=True)
    work = tempfile.mkdtemp(prefix=f"record-{size}-", dir=OUT)
    lines = ["wait 2", f"tap {TITLE_START}"] + ["wait 1", "dump"] * AUTOPILOT_FRAMES
    with open(os.path.join(work, "script.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    recording, trace = os.path.join(work, "recorded.script"), os.path.join(work, "trace.jsonl")
    subprocess.run([BIN, "--headless", "--size", size, "--script", os.path.join(work, "script.txt"),
                    "--trace", trace, "--data-dir", os.path.join(work, "data"), "--draw", "captured",
                    "--screenshot-dir", os.path.join(work, "shots"), "--autopilot", "--seed",
                    str(AUTOPILOT_SEED), "--record", recording], check=True, capture_output=True, timeout=600)
    with open(trace) as f:
        turns = strip_turns(json.loads(line) for line in f)
    if len(turns) < 2:
        raise AssertionError(f"{size}: the autopilot turned the strips {len(turns)} times in "
                             f"{AUTOPILOT_FRAMES} frames; the ride in {work} is not worth pinning")
    cut = turns[1] + AFTER_THE_TURNS
    with open(recording) as f:
        recorded = [line for line in f.read().splitlines() if line and not line.startswith("#")]
    heading = [f"# An autopilot ride (--autopilot --seed {AUTOPILOT_SEED}) recorded with --record, cut at",
               f"# frame {cut}: both buttons, held and tapped, past two turns of the background strips;",
               "# then no new press, so the rider falls, a button held through the fall let go after",
               "# it, and the result screen. Recorded by UNICYCLE_REPIN=record (test_pinned_rides.py)."]
    with open(script_file, "w") as f:
        f.write("\n".join(heading + cut_recording(recorded, cut)) + "\n")


class PinnedRideTest(GameTestCase):
    def ride(self, size):
        name = f"ride-{size}"
        script_file = os.path.join(RIDES, name + ".script")
        if REPIN == "record":
            record_ride(size, script_file)
        with open(script_file) as f:
            script = dumped_each_frame(f.read().splitlines())
        run = self.run_game(script, size=size, draw="captured")
        actual = pinned_form(run.trace_bytes)
        pinned_file = os.path.join(RIDES, name + ".trace")
        if REPIN:
            with open(pinned_file, "w") as f:
                f.write("\n".join(actual) + "\n")
        with open(pinned_file) as f:
            pinned = f.read().splitlines()

        # The recording still rides what it was chosen for: pushes on both buttons, the middle
        # strip under the rider a second time, a fall, a distance.
        self.assertTrue(run.audio("playEffect", file="SE_Pistol.mp3"), "no push")
        self.assertGreaterEqual(len(strip_turns(run.events)), 2, "the strips did not turn twice")
        self.assertTrue(run.audio("playEffect", file="SE_Crash.mp3"), "no fall")
        self.assertGreater(final_distance(actual) or 0, 0, "no distance reported")

        self.assertEqual(final_distance(actual), final_distance(pinned), f"{name}: the final distance")
        for number, (ours, theirs) in enumerate(zip(actual, pinned), 1):
            if ours != theirs:
                event = json.loads(ours)
                frame = event.get("frame", event.get("frames"))
                self.fail(f"{name}: trace line {number} (frame {frame}) differs from the pinned one\n"
                          f"  now:    {ours[:300]}\n  pinned: {theirs[:300]}\n"
                          f"the whole trace is in {run.dir}")
        self.assertEqual(len(actual), len(pinned), f"{name}: trace lines now and pinned")
        run.cleanup()

    def test_rides_come_out_as_pinned(self):
        for size in SIZES:
            with self.subTest(size=size):
                self.ride(size)


if __name__ == "__main__":
    unittest.main()
