"""Rides pinned to the last digit.

Each ride in pinned_rides/ is a recorded script, replayed headless with the running scene dumped
after every frame. Its trace must come out exactly as pinned in the .trace file beside it, the
dumps there by a digest of every ten frames' lines: a rig part moved by a hundredth of a point, a strip placed
a frame late, a z-order or a scale changed anywhere in the scene shows up, as does any change to
the final distance. The rig test and the picture test allow some slack; this one allows none.

When a change to the ride is meant, re-pin and commit the new traces:

    UNICYCLE_REPIN=1 ctest --preset debug -R e2e_test_pinned_rides
"""
import hashlib
import json
import os
import unittest

from headless import GameTestCase

HERE = os.path.dirname(os.path.abspath(__file__))
RIDES = os.path.join(HERE, "pinned_rides")
REPIN = os.environ.get("UNICYCLE_REPIN") == "1"
SIZES = ("640x960", "640x1136")
DUMP_BLOCK = 10  # frames a digest of dumps covers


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


class PinnedRideTest(GameTestCase):
    def ride(self, size):
        name = f"ride-{size}"
        with open(os.path.join(RIDES, name + ".script")) as f:
            script = dumped_each_frame(f.read().splitlines())
        run = self.run_game(script, size=size, draw="captured")
        actual = pinned_form(run.trace_bytes)
        pinned_file = os.path.join(RIDES, name + ".trace")
        if REPIN:
            with open(pinned_file, "w") as f:
                f.write("\n".join(actual) + "\n")
        with open(pinned_file) as f:
            pinned = f.read().splitlines()

        # The recording still rides what it was chosen for: pushes, a fall, a distance.
        self.assertTrue([line for line in actual if '"file":"SE_Pistol.mp3"' in line], "no push")
        self.assertTrue([line for line in actual if '"file":"SE_Crash.mp3"' in line], "no fall")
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
