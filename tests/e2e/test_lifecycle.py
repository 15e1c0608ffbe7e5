"""Going to the background and coming back."""
import unittest

from headless import FADE_TO_PLAY, TITLE_START, GameTestCase, start_run

PAUSE_LAYER = 303


def child_tags(tree):
    return [k["tag"] for k in tree["children"]]


class LifecycleTest(GameTestCase):
    def test_outside_a_run_the_loop_and_sound_resume_at_once(self):
        cases = {
            "title": ["wait 3"],
            "before the first tap": ["wait 2", f"tap {TITLE_START}", f"wait {FADE_TO_PLAY + 4}"],
            "after the fall": start_run() + ["wait 900"],
        }
        for name, lines in cases.items():
            with self.subTest(name):
                run = self.run_game(lines + ["background", "wait 3", "foreground", "wait 3", "dump"])
                self.assertEqual(run.enters("PauseLayer"), [])
                self.assertNotIn(PAUSE_LAYER, child_tags(run.dumps()[-1]))
                self.assertTrue(run.audio("pauseMusic"))
                self.assertTrue(run.audio("resumeMusic"))

    def test_during_a_run_it_stays_paused_with_the_pause_menu(self):
        run = self.run_game(start_run() + ["wait 20", "background", "wait 5", "foreground", "wait 30",
                                           "dump", "screenshot paused_after_return", "wait 30", "dump"])
        self.assertEqual(len(run.enters("PauseLayer")), 1)
        self.assertIn([4], run.bridge_args("onSceneEnter"))
        first, second = run.dumps()
        self.assertIn(PAUSE_LAYER, child_tags(first))
        # Frozen: the distance label does not change while the run is paused.
        label = lambda tree: next(k for k in tree["children"] if k["tag"] == 7)["text"]
        self.assertEqual(label(first), label(second))
        # Coming back leaves the sound paused.
        self.assertEqual(run.audio("resumeMusic") + run.audio("resumeAllEffects"), [])


if __name__ == "__main__":
    unittest.main()
