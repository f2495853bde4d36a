#!/usr/bin/python3
"""Makes the web app manifest's screenshots from the same real frames as the software centre's
(tools/make_screenshots.py): each frame enlarged by a whole number with crisp pixels and set on the
page's background, a tall picture for narrow screens and a wide one with two frames.

    /usr/bin/python3 tools/web_screenshots.py --binary build/colvanta [--out res/web]

Needs Debian's python3-pil.
"""

import argparse
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_screenshots import SHOTS, frame  # noqa: E402

BACKGROUND = (0x10, 0x15, 0x1C)  # the page's own background (colvanta.css)

# name: (width, height, scale, frames). Within the manifest's rules (320 to 3840 pixels a side,
# the long side at most 2.3 times the short one): the narrow one taller than wide, the wide one
# wider; at twice the screen, so that the site's first visit stays small.
PICTURES = {
    "screenshot-narrow.png": (400, 520, 2, ["game"]),
    "screenshot-wide.png": (960, 540, 2, ["title", "game"]),
}


def picture(size, scale, shown):
    from PIL import Image
    width, height = size
    out = Image.new("RGB", (width, height), BACKGROUND)
    tiles = [shot.resize((shot.width * scale, shot.height * scale), Image.NEAREST) for shot in shown]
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
    with tempfile.TemporaryDirectory(prefix="colvanta-web-screenshots-") as workdir:
        frames = {name: frame(os.path.abspath(args.binary), lines, workdir, name) for name, lines in SHOTS.items()}
    for name, (width, height, scale, shown) in PICTURES.items():
        picture((width, height), scale, [frames[shot] for shot in shown]).save(os.path.join(args.out, name), optimize=True)
        print("wrote %s (%d x %d)" % (os.path.join(args.out, name), width, height))
    return 0


if __name__ == "__main__":
    sys.exit(main())
