"""The game's icon: the rider on his unicycle over a sky and a meadow, on a rounded tile, in the
sizes a desktop asks for (freedesktop's hicolor theme) and the one the window shows."""

from PIL import Image, ImageDraw

from . import preview
from .canvas import mix, rgba
from .style import BLUE, GREEN, INK

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
DRAWN = 2048              # drawn once this large, then reduced to each size
CORNER = 0.18             # corner radius, as a share of the side
GROUND = 0.80             # where the meadow starts, from the top
RIDER_HEIGHT = 0.78       # the rider's height, as a share of the side


def _tile():
    sky = Image.new("RGBA", (DRAWN, DRAWN))
    d = ImageDraw.Draw(sky)
    ground = round(DRAWN * GROUND)
    for y in range(ground):
        d.line([(0, y), (DRAWN, y)], fill=mix(BLUE[0], BLUE[1], y / ground))
    d.rectangle([0, ground, DRAWN, DRAWN], fill=rgba(GREEN[1]))
    d.rectangle([0, ground, DRAWN, ground + DRAWN // 64], fill=rgba(GREEN[0]))
    mask = Image.new("L", sky.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, DRAWN - 1, DRAWN - 1], radius=DRAWN * CORNER, fill=255)
    tile = Image.new("RGBA", sky.size, (0, 0, 0, 0))
    tile.paste(sky, (0, 0), mask)
    ImageDraw.Draw(tile).rounded_rectangle([0, 0, DRAWN - 1, DRAWN - 1], radius=DRAWN * CORNER,
                                           outline=rgba(INK), width=DRAWN // 40)
    return tile, ground


def picture():
    """The icon at its drawing size: the wheel stands on the meadow's edge, the rider centred."""
    tile, ground = _tile()
    rider = preview.rider_pose()
    scale = DRAWN * RIDER_HEIGHT / rider.height
    rider = rider.resize((round(rider.width * scale), round(rider.height * scale)), Image.LANCZOS)
    tile.alpha_composite(rider, ((DRAWN - rider.width) // 2, ground + DRAWN // 32 - rider.height))
    return tile


def write_icons(folder):
    """unicycle_N.png for every size in SIZES."""
    folder.mkdir(parents=True, exist_ok=True)
    drawn = picture()
    for size in SIZES:
        drawn.resize((size, size), Image.LANCZOS).save(folder / f"unicycle_{size}.png", optimize=True)
