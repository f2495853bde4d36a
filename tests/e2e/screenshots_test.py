#!/usr/bin/env python3
"""The screenshots the AppStream metadata names: tools/make_screenshots.py makes each one, at the
size the metadata gives (at least 620 pixels wide, as software centres want), from the frame the
program really shows after its script, every screen pixel a sharp square block.

Exits 77 (skipped) when Debian's python3-pil, which the tool uses, is not installed.
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import cli  # noqa: E402

BINARY = None
SOURCE = None
SYSTEM_PYTHON = "/usr/bin/python3"
SKIPPED = 77


def tool():
    sys.path.insert(0, os.path.join(SOURCE, "tools"))
    import make_screenshots
    return make_screenshots


def declared():
    """name: (width, height) of every screenshot image in the metadata."""
    with open(os.path.join(SOURCE, "platform", "host", "sdl", "org.example.colvanta.metainfo.xml")) as handle:
        text = handle.read()
    found = re.findall(r'<image type="source" width="(\d+)" height="(\d+)">[^<]*/([\w-]+)\.png</image>', text)
    return {name: (int(width), int(height)) for width, height, name in found}


class ScreenshotsTest(unittest.TestCase):
    def test_every_screenshot_is_a_real_frame_at_its_declared_size(self):
        shots = declared()
        made_by_tool = tool().SHOTS
        self.assertEqual(sorted(shots), sorted(made_by_tool), "the metadata and the tool name other pictures")
        with tempfile.TemporaryDirectory(prefix="colvanta-shots-") as work:
            out = os.path.join(work, "out")
            done = subprocess.run([SYSTEM_PYTHON, os.path.join(SOURCE, "tools", "make_screenshots.py"),
                                   "--binary", BINARY, "--out", out], capture_output=True, text=True, timeout=300)
            self.assertEqual(done.returncode, 0, done.stderr)
            for name, (width, height) in shots.items():
                with self.subTest(screenshot=name):
                    self.assertGreaterEqual(width, 620)
                    got_width, got_height, rows = pictures.read_png(os.path.join(out, name + ".png"))
                    self.assertEqual((got_width, got_height), (width, height))
                    scale = width // pictures.SCREEN[0]
                    self.assertEqual((width, height), (pictures.SCREEN[0] * scale, pictures.SCREEN[1] * scale))
                    blurred = sum(1 for y in range(height) for x in range(width)
                                  if rows[y][x] != rows[y - y % scale][x - x % scale])
                    self.assertEqual(blurred, 0, "pixels that are not sharp %d x %d blocks" % (scale, scale))
                    # The frame itself, from a run of the same script that the test makes.
                    shot = os.path.join(work, name + "-shot.png")
                    script = "\n".join(made_by_tool[name] + ["shot " + shot]) + "\n"
                    run = subprocess.run([BINARY, "--headless", "--script", "-", "--seed", tool().SEED, "--home",
                                          os.path.join(work, name + "-home")], input=script, capture_output=True,
                                         text=True, timeout=120)
                    self.assertEqual(run.returncode, 0, run.stderr)
                    frame = pictures.read_shot(shot)
                    self.assertEqual([row[::scale] for row in rows[::scale]], frame)
                    self.assertGreater(len({pixel for row in frame for pixel in row}), 16, "a nearly blank frame")


if __name__ == "__main__":
    if subprocess.run([SYSTEM_PYTHON, "-c", "import PIL"], capture_output=True).returncode != 0:
        print("SKIP: the screenshots need python3-pil for %s" % SYSTEM_PYTHON)
        sys.exit(SKIPPED)
    cli.run_tests(sys.modules[__name__])
