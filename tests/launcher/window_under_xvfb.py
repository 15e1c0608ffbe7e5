"""The game in a real window on a virtual X display, driven by synthesised mouse and key events."""
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

BIN = os.environ.get("UNICYCLE_BIN", "unicycle")
WAIT_SECONDS = 30
# The title's start button, centred at (85, 144) points: in a 640 x 960 window, 2 pixels a point,
# y from the top.
START_BUTTON_PIXEL = (170, 960 - 2 * 144)
PLAY_AREA_PIXEL = (320, 300)


def start_xvfb():
    """A virtual X server and its display. The server picks a free display number itself and says which
    once it listens, so runs side by side never race for one."""
    read_end, write_end = os.pipe()
    # Without -noreset the server resets when its last client leaves (the xdpyinfo probe below), and a
    # busy machine lets the game knock on the door while it is closed.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x1000x24", "-nolisten",
                               "tcp", "-noreset"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as said:
        number = said.readline().strip()
    if not number:
        server.wait(timeout=WAIT_SECONDS)
        raise RuntimeError(f"Xvfb exited with {server.returncode} before it named its display")
    return server, f":{number}"


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="unicycle-window-")
        self.xvfb, self.display = start_xvfb()
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        # Only X11 will do: the game would otherwise quietly play headless.
        self.env["SDL_VIDEODRIVER"] = "x11"
        self.until(lambda: self.x("xdpyinfo").returncode == 0, "the X server")
        self.trace = os.path.join(self.dir, "trace.jsonl")
        self.shots = os.path.join(self.dir, "shots")
        self.game = subprocess.Popen([BIN, "--trace", self.trace, "--screenshot-dir", self.shots, "--data-dir",
                                      os.path.join(self.dir, "data")],
                                     env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.window = self.until(lambda: self.x("xdotool", "search", "--name", "^Unicycle$").stdout.split(),
                                 "the game's window")[0]
        self.x("xdotool", "windowfocus", "--sync", self.window)
        self.until(lambda: self.seen('"enter","class":"TitleLayer"'), "the title")

    def tearDown(self):
        for proc in (self.game, self.xvfb):
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                proc.wait(timeout=WAIT_SECONDS)
        if self.game.stdout:
            self.game.stdout.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def x(self, *cmd):
        return subprocess.run(list(cmd), env=self.env, capture_output=True, text=True)

    def until(self, probe, what):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            if self.game_died():
                output = self.game.stdout.read() if self.game.stdout else ""
                self.fail(f"the game exited with {self.game.returncode} while waiting for {what}; it said:\n{output}")
            result = probe()
            if result:
                return result
            time.sleep(0.05)
        self.fail(f"no {what} after {WAIT_SECONDS} s")

    def game_died(self):
        return hasattr(self, "game") and self.game.poll() is not None

    def lines(self):
        with open(self.trace) as f:
            return f.read().splitlines()

    def seen(self, text):
        return [line for line in self.lines() if text in line]

    def click(self, pixel):
        self.x("xdotool", "mousemove", "--window", self.window, str(pixel[0]), str(pixel[1]), "click", "1")

    def screenshot(self):
        before = set(os.listdir(self.shots)) if os.path.isdir(self.shots) else set()
        self.x("xdotool", "key", "F12")
        new = self.until(lambda: os.path.isdir(self.shots) and set(os.listdir(self.shots)) - before, "screenshot")
        path = os.path.join(self.shots, new.pop())
        self.until(lambda: os.path.getsize(path) > 0, "screenshot bytes")
        return path

    def test_mouse_keys_and_focus_play_the_game(self):
        self.x("xdotool", "key", "Escape")
        self.until(lambda: self.seen('"method":"showExitAd"') or not self.seen('"event":"bridge"'), "the back key")
        with open(self.screenshot(), "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

        # The mouse is a finger: the start button fades to the play screen, a lift starts the run.
        self.click(START_BUTTON_PIXEL)
        self.until(lambda: self.seen('"enter","class":"GameScene"'), "the play screen")
        self.until(lambda: self.seen('"enter","class":"ColourLayer"'), "the tap-to-start overlay")
        time.sleep(1.0)  # the fade
        self.click(PLAY_AREA_PIXEL)
        self.until(lambda: self.seen('"file":"SE_Cheer.mp3"'), "the start of the run")

        # The arrow keys press the control buttons.
        pistols = len(self.seen('"file":"SE_Pistol.mp3"'))
        self.x("xdotool", "keydown", "Right")
        self.until(lambda: len(self.seen('"file":"SE_Pistol.mp3"')) > pistols, "the right button")
        self.x("xdotool", "keyup", "Right")

        # Losing the window is the background: the run pauses behind its menu and stays paused.
        self.x("xdotool", "windowunmap", "--sync", self.window)
        self.until(lambda: self.seen('"enter","class":"PauseLayer"'), "the pause menu")
        self.x("xdotool", "windowmap", "--sync", self.window)
        self.x("xdotool", "windowfocus", "--sync", self.window)
        time.sleep(0.5)
        self.screenshot()
        self.assertEqual(self.seen('"op":"resumeMusic"'), [])


if __name__ == "__main__":
    unittest.main()
