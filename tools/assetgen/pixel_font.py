"""Our own five-pixel-high capitals for the small labels printed on the board.

At this size a hand-set pixel letter reads far better than a scaled outline font, and it matches
the game's own five-pixel digits.
"""

GLYPHS = {
    "A": [".##.", "#..#", "####", "#..#", "#..#"],
    "B": ["###.", "#..#", "###.", "#..#", "###."],
    "C": [".###", "#...", "#...", "#...", ".###"],
    "D": ["###.", "#..#", "#..#", "#..#", "###."],
    "E": ["####", "#...", "###.", "#...", "####"],
    "F": ["####", "#...", "###.", "#...", "#..."],
    "G": [".###", "#...", "#.##", "#..#", ".###"],
    "H": ["#..#", "#..#", "####", "#..#", "#..#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"],
    "J": ["..##", "...#", "...#", "#..#", ".##."],
    "K": ["#..#", "#.#.", "##..", "#.#.", "#..#"],
    "L": ["#...", "#...", "#...", "#...", "####"],
    "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#"],
    "N": ["#..#", "##.#", "#.##", "#..#", "#..#"],
    "O": [".##.", "#..#", "#..#", "#..#", ".##."],
    "P": ["###.", "#..#", "###.", "#...", "#..."],
    "Q": [".##.", "#..#", "#..#", "#.##", ".###"],
    "R": ["###.", "#..#", "###.", "#.#.", "#..#"],
    "S": [".###", "#...", ".##.", "...#", "###."],
    "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#..#", "#..#", "#..#", "#..#", ".##."],
    "V": ["#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#.#.#", "##.##", "#...#"],
    "X": ["#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    "Y": ["#...#", ".#.#.", "..#..", "..#..", "..#.."],
    "Z": ["####", "...#", ".##.", "#...", "####"],
    "0": [".##.", "#..#", "#..#", "#..#", ".##."],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###.", "...#", ".##.", "#...", "####"],
    "3": ["###.", "...#", ".##.", "...#", "###."],
    "4": ["#..#", "#..#", "####", "...#", "...#"],
    "5": ["####", "#...", "###.", "...#", "###."],
    "6": [".##.", "#...", "###.", "#..#", ".##."],
    "7": ["####", "...#", "..#.", ".#..", ".#.."],
    "8": [".##.", "#..#", ".##.", "#..#", ".##."],
    "9": [".##.", "#..#", ".###", "...#", ".##."],
    ".": [".", ".", ".", ".", "#"],
    "/": ["...#", "..#.", ".#..", ".#..", "#..."],
    "-": ["...", "...", "###", "...", "..."],
    " ": ["..", "..", "..", "..", ".."],
}

HEIGHT = 5


def text_width(text, spacing=1):
    return sum(len(GLYPHS[ch][0]) for ch in text) + spacing * (len(text) - 1)


def text_pixels(text, spacing=1):
    """Set pixels of the text as (dx, dy), origin at the top left of the first letter."""
    pixels = []
    pen = 0
    for ch in text:
        glyph = GLYPHS[ch]
        for dy, row in enumerate(glyph):
            for dx, cell in enumerate(row):
                if cell == "#":
                    pixels.append((pen + dx, dy))
        pen += len(glyph[0]) + spacing
    return pixels


def draw_text(image, x, y, text, colour, shadow=None, spacing=1, downwards=False):
    """Writes text into an RGBA image; shadow: colour of a copy one pixel down and right.

    downwards: the text turned a quarter clockwise, read from top to bottom; (x, y) is then the
    top-right corner of the first letter.
    """
    px = image.load()
    w, h = image.size
    points = text_pixels(text, spacing)
    if downwards:
        points = [(-dy, dx) for dx, dy in points]
    layers = ([(1, 1, shadow)] if shadow else []) + [(0, 0, colour)]
    for ox, oy, c in layers:
        for dx, dy in points:
            X, Y = x + dx + ox, y + dy + oy
            if 0 <= X < w and 0 <= Y < h:
                px[X, Y] = c
