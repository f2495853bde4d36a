#!/usr/bin/env python3
"""The statistics over real headless runs on one home: a win, a give-up, a loss and a game left
with End Game; that game resumed in the next run and won without being counted again; a
challenge won and then ended by closing the program. The third run opens the dialog with key 3:
its trace lines give every count, and its chart shows one bar for each win row. A damaged
statistics file is kept aside whole, told once, and what it held of whole records shows."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from pictures import read_shot

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402
from player import Codes, row_keys  # noqa: E402

SEED = 3
COLOURS = 6  # level 0
STATS_DIALOG = "421"


def wrong(code):
    """A row that is not the code: its first two pegs swapped (a level-0 code has no doubles)."""
    return [code[1], code[0]] + code[2:]


def is_bar(pixel):
    r, g, b = pixel
    return r > 200 and g < 110 and b < 110


class StatisticsTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="colvanta-stats-")
        self.home = os.path.join(self.work, "home")
        self.runs = 0

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def run_script(self, lines):
        """One run on the home; its trace lines (without the times) and standard error."""
        self.runs += 1
        script = os.path.join(self.work, "run%d.txt" % self.runs)
        trace = os.path.join(self.work, "trace%d.txt" % self.runs)
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        result = subprocess.run([BINARY, "--headless", "--home", self.home, "--seed", str(SEED), "--script", script,
                                 "--trace", trace], capture_output=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        with open(trace) as f:
            events = [line.split(" ", 1)[1].rstrip("\n") for line in f if line.strip()]
        return events, result.stderr.decode()

    def stats_lines(self, events):
        return [line for line in events if line.startswith("stats ")]

    def test_a_sequence_of_runs_counts_each_game_once_and_the_dialog_shows_it(self):
        # Each run draws its codes afresh from the seed.
        first = [Codes(SEED).code(i, 0) for i in range(4)]
        keys = row_keys  # rows entered from a fresh row, submitted with the right soft key
        run1 = ["key ACTION", "key DOWN", "key ACTION"]  # New Game, Very Easy
        run1 += keys(COLOURS, wrong(first[0])) + keys(COLOURS, first[0])  # won in two rows
        run1 += ["key SOFT1"]  # the high-score entry closed with Done
        run1 += ["key STAR", "key POUND"]  # the next game given up at once
        run1 += ["key ACTION"] + keys(COLOURS, wrong(first[2])) * 10  # lost after ten rows
        run1 += ["key ACTION"] + keys(COLOURS, wrong(first[3]))
        run1 += ["key BACK", "key UP", "key ACTION"]  # End Game on the game menu's last line
        events, _ = self.run_script(run1)
        self.assertEqual(self.stats_lines(events), [], "the dialog was never opened")

        # The game left is resumed from the main menu's second line and won: it was counted.
        run2 = ["key DOWN", "key ACTION"] + keys(COLOURS, first[3]) + ["key SOFT1"]
        # Then a challenge: won at once, the next game closed in play.
        run2 += ["key BACK", "key UP", "key ACTION"]  # End Game
        run2 += ["key UP", "key ACTION", "key ACTION"]  # New Game, Challenge
        run2 += keys(COLOURS, first[0]) + ["key ACTION"]
        self.run_script(run2)

        shot = os.path.join(self.work, "stats.png")
        events, errors = self.run_script(["key 3", "shot " + shot, "key SOFT1"])
        self.assertEqual(errors, "")
        self.assertEqual(self.stats_lines(events), [
            "stats normal 0 4 1 0 1 0,1,0,0,0,0,0,0,0,0",
            "stats challenge 0 2 1 0 1 1,0,0,0,0,0,0,0,0,0",
        ])
        opened = events.index("dialog %s open" % STATS_DIALOG)
        self.assertLess(events.index(self.stats_lines(events)[-1]), opened, "the lines come as it opens")
        self.assertIn("dialog %s close 40032" % STATS_DIALOG, events)

        # One bar each, as tall as the tallest bar, in the slot of its row: the normal game's in
        # slot 2, the challenge's in slot 1, 16 pixels to a slot.
        rows = read_shot(shot)
        columns = {}
        for y, line in enumerate(rows):
            for x, pixel in enumerate(line):
                if is_bar(pixel):
                    columns.setdefault(x, []).append(y)
        bars = []
        for x in sorted(columns):
            if bars and x == bars[-1][1] + 1 and columns[x] == columns[bars[-1][0]]:
                bars[-1][1] = x
            else:
                bars.append([x, x])
        self.assertEqual(len(bars), 2, bars)
        for left, right in bars:
            self.assertEqual(right - left + 1, 10)
            self.assertEqual(len(columns[left]), 14)
        normal_bar, challenge_bar = bars if columns[bars[0][0]][0] < columns[bars[1][0]][0] else bars[::-1]
        self.assertEqual(normal_bar[0] - challenge_bar[0], 16, "the normal win in slot 2, the challenge's in slot 1")
        self.assertLess(columns[normal_bar[0]][0], columns[challenge_bar[0]][0], "the normal block comes first")

    def test_a_damaged_file_is_kept_aside_whole_and_told_once(self):
        os.makedirs(self.home)
        path = os.path.join(self.home, "statistics.txt")
        damaged = b"colvanta statistics 1\ntimed 1 3 2 2 2 0,0,1,1,0,0,0,0,0,0\nnormal 0 2 5\n"
        with open(path, "wb") as f:
            f.write(damaged)
        events, errors = self.run_script(["key 3", "key SOFT1"])
        with open(path + ".bad-1", "rb") as f:
            self.assertEqual(f.read(), damaged)
        self.assertEqual(errors.splitlines(), ["colvanta: statistics.txt could not be read; it is kept as "
                                               "statistics.txt.bad-1"])
        self.assertIn("set aside statistics.txt statistics.txt.bad-1", events)
        self.assertEqual(self.stats_lines(events), ["stats timed 1 3 2 2 2 0,0,1,1,0,0,0,0,0,0"])
        # The drawn page is said as well.
        self.assertIn("say Statistics. Timed, Easy. Games 3, wins 2, 66 percent. Streak 2, best 2. "
                      "Wins: 1 in 3 rows, 1 in 4 rows.", events)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), b"colvanta statistics 1\ntimed 1 3 2 2 2 0,0,1,1,0,0,0,0,0,0\n")
        events, errors = self.run_script(["key 3", "key SOFT1"])
        self.assertEqual(errors, "")
        self.assertFalse(os.path.exists(path + ".bad-2"))


BINARY = SOURCE = None

if __name__ == "__main__":
    cli.run_tests(sys.modules[__name__])
