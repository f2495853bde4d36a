#!/usr/bin/env python3
"""The resources in res/: every picture, icon, sound, string, dialog template and soft-key bar the
game asks for, in the format the platform reads, drawn to fit the places the game draws at.

    assets_test.py --source DIR [--binary PATH]

With --binary, the resources the program exports must be byte for byte the files in res/.
Standard library only: the files are read with struct.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

ARGS = None
KEY = (0xF9, 0x39, 0xC6)

# number: (width, height, how it is drawn)
BITMAPS = {
    104: (177, 222, "opaque"), 111: (8, 8, "keyed"), 113: (14, 13, "keyed"), 114: (14, 13, "keyed"),
    115: (14, 13, "keyed"), 116: (14, 13, "keyed"), 117: (14, 13, "keyed"), 118: (14, 13, "keyed"),
    119: (7, 7, "keyed"), 120: (7, 7, "keyed"), 121: (14, 11, "keyed"), 122: (75, 13, "opaque"),
    123: (176, 220, "opaque"), 124: (96, 15, "keyed"), 127: (100, 121, "keyed"), 128: (107, 140, "keyed"),
    129: (91, 120, "keyed"), 130: (14, 13, "keyed"), 131: (14, 13, "keyed"), 147: (107, 120, "keyed"),
    148: (92, 40, "keyed"), 149: (15, 14, "keyed"), 154: (87, 14, "banner"), 156: (87, 14, "banner"),
    157: (7, 7, "keyed"), 158: (140, 104, "picture"),
}
ICONS = {101: {(32, 32), (16, 16)}, 132: {(16, 16), (32, 32)}, 133: {(16, 16), (32, 32)},
         137: {(32, 32)}, 138: {(32, 32)}, 139: {(32, 32)}, 140: {(32, 32)}, 136: {(32, 32)}}
# number: (bits per sample, file bytes, milliseconds)
WAVES = {135: (8, 2770, 681), 137: (8, 6668, 1656), 138: (8, 2452, 602), 140: (8, 14052, 3502),
         141: (8, 2420, 594), 144: (8, 5726, 1420), 145: (8, 3186, 785), 146: (16, 1756, 214)}
# the orange peg's one pixel that differs from the key but packs to it
NEAR_KEY = {113: {(3, 12): (0xF8, 0x39, 0xC6)}}

# The program icon as PNG at each size of the desktop icon theme.
DESKTOP_ICON_SIZES = (16, 32, 48, 64, 128, 256, 512)
# Menu pictures: cursor offset from the picture corner and number of lines.
MENUS = {127: ((5, 3), 6), 128: ((5, 3), 7), 129: ((3, 3), 6), 147: ((5, 3), 6), 148: ((5, 3), 2)}
LINE_STEP = 20

ROW_Y = [196, 180, 163, 146, 130, 113, 96, 80, 63, 47]


def packs_to_key(c):
    """The game keeps the top five bits of each channel: such a colour is transparent."""
    return (c[0] & 0xF8, c[1] & 0xF8, c[2] & 0xF8) == (KEY[0] & 0xF8, KEY[1] & 0xF8, KEY[2] & 0xF8)


def luminance(c):
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]


def res_path(name):
    return os.path.join(ARGS.source, "res", name)


def read_catalogue():
    entries = []
    with open(res_path("catalogue.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            kind, number, name = line.split()
            entries.append((kind, int(number), name))
    return entries


class Bitmap:
    """An uncompressed palette BMP, decoded to rows of (r, g, b), top row first."""

    def __init__(self, data):
        magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data, 0)
        (self.header_size, self.width, height, self.planes, self.bpp, self.compression, _, _, _, used,
         _) = struct.unpack_from("<IiiHHIIiiII", data, 14)
        self.magic, self.file_size = magic, size
        self.bottom_up = height > 0
        self.height = abs(height)
        colours = used or (1 << self.bpp)
        self.palette = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(colours)]
        stride = (self.width * self.bpp // 8 + 3) & ~3
        self.rows = []
        for y in range(self.height):
            src = self.height - 1 - y if self.bottom_up else y
            start = offset + src * stride
            self.rows.append([self.palette[i] for i in data[start : start + self.width]])

    def at(self, x, y):
        return self.rows[y][x]

    def pixels(self):
        for y, row in enumerate(self.rows):
            for x, c in enumerate(row):
                yield x, y, c


_bitmaps = {}


def bitmap(number):
    if number not in _bitmaps:
        with open(res_path("bitmap-%d.bmp" % number), "rb") as f:
            _bitmaps[number] = Bitmap(f.read())
    return _bitmaps[number]


def transparent(number, x, y):
    return packs_to_key(bitmap(number).at(x, y))


class CatalogueTest(unittest.TestCase):
    def test_every_resource_listed_once_with_its_file(self):
        entries = read_catalogue()
        listed = [(kind, number) for kind, number, _ in entries]
        self.assertEqual(len(listed), len(set(listed)), "a resource is listed twice")
        expected = ([("bitmap", n) for n in BITMAPS] + [("icon", n) for n in ICONS] + [("wave", n) for n in WAVES]
                    + [("dialog", n) for n in (104, 174, 402, 420, 421)]
                    + [("menu", 151), ("menu", 153), ("menu", 160), ("menubar", 151), ("menubar", 153),
                       ("menubar", 160), ("strings", 0)])
        self.assertEqual(sorted(listed), sorted(expected))
        extension = {"bitmap": "bmp", "icon": "ico", "wave": "wav", "dialog": "txt", "menu": "txt", "menubar": "bin"}
        for kind, number, name in entries:
            want = "strings.txt" if kind == "strings" else "%s-%d.%s" % (kind, number, extension[kind])
            self.assertEqual(name, want)
            self.assertTrue(os.path.isfile(res_path(name)), name)


class BitmapFormatTest(unittest.TestCase):
    def test_sizes_and_format(self):
        for number, (w, h, _) in BITMAPS.items():
            with self.subTest(bitmap=number):
                b = bitmap(number)
                self.assertEqual(b.magic, b"BM")
                self.assertEqual(b.file_size, os.path.getsize(res_path("bitmap-%d.bmp" % number)))
                self.assertEqual(b.header_size, 40, "BITMAPINFOHEADER")
                self.assertEqual((b.width, b.height), (w, h))
                self.assertEqual((b.bpp, b.compression, b.planes), (8, 0, 1), "8-bit palette, uncompressed")
                self.assertLessEqual(len(b.palette), 256)

    def test_no_visible_pixel_packs_to_the_key(self):
        # Opaque pictures and banners have no transparent pixel at all; keyed pictures only
        # where they paint the exact key colour (and the orange peg's one listed pixel).
        for number, (_, _, drawn) in BITMAPS.items():
            with self.subTest(bitmap=number):
                near = NEAR_KEY.get(number, {})
                for x, y, c in bitmap(number).pixels():
                    if (x, y) in near:
                        self.assertEqual(c, near[(x, y)])
                    elif drawn == "keyed":
                        self.assertTrue(c == KEY or not packs_to_key(c), "pixel %r is %r" % ((x, y), c))
                    else:
                        self.assertFalse(packs_to_key(c), "pixel %r is %r" % ((x, y), c))

    def test_keyed_pictures_are_transparent_around_their_shape(self):
        pegs = [113, 114, 115, 116, 117, 118, 130, 131]
        cases = [(n, [(0, 0), (13, 0), (0, 12), (13, 12), (3, 12)], [(7, 6), (3, 6), (10, 6)]) for n in pegs]
        cases += [
            (119, [(0, 0), (6, 0), (0, 6), (6, 6)], [(3, 3)]),
            (120, [(0, 0), (6, 0), (0, 6), (6, 6)], [(3, 3)]),
            (111, [(0, 0), (7, 0), (0, 7), (7, 7)], [(3, 3), (4, 4)]),
            (157, [(3, 0), (0, 3), (6, 3), (3, 6)], [(0, 0), (6, 6), (3, 3), (6, 0), (0, 6)]),
            (121, [(0, 0), (13, 0)], [(1, 1), (11, 1), (1, 9), (11, 9), (6, 5)]),
            # the slot cursor frames a peg: its middle is clear, its arrowheads are not
            (149, [(7, 7), (3, 3), (11, 10), (4, 7), (10, 7)], [(7, 0), (7, 13), (0, 7), (14, 7)]),
            (124, [(50, 3), (95, 0), (14, 2)], [(6, 7), (3, 4), (9, 10)]),
        ]
        for number, clear, drawn in cases:
            with self.subTest(bitmap=number):
                for x, y in clear:
                    self.assertTrue(transparent(number, x, y), "%r should be transparent" % ((x, y),))
                for x, y in drawn:
                    self.assertFalse(transparent(number, x, y), "%r should be drawn" % ((x, y),))

    def test_feedback_cell_has_a_hole_under_each_key_place(self):
        cell = bitmap(121)
        face = luminance(cell.at(6, 5))
        for dx, dy in ((-2, 6), (8, 6), (-2, -2), (8, -2)):
            centre = (dx + 3, dy + 3)
            with self.subTest(place=(dx, dy)):
                self.assertLess(luminance(cell.at(*centre)) + 15, face)

    def test_pegs_differ_in_lightness(self):
        # pegs that differ only in hue would merge for a player without full colour vision
        def centre_lightness(n):
            b = bitmap(n)
            values = [luminance(b.at(x, y)) for y in range(3, 10) for x in range(3, 11) if not transparent(n, x, y)]
            return sum(values) / len(values)

        levels = sorted(centre_lightness(n) for n in (113, 114, 115, 116, 117, 118, 130, 131))
        for a, b in zip(levels, levels[1:]):
            self.assertGreater(b - a, 6.0, levels)

    def test_pegs_carry_distinct_marks(self):
        # each peg's own mark: the pixels of its middle that stand out from the ball's colour there
        def mark(n):
            b = bitmap(n)
            middle = [(x, y) for y in range(4, 10) for x in range(4, 11)]
            levels = sorted(luminance(b.at(x, y)) for x, y in middle)
            typical = levels[len(levels) // 2]
            return frozenset((x, y) for x, y in middle if abs(luminance(b.at(x, y)) - typical) > 30)

        marks = {n: mark(n) for n in (113, 114, 115, 116, 117, 118, 130, 131)}
        for n, m in marks.items():
            self.assertGreaterEqual(len(m), 3, "peg %d has no mark" % n)
        self.assertEqual(len(set(marks.values())), 8, marks)

    def test_every_mark_stands_out_from_its_peg(self):
        # A mark of a few pixels close to the ball's own shade vanishes at 1x: in the 5 x 5 middle
        # where the mark is printed, enough pixels must differ clearly from the ball there.
        for n in (113, 114, 115, 116, 117, 118, 130, 131):
            b = bitmap(n)
            block = [luminance(b.at(x, y)) for y in range(5, 10) for x in range(5, 10)]
            ball = sorted(block)[len(block) // 2]
            with self.subTest(peg=n):
                self.assertGreaterEqual(sum(1 for v in block if abs(v - ball) >= 70), 6,
                                        "the mark of peg %d is faint: %r" % (n, [round(v) for v in block]))

    def test_banners_are_framed_within_the_columns_the_game_draws(self):
        # The game draws BANNER_W = 86 of the 87 columns: both side edges of the frame must lie
        # inside them, alike, and the top and bottom edges must run across all of them.
        drawn = 86
        for n in (154, 156):
            b = bitmap(n)
            with self.subTest(banner=n):
                left = [b.at(0, y) for y in range(b.height)]
                right = [b.at(drawn - 1, y) for y in range(b.height)]
                self.assertEqual(left, right, "the last drawn column is not the frame's edge")
                self.assertEqual([b.at(1, y) for y in range(b.height)], [b.at(drawn - 2, y) for y in range(b.height)])
                for x in range(drawn):
                    for y in (0, b.height - 1):
                        c = b.at(x, y)
                        self.assertTrue(c[0] > 150 and c[1] < 80 and c[2] < 80, "no red frame at %r: %r" % ((x, y), c))
                self.assertTrue(all(c[0] > 150 and c[1] < 80 and c[2] < 80 for c in left), left)


class BoardTest(unittest.TestCase):
    """The board picture agrees with every place the game draws on it."""

    @classmethod
    def setUpClass(cls):
        cls.board = bitmap(104)

    def lum(self, x, y):
        return luminance(self.board.at(x, y))

    def assert_hole(self, cx, cy, beside):
        """A hole: its centre clearly darker than the board just beside it."""
        self.assertLess(self.lum(cx, cy) + 30, self.lum(*beside), "no hole at %r" % ((cx, cy),))

    def test_peg_holes_under_rows_hidden_code_and_palette(self):
        places = [(31 + 20 * i, y) for y in ROW_Y for i in range(4)]
        places += [(31 + 20 * i, 15) for i in range(4)]
        for x, y in places:
            with self.subTest(slot=(x, y)):
                self.assert_hole(x + 7, y + 6, (x + 17, y + 6))
        for i in range(8):
            x, y = 144, 166 - 17 * i
            with self.subTest(palette=i):
                self.assert_hole(x + 7, y + 6, (x + 7, y + 15))

    def test_lamp_holes(self):
        for i in range(4):
            with self.subTest(level_pip=i):
                y = 31 - 8 * i
                self.assert_hole(11 + 4, y + 4, (11 + 10, y + 4))
        self.assert_hole(148 + 4, 7 + 4, (148 + 4, 7 - 4))

    def test_number_panels(self):
        # black digits need a light panel under every pixel they may set, white ones a dark box
        fields = [((79, 9), 4, "light"), ((73, 31), 5, "light"), ((120, 20), 6, "dark")]
        for (x0, y0), digits, kind in fields:
            with self.subTest(field=(x0, y0)):
                for y in range(y0, y0 + 5):
                    for x in range(x0, x0 + 6 * (digits - 1) + 5):
                        if kind == "light":
                            self.assertGreater(self.lum(x, y), 170, (x, y))
                        else:
                            self.assertLess(self.lum(x, y), 60, (x, y))

    def test_banner_and_marks_sit_on_plain_board(self):
        # the palette cursor and marks have a place to the right of each colour, clear of holes
        for i in range(8):
            with self.subTest(colour=i):
                self.assertGreater(self.lum(168 + 3, 169 - 17 * i + 3), 40)


class MenuPictureTest(unittest.TestCase):
    def test_each_line_has_a_ball_under_the_cursor_and_a_caption(self):
        cursor = bitmap(124)
        cursor_ball = [(x, y) for y in range(15) for x in range(16) if not packs_to_key(cursor.at(x, y))]
        self.assertTrue(cursor_ball)
        for number, ((ox, oy), lines) in MENUS.items():
            pic = bitmap(number)
            for line in range(lines + 1):
                top = oy + LINE_STEP * line
                ball = [(x, y) for y in range(top, min(top + 15, pic.height)) for x in range(ox, ox + 16)
                        if not transparent(number, x, y)]
                with self.subTest(menu=number, line=line):
                    if line == lines:
                        self.assertFalse(ball, "a ball below the last line")
                        continue
                    self.assertGreater(len(ball), 40, "no ball where the cursor lands")
                    covered = {(ox + x, top + y) for x, y in cursor_ball}
                    self.assertFalse(set(ball) - covered, "the cursor leaves part of the ball showing")
                    caption = [(x, y) for y in range(top, top + 15) for x in range(ox + 16, pic.width)
                               if not transparent(number, x, y)]
                    self.assertGreater(len(caption), 60, "no caption")
            with self.subTest(menu=number, background="key"):
                clear = sum(1 for _, _, c in pic.pixels() if c == KEY)
                self.assertGreater(clear, pic.width * pic.height // 2)

    def test_crazy_game_is_dark_red_and_the_others_white(self):
        def reds_and_whites(number, line):
            top = 3 + LINE_STEP * line
            cs = [bitmap(number).at(x, y) for y in range(top, top + 15) for x in range(24, bitmap(number).width)]
            red = sum(1 for c in cs if c[0] > 110 and c[0] < 200 and c[1] < 60 and c[2] < 60)
            white = sum(1 for c in cs if min(c) > 230)
            return red, white

        red, white = reds_and_whites(128, 5)
        self.assertGreater(red, 40)
        for line in (0, 4, 6):
            red, white = reds_and_whites(128, line)
            self.assertEqual(red, 0)
            self.assertGreater(white, 15)


class IconTest(unittest.TestCase):
    def test_sizes_and_depth(self):
        for number, sizes in ICONS.items():
            with self.subTest(icon=number):
                with open(res_path("icon-%d.ico" % number), "rb") as f:
                    data = f.read()
                reserved, kind, count = struct.unpack_from("<HHH", data, 0)
                self.assertEqual((reserved, kind), (0, 1))
                found = set()
                for i in range(count):
                    w, h, colours, _, planes, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
                    self.assertEqual(bits, 8)
                    self.assertLessEqual(offset + length, len(data))
                    hsize, bw, bh, _, bbits, comp = struct.unpack_from("<IiiHHI", data, offset)
                    self.assertEqual((hsize, bw, bh, bbits, comp), (40, w, 2 * h, 8, 0))
                    xor = ((w + 3) & ~3) * h
                    mask = ((w + 31) // 32) * 4 * h
                    self.assertEqual(length, 40 + 256 * 4 + xor + mask)
                    # the picture is there: some pixels shown, some left out
                    mask_bytes = data[offset + 40 + 1024 + xor : offset + length]
                    self.assertTrue(any(mask_bytes) and any(b != 0xFF for b in mask_bytes))
                    found.add((w, h))
                self.assertEqual(found, sizes)


def read_wave(number):
    with open(res_path("wave-%d.wav" % number), "rb") as f:
        data = f.read()
    riff, size, wave = struct.unpack_from("<4sI4s", data, 0)
    chunks, pos = {}, 12
    while pos + 8 <= len(data):
        cid, clen = struct.unpack_from("<4sI", data, pos)
        chunks[cid] = data[pos + 8 : pos + 8 + clen]
        pos += 8 + clen + (clen & 1)
    return data, riff, size, wave, chunks


class WaveTest(unittest.TestCase):
    def test_format_size_and_length(self):
        for number, (bits, size, ms) in WAVES.items():
            with self.subTest(wave=number):
                data, riff, riff_size, wave, chunks = read_wave(number)
                self.assertEqual((riff, wave), (b"RIFF", b"WAVE"))
                self.assertEqual(len(data), size)
                self.assertEqual(riff_size, size - 8)
                tag, channels, rate, byte_rate, align, sample_bits = struct.unpack("<HHIIHH", chunks[b"fmt "])
                self.assertEqual((tag, channels, rate, sample_bits), (1, 1, 4000, bits))
                self.assertEqual((align, byte_rate), (bits // 8, 4000 * bits // 8))
                self.assertEqual(len(chunks[b"data"]), size - 44)
                self.assertEqual(len(chunks[b"data"]) * 1000 // byte_rate, ms)

    def test_sounds_are_audible_start_and_end_in_silence_and_differ(self):
        seen = {}
        for number, (bits, _, _) in WAVES.items():
            with self.subTest(wave=number):
                raw = read_wave(number)[4][b"data"]
                if bits == 8:
                    samples = [(b - 128) / 128.0 for b in raw]
                else:
                    samples = [v / 32768.0 for v in struct.unpack("<%dh" % (len(raw) // 2), raw)]
                self.assertGreater(max(abs(s) for s in samples), 0.4, "too quiet")
                for s in samples[:2] + samples[-2:]:
                    self.assertLess(abs(s), 0.03, "starts or ends with a click")
                self.assertNotIn(raw, seen.values(), "same as another sound")
                seen[number] = raw


def parse_quoted(text):
    """Reads a "..." string with \\r \\n \\" \\\\ escapes; returns (value, rest)."""
    assert text[0] == '"', text
    out, i = [], 1
    while text[i] != '"':
        if text[i] == "\\":
            out.append({"r": "\r", "n": "\n", '"': '"', "\\": "\\"}[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out), text[i + 1 :].strip()


def read_strings():
    table = {}
    with open(res_path("strings.txt"), encoding="utf-8", newline="") as f:
        for line in f.read().split("\n"):
            if line.strip():
                number, rest = line.split(" ", 1)
                table[int(number)], tail = parse_quoted(rest)
                assert tail == "", line
    return table


def read_dialog(number):
    statements = {}
    controls = []
    with open(res_path("dialog-%d.txt" % number), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip() if not line.lstrip().startswith("CONTROL") else line.strip()
            if not line:
                continue
            word, rest = (line.split(" ", 1) + [""])[:2]
            if word == "CONTROL":
                parts = rest.split(" ", 7)
                kind, ident, x, y, w, h, style = parts[0], *[int(v, 0) for v in parts[1:7]]
                content = parts[7]
                content = parse_quoted(content)[0] if content.startswith('"') else int(content)
                controls.append((kind, ident, x, y, w, h, style, content))
            else:
                statements[word] = rest
    return statements, controls


class StringsAndDialogsTest(unittest.TestCase):
    def test_string_table(self):
        table = read_strings()
        for number, text in {40042: "Done", 50025: "About", 50029: "Colvanta for Smartphone",
                             50030: "Version 1.0", 60003: "Cancel", 40061: "Share"}.items():
            self.assertEqual(table.get(number), text)
        self.assertNotIn(40047, table, "the help bar's second key has no label")
        credits = table[50031].split("\r\n")
        self.assertGreaterEqual(len(credits), 3)
        self.assertTrue(all(line and "\n" not in line and "\r" not in line for line in credits))

    def test_dialog_frames(self):
        frames = {104: ("98 191", 0x80E008C0, 0x80000000, '"Help"'), 174: ("121 123", 0x80200040, 0, None),
                  402: ("101 105", 0x800008C0, 0, None), 420: ("98 20", 0x80E008C0, 0, '"Review"'),
                  421: ("98 20", 0x80E008C0, 0, '"Statistics"')}
        for number, (size, style, exstyle, caption) in frames.items():
            with self.subTest(dialog=number):
                st, _ = read_dialog(number)
                self.assertEqual(st["DIALOG"], str(number))
                self.assertEqual(st["SIZE"], size)
                self.assertEqual(int(st["STYLE"], 0), style)
                self.assertEqual(int(st.get("EXSTYLE", "0"), 0), exstyle)
                self.assertEqual(st.get("CAPTION"), caption)
                self.assertEqual(st["FONT"], '9 "Nina"')

    def test_dialog_controls(self):
        text, noprefix, icon, picture, edit = 0x50000000, 0x50000080, 0x50000003, 0x5000000E, 0x50000804
        help_controls = [
            ("ICON", -1, 55, 10, 20, 20, icon, 133), ("ICON", -1, 55, 0, 20, 20, icon, 132),
            ("LTEXT", -1, 4, 1, 52, 8, noprefix, "Good Couleur"), ("LTEXT", -1, 4, 15, 55, 8, noprefix, "Good Position"),
            ("LTEXT", -1, 10, 110, 77, 8, text, "Very Easy : 6 Colors"), ("LTEXT", -1, 14, 121, 67, 8, text, "Easy : 7 Colors"),
            ("LTEXT", -1, 20, 132, 67, 8, text, "Medium : 8 Colors"), ("LTEXT", -1, 21, 143, 66, 9, text, "Hard    : 6 Colors"),
            ("LTEXT", -1, 39, 150, 46, 9, text, "with doubles"), ("LTEXT", -1, 4, 159, 89, 8, text, "Crazy   :  with timer"),
            ("ICON", -1, 4, 162, 20, 20, icon, 136), ("ICON", -1, 4, 139, 20, 20, icon, 140),
            ("ICON", -1, 4, 128, 20, 20, icon, 139), ("ICON", -1, 4, 117, 20, 20, icon, 138),
            ("ICON", -1, 4, 106, 20, 20, icon, 137), ("BITMAP", -1, 10, 28, 68, 51, picture, 158),
            ("LTEXT", -1, 4, 90, 83, 8, text, "Memo : Keys 2,5 et 8"), ("LTEXT", -1, 4, 98, 83, 8, text, "Raz Memo : Key 0"),
        ]
        about_controls = [
            ("ICON", -1, 2, 0, 20, 20, icon, 101), ("LTEXT", 1045, 28, 0, 70, 8, text, "COLVANTA"),
            ("LTEXT", 1046, 28, 7, 70, 8, text, ""), ("EDIT", 1012, 2, 17, 119, 12, edit, ""),
            ("EDIT", 1048, 2, 60, 110, 50, edit, ""),
        ]
        self.assertEqual(read_dialog(104)[1], help_controls)
        self.assertEqual(read_dialog(174)[1], about_controls)
        self.assertEqual(read_dialog(402)[1], [])
        self.assertEqual(read_dialog(420)[1], [], "the review draws its own page")
        # every icon and picture a dialog names is compiled in
        listed = {(k, n) for k, n, _ in read_catalogue()}
        for kind, _, _, _, _, _, _, content in help_controls + about_controls:
            if kind in ("ICON", "BITMAP"):
                self.assertIn(("icon" if kind == "ICON" else "bitmap", content), listed)

    def test_soft_key_bars(self):
        table = read_strings()
        bars = {151: [(40032, 40042), (40045, 40047)], 153: [(40032, 60003)], 160: [(40032, 40042), (40060, 40061)]}
        for number, buttons in bars.items():
            with self.subTest(bar=number):
                with open(res_path("menubar-%d.bin" % number), "rb") as f:
                    raw = f.read()
                words = list(struct.unpack("<%dH" % (len(raw) // 2), raw))
                want = [number, len(buttons)]
                for command, label in buttons:
                    want += [0xFFFE, command, 4, 0x10, label, 0, 0xFFFF]
                self.assertEqual(words, want)
                with open(res_path("menu-%d.txt" % number), encoding="utf-8") as f:
                    items = [line.split(" ", 2) for line in f.read().splitlines() if line.strip()]
                self.assertEqual([(w, int(c), parse_quoted(t)[0]) for w, c, t in items],
                                 [("ITEM", c, table.get(label, "")) for c, label in buttons])


def run_quietly(cmd, timeout):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout, text=True)


class ExportTest(unittest.TestCase):
    def test_program_exports_the_files_of_res(self):
        if not ARGS.binary or not os.path.exists(ARGS.binary):
            self.skipTest("no program given (--binary)")
        out = tempfile.mkdtemp(prefix="colvanta-export-")
        try:
            done = run_quietly([ARGS.binary, "--export-resources", out], 60)
            if done.returncode == 2:
                self.skipTest("the program refuses --export-resources (bad argument): not built in yet")
            self.assertEqual(done.returncode, 0, done.stderr)
            for _, _, name in read_catalogue():
                with self.subTest(file=name):
                    with open(res_path(name), "rb") as a, open(os.path.join(out, name), "rb") as b:
                        self.assertTrue(a.read() == b.read(), "the exported %s differs from res/" % name)
        finally:
            shutil.rmtree(out, ignore_errors=True)


class GeneratorTest(unittest.TestCase):
    def test_generator_writes_the_committed_files_again(self):
        python = "/usr/bin/python3"
        if not os.path.exists(python) or run_quietly([python, "-c", "import PIL"], 30).returncode != 0:
            self.skipTest("python3-pil is not installed, so the generator cannot run here")
        out = tempfile.mkdtemp(prefix="colvanta-assets-")
        try:
            done = run_quietly([python, os.path.join(ARGS.source, "tools", "generate_assets.py"), "--out", out,
                                "--no-preview"], 300)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(out, "catalogue.txt"), "rb") as a, open(res_path("catalogue.txt"), "rb") as b:
                self.assertEqual(a.read(), b.read())
            for _, _, name in read_catalogue():
                with self.subTest(file=name):
                    with open(res_path(name), "rb") as a, open(os.path.join(out, name), "rb") as b:
                        self.assertTrue(a.read() == b.read(), "res/%s differs from what the generator draws" % name)
            # The desktop's icon pictures are not compiled in, so the catalogue does not name them.
            for size in DESKTOP_ICON_SIZES:
                name = "app-icon-%d.png" % size
                with self.subTest(file=name):
                    with open(res_path(name), "rb") as a, open(os.path.join(out, name), "rb") as b:
                        self.assertTrue(a.read() == b.read(), "res/%s differs from what the generator draws" % name)
        finally:
            shutil.rmtree(out, ignore_errors=True)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--binary")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
