#!/usr/bin/env python3
"""The part of the dialog font that the browser's program carries: every character of every text
the program's dialogs, strings and menus hold has its glyph there (each text as the program itself
exports it), and so do the Latin letters of names in the languages written with them; other
scripts are left to the whole font, which the page fetches when a name needs it.

    dialog_font_part_test.py --binary PATH [--source DIR]

The part is the one the build cut beside the program (generated/dialog-font-part.ttf); its
characters are read with fontTools' ttx.
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None
WHOLE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def characters_of(font):
    """The characters a font maps to a glyph, from its cmap as ttx writes it."""
    result = subprocess.run(["ttx", "-q", "-t", "cmap", "-o", "-", font], capture_output=True, text=True, check=True)
    return {int(code, 16) for code in re.findall(r'<map code="(0x[0-9a-f]+)"', result.stdout)}


class DialogFontPartTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.part = characters_of(ARGS.part)
        cls.whole = characters_of(WHOLE)
        cls.exported = tempfile.mkdtemp(prefix="colvanta-texts-")
        subprocess.run([ARGS.binary, "--export-resources", cls.exported], check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.exported, ignore_errors=True)

    def test_every_character_of_the_programs_texts_has_its_glyph(self):
        texts = sorted(glob.glob(os.path.join(self.exported, "*.txt")))
        self.assertTrue(any(os.path.basename(name).startswith("dialog-") for name in texts), texts)
        self.assertIn(os.path.join(self.exported, "strings.txt"), texts)
        for name in texts:
            with open(name, encoding="utf-8") as handle:
                wanted = {ord(character) for character in handle.read() if ord(character) >= 0x20}
            # A character the whole font lacks shows its box on every host alike.
            missing = sorted(chr(code) for code in wanted & self.whole - self.part)
            self.assertEqual(missing, [], os.path.basename(name))

    def test_names_in_latin_letters_need_no_more(self):
        names = ["Zo\u00eb \u00c5ngstr\u00f6m", "\u0141ukasz Dvo\u0159\u00e1k", "Fran\u00e7oise M\u00fcller",
                 "\u00d8yvind \u015eahin", "\u0110or\u0111e \u0150ry", "Ana-Mar\u00eda O'Neil", "J\u00f3n \u00de\u00f3r"]
        for name in names:
            self.assertEqual(sorted(chr(c) for c in {ord(ch) for ch in name} - self.part), [], name)

    def test_other_scripts_are_left_to_the_whole_font(self):
        for name in ["\u03a9\u03bc\u03ad\u03b3\u03b1", "\u0418\u0432\u0430\u043d", "\u05d0\u05d1"]:
            codes = {ord(ch) for ch in name}
            self.assertTrue(codes <= self.whole, name)
            self.assertFalse(codes <= self.part, name)
        self.assertLess(len(self.part), len(self.whole) // 4)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--source")
    parser.add_argument("--part")
    ARGS, rest = parser.parse_known_args()
    if ARGS.part is None:
        ARGS.part = os.path.join(os.path.dirname(os.path.abspath(ARGS.binary)), "generated", "dialog-font-part.ttf")
    if not os.path.exists(ARGS.part) or shutil.which("ttx") is None or not os.path.exists(WHOLE):
        print("SKIP: no dialog font part here (the build cuts it with fonttools' pyftsubset)")
        return 77
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False)
    return 0 if result.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
