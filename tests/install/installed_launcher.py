"""cmake --install into a fresh prefix gives a launcher that plays from its own files.

The installed launcher must not reach back into the build: no path of the build or of the
project's assets is in its files, and it plays the demo from another working folder in a mount
namespace where the project's assets and the build tree's data folder are empty. The namespace
hides them from that one process, so tests running beside this one still see them. The run's
trace and screenshots equal those of the build tree's launcher, so the installed assets and host
are the whole game."""
import filecmp
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

BUILD = Path(os.environ["UNICYCLE_BUILD_DIR"])
SOURCE = Path(os.environ["UNICYCLE_SOURCE_DIR"])
BUILD_LAUNCHER = os.environ["UNICYCLE_BIN"]
DEMO = SOURCE / "scripts" / "demo.script"
SIZE = "640x1136"

# What the build tree's launcher finds its files through: none of it may be in the install.
BUILD_PATHS = (SOURCE / "assets", BUILD / "share" / "unicycle", BUILD / "host")


UNSHARE = ["unshare", "--mount", "--map-root-user"]
HAS_NAMESPACES = subprocess.run(UNSHARE + ["true"], capture_output=True).returncode == 0
NO_NAMESPACES = "this machine lets no process have a mount namespace (unshare --mount --map-root-user)"


def hidden(command):
    """The command in a mount namespace of its own, with the build's files covered by empty
    folders."""
    covers = " && ".join(f"mount -t tmpfs empty '{path}'" for path in (SOURCE / "assets", BUILD / "share"))
    return UNSHARE + ["sh", "-c", covers + ' && exec "$@"', "sh"] + command


def play(launcher, folder, wrap=lambda command: command):
    """The demo headless in folder, with relative outputs so two runs' traces can be compared."""
    folder.mkdir(parents=True)
    shutil.copy(DEMO, folder / "demo.script")
    command = wrap([str(launcher), "--headless", "--size", SIZE, "--script", "demo.script", "--trace",
                    "trace.jsonl", "--screenshot-dir", "shots", "--data-dir", "data", "--verbose"])
    env = {k: v for k, v in os.environ.items() if k != "UNICYCLE_HOST_CLASSPATH"}
    return subprocess.run(command, cwd=folder, env=env, capture_output=True, text=True, timeout=240)


class InstalledLauncherTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Path(tempfile.mkdtemp(prefix="unicycle-install-"))
        cls.prefix = cls.scratch / "prefix"
        subprocess.run(["cmake", "--install", str(BUILD), "--prefix", str(cls.prefix)], check=True,
                       stdout=subprocess.DEVNULL)
        cls.launcher = cls.prefix / "games" / "unicycle"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def test_no_path_of_the_build_is_in_the_installed_files(self):
        for path in [p for p in self.prefix.rglob("*") if p.is_file() and not p.is_symlink()]:
            data = path.read_bytes()
            for build_path in BUILD_PATHS:
                self.assertNotIn(str(build_path).encode(), data, f"{path} names {build_path}")

    def test_the_desktop_entry_and_the_icons_are_installed(self):
        entry = (self.prefix / "share" / "applications" / "unicycle.desktop").read_text()
        self.assertIn("Exec=unicycle\n", entry)
        self.assertIn("Icon=unicycle\n", entry)
        for size in (16, 24, 32, 48, 64, 128, 256, 512):
            icon = self.prefix / "share" / "icons" / "hicolor" / f"{size}x{size}" / "apps" / "unicycle.png"
            self.assertTrue(icon.is_file(), icon)

    @unittest.skipUnless(HAS_NAMESPACES, NO_NAMESPACES)
    def test_the_installed_launcher_plays_the_demo_with_the_build_out_of_sight(self):
        installed = play(self.launcher, self.scratch / "installed", hidden)
        self.assertEqual(installed.returncode, 0, installed.stderr)
        self.assertIn(f"host classes in {self.prefix}/share/unicycle/unicycle-host.jar", installed.stderr)
        built = play(BUILD_LAUNCHER, self.scratch / "built")
        self.assertEqual(built.returncode, 0, built.stderr)

        trace = (self.scratch / "installed" / "trace.jsonl").read_text()
        self.assertIn('"event":"bridge"', trace)
        self.assertEqual(trace, (self.scratch / "built" / "trace.jsonl").read_text())
        shots = sorted(p.name for p in (self.scratch / "built" / "shots").iterdir())
        self.assertTrue(shots)
        match, mismatch, errors = filecmp.cmpfiles(self.scratch / "installed" / "shots",
                                                   self.scratch / "built" / "shots", shots, shallow=False)
        self.assertEqual((mismatch, errors), ([], []))

    @unittest.skipUnless(HAS_NAMESPACES, NO_NAMESPACES)
    def test_the_build_tree_launcher_finds_nothing_with_the_build_hidden(self):
        run = play(BUILD_LAUNCHER, self.scratch / "blind", hidden)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("asset folder", run.stderr)


if __name__ == "__main__":
    unittest.main()
