#!/usr/bin/python3
"""Makes the screenshots a software centre shows (the AppStream metadata names them) from real
frames: the program runs headless with a fixed seed and script, and each frame it shows is
enlarged to a whole scale with crisp pixels.

    /usr/bin/python3 tools/make_screenshots.py --binary build/colvanta --out DIR

Writes DIR/<name>.png for each picture below, 704 x 880 (the screen at 4x). Needs Debian's
python3-pil, as the asset generator does.
"""

import argparse
import os
import subprocess
import sys
import tempfile

SCALE = 4
SEED = "4242"

# name: the script that leads to the frame. A first game at the first level: three rows tried
# with their key pegs, a fourth begun.
SHOTS = {
    "game": ["key ACTION", "key DOWN", "key ACTION",
             "key ACTION 4", "key SOFT2",
             "key UP 2", "key ACTION 4", "key SOFT2",
             "key DOWN", "key ACTION 2", "key UP 2", "key ACTION 2", "key SOFT2",
             "key UP", "key ACTION", "wait 300"],
    "title": ["wait 300"],
}


def frame(binary, lines, workdir, name):
    """The frame the program shows after the script, as the headless shot writes it."""
    from PIL import Image  # here, so that the scripts above can be read without it
    shot = os.path.join(workdir, name + "-frame.png")
    script = "\n".join(lines + ["shot " + shot]) + "\n"
    done = subprocess.run([binary, "--headless", "--script", "-", "--seed", SEED, "--home",
                           os.path.join(workdir, name + "-home")], input=script, capture_output=True,
                          text=True, timeout=120)
    if done.returncode != 0:
        raise RuntimeError("the program failed (%d) on the %s script: %s" % (done.returncode, name,
                                                                            done.stderr.strip()))
    return Image.open(shot).convert("RGB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    from PIL import Image
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="colvanta-screenshots-") as workdir:
        for name, lines in SHOTS.items():
            picture = frame(os.path.abspath(args.binary), lines, workdir, name)
            large = picture.resize((picture.width * SCALE, picture.height * SCALE), Image.NEAREST)
            large.save(os.path.join(args.out, name + ".png"), format="PNG", optimize=True)
            print("wrote %s (%d x %d)" % (os.path.join(args.out, name + ".png"), large.width, large.height))
    return 0


if __name__ == "__main__":
    sys.exit(main())
