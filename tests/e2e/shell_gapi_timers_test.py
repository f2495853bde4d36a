#!/usr/bin/env python3
"""The display, key and timer calls around every change of screen, read from the trace: the keys
are held only on the game screen, GAPI is suspended around every dialog, and the game's timers
run only while the game is in front and the window has the focus."""
import unittest

import shell_harness as h

STOP, START = "timer kill " + h.TIMER_BONUS, f"timer set {h.TIMER_BONUS} 5000"
FOCUS_OUT_IN_GAME = ["gx CloseInput", "gx Suspend", STOP]
FOCUS_IN_GAME = ["gx Resume", "gx OpenInput", START, "present"]
# A dialog opened with the main window in front: the window loses the focus to it...
DIALOG_OPENS = ["gx Suspend", "gx CloseInput", "dialog {} open", "gx CloseInput", "gx Suspend"]
# ... and gets it back when the dialog closes, before the keys are taken and GAPI resumed again.
DIALOG_CLOSES_OVER_MENU = ["dialog {} close 40032", "gx Resume", "present", "gx OpenInput", "gx Resume", "present"]


def dialog(lines, template):
    return [line.format(template) for line in lines]


# Steps from the start of a run, each with the events it leaves, in order. A selected menu line
# first shows its frame, then its command runs.
STEPS = [
    ("key ACTION\nkey DOWN", ["present"] * 3),
    ("key ACTION", ["present", "sound " + h.WAVE_START, "gx OpenInput", START, "present"]),  # a game starts
    ("key BACK", [STOP, "gx CloseInput", "present"]),  # the game menu
    ("key ACTION", ["present", "gx OpenInput", START, "present"]),  # continue
    ("focus out", FOCUS_OUT_IN_GAME),
    ("focus in", FOCUS_IN_GAME),
    ("key BACK\nkey DOWN 2", [STOP, "gx CloseInput"] + ["present"] * 3),
    ("key ACTION", ["present"] + dialog(DIALOG_OPENS, 104)),  # help from the game menu
    ("key SOFT1", dialog(DIALOG_CLOSES_OVER_MENU, 104)),  # no timer starts behind the game menu
    ("focus out", ["gx CloseInput", "gx Suspend"]),
    ("focus in", ["gx Resume", "present"]),
    ("key UP 2\nkey ACTION", ["present"] * 3 + ["gx OpenInput", START, "present"]),
    ("focus out", FOCUS_OUT_IN_GAME),
    ("focus in", FOCUS_IN_GAME),
    ("key SOFT1\nkey UP\nkey ACTION", [STOP, "gx CloseInput"] + ["present"] * 4),  # end game
    ("focus out", ["gx CloseInput", "gx Suspend"]),
    ("focus in", ["gx Resume", "present"]),
    ("key DOWN\nkey ACTION", ["present"] * 2 + dialog(DIALOG_OPENS, 402)),  # the high-score table
    ("key SOFT1", dialog(DIALOG_CLOSES_OVER_MENU, 402)),
    ("key DOWN 2\nkey ACTION", ["present"] * 3 + dialog(DIALOG_OPENS, 174)),  # about
    ("key SOFT1", dialog(DIALOG_CLOSES_OVER_MENU, 174)),
]


class GapiTimersTest(unittest.TestCase):
    def test_every_change_of_screen(self):
        script = []
        for number, (keys, _) in enumerate(STEPS, start=1):
            script += ["wait 1", keys]
        result = h.play("\n".join(script + ["wait 1"]))
        self.assertEqual(result.returncode, 0, result.stderr)
        for number, (keys, events) in enumerate(STEPS, start=1):
            with self.subTest(step=number, keys=keys):
                self.assertEqual(result.at(number), events)
        # Closing gives the keys back and closes the game's timers with it.
        self.assertEqual(result.events()[-2:], ["gx CloseInput", "exit 0"])

    def test_a_winning_row_offers_the_high_score_after_its_frame(self):
        start = "key ACTION\nkey DOWN\nkey ACTION"
        code = h.letters_to_colours(h.play(start).saved["LS"])
        row = "\n".join(h.Player(6).row(code))
        result = h.play(f"{start}\nwait 1\n{row}\nwait 1\ntype ANNA\nkey SOFT1\nwait 1\nkey STAR\nwait 1")
        self.assertEqual(result.returncode, 0, result.stderr)
        won = result.at(1)
        # The winning frame is shown first; then the timers of the game in front are stopped
        # around the dialog and started again after it (only the bonus of a finished game).
        self.assertEqual(won[-8:], [STOP, "sound 140", "present"] + dialog(DIALOG_OPENS, 402))
        self.assertEqual(result.at(2), ["dialog 402 close 40032", "gx Resume", "gx OpenInput", START, "present",
                                        "gx OpenInput", "gx Resume", STOP, START, "present"])
        # The finished game goes on to the next one as usual.
        self.assertEqual(result.at(3), [STOP, "sound " + h.WAVE_START, START, "present"])


if __name__ == "__main__":
    h.main()
