#!/usr/bin/env python3
"""Dialogs are drawn by one path whatever the display: the help page (its top, scrolled, its end),
About and the high-score table shot after the same keys in the 565, 555 and rotated layouts are the
same pictures, pixel for pixel, and each shows what it should rather than an empty page."""

import os
import subprocess
import sys
import tempfile

from pictures import read_shot

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402

WHITE = (255, 255, 255)
# Main menu: New Game, (Last Game is passed over without a saved game), HighScores, Help, About.
STEPS = [
    ("help top", ["key DOWN 2", "key ACTION"]),
    ("help scrolled", ["key DOWN 6"]),
    ("help end", ["key DOWN 40"]),
    ("about", ["key SOFT1", "key DOWN", "key ACTION"]),
    ("high scores", ["key SOFT1", "key UP 2", "key ACTION"]),
]


def shots(binary, mode, work):
    """The shot of each step in one run of the given display layout, as rows of pixels."""
    lines, paths = [], []
    for number, (_, keys) in enumerate(STEPS):
        paths.append(os.path.join(work, f"{mode}-{number}.png"))
        lines += keys + [f"shot {paths[-1]}"]
    script = os.path.join(work, f"{mode}.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines + ["key SOFT1", ""]))
    with tempfile.TemporaryDirectory() as home:
        result = subprocess.run([binary, "--headless", "--home", home, "--seed", "5", "--display", mode, "--script",
                                 script], capture_output=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError(f"{mode}: exit code {result.returncode}: {result.stderr.decode(errors='replace')}")
    return [read_shot(path) for path in paths]


def inked(rows):
    """Pixels that are not the page's white."""
    return sum(1 for row in rows for pixel in row if pixel != WHITE)


def main():
    args = cli.arguments()
    failures = []
    with tempfile.TemporaryDirectory() as work:
        taken = {mode: shots(args.binary, mode, work) for mode in ("565", "555", "rotated")}
    reference = taken["565"]
    # Each step shows a page of its own, with ink on it: equal blank pages would prove nothing.
    for (name, _), rows in zip(STEPS, reference):
        if inked(rows) < 2000:
            failures.append(f"{name}: only {inked(rows)} pixels are not white")
    for first in range(len(STEPS)):
        for second in range(first + 1, len(STEPS)):
            if reference[first] == reference[second]:
                failures.append(f"{STEPS[first][0]} and {STEPS[second][0]} show the same picture")
    for mode in ("555", "rotated"):
        for (name, _), expected, rows in zip(STEPS, reference, taken[mode]):
            wrong = [(x, y) for y in range(220) for x in range(176) if rows[y][x] != expected[y][x]]
            if wrong:
                failures.append(f"{name}: {mode} differs from 565 at {len(wrong)} pixels, first {wrong[0]}")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print(f"dialog layouts: {len(STEPS)} dialog pictures the same in every layout")
    return 0


if __name__ == "__main__":
    sys.exit(main())
