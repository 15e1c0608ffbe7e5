"""Mock-ups of the game's screens built from the generated frames with the game's own layout
rules, so the art can be judged in place (sizes, overlaps, the rider on his wheel) without
running the game."""

import math

from PIL import Image, ImageDraw, ImageFont

from . import rider
from .canvas import CONTENT_SCALE
from .style import FONT

PTM = 32                 # points per metre of the physics world
GREY = (166, 166, 166)


class Stage:
    """A W x H point screen, origin bottom-left and y up as in the game, drawn at twice the size."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.im = Image.new("RGBA", (w * CONTENT_SCALE, h * CONTENT_SCALE), (0, 0, 0, 255))

    def put(self, frame, x, y, anchor=(0.5, 0.5), scale=(1.0, 1.0), rotation=0.0, opacity=1.0):
        """Draws a frame with its anchor at (x, y), scaled, turned clockwise by rotation degrees.
        Returns its unrotated bounding box (min x, min y, max x, max y) in points."""
        im = frame
        sx, sy = scale
        if (sx, sy) != (1.0, 1.0):
            im = im.resize((max(1, round(im.width * sx)), max(1, round(im.height * sy))), Image.LANCZOS)
        if opacity < 1.0:
            im = im.copy()
            im.putalpha(im.getchannel("A").point(lambda v: round(v * opacity)))
        ax, ay = anchor[0] * im.width, (1 - anchor[1]) * im.height
        pw, ph = int(2 * max(ax, im.width - ax)) + 2, int(2 * max(ay, im.height - ay)) + 2
        pad = Image.new("RGBA", (pw, ph))
        pad.paste(im, (round(pw / 2 - ax), round(ph / 2 - ay)))
        if rotation:
            pad = pad.rotate(-rotation, resample=Image.BICUBIC, expand=True)
        k = CONTENT_SCALE
        self.im.alpha_composite(pad, (round(x * k - pad.width / 2), round((self.h - y) * k - pad.height / 2)))
        w, h = im.width / k, im.height / k
        return (x - anchor[0] * w, y - anchor[1] * h, x + (1 - anchor[0]) * w, y + (1 - anchor[1]) * h)

    def text(self, x, y, text, size, colour=(255, 255, 255), anchor="mm"):
        """A label of the game's font at (x, y); anchor as Pillow's ('rm' = middle of the right edge).
        Returns its width in points."""
        k = CONTENT_SCALE
        font = ImageFont.truetype(FONT, round(size * k))
        ImageDraw.Draw(self.im).text((x * k, (self.h - y) * k), text, font=font, fill=colour, anchor=anchor)
        return font.getlength(text) / k

    def dim(self, alpha=128):
        self.im.alpha_composite(Image.new("RGBA", self.im.size, (0, 0, 0, alpha)))


def size_of(frame):
    return frame.width / CONTENT_SCALE, frame.height / CONTENT_SCALE


def bg_scale(w, h):
    return w / 320, h / 480


def _strip(stage, f, x, y, kind):
    tile, deco = f["main_back_1.png"], f["main_back_2.png"]
    tw, th = size_of(tile)
    left = x - tw / 2
    bottom = y - th / 2

    def deco_on(tile_left):
        stage.put(deco, tile_left + 0.5 * tw, bottom + 0.65 * th)

    stage.put(tile, x, y)
    if kind == 1:
        stage.put(tile, left + 1.49 * tw, y)
        deco_on(left + 0.99 * tw)
        stage.put(tile, left - 0.49 * tw, y)
        deco_on(left - 0.99 * tw)
    else:
        deco_on(left)
        stage.put(tile, left + 1.49 * tw, y)
        stage.put(tile, left - 0.49 * tw, y)


def _leg(hip, pedal, bone=2.1 * PTM):
    """Thigh and shin placements (centre, sprite rotation) for a knee bent forward."""
    dx, dy = pedal[0] - hip[0], pedal[1] - hip[1]
    d = math.hypot(dx, dy)
    bend = math.acos(min(1.0, d / (2 * bone)))
    a = math.atan2(dy, dx) + bend
    knee = (hip[0] + bone * math.cos(a), hip[1] + bone * math.sin(a))

    def body(top, bottom, top_offset):
        ux, uy = (top[0] - bottom[0]) / bone, (top[1] - bottom[1]) / bone
        angle = math.atan2(-ux, uy)
        return (top[0] - top_offset * ux, top[1] - top_offset * uy), -math.degrees(angle)

    thigh_at, thigh_rot = body(hip, knee, 1.0 * PTM)
    shin_at, shin_rot = body(knee, pedal, 1.1 * PTM)
    return thigh_at, thigh_rot + 30, shin_at, shin_rot - 30


def _rider(stage, f, hub, crank=15.0, back_hand=-30.0, front_hand=120.0):
    """The rig as the play layer draws it, upright, its hub at `hub`."""
    torso = (hub[0], hub[1] + rider.HUB_BELOW_HIPS)
    hip = (torso[0] - 0.3 * PTM, torso[1] - 0.2 * PTM)
    t = math.radians(crank)
    r = 0.75 * PTM
    front = (hub[0] + r * math.cos(t), hub[1] + r * math.sin(t))
    back = (hub[0] - r * math.cos(t), hub[1] - r * math.sin(t))
    body = f["main_player_7.png"]
    bw, bh = size_of(body)
    centre = (torso[0] + 5, torso[1])
    shoulder = (centre[0] - bw / 2 + 0.3 * bw, centre[1] - bh / 2 + 0.75 * bh)

    bt, btr, bs, bsr = _leg(hip, back)
    stage.put(f["main_player_9.png"], *bt, rotation=btr)
    stage.put(f["main_player_10.png"], *bs, rotation=bsr)
    stage.put(f["main_player_11.png"], *back)
    stage.put(f["main_player_6.png"], *hub, rotation=-crank)
    stage.put(f["main_player_5.png"], *hub, anchor=(1, 0.5), scale=(0.8, 1), rotation=-crank)
    stage.put(f["main_player_8.png"], *hub, anchor=(0, 0.5), scale=(0.6, 1), rotation=-crank)
    stage.put(f["main_player_1.png"], *shoulder, anchor=(0.15, 0.7), rotation=back_hand)
    stage.put(body, *centre)
    ft, ftr, fs, fsr = _leg(hip, front)
    stage.put(f["main_player_9.png"], *ft, rotation=ftr)
    stage.put(f["main_player_10.png"], *fs, rotation=fsr)
    stage.put(f["main_player_4.png"], *front)
    stage.put(f["main_player_12.png"], *shoulder, anchor=(0.15, 0.7), rotation=front_hand)


def rider_pose(crank=15.0, back_hand=-30.0, front_hand=120.0):
    """The rider on his unicycle alone, as the play layer assembles him: an image at twice the
    point size, cropped to the drawing."""
    stage = Stage(220, 300)
    stage.im = Image.new("RGBA", stage.im.size, (0, 0, 0, 0))
    _rider(stage, rider.frames(), (110, 40), crank, back_hand, front_hand)
    return stage.im.crop(stage.im.getbbox())


def play(f, w=320, h=480, frame_h=960, score="12.34 m", camera=0.0, overlay=False, paused=False):
    """The play scene: strips, rider, controls and the head-up display."""
    stage = Stage(w, h)
    tw = size_of(f["main_back_1.png"])[0]
    x2 = w / 2 - camera
    for x, kind in ((x2 - tw * 0.99, 1), (x2, 2), (x2 + tw * 0.99, 1)):
        _strip(stage, f, x, h / 2, kind)
    ground = 0.32 * h
    wheel_r = size_of(f["main_player_6.png"])[0] / 2
    _rider(stage, f, (w / 2, ground + wheel_r), back_hand=10, front_hand=80)

    sx, sy = bg_scale(w, h)
    button = f["main_btn_l.png"]
    cw = size_of(button)[0]
    scale, lift = (0.9, 11) if frame_h == 960 else ((0.95, 0) if frame_h == 1136 else (1.0, 0))
    scale = (scale, scale) if frame_h in (960, 1136) else (sx, sy)
    for name, x in (("main_btn_l.png", w / 2 - cw / 2 * 1.1), ("main_btn_r.png", w / 2 + cw / 2 * 1.1)):
        stage.put(f[name], x, 0.17 * h + lift, scale=scale)

    box = stage.put(f["main_frame_score.png"], w - 10, h - 5, anchor=(1, 1))
    mid = (box[1] + box[3]) / 2
    stage.text(w - 20, mid, score, 20, anchor="rm")
    stage.put(f["main_frame_pause.png"], 30, mid)
    if overlay:
        stage.dim()
        card = stage.put(f["help_help.png"], w / 2, h / 2)
        stage.put(f["main_taptostart.png"], w / 2, card[3], anchor=(0.5, 0))
    if paused:
        stage.dim()
        a, b = f["main_btn_backgame.png"], f["main_btn_backtitle.png"]
        (aw, ah), (bw, _) = size_of(a), size_of(b)
        y = h * 0.3
        row = aw + 15 + bw
        stage.put(a, w / 2 - row / 2 + aw / 2, y)
        stage.put(b, w / 2 + row / 2 - bw / 2, y)
        more = f["main_btn_brimly.png"]
        stage.put(more, w / 2, y - size_of(more)[1] - 10)
    return stage.im


def _row(stage, frames, x, y, padding):
    """Frames side by side, centred on (x, y), `padding` points apart; their boxes."""
    widths = [size_of(fr)[0] for fr in frames]
    left = x - (sum(widths) + padding * (len(frames) - 1)) / 2
    boxes = []
    for fr, fw in zip(frames, widths):
        boxes.append(stage.put(fr, left + fw / 2, y))
        left += fw + padding
    return boxes


def title(f, w=320, h=480, best="5.12 m", badge=True):
    stage = Stage(w, h)
    sx, sy = bg_scale(w, h)
    stage.put(f["title_back_1.png"], w / 2, h / 2, scale=(sx, sy))
    stage.put(f["title_back_2.png"], w / 2, h / 2, scale=(sx, 1))
    stage.put(f["title_title.png"], 10, 0.675 * h, anchor=(0, 0.5))
    _row(stage, [f["title_btn_start.png"], f["title_btn_worldranking.png"]], w / 2, 0.3 * h, 20)
    boxes = _row(stage, [f["title_btn_moreapps.png"], f["title_btn_brimly.png"]], w / 2, 0.17 * h, 20)
    icons = [f["title_icon_speaker_on.png"], f["title_icon_share.png"], f["title_icon_help.png"]]
    iw, ih = size_of(icons[0])
    origin = (10 + (3 * (iw + 10) - 10) / 2, h - ih / 2 - 60)
    _row(stage, icons, *origin, 10)
    stage.text(w - 10, origin[1] + 10, best, 17, anchor="rm")
    if badge:
        new = f["title_new.png"]
        stage.put(new, boxes[1][2] - 0.25 * size_of(new)[0], boxes[1][3])
    return stage.im


def help_book(f, w=320, h=480):
    stage = Stage(w, h)
    stage.im = title(f, w, h)
    sx, sy = bg_scale(w, h)
    stage.put(f["help_back.png"], w / 2, h / 2, scale=(sx, sy))
    s = min(sx, sy)
    stage.put(f["help_help.png"], w / 2, h / 2, scale=(s, s))
    return stage.im


def result(f, w=320, h=480, score="5.12", best=("5.12 m", "3.40 m", ""), record=True):
    stage = Stage(w, h)
    sx, sy = bg_scale(w, h)
    c = (w / 2, h / 2)
    stage.put(f["ending_back.png"], *c, scale=(sx, sy))
    s = min(sx, sy)
    d = stage.put(f["ending_detailback.png"], c[0], c[1] + 20, scale=(s, s))
    # The score figure and its unit, their bottom 100 points below the panel's top.
    k = CONTENT_SCALE
    big = ImageFont.truetype(FONT, 40 * k)
    unit = ImageFont.truetype(FONT, 30 * k)
    sw, uw = big.getlength(score) / k, unit.getlength("m") / k
    left = c[0] - (sw + uw) / 2
    base = d[3] - 100
    line = sum(big.getmetrics()) / k
    stage.text(left, base + line / 2, score, 40, anchor="lm")
    stage.text(left + sw, base + line / 2 - 4, "m", 30, anchor="lm")
    if record:
        badge = f["ending_newrecord.png"]
        bw, bh = size_of(badge)
        stage.put(badge, d[2] - bw, d[3] - 0.3 * bh, scale=(0.9, 0.9))
    share = f["ending_icon_share.png"]
    shw, shh = size_of(share)
    stage.put(share, d[0] + 10 + shw / 2, d[3] - (10 + shh / 2))
    top3 = stage.put(f["ending_detailsmallback.png"], c[0], d[1] + 40, anchor=(0.5, 0))
    stage.text((top3[0] + top3[2]) / 2, top3[3] - 18, "Top 3 Scores", 18, (0, 0, 0))
    row_h = (top3[3] - top3[1] - 43) / 2
    for i in range(3):
        y = top3[1] + 10 + row_h - 20.5 * (i - 1)
        stage.text(top3[2] - 30, y, best[i], 18, (0, 0, 0), anchor="rm")
        stage.text(top3[0] + 10, y, str(i + 1), 18, (0, 0, 0), anchor="lm")
    more = f["ending_btn_moreapps.png"]
    stage.put(f["ending_btn_retry.png"], c[0], d[1] + size_of(more)[1] / 2 + 5)
    t = size_of(f["ending_btn_title.png"])[1]
    _row(stage, [f["ending_btn_title.png"], more], c[0], d[1] - (t / 2 + 5), 10)
    return stage.im


def screens(frames_by_sheet):
    """Every mock-up, named, at a 3:2 and a 20:9 screen."""
    f = {}
    for frames in frames_by_sheet.values():
        f.update(frames)
    return [
        ("title 320x480", title(f)),
        ("help 320x480", help_book(f)),
        ("tap to start 320x480", play(f, score="0m", overlay=True)),
        ("riding 320x480", play(f)),
        ("pause 320x480", play(f, paused=True)),
        ("result 320x480", result(f)),
        ("title 320x711", title(f, h=711)),
        ("riding 320x711", play(f, h=711, frame_h=2400, camera=150)),
        ("result 320x711", result(f, h=711)),
    ]
