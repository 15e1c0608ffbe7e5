"""ending_gameimage: the result screen's background, panels, badge, buttons and the confetti."""

import math
import random

from .canvas import Canvas, Gradient
from .style import (BLUE, FONT, INK, ORANGE, PURPLE, WHITE, button, round_icon, share_symbol, star)

CONFETTI_COLOURS = ["#ff5a6e", "#ffcc33", "#4fc3ff", "#7ed957", "#c58cff", "#ffffff"]


def backdrop():
    """ending_back: a festive burst of light with stars and confetti."""
    w, h = 320, 480
    c = Canvas(w, h, supersample=2)
    c.rrect((0, 0, w, h), 0, Gradient([(0, "#5b3fd6"), (0.5, "#3a63e0"), (1, "#1f9fe0")]))
    cx, cy = w / 2, h * 0.42
    for i in range(18):
        a0, a1 = math.radians(i * 20), math.radians(i * 20 + 10)
        c.polygon([(cx, cy), (cx + 600 * math.cos(a0), cy + 600 * math.sin(a0)),
                   (cx + 600 * math.cos(a1), cy + 600 * math.sin(a1))], (255, 255, 255, 26))
    c.ellipse((cx - 170, cy - 170, cx + 170, cy + 170),
              Gradient([(0, (255, 255, 255, 90)), (1, (255, 255, 255, 0))], "r"))
    rnd = random.Random(23)
    for _ in range(70):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        a = rnd.uniform(0, math.pi)
        dx, dy = 3 * math.cos(a), 3 * math.sin(a)
        colour = rnd.choice(CONFETTI_COLOURS)
        c.line([(x - dx, y - dy), (x + dx, y + dy)], colour, 2.2)
    for _ in range(14):
        x, y, r = rnd.uniform(10, w - 10), rnd.uniform(10, h - 10), rnd.uniform(3, 6)
        c.polygon(star(x, y, r, r * 0.45), (255, 240, 160, 200))
    return c.image()


def result_panel():
    """ending_detailback: the result board with its RESULT header band; white text goes on it."""
    w, h = 280, 330
    c = Canvas(w, h)
    c.rrect((1, 4, w - 1, h - 1), 22, (0, 0, 0, 80))
    c.rrect((1, 1, w - 1, h - 4), 22, WHITE)
    c.rrect((5, 5, w - 5, h - 8), 18, Gradient([(0, "#3c4c9a"), (1, "#222a63")]))
    c.rrect((5, 5, w - 5, 50), 18, Gradient([(0, "#ffc266"), (1, "#ff7b1c")]))
    c.rrect((5, 34, w - 5, 50), 0, "#ff7b1c")
    c.rrect((5, 49, w - 5, 52), 0, "#c04f00")
    c.text((w / 2, 28), "RESULT", FONT, 28, WHITE, outline=ORANGE[2], width=2.6, shadow=(0, 1.2))
    # A soft spot light behind the distance.
    c.ellipse((30, 58, w - 30, 150), Gradient([(0, (120, 150, 255, 90)), (1, (120, 150, 255, 0))], "r"))
    return c.image()


def top3_panel():
    """ending_detailsmallback: the light inner board of the best three, with medals by the ranks."""
    w, h = 220, 110
    c = Canvas(w, h)
    c.rrect((0.5, 0.5, w - 0.5, h - 0.5), 14, "#e3b877")
    c.rrect((2.5, 2.5, w - 2.5, h - 2.5), 12, Gradient([(0, "#fffdf6"), (1, "#fff1d6")]))
    c.rrect((8, 30, w - 8, 31.2), 0.5, (210, 160, 100, 160))
    # Rows are 20.5 points apart; their centres sit 46, 66.5 and 87 points below the top.
    for i, colour in enumerate(("#ffcf3a", "#d3dbe4", "#e39b5c")):
        y = 46 + 20.5 * i
        c.rrect((8, y - 9, w - 8, y + 9), 8, (255, 236, 200, 160) if i % 2 == 0 else (0, 0, 0, 0))
        c.circle(14.5, y, 8.5, colour, INK, 1.0)
        c.circle(12.5, y - 2.5, 2.5, (255, 255, 255, 140))
    return c.image()


def new_record():
    """ending_newrecord: a ribbon badge reading NEW RECORD!."""
    w, h = 120, 40
    c = Canvas(w, h)
    c.polygon([(2, 12), (14, 12), (14, 36), (2, 36), (8, 24)], "#b3242b", INK, 1.2)
    c.polygon([(w - 2, 12), (w - 14, 12), (w - 14, 36), (w - 2, 36), (w - 8, 24)], "#b3242b", INK, 1.2)
    c.rrect((10, 4, w - 10, 34), 8, Gradient([(0, "#ff6a5a"), (1, "#d62f3a")]), INK, 1.6)
    c.rrect((14, 7, w - 14, 17), 5, (255, 255, 255, 70))
    size = c.fit_text_size("NEW RECORD!", FONT, 16, w - 30)
    c.text((w / 2, 19), "NEW RECORD!", FONT, size, "#fff27a", outline="#7a0f12", width=1.6)
    return c.image()


def confetti():
    """ending_confetti: a small white confetti piece, tinted by the particle colours."""
    c = Canvas(8, 8)
    c.polygon([(1.2, 2.4), (6.4, 0.8), (6.8, 5.6), (1.6, 7.2)], WHITE)
    c.polygon([(1.2, 2.4), (6.4, 0.8), (6.6, 3.0), (1.4, 4.6)], (255, 255, 255, 255))
    c.line([(1.4, 4.8), (6.6, 3.2)], (215, 215, 215, 255), 0.6)
    return c.image()


def frames():
    return {
        "ending_back.png": backdrop(),
        "ending_detailback.png": result_panel(),
        "ending_detailsmallback.png": top3_panel(),
        "ending_newrecord.png": new_record(),
        "ending_icon_share.png": round_icon(40, BLUE, share_symbol).image(),
        "ending_btn_retry.png": button(200, 50, "RETRY", ORANGE).image(),
        "ending_btn_title.png": button(120, 44, "TITLE", BLUE).image(),
        "ending_btn_moreapps.png": button(120, 44, "MORE APPS", PURPLE).image(),
        "ending_confetti.png": confetti(),
    }
