"""The whole loop: launch, title, play, fall, result, retry or title."""
import unittest

from headless import (FADE_TO_PLAY, FADE_TO_RESULT, RESULT_RETRY, RESULT_TITLE, TITLE_START,
                      GameTestCase, start_run)

FALL_WAIT = 900  # with no input the rider is down well within this


class LaunchTest(GameTestCase):
    def test_portrait_launch_sends_the_design_size_and_enters_the_title(self):
        run = self.run_game(["wait 5"], size="640x1136")
        self.assertEqual(run.bridge_args("setWindowSize"), [[320, 568]])
        self.assertEqual(run.bridge_args("onSceneEnter")[0], [1])
        self.assertTrue(run.enters("TitleLayer"))
        self.assertTrue(run.audio("playMusic", file="BGM_Title.mp3", loop=True))

    def test_square_and_wide_frames_take_the_landscape_design_width(self):
        # The landscape design is 480 wide; the fixed-width policy then sets the height, so a
        # square frame reports 480 x 480 and a 3:2 one 480 x 320.
        for size, window in (("800x800", [480, 480]), ("960x640", [480, 320])):
            with self.subTest(size=size):
                run = self.run_game(["wait 5", f"tap {TITLE_START}", f"wait {FADE_TO_PLAY + 2}"],
                                    size=size)
                self.assertEqual(run.bridge_args("setWindowSize"), [window])
                self.assertTrue(run.enters("GameScene"))
                self.assertEqual(run.errors(), [])

    def test_preloads_in_table_order(self):
        run = self.run_game(["wait 1"])
        self.assertEqual([e["file"] for e in run.audio("preloadMusic")],
                         ["BGM_InGame.mp3", "BGM_Result.mp3", "BGM_Title.mp3"])
        self.assertEqual([e["file"] for e in run.audio("preloadEffect")],
                         ["SE_Enter.mp3", "Jingel_Gameover.mp3", "SE_Cheer.mp3", "SE_Crash.mp3",
                          "SE_Pistol.mp3"])


class LoopTest(GameTestCase):
    def test_start_fades_to_a_normal_play_scene(self):
        run = self.run_game(["wait 2", f"tap {TITLE_START}", f"wait {FADE_TO_PLAY + 2}", "dump"])
        tap_frame = run.bridge("reportFlurryWithEvent")[0]["frame"]
        self.assertEqual(run.bridge_args("reportFlurryWithEvent")[0], ["T_GAME_START"])
        play = run.enters("GameScene")
        self.assertEqual(len(play), 1)
        # The play scene enters when the fade starts and its music starts then.
        self.assertLessEqual(play[0]["frame"] - tap_frame, 2)
        self.assertTrue(run.audio("playMusic", file="BGM_InGame.mp3", loop=True))
        self.assertEqual(run.dumps()[-1]["class"], "GameScene")

    def test_a_fall_reports_stores_and_fades_to_the_result(self):
        run = self.run_game(start_run() + [f"wait {FALL_WAIT}", "dump"])
        crash = run.audio("playEffect", file="SE_Crash.mp3")
        self.assertTrue(crash, "the rider never fell")
        result = run.enters("ClearLayer")
        self.assertEqual(len(result), 1)
        # 2 s after the fall the scene is scored and the 0.3 s fade begins.
        self.assertAlmostEqual(result[0]["frame"] - crash[0]["frame"], 120, delta=3)
        self.assertIn([2], run.bridge_args("onSceneEnter"))
        self.assertEqual(run.dumps()[-1]["children"][0]["class"], "ClearLayer")
        stored = [e for e in run.of("store") if e["key"] == "Kestrelwing_BestScore_Point_1"]
        reported = run.bridge_args("rankingReportScore")
        # A fall at the start line scores 0, which is neither stored nor reported.
        if reported:
            self.assertEqual(reported[0][1], 1)
            self.assertEqual(len(stored), 1)
            self.assertEqual(round(stored[0]["value"]), reported[0][0])
        else:
            self.assertEqual(stored, [])
        # The play count is in the store before the host hears it.
        plays = [e for e in run.of("store") if e["key"] == "Kestrelwing_playCount"]
        self.assertEqual([e["value"] for e in plays], [1])
        counted = run.bridge("reportFlurryWithGameCount")
        self.assertEqual([e["args"] for e in counted], [[1]])
        self.assertLess(run.index(plays[0]), run.index(counted[0]))

    def test_retry_starts_a_new_normal_run_and_title_asks_for_the_interstitial(self):
        after_result = start_run() + [f"wait {FALL_WAIT}"]
        retry = self.run_game(after_result + [f"tap {RESULT_RETRY}", f"wait {FADE_TO_PLAY + 2}"])
        self.assertEqual(len(retry.enters("GameScene")), 2)
        self.assertIn(["E_RETRY_BUTTON"], retry.bridge_args("reportFlurryWithEvent"))

        title = self.run_game(after_result + [f"tap {RESULT_TITLE}", f"wait {FADE_TO_PLAY + 2}"])
        self.assertEqual(len(title.enters("TitleLayer")), 2)
        self.assertEqual(len(title.bridge("showOptionalAdRank")), 1)
        self.assertIn(["E_TITLE_BUTTON"], title.bridge_args("reportFlurryWithEvent"))


if __name__ == "__main__":
    unittest.main()
