#!/usr/bin/env python3
"""What the narrator says beside the screens, read from the `say` lines of headless runs: the
dialogs' titles and texts as they open and scroll, the high-score table and the name typed into
it (spelled where a character has no spoken form), and the two narrator keys, 7 and 9."""
import os
import tempfile
import unittest

import shell_harness as h
from player import row_keys

HELP = "key DOWN 2\nkey ACTION"


def said(result):
    return [text for _, text in result.said]


class NarrationTest(unittest.TestCase):
    def test_the_help_is_said_as_it_opens_and_as_it_scrolls(self):
        result = h.play(f"{HELP}\nkey DOWN 10\nkey UP 10\nkey SOFT1")
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = said(result)
        opened = lines.index(next(line for line in lines if line.startswith("Help.")))
        self.assertEqual(lines[opened], "Help. Good Couleur Good Position Memo : Keys 2,5 et 8 Raz Memo : Key 0 "
                                        "Very Easy : 6 Colors")
        # Each line that scrolls into view is said as it comes, never one that stayed in view; going
        # back up brings the first lines back.
        self.assertEqual(lines[opened + 1:-1], ["Easy : 7 Colors", "Medium : 8 Colors", "Hard : 6 Colors with doubles",
                                                "Crazy : with timer", "Good Position", "Good Couleur"])
        self.assertEqual(lines[-1], "Main menu: Help, 4 of 6. Last Game does nothing now.")

    def test_seven_reads_the_screen_and_nine_says_the_last_sentence_again(self):
        script = "key DOWN\nkey 9\nkey 7\nkey 9\nkey ACTION\nkey 7\nkey 9\nkey SOFT1"
        result = h.play(script)
        lines = said(result)
        self.assertEqual(lines[1:4], ["High Scores, 3 of 6. Last Game does nothing now."] * 2 +
                         ["Main menu: High Scores, 3 of 6. Last Game does nothing now."])
        self.assertEqual(lines[4], lines[3])
        self.assertEqual(lines[5:8], ["High scores. None yet."] * 3)
        # The keys change nothing else: without them the run's events are the same.
        self.assertEqual(result.trace, h.play(script.replace("key 9\n", "").replace("key 7\n", "")).trace)

    def test_the_name_of_a_new_high_score_is_said_as_it_is_typed(self):
        with tempfile.TemporaryDirectory() as home:
            start = h.play("key ACTION\nkey DOWN\nkey ACTION", home=home)
            code = [ord(letter) - ord("A") for letter in start.saved["LS"]]
            keys = "\n".join(row_keys(6, code))
            result = h.play(f"key DOWN\nkey ACTION\n{keys}\ntype A.b\nkey BACK\ntype \u00e9\nkey SOFT1", home=home)
            self.assertEqual(result.returncode, 0, result.stderr)
            lines = said(result)
            won = [i for i, line in enumerate(lines) if "Won in 1 row." in line]
            self.assertEqual(len(won), 1, lines)
            self.assertRegex(lines[won[0] + 1], r"^High scores\. New score \d+ at place 1\. Type your name: "
                                                r"question mark question mark question mark\.$")
            self.assertEqual(lines[won[0] + 2:won[0] + 7],
                             ["Name: A.", "Name: A dot.", "Name: A dot b.", "Name: A dot.", "Name: A dot \u00e9."])


if __name__ == "__main__":
    h.main()
