#!/usr/bin/env python3
"""The menu tree from the keypad, read off the screen: every menu opened and left again, each
cursor where it was left when its menu comes back, the sound switch, and the title menu's
saved-game line decided once for the whole run."""
import os
import tempfile
import unittest

import shell_harness as h

# Each step: the keys pressed, then the screen expected after them ("game", or (menu, line)).
WALK = [
    ("", ("main", 0)),
    ("key DOWN", ("main", 2)),  # no saved game: the second line is skipped
    ("key UP", ("main", 0)),
    ("key UP", ("main", 5)),  # wraps to the quit line
    ("key DOWN", ("main", 0)),
    ("key ACTION", ("new game", 0)),
    ("key UP", ("new game", 6)),
    ("key DOWN", ("new game", 0)),
    ("key DOWN 5", ("new game", 5)),
    ("key ACTION", ("timed", 0)),
    ("key UP", ("timed", 5)),
    ("key ACTION", ("new game", 5)),  # back from the timed menu, cursor kept
    ("key DOWN\nkey ACTION", ("main", 0)),
    ("key ACTION", ("new game", 6)),  # reopened with the cursor on the exit line
    ("key DOWN 2\nkey ACTION", "game"),
    ("key BACK", ("game", 0)),
    ("key DOWN\nkey ACTION", ("options", 0)),
    ("key DOWN", ("options", 1)),
    ("key ACTION", ("game", 1)),  # no sound: back to the game menu on the sound line
    ("key ACTION", ("options", 1)),
    ("key UP\nkey ACTION", ("game", 1)),
    ("key UP\nkey ACTION", "game"),  # continue
    ("key SOFT1", ("game", 0)),
    ("key UP\nkey ACTION", ("main", 0)),  # end game
    ("key DOWN", ("main", 2)),  # a game was saved meanwhile, yet the line stays inert
]


class MenuTreeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.screens = h.Screens(h.SOURCE)

    def walk(self, steps, home=None):
        script = []
        for number, (keys, _) in enumerate(steps):
            script += [keys, f"shot s{number}"]
        result = h.play("\n".join(script), home=home)
        self.assertEqual(result.returncode, 0, result.stderr)
        for number, (keys, expected) in enumerate(steps):
            self.assertEqual(self.screens.state(result.shots[f"s{number}"]), expected,
                             f"after step {number} ({keys!r})")
        return result

    def test_the_whole_tree_and_back(self):
        result = self.walk(WALK)
        # The game left by the end-game line is saved and could be resumed at the next start.
        self.assertEqual(result.saved.get("Level"), 0)
        self.assertEqual(result.events()[-1], "exit 0")

    def test_the_sound_switch_holds_until_the_program_ends(self):
        with tempfile.TemporaryDirectory() as home:
            # Sound off from the options menu, then a restart and a give-up: nothing is heard.
            silent = h.play("key ACTION\nkey DOWN\nkey ACTION\nkey BACK\nkey DOWN\nkey ACTION\nkey DOWN\n"
                            "key ACTION\nwait 1\nkey DOWN 3\nkey ACTION\nkey POUND\n", home=home)
            self.assertEqual([e for e in silent.after(1) if e.startswith("sound")], [])
            # Sound back on: the same steps are heard again.
            loud = h.play("key ACTION\nkey DOWN\nkey ACTION\nkey BACK\nkey DOWN\nkey ACTION\nkey DOWN\n"
                          "key ACTION\nkey ACTION\nkey UP\nkey ACTION\nwait 1\nkey DOWN 3\nkey ACTION\nkey POUND\n",
                          home=home)
            self.assertEqual([e for e in loud.after(1) if e.startswith("sound")],
                             ["sound " + h.WAVE_START, "sound " + h.WAVE_LOST])
            # A new run starts with sound on, whatever the last one chose.
            fresh = h.play("key ACTION\nkey DOWN 2\nkey ACTION\n", home=home)
            self.assertIn("sound " + h.WAVE_START, fresh.events())

    def test_a_saved_game_at_start_keeps_the_line_live_for_the_whole_run(self):
        with tempfile.TemporaryDirectory() as home:
            first = h.play("key ACTION\nkey DOWN\nkey ACTION\nkey ACTION\nkey SOFT2\n", home=home)
            self.assertEqual(first.saved.get("Level"), 0)
            steps = [
                ("key DOWN", ("main", 1)),
                ("wait 1\nkey ACTION", "game"),  # resumed
                ("wait 1\nkey POUND\nkey BACK", ("game", 0)),  # given up: nothing left to resume
                ("key UP\nkey ACTION", ("main", 1)),
                ("wait 1\nkey ACTION", ("main", 1)),  # refused: the menu stays as it was
                ("wait 1\nkey DOWN", ("main", 2)),
                ("key UP\nkey UP", ("main", 0)),
            ]
            result = self.walk(steps, home=home)
            self.assertEqual(result.at(1)[:2], ["present", "sound " + h.WAVE_START])
            # The selected line's frame, then only the refusal: no frame, the menu unchanged.
            self.assertEqual(result.at(3), ["present", "sound " + h.WAVE_REFUSED])
            self.assertEqual(result.saved.get("Level"), 100)


if __name__ == "__main__":
    h.main()
