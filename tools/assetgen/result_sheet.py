"""ending_gameimage: the result screen's background, panels, badge, buttons and the confetti."""

import math
import random

from PIL import ImageChops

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


PANEL_W, PANEL_H = 280, 300
TOP3_W, TOP3_H = 220, 120
# The best three's rows sit 20.5 points apart, the first (TOP3_H - 43) / 2 + 10 points above
# the board's bottom; the title label is 18 points below its top.
TOP3_ROWS = [TOP3_H - ((TOP3_H - 43) / 2 + 10 + 20.5 * (1 - i)) for i in range(3)]


def result_panel():
    """ending_detailback: the result board under a circus awning. The share button takes its
    top-left corner and the record badge hangs over the awning right of the middle, so the board
    carries no heading; the distance figure (white) goes 50-100 points below its top."""
    w, h = PANEL_W, PANEL_H
    c = Canvas(w, h)
    c.rrect((1, 4, w - 1, h - 1), 22, (0, 0, 0, 80))
    c.rrect((1, 1, w - 1, h - 4), 22, WHITE)
    c.rrect((5, 5, w - 5, h - 8), 18, Gradient([(0, "#3c4c9a"), (1, "#222a63")]))
    # Awning: red and cream stripes with a scalloped edge.
    stripes = 10
    awning = Canvas(w, h)
    for i in range(stripes):
        x0 = 5 + (w - 10) * i / stripes
        x1 = 5 + (w - 10) * (i + 1) / stripes
        colour = "#ff4d5e" if i % 2 == 0 else "#fff6ea"
        awning.rrect((x0, 5, x1, 34), 0, colour)
        awning.ellipse((x0, 27, x1, 41), colour)
    awning.rrect((5, 5, w - 5, 12), 0, (0, 0, 0, 40))
    mask = ImageChops.multiply(awning.alpha_mask(), c.mask_rrect((5, 5, w - 5, h - 8), 18))
    awning.im.putalpha(mask)
    c.shadow(mask, offset=(0, 2.5), blur=1.5, colour=(0, 0, 0, 90))
    c.paste(awning, 0, 0)
    c.text((w / 2, 48), "DISTANCE", FONT, 11, "#aac4ff")
    # A soft spot light behind the figure and a measuring tape under it.
    c.ellipse((30, 46, w - 30, 112), Gradient([(0, (120, 150, 255, 100)), (1, (120, 150, 255, 0))], "r"))
    tape_y = 116
    c.rrect((40, tape_y - 4, w - 40, tape_y + 4), 4, Gradient([(0, "#ffd86b"), (1, "#f0a020")]),
            "#8a5a00", 1.0)
    for i in range(21):
        x = 44 + (w - 88) * i / 20
        c.line([(x, tape_y - 3), (x, tape_y + (0 if i % 5 else 2.5) - (1.5 if i % 5 else 0))], "#8a5a00", 0.7)
    for x in (28, w - 28):
        c.polygon(star(x, tape_y, 6.5, 2.8), "#fff27a", "#8a5a00", 0.8)
    return c.image()


def top3_panel():
    """ending_detailsmallback: the light inner board of the best three, with medals behind the
    rank numerals (black labels go on it)."""
    w, h = TOP3_W, TOP3_H
    c = Canvas(w, h)
    c.rrect((0.5, 0.5, w - 0.5, h - 0.5), 14, "#e3b877")
    c.rrect((2.5, 2.5, w - 2.5, h - 2.5), 12, Gradient([(0, "#fffdf6"), (1, "#fff1d6")]))
    c.rrect((14, 31, w - 14, 32.2), 0.5, (210, 160, 100, 160))
    for i, (colour, y) in enumerate(zip(("#ffcf3a", "#d3dbe4", "#e39b5c"), TOP3_ROWS)):
        if i % 2 == 0:
            c.rrect((8, y - 9.5, w - 8, y + 9.5), 8, (255, 230, 190, 170))
        # The medal keeps about the rows' margin of 8 from the board's edge, behind its numeral.
        c.circle(16, y, 8, colour, INK, 1.0)
        c.circle(13.8, y - 2.6, 2.2, (255, 255, 255, 150))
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
    """ending_confetti: a white paper strip in a square (particles are square), tinted by the
    shower's colours; its lower half is a shade darker, like a strip that is turning over."""
    c = Canvas(8, 8)
    c.rrect((0.6, 2.2, 7.4, 5.8), 0.8, "#e4e4e4")
    c.rrect((0.6, 2.2, 7.4, 4.0), 0.8, WHITE)
    return c.image()


def frames():
    return {
        "ending_back.png": backdrop(),
        "ending_detailback.png": result_panel(),
        "ending_detailsmallback.png": top3_panel(),
        "ending_newrecord.png": new_record(),
        "ending_icon_share.png": round_icon(40, BLUE, share_symbol).image(),
        # The retry button sits above the more-apps button's half height plus 5 points over the
        # panel's bottom, and the top-3 board starts 40 points up: retry and more-apps heights
        # together stay within 70 so the retry button clears the board.
        "ending_btn_retry.png": button(200, 34, "RETRY", ORANGE).image(),
        "ending_btn_title.png": button(120, 36, "TITLE", BLUE).image(),
        "ending_btn_moreapps.png": button(120, 36, "MORE APPS", PURPLE).image(),
        "ending_confetti.png": confetti(),
    }
