"""What the launcher says and does around the game: the demo, the exit dialog, failed lines, bad options."""
import os
import subprocess
import unittest

from headless import BIN, FADE_TO_RESULT, GameTestCase, Run, start_run

DEMO_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "demo.script")
REFERENCE_PHONES = ("640x960", "640x1136")
# Two seconds at 60 frames a second: the exit dialog's window for the second back key.
QUIT_CONFIRM_FRAMES = 120
# From the start of a run to the result screen: the fall, the 2 s wait, the fade.
RUN_TO_RESULT = 600 + FADE_TO_RESULT


class LauncherTest(GameTestCase):
    def test_the_demo_rides_a_distance_at_both_reference_phones(self):
        for size in REFERENCE_PHONES:
            with self.subTest(size):
                run = Run([], size=size, script=DEMO_SCRIPT, name="demo")
                self.assertEqual(run.errors(), [])
                reported = run.bridge_args("rankingReportScore")
                self.assertEqual(len(reported), 1, "the run ends with a reported distance")
                self.assertGreater(reported[0][0], 100, "more than a metre, in hundredths")
                self.assertEqual(len(run.of("screenshot")), 6)
                run.cleanup()

    def test_a_second_back_key_within_two_seconds_quits_the_title_and_the_result(self):
        screens = {
            "title": ["wait 3"],
            "result": start_run() + [f"wait {RUN_TO_RESULT}"],
        }
        for name, lines in screens.items():
            with self.subTest(name):
                run = self.run_game(lines + ["key back", f"wait {QUIT_CONFIRM_FRAMES - 1}", "key back",
                                             "wait 30", "screenshot after_the_quit", "dump"])
                self.assertEqual(len(run.bridge("showExitAd")), 2)
                out = run.proc.stdout
                self.assertIn("host: press back again to quit", out)
                self.assertIn("host: quitting the game", out)
                self.assertLess(out.index("press back again to quit"), out.index("quitting the game"))
                self.assertEqual(run.of("screenshot") + run.of("dump"), [], "the run ended at the quit")
                self.assertEqual(run.events[-1], run.bridge("showExitAd")[-1])
                run.cleanup()

    def test_back_keys_further_apart_ask_again(self):
        run = self.run_game(["wait 3", "key back", f"wait {QUIT_CONFIRM_FRAMES}", "key back", "wait 2", "dump"])
        self.assertEqual(run.proc.stdout.count("host: press back again to quit"), 2)
        self.assertNotIn("quitting the game", run.proc.stdout)
        self.assertEqual(len(run.dumps()), 1)

    def test_failed_lines_run_to_the_end_and_fail_the_run(self):
        run = Run(["wait 2", "tap 99.99", "jump", "wait 1", "dump"], name="failed_lines", expect_status=3)
        self.assertEqual([e["message"].split(":")[0] for e in run.errors()], ["line 2", "line 3"])
        self.assertEqual(len(run.dumps()), 1, "the lines after a failure still ran")
        self.assertIn("script: line 2: tap 99.99", run.proc.stderr)
        self.assertIn("unicycle: 2 script lines could not be run", run.proc.stderr)
        run.cleanup()

    def test_a_float_too_small_for_a_normal_one_is_stored(self):
        run = self.run_game(["store Kestrelwing_tiny float 1e-45", "wait 1"])
        self.assertEqual(run.of("store", key="Kestrelwing_tiny"),
                         [{"frame": 0, "event": "store", "key": "Kestrelwing_tiny", "kind": "float",
                           "value": 1.40129846e-45}])

    def test_bad_options_say_what_is_wrong(self):
        cases = {
            "an unknown option": (["--bogus"], "unknown option --bogus"),
            "an empty data folder": (["--headless", "--data-dir", ""], "--data-dir wants a folder"),
            "a frame wider than any screen": (["--headless", "--size", "8193x960"],
                                              "--size wants WIDTHxHEIGHT in pixels, not 8193x960"),
        }
        for name, (args, said) in cases.items():
            with self.subTest(name):
                proc = subprocess.run([BIN] + args, capture_output=True, text=True, timeout=60)
                self.assertEqual(proc.returncode, 2)
                self.assertIn(f"unicycle: {said}", proc.stderr)


if __name__ == "__main__":
    unittest.main()
