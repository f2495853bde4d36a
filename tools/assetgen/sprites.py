"""The small keyed sprites: code pegs, key pegs, lamp, memo cross, feedback cell, slot cursor,
and the opaque strip that covers the hidden code."""

import math

from PIL import Image, ImageFilter

from . import layout
from .paint import Scene, ball, hole, mix, rgb

# What the pegs sit on: their soft edges are blended towards the colour of a board hole.
HOLE_DEPTH = rgb(0x0C3038)
BOARD = rgb(0x2A7F86)
PEG_BACKDROP = rgb(0x12404A)

# Code pegs by bitmap number: base colour, mark, mark ink. The colours step down in lightness
# as well as changing hue (white, yellow, orange, green, red, purple, blue, black), and every peg
# carries its own small mark, so the eight stay apart without full colour vision.
CODE_PEGS = {
    118: ("white", 0xF4F4F0, "dot", 0x18222A),
    116: ("yellow", 0xFFD81C, "vbar", 0x3A2400),
    113: ("orange", 0xFFA42C, "x", 0x2A0A00),
    117: ("green", 0x0E7426, "plus", 0xD8FFD0),
    114: ("red", 0xF42830, "hbar", 0xFFD0C8),
    130: ("purple", 0x5E1896, "triangle", 0xF0D0FF),
    115: ("blue", 0x10289A, "diamond", 0xD0E0FF),
    131: ("black", 0x141418, "ring", 0xC8CCD4),
}

# The orange peg keeps one pixel of a colour that truncates to the key, among the transparent
# pixels of its lower-left corner: it is transparent like its neighbours.
ORANGE_NEAR_KEY = {(3, 12): (0xF8, 0x39, 0xC6)}

MARKS = {
    "dot": [".##.", "####", "####", ".##."],
    "ring": [".##.", "#..#", "#..#", ".##."],
    "hbar": ["....", "####", "####", "...."],
    "vbar": [".##.", ".##.", ".##.", ".##."],
    "plus": ["..#..", "..#..", "#####", "..#..", "..#.."],
    "x": ["#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    "triangle": ["..#..", ".###.", "#####"],
    "diamond": ["..#..", ".#.#.", "#...#", ".#.#.", "..#.."],
}

PEG_CENTRE = (7.0, 6.5)
PEG_RADIUS = 6.45


def _stamp_mark(image, mark, ink, strength=0.8):
    """Prints a mark in the middle of a peg, a little below its highlight."""
    rows = MARKS[mark]
    mw, mh = len(rows[0]), len(rows)
    x0 = int(round(PEG_CENTRE[0] + 0.5 - mw / 2.0))
    y0 = int(round(PEG_CENTRE[1] + 0.5 - mh / 2.0 + 0.5))
    px = image.load()
    ink = rgb(ink)
    for dy, row in enumerate(rows):
        for dx, cell in enumerate(row):
            if cell != "#":
                continue
            r, g, b, a = px[x0 + dx, y0 + dy]
            base = (r / 255.0, g / 255.0, b / 255.0, 1.0)
            c = mix(base, ink, strength)
            px[x0 + dx, y0 + dy] = tuple(int(round(v * 255)) for v in c[:3]) + (a,)


def code_peg(number):
    name, colour, mark, ink = CODE_PEGS[number]
    scene = Scene(layout.PEG_W, layout.PEG_H)
    rim = mix(rgb(colour), rgb(0x000000), 0.6)
    scene.add(*ball(PEG_CENTRE[0], PEG_CENTRE[1], PEG_RADIUS, rgb(colour), ambient=0.5, rim=(rim[0], rim[1], rim[2], 0.6)))
    image = scene.render(samples=5, backdrop=PEG_BACKDROP)
    image = _threshold(image)
    _stamp_mark(image, mark, ink)
    return image


def _threshold(image, level=128):
    """Keyed pictures are all or nothing: a pixel is either drawn or left out."""
    px = image.load()
    w, h = image.size
    for y in range(h):
        for x in range(w):
            r, g, b, a = px[x, y]
            px[x, y] = (r, g, b, 255) if a >= level else (0, 0, 0, 0)
    return image


def key_peg(white):
    scene = Scene(layout.KEY_SIZE, layout.KEY_SIZE)
    if white:
        scene.add(*ball(3.5, 3.5, 3.45, rgb(0xF8F8F4), gloss=0.6, ambient=0.55, rim=(0.32, 0.36, 0.38, 0.9)))
    else:
        scene.add(*ball(3.5, 3.5, 3.45, rgb(0x1A1A1E), gloss=1.0, ambient=0.5, rim=(0.0, 0.0, 0.0, 1.0)))
    return _threshold(scene.render(samples=6, backdrop=BOARD))


def lamp():
    """A small glowing red ball: the level pips, the timed-mode lamp and the palette cursor."""
    scene = Scene(8, 8)
    scene.add(*ball(4.0, 4.0, 3.95, rgb(0xFF2A1A), gloss=1.0, ambient=0.55, rim=(0.35, 0.0, 0.0, 0.8)))
    return _threshold(scene.render(samples=6, backdrop=HOLE_DEPTH))


def mark_cross():
    """The third memo mark: a thick red cross with a dark edge."""
    art = [
        "oo...oo",
        "oXo.oXo",
        ".oXoXo.",
        "..oXo..",
        ".oXoXo.",
        "oXo.oXo",
        "oo...oo",
    ]
    return _pixel_art(art, {"X": (0xF0, 0x28, 0x20), "o": (0x9A, 0x10, 0x10)})


def slot_cursor():
    """Four arrowheads pointing at the slot: red above and below, pale green left and right."""
    art = [
        "....rRRRRRr....",
        ".....rRRRr.....",
        "......rRr......",
        ".......r.......",
        "g.............g",
        "Gg...........gG",
        "GGg.........gGG",
        "GGGg.......gGGG",
        "GGg.........gGG",
        "Gg...........gG",
        "g......r......g",
        "......rRr......",
        ".....rRRRr.....",
        "....rRRRRRr....",
    ]
    return _pixel_art(art, {"R": (0xFF, 0x30, 0x28), "r": (0x8C, 0x00, 0x00),
                            "G": (0xB4, 0xFF, 0xA8), "g": (0x1C, 0x6A, 0x24)})


def _pixel_art(art, colours):
    w, h = len(art[0]), len(art)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    px = img.load()
    for y, row in enumerate(art):
        for x, cell in enumerate(row):
            if cell in colours:
                px[x, y] = colours[cell] + (255,)
    return img


CELL_PLATE = (0x15505A, 0x3A9098, 0x0C363E)  # face, lit edge, shaded edge
CELL_HOLE = [
    ".ab.",
    "abcc",
    "bccd",
    ".cd.",
]
CELL_HOLE_COLOURS = {"a": (0x06, 0x1C, 0x22), "b": (0x09, 0x24, 0x2B), "c": (0x0E, 0x30, 0x38), "d": (0x1A, 0x48, 0x50)}


def _hex(c):
    return ((c >> 16) & 255, (c >> 8) & 255, c & 255)


def feedback_cell_pixels():
    """The cell as {(x, y): (r, g, b)}: a small plate with a hole at each key peg place.

    The holes are centred where the 7 x 7 key pegs land, (x - 2, y - 2) + 3 and so on, which puts
    them in the plate's corners; the plate's own corners are cut round them.
    """
    w, h = layout.CELL_W, layout.CELL_H
    face, lit, shade = (_hex(c) for c in CELL_PLATE)
    out = {}
    for y in range(h):
        for x in range(w):
            if (x in (0, w - 1)) and (y in (0, h - 1)):
                continue
            c = face
            if x == w - 1 or y == h - 1:
                c = lit
            elif x == 0 or y == 0:
                c = shade
            out[(x, y)] = c
    for dx, dy in layout.KEY_PLACES:
        x0, y0 = dx + 2, dy + 2
        for j, row in enumerate(CELL_HOLE):
            for i, cell in enumerate(row):
                if cell != "." and 0 <= x0 + i < w and 0 <= y0 + j < h:
                    out[(x0 + i, y0 + j)] = CELL_HOLE_COLOURS[cell]
    return out


def feedback_cell():
    img = Image.new("RGBA", (layout.CELL_W, layout.CELL_H), (0, 0, 0, 0))
    for (x, y), c in feedback_cell_pixels().items():
        img.putpixel((x, y), c + (255,))
    return img


def code_cover():
    """A frosted strip over the hidden code: four blurred coloured pegs behind clouded glass."""
    w, h = layout.COVER_W, layout.COVER_H
    scene = Scene(w, h, background=lambda x, y: mix(rgb(0x1C6670), rgb(0x124852), y / h))
    colours = [0xD81820, 0xFFD81C, 0x1838C8, 0x1FA838]
    for i, c in enumerate(colours):
        scene.add(*hole(7.0 + 20 * i, 6.5, 6.2, 5.8, rgb(0x0A2A32), BOARD))
        scene.add(*ball(7.0 + 20 * i, 6.5, 6.0, rgb(c)))
    sharp = scene.render(samples=3)
    big = Image.new("RGBA", (w + 8, h + 8))
    big.paste(sharp, (4, 4))
    # repeat the edges outward so the blur does not darken the border
    for x in range(w + 8):
        for y in range(4):
            big.putpixel((x, y), big.getpixel((x, 4)) if 4 <= x < w + 4 else sharp.getpixel((0 if x < 4 else w - 1, 0)))
            big.putpixel((x, h + 7 - y), big.getpixel((x, h + 3)) if 4 <= x < w + 4 else sharp.getpixel((0 if x < 4 else w - 1, h - 1)))
    for y in range(h + 8):
        for x in range(4):
            big.putpixel((x, y), big.getpixel((4, y)))
            big.putpixel((w + 7 - x, y), big.getpixel((w + 3, y)))
    blurred = big.filter(ImageFilter.GaussianBlur(2.2)).crop((4, 4, w + 4, h + 4))
    px = blurred.load()
    frost = (0.72, 0.90, 0.92)
    for y in range(h):
        for x in range(w):
            r, g, b, a = px[x, y]
            t = 0.30 + 0.10 * math.sin((x * 0.35) + y * 0.2) ** 2
            c = [r / 255.0 * (1 - t) + frost[i] * t for i, (r) in enumerate((r, g, b))]
            if y == 0 or x == 0:
                c = [v + (1 - v) * 0.35 for v in c]
            if y == h - 1 or x == w - 1:
                c = [v * 0.6 for v in c]
            px[x, y] = tuple(int(round(v * 255)) for v in c) + (255,)
    return blurred
