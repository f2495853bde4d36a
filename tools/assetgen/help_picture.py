"""The help dialog's picture (140 x 104): the handset's keys and what each does in play."""


from . import sprites
from .paint import Scene, TextMask, ball, rgb, rounded_box, FONT_CONDENSED

W, H = 140, 104
PAPER = rgb(0xFFFFFF)
INK = rgb(0x0C2A30)
ARROW = rgb(0xE01818)
KEY_BODY = rgb(0xC8D8DA)
KEY_EDGE = rgb(0x50686C)
PAD = (70.0, 55.0, 21.0)  # centre and radius of the direction pad


def _triangle(points, colour):
    (ax, ay), (bx, by), (cx, cy) = points

    def side(px, py, x0, y0, x1, y1):
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)

    def shape(x, y, under):
        d1 = side(x, y, ax, ay, bx, by)
        d2 = side(x, y, bx, by, cx, cy)
        d3 = side(x, y, cx, cy, ax, ay)
        neg = d1 < 0 or d2 < 0 or d3 < 0
        pos = d1 > 0 or d2 > 0 or d3 > 0
        return under if (neg and pos) else colour

    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1), shape


def _arrow(scene, cx, cy, direction, size=5.0):
    """A solid red arrowhead centred on (cx, cy) pointing up, down, left or right."""
    dx, dy = {"up": (0, -1), "down": (0, 1), "left": (-1, 0), "right": (1, 0)}[direction]
    tip = (cx + dx * size, cy + dy * size)
    base = (cx - dx * size * 0.6, cy - dy * size * 0.6)
    px, py = -dy, dx
    a = (base[0] + px * size, base[1] + py * size)
    b = (base[0] - px * size, base[1] - py * size)
    scene.add(*_triangle([tip, a, b], ARROW))


def _text(scene, text, x, y, size=8, colour=INK, font=FONT_CONDENSED, centre=False, right=False):
    mask = TextMask(text, font, size, samples=4)
    if centre:
        x -= mask.width() / 2.0
    elif right:
        x -= mask.width()
    scene.add(*mask.shape(round(x), y, colour))
    return mask.width()


def help_picture():
    s = Scene(W, H, lambda x, y: PAPER)
    cx, cy, r = PAD
    # the two soft keys at the top corners, each with its role under it
    s.add(*rounded_box(3, 2, 29, 11, 4, KEY_BODY, edge=KEY_EDGE, bevel=0.2))
    s.add(*rounded_box(111, 2, 137, 11, 4, KEY_BODY, edge=KEY_EDGE, bevel=0.2))
    _text(s, "menu", 3, 14)
    _text(s, "pause", 3, 22)
    _text(s, "validate", 136, 14, right=True)
    _text(s, "the line", 136, 22, right=True)
    # the direction pad: a ring with four red arrows and a centre key
    s.add(*ball(cx, cy, r + 1.5, rgb(0x8AA2A6), gloss=0.25, ambient=0.7))
    s.add(*ball(cx, cy, r, KEY_BODY, gloss=0.35, ambient=0.75))
    s.add(*ball(cx, cy, 8.5, rgb(0xE8F0F0), gloss=0.3, ambient=0.8, rim=(0.3, 0.4, 0.42, 0.8)))
    _arrow(s, cx, cy - 14.5, "up")
    _arrow(s, cx, cy + 14.5, "down")
    _arrow(s, cx - 14.5, cy, "left")
    _arrow(s, cx + 14.5, cy, "right")
    # up and down change the piece: small arrows, the words, and a green peg with the lamp
    _arrow(s, 6, 40, "up", 2.6)
    _arrow(s, 6, 49, "down", 2.6)
    _text(s, "change", 11, 37)
    _text(s, "the piece", 11, 45)
    # the centre places the piece: a yellow peg in the slot cursor
    _text(s, "validate", 136, 37, right=True)
    _text(s, "a piece", 136, 45, right=True)
    # left and right move between the squares
    half = _text(s, "move between", cx, 84, centre=True) / 2.0
    _text(s, "the squares", cx, 92, centre=True)
    _arrow(s, cx - half - 5, 92, "left", 2.6)
    _arrow(s, cx + half + 5, 92, "right", 2.6)
    img = s.render(samples=4).convert("RGBA")
    img.alpha_composite(sprites.code_peg(117), (12, 59))
    img.alpha_composite(sprites.lamp(), (29, 62))
    img.alpha_composite(sprites.code_peg(116), (113, 60))
    img.alpha_composite(sprites.slot_cursor(), (112, 59))
    return img
