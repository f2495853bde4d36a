"""The game board (177 x 222) and the title picture made from it."""

import math

from PIL import ImageFilter

from . import layout, pixel_font, sprites
from .paint import Scene, TextMask, ball, hole, mix, rgb, rounded_box, smooth, FONT_CONDENSED_BOLD

TOP = rgb(0x2F8E94)
BOTTOM = rgb(0x1D6670)
PANEL = rgb(0x3AA0A4)
PANEL_LOW = rgb(0x2D8A90)
TRAY = rgb(0x237279)
TRAY_LOW = rgb(0x1A5C64)
DEPTH = rgb(0x0C3038)
LIGHT_PANEL = rgb(0xD4F2EE)
DARK_BOX = rgb(0x082028)
LABEL = (0xD8, 0xF8, 0xF2, 255)
LABEL_SHADOW = (0x0A, 0x2C, 0x32, 255)

BOARD_W, BOARD_H = 177, 222


def _grain(x, y):
    """A fixed, faint texture so the board does not look like flat plastic."""
    v = math.sin(x * 12.9898 + y * 78.233) * 43758.5453
    return (v - math.floor(v)) - 0.5


def _background(x, y):
    c = mix(TOP, BOTTOM, y / BOARD_H)
    k = 1.0 + 0.035 * _grain(int(x), int(y))
    return (c[0] * k, c[1] * k, c[2] * k, 1.0)


def _vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, min(1.0, max(0.0, (y - y0) / (y1 - y0))))


def _peg_hole(scene, x, y):
    scene.add(*hole(x + 7.0, y + 6.5, 6.1, 5.7, DEPTH, PANEL))


def board_scene():
    s = Scene(BOARD_W, BOARD_H, _background)
    # the three panels along the top
    s.add(*rounded_box(1, 1, 25, 42, 3, _vertical(PANEL, PANEL_LOW, 1, 42), bevel=0.28))
    s.add(*rounded_box(27, 1, 110, 42, 3, _vertical(PANEL, PANEL_LOW, 1, 42), bevel=0.28))
    s.add(*rounded_box(112, 1, 176, 42, 3, _vertical(PANEL, PANEL_LOW, 1, 42), bevel=0.28))
    # the tray of guess rows and the palette column
    s.add(*rounded_box(3, 44, 131, 211, 4, _vertical(TRAY, TRAY_LOW, 44, 211), bevel=0.22, inset=True))
    s.add(*rounded_box(140, 44, 176, 183, 3, _vertical(PANEL, PANEL_LOW, 44, 183), bevel=0.28))
    # soft-key strip
    s.add(*rounded_box(0, 211, 177, 222, 0, _vertical(rgb(0x16525A), rgb(0x0E3C44), 211, 222)))
    s.add(*rounded_box(1, 212, 24, 220, 2, rgb(0x215F68), bevel=0.25))
    s.add(*rounded_box(155, 212, 176, 220, 2, rgb(0x215F68), bevel=0.25))

    # level column: four lamp holes; the timed-mode lamp hole
    for i in range(4):
        y = layout.LEVEL_PIP_Y + layout.LEVEL_PIP_STEP * i
        s.add(*hole(layout.LEVEL_PIP_X + 4.0, y + 4.0, 3.4, 3.4, DEPTH, PANEL))
    lx, ly = layout.TIMED_LAMP
    s.add(*hole(lx + 4.0, ly + 4.0, 3.4, 3.4, DEPTH, PANEL))

    # number panels: light behind the black bonus and credit, dark behind the white score
    bx0, by0, bx1, by1 = layout.digit_box(layout.BONUS_AT, layout.BONUS_DIGITS)
    s.add(*rounded_box(bx0 - 2.5, by0 - 2, bx1 + 2.5, by1 + 1.6, 2, LIGHT_PANEL, bevel=0.35, inset=True))
    cx0, cy0, cx1, cy1 = layout.digit_box(layout.CREDIT_AT, layout.CREDIT_DIGITS)
    s.add(*rounded_box(cx0 - 2.5, cy0 - 2, cx1 + 2.5, cy1 + 2, 2, LIGHT_PANEL, bevel=0.35, inset=True))
    sx0, sy0, sx1, sy1 = layout.digit_box(layout.SCORE_AT, layout.SCORE_DIGITS)
    s.add(*rounded_box(sx0 - 3, sy0 - 3, sx1 + 3, sy1 + 3, 2, DARK_BOX, bevel=0.3, inset=True))

    # hidden code row (under the cover), the ten guess rows, the palette column
    for i in range(4):
        _peg_hole(s, layout.HIDDEN_X + layout.SLOT_STEP * i, layout.HIDDEN_Y)
    for x, y in layout.slot_positions():
        _peg_hole(s, x, y)
    for x, y in layout.palette_positions():
        _peg_hole(s, x, y)
    # beside each colour: a socket for the palette cursor and a spot for the memo mark
    for i in range(8):
        cy = layout.PALETTE_CURSOR_Y - layout.PALETTE_STEP * i
        s.add(*hole(layout.PALETTE_CURSOR_X + 4.0, cy + 4.0, 2.2, 2.2, DEPTH, PANEL, rim=0.8))
        my = layout.MARK_Y - layout.PALETTE_STEP * i
        s.add(*hole(layout.MARK_X + 3.5, my + 3.5, 3.0, 3.0, rgb(0x2A8288), PANEL, rim=0.9))

    return s


def _cell_holes(img):
    """The four small holes right of the bottom row: the seat of the first feedback cell."""
    x0, y0 = layout.CELL_X[0], layout.CELL_Y[0]
    for (x, y), c in sprites.feedback_cell_pixels().items():
        img.putpixel((x0 + x, y0 + y), c + (255,))


def _labels(img):
    d = pixel_font.draw_text
    d(img, 7, 10, "LEVEL", LABEL, LABEL_SHADOW, downwards=True)
    d(img, 31, 9, "BONUS", LABEL, LABEL_SHADOW)
    d(img, 31, 31, "CREDIT", LABEL, LABEL_SHADOW)
    d(img, 117, 9, "CRAZY", LABEL, LABEL_SHADOW)
    d(img, 120, 31, "SCORE", LABEL, LABEL_SHADOW)
    d(img, 4, 214, "BACK", LABEL, LABEL_SHADOW)
    d(img, 161, 214, "OK", LABEL, LABEL_SHADOW)
    # the name pressed into the free corner under the palette
    name = "COLVANTA"
    x = 134 + (42 - pixel_font.text_width(name)) // 2
    d(img, x, 196, name, (0x4C, 0xA8, 0xAE, 255), (0x14, 0x4C, 0x54, 255))


def board():
    img = board_scene().render(samples=4)
    _cell_holes(img)
    _labels(img)
    return img


# ---- title --------------------------------------------------------------------------------

LETTER_COLOURS = [0xE82020, 0xFF8A10, 0xFFD820, 0x2CC040, 0x2C5CFF, 0xA040E0, 0xF4F4F0, 0xE82020]


def title(board_image):
    """The board faded, the name across the top in peg colours, the menu area kept calm."""
    w, h = layout.SCREEN_W, layout.SCREEN_H
    crop = board_image.crop((0, 0, w, h)).convert("RGB")
    base = crop.filter(ImageFilter.GaussianBlur(1.2))
    soft = crop.filter(ImageFilter.GaussianBlur(3.5)).load()
    px = base.load()
    shade = (0.05, 0.17, 0.20)
    for y in range(h):
        for x in range(w):
            # the top, behind the name, is blurred further so the panels there fade away
            top_blur = 1.0 - smooth(50, 66, y)
            r, g, b = (int(round(c0 * (1 - top_blur) + c1 * top_blur)) for c0, c1 in zip(px[x, y], soft[x, y]))
            # calmer (darker, flatter) where the menus stand
            mx = max(0.0, max(30 - x, x - 152) / 14.0)
            my = max(0.0, max(64 - y, y - 214) / 14.0)
            calm = 1.0 - min(1.0, math.hypot(mx, my))
            # the name across the top needs a quieter ground than the panels give
            top = 1.0 - smooth(56, 70, y)
            t = 0.52 + 0.22 * calm + 0.18 * top
            px[x, y] = tuple(int(round(c * (1 - t) + s * 255 * t)) for c, s in zip((r, g, b), shade))
    scene = Scene(w, h, lambda x, y: (px[int(x), int(y)][0] / 255.0, px[int(x), int(y)][1] / 255.0,
                                      px[int(x), int(y)][2] / 255.0, 1.0))
    word = "COLVANTA"
    size = 30
    masks = [TextMask(ch, FONT_CONDENSED_BOLD, size, samples=4, stroke=2) for ch in word]
    gap = 0.5
    total = sum(m.width() for m in masks) + gap * (len(word) - 1)
    pen = (w - total) / 2.0
    top = 14
    for m, colour in zip(masks, LETTER_COLOURS):
        base_c = rgb(colour)
        ink_top, ink_h = top, m.height()

        def fill(x, y, base_c=base_c, ink_top=ink_top, ink_h=ink_h):
            t = (y - ink_top) / ink_h
            light = mix(base_c, (1, 1, 1, 1), 0.55) if t < 0.45 else base_c
            c = mix(light, base_c, min(1.0, t / 0.45)) if t < 0.45 else mix(base_c, mix(base_c, (0, 0, 0, 1), 0.45), (t - 0.45) / 0.55)
            return c

        # drop shadow first, then the letter with its dark outline
        scene.add(*m.shape(pen + 1.5, top + 2.0, (0.0, 0.05, 0.07, 0.55), (0.0, 0.05, 0.07, 0.55)))
        scene.add(*m.shape(pen, top, fill, rgb(0x061A20)))
        pen += m.width() + gap
    # four pegs in a row under the name
    for i, c in enumerate([0xD81820, 0xFFD81C, 0x1838C8, 0x1FA838]):
        scene.add(*ball(70.5 + 12 * i, 57.0, 4.3, rgb(c), rim=(0.0, 0.0, 0.0, 0.5)))
    img = scene.render(samples=3)
    tw = pixel_font.text_width("BRENHOLT")
    pixel_font.draw_text(img, (w - tw) // 2, 213, "BRENHOLT", (0x9C, 0xD4, 0xD0, 255), LABEL_SHADOW)
    return img
