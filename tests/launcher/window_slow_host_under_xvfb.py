"""A window does not wait for a host that starts slowly, and the host still hears every call in order."""
import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest

BIN = os.environ.get("UNICYCLE_BIN", "unicycle")
SLOW_HOST = os.environ.get("UNICYCLE_SLOW_HOST_CLASSPATH")
# Four seconds of frames; the slow host sleeps 1.5 s before it is ready.
FRAMES = 240


def free_display():
    for number in range(140, 190):
        if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            return f":{number}"
    raise RuntimeError("no free X display number")


@unittest.skipUnless(SLOW_HOST, "no slow host was built")
class SlowHostWindowTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="unicycle-slow-host-")
        self.display = free_display()
        self.xvfb = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "800x1000x24", "-nolisten", "tcp",
                                      "-noreset"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not os.path.exists(f"/tmp/.X11-unix/X{self.display[1:]}") and time.monotonic() < deadline:
            time.sleep(0.05)

    def tearDown(self):
        self.xvfb.terminate()
        self.xvfb.wait(timeout=30)
        shutil.rmtree(self.dir, ignore_errors=True)

    def test_frames_run_while_the_host_starts_and_its_calls_arrive_in_order(self):
        trace = os.path.join(self.dir, "trace.jsonl")
        env = dict(os.environ, DISPLAY=self.display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
                   UNICYCLE_HOST_CLASSPATH=SLOW_HOST)
        game = subprocess.run([BIN, "--frames", str(FRAMES), "--trace", trace, "--data-dir",
                               os.path.join(self.dir, "data")], env=env, capture_output=True, text=True,
                              timeout=120)
        self.assertEqual(game.returncode, 0, game.stdout + game.stderr)
        self.assertNotIn("running headless", game.stdout)
        with open(trace) as f:
            events = [json.loads(line) for line in f if line.strip()]
        bridge = [e for e in events if e["event"] == "bridge"]
        self.assertEqual([(e["method"], e["args"]) for e in bridge],
                         [("setWindowSize", [320, 480]), ("onSceneEnter", [1])])
        # Both were made during the launch; the frames went on without the host meanwhile.
        self.assertGreater(bridge[0]["frame"], 0)
        self.assertEqual(bridge[0]["frame"], bridge[1]["frame"])


if __name__ == "__main__":
    unittest.main()
