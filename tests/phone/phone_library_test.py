"""The phone's native library: the engine and the game in one file that a phone's VM loads.

It must show the VM exactly JNI_OnLoad and the host class's two natives, need no JVM and no
library of ours (the engine is inside it), and hold nothing of the desktop: no launcher, no
embedded JVM.
"""

import os
import re
import subprocess
import unittest

LIBRARY = os.environ["PHONE_LIBRARY"]
PREFIX = os.environ["PHONE_JNI_PREFIX"]
NM = os.environ.get("NM", "nm")
READELF = os.environ.get("READELF", "readelf")

# Libraries the phone has no copy of, or that are ours and must be inside.
NOT_NEEDED = ("libjvm", "libjava", "libspoke", "libunicycle_native", "libunicycle_launcher")
# Names of the desktop's own pieces, as they would appear among the library's symbols.
DESKTOP_PIECES = ("launcher::", "startEmbeddedJvm", "stopEmbeddedJvm", "JNI_CreateJavaVM")


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


class PhoneLibraryTest(unittest.TestCase):
    def test_exports_only_jni_onload_and_the_two_natives(self):
        exported = {line.split()[-1] for line in run(NM, "-D", "--defined-only", LIBRARY).splitlines()}
        self.assertEqual(
            exported, {"JNI_OnLoad", PREFIX + "_windowSizeX", PREFIX + "_windowSizeY"})

    def test_needs_no_jvm_and_none_of_our_libraries(self):
        needed = re.findall(r"\(NEEDED\).*\[(.+)\]", run(READELF, "-d", LIBRARY))
        self.assertIn("libSDL2-2.0.so.0", needed)
        for library in needed:
            with self.subTest(library=library):
                self.assertFalse(library.startswith(NOT_NEEDED), library)

    def test_holds_the_engine_and_no_desktop_piece(self):
        symbols = run(NM, "-C", LIBRARY)
        self.assertIn("spoke::SceneRunner::shared()", symbols, "the engine is inside")
        for piece in DESKTOP_PIECES:
            with self.subTest(piece=piece):
                self.assertNotIn(piece, symbols)


if __name__ == "__main__":
    unittest.main()
