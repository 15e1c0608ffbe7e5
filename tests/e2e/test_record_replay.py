"""Runs recorded with --record and played back headless: the same trace, frame for frame."""
import os
import subprocess
import tempfile
import unittest

from headless import BIN, FADE_TO_PLAY, OUT, PLAY_PAUSE, TITLE_START

RIDE_FRAMES = 480  # eight seconds of riding
AUTOPILOT_FINGERS = ("200", "201", "202")


class Recorded:
    """One headless run of the script's lines with extra arguments; its trace and recording."""

    def __init__(self, name, lines, *args):
        os.makedirs(OUT, exist_ok=True)
        self.dir = tempfile.mkdtemp(prefix=name + "-", dir=OUT)
        self.script = os.path.join(self.dir, "script.txt")
        with open(self.script, "w") as f:
            f.write("\n".join(lines) + "\n")
        self.recording = os.path.join(self.dir, "recorded.script")
        self.trace = self.run("run", "--script", self.script, "--record", self.recording, *args)

    def run(self, name, *args):
        trace = os.path.join(self.dir, name + ".jsonl")
        proc = subprocess.run([BIN, "--headless", "--trace", trace, "--data-dir", os.path.join(self.dir, name + "-data"),
                               "--screenshot-dir", os.path.join(self.dir, "shots"), *args],
                              capture_output=True, text=True, timeout=600)
        if proc.returncode != 0:
            raise AssertionError(f"unicycle exited {proc.returncode}:\n{proc.stderr[-4000:]}")
        with open(trace) as f:
            return f.read().splitlines()

    def replay(self):
        return self.run("replay", "--script", self.recording)

    def recorded_lines(self):
        with open(self.recording) as f:
            return [line for line in f.read().splitlines() if not line.startswith("#")]


def seen(trace, text):
    return [line for line in trace if text in line]


class RecordReplayTest(unittest.TestCase):
    def test_an_autopilot_ride_replays_without_the_autopilot(self):
        run = Recorded("autopilot-ride", ["wait 2", f"tap {TITLE_START}", f"wait {FADE_TO_PLAY + RIDE_FRAMES}"],
                       "--autopilot", "--seed", "3")
        self.assertTrue(seen(run.trace, '"op":"playEffect","file":"SE_Cheer.mp3"'),
                        "the autopilot never started the run")
        presses = seen(run.trace, '"op":"playEffect","file":"SE_Pistol.mp3"')
        self.assertGreater(len(presses), 10)
        self.assertEqual(seen(run.trace, '"op":"playEffect","file":"SE_Crash.mp3"'), [], "the rider fell")
        lines = run.recorded_lines()
        self.assertFalse([line for line in lines if line.startswith("tap")], "a tap is written as its touches")
        fingers = {line.split()[1] for line in lines if line.startswith("down")}
        self.assertEqual(fingers, {"0", *AUTOPILOT_FINGERS})
        self.assertEqual(run.replay(), run.trace)

    def test_keys_lifecycle_stores_and_deltas_replay_on_their_frames(self):
        run = Recorded("scripted", [
            "store Kestrelwing_BestScore_Point_1 float 123.5",
            "wait 2", f"tap {TITLE_START}", f"wait {FADE_TO_PLAY + 4}",
            "down 0 320 300", "wait 1", "up 0 320 300",
            "down 1 474 775", "delta 0.05", "wait 3", "move 1 470 776", "wait 2", "up 1 470 776",
            "background", "wait 3", "foreground", "wait 2",
            f"tap {PLAY_PAUSE}", "wait 5", "key back", "wait 5",
            "store Kestrelwing_sound float 1", "wait 30"])
        lines = run.recorded_lines()
        self.assertEqual(lines[0], "store Kestrelwing_BestScore_Point_1 float 123.5")
        for line in ("delta 0.0500000007", "move 1 470 776", "background", "foreground", "key back"):
            self.assertIn(line, lines)
        self.assertTrue(seen(run.trace, '"class":"PauseLayer"'))
        self.assertEqual(run.replay(), run.trace)

    def test_a_recording_replays_at_its_own_size_and_refuses_what_would_ride_another_run(self):
        run = Recorded("tall-ride", ["wait 2", f"tap {TITLE_START}", f"wait {FADE_TO_PLAY + 4}", "down 0 320 300",
                                     "wait 1", "up 0 320 300", "wait 120"], "--size", "640x1136")
        self.assertEqual(run.replay(), run.trace, "without --size it takes the size it was recorded at")
        self.assertEqual(run.run("same-size", "--script", run.recording, "--size", "640x1136"), run.trace)
        refused = {
            "another size": (["--size", "640x960"],
                             f"unicycle: {run.recording} was recorded at 640x1136; at --size 640x960 it would "
                             "ride another run\n"),
            "the autopilot": (["--autopilot"],
                              f"unicycle: {run.recording} is a recording, which holds the autopilot's touches if "
                              "it had one; --autopilot would ride another run\n"),
        }
        for name, (args, said) in refused.items():
            with self.subTest(name):
                proc = subprocess.run([BIN, "--headless", "--script", run.recording, "--data-dir",
                                       os.path.join(run.dir, "refused-data"), *args],
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(proc.returncode, 2)
                self.assertEqual(proc.stderr, said)


if __name__ == "__main__":
    unittest.main()
