"""The phone's native library: the engine and the game in one file that a phone's VM loads.

It must show the VM exactly JNI_OnLoad and the host class's two natives, need no JVM and no
library of ours (the engine is inside it), and hold nothing of the desktop: no launcher, no
embedded JVM. It must be linked as Android asks: LOAD segments aligned to 16 KB, symbols bound
at load time, RELRO, no text relocations, a stack that cannot be executed. Every library in
PHONE_LIBRARIES (one per linker) is checked.
"""

import os
import re
import subprocess
import unittest

LIBRARIES = os.environ["PHONE_LIBRARIES"].split(":")
PREFIX = os.environ["PHONE_JNI_PREFIX"]
NM = os.environ.get("NM", "nm")
READELF = os.environ.get("READELF", "readelf")

# Libraries the phone has no copy of, or that are ours and must be inside.
NOT_NEEDED = ("libjvm", "libjava", "libspoke", "libunicycle_native", "libunicycle_launcher", "libbox2d")
# Names of the desktop's own pieces, as they would appear among the library's symbols.
DESKTOP_PIECES = ("launcher::", "startEmbeddedJvm", "stopEmbeddedJvm", "JNI_CreateJavaVM")
# Android 15 devices with 16 KB pages load nothing aligned to less.
PAGE = 16384


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def segments(library):
    """(type, flags, alignment) of each program header."""
    found = []
    for line in run(READELF, "-lW", library).splitlines():
        m = re.match(r"\s+([A-Z_]+)\s+0x\S+\s+0x\S+\s+0x\S+\s+0x\S+\s+0x\S+\s+([RWE ]+?)\s+(0x[0-9a-f]+|0)$", line)
        if m:
            found.append((m.group(1), m.group(2).replace(" ", ""), int(m.group(3), 0)))
    return found


def dynamic(library):
    return run(READELF, "-dW", library)


class PhoneLibraryTest(unittest.TestCase):
    def each_library(self):
        for library in LIBRARIES:
            with self.subTest(library=os.path.basename(library)):
                yield library

    def test_exports_only_jni_onload_and_the_two_natives(self):
        for library in self.each_library():
            exported = {line.split()[-1] for line in run(NM, "-D", "--defined-only", library).splitlines()}
            self.assertEqual(exported, {"JNI_OnLoad", PREFIX + "_windowSizeX", PREFIX + "_windowSizeY"})

    def test_needs_no_jvm_and_none_of_our_libraries(self):
        for library in self.each_library():
            needed = re.findall(r"\(NEEDED\).*\[(.+)\]", dynamic(library))
            self.assertIn("libSDL2-2.0.so.0", needed)
            for name in needed:
                self.assertFalse(name.startswith(NOT_NEEDED), name)

    def test_holds_the_engine_and_no_desktop_piece(self):
        for library in self.each_library():
            symbols = run(NM, "-C", library)
            self.assertIn("spoke::SceneRunner::shared()", symbols, "the engine is inside")
            self.assertIn("b2World::Step", symbols, "Box2D is inside")
            for piece in DESKTOP_PIECES:
                self.assertNotIn(piece, symbols)

    def test_load_segments_are_aligned_to_16_kb(self):
        for library in self.each_library():
            loads = [align for kind, _, align in segments(library) if kind == "LOAD"]
            self.assertTrue(loads, "no LOAD segment read")
            for align in loads:
                self.assertGreaterEqual(align, PAGE, hex(align))

    def test_symbols_are_bound_at_load_and_relocated_data_made_read_only(self):
        for library in self.each_library():
            self.assertRegex(dynamic(library), r"\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*\bNOW\b|\(BIND_NOW\)")
            self.assertIn("GNU_RELRO", [kind for kind, _, _ in segments(library)])

    def test_no_text_relocations(self):
        for library in self.each_library():
            self.assertNotRegex(dynamic(library), r"TEXTREL")

    def test_the_stack_is_not_executable(self):
        for library in self.each_library():
            stacks = [flags for kind, flags, _ in segments(library) if kind == "GNU_STACK"]
            self.assertEqual(stacks, ["RW"])


if __name__ == "__main__":
    unittest.main()
