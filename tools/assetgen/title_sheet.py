"""title_gameimage: the title screen's backgrounds, logo, buttons, icons and the NEW badge."""

import math
import random

from PIL import Image

from . import preview
from .canvas import Canvas, Gradient
from .scenery import bush, cloud, flower, ridge, tent, tree
from .style import (BLUE, FONT, GREEN, INK, PINK, PURPLE, TEAL, WHITE, YELLOW, button,
                    question_symbol, round_icon, share_symbol, speaker_symbol)

SCREEN_W, SCREEN_H = 320, 480
HILLS_H = 720
# The logo's rider: crank angle, back and front arm (degrees), arms spread for balance.
LOGO_POSE = (60.0, -50.0, 215.0)
LOGO_CENTRE_Y = SCREEN_H * (1 - 0.675)


def sky():
    """title_back_1: a bright sky with light rays behind the logo, clouds and balloons."""
    w, h = SCREEN_W, SCREEN_H
    c = Canvas(w, h, supersample=2)
    c.rrect((0, 0, w, h), 0, Gradient([(0, "#2f9ef0"), (0.55, "#8fd6ff"), (1, "#e3f6ff")]))
    cx, cy = w / 2, LOGO_CENTRE_Y
    for i in range(16):
        a0, a1 = math.radians(i * 22.5), math.radians(i * 22.5 + 11)
        c.polygon([(cx, cy), (cx + 600 * math.cos(a0), cy + 600 * math.sin(a0)),
                   (cx + 600 * math.cos(a1), cy + 600 * math.sin(a1))], (255, 255, 255, 34))
    c.ellipse((cx - 150, cy - 110, cx + 150, cy + 110),
              Gradient([(0, (255, 250, 220, 170)), (1, (255, 250, 220, 0))], "r"))
    for x, y, s in ((40, 30, 24), (262, 128, 20), (230, 250, 18), (40, 262, 16)):
        cloud(c, x, y, s)
    rnd = random.Random(3)
    # A bunch of balloons tied down between the logo and the hills, and one that got away.
    knot = (124, 290)
    for x, y, colour in ((108, 236, "#ff5a6e"), (140, 230, "#ffcc33"), (124, 248, "#4fc3ff"),
                         (206, 30, "#7ed957")):
        end = knot if y > 200 else (x + rnd.uniform(-4, 4), y + 30)
        c.line([(x, y + 14), end], (255, 255, 255, 210), 0.8)
        c.ellipse((x - 9, y - 12, x + 9, y + 12), colour, INK, 1.2)
        c.ellipse((x - 5, y - 8, x - 1, y - 2), (255, 255, 255, 140))
        c.polygon([(x - 2, y + 11), (x + 2, y + 11), (x, y + 14)], colour)
    return c.image()


def hills():
    """title_back_2: the foreground hills with a circus and trees; the top is transparent.
    The game centres it unstretched in height, so it is 720 points tall (the tallest phones) and
    its ridge stands 120 points lower than on a 480-point screen."""
    w, h = SCREEN_W, HILLS_H
    c = Canvas(w, h, supersample=2)
    top = (h - SCREEN_H) / 2
    ridge(c, w, top + 292, [(10, 1, 1.2), (6, 2, 0.3)], Gradient([(0, "#9be06a"), (1, "#5fbf45")]), h,
          outline="#4f9e3a", outline_width=1.2)
    tent(c, 238, top + 292, 64, 74)
    tree(c, 190, top + 296, 52, "#4fb548")
    tree(c, 290, top + 292, 44, "#5cc250")
    tree(c, 40, top + 300, 60, "#4fb548")
    bush(c, 80, top + 302, 22, "#3f9e3a")
    ridge(c, w, top + 352, [(8, 1, 3.9), (4, 3, 1.0)],
          Gradient([(0, "#7fd35a"), (0.5, "#4fae3a"), (1, "#2f8a2a")], box=(0, top + 340, 1, h)), h,
          outline="#3c8a2e", outline_width=1.2)
    rnd = random.Random(17)
    for _ in range(44):
        flower(c, rnd.uniform(6, w - 6), rnd.uniform(top + 362, h - 6),
               rnd.choice(["#ffffff", "#ffd23f", "#ff8fb1"]), r=rnd.uniform(1.6, 2.4))
    return c.image()


def logo():
    """title_title: the game's name with a little rider on his unicycle."""
    w, h = 300, 110
    c = Canvas(w, h)
    # Ribbon under the name; its tails and the name's outline stay a few points inside the frame.
    rx0, rx1, ry0, ry1 = 92, 284, 66, 96
    c.polygon([(rx0 - 10, ry0 + 5), (rx0 + 4, ry0 + 5), (rx0 + 4, ry1 + 5), (rx0 - 10, ry1 + 5),
               (rx0 - 3, (ry0 + ry1) / 2 + 5)], "#b3242b", INK, 1.6)
    c.polygon([(rx1 + 10, ry0 + 5), (rx1 - 4, ry0 + 5), (rx1 - 4, ry1 + 5), (rx1 + 10, ry1 + 5),
               (rx1 + 3, (ry0 + ry1) / 2 + 5)], "#b3242b", INK, 1.6)
    c.rrect((rx0, ry0, rx1, ry1), 4, Gradient([(0, "#ff6a5a"), (1, "#d62f3a")]), INK, 1.8)
    c.text(((rx0 + rx1) / 2, (ry0 + ry1) / 2 - 0.5), "BALANCE", FONT, 20, WHITE, outline="#8c1616",
           width=1.8)
    # The name: thick outline, warm gradient face, a gloss.
    name_size = c.fit_text_size("UNICYCLE", FONT, 50, 200)
    at = (189, 36)
    c.text((at[0], at[1] + 2.5), "UNICYCLE", FONT, name_size, INK, outline=INK, width=5)
    c.fill(c.mask_text(at, "UNICYCLE", FONT, name_size, stroke=3.5), WHITE)
    c.fill(c.mask_text(at, "UNICYCLE", FONT, name_size),
           Gradient([(0, "#fff27a"), (0.5, "#ffc21a"), (1, "#ff7b1c")], "v", (0, 16, 1, 56)))
    # A little rider at the left.
    art = preview.rider_pose(*LOGO_POSE)
    scale = 104 * 2 / art.height
    art = art.resize((round(art.width * scale), round(art.height * scale)), Image.LANCZOS)
    out = c.image()
    out.alpha_composite(art, (max(0, 50 * 2 - art.width // 2), 2))
    return out


def new_badge():
    """title_new: a red 'NEW' pill badge."""
    w, h = 40, 22
    c = Canvas(w, h)
    c.rrect((0.5, 0.5, w - 0.5, h - 0.5), 10.5, WHITE)
    c.rrect((2.5, 2.5, w - 2.5, h - 2.5), 8.5, Gradient([(0, "#ff7a6a"), (1, "#e02b2b")]))
    c.text((w / 2, h / 2 - 0.5), "NEW", FONT, 12, WHITE, outline="#8c1616", width=1.2)
    return c.image()


def frames():
    return {
        "title_back_1.png": sky(),
        "title_back_2.png": hills(),
        "title_title.png": logo(),
        "title_btn_start.png": button(130, 50, "START", GREEN).image(),
        "title_btn_worldranking.png": button(130, 50, "RANKING", BLUE).image(),
        "title_btn_moreapps.png": button(130, 44, "MORE APPS", PURPLE).image(),
        "title_btn_brimly.png": button(130, 44, "BRIMLY", PINK).image(),
        "title_icon_speaker_on.png": round_icon(40, TEAL, speaker_symbol(True)).image(),
        "title_icon_speaker_off.png": round_icon(40, ("#d5dbe3", "#8c97a6", "#4a5360"),
                                                 speaker_symbol(False)).image(),
        "title_icon_share.png": round_icon(40, BLUE, share_symbol).image(),
        "title_icon_help.png": round_icon(40, YELLOW, question_symbol).image(),
        "title_new.png": new_badge(),
    }


