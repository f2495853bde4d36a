#!/usr/bin/env python3
"""The key table on both screens. In every menu only up, down and the action key do anything,
and key 3, which opens the statistics: star, pound, Back, the soft keys, left, right and the other
digits leave no trace (no sound, no frame) and leave the screen and the saved game as they were.
On the game screen every key does its own thing, digits other than 0, 2, 3, 5 and 8 nothing; key 3
opens the statistics there too and the screen comes back as it was."""
import os
import shutil
import tempfile
import unittest

import shell_harness as h

# Key 3 opens the statistics over any screen (test_key_3_opens_the_statistics_over_every_menu).
IGNORED_IN_MENUS = ["STAR", "POUND", "BACK", "SOFT1", "SOFT2", "LEFT", "RIGHT"] + [str(d) for d in range(10) if d != 3]

# How to reach each menu from the start, with a game behind the game and options menus.
MENU_PATHS = {
    "main": "",
    "new game": "key ACTION",
    "timed": "key ACTION\nkey UP 2\nkey ACTION",
    "game": "key ACTION\nkey DOWN\nkey ACTION\nkey ACTION\nkey BACK",
    "options": "key ACTION\nkey DOWN\nkey ACTION\nkey BACK\nkey DOWN\nkey ACTION",
}

START = "key ACTION\nkey DOWN\nkey ACTION"
STOP_BONUS, START_BONUS = "timer kill " + h.TIMER_BONUS, f"timer set {h.TIMER_BONUS} 5000"
NEXT_GAME = ["sound " + h.WAVE_START, START_BONUS, "present"]

# Keys on a fresh game screen, in this order: the events each one leaves, and what it does to the
# screen ("same" as before it, "changed", or equal to the shot taken after an earlier step).
GAME_KEYS = [
    ("1", [], "same"),
    ("4", [], "same"),
    ("6", [], "same"),
    ("7", [], "same"),
    ("9", [], "same"),
    ("2", ["present"], "changed"),  # memo marks on the selected colour
    ("5", ["present"], "changed"),
    ("8", ["present"], "changed"),
    ("0", ["present"], 5),  # every mark cleared: as before the first mark
    ("RIGHT", ["present"], "changed"),
    ("LEFT", ["present"], 9),
    ("UP", ["present"], "changed"),
    ("DOWN", ["present"], 9),
    ("ACTION", ["present"], "changed"),  # a peg placed
    ("SOFT2", ["sound " + h.WAVE_REFUSED, "present"], "same"),  # an incomplete row is refused
    ("STAR", [STOP_BONUS] + NEXT_GAME, 9),  # the next game: an empty board again
    ("POUND", [STOP_BONUS, "sound " + h.WAVE_LOST, "present"], "changed"),  # given up: the code shows
    ("ACTION", NEXT_GAME, 9),  # on a finished game the action key starts the next one
    ("POUND", [STOP_BONUS, "sound " + h.WAVE_LOST, "present"], "changed"),
    ("SOFT2", NEXT_GAME, 9),  # and so does the right soft key
    ("BACK", [STOP_BONUS, "gx CloseInput", "present"], "changed"),
]


class KeysTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.screens = h.Screens(h.SOURCE)

    def test_menus_ignore_every_other_key(self):
        with tempfile.TemporaryDirectory() as folder:
            # A game saved by an earlier run: the keys must not touch it, not even before the first
            # game of this run.
            saved = os.path.join(folder, "saved")
            h.play(START + "\nkey ACTION\nkey SOFT2", home=saved)
            for name, path in MENU_PATHS.items():
                with self.subTest(menu=name):
                    control_home, keys_home = os.path.join(folder, name + "-a"), os.path.join(folder, name + "-b")
                    shutil.copytree(saved, control_home)
                    shutil.copytree(saved, keys_home)
                    control = h.play(f"{path}\nshot before", home=control_home)
                    presses = "\n".join(f"key {key}" for key in IGNORED_IN_MENUS)
                    result = h.play(f"{path}\nshot before\nwait 1\n{presses}\nshot after\nwait 1", home=keys_home)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(result.at(1), [])
                    self.assertEqual(result.shots["after"], result.shots["before"])
                    self.assertEqual(self.screens.state(result.shots["after"])[0], name)
                    self.assertEqual(result.registry_bytes, control.registry_bytes)
                    self.assertNotEqual(result.saved.get("Level"), 100)

    def test_key_3_opens_the_statistics_over_every_menu_and_the_game_screen(self):
        for name, path in list(MENU_PATHS.items()) + [("game", START)]:
            with self.subTest(screen=name):
                result = h.play(f"{path}\nshot before\nwait 1\nkey 3\nkey SOFT1\nshot after\nwait 1")
                self.assertEqual(result.returncode, 0, result.stderr)
                events = result.at(1)
                self.assertIn("dialog 421 open", events)
                self.assertIn("dialog 421 close 40032", events)
                self.assertEqual(result.shots["after"], result.shots["before"])

    def test_every_key_on_the_game_screen(self):
        script = [START, "shot k0"]
        for number, (key, _, _) in enumerate(GAME_KEYS, start=1):
            script += [f"wait {number}" if number == 1 else "wait 1", f"key {key}", f"shot k{number}"]
        result = h.play("\n".join(script + ["wait 1"]))
        self.assertEqual(result.returncode, 0, result.stderr)
        for number, (key, events, screen) in enumerate(GAME_KEYS, start=1):
            with self.subTest(step=number, key=key):
                self.assertEqual(result.at(number), events)
                shot, before = result.shots[f"k{number}"], result.shots[f"k{number - 1}"]
                if screen == "same":
                    self.assertEqual(shot, before)
                elif screen == "changed":
                    self.assertNotEqual(shot, before)
                else:
                    self.assertEqual(shot, result.shots[f"k{screen}"])
        self.assertEqual(self.screens.state(result.shots["k0"]), "game")
        self.assertEqual(self.screens.state(result.shots[f"k{len(GAME_KEYS)}"]), ("game", 0))


if __name__ == "__main__":
    h.main()
