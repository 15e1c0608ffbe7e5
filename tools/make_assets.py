#!/usr/bin/python3
"""Regenerates the game's sprite sheets, icon, particle description and sounds into assets/.

Run from anywhere: tools/make_assets.py [--out DIR] [--only images,icon,particle,sounds]
[--contact-sheet FILE]. The same sources always give the same bytes, so a run on a clean
checkout leaves git with nothing to commit.
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from assetgen import font, help_sheet, icon, particle, play_sheet, result_sheet, sounds, title_sheet  # noqa: E402
from assetgen.contact_sheet import write_contact_sheet  # noqa: E402
from assetgen.sheet import write_sheet  # noqa: E402

ASSETS = Path(__file__).resolve().parents[1] / "assets"
PARTS = ("images", "icon", "particle", "sounds")

# Sheet name: the module that draws its frames.
SHEETS = {
    "main_gameimage": play_sheet,
    "title_gameimage": title_sheet,
    "help_gameimage": help_sheet,
    "ending_gameimage": result_sheet,
}


def make_images(out, drawn):
    images = out / "images"
    images.mkdir(parents=True, exist_ok=True)
    for name, module in SHEETS.items():
        frames = module.frames()
        drawn[name] = frames
        write_sheet(frames, images / f"{name}.png", images / f"{name}.plist")
        print(f"images/{name}: {len(frames)} frames")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=ASSETS, help="assets folder to write (default: the repository's)")
    parser.add_argument("--only", default=",".join(PARTS), help="comma-separated subset of " + ", ".join(PARTS))
    parser.add_argument("--contact-sheet", type=Path, help="also write a PNG of every frame with its name")
    args = parser.parse_args()
    parts = [p for p in args.only.split(",") if p]
    unknown = set(parts) - set(PARTS)
    if unknown:
        parser.error("unknown part: " + ", ".join(sorted(unknown)))

    out = args.out
    if not (out / "fonts" / "Brimly_Basic.ttf").exists():
        font.write_font(out / "fonts")
    drawn = {}
    if "images" in parts:
        make_images(out, drawn)
    if "icon" in parts:
        icon.write_icons(out / "icon")
        print(f"icon: {len(icon.SIZES)} sizes")
    if "particle" in parts:
        particle.write_particles(out / "particle", result_sheet.confetti())
        print("particle/ending_particle.plist")
    if "sounds" in parts:
        sounds.write_sounds(out / "sounds")
        print(f"sounds: {len(sounds.SOUNDS)} files")
    if args.contact_sheet:
        if not drawn:
            parser.error("--contact-sheet needs the images part")
        args.contact_sheet.parent.mkdir(parents=True, exist_ok=True)
        write_contact_sheet(drawn, args.contact_sheet)
        print(f"contact sheet: {args.contact_sheet}")


if __name__ == "__main__":
    main()
