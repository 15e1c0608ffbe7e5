"""main_gameimage: the play screen's background, decoration, head-up display, controls and
pause menu, plus the rider parts."""

import random

from . import rider
from .canvas import Canvas, Gradient, shade
from .scenery import bush, cloud, flower, grass_fringe, ridge, tent, tree, wrapped
from .style import (BLUE, FONT, GREEN, ORANGE, PURPLE, WHITE, arrow_left, arrow_right, button,
                    round_icon)

TILE_W, TILE_H = 320, 600
# Heights above the tile's bottom. The ground body's top lands 198-214 points above the tile's
# bottom depending on the screen's aspect, so the road spans that band.
ROAD_TOP = 218
ROAD_BOTTOM = 186
MEADOW_TOP = 306     # the decoration's base stands on this line (tile centre at 0.65 h)


def background_tile():
    """main_back_1: sky, clouds, far hills, a meadow, the road and the near grass; tiles left-right."""
    w, h = TILE_W, TILE_H
    c = Canvas(w, h, supersample=2)
    y = lambda above_bottom: h - above_bottom  # noqa: E731
    c.rrect((0, 0, w, h), 0, Gradient([(0, "#3ea8f2"), (0.42, "#8fd3ff"), (0.5, "#d7f1ff")]))
    rnd = random.Random(11)
    for cx, cy, s in ((60, 70, 34), (230, 150, 26), (150, 40, 18), (300, 235, 20), (110, 220, 15)):
        for x in wrapped(w, cx, s * 1.6):
            cloud(c, x, cy, s)
    ridge(c, w, y(338), [(14, 1, 0.3), (7, 3, 1.1), (3, 5, 2.0)], Gradient([(0, "#a8d9c8"), (1, "#8fcbb8")]),
          y(ROAD_TOP))
    ridge(c, w, y(318), [(9, 2, 2.2), (5, 3, 0.4), (2, 7, 1.0)], Gradient([(0, "#8cd38a"), (1, "#6cbf6a")]),
          y(ROAD_TOP))
    ridge(c, w, y(MEADOW_TOP), [(2.5, 2, 0.7), (1.2, 5, 2.4)],
          Gradient([(0, "#9be06a"), (1, "#5fbf45")], box=(0, y(MEADOW_TOP + 4), 1, y(ROAD_TOP))),
          y(ROAD_TOP - 4), outline="#4f9e3a", outline_width=1.0)
    for i in range(14):
        fx = rnd.uniform(0, w)
        fy = rnd.uniform(y(MEADOW_TOP - 14), y(ROAD_TOP + 8))
        for x in wrapped(w, fx, 4):
            flower(c, x, fy, rnd.choice(["#ffffff", "#ff8fb1", "#ffd23f"]), r=1.6)
    for bx in (40, 250):
        for x in wrapped(w, bx, 20):
            bush(c, x, y(ROAD_TOP) + 2, 28, "#4fb548")
    # The road: a sandy path seen slightly from above, its back edge a grass fringe.
    c.rrect((0, y(ROAD_TOP), w, y(ROAD_BOTTOM)), 0,
            Gradient([(0, "#f2d49b"), (0.5, "#e8c07d"), (1, "#d9a960")]))
    for _ in range(60):
        px, py = rnd.uniform(0, w), rnd.uniform(y(ROAD_TOP - 3), y(ROAD_BOTTOM + 3))
        for x in wrapped(w, px, 3):
            c.ellipse((x - 1.6, py - 0.8, x + 1.6, py + 0.8), (160, 110, 60, 90))
    c.rrect((0, y(ROAD_TOP) - 1, w, y(ROAD_TOP) + 1.5), 0, "#c99a55")
    grass_fringe(c, w, y(ROAD_TOP), "#6cc24a", "#4f9e3a", seed=5, blade=4)
    # Kerb and the near grass below it.
    c.rrect((0, y(ROAD_BOTTOM), w, y(ROAD_BOTTOM - 7)), 0, Gradient([(0, "#c28d4c"), (1, "#9c6a33")]))
    c.rrect((0, y(ROAD_BOTTOM - 7), w, h), 0, Gradient([(0, "#5dbb41"), (0.35, "#4aa536"), (1, "#2f7d27")]))
    grass_fringe(c, w, y(ROAD_BOTTOM - 9), "#6cc24a", "#3f8f2f", seed=9, blade=5)
    for _ in range(40):
        gx, gy = rnd.uniform(0, w), rnd.uniform(y(ROAD_BOTTOM - 16), h - 4)
        for x in wrapped(w, gx, 4):
            c.polygon([(x - 2, gy), (x, gy - 5), (x + 2, gy)], (40, 110, 35, 150))
    for _ in range(10):
        fx, fy = rnd.uniform(0, w), rnd.uniform(y(ROAD_BOTTOM - 20), h - 20)
        for x in wrapped(w, fx, 4):
            flower(c, x, fy, rnd.choice(["#ffffff", "#ffd23f", "#ff7aa2"]), r=2.2)
    return c.image()


def decoration():
    """main_back_2: a circus big top between two trees, standing on the meadow line."""
    w, h = 220, 170
    c = Canvas(w, h, supersample=3)
    ground = h - 6
    tree(c, 30, ground, 92, "#4fb548")
    tree(c, 192, ground, 74, "#5cc250")
    tent(c, 112, ground, 116, 128)
    bush(c, 62, ground + 1, 24, "#5cc250")
    bush(c, 168, ground + 1, 20, "#4fb548")
    c.ellipse((10, ground - 3, w - 10, ground + 5), (60, 140, 45, 110))
    return c.image()


def score_frame():
    """main_frame_score: a plate for the distance label, with a finish flag at its left end."""
    w, h = 150, 36
    c = Canvas(w, h)
    c.rrect((0.5, 0.5, w - 0.5, h - 0.5), 17.5, (255, 255, 255, 235))
    c.rrect((3, 3, w - 3, h - 3), 15, Gradient([(0, (40, 50, 90, 215)), (1, (20, 26, 56, 225))]))
    c.rrect((5, 4.5, w - 5, h / 2), 10, (255, 255, 255, 30))
    # Chequered flag.
    c.line([(15, 9), (15, 28)], WHITE, 1.8)
    for i in range(3):
        for j in range(2):
            colour = WHITE if (i + j) % 2 == 0 else (20, 26, 56, 255)
            c.rrect((16 + i * 4, 9 + j * 4, 20 + i * 4, 13 + j * 4), 0, colour)
    c.rrect((16, 9, 28, 17), 0.5, (0, 0, 0, 0), WHITE, 0.8)
    return c.image()


def pause_button():
    """main_frame_pause: a round blue button with two bars."""
    def bars(c, cx, cy, r):
        for dx in (-4.2, 4.2):
            c.rrect((cx + dx - 2.6, cy - 7, cx + dx + 2.6, cy + 7), 1.6, WHITE, BLUE[2], 1.2)
    return round_icon(36, BLUE, bars).image()


def tap_to_start():
    """main_taptostart: the 'TAP TO START' sign over the dimmed play screen."""
    w, h = 220, 48
    c = Canvas(w, h)
    c.rrect((1, 2, w - 1, h - 1), 22, (0, 0, 0, 70))
    c.rrect((1, 1, w - 1, h - 3), 22, WHITE)
    c.rrect((4, 4, w - 4, h - 6), 19, Gradient([(0, "#ffd86b"), (1, "#ff9f1c")]))
    c.rrect((10, 6, w - 10, h / 2 - 2), 10, (255, 255, 255, 90))
    c.text((w / 2, h / 2 - 1.5), "TAP TO START", FONT, 24, WHITE, outline=ORANGE[2], width=2.6,
           shadow=(0, 1.2))
    return c.image()


def control_button(word, scheme, pointing_left):
    """main_btn_l / main_btn_r: the two big control buttons, an arrow and the word."""
    def face(c, cx, cy, rim):
        ax = cx - 36 if pointing_left else cx + 36
        tx = cx + 14 if pointing_left else cx - 14
        draw = arrow_left if pointing_left else arrow_right
        draw(c, ax, cy, 14, WHITE, rim, 1.8)
        size = c.fit_text_size(word, FONT, 22, 70)
        c.text((tx, cy), word, FONT, size, WHITE, outline=rim, width=2.4, shadow=(0, 1.2))
    return button(140, 64, word, scheme, icon=face).image()


def pause_panel():
    """main_pause: the board behind the pause menu's buttons."""
    w, h = 260, 200
    c = Canvas(w, h)
    c.rrect((1, 4, w - 1, h - 1), 22, (0, 0, 0, 80))
    c.rrect((1, 1, w - 1, h - 4), 22, WHITE)
    c.rrect((5, 5, w - 5, h - 8), 18, Gradient([(0, "#3c4c9a"), (1, "#232c66")]))
    c.rrect((5, 5, w - 5, 52), 18, Gradient([(0, "#ffc266"), (1, "#ff7b1c")]))
    c.rrect((5, 36, w - 5, 52), 0, "#ff7b1c")
    c.rrect((5, 50, w - 5, 53), 0, shade("#ff7b1c", 0.7))
    c.text((w / 2, 29), "PAUSE", FONT, 28, WHITE, outline=ORANGE[2], width=2.6, shadow=(0, 1.2))
    return c.image()


def frames():
    sprites = {
        "main_back_1.png": background_tile(),
        "main_back_2.png": decoration(),
        "main_frame_score.png": score_frame(),
        "main_frame_pause.png": pause_button(),
        "main_taptostart.png": tap_to_start(),
        "main_btn_l.png": control_button("LEFT", BLUE, pointing_left=True),
        "main_btn_r.png": control_button("RIGHT", ORANGE, pointing_left=False),
        "main_pause.png": pause_panel(),
        "main_btn_backgame.png": button(120, 50, "RESUME", GREEN).image(),
        "main_btn_backtitle.png": button(120, 50, "TITLE", BLUE).image(),
        "main_btn_brimly.png": button(200, 44, "MORE APPS", PURPLE).image(),
    }
    sprites.update(rider.frames())
    return sprites


