"""Packs named sprites into one texture and writes it with its property-list description."""

from PIL import Image

PADDING = 2
MAX_WIDTH = 2048

# The lines every property list we write opens and closes with, around its top dictionary.
PLIST_OPEN = [
    '<?xml version="1.0" encoding="UTF-8"?>',
    '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
    '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
    '<plist version="1.0">',
    "<dict>",
]
PLIST_CLOSE = ["</dict>", "</plist>", ""]


def pack(sprites, max_width=MAX_WIDTH, padding=PADDING):
    """Shelf packing, tallest first. sprites: {name: image}; returns ({name: (x, y)}, (W, H))."""
    order = sorted(sprites, key=lambda n: (-sprites[n].height, -sprites[n].width, n))
    widest = max(im.width for im in sprites.values()) + 2 * padding
    width = min(max_width, max(widest, _row_width_guess(sprites, padding)))
    places, x, y, shelf = {}, padding, padding, 0
    for name in order:
        im = sprites[name]
        if x + im.width + padding > width:
            x, y, shelf = padding, y + shelf + padding, 0
        places[name] = (x, y)
        x += im.width + padding
        shelf = max(shelf, im.height)
    height = y + shelf + padding
    return places, (width, _round_up(height, 4))


def _row_width_guess(sprites, padding):
    area = sum((im.width + padding) * (im.height + padding) for im in sprites.values())
    side = int(area ** 0.5 * 1.15)
    return _round_up(side, 64)


def _round_up(v, step):
    return (v + step - 1) // step * step


def write_sheet(sprites, png_path, plist_path):
    """Writes the texture PNG (no timestamps: same input, same bytes) and its description."""
    places, (w, h) = pack(sprites)
    texture = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    for name, (x, y) in places.items():
        # Each frame's edge pixels are repeated into the padding around it, so that filtering at a
        # frame's border never blends in the transparent gap (tiles that meet show no seam).
        for dx, dy in ((-1, -1), (0, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (0, 1), (1, 1)):
            texture.paste(sprites[name], (x + dx, y + dy))
        texture.paste(sprites[name], (x, y))
    texture.save(png_path, optimize=True)
    plist_path.write_text(plist_text(sprites, places, png_path.name, (w, h)), encoding="utf-8")


def plist_text(sprites, places, texture_name, size):
    lines = PLIST_OPEN + [
        "    <key>frames</key>",
        "    <dict>",
    ]
    for name in sorted(places):
        x, y = places[name]
        fw, fh = sprites[name].size
        lines += [
            f"        <key>{name}</key>",
            "        <dict>",
            "            <key>frame</key>",
            f"            <string>{{{{{x},{y}}},{{{fw},{fh}}}}}</string>",
            "            <key>offset</key>",
            "            <string>{0,0}</string>",
            "            <key>rotated</key>",
            "            <false/>",
            "            <key>sourceSize</key>",
            f"            <string>{{{fw},{fh}}}</string>",
            "        </dict>",
        ]
    lines += [
        "    </dict>",
        "    <key>metadata</key>",
        "    <dict>",
        "        <key>format</key>",
        "        <integer>2</integer>",
        "        <key>textureFileName</key>",
        f"        <string>{texture_name}</string>",
        "        <key>size</key>",
        f"        <string>{{{size[0]},{size[1]}}}</string>",
        "    </dict>",
    ] + PLIST_CLOSE
    return "\n".join(lines)
