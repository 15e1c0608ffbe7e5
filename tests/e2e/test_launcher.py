"""What the launcher says and does around the game: the demo, the exit dialog, failed lines, bad
options, missing assets, the data folder of a run and what the console shows."""
import os
import subprocess
import tempfile
import unittest

from headless import BIN, FADE_TO_RESULT, OUT, GameTestCase, Run, start_run

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO_SCRIPT = os.path.join(ROOT, "scripts", "demo.script")
ASSETS = os.path.join(ROOT, "assets")
# Debug lines of the game that the demo's touches write.
DEBUG_LINE = "onTouchesBegan position:"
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
        quit = ["key back", f"wait {QUIT_CONFIRM_FRAMES - 1}", "key back"]
        for name, lines in screens.items():
            with self.subTest(name):
                run = Run(lines + quit + ["wait 30", "screenshot after_the_quit", "dump"], name="quit",
                          expect_status=5)
                self.assertEqual(run.errors(), [])
                self.assertEqual(len(run.bridge("showExitAd")), 2)
                out = run.proc.stdout
                self.assertIn("host: press back again to quit", out)
                self.assertIn("host: quitting the game", out)
                self.assertLess(out.index("press back again to quit"), out.index("quitting the game"))
                self.assertEqual(run.of("screenshot") + run.of("dump"), [], "the run ended at the quit")
                self.assertEqual(run.events[-1], run.bridge("showExitAd")[-1])
                self.assertIn(f"unicycle: the game quit at frame {run.events[-1]['frame']}; 3 script lines were "
                              "not run\n", run.proc.stderr)
                run.cleanup()
        with self.subTest("the quit as the script's last line"):
            run = self.run_game(["wait 3"] + quit)
            self.assertIn("host: quitting the game", run.proc.stdout)
            self.assertNotIn("the game quit", run.proc.stderr)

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

    def test_a_window_that_cannot_open_ends_the_launch_and_says_why(self):
        env = {k: v for k, v in os.environ.items() if k not in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY")}
        env["DISPLAY"] = ":" + next(str(n) for n in range(900, 1000) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
        proc = subprocess.run([BIN, "--data-dir", os.path.join(OUT, "no-window-data")], capture_output=True,
                              text=True, timeout=60, env=env)
        self.assertEqual(proc.returncode, 1)
        said = [line for line in proc.stderr.splitlines() if line.startswith("unicycle:")]
        self.assertEqual(len(said), 1, proc.stderr)
        self.assertRegex(said[0], r"^unicycle: no window could be opened \(.+\); --headless plays without one$")
        self.assertNotIn("host:", proc.stdout, "nothing was played instead")

    def test_an_asset_folder_without_what_the_screens_need_stops_the_launch(self):
        missing = {
            "an empty folder": (None, "the sprite sheet main_gameimage.plist"),
            "the result's sheet": ("images/ending_gameimage.plist", "the sprite sheet ending_gameimage.plist"),
            "the font": ("fonts/Brimly_Basic.ttf", "the font fonts/Brimly_Basic.ttf"),
            "the particle description": ("particle/ending_particle.plist",
                                         "the particle description ending_particle.plist"),
        }
        for name, (left_out, said) in missing.items():
            with self.subTest(name):
                assets = self.assets_without(left_out)
                proc = subprocess.run([BIN, "--headless", "--assets", assets, "--data-dir",
                                       os.path.join(assets, "..", "data")], capture_output=True, text=True, timeout=60)
                self.assertEqual(proc.returncode, 2)
                self.assertEqual(proc.stderr, f"unicycle: cannot load {said} from the asset folder {assets} "
                                              "(--assets names the game's)\n")

    def assets_without(self, left_out):
        """A copy of the game's asset folder (of links) without one file; an empty one for None."""
        os.makedirs(OUT, exist_ok=True)
        assets = os.path.join(tempfile.mkdtemp(prefix="assets-", dir=OUT), "assets")
        os.makedirs(assets)
        if left_out is None:
            return assets
        for folder, _, files in os.walk(ASSETS):
            mirror = os.path.join(assets, os.path.relpath(folder, ASSETS))
            os.makedirs(mirror, exist_ok=True)
            for f in files:
                if os.path.relpath(os.path.join(folder, f), ASSETS) != left_out:
                    os.symlink(os.path.join(folder, f), os.path.join(mirror, f))
        return assets

    def test_a_headless_run_without_a_data_folder_leaves_the_players_alone(self):
        os.makedirs(OUT, exist_ok=True)
        home = tempfile.mkdtemp(prefix="player-", dir=OUT)
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(home, "share"), TMPDIR=os.path.join(home, "tmp"))
        os.makedirs(env["TMPDIR"])
        proc = subprocess.run([BIN, "--headless", "--script", DEMO_SCRIPT], capture_output=True, text=True,
                              timeout=600, env=env)
        self.assertEqual(proc.returncode, 0, proc.stderr[-3000:])
        self.assertFalse(os.path.exists(env["XDG_DATA_HOME"]), "the player's folder was never made")
        said = [line for line in proc.stdout.splitlines() if line.startswith("unicycle: playing on a fresh data folder")]
        self.assertEqual(len(said), 1, proc.stdout)
        fresh = said[0].split(", ")[1].split(" ")[0]
        self.assertEqual(os.path.dirname(fresh), env["TMPDIR"])
        shots = sorted(f for f in os.listdir(fresh) if f.endswith(".png"))
        self.assertEqual(len(shots), 6, "the demo's screenshots are in that folder too")

    def test_the_console_shows_warnings_and_every_line_with_verbose_or_in_the_log(self):
        os.makedirs(OUT, exist_ok=True)
        work = tempfile.mkdtemp(prefix="console-", dir=OUT)
        log = os.path.join(work, "unicycle.log")
        cases = {
            "by default": ([], False, False),
            "--verbose": (["--verbose"], True, False),
            "--log": (["--log", log], False, True),
            "--log and --verbose": (["--log", log, "--verbose"], True, True),
        }
        for name, (args, on_console, in_log) in cases.items():
            with self.subTest(name):
                if os.path.exists(log):
                    os.remove(log)
                proc = subprocess.run([BIN, "--headless", "--script", DEMO_SCRIPT, "--data-dir",
                                       tempfile.mkdtemp(dir=work), "--assets", ASSETS, *args],
                                      capture_output=True, text=True, timeout=600)
                self.assertEqual(proc.returncode, 0, proc.stderr[-3000:])
                self.assertEqual(proc.stderr.count(DEBUG_LINE), 10 if on_console else 0, proc.stderr[-3000:])
                if in_log:
                    with open(log) as f:
                        written = f.read()
                    self.assertEqual(written.count(DEBUG_LINE), 10)
                    self.assertIn("D/main: spokeGameInit\n", written)
                else:
                    self.assertFalse(os.path.exists(log))


if __name__ == "__main__":
    unittest.main()
