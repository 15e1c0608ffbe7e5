"""Every screen of the screenshot tour against its reference picture: a faster way of drawing
may move an edge by a pixel or round a tint differently, but must not change the picture."""
import os
import subprocess
import tempfile
import unittest

import png_pixels
from headless import BIN, OUT

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
REFERENCES = os.path.join(HERE, "pictures")
TOUR = os.path.join(ROOT, "scripts", "screenshots.sh")
SIZES = ["640x960", "640x1136"]
# Mean difference of a channel over the whole picture, out of 255.
MEAN_TOLERANCE = 4.0
# A pixel is lost when no pixel of the reference within one pixel of it is this close in every
# channel. SDL's geometry (which drew the references) samples a texel early or late here and
# there, a copy samples exactly, so edges may move by a pixel; a sprite moved, dropped or tinted
# differently loses far more pixels than this.
CHANNEL_TOLERANCE = 48
LOST_FRACTION = 0.01


def difference(reference, shot):
    """(mean channel difference, fraction of lost pixels) of two pictures of one size."""
    w, h, bpp, ref = png_pixels.read(reference)
    w2, h2, bpp2, got = png_pixels.read(shot)
    if (w, h, bpp) != (w2, h2, bpp2):
        raise AssertionError(f"{shot}: {w2}x{h2}x{bpp2}, reference {w}x{h}x{bpp}")
    deltas = bytes(abs(a - b) for a, b in zip(ref, got))

    def close_by(x, y):
        mine = got[(y * w + x) * bpp:(y * w + x + 1) * bpp]
        for yy in range(max(0, y - 1), min(h, y + 2)):
            for xx in range(max(0, x - 1), min(w, x + 2)):
                theirs = ref[(yy * w + xx) * bpp:(yy * w + xx + 1) * bpp]
                if all(abs(a - b) <= CHANNEL_TOLERANCE for a, b in zip(mine, theirs)):
                    return True
        return False

    lost = 0
    for pixel in range(w * h):
        if max(deltas[pixel * bpp:(pixel + 1) * bpp]) > CHANNEL_TOLERANCE:
            lost += not close_by(pixel % w, pixel // w)
    return sum(deltas) / len(deltas), lost / (w * h)


class ScreenPicturesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(OUT, exist_ok=True)
        cls.shots = tempfile.mkdtemp(prefix="pictures-", dir=OUT)
        build = os.path.dirname(os.path.dirname(os.path.abspath(BIN)))
        subprocess.run(["bash", TOUR, build, cls.shots], check=True, capture_output=True, timeout=800)

    def test_every_screen_matches_its_reference(self):
        for size in SIZES:
            for name in sorted(os.listdir(os.path.join(REFERENCES, size))):
                with self.subTest(screen=f"{size}/{name}"):
                    shot = os.path.join(self.shots, size, name)
                    self.assertTrue(os.path.exists(shot), f"the tour did not take {size}/{name}")
                    mean, lost = difference(os.path.join(REFERENCES, size, name), shot)
                    self.assertLessEqual(mean, MEAN_TOLERANCE, f"{size}/{name}: mean difference")
                    self.assertLessEqual(lost, LOST_FRACTION, f"{size}/{name}: lost pixels")


if __name__ == "__main__":
    unittest.main()
