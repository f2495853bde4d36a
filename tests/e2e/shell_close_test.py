#!/usr/bin/env python3
"""The ways a run ends: the title menu's quit line and the close button, from a menu, the game
screen and a dialog, all end with exit 0 after giving back the keys (the sanitizer build also
checks that every menu, cursor and sprite is released exactly once), run no script line after
the end, and leave the game of the last move resumable."""
import os
import tempfile
import unittest

import shell_harness as h

START = "key ACTION\nkey DOWN\nkey ACTION"

# Where each run is when it ends, how it ends, and the events of that last step.
QUIT = "key UP\nkey ACTION"  # a frame for the move to the quit line, one for its selection
ENDINGS = [
    ("quit line", "", QUIT, ["present", "present", "gx CloseInput"]),
    ("quit line after a game", f"{START}\nkey BACK\nkey UP\nkey ACTION", QUIT,
     ["present", "present", "gx CloseInput"]),
    ("close on the title", "", "close", ["gx CloseInput"]),
    ("close in a game", f"{START}\nkey ACTION", "close", ["gx CloseInput", "timer kill " + h.TIMER_BONUS]),
    ("close in the game menu", f"{START}\nkey SOFT1\nkey DOWN", "close", ["gx CloseInput"]),
    # The dialog is ended first and its steps after it run; then the window closes.
    ("close in the help dialog", "key DOWN 2\nkey ACTION", "close",
     ["dialog 104 close 0", "gx Resume", "present", "gx OpenInput", "gx Resume", "gx CloseInput"]),
]


class CloseTest(unittest.TestCase):
    def test_every_ending_exits_cleanly(self):
        for name, before, ending, last in ENDINGS:
            with self.subTest(ending=name):
                result = h.play(f"{before}\nwait 1\n{ending}\nshot late\nkey DOWN")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.at(1), last + ["exit 0"])
                self.assertNotIn("late", result.shots)
                self.assertEqual(result.stderr, "")

    def test_a_closed_game_resumes_at_its_last_move(self):
        with tempfile.TemporaryDirectory() as folder:
            home = os.path.join(folder, "home")
            first = h.play(f"{START}\nkey ACTION\nkey ACTION\nkey ACTION\nkey ACTION\nkey SOFT2\nshot played\nclose",
                           home=home)
            self.assertNotEqual(first.saved["L0"], "")
            again = h.play("key DOWN\nkey ACTION\nshot resumed", home=home)
            self.assertEqual(again.returncode, 0, again.stderr)
            self.assertIn("sound " + h.WAVE_START, again.events())
            # The row and its key pegs come back; only the bonus, which a resumed game lacks, and
            # the numbers beside it differ.
            rows = (0, 40)
            for y in range(rows[1], 220):
                self.assertEqual(again.shots["resumed"][y], first.shots["played"][y], f"row {y}")


if __name__ == "__main__":
    h.main()
