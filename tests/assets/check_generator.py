#!/usr/bin/python3
"""Runs the asset generator into a fresh folder and compares every file with the committed
assets: a difference means the generator is not deterministic or the commit is stale."""

import filecmp
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
GENERATED = ("images", "icon", "particle", "sounds")


def differences(left, right, prefix):
    """Paths under prefix that are on one side only or differ in content."""
    cmp = filecmp.dircmp(left, right)
    found = [f"{prefix}/{n}" for n in cmp.left_only + cmp.right_only + cmp.funny_files]
    for name in cmp.common_files:
        if not filecmp.cmp(Path(left, name), Path(right, name), shallow=False):
            found.append(f"{prefix}/{name}")
    for sub in cmp.common_dirs:
        found += differences(Path(left, sub), Path(right, sub), f"{prefix}/{sub}")
    return found


def main():
    with tempfile.TemporaryDirectory() as out:
        # The font is copied, not drawn: give the run the committed one.
        (Path(out) / "fonts").mkdir()
        (Path(out) / "fonts" / "Brimly_Basic.ttf").write_bytes((ASSETS / "fonts" / "Brimly_Basic.ttf").read_bytes())
        subprocess.run([sys.executable, str(ROOT / "tools" / "make_assets.py"), "--out", out], check=True,
                       stdout=subprocess.DEVNULL)
        bad = []
        for part in GENERATED:
            bad += differences(ASSETS / part, Path(out) / part, part)
    if bad:
        print("generated files differ from the committed ones:\n  " + "\n  ".join(sorted(bad)))
        return 1
    print("generator output matches the committed assets")
    return 0


if __name__ == "__main__":
    sys.exit(main())
