"""A tiny supersampling painter: pictures are scenes of shapes evaluated at sample points.

Each shape is a function (x, y, under) -> colour that returns the colour at a sample point given
what lies under it; the scene averages the samples of every pixel. Colours are (r, g, b, a) floats
from 0 to 1 with straight alpha. Everything is computed from code; nothing is read but the system
font used for lettering.
"""

import math

from PIL import Image, ImageDraw, ImageFont

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_CONDENSED_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
FONT_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_CONDENSED = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"

CLEAR = (0.0, 0.0, 0.0, 0.0)


def rgb(hex_colour, alpha=1.0):
    """(r, g, b, a) floats from 0xRRGGBB."""
    return (((hex_colour >> 16) & 255) / 255.0, ((hex_colour >> 8) & 255) / 255.0, (hex_colour & 255) / 255.0, alpha)


def mix(a, b, t):
    """Linear blend from a (t = 0) to b (t = 1), alpha included."""
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def over(top, under):
    """Straight-alpha 'top over under'."""
    ta = top[3]
    if ta >= 1.0:
        return top
    if ta <= 0.0:
        return under
    ua = under[3] * (1.0 - ta)
    a = ta + ua
    return (
        (top[0] * ta + under[0] * ua) / a,
        (top[1] * ta + under[1] * ua) / a,
        (top[2] * ta + under[2] * ua) / a,
        a,
    )


def scale(c, k):
    """Colour made lighter (k > 1) or darker (k < 1), clamped."""
    return (min(1.0, c[0] * k), min(1.0, c[1] * k), min(1.0, c[2] * k), c[3])


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def smooth(edge0, edge1, v):
    t = clamp01((v - edge0) / (edge1 - edge0))
    return t * t * (3 - 2 * t)


class Scene:
    """A picture of width x height pixels: a background and shapes, each inside a box."""

    def __init__(self, width, height, background=None):
        self.width = width
        self.height = height
        self.background = background or (lambda x, y: CLEAR)
        self.shapes = []

    def add(self, box, shape):
        """box: (x0, y0, x1, y1) in pixels, outside which the shape changes nothing."""
        self.shapes.append((box, shape))

    def render(self, samples=4, backdrop=None):
        """RGBA image. backdrop: colour assumed behind partly covered pixels of a keyed picture,
        so that the edges of shapes blend into what the game draws them on."""
        w, h, n = self.width, self.height, samples
        offsets = [(i + 0.5) / n for i in range(n)]
        buckets = [[[] for _ in range(w)] for _ in range(h)]
        for box, shape in self.shapes:
            x0, y0, x1, y1 = box
            for y in range(max(0, int(math.floor(y0))), min(h, int(math.ceil(y1)) + 1)):
                row = buckets[y]
                for x in range(max(0, int(math.floor(x0))), min(w, int(math.ceil(x1)) + 1)):
                    row[x].append(shape)
        out = []
        for y in range(h):
            for x in range(w):
                shapes = buckets[y][x]
                acc = [0.0, 0.0, 0.0, 0.0]
                for oy in offsets:
                    for ox in offsets:
                        sx, sy = x + ox, y + oy
                        c = self.background(sx, sy)
                        for shape in shapes:
                            c = shape(sx, sy, c)
                        a = c[3]
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
                count = n * n
                a = acc[3] / count
                if a <= 0.0:
                    out.append((0, 0, 0, 0))
                    continue
                if backdrop is not None and a < 1.0:
                    col = [acc[i] / count + (1.0 - a) * backdrop[i] for i in range(3)]
                    out.append(tuple(int(round(clamp01(v) * 255)) for v in col) + (int(round(a * 255)),))
                else:
                    out.append(tuple(int(round(clamp01(acc[i] / acc[3]) * 255)) for i in range(3)) + (int(round(a * 255)),))
        img = Image.new("RGBA", (w, h))
        img.putdata(out)
        return img


# ---- shapes ---------------------------------------------------------------------------------

LIGHT = (-0.45, -0.6, 0.66)  # light from the upper left, towards the viewer


def _normalise(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


LIGHT = _normalise(LIGHT)
HALF = _normalise((LIGHT[0], LIGHT[1], LIGHT[2] + 1.0))


def ball(cx, cy, r, colour, gloss=0.85, ambient=0.38, rim=None):
    """A glossy sphere seen from the front; rim: colour of a one-pixel dark edge line."""

    def shape(x, y, under):
        dx, dy = (x - cx) / r, (y - cy) / r
        d2 = dx * dx + dy * dy
        if d2 > 1.0:
            return under
        nz = math.sqrt(1.0 - d2)
        diffuse = max(0.0, dx * LIGHT[0] + dy * LIGHT[1] + nz * LIGHT[2])
        specular = max(0.0, dx * HALF[0] + dy * HALF[1] + nz * HALF[2]) ** 28 * gloss
        # light bounced from the board below keeps the lower edge from going black
        bounce = 0.18 * smooth(0.2, 1.0, dy) * nz
        k = ambient + (1.0 - ambient) * diffuse + bounce
        c = (colour[0] * k, colour[1] * k, colour[2] * k)
        c = tuple(v + (1.0 - v) * specular for v in c)
        out = (clamp01(c[0]), clamp01(c[1]), clamp01(c[2]), 1.0)
        if rim is not None:
            edge = smooth(0.72, 1.0, math.sqrt(d2))
            out = mix(out, rim, edge * rim[3])
            out = (out[0], out[1], out[2], 1.0)
        return out

    return (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1), shape


def hole(cx, cy, rx, ry, depth_colour, surface_colour, rim=0.9):
    """A round recess: dark inside, shadowed on its upper-left wall, lit on its lower-right lip."""

    def shape(x, y, under):
        dx, dy = (x - cx) / rx, (y - cy) / ry
        d = math.sqrt(dx * dx + dy * dy)
        if d > 1.0 + rim / min(rx, ry):
            return under
        facing = dx * LIGHT[0] + dy * LIGHT[1]  # > 0 on the side towards the light (upper left)
        if d <= 1.0:
            # the bottom lies in shade; the wall under the upper-left rim is darkest, the far
            # wall catches light
            wall = smooth(0.35, 1.0, d)
            k = 0.8 + 0.2 * (1.0 - d)
            k *= 1.0 - 0.35 * wall * clamp01(facing * 1.5)
            c = scale(depth_colour, k)
            c = mix(c, surface_colour, 0.55 * wall * clamp01(-facing * 1.5))
            return (c[0], c[1], c[2], 1.0)
        # the lip just outside the opening: lit at the lower right, shadowed at the upper left
        t = 1.0 - (d - 1.0) / (rim / min(rx, ry))
        if facing < 0:
            lit = mix(under, (1, 1, 1, 1), 0.45 * t * clamp01(-facing * 2.0))
        else:
            lit = mix(under, (0, 0, 0, 1), 0.4 * t * clamp01(facing * 2.0))
        return (lit[0], lit[1], lit[2], under[3] if under[3] > 0 else 1.0)

    pad = rim + 1
    return (cx - rx - pad, cy - ry - pad, cx + rx + pad, cy + ry + pad), shape


def rounded_box(x0, y0, x1, y1, radius, fill, edge=None, bevel=0.0, inset=False):
    """A rectangle with rounded corners from (x0, y0) to (x1, y1) (outer edges, in pixels).

    fill: colour or function (x, y) -> colour. bevel: strength of a one-pixel light/dark frame;
    raised boxes are lit at the top left, inset ones at the bottom right. edge: outline colour.
    """

    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0, (y1 - y0) / 2.0

    def inside_distance(x, y):
        # signed distance from the outline, positive inside
        qx = abs(x - cx) - (hx - radius)
        qy = abs(y - cy) - (hy - radius)
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
        return -outside

    def shape(x, y, under):
        d = inside_distance(x, y)
        if d < 0:
            return under
        c = fill(x, y) if callable(fill) else fill
        if bevel and d < 1.2:
            nearest = min((x - x0, 0), (y - y0, 0), (x1 - x, 1), (y1 - y, 1))
            light = (nearest[1] == 0) != inset
            c = mix(c, (1, 1, 1, 1) if light else (0, 0, 0, 1), bevel * (1.0 - d / 1.2) * 1.6)
        if edge is not None and d < 1.0:
            c = mix(c, edge, edge[3])
        return (c[0], c[1], c[2], 1.0) if c[3] > 0 else c

    return (x0 - 1, y0 - 1, x1 + 1, y1 + 1), shape


class TextMask:
    """Lettering from a TrueType font, sampled at sub-pixel points."""

    def __init__(self, text, font_path, size, samples=4, stroke=0, spacing=0):
        self.samples = samples
        font = ImageFont.truetype(font_path, size * samples)
        self.font = font
        widths = [font.getlength(ch) for ch in text]
        total = sum(widths) + spacing * samples * (len(text) - 1)
        ascent, descent = font.getmetrics()
        pad = stroke * samples + 2
        self.w = int(math.ceil(total)) + 2 * pad
        self.h = ascent + descent + 2 * pad
        fill = Image.new("L", (self.w, self.h))
        outline = Image.new("L", (self.w, self.h))
        df, do = ImageDraw.Draw(fill), ImageDraw.Draw(outline)
        pen = pad
        for ch, cw in zip(text, widths):
            df.text((pen, pad), ch, font=font, fill=255)
            if stroke:
                do.text((pen, pad), ch, font=font, fill=255, stroke_width=stroke * samples, stroke_fill=255)
            pen += cw + spacing * samples
        self.fill = fill
        self.outline = outline if stroke else fill
        box = fill.getbbox() or (0, 0, 1, 1)
        obox = self.outline.getbbox() or box
        self.pad = pad
        # ink box of the letters themselves, in pixels, relative to the origin used by place()
        self.ink = tuple(v / samples for v in box)
        self.outer = tuple(v / samples for v in obox)
        self.fill_px = fill.load()
        self.outline_px = self.outline.load()

    def width(self):
        return self.ink[2] - self.ink[0]

    def height(self):
        return self.ink[3] - self.ink[1]

    def shape(self, left, top, colour, outline_colour=None):
        """Places the ink's top-left corner at (left, top); colour may be a function (x, y)."""
        ox, oy = left - self.ink[0], top - self.ink[1]
        s = self.samples

        def sample(px, x, y):
            ix, iy = int((x - ox) * s), int((y - oy) * s)
            if 0 <= ix < self.w and 0 <= iy < self.h:
                return px[ix, iy] / 255.0
            return 0.0

        def shape(x, y, under):
            c = colour(x, y) if callable(colour) else colour
            a = sample(self.fill_px, x, y)
            if outline_colour is not None:
                o = sample(self.outline_px, x, y)
                under = over((outline_colour[0], outline_colour[1], outline_colour[2], outline_colour[3] * o), under)
            return over((c[0], c[1], c[2], c[3] * a), under)

        box = (ox + self.outer[0] - 1, oy + self.outer[1] - 1, ox + self.outer[2] + 1, oy + self.outer[3] + 1)
        return box, shape
