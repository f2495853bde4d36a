#!/usr/bin/python3
"""Draws every picture, icon and sound of Colvanta and writes them, with the string table, the
dialog templates, the soft-key bars and the catalogue, into res/.

    /usr/bin/python3 tools/generate_assets.py [--out DIR] [--no-preview]

Also writes the program icon as PNG pictures at the sizes a desktop's icon theme wants
(app-icon-N.png, not compiled into the program; the package installs them).

Needs Debian's python3-pil and the DejaVu fonts. Everything is computed from code with fixed
seeds, so running it again writes the same bytes.
"""

import argparse
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import bitmap_file, board, help_picture, icon_file, icons, menus, preview, sounds, sprites, texts, wave_file  # noqa: E402


def bitmaps():
    """number -> (IndexedPicture, keyed); the pictures in the order of their numbers."""
    board_rgba = board.board()
    out = {}

    def keyed(number, image, exact=None):
        out[number] = (bitmap_file.index_picture(image, keyed=True, exact=exact), True)

    def opaque(number, image):
        out[number] = (bitmap_file.index_picture(image, keyed=False), False)

    opaque(104, board_rgba)
    keyed(111, sprites.lamp())
    for number in sprites.CODE_PEGS:
        keyed(number, sprites.code_peg(number), sprites.ORANGE_NEAR_KEY if number == 113 else None)
    keyed(119, sprites.key_peg(white=False))
    keyed(120, sprites.key_peg(white=True))
    keyed(121, sprites.feedback_cell())
    opaque(122, sprites.code_cover())
    opaque(123, board.title(board_rgba))
    keyed(124, menus.menu_cursor())
    for number in menus.MENUS:
        keyed(number, menus.menu_picture(number))
    keyed(149, sprites.slot_cursor())
    # the banners are drawn keyed but have no transparent pixel at all
    opaque(154, menus.banner("GAME OVER"))
    opaque(156, menus.banner("LEVEL UP"))
    keyed(157, sprites.mark_cross())
    opaque(158, help_picture.help_picture())
    return dict(sorted(out.items()))


def icon_set():
    return {
        101: [icons.app_icon(32), icons.app_icon(16)],
        132: [icons.key_ball_icon(16, True), icons.key_ball_icon(32, True)],
        133: [icons.key_ball_icon(16, False), icons.key_ball_icon(32, False)],
        136: [icons.pips_icon(5)],
        137: [icons.pips_icon(1)],
        138: [icons.pips_icon(2)],
        139: [icons.pips_icon(3)],
        140: [icons.pips_icon(4)],
    }


# The icon theme sizes the package installs; each is drawn at its own size from the same shapes as
# icon 101, so edges stay sharp instead of being scaled up from 32 pixels.
DESKTOP_ICON_SIZES = (16, 32, 48, 64, 128, 256, 512)


def desktop_icon_name(size):
    return "app-icon-%d.png" % size


# The browser's home-screen icons: the web app manifest wants 192 and 512 pixels.
WEB_ICON_SIZES = (192, 512)
# ... and one that a home screen may cut to its own shape (full bleed, the pegs in the safe zone).
MASKABLE_ICON_SIZE = 512


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "res"))
    parser.add_argument("--no-preview", action="store_true", help="skip the contact sheet")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    catalogue = []

    def write(kind, number, name, data):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        catalogue.append((kind, number, name))

    pictures = bitmaps()
    for number, (picture, _) in pictures.items():
        write("bitmap", number, "bitmap-%d.bmp" % number, bitmap_file.bmp_bytes(picture))
    for number, images in icon_set().items():
        write("icon", number, "icon-%d.ico" % number, icon_file.ico_bytes(images))
    for number, make in sorted(sounds.MAKERS.items()):
        bits, _ = sounds.SOUNDS[number]
        write("wave", number, "wave-%d.wav" % number, wave_file.wav_bytes(make(), bits))
    for number in sorted(texts.DIALOGS):
        write("dialog", number, "dialog-%d.txt" % number, texts.dialog_file(number))
    for number in sorted(texts.SOFT_KEY_BARS):
        write("menu", number, "menu-%d.txt" % number, texts.menu_file(number))
        write("menubar", number, "menubar-%d.bin" % number, texts.menubar_file(number))
    write("strings", 0, "strings.txt", texts.strings_file())

    lines = ["# Every resource compiled into the program: kind, number, file in res/.",
             "# Written by tools/generate_assets.py; run it again rather than editing this file."]
    lines += ["%s %d %s" % entry for entry in catalogue]
    with open(os.path.join(out, "catalogue.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    for size in DESKTOP_ICON_SIZES:
        icons.app_icon(size).save(os.path.join(out, desktop_icon_name(size)), format="PNG", optimize=False)
    # The site takes the browser's icons as they are, so they stay out of the catalogue.
    os.makedirs(os.path.join(out, "web"), exist_ok=True)
    for size in WEB_ICON_SIZES:
        icons.app_icon(size).save(os.path.join(out, "web", "icon-%d.png" % size), optimize=True)
    # In 256 colours: the site's first visit stays within its size (a full-colour one is 2.5 times larger).
    maskable = icons.maskable_icon(MASKABLE_ICON_SIZE).convert("RGB").quantize(256, dither=Image.Dither.NONE)
    maskable.save(os.path.join(out, "web", "icon-maskable-%d.png" % MASKABLE_ICON_SIZE), optimize=True)
    if not args.no_preview:
        preview.contact_sheet({n: p for n, (p, _) in pictures.items()}).save(os.path.join(out, "preview.png"), optimize=False)
    print("wrote %d resources to %s" % (len(catalogue), out))


if __name__ == "__main__":
    main()
