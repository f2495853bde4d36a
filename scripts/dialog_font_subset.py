#!/usr/bin/env python3
"""Writes the part of the dialog font that the browser's program carries: the glyphs of every
character the dialogs can show (the program's own texts, and the Latin letters and punctuation a
player's name most often holds). A name needing any other glyph makes the page fetch the whole font.

    dialog_font_subset.py --font FONT.ttf --output PART.ttf [--pyftsubset PATH] [TEXT_FILE ...]

Every character of the text files given (the resource texts) is kept besides the fixed ranges.
The outlines and their hinting are kept as they are, so a kept glyph draws exactly as from the
whole font; so is the missing-glyph box.
"""
import argparse
import subprocess
import sys

# Basic Latin, Latin-1, Latin Extended-A, general punctuation, the euro sign, arrows and
# geometric shapes (the dialogs' marks).
RANGES = ["U+0020-007E", "U+00A0-017F", "U+2000-206F", "U+20AC", "U+2190-21FF", "U+25A0-25FF"]


def text_characters(paths):
    characters = set()
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as handle:
            characters.update(character for character in handle.read() if ord(character) >= 0x20)
    return characters


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--font", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--pyftsubset", default="pyftsubset")
    parser.add_argument("texts", nargs="*")
    args = parser.parse_args()
    unicodes = RANGES + ["U+%04X" % ord(character) for character in sorted(text_characters(args.texts))]
    command = [args.pyftsubset, args.font, "--output-file=" + args.output, "--unicodes=" + ",".join(unicodes),
               # The program draws glyph by glyph: no shaping tables; hinting and the box stay.
               "--layout-features=", "--notdef-outline", "--notdef-glyph", "--name-IDs=*", "--no-prune-unicode-ranges"]
    result = subprocess.run(command, capture_output=True, text=True)
    # pyftsubset warns about tables it does not know (FFTM, a timestamp) and drops them.
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
