"""The window on a laptop's screen (1366 x 768) under a window manager: it fits with its title bar,
scales the frame to any size it is given and to fullscreen, taps land on the same button at every
size, Return presses the screen's main button, and the host's messages show as toasts."""
import os
import subprocess
import sys
import unittest

from window_under_xvfb import WindowCase

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import png_pixels  # noqa: E402

SCREEN_WIDTH, SCREEN_HEIGHT = 1366, 768
FRAME_WIDTH, FRAME_HEIGHT = 640, 960
POINTS_PER_PIXEL = 0.5
# The title's ranking button, centred at (235, 144) points.
RANKING_POINT = (235, 144)
# Sizes a player drags the window to: tall and narrow, wide and low, nearly the frame's shape.
WINDOW_SIZES = [(300, 700), (1000, 420), (500, 700)]


class WindowFitTest(WindowCase):
    SCREEN = f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24"

    def setUp(self):
        super().setUp()
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.until(lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").stdout,
                   "the window manager")

    def tearDown(self):
        super().tearDown()
        # Without its X server the window manager ends.
        self.wm.wait(timeout=30)

    def geometry(self):
        """The game window's client area on the screen: (x, y, width, height)."""
        said = {}
        for line in self.x("xwininfo", "-id", self.window).stdout.splitlines():
            name, _, value = line.strip().partition(":")
            said[name] = value.strip()
        return (int(said["Absolute upper-left X"]), int(said["Absolute upper-left Y"]), int(said["Width"]),
                int(said["Height"]))

    def borders(self):
        """The window manager's frame around the window: (left, right, top, bottom), or None."""
        said = self.x("xprop", "-id", self.window, "_NET_FRAME_EXTENTS").stdout
        if "=" not in said:
            return None
        return tuple(int(v) for v in said.split("=", 1)[1].split(","))

    def fits_the_screen(self):
        frame = self.borders()
        if frame is None:
            return False
        left, right, top, bottom = frame
        x, y, width, height = self.geometry()
        return (x - left >= 0 and y - top >= 0 and x + width + right <= SCREEN_WIDTH and
                y + height + bottom <= SCREEN_HEIGHT and abs(width * FRAME_HEIGHT - height * FRAME_WIDTH) <= FRAME_HEIGHT
                and height >= SCREEN_HEIGHT - top - bottom - 1)

    def pixel_of(self, point, size):
        """Where a point of the frame is in a window of that size: scaled to fit, bars around it."""
        width, height = size
        scale = min(width / FRAME_WIDTH, height / FRAME_HEIGHT)
        left = (width - FRAME_WIDTH * scale) / 2
        top = (height - FRAME_HEIGHT * scale) / 2
        return (round(left + point[0] / POINTS_PER_PIXEL * scale),
                round(top + (FRAME_HEIGHT - point[1] / POINTS_PER_PIXEL) * scale))

    def resize(self, size):
        self.x("xdotool", "windowsize", "--sync", self.window, str(size[0]), str(size[1]))
        self.until(lambda: self.geometry()[2:] == tuple(size), f"the window at {size}")

    def test_the_window_fits_with_its_title_bar_and_a_tap_lands_on_the_same_button_at_every_size(self):
        self.start_game()
        self.until(self.fits_the_screen, "the window fitting the screen with its borders")
        sizes = [self.geometry()[2:]] + WINDOW_SIZES
        for size in sizes:
            if size != self.geometry()[2:]:
                self.resize(size)
            asked = len(self.seen('"method":"rankingShowLeaderBoard"'))
            self.repeat_until(lambda: self.click(self.pixel_of(RANKING_POINT, size)),
                              lambda: len(self.seen('"method":"rankingShowLeaderBoard"')) > asked,
                              f"the ranking button in a window of {size}", 1)
        self.assertEqual(self.seen('"enter","class":"GameScene"'), [], "no tap missed the ranking button for start")

    def test_f11_and_alt_enter_toggle_fullscreen_and_return_presses_the_main_button(self):
        self.start_game()
        self.until(self.fits_the_screen, "the window fitting the screen with its borders")
        windowed = self.geometry()[2:]
        self.x("xdotool", "key", "F11")
        self.until(lambda: self.geometry() == (0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), "fullscreen")
        self.x("xdotool", "key", "alt+Return")
        self.until(lambda: self.geometry()[2:] == windowed, "the window again")
        self.assertEqual(self.seen('"enter","class":"GameScene"'), [], "Alt+Enter is not the main button")
        # Return is the start button on the title, then the run's first tap.
        self.repeat_until(lambda: self.x("xdotool", "key", "Return"),
                          lambda: self.seen('"enter","class":"ColourLayer"'), "the tap-to-start overlay", 2)
        self.repeat_until(lambda: self.x("xdotool", "key", "space"),
                          lambda: self.seen('"op":"playEffect","file":"SE_Cheer.mp3"'), "the start of the run", 0.5)

    def dark_pixels(self, path):
        """Near-black pixels in the lower middle of a screenshot, where a toast goes."""
        width, height, bpp, pixels = png_pixels.read(path)
        count = 0
        for y in range(int(height * 0.6), int(height * 0.95), 2):
            row = y * width * bpp
            for x in range(int(width * 0.2), int(width * 0.8), 2):
                r, g, b = pixels[row + x * bpp:row + x * bpp + 3]
                count += max(r, g, b) < 80
        return count

    def test_a_host_message_shows_as_a_toast_for_a_moment(self):
        self.start_game()
        before = self.dark_pixels(self.screenshot())
        self.ask_to_quit()
        during = self.dark_pixels(self.screenshot())
        self.assertGreater(during, before + 500, "the exit prompt's toast over the title")
        # Three seconds of frames later it is gone.
        self.wait_frames(180)
        self.assertLess(self.dark_pixels(self.screenshot()), before + 100)


if __name__ == "__main__":
    unittest.main()
