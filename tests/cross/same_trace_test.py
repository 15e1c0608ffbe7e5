"""The same rides on a phone's CPU as on the desktop's.

Each case runs one script headless twice, with the native launcher and with the cross-built one
under the emulator, in folders of the same name, and wants the two traces equal byte for byte:
every position, score and stored best, and the bridge calls where the target's JVM runs.
"""
import concurrent.futures
import os
import shutil
import subprocess
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NATIVE = os.environ["NATIVE_BIN"]
TARGET = os.environ["TARGET_BIN"]
TARGET_JDK = os.environ["TARGET_JDK"]
WITH_JVM = os.environ.get("SAME_TRACE_JVM") == "1"
OUT = os.environ["SAME_TRACE_OUT"]

TITLE_START = "7.14"
TAP_TO_START = "200"
# The control buttons' middles at 640x960, left and right.
LEFT_BUTTON = (166, 797)
RIGHT_BUTTON = (474, 797)
AUTOPILOT_RIDES = 10
AUTOPILOT_FRAMES = 950


def hold(finger, button, frames):
    x, y = button
    return [f"down {finger} {x} {y}", f"wait {frames}", f"up {finger} {x} {y}"]


def both_buttons_ride():
    """A run started by its tap: one button held while the other is pressed too, then pushes
    on the right and the left button in turn until the rider falls."""
    lines = ["wait 2", f"tap {TITLE_START}", "wait 60", f"tap {TAP_TO_START}", "wait 20"]
    x, y = RIGHT_BUTTON
    lines += [f"down 0 {x} {y}", "wait 6"] + hold(1, LEFT_BUTTON, 6) + ["wait 4", f"up 0 {x} {y}", "wait 10"]
    for push in range(6):
        lines += hold(0, LEFT_BUTTON if push % 2 == 0 else RIGHT_BUTTON, 12 + 4 * push) + ["wait 10"]
    return lines + ["wait 400"]


class SameTraceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(NATIVE):
            raise AssertionError(f"no native launcher at {NATIVE}: build the debug preset first")

    def run_once(self, binary, where, name, script_lines, options):
        work = os.path.join(OUT, where, name)
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        with open(os.path.join(work, "script.txt"), "w") as f:
            f.write("\n".join(script_lines) + "\n")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        if not WITH_JVM:
            env["JAVA_HOME"] = os.path.join(work, "no-jdk")
        elif binary == TARGET:
            env["JAVA_HOME"] = TARGET_JDK
        # Relative paths, run from the run's folder: the trace names the screenshots' files.
        command = [binary, "--headless", "--script", "script.txt", "--trace", "trace.jsonl",
                   "--screenshot-dir", "shots", "--data-dir", "data", *options]
        proc = subprocess.run(command, cwd=work, env=env, capture_output=True, text=True, timeout=800)
        self.assertEqual(proc.returncode, 0, f"{where} {name}: {proc.stderr[-3000:]}")
        with open(os.path.join(work, "trace.jsonl"), "rb") as f:
            return f.read()

    def assert_same_traces(self, runs):
        """runs: (name, script lines, options) each; all run two by two at once."""
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            futures = [(name, pool.submit(self.run_once, NATIVE, "native", name, lines, options),
                        pool.submit(self.run_once, TARGET, "target", name, lines, options))
                       for name, lines, options in runs]
            for name, native, target in futures:
                self.assert_same_trace(name, native.result(), target.result())

    def assert_same_trace(self, name, native, target):
        if WITH_JVM:
            self.assertIn(b'"event":"bridge"', native, f"{name}: the native run made no bridge call")
        if native == target:
            return
        native_lines, target_lines = native.splitlines(), target.splitlines()
        for number, (ours, theirs) in enumerate(zip(native_lines, target_lines), 1):
            if ours != theirs:
                self.fail(f"{name}: line {number} differs\n  native: {ours.decode()}\n  target: {theirs.decode()}")
        self.fail(f"{name}: {len(native_lines)} lines natively, {len(target_lines)} on the target")

    def test_demo(self):
        with open(os.path.join(ROOT, "scripts", "demo.script")) as f:
            self.assert_same_traces([("demo", f.read().splitlines(), [])])

    def test_ride(self):
        self.assert_same_traces([("ride", both_buttons_ride(), [])])

    def test_autopilot(self):
        to_the_play_screen = ["wait 2", f"tap {TITLE_START}", f"wait {AUTOPILOT_FRAMES}"]
        self.assert_same_traces([(f"autopilot-{seed}", to_the_play_screen, ["--autopilot", "--seed", str(seed)])
                                 for seed in range(AUTOPILOT_RIDES)])


if __name__ == "__main__":
    unittest.main()
