"""A picture of every generated frame with its name and size, for looking the art over."""

from PIL import Image, ImageDraw, ImageFont

from . import preview, title_sheet
from .style import FONT

COLUMN_WIDTH = 1400
GAP = 16
CAPTION = 22


def _checker(size, step=16):
    im = Image.new("RGBA", size, (205, 205, 205, 255))
    d = ImageDraw.Draw(im)
    for y in range(0, size[1], step):
        for x in range((y // step) % 2 * step, size[0], step * 2):
            d.rectangle([x, y, x + step - 1, y + step - 1], fill=(175, 175, 175, 255))
    return im


def _tiles(drawn):
    font = ImageFont.truetype(FONT, 15)
    heading = ImageFont.truetype(FONT, 26)
    tiles = []
    for sheet, frames in drawn.items():
        tiles.append(("heading", sheet, heading))
        for name in sorted(frames):
            im = frames[name]
            caption = f"{name}  {im.width // 2}x{im.height // 2} pt"
            tiles.append(("frame", (caption, im), font))
    tiles.append(("heading", "screens, built with the game's layout rules (half size)", heading))
    for caption, im in preview.screens(drawn):
        tiles.append(("frame", (caption, im.resize((im.width // 2, im.height // 2), Image.LANCZOS)), font))
    tiles.append(("frame", ("rider of the logo", preview.rider_pose(*title_sheet.LOGO_POSE)), font))
    return tiles


def write_contact_sheet(drawn, path):
    """Lays the frames out in rows on a checkerboard, each captioned; writes one PNG."""
    placed, x, y, row_h = [], GAP, GAP, 0
    for kind, item, font in _tiles(drawn):
        if kind == "heading":
            x, y, row_h = GAP, y + row_h + (GAP if placed else 0), 0
            placed.append((kind, item, font, (x, y)))
            y += 40
            continue
        caption, im = item
        w = max(im.width, int(font.getlength(caption)) + 4)
        if x + w > COLUMN_WIDTH:
            x, y, row_h = GAP, y + row_h + GAP, 0
        placed.append((kind, item, font, (x, y)))
        x += w + GAP
        row_h = max(row_h, im.height + CAPTION)
    height = y + row_h + GAP
    sheet = Image.new("RGBA", (COLUMN_WIDTH + GAP, height), (60, 60, 70, 255))
    d = ImageDraw.Draw(sheet)
    for kind, item, font, (px, py) in placed:
        if kind == "heading":
            d.text((px, py), item, font=font, fill=(255, 255, 255, 255))
            continue
        caption, im = item
        back = _checker(im.size)
        back.alpha_composite(im)
        sheet.paste(back, (px, py))
        d.text((px, py + im.height + 3), caption, font=font, fill=(235, 235, 235, 255))
    sheet.convert("RGB").save(path)
