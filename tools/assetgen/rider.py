"""The rider and the unicycle: upper body, arms, legs, wheel, cranks and pedals.

The physics rig fixes where these parts meet: the rider sprite's centre is the hips, its hub
lies 107 points straight below them (the axle joint), the shoulder is at (0.3 w, 0.75 h), the
hips joint of the thighs is 9.6 points behind and 6.4 below the centre, thigh and shin joints
sit 32 and 35.2 points from the middle of each leg bar, and the pedals turn 24 points from the hub.
"""

import math

from .canvas import Canvas, Gradient, arc_points, shade
from .style import INK

SKIN = "#ffd0a6"
SKIN_SHADE = "#e9a877"
JERSEY = "#ffcf3a"
JERSEY_DARK = "#e79b12"
STRIPE = "#ff4f4f"
HELMET = "#ff4747"
HELMET_DARK = "#c21f2f"
TROUSERS = "#4a62d8"
TROUSERS_DARK = "#2c3c9c"
SHOE = "#f03c4c"
METAL = "#d6dee6"
METAL_DARK = "#7d8a99"
TYRE = "#35323f"

RIDER_W, RIDER_H = 66, 222
HUB_BELOW_HIPS = 107.5
RIDER_SHIFT = 5
OUTLINE = 1.6


def upper_body():
    """main_player_7: helmet, head, jersey, saddle, seat post and the near fork blade to the hub."""
    w, h = RIDER_W, RIDER_H
    hips = h / 2
    # The game draws the rider 5 points right of its torso body, so the post stands left of centre.
    cx = w / 2 - RIDER_SHIFT
    hub = hips + HUB_BELOW_HIPS
    shoulder = (0.3 * w, h * 0.25)
    c = Canvas(w, h)

    # Unicycle frame: post from the saddle down to the crown, then the near fork blade.
    c.rrect((cx - 3, hips + 6, cx + 3, hips + 64), 2, Gradient([(0, METAL), (1, METAL_DARK)], "h"),
            INK, 1.2)
    c.rrect((cx - 9, hips + 60, cx + 9, hips + 70), 4, Gradient([(0, "#ff6a5a"), (1, "#c42b2b")]),
            INK, 1.2)
    c.rrect((cx - 3.2, hips + 66, cx + 3.2, hub + 2), 3,
            Gradient([(0, "#ff6a5a"), (1, "#b3242b")], "h"), INK, 1.2)
    c.circle(cx, hub, 3.2, METAL, INK, 1.1)

    # Saddle, nose to the front (right).
    c.polygon([(cx - 14, hips - 1), (cx + 9, hips - 2), (cx + 16, hips + 1), (cx + 14, hips + 5),
               (cx - 12, hips + 7), (cx - 16, hips + 3)], Gradient([(0, "#5a5566"), (1, "#2a2633")]),
              INK, 1.2)

    body = Canvas(w, h)
    sx, sy = shoulder
    left, right = sx - 14, sx + 16
    jersey = Gradient([(0, JERSEY), (0.7, JERSEY), (1, JERSEY_DARK)], "h", (left, 0, right, 1))
    body.rrect((left, sy + 4, right, hips + 2), 10, jersey)
    body.ellipse((left - 1, sy - 6, right + 1, sy + 22), jersey)
    body.polygon([(left, sy + 22), (right, sy + 16), (right, sy + 24), (left, sy + 30)], STRIPE)
    body.rrect((left, hips - 12, right, hips + 2), 6, TROUSERS_DARK)
    body.rrect((left + 1, hips - 14, right - 1, hips - 10), 2, "#3a2a22")
    body.rrect((right - 8, hips - 14.5, right - 3, hips - 9.5), 1, "#f2c94c")
    # Neck and head.
    head_c = (sx + 5, sy - 21)
    body.rrect((head_c[0] - 4, head_c[1] + 10, head_c[0] + 5, sy + 2), 3, SKIN_SHADE)
    body.circle(head_c[0], head_c[1], 16, Gradient([(0, SKIN), (1, SKIN_SHADE)], "h",
                                                   (head_c[0] - 10, 0, head_c[0] + 26, 1)))
    body.circle(head_c[0] + 15.5, head_c[1] + 3, 4.2, SKIN)  # nose
    # Helmet: dome with a stripe and a visor to the front.
    hx, hy = head_c
    dome = arc_points(hx, hy - 1, 17, 18, 180, 0)
    body.polygon(dome, Gradient([(0, HELMET), (1, HELMET_DARK)], "v", (0, hy - 19, 1, hy)))
    body.polygon([(hx + 10, hy - 3), (hx + 26, hy - 1), (hx + 24, hy + 2), (hx + 8, hy + 1)],
                 HELMET_DARK)
    body.polygon([(hx - 3, hy - 19), (hx + 3, hy - 19), (hx + 3, hy - 1), (hx - 3, hy - 1)],
                 "#ffffff")
    body.outline_behind(OUTLINE, INK)
    c.paste(body, 0, 0)

    # Face details after the outline so they stay crisp.
    c.ellipse((hx + 4, hy + 2, hx + 9, hy + 9), INK)
    c.circle(hx + 7, hy + 4, 1.1, "#ffffff")
    c.line([(hx + 6, hy + 13), (hx + 9, hy + 15), (hx + 13, hy + 14)], INK, 1.3)
    c.circle(hx + 1, hy + 11, 2.6, (255, 120, 120, 110))
    c.ellipse((hx - 9, hy + 2, hx - 3, hy + 10), SKIN_SHADE, INK, 1.0)
    c.rrect((hx - 8, hy + 8, hx - 6, hy + 16), 1, INK)  # chin strap
    # Gloss on helmet.
    c.ellipse((hx - 11, hy - 16, hx - 2, hy - 9), (255, 255, 255, 120))
    return c.image()


def arm(darker):
    """main_player_1 (back, darker) and main_player_12 (front): shoulder at (15 %, 70 % up)."""
    w, h = 44, 12
    px, py = 0.15 * w, 0.3 * h
    tone = 0.8 if darker else 1.0
    c = Canvas(w, h)
    c.line([(px, py + 1), (w - 16, py + 2.2)], shade(SKIN_SHADE, tone), 6.4)
    c.line([(px, py + 1), (px + 12, py + 1.6)], shade(JERSEY, tone), 8.4)
    c.circle(w - 9, h / 2 + 0.2, 5.0, shade(SKIN, tone))
    c.outline_behind(1.4, INK)
    c.line([(w - 9.5, h / 2 - 2.5), (w - 6.5, h / 2 - 0.5)], shade(SKIN_SHADE, tone), 1.2)
    c.line([(px + 12, py - 2.4), (px + 12, py + 4.8)], shade(JERSEY_DARK, tone), 1.2)
    return c.image()


def _symmetric_crop(c, margin=1.0):
    """Crops a canvas to the smallest box centred on its centre that holds all its pixels."""
    bbox = c.alpha_mask().getbbox()
    cx, cy = c.size[0] / 2, c.size[1] / 2
    half_w = max(cx - bbox[0], bbox[2] - cx) + margin * c.k
    half_h = max(cy - bbox[1], bbox[3] - cy) + margin * c.k
    half_w = round(half_w / c.k) * c.k
    half_h = round(half_h / c.k) * c.k
    im = c.im.crop((round(cx - half_w), round(cy - half_h), round(cx + half_w), round(cy + half_h)))
    out = Canvas(im.width / c.k, im.height / c.k, c.ss)
    out.size = im.size
    out.im = im
    return out


def thigh():
    """main_player_9: an 80 x 16 trouser bar, hip end up, turned 30 degrees counter-clockwise."""
    L, W = 80, 16
    c = Canvas(W + 6, L + 6)
    x0, y0 = 3, 3
    c.rrect((x0, y0, x0 + W, y0 + L), W / 2, Gradient([(0, TROUSERS), (1, TROUSERS_DARK)], "h"),
            INK, OUTLINE)
    c.line([(x0 + W * 0.3, y0 + 8), (x0 + W * 0.3, y0 + L - 8)], (255, 255, 255, 60), 2)
    c.ellipse((x0 + 2.5, y0 + L - 15, x0 + W - 2.5, y0 + L - 4), (255, 255, 255, 35))
    return _symmetric_crop(c.rotated(30)).image()


def shin():
    """main_player_10: a 76 x 15 trouser leg with a shoe at its foot, turned 30 degrees clockwise."""
    L, W = 76, 15
    side = 56
    c = Canvas(side, L + 10)
    cx, top = side / 2, 5
    foot = top + L
    c.rrect((cx - W / 2, top, cx + W / 2, foot - 4), W / 2,
            Gradient([(0, TROUSERS), (1, TROUSERS_DARK)], "h"), INK, OUTLINE)
    c.rrect((cx - W / 2 - 0.5, foot - 16, cx + W / 2 + 0.5, foot - 9), 2, TROUSERS_DARK, INK, 1.2)
    shoe = [(cx - 8, foot - 10), (cx + 5, foot - 10), (cx + 16, foot - 6), (cx + 21, foot - 2),
            (cx + 21, foot + 3), (cx - 8, foot + 3)]
    c.polygon(shoe, Gradient([(0, "#ff6d78"), (1, SHOE)]), INK, OUTLINE)
    c.rrect((cx - 9, foot + 1, cx + 22, foot + 4.5), 2, "#ffffff", INK, 1.0)
    c.line([(cx + 4, foot - 8), (cx + 8, foot - 4)], "#ffffff", 1.3)
    c.line([(cx - W * 0.2, top + 8), (cx - W * 0.2, foot - 20)], (255, 255, 255, 60), 2)
    return _symmetric_crop(c.rotated(-30)).image()


def wheel():
    """main_player_6: tyre, rim, twelve spokes and the hub; 72 points across (radius 36)."""
    d = 72
    m = d / 2
    c = Canvas(d, d)
    c.circle(m, m, m - 0.3, INK)
    c.circle(m, m, m - 1.6, Gradient([(0, "#4d4958"), (1, "#24212c")]))
    for i in range(24):
        a = math.radians(i * 15)
        x, y = m + (m - 2.8) * math.cos(a), m + (m - 2.8) * math.sin(a)
        c.circle(x, y, 0.9, "#5d5968")
    c.circle(m, m, m - 6.5, INK)
    c.circle(m, m, m - 7.5, Gradient([(0, "#f4f7fa"), (1, "#9aa7b4")]))
    c.circle(m, m, m - 10, INK)
    c.circle(m, m, m - 11, (233, 244, 255, 255))
    for i in range(12):
        a = math.radians(i * 30 + (4 if i % 2 else -4))
        b = math.radians(i * 30)
        c.line([(m + 4 * math.cos(a), m + 4 * math.sin(a)),
                (m + (m - 11) * math.cos(b), m + (m - 11) * math.sin(b))], "#8593a3", 1.0)
    c.circle(m, m, 7, INK)
    c.circle(m, m, 6, Gradient([(0, "#ff7a6a"), (1, "#c02a2a")]))
    c.circle(m - 1.5, m - 1.5, 2, (255, 255, 255, 150))
    # A reflector on the rim shows the wheel turning.
    c.rrect((m - 4, 7.2, m + 4, 10.2), 1.5, "#ff9f1c")
    return c.image()


def crank(length):
    """main_player_5 (30 x 6, hub at its right end) and main_player_8 (40 x 6, hub at its left end)."""
    h = 6
    c = Canvas(length, h)
    c.rrect((0.5, 0.5, length - 0.5, h - 0.5), h / 2, Gradient([(0, "#eef2f6"), (1, "#8996a6")]),
            INK, 1.0)
    c.circle(h / 2, h / 2, 1.3, "#596677")
    c.circle(length - h / 2, h / 2, 1.3, "#596677")
    return c.image()


def pedal(darker):
    """main_player_4 (front) and main_player_11 (back, darker): 18 x 8."""
    w, h = 18, 8
    tone = 0.72 if darker else 1.0
    c = Canvas(w, h)
    c.rrect((0.5, 0.5, w - 0.5, h - 0.5), 2.5, shade("#55515f", tone), INK, 1.0)
    for x in (4, 9, 14):
        c.rrect((x - 1, 1.8, x + 1, h - 1.8), 0.6, shade("#8a8696", tone))
    c.rrect((w / 2 - 3, h / 2 - 1, w / 2 + 3, h / 2 + 1), 0.8, shade("#ff9f1c", tone))
    return c.image()


def frames():
    return {
        "main_player_7.png": upper_body(),
        "main_player_1.png": arm(darker=True),
        "main_player_12.png": arm(darker=False),
        "main_player_9.png": thigh(),
        "main_player_10.png": shin(),
        "main_player_6.png": wheel(),
        "main_player_5.png": crank(30),
        "main_player_8.png": crank(40),
        "main_player_4.png": pedal(darker=False),
        "main_player_11.png": pedal(darker=True),
    }
