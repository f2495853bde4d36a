"""Icons: the program icon (two pegs) and the help dialog's small pictures."""

import math

from .paint import Scene, ball, mix, rgb, smooth

RIM = (0.0, 0.0, 0.0, 0.8)


def app_icon(size):
    s = Scene(size, size)
    k = size / 32.0
    s.add(*ball(11.5 * k, 12.0 * k, 10.5 * k, rgb(0x1838C8), rim=RIM))
    s.add(*ball(20.5 * k, 20.0 * k, 10.5 * k, rgb(0xFF7A10), rim=RIM))
    return s.render(samples=5)


# A maskable icon is cut to any shape inside its square; what must show lies within this share of
# its size from the centre (the manifest's safe zone, a circle of 40%).
MASKABLE_SAFE_RADIUS = 0.4


def maskable_icon(size):
    """The two pegs of the program icon on the board's green, which fills the whole square: a home
    screen cuts it to a circle, a rounded square or a drop and the pegs stay whole in each."""
    board = rgb(0x1E5C5A)
    edge = rgb(0x10302F)
    c = size / 2.0

    def background(x, y):
        d = math.hypot(x - c, y - c) / (size * 0.71)
        return mix(board, edge, smooth(0.2, 1.0, d))

    s = Scene(size, size, background)
    # The pegs of app_icon span 16.5 of its 32 units from the centre; here they keep 0.33 of the size.
    k = size / 32.0 * 0.64
    s.add(*ball(c - 4.5 * k, c - 4.0 * k, 10.5 * k, rgb(0x1838C8), rim=RIM))
    s.add(*ball(c + 4.5 * k, c + 4.0 * k, 10.5 * k, rgb(0xFF7A10), rim=RIM))
    return s.render(samples=3)


def key_ball_icon(size, white):
    s = Scene(size, size)
    c = size / 2.0
    r = size * 0.34
    colour = rgb(0xF6F6F2) if white else rgb(0x1A1A1E)
    s.add(*ball(c, c, r, colour, ambient=0.55 if white else 0.45, rim=(0.25, 0.28, 0.3, 0.9) if white else RIM))
    return s.render(samples=5)


def pips_icon(count):
    """count red balls in a row across a 32 x 32 icon, like the level lamps on the board."""
    s = Scene(32, 32)
    # one size of ball in every icon, like the board's level lamps, so the rows compare at a glance
    r = 3.2
    step = 6.3
    # The help page puts each level's text a little right of its icon's left edge and level with
    # the icon's upper middle, so the balls start at the left edge and sit a little high; the
    # timer's five balls stand under their text and stay centred.
    x0 = 3.8
    y = 16.0 if count == 5 else 13.0
    for i in range(count):
        s.add(*ball(x0 + step * i, y, r, rgb(0xFF2A1A), gloss=1.0, ambient=0.55, rim=(0.35, 0.0, 0.0, 0.8)))
    return s.render(samples=5)
