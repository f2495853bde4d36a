#!/usr/bin/env python3
"""A blind player: games played headless from what the program says alone (its `say` lines).

Each run of the program plays one row and ends; the next run resumes the saved game from the
title menu. The player never reads the screen, the registry or the seed's codes: it moves through
the menus and the palette until it hears the line or colour it wants, and chooses each guess from
the codes that fit every row's black and white counts it has heard. A timed game goes through a
code change, after which only the rows' new scores, as announced, decide what still fits."""
import itertools
import os
import re
import select
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402

BINARY = None
SOURCE = None

COLOURS = ["blue", "white", "red", "yellow", "green", "orange", "purple", "black"]
ROW = re.compile(r"Row (\d+): (\w+), (\w+), (\w+), (\w+)\. (\d) black, (\d) white\.")
NEW_SCORE = re.compile(r"Row (\d+) now (\d) black, (\d) white\.")
WON = re.compile(r"Won in (\d+) rows?\. Score (\d+)\.")
CHOSEN = re.compile(r"(?:^|\. )([A-Z][a-z]+), (\d) of (\d)")
CRAZY_CYCLE_MS = 37 * 3243


class Run:
    """One run of the program, fed a key at a time; each key's `say` line is waited for."""

    def __init__(self, home, seed):
        self.process = subprocess.Popen(
            [BINARY, "--headless", "--home", home, "--seed", str(seed), "--script", "-", "--trace", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.buffer = b""
        self.heard = []

    def next_said(self, timeout=30):
        """The next `say` text, waiting for it."""
        while True:
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                words = line.decode().split(" ", 2)
                if len(words) == 3 and words[1] == "say":
                    self.heard.append(words[2])
                    return words[2]
            ready, _, _ = select.select([self.process.stdout], [], [], timeout)
            if not ready:
                raise AssertionError("nothing said; heard so far: %r" % self.heard[-5:])
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                raise AssertionError("the program ended; heard so far: %r" % self.heard[-5:])
            self.buffer += chunk

    def press(self, command):
        self.process.stdin.write((command + "\n").encode())
        self.process.stdin.flush()
        return self.next_said()

    def end(self):
        self.process.stdin.close()
        self.process.wait(timeout=60)
        self.process.stdout.close()
        self.process.stderr.close()
        return self.process.returncode


def chosen_colour(said):
    """The palette colour a sentence names as chosen ("Red, 3 of 6"), or None."""
    found = CHOSEN.findall(said)
    return found[-1][0].lower() if found else None


class BlindPlayer:
    def __init__(self, test, home, seed, timed):
        self.test = test
        self.home = home
        self.seed = seed
        self.timed = timed
        self.rows = {}  # row number: (colours, blacks, whites), as last announced
        self.colours = None
        self.runs = 0

    def hear(self, said):
        for number, *rest in ROW.findall(said):
            self.rows[int(number)] = (tuple(rest[:4]), int(rest[4]), int(rest[5]))
        for number, blacks, whites in NEW_SCORE.findall(said):
            colours, _, _ = self.rows[int(number)]
            self.rows[int(number)] = (colours, int(blacks), int(whites))

    def candidates(self):
        """The codes that give every row heard its announced counts."""
        fitting = []
        for code in itertools.permutations(COLOURS[:self.colours], 4):
            if all(score(code, guess) == (blacks, whites) for guess, blacks, whites in self.rows.values()):
                fitting.append(code)
        return fitting

    def move_to(self, run, said, wanted, up="UP"):
        """Moves the cursor (menu or palette) until the line or colour wanted is said."""
        for _ in range(10):
            if said.split(": ")[-1].startswith(wanted + ",") or chosen_colour(said) == wanted.lower():
                return said
            said = run.press("key " + up)
            self.hear(said)
        self.test.fail("never heard %s; last: %s" % (wanted, said))

    def play_one_row(self):
        """One run: into the game (new or resumed), one guess, out. Gives what was said last."""
        self.runs += 1
        run = Run(self.home, self.seed)
        said = run.next_said()
        self.test.assertTrue(said.startswith("Colvanta. Main menu: New Game, 1 of 6."), said)
        if self.runs == 1:
            said = run.press("key ACTION")
            self.test.assertTrue(said.startswith("New game menu:"), said)
            if self.timed:
                said = self.move_to(run, said, "Crazy Game", "DOWN")
                said = run.press("key ACTION")
                self.test.assertTrue(said.startswith("Crazy game menu:"), said)
            said = self.move_to(run, said, "Very Easy", "DOWN")
        else:
            said = self.move_to(run, said, "Last Game", "DOWN")
        said = run.press("key ACTION")
        self.test.assertTrue(said.startswith("Very Easy, 6 colours"), said)
        self.test.assertEqual(", timed" in said, self.timed, said)
        self.colours = int(re.match(r"Very Easy, (\d) colours", said).group(1))
        if self.runs > 1:
            # A resumed game: the board read out gives back every row so far.
            board = run.press("key 7")
            self.test.assertGreaterEqual(len(ROW.findall(board)), self.runs - 1, board)
            self.hear(board)
        fitting = self.candidates()
        self.test.assertTrue(fitting, "no code fits what was heard: %r" % self.rows)
        guess = fitting[0]
        for hole, colour in enumerate(guess):
            said = self.move_to(run, said, colour.capitalize())
            said = run.press("key ACTION")
            self.test.assertTrue(said.startswith("%s in hole %d." % (colour.capitalize(), hole + 1)), run.heard)
        said = run.press("key SOFT2")
        self.hear(said)
        self.test.assertIn("Row %d: %s." % (len(self.rows), ", ".join(guess)), said)
        if self.timed and self.runs == 1:
            # The cycle's last ticks warn, then the code changes: the rows' new scores are said.
            warnings = [run.press("wait %d" % (CRAZY_CYCLE_MS - 3 * 3243))]
            for _ in range(3):
                warnings.append(run.press("wait 3243"))
            said = warnings.pop()
            self.test.assertEqual(warnings, ["New code in 3.", "New code in 2.", "New code in 1."])
            self.test.assertRegex(said, r"^New code; the old one was \w+, \w+, \w+, \w+\. Row 1 now \d black, "
                                        r"\d white\.$")
            self.hear(said)
            self.code_changes = getattr(self, "code_changes", 0) + 1
        self.test.assertEqual(run.end(), 0)
        return said

    def win(self):
        for _ in range(10):
            said = self.play_one_row()
            won = WON.search(said)
            if won:
                self.test.assertEqual(int(won.group(1)), self.runs, said)
                return said
        self.test.fail("not won in ten rows: %r" % self.rows)


def score(code, guess):
    blacks = sum(c == g for c, g in zip(code, guess))
    common = sum(min(code.count(c), guess.count(c)) for c in set(guess))
    return blacks, common - blacks


class BlindPlayerTest(unittest.TestCase):
    def test_a_very_easy_game_is_won_from_the_announcements_one_row_per_run(self):
        with tempfile.TemporaryDirectory() as home:
            player = BlindPlayer(self, home, seed=11, timed=False)
            said = player.win()
            self.assertGreater(player.runs, 1, "one row per run, resumed from the title menu")
            self.assertRegex(said, r"Won in \d+ rows?\. Score \d+\.$")

    def test_a_timed_game_is_won_through_a_code_change(self):
        with tempfile.TemporaryDirectory() as home:
            player = BlindPlayer(self, home, seed=23, timed=True)
            player.win()
            self.assertEqual(player.code_changes, 1)


if __name__ == "__main__":
    cli.run_tests(sys.modules[__name__])
