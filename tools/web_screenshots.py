#!/usr/bin/python3
"""Draws the web app manifest's screenshots from the game's own frames: the program runs headless
with a fixed seed and keys, and its shots are set, scaled by whole numbers with crisp pixels, on
the page's background, one tall picture for narrow screens and one wide with two frames.

    /usr/bin/python3 tools/web_screenshots.py --binary build/colvanta [--out res/web]

Needs Debian's python3-pil. The same program and keys give the same bytes.
"""

import argparse
import os
import subprocess
import sys
import tempfile

from PIL import Image

BACKGROUND = (0x10, 0x15, 0x1C)  # the page's own background (colvanta.css)
SEED = "7"

# A game of the second level, three rows placed and scored; then the title for the wide picture.
GAME = [
    "key ACTION", "key DOWN", "key ACTION",
    "key ACTION", "key RIGHT", "key DOWN", "key ACTION", "key RIGHT", "key DOWN 2", "key ACTION", "key RIGHT",
    "key DOWN 3", "key ACTION", "key SOFT2",
    "key UP", "key ACTION 4", "key SOFT2",
    "key DOWN 2", "key ACTION", "key RIGHT", "key ACTION", "key DOWN", "key ACTION 2", "key SOFT2",
]

# name: (width, height, scale, frames); within the manifest's rules (320 to 3840 pixels a side,
# the long side at most 2.3 times the short one), a narrow one taller than wide and a wide one wider.
PICTURES = {
    "screenshot-narrow.png": (352 + 2 * 24, 440 + 2 * 40, 2, ["game"]),
    "screenshot-wide.png": (960, 540, 2, ["title", "game"]),
}


def frames(binary):
    with tempfile.TemporaryDirectory() as scratch:
        shots = {name: os.path.join(scratch, name + ".png") for name in ("title", "game")}
        script = ["shot " + shots["title"], *GAME, "shot " + shots["game"]]
        subprocess.run([binary, "--headless", "--script", "-", "--seed", SEED, "--home", os.path.join(scratch, "home")],
                       input="\n".join(script) + "\n", text=True, check=True)
        return {name: Image.open(path).convert("RGB") for name, path in shots.items()}


def picture(size, scale, shown):
    width, height = size
    out = Image.new("RGB", (width, height), BACKGROUND)
    tiles = [frame.resize((frame.width * scale, frame.height * scale), Image.NEAREST) for frame in shown]
    gap = (width - sum(tile.width for tile in tiles)) // (len(tiles) + 1)
    x = gap
    for tile in tiles:
        out.paste(tile, (x, (height - tile.height) // 2))
        x += tile.width + gap
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--out", default=os.path.join(here, "..", "res", "web"))
    args = parser.parse_args()
    shots = frames(args.binary)
    for name, (width, height, scale, shown) in PICTURES.items():
        picture((width, height), scale, [shots[frame] for frame in shown]).save(os.path.join(args.out, name), optimize=True)
    print("wrote %d screenshots to %s" % (len(PICTURES), os.path.abspath(args.out)), file=sys.stderr)


if __name__ == "__main__":
    main()
