"""The game's font: a free TrueType font from Debian's packages, shipped under the game's name."""

import shutil
from pathlib import Path

SOURCE_PACKAGE = "fonts-quicksand"
SOURCE_FONT = Path("/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf")
SOURCE_LICENCE = Path("/usr/share/doc/fonts-quicksand/copyright")


def write_font(fonts_dir):
    """Copies the font and writes its licence beside it; raises FileNotFoundError when the
    package is not installed (scripts/setup.sh installs it)."""
    fonts_dir.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(SOURCE_FONT, fonts_dir / "Brimly_Basic.ttf")
    header = (
        "Brimly_Basic.ttf is Quicksand Bold, unchanged but for its file name.\n"
        f"It comes from the Debian 12 package {SOURCE_PACKAGE} ({SOURCE_FONT}),\n"
        "upstream https://fonts.google.com/specimen/Quicksand/, and is used under the SIL Open\n"
        "Font License 1.1. The package's copyright file follows.\n\n"
    )
    (fonts_dir / "Brimly_Basic.LICENSE").write_text(header + SOURCE_LICENCE.read_text(encoding="utf-8"),
                                                   encoding="utf-8")
