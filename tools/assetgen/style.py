"""The game's palette, font and the shared look of buttons, icons and panels."""

import math
from pathlib import Path

from .canvas import Canvas, Gradient, arc_points, mix, shade

ASSETS = Path(__file__).resolve().parents[2] / "assets"
FONT = str(ASSETS / "fonts" / "Brimly_Basic.ttf")

INK = "#2b2640"          # outlines of characters and icons
WHITE = "#ffffff"

# Button colour schemes: top of the face, bottom of the face, rim and lip.
ORANGE = ("#ffc266", "#ff7b1c", "#a34400")
GREEN = ("#a5ec6e", "#3eb02c", "#1d6612")
BLUE = ("#8fd6ff", "#2a8ae6", "#134a8f")
PINK = ("#ffa3c2", "#f0507e", "#96193f")
PURPLE = ("#c6a2ff", "#7a4fe0", "#3e2189")
YELLOW = ("#fff08c", "#ffc21a", "#a06400")
RED = ("#ff9a8a", "#e8413a", "#8c1616")
TEAL = ("#8ff0e0", "#1fb8a6", "#0b6358")


def button(w, h, label, scheme, size=None, icon=None):
    """A round-cornered casual-game button: rim, face gradient, lip below, gloss and its word."""
    top, bottom, rim = scheme
    c = Canvas(w, h)
    lip = max(2.5, h * 0.07)
    r = min(h * 0.42, 18)
    body = (1, 1, w - 1, h - 1)
    c.shadow(c.mask_rrect((2, 2.5, w - 2, h - 0.5), r), offset=(0, 0), blur=0.8, colour=(0, 0, 0, 70))
    c.rrect(body, r, rim)
    c.rrect((3, 3 + lip * 0.4, w - 3, h - 3), r - 2, shade(bottom, 0.72))
    face = (3, 3, w - 3, h - 3 - lip)
    c.rrect(face, r - 2, Gradient([(0, top), (0.55, mix(top, bottom, 0.6)), (1, bottom)]))
    gloss = (face[0] + 4, face[1] + 2, face[2] - 4, face[1] + (face[3] - face[1]) * 0.46)
    c.rrect(gloss, min(r - 4, (gloss[3] - gloss[1]) / 2), Gradient([(0, (255, 255, 255, 150)),
                                                                     (1, (255, 255, 255, 25))]))
    cx, cy = w / 2, (face[1] + face[3]) / 2 + 0.5
    if icon is not None:
        icon(c, cx, cy, rim)
        return c
    size = size or (h - lip) * 0.5
    size = c.fit_text_size(label, FONT, size, w - 2 * r - 4 if w > 2.6 * h else w - 16)
    c.text((cx, cy), label, FONT, size, WHITE, outline=rim, width=max(1.6, size * 0.12),
           shadow=(0, 1.2))
    return c


def round_icon(d, scheme, symbol):
    """A round icon button of diameter d with a white symbol drawn by symbol(canvas, cx, cy, r)."""
    top, bottom, rim = scheme
    c = Canvas(d, d)
    m = d / 2
    c.shadow(c.mask_ellipse((1.5, 2.2, d - 1.5, d - 0.4)), offset=(0, 0), blur=0.6, colour=(0, 0, 0, 80))
    c.circle(m, m, m - 1, rim)
    c.ellipse((3, 4, d - 3, d - 2.5), shade(bottom, 0.72))
    c.ellipse((3, 3, d - 3, d - 4.5), Gradient([(0, top), (1, bottom)]))
    c.ellipse((7, 4.5, d - 7, m - 1), Gradient([(0, (255, 255, 255, 150)), (1, (255, 255, 255, 20))]))
    symbol(c, m, m - 0.8, m - 3)
    return c


def panel(w, h, face, rim, r=16, inner=None):
    """A rounded board: rim, face gradient (top, bottom) and an optional lighter inner inset."""
    c = Canvas(w, h)
    c.rrect((1, 1, w - 1, h - 1), r, rim)
    c.rrect((4, 4, w - 4, h - 4), r - 3, Gradient([(0, face[0]), (1, face[1])]))
    if inner is not None:
        c.rrect(inner[0], r - 6, inner[1])
    return c


def star(cx, cy, r_out, r_in, points=5, turn=-90):
    """Points of a star shape."""
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arrow_left(c, cx, cy, size, colour=WHITE, outline=None, width=0):
    """A chunky left-pointing arrow centred on (cx, cy)."""
    s = size
    pts = [(cx - s, cy), (cx - s * 0.05, cy - s * 0.8), (cx - s * 0.05, cy - s * 0.34),
           (cx + s, cy - s * 0.34), (cx + s, cy + s * 0.34), (cx - s * 0.05, cy + s * 0.34),
           (cx - s * 0.05, cy + s * 0.8)]
    c.polygon(pts, colour, outline, width)


def arrow_right(c, cx, cy, size, colour=WHITE, outline=None, width=0):
    s = size
    pts = [(cx + s, cy), (cx + s * 0.05, cy - s * 0.8), (cx + s * 0.05, cy - s * 0.34),
           (cx - s, cy - s * 0.34), (cx - s, cy + s * 0.34), (cx + s * 0.05, cy + s * 0.34),
           (cx + s * 0.05, cy + s * 0.8)]
    c.polygon(pts, colour, outline, width)



def speaker_symbol(on):
    """Symbol painter of a speaker, with sound waves (on) or a cross (off)."""
    def draw(c, cx, cy, r):
        x = cx - r * 0.55
        body = [(x - r * 0.28, cy - r * 0.22), (x + r * 0.05, cy - r * 0.22), (x + r * 0.42, cy - r * 0.55),
                (x + r * 0.42, cy + r * 0.55), (x + r * 0.05, cy + r * 0.22), (x - r * 0.28, cy + r * 0.22)]
        c.polygon(body, WHITE)
        if on:
            for k in (0.32, 0.6):
                c.line(arc_points(x + r * 0.5, cy, r * k, r * k, -48, 48, 16), WHITE, r * 0.14)
        else:
            ox, s = cx + r * 0.38, r * 0.26
            c.line([(ox - s, cy - s), (ox + s, cy + s)], "#ff5a5a", r * 0.16)
            c.line([(ox - s, cy + s), (ox + s, cy - s)], "#ff5a5a", r * 0.16)
    return draw


def share_symbol(c, cx, cy, r):
    """Three linked dots: the usual sign for sharing."""
    a, b, d = (cx + r * 0.38, cy - r * 0.4), (cx - r * 0.4, cy), (cx + r * 0.38, cy + r * 0.4)
    c.line([a, b, d], WHITE, r * 0.13)
    for p in (a, b, d):
        c.circle(p[0], p[1], r * 0.2, WHITE)


def question_symbol(c, cx, cy, r):
    c.text((cx, cy + r * 0.04), "?", FONT, r * 1.35, WHITE, shadow=(0, 0.8))


def arrow_symbol(pointing_left):
    def draw(c, cx, cy, r):
        (arrow_left if pointing_left else arrow_right)(c, cx, cy, r * 0.55, WHITE)
    return draw
