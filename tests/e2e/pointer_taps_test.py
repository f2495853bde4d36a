"""Taps on every screen do what the keys that do the same thing do: the same sounds, timers,
dialogs and saves in the trace and the registry file, and the same picture. A tap moves a cursor
in one go where the keys step it, so the frames of those steps are left out when the traces are
compared: a run of frames with nothing between them counts as one.

And a whole game is won with taps alone, from the title to the high-score dialog."""

import os
import sys
import tempfile
import unittest

import shell_harness as h

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from player import Codes, read_high_scores  # noqa: E402

SEED = 7

# Where things are on the screen: menu lines are 20 pixels apart under a 15-pixel cursor cell;
# palette colour i is the 13-pixel band from y 166 - 17 i; the holes of the bottom row are framed
# from (30 + 20 i, 195); the soft-key labels sit on the halves of the strip from y 211.
MAIN_LINE = {line: (88, 80 + 20 * line + 7) for line in range(6)}
NEW_GAME_LINE = {line: (88, 72 + 20 * line + 7) for line in range(7)}
GAME_MENU_LINE = {line: (88, 81 + 20 * line + 7) for line in range(6)}


def colour(i):
    return 150, 166 - 17 * i + 6


def hole(i, row_top=195):
    return 30 + 20 * i + 7, row_top + 7


BACK_LABEL = (10, 215)
OK_LABEL = (165, 215)

NEW_GAME = ["key ACTION"]
LEVEL_0 = ["key ACTION", "key DOWN", "key ACTION"]


def tap(point, hold=None):
    return "tap %d %d" % point + ("" if hold is None else " %d" % hold)


# (what, keys that lead to the screen, [(tap lines, the keys they stand for)]): a shot follows
# each step in both runs.
ROWS = [
    ("main menu: a line", [], [([tap(MAIN_LINE[0])], ["key ACTION"])]),
    ("main menu: the line after an inert one", [], [([tap(MAIN_LINE[2])], ["key DOWN", "key ACTION"]),
                                                     ([tap(BACK_LABEL)], ["key SOFT1"])]),
    ("main menu: the inert line", [], [([tap(MAIN_LINE[1])], [])]),
    ("main menu: between two lines", [], [([tap((88, 97))], [])]),
    ("main menu: beside the lines", [], [([tap((20, 87))], [])]),
    ("main menu: quit", [], [([tap(MAIN_LINE[5])], ["key DOWN 4", "key ACTION"])]),
    ("main menu: help, closed with its soft key", [],
     [([tap(MAIN_LINE[3])], ["key DOWN 2", "key ACTION"]), ([tap(BACK_LABEL)], ["key SOFT1"])]),
    ("new-game menu: a level", NEW_GAME, [([tap(NEW_GAME_LINE[1])], ["key DOWN", "key ACTION"])]),
    ("new-game menu: its last line", NEW_GAME, [([tap(NEW_GAME_LINE[6])], ["key UP", "key ACTION"])]),
    ("a slid tap chooses nothing", NEW_GAME, [(["drag 88 79 88 99"], [])]),
    ("game: a colour", LEVEL_0, [([tap(colour(3))], ["key UP 3"])]),
    ("game: a used-up colour", LEVEL_0 + ["key ACTION"], [([tap(colour(0))], ["key DOWN"])]),
    ("game: above the level's colours", LEVEL_0, [([tap(colour(6))], [])]),
    ("game: a hole of the row", LEVEL_0, [([tap(colour(2)), tap(hole(2))], ["key UP 2", "key RIGHT 2", "key ACTION"]),
                                          ([tap(hole(0))], ["key LEFT 3", "key ACTION"])]),
    ("game: a hole of another row", LEVEL_0, [([tap(hole(1, 179))], [])]),
    ("game: OK on a row not full", LEVEL_0, [([tap(OK_LABEL)], ["key SOFT2"])]),
    ("game: OK on a full row", LEVEL_0 + ["key ACTION 4"], [([tap(OK_LABEL)], ["key SOFT2"])]),
    ("game: Back, then Continue", LEVEL_0, [([tap(BACK_LABEL)], ["key SOFT1"]),
                                            ([tap(GAME_MENU_LINE[0])], ["key ACTION"])]),
    ("game: a short press is a selection", LEVEL_0, [([tap(colour(1), 300)], ["key UP", "wait 300"])]),
    ("game: long presses cycle the memo mark", LEVEL_0,
     [([tap(colour(1), 600)], ["key UP", "wait 600", "key 2"]),
      ([tap(colour(1), 500)], ["wait 500", "key 5"]),
      ([tap(colour(1), 900)], ["wait 900", "key 8"]),
      ([tap(colour(1), 600)], ["wait 600", "key 8"])]),
    ("finished game: the boards start the next", LEVEL_0 + ["key POUND"],
     [([tap((60, 120))], ["key ACTION"])]),
    ("finished game: OK starts the next", LEVEL_0 + ["key POUND"], [([tap(OK_LABEL)], ["key SOFT2"])]),
]


def frames_as_one(events):
    out = []
    for event in events:
        if not (event == "present" and out and out[-1] == "present"):
            out.append(event)
    return out


def script(prefix, steps, use_taps):
    lines = list(prefix)
    for number, (taps, keys) in enumerate(steps):
        lines += taps if use_taps else keys
        lines.append("shot step%d" % number)
    return "\n".join(lines)


class PointerTapsTest(unittest.TestCase):
    def assertSameRun(self, what, tapped, keyed):
        self.assertEqual(tapped.returncode, 0, "%s: %s" % (what, tapped.stderr))
        self.assertEqual(keyed.returncode, 0, "%s: %s" % (what, keyed.stderr))
        self.assertEqual(frames_as_one(tapped.events()), frames_as_one(keyed.events()), what)
        self.assertEqual(tapped.registry_bytes, keyed.registry_bytes, what)
        self.assertEqual(sorted(tapped.shots), sorted(keyed.shots), what)
        for name in keyed.shots:
            self.assertTrue(tapped.shots[name] == keyed.shots[name], "%s: %s differs" % (what, name))

    def test_each_tap_does_what_its_keys_do(self):
        for what, prefix, steps in ROWS:
            with self.subTest(what):
                tapped = h.play(script(prefix, steps, True), seed=SEED)
                keyed = h.play(script(prefix, steps, False), seed=SEED)
                self.assertSameRun(what, tapped, keyed)
                if all(not keys for _, keys in steps):
                    # A tap on nothing: not even a frame.
                    self.assertEqual(tapped.events(), h.play(script(prefix, [], True), seed=SEED).events(), what)

    def test_a_whole_game_won_with_taps_alone(self):
        # The seed gives the code: a wrong row first (the code turned by one place), then the code.
        code = Codes(SEED).code(0, 0)
        rows = [code[1:] + code[:1], code]
        row_tops = [195, 179]
        taps = [tap(MAIN_LINE[0]), tap(NEW_GAME_LINE[1])]
        keys = ["key ACTION", "key DOWN", "key ACTION"]
        player = h.Player(6)
        for number, row in enumerate(rows):
            for slot, c in enumerate(row):
                taps += [tap(colour(c)), tap(hole(slot, row_tops[number]))]
            taps.append(tap(OK_LABEL))
            keys += player.row(row)
        # The win opens the high-score table over the board; its Done label keeps the score.
        taps += ["shot won", tap(BACK_LABEL), "shot after"]
        keys += ["shot won", "key SOFT1", "shot after"]
        with tempfile.TemporaryDirectory() as work:
            tapped = h.play("\n".join(taps), home=os.path.join(work, "taps"), seed=SEED)
            keyed = h.play("\n".join(keys), home=os.path.join(work, "keys"), seed=SEED)
            self.assertSameRun("the whole game", tapped, keyed)
            events = tapped.events()
            self.assertIn("dialog 402 open", events, "the win offers the high-score table")
            self.assertIn("dialog 402 close 40032", events, "its Done label closes it")
            self.assertEqual(events.count("sound 140"), 1, "one win")
            table = read_high_scores(os.path.join(work, "taps"))
            self.assertEqual(len(table or []), 1, table)
            self.assertEqual(table, read_high_scores(os.path.join(work, "keys")))


if __name__ == "__main__":
    h.main()
