#!/usr/bin/env python3
"""The first frame of a headless run shows the title picture, in every 16-bit display layout, and
the run ends cleanly when the script does; an 8-bit display runs and ends cleanly too."""

import os
import subprocess
import sys
import tempfile

from pictures import read_bmp, read_png

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402

# The main menu is drawn over the title inside this box (x0, y0, x1, y1), so it is not compared.
MENU_BOX = (35, 77, 136, 198)


def run(binary, home, script, mode):
    with tempfile.TemporaryDirectory() as work:
        script_path = os.path.join(work, "script.txt")
        trace_path = os.path.join(work, "trace.txt")
        with open(script_path, "w") as f:
            f.write(script.replace("SHOT", os.path.join(work, "shot.png")))
        result = subprocess.run([binary, "--headless", "--home", home, "--display", mode, "--script", script_path,
                                 "--trace", trace_path], capture_output=True, timeout=120)
        with open(trace_path) as f:
            trace = [line.split()[1:] for line in f if line.strip()]
        shot = read_png(os.path.join(work, "shot.png")) if "SHOT" in script else None
        return result, trace, shot


def main():
    args = cli.arguments()
    failures = []

    _, _, title = read_bmp(os.path.join(args.source, "res", "bitmap-123.bmp"))
    x0, y0, x1, y1 = MENU_BOX
    for mode in ("565", "555", "rotated"):
        with tempfile.TemporaryDirectory() as home:
            result, trace, shot = run(args.binary, home, "shot SHOT\n", mode)
        if result.returncode != 0:
            failures.append(f"{mode}: exit code {result.returncode}: {result.stderr.decode(errors='replace')}")
            continue
        # The first frame is shown before the first script line runs.
        if ["present"] not in trace:
            failures.append(f"{mode}: no frame was presented")
        if trace[-1:] != [["exit", "0"]]:
            failures.append(f"{mode}: the trace does not end with exit 0: {trace[-3:]}")
        width, height, rows = shot
        if (width, height) != (176, 220):
            failures.append(f"{mode}: shot is {width} x {height}")
            continue
        wrong = 0
        for y in range(220):
            for x in range(176):
                if x0 <= x < x1 and y0 <= y < y1:
                    continue
                # A native pixel keeps the top five bits of each channel.
                if any((a & 0xF8) != (b & 0xF8) for a, b in zip(rows[y][x], title[y][x])):
                    wrong += 1
        if wrong:
            failures.append(f"{mode}: {wrong} pixels differ from the title picture")

    # Nothing can be drawn at 8 bits per pixel, but the program runs and ends as usual.
    with tempfile.TemporaryDirectory() as home:
        result, trace, _ = run(args.binary, home, "key DOWN\n", "8bpp")
    if result.returncode != 0 or trace[-1:] != [["exit", "0"]]:
        failures.append(f"8bpp: exit code {result.returncode}, trace ends {trace[-2:]}")

    for failure in failures:
        print("FAIL", failure)
    print("ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
