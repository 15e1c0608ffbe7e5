"""The autopilot rides the game in a real window on a virtual X display; the recording of that
window run replays headless to the same trace."""
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from window_under_xvfb import BIN, START_BUTTON_PIXEL, WAIT_SECONDS, start_xvfb

# The window rides this many frames after the run's start (or until the rider falls), then is
# closed: the wait is for frames the game has run, read from the trace, not for wall time.
RIDE_FRAMES = 300
# A loaded machine under the sanitizers draws a software-rendered window's first frames slowly.
SLOW_SECONDS = 240


class AutopilotWindowTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="unicycle-autopilot-window-")
        self.xvfb, self.display = start_xvfb()
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
        self.until(lambda: self.x("xdpyinfo").returncode == 0, "the X server")

    def tearDown(self):
        for proc in (getattr(self, "game", None), self.xvfb):
            if proc and proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                proc.wait(timeout=WAIT_SECONDS)
        shutil.rmtree(self.dir, ignore_errors=True)

    def x(self, *cmd):
        return subprocess.run(list(cmd), env=self.env, capture_output=True, text=True)

    def until(self, probe, what, seconds=WAIT_SECONDS):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            result = probe()
            if result:
                return result
            if getattr(self, "game", None) and self.game.poll() is not None:
                self.fail(f"the game exited with {self.game.returncode} while waiting for {what}")
            time.sleep(0.05)
        self.fail(f"no {what} after {seconds} s")

    def path(self, name):
        return os.path.join(self.dir, name)

    def trace(self, name):
        if not os.path.exists(self.path(name)):
            return []
        with open(self.path(name)) as f:
            return f.read().splitlines()

    def seen(self, text):
        return [line for line in self.trace("window.jsonl") if text in line]

    def click_start(self, window):
        self.x("xdotool", "mousemove", "--window", window, str(START_BUTTON_PIXEL[0]), str(START_BUTTON_PIXEL[1]),
               "click", "1")
        time.sleep(0.5)
        return self.seen('"class":"GameScene"')

    def ride_over(self):
        """True once the rider has fallen, or the window has run RIDE_FRAMES frames since the start."""
        # The line the game is writing may not be whole yet.
        events = [json.loads(line) for line in self.trace("window.jsonl") if line.endswith("}")]
        starts = [e["frame"] for e in events if e.get("op") == "playEffect" and e.get("file") == "SE_Cheer.mp3"]
        if not starts:
            return False
        fell = any(e.get("op") == "playEffect" and e.get("file") == "SE_Crash.mp3" for e in events)
        return fell or events[-1]["frame"] >= starts[0] + RIDE_FRAMES

    def test_a_window_ride_replays_headless_to_the_same_trace(self):
        env = dict(self.env)
        self.game = subprocess.Popen([BIN, "--autopilot", "--record", self.path("window.script"),
                                      "--trace", self.path("window.jsonl"), "--data-dir", self.path("window-data")],
                                     env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = self.until(lambda: self.x("xdotool", "search", "--onlyvisible", "--name", "^Unicycle$").stdout.split(),
                            "the game's window")[0]
        self.x("xdotool", "windowfocus", "--sync", window)
        self.until(lambda: self.seen('"class":"TitleLayer"'), "the title")
        # The autopilot leaves the title to the player; a busy machine may let a click land
        # before the title takes it, so the player clicks again until the play screen comes.
        self.until(lambda: self.click_start(window), "the play screen", SLOW_SECONDS)
        self.until(self.ride_over, "the ride", SLOW_SECONDS)
        self.game.send_signal(signal.SIGTERM)
        self.assertEqual(self.game.wait(timeout=WAIT_SECONDS), 0)

        window_trace = self.trace("window.jsonl")
        self.assertTrue(self.seen('"op":"playEffect","file":"SE_Cheer.mp3"'),
                        "the autopilot never started the run:\n" + "\n".join(window_trace))
        with open(self.path("window.script")) as f:
            recorded = f.read().splitlines()
        window_frames = json.loads(window_trace[-1])["frame"] + 1
        self.assertGreaterEqual(len([l for l in recorded if l.startswith("delta ")]), window_frames)
        self.assertTrue([l for l in recorded if l.startswith("down 201 ") or l.startswith("down 200 ")])

        replay = subprocess.run([BIN, "--headless", "--draw", "captured", "--size", "640x960", "--script",
                                 self.path("window.script"),
                                 "--trace", self.path("replay.jsonl"), "--data-dir", self.path("replay-data")],
                                env=dict(self.env, SDL_VIDEODRIVER="dummy"), capture_output=True, text=True,
                                timeout=600)
        self.assertEqual(replay.returncode, 0, replay.stderr[-2000:])
        # The window does not wait for the host: the launch's bridge calls reach it at the start
        # of frame 0, after the launch's sounds, where a headless launch (which waits) has them
        # as they were made. Frame 0 holds the same events; the rest come in the same order.
        replay_trace = self.trace("replay.jsonl")
        self.assertEqual(sorted(self.frame_zero(replay_trace)), sorted(self.frame_zero(window_trace)))
        self.assertEqual(self.after_frame_zero(replay_trace), self.after_frame_zero(window_trace))

    @staticmethod
    def frame_zero(trace):
        return [line for line in trace if json.loads(line)["frame"] == 0]

    @staticmethod
    def after_frame_zero(trace):
        return [line for line in trace if json.loads(line)["frame"] != 0]


if __name__ == "__main__":
    unittest.main()
