"""--draw captured: only the frames a screenshot takes are rasterised; the run is the same."""
import os
import shutil
import tempfile
import unittest

from headless import FADE_TO_PLAY, OUT, PAUSE_RESUME, GameTestCase, Run

# Screenshots of a still title, the middle of a fade, a ride, the last frame drawn before the
# background (none is drawn there; the background lets go of the held finger), the pause menu,
# and the result with its confetti.
TOUR = ["wait 30", "screenshot title", "tap 7.14", f"wait {FADE_TO_PLAY // 2}", "screenshot fade",
        f"wait {FADE_TO_PLAY}", "down 0 320 300", "wait 1", "up 0 320 300", "wait 20",
        "screenshot riding", "down 1 474 775", "background", "wait 10", "screenshot background",
        "foreground", "wait 2", "screenshot pause", f"tap {PAUSE_RESUME}", "wait 600",
        "screenshot result", "dump", "screenshot result_again"]


class DrawCapturedTest(GameTestCase):
    def test_the_trace_and_the_screenshots_are_those_of_a_run_that_draws_every_frame(self):
        os.makedirs(OUT, exist_ok=True)
        shots = tempfile.mkdtemp(prefix="captured-shots-", dir=OUT)
        kept = tempfile.mkdtemp(prefix="every-shots-", dir=OUT)
        every = Run(TOUR, name="draw_every", draw="every", shots=shots)
        for name in os.listdir(shots):
            shutil.move(os.path.join(shots, name), os.path.join(kept, name))
        captured = Run(TOUR, name="draw_captured", draw="captured", shots=shots)

        self.assertEqual(every.errors(), [])
        self.assertEqual(captured.trace_bytes, every.trace_bytes)
        names = sorted(os.listdir(kept))
        self.assertEqual(len(names), 7)
        self.assertEqual(sorted(os.listdir(shots)), names)
        for name in names:
            with self.subTest(screenshot=name):
                with open(os.path.join(kept, name), "rb") as a, open(os.path.join(shots, name), "rb") as b:
                    self.assertEqual(a.read(), b.read())
        self.assertTrue(captured.enters("ClearLayer"), "the tour never reached the result")


if __name__ == "__main__":
    unittest.main()
