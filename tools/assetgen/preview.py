"""The contact sheet res/preview.png: every bitmap at 3x with its number, and two mock screens
(a game in play, the title with a menu) composed from the pictures as the game composes them."""

from PIL import Image, ImageDraw, ImageFont

from . import bitmap_file, layout
from .paint import FONT_BOLD

ZOOM = 3
NEUTRAL = (0x9A, 0x9A, 0x9A)
SHEET_INK = (0x20, 0x20, 0x20)

# The game's own 5 x 5 digit glyphs, so the mock shows numbers as play does.
DIGITS = [
    ["..##.", ".#..#", ".#..#", ".#..#", "..##."],
    [".##..", "..#..", "..#..", "..#..", ".###."],
    ["..##.", ".#..#", "...#.", "..#.#", ".####"],
    ["..##.", ".#..#", "...#.", ".#..#", "..##."],
    ["..##.", ".#.#.", "#..#.", "#####", "...#."],
    [".###.", ".#...", ".##..", "...#.", ".##.."],
    ["..##.", ".#...", ".###.", ".#..#", "..##."],
    [".####", ".#.#.", "...#.", "..#..", "..#.."],
    ["..##.", ".#..#", "..##.", ".#..#", "..##."],
    ["..##.", ".#..#", "..###", "....#", "..##."],
]


def keyed_rgba(picture):
    """The picture as the game sees it: every pixel that packs to the key is transparent."""
    img = Image.new("RGBA", (picture.width, picture.height))
    img.putdata([(0, 0, 0, 0) if bitmap_file.packs_to_key(picture.palette[i]) else picture.palette[i] + (255,)
                 for row in picture.indexes for i in row])
    return img


def _number(img, value, at, fmt, colour):
    px = img.load()
    for i, ch in enumerate(fmt % value):
        for dy, row in enumerate(DIGITS[int(ch)]):
            for dx, cell in enumerate(row):
                if cell == "#":
                    px[at[0] + 6 * i + dx, at[1] + dy] = colour


def mock_game(p):
    """A game at level 2 in timed mode, four rows played, the fifth being filled."""
    screen = p[104].to_image().crop((0, 0, layout.SCREEN_W, layout.SCREEN_H)).convert("RGBA")
    k = {n: keyed_rgba(pic) for n, pic in p.items()}
    pegs = [115, 118, 114, 116, 117, 113, 130, 131]  # by colour index
    rows = [[0, 1, 2, 3], [4, 5, 0, 2], [6, 7, 2, 1], [2, 0, 7, 5], [7, 2]]
    scores = [(1, 1), (0, 2), (1, 2), (2, 2), (0, 0)]
    for r, row in enumerate(rows):
        for i, colour in enumerate(row):
            screen.alpha_composite(k[pegs[colour]], (layout.SLOT_X + 20 * i, layout.ROW_Y[r]))
        cx, cy = layout.CELL_X[r], layout.CELL_Y[r]
        screen.alpha_composite(k[121], (cx, cy))
        blacks, whites = scores[r]
        for place in range(blacks + whites):
            dx, dy = layout.KEY_PLACES[place]
            screen.alpha_composite(k[119] if place < blacks else k[120], (cx + dx, cy + dy))
    used = set(rows[-1])
    for i in range(8):
        if i not in used:
            screen.alpha_composite(k[pegs[i]], (layout.PALETTE_X, layout.PALETTE_Y - 17 * i))
    for i, mark in [(1, 120), (3, 119), (6, 157)]:
        screen.alpha_composite(k[mark], (layout.MARK_X, layout.MARK_Y - 17 * i))
    screen.alpha_composite(k[111], (layout.PALETTE_CURSOR_X, layout.PALETTE_CURSOR_Y - 17 * 4))
    screen.alpha_composite(k[149], (30 + 20 * 2, layout.ROW_Y[4] - 1))
    for i in range(3):
        screen.alpha_composite(k[111], (layout.LEVEL_PIP_X, layout.LEVEL_PIP_Y - 8 * i))
    screen.alpha_composite(k[111], layout.TIMED_LAMP)
    screen.paste(p[122].to_image(), (layout.HIDDEN_X, layout.HIDDEN_Y))
    bar = ImageDraw.Draw(screen)
    bar.rectangle((31, 16, 31 + 2 * 13 - 1, 27), fill=(0xFF, 0x40, 0x40, 255))
    _number(screen, 4560, layout.SCORE_AT, "%06u", (255, 255, 255, 255))
    _number(screen, 76, layout.BONUS_AT, "%04u", (0, 0, 0, 255))
    _number(screen, 340, layout.CREDIT_AT, "%05u", (0, 0, 0, 255))
    return screen


def mock_finished(p):
    """The code revealed after a loss, with the game-over banner."""
    screen = p[104].to_image().crop((0, 0, layout.SCREEN_W, layout.SCREEN_H)).convert("RGBA")
    k = {n: keyed_rgba(pic) for n, pic in p.items()}
    for i, n in enumerate([113, 130, 116, 115]):
        screen.alpha_composite(k[n], (layout.HIDDEN_X + 20 * i, layout.HIDDEN_Y))
    for i in range(8):
        screen.alpha_composite(k[[115, 118, 114, 116, 117, 113, 130, 131][i]], (layout.PALETTE_X, layout.PALETTE_Y - 17 * i))
    screen.alpha_composite(k[111], (layout.PALETTE_CURSOR_X, layout.PALETTE_CURSOR_Y))
    screen.alpha_composite(k[111], (layout.LEVEL_PIP_X, layout.LEVEL_PIP_Y))
    screen.alpha_composite(k[154].crop((0, 0, 86, 14)), layout.BANNER_AT)
    _number(screen, 0, layout.SCORE_AT, "%06u", (255, 255, 255, 255))
    _number(screen, 0, layout.BONUS_AT, "%04u", (0, 0, 0, 255))
    _number(screen, 0, layout.CREDIT_AT, "%05u", (0, 0, 0, 255))
    return screen


def mock_menu(p, number, at, cursor_at, line):
    screen = p[123].to_image().convert("RGBA")
    k = {n: keyed_rgba(pic) for n, pic in p.items()}
    screen.alpha_composite(k[number], at)
    screen.alpha_composite(k[124].crop((0, 0, 96, 15)), (cursor_at[0], cursor_at[1] + 20 * line))
    return screen


def contact_sheet(pictures):
    font = ImageFont.truetype(FONT_BOLD, 14)
    mocks = [mock_game(pictures), mock_finished(pictures),
             mock_menu(pictures, 127, (35, 77), (40, 80), 2), mock_menu(pictures, 129, (44, 78), (47, 81), 3)]
    tiles = []
    for number, picture in pictures.items():
        tiles.append((number, keyed_rgba(picture)))
    pad = 16
    col_w = layout.SCREEN_W * ZOOM
    width = pad + 4 * (col_w + pad)
    # bitmaps flow in rows below the mocks
    x, y, row_h = pad, pad + layout.SCREEN_H * ZOOM + 2 * pad + 18, 0
    placed = []
    for number, img in tiles:
        w, h = img.width * ZOOM, img.height * ZOOM
        if x + w > width - pad:
            x, y, row_h = pad, y + row_h + 22 + pad, 0
        placed.append((number, img, x, y))
        x += max(w, 40) + pad
        row_h = max(row_h, h)
    height = y + row_h + 22 + pad
    sheet = Image.new("RGBA", (width, height), NEUTRAL + (255,))
    draw = ImageDraw.Draw(sheet)
    captions = ["game in play", "game lost", "title and main menu", "game menu"]
    for i, (mock, caption) in enumerate(zip(mocks, captions)):
        mx = pad + i * (col_w + pad)
        sheet.alpha_composite(mock.resize((col_w, layout.SCREEN_H * ZOOM), Image.NEAREST), (mx, pad + 18))
        draw.text((mx, pad), caption, font=font, fill=SHEET_INK)
    for number, img, x, y in placed:
        sheet.alpha_composite(img.resize((img.width * ZOOM, img.height * ZOOM), Image.NEAREST), (x, y + 18))
        draw.text((x, y), str(number), font=font, fill=SHEET_INK)
    return sheet.convert("RGB")
