"""After the game: key 1 (or a tap on the uncovered code) opens the review of a finished game, its
trace lines agree with a count of the level's codes done here, its pictures are the board's pegs,
Share gives the key pegs and a token, and the token plays the same code in a fresh home; a damaged
token is refused with one line."""

import itertools
import os
import random
import subprocess
import sys
import tempfile
import unittest

import shell_harness as h
from pictures import read_bmp

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from player import Codes, letters, level_row_keys, read_registry  # noqa: E402

SEED = 11
# The new-game menu: level L is L + 1 lines down; its timed line ("Crazy Game") is five down and
# opens the same levels.
START = {level: ["key ACTION"] + ["key DOWN"] * (level + 1) + ["key ACTION"] for level in range(4)}
START_TIMED = ["key ACTION", "key DOWN 5", "key ACTION", "key DOWN", "key ACTION"]
COLOURS = {0: 6, 1: 7, 2: 8, 3: 6}
CAPTION = (0x1F, 0x3F, 0x77)
PAGE = (255, 255, 255)
# Where the review draws a row: below the caption, a 13-pixel heading, then 17 pixels a row; the
# pegs from x 17, 15 apart, 2 below the row's top. On the board: row i at y GUESS_ROW_Y[i], the
# pegs from x 31, 20 apart.
HEADING, ROW, PEG_X, PEG_STEP, PEG_Y = 13, 17, 17, 15, 2
GUESS_ROW_Y = [196, 180, 163, 146, 130, 113, 96, 80, 63, 47]
PEG_W, PEG_H = 14, 13
CODE_TAP = (60, 20)  # inside the hidden code's 75 x 13 place at (31, 15)
# The sprite of each colour (A blue, B white, C red, D yellow, E green, F orange, G purple, H black).
PEG_BITMAPS = [115, 118, 114, 116, 117, 113, 130, 131]
KEY = (0xF9, 0x39, 0xC6)


def score(code, guess):
    blacks = sum(a == b for a, b in zip(code, guess))
    common = sum(min(code.count(c), guess.count(c)) for c in set(guess))
    return blacks, common - blacks


def space(level):
    most = 2 if level == 3 else 1
    return [c for c in itertools.product(range(COLOURS[level]), repeat=4)
            if all(c.count(x) <= most for x in c)]


def oracle(level, guesses, code):
    """LEFT and CONSISTENT of every row, and BEST where few enough codes were left to count here
    (None otherwise), from the whole space each time."""
    codes = space(level)
    rows = []
    for r, guess in enumerate(guesses):
        before = [c for c in codes if all(score(c, g) == score(code, g) for g in guesses[:r])]
        after = [c for c in before if score(c, guess) == score(code, guess)]
        best = None
        if len(before) <= 60:
            best = min(max(list(map(lambda c: score(c, g), before)).count(k) for k in set(score(c, g) for c in before))
                       for g in codes)
        rows.append((len(after), 1 if tuple(guess) in before else 0, best, len(before)))
    return rows


def review_lines(events):
    return [e.split()[1:] for e in events if e.startswith("review ")]


def caption_bottom(shot):
    y = 0
    while shot[y][2] == CAPTION:
        y += 1
    return y


class ReviewShareTest(unittest.TestCase):
    def check_review(self, what, run, level, guesses, code):
        self.assertEqual(run.returncode, 0, run.stderr)
        lines = review_lines(run.events())
        self.assertEqual(len(lines), len(guesses) + 1, what)
        self.assertEqual(lines[-1], ["code", letters(code)], what)
        for number, (line, guess, (left, consistent, best, before)) in enumerate(
                zip(lines, guesses, oracle(level, guesses, code)), 1):
            blacks, whites = score(code, guess)
            self.assertEqual(line[:6], [str(number), letters(guess), str(blacks), str(whites), str(left),
                                        str(consistent)], "%s row %d" % (what, number))
            if best is not None:
                self.assertEqual(line[6], str(best), "%s row %d" % (what, number))
            self.assertTrue(1 <= int(line[6]) <= before, "%s row %d: %s" % (what, number, line))

    def test_won_lost_and_given_up_games_of_every_level(self):
        chooser = random.Random(5)
        for level in range(4):
            codes = space(level)
            code = Codes(SEED).code(0, level)
            for end in ("won", "lost", "given up"):
                with self.subTest(level=level, end=end):
                    count = {"won": chooser.randint(1, 6), "lost": 10, "given up": chooser.randint(0, 5)}[end]
                    guesses = [list(g) for g in chooser.sample(codes, 12) if list(g) != code][:count]
                    if end == "won":
                        guesses[-1] = code
                    script = list(START[level])
                    for guess in guesses:
                        script += level_row_keys(level, guess)
                    if end == "won":
                        script.append("key SOFT1")  # the high-score table a win may open
                    if end == "given up":
                        script.append("key POUND")
                    script += ["shot board", "key 1", "shot review", "key SOFT1", "shot after"]
                    run = h.play("\n".join(script), seed=SEED)
                    self.check_review("level %d %s" % (level, end), run, level, guesses, code)
                    self.assertEqual(run.shots["after"], run.shots["board"], "Done gives the board back")
                    self.check_pictures(run.shots["review"], guesses)

    def check_peg(self, what, review, at, colour):
        """The peg the review shows at `at` is the colour's sprite as the game draws it (each
        channel cut to five bits), with the review's page where the sprite has its key (the same
        five bits as the key colour)."""
        width, height, sprite = read_bmp(os.path.join(h.SOURCE, "res", "bitmap-%d.bmp" % PEG_BITMAPS[colour]))
        self.assertEqual((width, height), (PEG_W, PEG_H))
        x, y = at
        for dy in range(PEG_H):
            for dx in range(PEG_W):
                pixel = tuple(sprite[dy][dx])
                five = tuple(c >> 3 for c in pixel)
                wanted = PAGE if five == tuple(c >> 3 for c in KEY) else tuple((c << 3) | (c >> 2) for c in five)
                self.assertEqual(review[y + dy][x + dx], wanted, "%s at %d,%d" % (what, dx, dy))

    def check_pictures(self, review, guesses):
        top = caption_bottom(review) + HEADING
        for row, guess in enumerate(guesses):
            y = top + ROW * row + PEG_Y
            if y + PEG_H > 200:
                break  # below the page shown
            for slot in range(4):
                self.check_peg("row %d slot %d" % (row, slot), review, (PEG_X + PEG_STEP * slot, y), guess[slot])

    def test_ten_rows_scroll_to_the_code(self):
        level, code = 0, Codes(SEED).code(0, 0)
        guesses = [list(g) for g in random.Random(3).sample(space(0), 12) if list(g) != code][:10]
        script = list(START[0])
        for guess in guesses:
            script += level_row_keys(0, guess)
        script += ["shot board", "key 1", "shot top", "key DOWN 30", "shot bottom", "key UP 30", "shot again",
                   "key SOFT1"]
        run = h.play("\n".join(script), seed=SEED)
        self.check_review("ten rows", run, level, guesses, code)
        self.assertEqual(run.shots["top"], run.shots["again"])
        self.check_pictures(run.shots["top"], guesses)
        # Scrolled to its end, the page's last line sits on the soft-key bar; the code's line is
        # where the page puts it above that.
        page = HEADING + 10 * ROW + 4 + ROW + 12 + 4 + 5 * 12 + 4
        code_line = 220 - 18 - (page - (HEADING + 10 * ROW + 4))
        for slot in range(4):
            self.check_peg("code slot %d" % slot, run.shots["bottom"], (PEG_X + 22 + PEG_STEP * slot,
                                                                          code_line + PEG_Y), code[slot])

    def test_a_timed_game_is_reviewed_against_its_last_code(self):
        level = 0
        first, second = Codes(SEED).code(0, 0), Codes(SEED).code(1, 0)
        rows = [g for g in (list(c) for c in space(0)) if g not in (first, second)]
        guesses = [rows[0], rows[7]]
        # One row under the first code, then the cycle ends (37 ticks and the pause) and the
        # second code is drawn; one more row, then the game is given up.
        script = START_TIMED + level_row_keys(level, guesses[0]) + ["wait 125000"] + level_row_keys(level, guesses[1])
        script += ["key POUND", "key 1", "key SOFT1"]
        run = h.play("\n".join(script), seed=SEED)
        self.assertEqual(run.saved.get("LS"), letters(second), run.saved)
        self.check_review("timed", run, level, guesses, second)

    def test_key_1_and_a_tap_on_the_cover_do_nothing_while_the_game_is_played(self):
        script = START[0] + ["key ACTION"]
        quiet = h.play("\n".join(script), seed=SEED)
        pressed = h.play("\n".join(script + ["key 1", "tap %d %d" % CODE_TAP]), seed=SEED)
        self.assertEqual(pressed.events(), quiet.events())

    def test_the_review_is_said_as_it_opens(self):
        # Its page is drawn: the narrator says each row with what the review adds, then the code.
        names = ["blue", "white", "red", "yellow", "green", "orange", "purple", "black"]
        code = Codes(SEED).code(0, 0)
        first = [g for g in (list(c) for c in space(0)) if g != code][5]
        run = h.play("\n".join(START[0] + level_row_keys(0, first) + level_row_keys(0, first) +
                               ["key POUND", "key 1", "key SOFT1"]), seed=SEED)
        rows = review_lines(run.events())[:2]
        sentences = ["Row %s: %s. %s black, %s white. %s left%s, best %s." % (
            line[0], ", ".join(names[c] for c in first), line[2], line[3], line[4],
            "" if line[5] == "1" else ", could not have been the code", line[6]) for line in rows]
        said = "Review. " + " ".join(sentences) + " The code was %s. Not solved." % ", ".join(
            names[c] for c in code)
        self.assertIn(said, [text for _, text in run.said])
        self.assertIn("could not have been the code", said, "the same row twice cannot fit")

    def test_a_tap_on_the_uncovered_code_opens_the_review(self):
        script = START[0] + ["key POUND"]
        tapped = h.play("\n".join(script + ["tap %d %d" % CODE_TAP, "shot review", "key SOFT1"]), seed=SEED)
        keyed = h.play("\n".join(script + ["key 1", "shot review", "key SOFT1"]), seed=SEED)
        self.assertIn("dialog 420 open", tapped.events())
        self.assertEqual(tapped.events(), keyed.events())
        self.assertEqual(tapped.shots["review"], keyed.shots["review"])

    def shared(self, level, guesses, code, timed=False):
        script = (START_TIMED if timed else START[level])
        for guess in guesses:
            script = script + level_row_keys(level, guess)
        script = script + (["key SOFT1"] if guesses and guesses[-1] == code else ["key POUND"])
        run = h.play("\n".join(script + ["key 1", "key SOFT2", "key SOFT1"]), seed=SEED)
        self.assertEqual(run.returncode, 0, run.stderr)
        line = [e for e in run.events() if e.startswith("share ")]
        self.assertEqual(len(line), 1, run.events())
        return line[0][len("share "):].split("\\n")

    def test_share_gives_the_key_pegs_and_a_token_that_replays_the_code_in_a_fresh_home(self):
        level, code = 3, Codes(SEED).code(0, 3)
        guesses = [[0, 0, 1, 1], [2, 3, 4, 5], code]
        text = self.shared(level, guesses, code)
        self.assertEqual(text[0], "Colvanta, Hard: solved in 3 of 10")
        symbols = {(b, w): "\u25cf" * b + "\u25cb" * w + "\u00b7" * (4 - b - w) for b in range(5) for w in range(5)}
        self.assertEqual(text[1:-1], [symbols[score(code, g)] for g in guesses])
        self.assertEqual(text[-1].split()[:2], ["colvanta", "--challenge"])
        token = text[-1].split()[2]
        self.assertNotIn(letters(code), " ".join(text))
        with tempfile.TemporaryDirectory() as work:
            # Another seed draws another code; the token's code is played all the same, and saved.
            script = os.path.join(work, "script")
            with open(script, "w") as f:
                f.write("\n".join(level_row_keys(level, code) + ["key SOFT1", "key 1", "key SOFT1"]) + "\n")
            home = os.path.join(work, "home")
            result = subprocess.run([h.BINARY, "--headless", "--home", home, "--seed", "999", "--challenge", token,
                                     "--script", script, "--trace", "-"], capture_output=True, text=True,
                                    timeout=120)
            self.assertEqual(result.returncode, 0, result.stderr)
            events = [line.split(" ", 1)[1] for line in result.stdout.splitlines()]
            self.assertIn("sound 140", events)  # found
            reviewed = [e.split()[:6] for e in events if e.startswith("review ")]
            self.assertEqual(reviewed, [["review", "1", letters(code), "4", "0", "1"], ["review", "code", letters(code)]])
            # Played and saved as any game: a wrong row, then the program closed, leaves the game to
            # resume with the shared code.
            wrong = guesses[0]
            with open(script, "w") as f:
                f.write("\n".join(level_row_keys(level, wrong)) + "\n")
            home = os.path.join(work, "second")
            result = subprocess.run([h.BINARY, "--headless", "--home", home, "--challenge", token, "--script", script],
                                    capture_output=True, text=True, timeout=120)
            self.assertEqual(result.returncode, 0, result.stderr)
            saved = read_registry(home)
            self.assertEqual((saved.get("LS"), saved.get("L0"), saved.get("Level")), (letters(code), letters(wrong), 3))

    def test_a_timed_game_shares_its_mode_and_an_unsolved_one_says_so(self):
        code = Codes(SEED).code(0, 0)
        text = self.shared(0, [[g for g in (list(c) for c in space(0)) if g != code][0]], code, timed=True)
        self.assertEqual(text[0], "Colvanta, Very Easy timed: not solved")
        token = text[-1].split()[2]
        with tempfile.TemporaryDirectory() as work:
            script = os.path.join(work, "script")
            with open(script, "w") as f:
                f.write("key ACTION\n")
            home = os.path.join(work, "home")
            result = subprocess.run([h.BINARY, "--headless", "--home", home, "--challenge", token, "--script",
                                     script], capture_output=True, text=True, timeout=120)
            self.assertEqual(result.returncode, 0, result.stderr)
            saved = read_registry(home)
            self.assertEqual(saved.get("LS"), letters(code))
            self.assertEqual(saved.get("Crazy Level"), 1)

    def test_a_damaged_token_is_refused_with_one_line(self):
        code = Codes(SEED).code(0, 0)
        token = self.shared(0, [code], code)[-1].split()[2]
        other = "0" if token[3] != "0" else "1"
        damaged = [token[:3] + other + token[4:], token[:7], token + "A", token[1] + token[0] + token[2:], "HELLO",
                   token[:7] + "!"]
        if token[0] == token[1]:
            damaged.remove(token[1] + token[0] + token[2:])
        with tempfile.TemporaryDirectory() as work:
            for bad in damaged:
                with self.subTest(bad):
                    home = os.path.join(work, bad.replace("!", "x"))
                    result = subprocess.run([h.BINARY, "--headless", "--home", home, "--challenge", bad, "--script",
                                             "-"], input="", capture_output=True, text=True, timeout=60)
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                    self.assertIn(bad, result.stderr)
                    self.assertFalse(os.path.exists(os.path.join(home, "registry.reg")))


if __name__ == "__main__":
    h.main()
