"""A window does not wait for a host that starts slowly, and the host still hears every call in order."""
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from window_under_xvfb import BIN, WAIT_SECONDS, start_xvfb, wait_until

SLOW_HOST = os.environ.get("UNICYCLE_SLOW_HOST_CLASSPATH")
# The host is made ready once the window has drawn this many frames without it.
FRAMES_WITHOUT_HOST = 5
# Under the sanitizers on a loaded machine, a software-rendered window's first frames can take
# many seconds each (the textures' first upload).
FIRST_FRAMES_SECONDS = 150


@unittest.skipUnless(SLOW_HOST, "no slow host was built")
class SlowHostWindowTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="unicycle-slow-host-")
        self.xvfb, self.display = start_xvfb()
        self.env = dict(os.environ, DISPLAY=self.display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
                        UNICYCLE_HOST_CLASSPATH=SLOW_HOST,
                        UNICYCLE_SLOW_HOST_GATE=os.path.join(self.dir, "host-may-start"))
        wait_until(lambda: self.x("xdpyinfo").returncode == 0, "the X server")

    def tearDown(self):
        for proc in (getattr(self, "game", None), self.xvfb):
            if proc and proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(timeout=WAIT_SECONDS)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
                    raise
        shutil.rmtree(self.dir, ignore_errors=True)

    def x(self, *cmd):
        return subprocess.run(list(cmd), env=self.env, capture_output=True, text=True)

    def frames_drawn(self, shots):
        """The window's frame counter, read from the names of F12 screenshots. The next is asked for
        once the last is written (each costs the game a frame's drawing and a PNG), or after a few
        seconds when a key press went astray."""
        numbers = [int(m.group(1)) for name in (os.listdir(shots) if os.path.isdir(shots) else [])
                   if (m := re.fullmatch(r"window_(\d+)\.png", name))]
        asked = getattr(self, "asked", 0)
        if len(numbers) >= asked or time.monotonic() >= getattr(self, "ask_again", 0):
            self.x("xdotool", "key", "--window", self.window, "F12")
            self.asked = len(numbers) + 1
            self.ask_again = time.monotonic() + 5
        return max(numbers, default=0)

    def test_frames_run_while_the_host_starts_and_its_calls_arrive_in_order(self):
        trace = os.path.join(self.dir, "trace.jsonl")
        shots = os.path.join(self.dir, "shots")
        self.game = subprocess.Popen([BIN, "--trace", trace, "--screenshot-dir", shots, "--data-dir",
                                      os.path.join(self.dir, "data")], env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window = wait_until(lambda: self.x("xdotool", "search", "--onlyvisible", "--name", "^Unicycle$").stdout.split(),
                                 "the game's window", self.game)[0]
        self.x("xdotool", "windowfocus", "--sync", self.window)
        wait_until(lambda: self.frames_drawn(shots) >= FRAMES_WITHOUT_HOST, "frames without the host", self.game,
                   FIRST_FRAMES_SECONDS)
        open(self.env["UNICYCLE_SLOW_HOST_GATE"], "w").close()

        def bridge_calls():
            with open(trace) as f:
                events = [json.loads(line) for line in f if line.strip()]
            calls = [e for e in events if e["event"] == "bridge"]
            return calls if len(calls) >= 2 else None

        bridge = wait_until(bridge_calls, "the host's calls", self.game)
        self.game.send_signal(signal.SIGTERM)
        self.assertEqual(self.game.wait(timeout=WAIT_SECONDS), 0)
        self.assertEqual([(e["method"], e["args"]) for e in bridge],
                         [("setWindowSize", [320, 480]), ("onSceneEnter", [1])])
        # Both were made during the launch and reached the host together, after the frames that
        # went on without it.
        self.assertGreaterEqual(bridge[0]["frame"], FRAMES_WITHOUT_HOST)
        self.assertEqual(bridge[0]["frame"], bridge[1]["frame"])

    def test_the_window_closes_while_the_host_is_still_starting(self):
        shots = os.path.join(self.dir, "shots")
        self.game = subprocess.Popen([BIN, "--trace", os.path.join(self.dir, "trace.jsonl"), "--screenshot-dir",
                                      shots, "--data-dir", os.path.join(self.dir, "data")], env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.window = wait_until(lambda: self.x("xdotool", "search", "--onlyvisible", "--name", "^Unicycle$").stdout.split(),
                                 "the game's window", self.game)[0]
        wait_until(lambda: self.frames_drawn(shots) >= 1, "a frame", self.game, FIRST_FRAMES_SECONDS)
        # The host never gets ready: its gate stays shut.
        self.game.send_signal(signal.SIGTERM)
        _, said = self.game.communicate(timeout=WAIT_SECONDS)
        self.assertEqual(self.game.returncode, 0, said[-3000:])
        self.assertIn("embedded JVM: still starting as the game ends", said)


if __name__ == "__main__":
    unittest.main()
