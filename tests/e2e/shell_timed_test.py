#!/usr/bin/env python3
"""The timed mode from the keypad: the 4500 ms pause with the old code shown at the end of a
cycle, visible in the trace's times; a cycle interrupted by the game menu goes on from its tick;
and the mode chosen in the menus is the mode each new game is played and saved in."""
import os
import tempfile
import unittest

import shell_harness as h

P = h.CRAZY_PERIOD
CRAZY_SET = f"timer set {h.TIMER_CRAZY} {P}"
# New game, crazy game, very easy: a timed game starting at 0 ms.
TIMED_GAME = "key ACTION\nkey DOWN 5\nkey ACTION\nkey DOWN\nkey ACTION"
BAR = (31, 16, 72, 12)  # x, y, width and height of the timer bar when full
COVER = (31, 15, 75, 13)


def bar_width(shot):
    """How far the red bar reaches along the middle of its rectangle."""
    x0, y0, width, height = BAR
    red = [x for x in range(x0, x0 + width + 4) if h.same(shot[y0 + height // 2][x], (255, 64, 64))]
    return len(red)


def region(shot, box):
    x0, y0, width, height = box
    return [row[x0:x0 + width] for row in shot[y0:y0 + height]]


class TimedTest(unittest.TestCase):
    def test_a_cycle_ends_with_the_old_code_shown_for_4500_ms(self):
        end = 37 * P
        result = h.play(f"{TIMED_GAME}\nshot start\nwait {36 * P}\nshot full\nwait {P + 4500}\nshot after\nwait 1")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(CRAZY_SET, result.at(0))
        warnings = [t for t, words in result.trace if words == ["sound", h.WAVE_WARNING]]
        self.assertEqual(warnings, [34 * P, 35 * P, 36 * P])
        # The last tick stops both timers and shows the old code...
        self.assertEqual(result.at(end), ["timer kill " + h.TIMER_BONUS, "timer kill " + h.TIMER_CRAZY,
                                          "sound " + h.WAVE_NEW_CODE, "present"])
        # ... nothing at all happens during the pause...
        self.assertEqual([t for t, _ in result.trace if end < t < end + 4500], [])
        # ... and then the new, hidden code is shown with both timers running again.
        self.assertEqual(result.at(end + 4500), [CRAZY_SET, f"timer set {h.TIMER_BONUS} 5000", "present"])
        self.assertEqual(bar_width(result.shots["full"]), 72)
        self.assertEqual(bar_width(result.shots["after"]), 0)
        self.assertEqual(region(result.shots["after"], COVER), region(result.shots["start"], COVER))
        # The new code is saved.
        before = h.play(f"{TIMED_GAME}\nwait {36 * P}").saved["LS"]
        self.assertNotEqual(result.saved["LS"], before)

    def test_an_interrupted_cycle_goes_on_from_its_tick(self):
        # From the game menu: continue keeps the cycle's count, restart begins a new cycle.
        for name, menu_keys, ticks_left in (("continue", "", 24), ("restart", "key UP 2\n", 34)):
            with self.subTest(line=name):
                away, back = 10 * P + 5, 10 * P + 5 + 60000
                result = h.play(f"{TIMED_GAME}\nwait {away}\nkey BACK\n{menu_keys}wait 60000\nkey ACTION\n"
                                f"wait {35 * P}")
                self.assertEqual(result.returncode, 0, result.stderr)
                # No tick while the game menu is shown.
                self.assertEqual([e for t, e in result.trace if away < t < back], [])
                self.assertIn(CRAZY_SET, result.at(back))
                first_warning = min(t for t, words in result.trace if words == ["sound", h.WAVE_WARNING])
                self.assertEqual(first_warning, back + ticks_left * P)

    def test_each_game_takes_the_mode_chosen_in_the_menus(self):
        with tempfile.TemporaryDirectory() as folder:
            home = os.path.join(folder, "home")
            # Crazy game, then exit from the timed menu, then a level: an untimed game.
            untimed = h.play("key ACTION\nkey DOWN 5\nkey ACTION\nkey UP\nkey ACTION\nkey UP 4\nkey ACTION", home=home)
            self.assertNotIn(CRAZY_SET, untimed.events())
            self.assertEqual(untimed.saved["Crazy Level"], 0)
            # Right after it in the same run, a timed game is played and saved as timed.
            both = h.play("key ACTION\nkey DOWN\nkey ACTION\nwait 1\nkey BACK\nkey UP\nkey ACTION\n"
                          "key ACTION\nkey DOWN 4\nkey ACTION\nkey UP 4\nkey ACTION", home=home)
            self.assertNotIn(CRAZY_SET, both.at(0))
            self.assertIn(CRAZY_SET, both.at(1))
            self.assertEqual(both.saved["Crazy Level"], 1)
            # It resumes as timed, and a normal game started after it is saved as normal again.
            resumed = h.play("key DOWN\nkey ACTION\nwait 1\nkey BACK\nkey UP\nkey ACTION\nkey UP\nkey ACTION\n"
                             "key DOWN\nkey ACTION", home=home)
            self.assertIn(CRAZY_SET, resumed.at(0))
            self.assertNotIn(CRAZY_SET, resumed.at(1))
            self.assertEqual(resumed.saved["Crazy Level"], 0)


if __name__ == "__main__":
    h.main()
