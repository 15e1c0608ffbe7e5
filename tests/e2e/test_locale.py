"""The trace is the same under a locale with a decimal comma: the embedded JVM sets the user's
locale for the whole process as it starts, and no number the game writes may follow it."""
import os
import shutil
import subprocess
import tempfile
import unittest

from headless import OUT, TITLE_START, FADE_TO_PLAY, Run

GERMAN = "de_DE.UTF-8"
LINES = [
    "wait 30",
    "store Kestrelwing_fraction float 918.928467",
    "dump",
    f"tap {TITLE_START}",
    f"wait {FADE_TO_PLAY + 10}",
    "down 0 320.5 900.25",
    "wait 2",
    "up 0 320.5 900.25",
    "wait 90",
    "dump",
]


class LocaleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(OUT, exist_ok=True)
        cls.locales = tempfile.mkdtemp(prefix="locales-", dir=OUT)
        built = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8",
                                os.path.join(cls.locales, GERMAN)], capture_output=True, text=True)
        if built.returncode != 0:
            raise AssertionError(f"localedef could not build {GERMAN} (scripts/setup.sh installs "
                                 f"locales): {built.stderr}")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.locales, ignore_errors=True)

    def test_a_decimal_comma_locale_changes_no_byte_of_the_trace(self):
        plain = Run(LINES, name="locale-c", env={"LANG": "C", "LC_ALL": "C"})
        german = Run(LINES, name="locale-de",
                     env={"LANG": GERMAN, "LC_ALL": GERMAN, "LOCPATH": self.locales})
        self.assertTrue(plain.bridge("setWindowSize"), "the run had no host")
        self.assertEqual(len(plain.of("dump")), 2)
        self.assertEqual(german.trace_bytes, plain.trace_bytes)


if __name__ == "__main__":
    unittest.main()
