"""Where the game screen draws: the board picture is painted to fit these places exactly."""

PEG_W, PEG_H = 14, 13
SLOT_X, SLOT_STEP = 31, 20
ROW_Y = [196, 180, 163, 146, 130, 113, 96, 80, 63, 47]  # row 0 is the bottom row

CELL_W, CELL_H = 14, 11
CELL_X = [112 if i % 2 == 0 else 8 for i in range(10)]
CELL_Y = [195, 179, 162, 146, 129, 112, 95, 79, 62, 46]
KEY_PLACES = [(-2, 6), (8, 6), (-2, -2), (8, -2)]  # offsets of the 7 x 7 key pegs in a cell
KEY_SIZE = 7

PALETTE_X, PALETTE_Y, PALETTE_STEP = 144, 166, 17
PALETTE_CURSOR_X, PALETTE_CURSOR_Y = 159, 168
MARK_X, MARK_Y = 168, 169
LAMP_SIZE = 8

HIDDEN_X, HIDDEN_Y = 31, 15
COVER_W, COVER_H = 75, 13
TIMER_BAR = (31, 16, 31 + 72, 28)  # x0, y0, x1, y1 (exclusive) at its fullest

LEVEL_PIP_X, LEVEL_PIP_Y, LEVEL_PIP_STEP = 11, 31, -8
TIMED_LAMP = (148, 7)

SCORE_AT, SCORE_DIGITS = (120, 20), 6
BONUS_AT, BONUS_DIGITS = (79, 9), 4
CREDIT_AT, CREDIT_DIGITS = (73, 31), 5
DIGIT_ADVANCE, DIGIT_SIZE = 6, 5

BANNER_AT, BANNER_W, BANNER_H = (45, 120), 86, 14

SCREEN_W, SCREEN_H = 176, 220


def slot_positions():
    """(x, y) of every guess slot, row by row."""
    return [(SLOT_X + SLOT_STEP * i, y) for y in ROW_Y for i in range(4)]


def palette_positions():
    return [(PALETTE_X, PALETTE_Y - PALETTE_STEP * i) for i in range(8)]


def digit_box(at, digits):
    """x0, y0, x1, y1 (exclusive) of a number field."""
    return (at[0], at[1], at[0] + DIGIT_ADVANCE * (digits - 1) + DIGIT_SIZE, at[1] + DIGIT_SIZE)
