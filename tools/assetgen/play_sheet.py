"""main_gameimage: the play screen's background, decoration, head-up display, controls and
pause menu, plus the rider parts."""

import random

from . import rider
from .canvas import Canvas, Gradient, shade
from .scenery import bush, cloud, flower, grass_fringe, ridge, tent, tree, wrapped
from .style import (BLUE, FONT, GREEN, ORANGE, PURPLE, WHITE, arrow_left, arrow_right, button,
                    round_icon)

TILE_W, TILE_H = 320, 720
# The play layer lays its tiles 0.99 of a tile apart, so the art repeats every 0.99 tile: where
# one tile covers the last hundredth of the next, both show the same picture.
TILE_PERIOD = 0.99 * TILE_W
# Heights above the tile's bottom. The tile is centred on the screen and the ground's top lies
# 0.32 of the screen height up, so it meets the tile 360 - 0.18 H above the tile's bottom: 274
# points on a 3:2 screen, 258 on 16:9, 232 on 20:9. The road spans that band; 720 points cover
# the tallest phones.
ROAD_TOP = 286
ROAD_BOTTOM = 226
KERB = 8
MEADOW_TOP = 404      # the far edge of the meadow, where the hills begin
# The decoration is centred 0.65 of the tile's height up, so its foot (8 points above its
# bottom) stands on the meadow, 376 points above the tile's bottom.
DECORATION_W, DECORATION_H = 250, 200


def background_tile():
    """main_back_1: sky, clouds, far hills, a meadow, the road and the near grass; tiles left-right."""
    w, h = TILE_W, TILE_H
    period = TILE_PERIOD
    c = Canvas(w, h, supersample=2)
    y = lambda above_bottom: h - above_bottom  # noqa: E731
    c.rrect((0, 0, w, h), 0, Gradient([(0, "#2a8fe0"), (0.3, "#5db8f5"), (0.42, "#a6ddff"),
                                       (y(MEADOW_TOP) / h, "#e4f6ff")]))
    rnd = random.Random(11)
    for cx, cy, s in ((60, 70, 30), (230, 150, 24), (150, 32, 16), (290, 250, 20), (100, 215, 14),
                      (200, 300, 12), (40, 330, 10)):
        for x in wrapped(w, cx, s * 1.6, period):
            cloud(c, x, cy, s)
    ridge(c, w, y(MEADOW_TOP + 40), [(16, 1, 0.3), (8, 3, 1.1), (3, 5, 2.0)],
          Gradient([(0, "#b4dccf"), (1, "#9bcfbd")]), y(MEADOW_TOP - 10), period=period)
    ridge(c, w, y(MEADOW_TOP + 16), [(10, 2, 2.2), (5, 3, 0.4), (2, 7, 1.0)],
          Gradient([(0, "#8fd48c"), (1, "#70c06c")]), y(MEADOW_TOP - 10), period=period)
    ridge(c, w, y(MEADOW_TOP), [(2.5, 2, 0.7), (1.2, 5, 2.4)],
          Gradient([(0, "#a3e070"), (1, "#6cc64c")], box=(0, y(MEADOW_TOP + 4), 1, y(ROAD_TOP))),
          y(ROAD_TOP - 4), outline="#5aa844", outline_width=1.0, period=period)
    for i in range(22):
        fx = rnd.uniform(0, period)
        fy = rnd.uniform(y(MEADOW_TOP - 30), y(ROAD_TOP + 14))
        for x in wrapped(w, fx, 4, period):
            flower(c, x, fy, rnd.choice(["#ffffff", "#ff8fb1", "#ffd23f"]), r=1.6)
    for bx, bw in ((36, 30), (150, 20), (262, 26)):
        for x in wrapped(w, bx, bw, period):
            bush(c, x, y(ROAD_TOP) + 1, bw, "#3f9e3a")
    # The road: a sandy path seen slightly from above, its far edge a grass fringe.
    c.rrect((0, y(ROAD_TOP), w, y(ROAD_BOTTOM)), 0,
            Gradient([(0, "#e9c486"), (0.25, "#f2d49b"), (1, "#dcae68")]))
    for k, (ty, alpha) in enumerate(((ROAD_TOP - 16, 70), (ROAD_BOTTOM + 20, 55))):
        c.rrect((0, y(ty) - 1.2, w, y(ty) + 1.2), 0, (190, 140, 80, alpha))
    for _ in range(90):
        px, py = rnd.uniform(0, period), rnd.uniform(y(ROAD_TOP - 4), y(ROAD_BOTTOM + 3))
        r = rnd.uniform(0.8, 1.8)
        for x in wrapped(w, px, 3, period):
            c.ellipse((x - r, py - r * 0.5, x + r, py + r * 0.5), (160, 110, 60, 90))
    for _ in range(8):
        px, py = rnd.uniform(0, period), rnd.uniform(y(ROAD_TOP - 10), y(ROAD_BOTTOM + 8))
        for x in wrapped(w, px, 5, period):
            c.ellipse((x - 3.2, py - 1.8, x + 3.2, py + 1.8), "#c9a27a", "#8d6a48", 0.8)
    c.rrect((0, y(ROAD_TOP) - 1, w, y(ROAD_TOP) + 1.5), 0, "#c99a55")
    grass_fringe(c, w, y(ROAD_TOP), "#6cc24a", "#4f9e3a", seed=5, blade=4, period=period)
    # Kerb stones and the near grass below them.
    c.rrect((0, y(ROAD_BOTTOM), w, y(ROAD_BOTTOM - KERB)), 0, Gradient([(0, "#d9d4cc"), (1, "#a8a096")]))
    for i in range(11):
        x = i * period / 10
        c.rrect((x, y(ROAD_BOTTOM), x + 1.2, y(ROAD_BOTTOM - KERB)), 0, "#8a8278")
    c.rrect((0, y(ROAD_BOTTOM), w, y(ROAD_BOTTOM) + 1.2), 0, "#fff8ec")
    c.rrect((0, y(ROAD_BOTTOM - KERB), w, h), 0,
            Gradient([(0, "#5dbb41"), (0.3, "#4aa536"), (1, "#2f7d27")]))
    grass_fringe(c, w, y(ROAD_BOTTOM - KERB - 2), "#6cc24a", "#3f8f2f", seed=9, blade=5, period=period)
    for _ in range(70):
        gx, gy = rnd.uniform(0, period), rnd.uniform(y(ROAD_BOTTOM - 20), h - 4)
        for x in wrapped(w, gx, 4, period):
            c.polygon([(x - 2, gy), (x, gy - 5), (x + 2, gy)], (40, 110, 35, 150))
    for _ in range(18):
        fx, fy = rnd.uniform(0, period), rnd.uniform(y(ROAD_BOTTOM - 24), h - 20)
        for x in wrapped(w, fx, 4, period):
            flower(c, x, fy, rnd.choice(["#ffffff", "#ffd23f", "#ff7aa2"]), r=2.2)
    return c.image()


def decoration():
    """main_back_2: a circus big top between two trees, standing on the meadow."""
    w, h = DECORATION_W, DECORATION_H
    c = Canvas(w, h, supersample=3)
    ground = h - 8
    # The trees' crowns reach about 42 points left and 36 right of their trunks: every leaf
    # stays inside the frame, so the decoration never ends in a straight cut.
    c.ellipse((8, ground - 5, w - 8, ground + 6), (50, 130, 40, 110))
    tree(c, 45, ground, 100, "#4fb548")
    tree(c, 207, ground, 82, "#5cc250")
    tent(c, 127, ground, 120, 150)
    bush(c, 77, ground + 1, 24, "#3f9e3a")
    bush(c, 181, ground + 1, 20, "#46a83e")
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


