"""help_gameimage: the help card, its backdrop, the pager's arrows and its page dot."""

from .canvas import Canvas, Gradient
from .style import (BLUE, FONT, INK, ORANGE, WHITE, arrow_left, arrow_right, arrow_symbol,
                    round_icon)
from .rider import HELMET, JERSEY, TYRE

CARD_W, CARD_H = 260, 300
TEXT = "#2b2640"


def _mini_rider(c, x, ground, lean=0.0, s=1.0):
    """A tiny rider on a wheel for the help drawings; lean shifts the body sideways."""
    r = 9 * s
    hub = (x, ground - r)
    c.circle(hub[0], hub[1], r, TYRE, INK, 1.2)
    c.circle(hub[0], hub[1], r * 0.55, "#dfe7ef")
    c.circle(hub[0], hub[1], 1.6 * s, "#e8413a")
    top = (x + lean, ground - r - 22 * s)
    c.line([hub, top], "#e8413a", 2.2 * s)
    c.rrect((top[0] - 5 * s, top[1] - 17 * s, top[0] + 5 * s, top[1] + 1), 4 * s, JERSEY, INK, 1.1)
    c.circle(top[0] + 1 * s, top[1] - 22 * s, 5.2 * s, "#ffd0a6", INK, 1.1)
    c.polygon([(top[0] - 5.2 * s, top[1] - 23 * s), (top[0] + 6.5 * s, top[1] - 23 * s),
               (top[0] + 4.5 * s, top[1] - 28 * s), (top[0] - 3 * s, top[1] - 28.5 * s)], HELMET, INK, 0.9)


def _mini_button(c, box, left):
    x0, y0, x1, y1 = box
    c.rrect(box, 6, (BLUE if left else ORANGE)[2])
    c.rrect((x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 3), 5, Gradient([(0, (BLUE if left else ORANGE)[0]),
                                                                (1, (BLUE if left else ORANGE)[1])]))
    (arrow_left if left else arrow_right)(c, (x0 + x1) / 2, (y0 + y1) / 2 - 1, (y1 - y0) * 0.3, WHITE)


def _hand(c, x, y):
    """A pointing finger pressing at (x, y) from below."""
    c.rrect((x - 2.6, y, x + 2.6, y + 12), 2.6, "#ffd0a6", INK, 1.0)
    c.rrect((x - 5.5, y + 8, x + 6.5, y + 19), 4.5, "#ffd0a6", INK, 1.0)
    c.rrect((x - 2.2, y + 7, x + 2.2, y + 10), 1.5, "#ffd0a6")


def help_card():
    """help_help: how to play, four rows of a drawing and a line of text."""
    w, h = CARD_W, CARD_H
    c = Canvas(w, h)
    c.rrect((1, 3, w - 1, h - 1), 18, (0, 0, 0, 70))
    c.rrect((1, 1, w - 1, h - 3), 18, WHITE)
    c.rrect((5, 5, w - 5, h - 7), 14, Gradient([(0, "#fffaf0"), (1, "#ffeccc")]))
    c.rrect((5, 5, w - 5, 44), 14, Gradient([(0, "#ffc266"), (1, "#ff7b1c")]))
    c.rrect((5, 30, w - 5, 44), 0, "#ff7b1c")
    c.text((w / 2, 25), "HOW TO PLAY", FONT, 21, WHITE, outline=ORANGE[2], width=2.2, shadow=(0, 1))
    rows = [
        ("Keep the wheel", "under the rider"),
        ("Tap LEFT / RIGHT", "to push the wheel"),
        ("Hold to keep", "pushing"),
        ("Ride as far right", "as you can"),
    ]
    top, step = 52, 61
    for i, (line1, line2) in enumerate(rows):
        y0 = top + i * step
        if i:
            c.line([(18, y0 - 4), (w - 18, y0 - 4)], (220, 180, 130, 160), 1.0)
        c.rrect((14, y0 + 1, 84, y0 + step - 9), 10, (255, 255, 255, 220), (240, 200, 150, 255), 1.2)
        c.text((168, y0 + 17), line1, FONT, 14.5, TEXT)
        c.text((168, y0 + 35), line2, FONT, 14.5, TEXT)
        cx, base = 49, y0 + step - 13
        if i == 0:
            c.line([(cx, y0 + 5), (cx, base)], (70, 160, 255, 200), 1.4)
            _mini_rider(c, cx, base)
            c.circle(cx + 22, y0 + 14, 6, "#3eb02c")
            c.line([(cx + 19, y0 + 14), (cx + 21.5, y0 + 16.5), (cx + 25.5, y0 + 11.5)], WHITE, 1.6)
        elif i == 1:
            _mini_button(c, (20, y0 + 12, 46, y0 + 34), left=True)
            _mini_button(c, (52, y0 + 12, 78, y0 + 34), left=False)
            _hand(c, 66, y0 + 26)
        elif i == 2:
            _mini_button(c, (34, y0 + 8, 64, y0 + 32), left=False)
            _hand(c, 49, y0 + 22)
            for k, r in enumerate((7, 11)):
                c.line([(49 + 14 + k * 5, y0 + 12 - k), (49 + 14 + k * 5 + 4, y0 + 20),
                        (49 + 14 + k * 5, y0 + 28 + k)], (255, 123, 28, 220), 1.6)
        else:
            c.line([(20, base), (80, base)], "#6cc24a", 2.2)
            _mini_rider(c, 30, base, lean=2, s=0.85)
            c.line([(46, y0 + 22), (64, y0 + 22)], ORANGE[1], 2.4)
            c.polygon([(64, y0 + 17), (71, y0 + 22), (64, y0 + 27)], ORANGE[1])
            c.line([(74, base), (74, y0 + 7)], INK, 1.3)
            c.polygon([(74, y0 + 7), (82, y0 + 10), (74, y0 + 13)], "#e8413a")
    return c.image()


def backdrop():
    """help_back: a translucent dark backdrop, a little darker at the edges."""
    w, h = 320, 480
    c = Canvas(w, h, supersample=1)
    c.rrect((0, 0, w, h), 0, (14, 20, 44, 150))
    c.ellipse((-80, -60, w + 80, h + 60), Gradient([(0, (14, 20, 44, 0)), (0.7, (14, 20, 44, 0)),
                                                   (1, (14, 20, 44, 60))], "r"))
    return c.image()


def page_dot():
    """help_point: the page marker."""
    c = Canvas(14, 14)
    c.circle(7, 7, 6.5, INK)
    c.circle(7, 7, 5, Gradient([(0, "#ffffff"), (1, "#dfe7ef")]))
    return c.image()


def frames():
    return {
        "help_help.png": help_card(),
        "help_back.png": backdrop(),
        "help_btn_left.png": round_icon(40, ORANGE, arrow_symbol(True)).image(),
        "help_btn_right.png": round_icon(40, ORANGE, arrow_symbol(False)).image(),
        "help_point.png": page_dot(),
    }


