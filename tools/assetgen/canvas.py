"""A drawing surface measured in design points, supersampled and reduced for smooth edges.

Every sprite is drawn at twice its point size (the game's content scale is 2.0). Shapes are
first drawn SUPERSAMPLE times larger still and reduced at the end, since Pillow's shapes have
no anti-aliasing of their own.
"""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

CONTENT_SCALE = 2
SUPERSAMPLE = 4


def rgba(colour, alpha=None):
    """Colour as an RGBA tuple from '#rrggbb', '#rrggbbaa' or a 3/4-tuple; alpha overrides."""
    if isinstance(colour, str):
        h = colour.lstrip("#")
        c = [int(h[i:i + 2], 16) for i in range(0, len(h), 2)]
    else:
        c = list(colour)
    if len(c) == 3:
        c.append(255)
    if alpha is not None:
        c[3] = alpha
    return tuple(c)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    a, b = rgba(a), rgba(b)
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(4))


def shade(colour, factor):
    """Colour darkened (factor < 1) or lightened towards white (factor > 1)."""
    c = rgba(colour)
    if factor <= 1:
        return tuple(round(v * factor) for v in c[:3]) + (c[3],)
    return mix(c, (255, 255, 255, c[3]), factor - 1)


class Gradient:
    """Colour stops [(t, colour), ...] laid along an axis: 'v' top to bottom, 'h' left to right,
    'r' from a centre outwards (box = the ellipse at t = 1)."""

    def __init__(self, stops, axis="v", box=None):
        self.stops = [(t, rgba(c)) for t, c in stops]
        self.axis = axis
        self.box = box

    def colour_at(self, t):
        stops = self.stops
        if t <= stops[0][0]:
            return stops[0][1]
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 1)
        return stops[-1][1]

    def lut(self):
        colours = [self.colour_at(i / 255) for i in range(256)]
        return [[c[ch] for c in colours] for ch in range(4)]

    def paint(self, size, k, box):
        """The gradient as an RGBA image of the canvas size; box is the shape's bounds in points."""
        w, h = size
        x0, y0, x1, y1 = self.box or box
        if self.axis == "r":
            # Pillow's ramp reaches 128 at the middle of its edges; stretch it so 255 is the rim.
            ramp = Image.radial_gradient("L").point(lambda v: min(255, v * 2))
            cw, ch = max(1, round((x1 - x0) * k)), max(1, round((y1 - y0) * k))
            ramp = ramp.resize((cw, ch), Image.BILINEAR)
            tmap = Image.new("L", size, 255)
            tmap.paste(ramp, (round(x0 * k), round(y0 * k)))
        else:
            vertical = self.axis == "v"
            lo, hi = (y0, y1) if vertical else (x0, x1)
            n = h if vertical else w
            span = max(1e-6, (hi - lo) * k)
            values = [max(0, min(255, round((i + 0.5 - lo * k) / span * 255))) for i in range(n)]
            line = Image.new("L", (1, n) if vertical else (n, 1))
            line.putdata(values)
            tmap = line.resize(size, Image.NEAREST)
        bands = [tmap.point(table) for table in self.lut()]
        return Image.merge("RGBA", bands)


class Canvas:
    """RGBA drawing surface of w x h points; draw calls take points, origin top-left."""

    def __init__(self, w, h, supersample=SUPERSAMPLE):
        self.w, self.h = w, h
        self.ss = supersample
        self.k = CONTENT_SCALE * supersample
        self.size = (round(w * self.k), round(h * self.k))
        self.im = Image.new("RGBA", self.size, (0, 0, 0, 0))

    # --- masks -----------------------------------------------------------------------------
    def _mask(self):
        return Image.new("L", self.size, 0)

    def _p(self, pts):
        return [(x * self.k, y * self.k) for x, y in pts]

    def _b(self, box):
        x0, y0, x1, y1 = box
        return [x0 * self.k, y0 * self.k, x1 * self.k - 1, y1 * self.k - 1]

    def mask_rrect(self, box, r):
        m = self._mask()
        r = max(0, min(r, (box[2] - box[0]) / 2, (box[3] - box[1]) / 2))
        ImageDraw.Draw(m).rounded_rectangle(self._b(box), radius=r * self.k, fill=255)
        return m

    def mask_ellipse(self, box):
        m = self._mask()
        ImageDraw.Draw(m).ellipse(self._b(box), fill=255)
        return m

    def mask_polygon(self, pts):
        m = self._mask()
        ImageDraw.Draw(m).polygon(self._p(pts), fill=255)
        return m

    def mask_line(self, pts, width, closed=False):
        m = self._mask()
        d = ImageDraw.Draw(m)
        pts = list(pts) + ([pts[0]] if closed else [])
        d.line(self._p(pts), fill=255, width=max(1, round(width * self.k)), joint="curve")
        r = width * self.k / 2
        for x, y in self._p([pts[0], pts[-1]]):
            d.ellipse([x - r, y - r, x + r, y + r], fill=255)
        return m

    def mask_text(self, xy, text, font, size, anchor="mm", stroke=0):
        m = self._mask()
        f = ImageFont.truetype(font, round(size * self.k))
        x, y = xy
        ImageDraw.Draw(m).text((x * self.k, y * self.k), text, font=f, fill=255, anchor=anchor,
                               stroke_width=round(stroke * self.k), stroke_fill=255)
        return m

    @staticmethod
    def grow(mask, amount_px):
        """Mask widened by about amount_px pixels, with soft round corners."""
        if amount_px <= 0:
            return mask
        blurred = mask.filter(ImageFilter.GaussianBlur(amount_px / 2))
        return blurred.point(lambda v: min(255, v * 6))

    # --- painting --------------------------------------------------------------------------
    def fill(self, mask, paint, box=None, opacity=1.0):
        """Paints a colour or Gradient through mask (opacity scales the mask)."""
        bbox = mask.getbbox()
        if bbox is None:
            return
        if opacity < 1:
            mask = mask.point(lambda v: round(v * opacity))
        if isinstance(paint, Gradient):
            if box is None:
                box = tuple(v / self.k for v in bbox)
            layer = paint.paint(self.size, self.k, box)
            alpha = ImageChops.multiply(layer.getchannel("A"), mask)
        else:
            colour = rgba(paint)
            layer = Image.new("RGBA", self.size, colour)
            alpha = mask if colour[3] == 255 else mask.point(lambda v: v * colour[3] // 255)
        layer.putalpha(alpha)
        self.im.alpha_composite(layer.crop(bbox), dest=bbox[:2])

    def shadow(self, mask, offset=(0, 2), blur=2.0, colour=(0, 0, 0, 90)):
        """A soft drop shadow of mask, offset and blurred in points."""
        dx, dy = offset
        shifted = ImageChops.offset(mask, round(dx * self.k), round(dy * self.k))
        if blur > 0:
            shifted = shifted.filter(ImageFilter.GaussianBlur(blur * self.k))
        self.fill(shifted, colour)

    # --- shapes ----------------------------------------------------------------------------
    def rrect(self, box, r, paint, outline=None, width=0):
        if outline is not None and width > 0:
            self.fill(self.mask_rrect(box, r), outline)
            box = (box[0] + width, box[1] + width, box[2] - width, box[3] - width)
            r = max(0, r - width)
        self.fill(self.mask_rrect(box, r), paint, box)

    def ellipse(self, box, paint, outline=None, width=0):
        if outline is not None and width > 0:
            self.fill(self.mask_ellipse(box), outline)
            box = (box[0] + width, box[1] + width, box[2] - width, box[3] - width)
        self.fill(self.mask_ellipse(box), paint, box)

    def circle(self, cx, cy, r, paint, outline=None, width=0):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), paint, outline, width)

    def polygon(self, pts, paint, outline=None, width=0):
        if outline is not None and width > 0:
            m = ImageChops.lighter(self.mask_polygon(pts), self.mask_line(pts, width * 2, closed=True))
            self.fill(m, outline)
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.fill(self.mask_polygon(pts), paint, (min(xs), min(ys), max(xs), max(ys)))

    def line(self, pts, colour, width):
        self.fill(self.mask_line(pts, width), colour)

    def text(self, xy, text, font, size, colour="#ffffff", outline=None, width=0, shadow=None,
             anchor="mm"):
        """Text with an optional outline (width in points) and drop shadow offset (dx, dy)."""
        if shadow is not None:
            m = self.mask_text(xy, text, font, size, anchor, stroke=width)
            self.shadow(m, offset=shadow, blur=0.6, colour=(0, 0, 0, 110))
        if outline is not None and width > 0:
            self.fill(self.mask_text(xy, text, font, size, anchor, stroke=width), outline)
        self.fill(self.mask_text(xy, text, font, size, anchor), colour)

    def text_width(self, text, font, size):
        f = ImageFont.truetype(font, round(size * self.k))
        x0, _, x1, _ = f.getbbox(text)
        return (x1 - x0) / self.k

    def fit_text_size(self, text, font, size, max_width):
        while size > 6 and self.text_width(text, font, size) > max_width:
            size -= 0.5
        return size

    def paste(self, other, x, y):
        """Composites another canvas (same supersampling) with its top-left at (x, y) points."""
        self.im.alpha_composite(other.im, dest=(round(x * self.k), round(y * self.k)))

    def alpha_mask(self):
        return self.im.getchannel("A")

    def outline_behind(self, width, colour):
        """Puts an outline of the whole drawing so far behind it (width in points)."""
        silhouette = self.grow(self.alpha_mask(), width * self.k)
        base = self.im
        self.im = Image.new("RGBA", self.size, (0, 0, 0, 0))
        self.fill(silhouette, colour)
        self.im.alpha_composite(base)

    def rotated(self, degrees_ccw):
        """This drawing turned counter-clockwise about its centre, on a canvas that holds it."""
        im = self.im.rotate(degrees_ccw, resample=Image.BICUBIC, expand=True)
        c = Canvas(im.width / self.k, im.height / self.k, self.ss)
        c.size = im.size
        c.im = im
        return c

    def image(self):
        """The finished sprite at twice its point size."""
        w, h = round(self.w * CONTENT_SCALE), round(self.h * CONTENT_SCALE)
        # Reduced premultiplied, so transparent pixels bleed no colour into the edges.
        return self.im.convert("RGBa").resize((w, h), Image.LANCZOS).convert("RGBA")


def arc_points(cx, cy, rx, ry, a0, a1, n=32):
    """Points along an elliptical arc, angles in degrees, 0 = right, counter-clockwise up."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy - ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]
