"""Menu pictures, the menu cursor and the two banners.

A menu picture is its lines painted on the key colour: a coloured ball where the cursor lands and
a white caption. The captions carry a dark outline, so the soft edge of every letter blends into
that outline and never into the key colour.
"""


from . import layout
from .paint import Scene, TextMask, ball, mix, rgb, rounded_box, FONT_BOLD

LINE_STEP = 20
CURSOR_W, CURSOR_H = 96, 15
# the ball of the cursor within its 96 x 15 cell; each menu line has its own ball right under it
CURSOR_BALL = (6.5, 7.0, 6.0)
LINE_BALL_RADIUS = 5.6

OUTLINE = rgb(0x06181E)
CAPTION = rgb(0xFFFFFF)
CRAZY_RED = rgb(0xA01010)
CRAZY_OUTLINE = rgb(0xFFE4DC)

# number: (width, height, cursor offset from the picture corner, lines)
MENUS = {
    127: (100, 121, (5, 3), ["New Game", "Last Game", "HighScores", "Help", "About", "Quit Game"]),
    128: (107, 140, (5, 3), ["Challenge", "Very Easy", "Easy", "Medium", "Hard", "Crazy Game", "Exit"]),
    129: (91, 120, (3, 3), ["Continue", "Sound", "Help", "Solution", "Restart", "End Game"]),
    147: (107, 120, (5, 3), ["Challenge", "Very Easy", "Easy", "Medium", "Hard", "Exit"]),
    148: (92, 40, (5, 3), ["Sound", "No Sound"]),
}

BALL_COLOURS = [0xE82020, 0xFF8A10, 0xFFD820, 0x2CC040, 0x3C6CFF, 0xA040E0, 0xF0F0EC]


def _threshold(image, level=128):
    px = image.load()
    w, h = image.size
    for y in range(h):
        for x in range(w):
            r, g, b, a = px[x, y]
            px[x, y] = (r, g, b, 255) if a >= level else (0, 0, 0, 0)
    return image


def menu_picture(number):
    width, height, (cx, cy), lines = MENUS[number]
    scene = Scene(width, height)
    bx, by, _ = CURSOR_BALL
    for i, text in enumerate(lines):
        x, y = cx + bx, cy + by + LINE_STEP * i
        colour = rgb(BALL_COLOURS[i % len(BALL_COLOURS)])
        scene.add(*ball(x, y, LINE_BALL_RADIUS, colour, rim=(OUTLINE[0], OUTLINE[1], OUTLINE[2], 0.9)))
        mask = TextMask(text, FONT_BOLD, 11, samples=4, stroke=1)
        left = cx + 17
        top = y - 4.0
        if text == "Crazy Game":
            scene.add(*mask.shape(left, top, CRAZY_RED, CRAZY_OUTLINE))
        else:
            scene.add(*mask.shape(left, top, CAPTION, OUTLINE))
    return _threshold(scene.render(samples=4, backdrop=OUTLINE))


def menu_cursor():
    """A dark blue ball at the left end of a dotted underline."""
    scene = Scene(CURSOR_W, CURSOR_H)
    bx, by, r = CURSOR_BALL
    scene.add(*ball(bx, by, r, rgb(0x10208C), gloss=1.0, rim=(0.0, 0.0, 0.1, 1.0)))
    img = _threshold(scene.render(samples=5, backdrop=OUTLINE))
    px = img.load()
    # the dotted underline: pale dots with a dark foot, so they show on any part of the title
    for x in range(15, CURSOR_W - 1, 3):
        px[x, 13] = (0xB8, 0xF0, 0xFF, 255)
        px[x + 1, 13] = (0xB8, 0xF0, 0xFF, 255)
        px[x, 14] = (0x06, 0x18, 0x1E, 255)
        px[x + 1, 14] = (0x06, 0x18, 0x1E, 255)
    return img


def banner(text):
    """Red capitals on white in a red frame; every pixel is opaque.

    The bitmap is 87 columns wide but the game draws only its first 86 (layout.BANNER_W), so the
    frame closes on the last drawn column; the one column never shown repeats that edge.
    """
    w, h = 87, 14
    drawn = layout.BANNER_W
    scene = Scene(w, h, lambda x, y: (1.0, 1.0, 1.0, 1.0))
    red = rgb(0xD01018)
    frame = rounded_box(0, 0, drawn, h, 0, (1, 1, 1, 1), edge=red)
    scene.add(*frame)
    inner = rounded_box(1, 1, drawn - 1, h - 1, 0, (1, 1, 1, 1), edge=mix(red, (1, 1, 1, 1), 0.55))
    scene.add(*inner)
    mask = TextMask(text, FONT_BOLD, 10, samples=4, spacing=1)
    left = (drawn - mask.width()) / 2.0
    top = (h - mask.height()) / 2.0
    scene.add(*mask.shape(round(left), round(top), red))
    image = scene.render(samples=4)
    px = image.load()
    for y in range(h):
        for x in range(drawn, w):
            px[x, y] = px[drawn - 1, y]
    return image
