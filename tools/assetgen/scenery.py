"""Landscape pieces shared by the play background and the screens: clouds, hills, trees, tents."""

import math
import random

from .canvas import Gradient, shade
from .style import INK


def periodic_line(width, base, waves, step=2.0, period=None):
    """Points of a ridge line y(x) across `width` points that repeats every `period` (the width
    unless given). waves: [(amplitude, repeats per period, phase)]."""
    period = period or width
    pts = []
    x = 0.0
    while x <= width + 1e-6:
        y = base + sum(a * math.sin(2 * math.pi * n * x / period + p) for a, n, p in waves)
        pts.append((x, y))
        x += step
    return pts


def ridge(c, width, base, waves, paint, bottom, outline=None, outline_width=0, period=None):
    """Fills the area under a periodic ridge line down to y = bottom."""
    top = periodic_line(width, base, waves, period=period)
    pts = top + [(width, bottom), (0, bottom)]
    c.polygon(pts, paint)
    if outline is not None:
        c.line(top, outline, outline_width)


def cloud(c, x, y, s, colour="#ffffff", shadow="#d8ecfb"):
    """A puffy cloud centred at (x, y), s = its half width."""
    puffs = [(-0.55, 0.1, 0.42), (-0.15, -0.2, 0.55), (0.3, -0.05, 0.45), (0.62, 0.15, 0.33)]
    for dx, dy, r in puffs:
        c.circle(x + dx * s, y + dy * s + 0.12 * s, r * s, shadow)
    for dx, dy, r in puffs:
        c.circle(x + dx * s, y + dy * s, r * s, colour)
    c.rrect((x - 0.85 * s, y + 0.02 * s, x + 0.9 * s, y + 0.45 * s), 0.2 * s, colour)


def wrapped(width, x, span, period=None):
    """The x positions at which something span wide at x must be drawn on a picture `width`
    wide that repeats every `period` (the width unless given)."""
    period = period or width
    return [x + k * period for k in (-1, 0, 1) if x + k * period + span > 0 and x + k * period - span < width]


def tree(c, x, ground, h, leaf="#4fb548", trunk="#8a5a36"):
    """A round cartoon tree standing on (x, ground), h tall."""
    c.rrect((x - h * 0.06, ground - h * 0.45, x + h * 0.06, ground), h * 0.03, trunk, INK, 1.2)
    r = h * 0.3
    blobs = [(0, -0.68, 1.0), (-0.5, -0.5, 0.75), (0.5, -0.52, 0.78), (0.05, -0.95, 0.7)]
    for dx, dy, k in blobs:
        c.circle(x + dx * r * 1.2, ground + dy * h, r * k + 1.4, INK)
    for dx, dy, k in blobs:
        c.circle(x + dx * r * 1.2, ground + dy * h, r * k, Gradient([(0, shade(leaf, 1.25)), (1, leaf)]))
    c.circle(x - r * 0.35, ground - h * 0.8, r * 0.28, (255, 255, 255, 70))


def bush(c, x, ground, w, colour="#57bd4a"):
    r = w / 4
    for dx, rr in ((-1.2, 0.8), (0, 1.1), (1.2, 0.85)):
        c.circle(x + dx * r, ground - rr * r * 0.8, rr * r + 1.2, INK)
    for dx, rr in ((-1.2, 0.8), (0, 1.1), (1.2, 0.85)):
        c.circle(x + dx * r, ground - rr * r * 0.8, rr * r, Gradient([(0, shade(colour, 1.2)), (1, colour)]))
    c.rrect((x - 2.2 * r, ground - 2, x + 2.2 * r, ground + 1), 1, shade(colour, 0.8))


def flower(c, x, y, colour, r=2.2):
    for i in range(5):
        a = math.radians(i * 72 - 90)
        c.circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.7, colour)
    c.circle(x, y, r * 0.55, "#ffe066")


def tent(c, x, ground, w, h):
    """A striped circus big top with a pennant, its floor centred on (x, ground)."""
    wall_top = ground - h * 0.45
    left, right = x - w / 2, x + w / 2
    stripes = 7
    roof_top = (x, ground - h)
    # Walls.
    for i in range(stripes):
        x0 = left + (right - left) * i / stripes
        x1 = left + (right - left) * (i + 1) / stripes
        col = "#ff4d5e" if i % 2 == 0 else "#fff6ea"
        c.polygon([(x0, wall_top), (x1, wall_top), (x1, ground), (x0, ground)], col)
    c.polygon([(x - w * 0.1, ground), (x, wall_top + h * 0.08), (x + w * 0.1, ground)], "#5a2236")
    c.line([(left, wall_top), (right, wall_top), (right, ground), (left, ground), (left, wall_top)],
           INK, 1.6)
    # Roof: a cone of stripes meeting at the pole.
    for i in range(stripes):
        x0 = left - 6 + (w + 12) * i / stripes
        x1 = left - 6 + (w + 12) * (i + 1) / stripes
        col = "#ff4d5e" if i % 2 else "#fff6ea"
        c.polygon([roof_top, (x1, wall_top + 2), (x0, wall_top + 2)], col)
    c.line([roof_top, (right + 6, wall_top + 2), (left - 6, wall_top + 2), roof_top], INK, 1.6)
    # Scalloped trim.
    n = 9
    for i in range(n):
        sx = left - 6 + (w + 12) * (i + 0.5) / n
        c.circle(sx, wall_top + 2, (w + 12) / n / 2, "#ffcc33", INK, 1.2)
    c.rrect((left - 6, wall_top - 1, right + 6, wall_top + 2), 1, "#ffcc33", INK, 1.0)
    # Pole and pennant.
    c.line([roof_top, (x, roof_top[1] - h * 0.22)], INK, 1.6)
    fy = roof_top[1] - h * 0.22
    c.polygon([(x, fy), (x + h * 0.2, fy + h * 0.05), (x, fy + h * 0.1)], "#3fb4ff", INK, 1.0)


def grass_fringe(c, width, y, colour, dark, seed, blade=3.0, period=None):
    """A row of grass scallops along y across `width` points, repeating every `period`."""
    period = period or width
    rnd = random.Random(seed)
    n = int(period / blade)
    for i in range(n):
        x = (i + 0.5) * period / n
        hh = blade * (1.1 + rnd.random() * 0.8)
        lean = rnd.uniform(-0.8, 0.8)
        for at in wrapped(width, x, blade, period):
            c.polygon([(at - blade * 0.7, y + 1), (at + lean, y - hh), (at + blade * 0.7, y + 1)],
                      dark if i % 3 == 0 else colour)


def sparkle_dots(c, width, height, count, colours, seed, r=(0.8, 1.8)):
    rnd = random.Random(seed)
    for _ in range(count):
        c.circle(rnd.uniform(0, width), rnd.uniform(0, height), rnd.uniform(*r), rnd.choice(colours))


