"""The game in a real window on a virtual X display, driven by synthesised mouse and key events."""
import ctypes
import os
import re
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
# The exit dialog takes a second back key within 2 s.
QUIT_CONFIRM_SECONDS = 2
# Lines the game writes for whoever debugs it, which a player's console leaves out.
DEBUG_LINES = ("D/main: spokeGameInit", "windowSize 320.000000 x 480.000000", "onTouchesBegan position:")


def close_window(display, window):
    """Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW)."""

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class XEvent(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(connection, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(connection)
    x11.XCloseDisplay(connection)


def start_xvfb(screen="800x1000x24"):
    """A virtual X server (one screen of WIDTHxHEIGHTxDEPTH) and its display. The server picks a free display number itself and says which
    once it listens, so runs side by side never race for one."""
    read_end, write_end = os.pipe()
    # Without -noreset the server resets when its last client leaves (the xdpyinfo probe below), and a
    # busy machine lets the game knock on the door while it is closed.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten",
                               "tcp", "-noreset"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as said:
        number = said.readline().strip()
    if not number:
        server.wait(timeout=WAIT_SECONDS)
        raise RuntimeError(f"Xvfb exited with {server.returncode} before it named its display")
    return server, f":{number}"


def wait_until(probe, what, game=None, seconds=WAIT_SECONDS):
    """Polls the probe until it holds and answers what it gave: fails after `seconds`, or as soon as
    the game has exited."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if game is not None and game.poll() is not None:
            raise AssertionError(f"the game exited with {game.returncode} while waiting for {what}")
        result = probe()
        if result:
            return result
        time.sleep(0.05)
    raise AssertionError(f"no {what} after {seconds} s")


class WindowCase(unittest.TestCase):
    """The game in a window on its own X server, and what drives and reads it."""

    SCREEN = "800x1000x24"

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="unicycle-window-")
        self.xvfb, self.display = start_xvfb(self.SCREEN)
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        # Only X11 will do: on another video driver the game opens no window.
        self.env["SDL_VIDEODRIVER"] = "x11"
        self.until(lambda: self.x("xdpyinfo").returncode == 0, "the X server")
        self.trace = os.path.join(self.dir, "trace.jsonl")
        self.shots = os.path.join(self.dir, "shots")

    def start_game(self, *args, shots=True):
        shots_args = ["--screenshot-dir", self.shots] if shots else []
        self.game = subprocess.Popen([BIN, "--trace", self.trace, *shots_args, "--data-dir",
                                      os.path.join(self.dir, "data"), *args],
                                     env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        # The window is the game's for good once its first frame is drawn.
        self.until(lambda: self.seen('"enter","class":"TitleLayer"'), "the title")
        self.window = self.until(lambda: self.x("xdotool", "search", "--onlyvisible", "--name", "^Unicycle$").stdout.split(),
                                 "the game's window")[0]
        self.x("xdotool", "windowfocus", "--sync", self.window)

    def tearDown(self):
        # Termination is the window's close, too: a clean exit (also under the leak checker).
        if self.game_died():
            status = self.game.returncode
        elif hasattr(self, "game"):
            status = self.quit_with(lambda: self.game.send_signal(signal.SIGTERM))[0]
        else:
            status = 0
        if self.xvfb.poll() is None:
            self.xvfb.send_signal(signal.SIGTERM)
            self.xvfb.wait(timeout=WAIT_SECONDS)
        if hasattr(self, "game") and self.game.stdout:
            self.game.stdout.close()
        shutil.rmtree(self.dir, ignore_errors=True)
        self.assertEqual(status, 0, "the game's exit status")

    def quit_with(self, action):
        """Does what should end the game and answers its exit status and what it wrote."""
        action()
        output = self.game.communicate(timeout=WAIT_SECONDS)[0]
        return self.game.returncode, output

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
        if not os.path.exists(self.trace):
            return []
        with open(self.trace) as f:
            return f.read().splitlines()

    def seen(self, text):
        return [line for line in self.lines() if text in line]

    def click(self, pixel):
        self.x("xdotool", "mousemove", "--window", self.window, str(pixel[0]), str(pixel[1]), "click", "1")

    def repeat_until(self, action, probe, what, every):
        """Acts until the probe holds: on a loaded machine a click or a key can come before the screen takes it."""
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            action()
            try_until = time.monotonic() + every
            while time.monotonic() < try_until:
                if probe():
                    return
                time.sleep(0.05)
        self.fail(f"no {what} after {WAIT_SECONDS} s")

    def ask_to_quit(self):
        """Presses the back key until the exit dialog asks for a second one (presses that go
        unseen on a loaded machine are more than 2 s apart, so none of them quits)."""
        asked = len(self.seen('"method":"showExitAd"'))
        self.repeat_until(lambda: self.x("xdotool", "key", "Escape"),
                          lambda: len(self.seen('"method":"showExitAd"')) > asked, "the exit dialog",
                          QUIT_CONFIRM_SECONDS + 0.5)

    def start_a_run(self):
        self.repeat_until(lambda: self.click(START_BUTTON_PIXEL), lambda: self.seen('"enter","class":"ColourLayer"'),
                          "the tap-to-start overlay", 2)
        # Clicks during the fade go unseen; the overlay takes the first after it.
        self.repeat_until(lambda: self.click(PLAY_AREA_PIXEL),
                          lambda: self.seen('"op":"playEffect","file":"SE_Cheer.mp3"'), "the start of the run", 0.5)

    def pictures(self):
        """The screenshots written whole (one being written has another name until it is)."""
        return {n for n in os.listdir(self.shots) if n.endswith(".png")} if os.path.isdir(self.shots) else set()

    def screenshot(self):
        before = self.pictures()
        self.x("xdotool", "key", "F12")
        new = self.until(lambda: self.pictures() - before, "screenshot")
        path = os.path.join(self.shots, new.pop())
        self.until(lambda: os.path.getsize(path) > 0, "screenshot bytes")
        return path

    def wait_frames(self, count):
        """Waits until the window has run `count` more frames, read from its F12 screenshots' names."""
        frame_of = lambda path: int(re.search(r"window_(\d+)\.png$", path).group(1))
        start = frame_of(self.screenshot())
        self.until(lambda: frame_of(self.screenshot()) >= start + count, f"{count} more frames")


class WindowTest(WindowCase):
    def test_mouse_keys_and_focus_play_the_game(self):
        self.start_game()
        self.x("xdotool", "key", "Escape")
        self.until(lambda: self.seen('"method":"showExitAd"') or not self.seen('"event":"bridge"'), "the back key")
        with open(self.screenshot(), "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

        # The mouse is a finger: the start button fades to the play screen, a lift starts the run.
        self.start_a_run()
        self.assertTrue(self.seen('"enter","class":"GameScene"'))

        # The arrow keys press the control buttons (again while the screen has not taken a press).
        pistols = len(self.seen('"file":"SE_Pistol.mp3"'))

        def press_right():
            self.x("xdotool", "keydown", "Right")
            self.x("xdotool", "keyup", "Right")

        self.repeat_until(press_right, lambda: len(self.seen('"file":"SE_Pistol.mp3"')) > pistols,
                          "the right button", 1)

        # Losing the window is the background: the run pauses behind its menu and stays paused.
        self.x("xdotool", "windowunmap", "--sync", self.window)
        self.until(lambda: self.seen('"enter","class":"PauseLayer"'), "the pause menu")
        self.x("xdotool", "windowmap", "--sync", self.window)
        self.x("xdotool", "windowfocus", "--sync", self.window)
        self.wait_frames(30)
        self.assertEqual(self.seen('"op":"resumeMusic"'), [])


    def test_escape_pauses_a_ride_and_backspace_goes_back_to_it(self):
        self.start_game()
        self.start_a_run()
        # Presses more than 2 s apart: one that lands after a fall never quits with the next.
        self.repeat_until(lambda: self.x("xdotool", "key", "Escape"),
                          lambda: self.seen('"enter","class":"PauseLayer"'), "the pause menu",
                          QUIT_CONFIRM_SECONDS + 0.5)
        self.assertEqual(self.seen('"method":"showExitAd"'), [], "a ride's back key pauses, it asks for no exit")
        self.repeat_until(lambda: self.x("xdotool", "key", "BackSpace"), lambda: self.seen('"op":"resumeMusic"'),
                          "the ride again", QUIT_CONFIRM_SECONDS + 0.5)
        self.assertIsNone(self.game.poll(), "the game still runs")

    def test_a_second_back_key_within_two_seconds_quits_cleanly(self):
        self.start_game()
        self.ask_to_quit()
        started = time.monotonic()
        self.x("xdotool", "key", "Escape")
        status, output = self.quit_with(lambda: None)
        self.assertLess(time.monotonic() - started, WAIT_SECONDS)
        self.assertEqual(status, 0, output)
        self.assertIn("host: press back again to quit", output)
        self.assertIn("host: quitting the game", output)

    def test_a_back_key_later_than_two_seconds_asks_again(self):
        self.start_game()
        self.ask_to_quit()
        time.sleep(QUIT_CONFIRM_SECONDS + 0.5)
        self.ask_to_quit()
        self.wait_frames(30)
        self.assertIsNone(self.game.poll(), "the game still runs")

    def test_under_a_software_gpu_the_gl_driver_stays_out_of_the_game(self):
        # Xvfb's GL is Mesa's llvmpipe: the window draws with SDL's software renderer, and the GL
        # driver that told it so was loaded by a process of its own, not the game's.
        self.start_game()
        self.wait_frames(10)
        with open(f"/proc/{self.game.pid}/maps") as maps:
            loaded = {line.split()[-1] for line in maps if "/" in line}
        self.assertEqual({path for path in loaded if path.endswith("_dri.so") or "libLLVM" in path}, set())

    def test_closing_the_window_quits_cleanly_and_the_console_leaves_out_debug_lines(self):
        self.start_game()
        self.start_a_run()
        self.click(PLAY_AREA_PIXEL)
        path = self.screenshot()
        status, output = self.quit_with(lambda: close_window(self.display, self.window))
        self.assertEqual(status, 0, output)
        self.assertIn(f"screenshot: {path}", output)
        self.assertIn("host: now showing the play screen", output)
        for line in DEBUG_LINES:
            self.assertNotIn(line, output)

    def test_verbose_shows_the_debug_lines(self):
        self.start_game("--verbose")
        self.start_a_run()
        self.click(PLAY_AREA_PIXEL)
        self.wait_frames(30)
        status, output = self.quit_with(lambda: close_window(self.display, self.window))
        self.assertEqual(status, 0, output)
        for line in DEBUG_LINES:
            self.assertIn(line, output)

    def test_the_log_file_has_every_line_and_f12_writes_into_the_data_folder(self):
        log = os.path.join(self.dir, "unicycle.log")
        self.start_game("--log", log, shots=False)
        self.shots = os.path.join(self.dir, "data")
        self.start_a_run()
        self.click(PLAY_AREA_PIXEL)
        path = self.screenshot()
        status, output = self.quit_with(lambda: close_window(self.display, self.window))
        self.assertEqual(status, 0, output)
        self.assertIn(f"screenshot: {path}", output)
        with open(log) as f:
            written = f.read()
        for line in DEBUG_LINES:
            self.assertIn(line, written)
            self.assertNotIn(line, output)

    @unittest.skipIf(os.path.exists("/dev/snd"), "the machine has a sound card")
    def test_without_a_sound_card_the_console_has_our_line_and_none_of_alsas(self):
        self.env["SDL_AUDIODRIVER"] = "alsa"
        self.start_game()
        status, output = self.quit_with(lambda: close_window(self.display, self.window))
        self.assertEqual(status, 0, output)
        self.assertIn("audio: no sound device (ALSA:", output)
        self.assertNotIn("ALSA lib", output)


if __name__ == "__main__":
    unittest.main()
