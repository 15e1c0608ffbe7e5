"""The title screen's buttons and start state."""
import unittest

from headless import (TITLE_HELP, TITLE_MAKER_PAGE, TITLE_SHARE, TITLE_SOUND, GameTestCase, find)

NEW_BADGE = 23
BEST_LABEL = 26
TEN_DAYS = 864000


class TitleTest(GameTestCase):
    def test_fresh_install(self):
        run = self.run_game(["wait 3", "dump"])
        tree = run.dumps()[0]
        self.assertEqual(find(tree, str(BEST_LABEL))["text"], "")
        self.assertTrue(find(tree, str(NEW_BADGE)))
        self.assertTrue(run.audio("playMusic", file="BGM_Title.mp3"))
        # The speaker shows "on": the first press switches sound off.
        toggled = self.run_game(["wait 3", f"tap {TITLE_SOUND}", "wait 2"])
        self.assertEqual(toggled.bridge_args("reportFlurryWithEvent"), [["T_SOUND_OFF"]])

    def test_stored_best_is_shown_and_shared(self):
        run = self.run_game(["store Kestrelwing_BestScore_Point_1 float 512.0", "wait 3", "dump",
                             f"tap {TITLE_SHARE}", "wait 2"])
        self.assertEqual(find(run.dumps()[0], str(BEST_LABEL))["text"], "5.12 m")
        self.assertEqual(run.bridge_args("launchTwitter"), [[1, 512, "m"]])
        self.assertIn(["T_TWITTER"], run.bridge_args("reportFlurryWithEvent"))

    def test_maker_page_removes_the_badge_for_ten_days(self):
        run = self.run_game(["wait 3", f"tap {TITLE_MAKER_PAGE}", "wait 2", "dump"])
        self.assertEqual(run.bridge_args("launchWebView"), [["brimly_appinfo"]])
        kids = [k["tag"] for k in run.dumps()[0]["children"]]
        self.assertNotIn(NEW_BADGE, kids)
        viewed = [e for e in run.of("store") if e["key"] == "Kestrelwing_LastViewDateMoreApps"]
        self.assertEqual(len(viewed), 1)
        seen = viewed[0]["value"]

        def badge_after(seconds_ago):
            later = self.run_game([f"store Kestrelwing_LastViewDateMoreApps int {seen - seconds_ago}",
                                   "wait 3", "dump"])
            return NEW_BADGE in [k["tag"] for k in later.dumps()[0]["children"]]

        self.assertFalse(badge_after(TEN_DAYS - 100))
        self.assertTrue(badge_after(TEN_DAYS + 100))

    def test_sound_toggle_both_ways_plays_no_effect(self):
        run = self.run_game(["wait 3", f"tap {TITLE_SOUND}", "wait 2", f"tap {TITLE_SOUND}", "wait 2"])
        events = run.bridge_args("reportFlurryWithEvent")
        self.assertEqual(events, [["T_SOUND_OFF"], ["T_SOUND_ON"]])
        stores = [(e["key"], e["value"]) for e in run.of("store")]
        self.assertEqual(stores, [("sound_state", True), ("music_state", True),
                                  ("sound_state", False), ("music_state", False)])
        self.assertEqual(run.audio("playEffect"), [])
        self.assertEqual(len(run.audio("playMusic", file="BGM_Title.mp3")), 2)
        self.assertTrue(run.audio("stopMusic"))

    def test_sound_on_music_off_starts_with_the_speaker_off(self):
        run = self.run_game(["store sound_state bool false", "store music_state bool true", "wait 3",
                             f"tap {TITLE_SOUND}", "wait 2"])
        self.assertEqual(run.bridge_args("reportFlurryWithEvent"), [["T_SOUND_ON"]])

    def test_back_key_asks_for_the_exit_advert_and_stays(self):
        run = self.run_game(["wait 3", "key back", "wait 2", "dump"])
        self.assertEqual(len(run.bridge("showExitAd")), 1)
        self.assertEqual(run.dumps()[0]["class"], "TitleLayer")

    def test_help_book_opens_and_closes_with_scene_codes(self):
        run = self.run_game(["wait 3", f"tap {TITLE_HELP}", "wait 2", "tap 28.1.#0", "wait 30", "dump"])
        self.assertEqual(run.bridge_args("onSceneEnter"), [[1], [3], [1]])
        self.assertNotIn(28, [k["tag"] for k in run.dumps()[0]["children"]])


if __name__ == "__main__":
    unittest.main()
