"""cpack makes a Debian package that declares what it needs and that lintian finds no error in."""
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

BUILD = Path(os.environ["UNICYCLE_BUILD_DIR"])
LINTIAN = os.environ["UNICYCLE_LINTIAN"]
# The packages of the libraries the game links, as dpkg-shlibdeps names them on Debian 12.
LIBRARIES = ("libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0",
             "libpugixml1v5", "libsqlite3-0")


class DebianPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Path(tempfile.mkdtemp(prefix="unicycle-package-"))
        subprocess.run(["cpack", "--config", str(BUILD / "CPackConfig.cmake"), "-B", str(cls.scratch)],
                       check=True, stdout=subprocess.DEVNULL)
        (cls.package,) = cls.scratch.glob("unicycle_*.deb")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "--field", str(self.package), name], check=True,
                              capture_output=True, text=True).stdout

    def test_the_libraries_are_dependencies_and_java_is_recommended(self):
        depends = self.field("Depends")
        for library in LIBRARIES:
            self.assertIn(library, depends)
        self.assertIn("java11-runtime-headless", self.field("Recommends"))

    def test_lintian_reports_no_error(self):
        run = subprocess.run([LINTIAN, "--fail-on", "error", str(self.package)], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertNotIn("\nE: ", "\n" + run.stdout)


if __name__ == "__main__":
    unittest.main()
