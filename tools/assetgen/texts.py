"""The string table, the dialog templates and the soft-key bars, as the text and binary files the
platform reads."""

import struct

WS_CHILD_VISIBLE = 0x50000000
SS_LEFT = 0x0
SS_NOPREFIX = 0x80
SS_ICON = 0x3
SS_BITMAP = 0xE
ES_MULTILINE = 0x4
ES_READONLY = 0x800

TEXT = WS_CHILD_VISIBLE | SS_LEFT
TEXT_NOPREFIX = WS_CHILD_VISIBLE | SS_LEFT | SS_NOPREFIX
ICON = WS_CHILD_VISIBLE | SS_ICON
BITMAP = WS_CHILD_VISIBLE | SS_BITMAP
READONLY_EDIT = WS_CHILD_VISIBLE | ES_MULTILINE | ES_READONLY  # no border

STRINGS = {
    40042: "Done",
    50025: "About",
    50029: "Colvanta for Smartphone",
    50030: "Version 1.0",
    50031: "A Brenholt game\r\nRules, code, pictures\r\nand sounds by the\r\nBrenholt studio\r\n(c) Brenholt",
    60003: "Cancel",
    40061: "Share",
}
# 40047, the label of the help bar's second key, is left out on purpose: that key has no label.

# (kind, id, x, y, width, height, style, content)
HELP_CONTROLS = [
    ("ICON", -1, 55, 10, 20, 20, ICON, 133),
    ("ICON", -1, 55, 0, 20, 20, ICON, 132),
    ("LTEXT", -1, 4, 1, 52, 8, TEXT_NOPREFIX, "Good Couleur"),
    ("LTEXT", -1, 4, 15, 55, 8, TEXT_NOPREFIX, "Good Position"),
    ("LTEXT", -1, 10, 110, 77, 8, TEXT, "Very Easy : 6 Colors"),
    ("LTEXT", -1, 14, 121, 67, 8, TEXT, "Easy : 7 Colors"),
    ("LTEXT", -1, 20, 132, 67, 8, TEXT, "Medium : 8 Colors"),
    ("LTEXT", -1, 21, 143, 66, 9, TEXT, "Hard    : 6 Colors"),
    ("LTEXT", -1, 39, 150, 46, 9, TEXT, "with doubles"),
    ("LTEXT", -1, 4, 159, 89, 8, TEXT, "Crazy   :  with timer"),
    ("ICON", -1, 4, 162, 20, 20, ICON, 136),
    ("ICON", -1, 4, 139, 20, 20, ICON, 140),
    ("ICON", -1, 4, 128, 20, 20, ICON, 139),
    ("ICON", -1, 4, 117, 20, 20, ICON, 138),
    ("ICON", -1, 4, 106, 20, 20, ICON, 137),
    ("BITMAP", -1, 10, 28, 68, 51, BITMAP, 158),
    ("LTEXT", -1, 4, 90, 83, 8, TEXT, "Memo : Keys 2,5 et 8"),
    ("LTEXT", -1, 4, 98, 83, 8, TEXT, "Raz Memo : Key 0"),
]

ABOUT_CONTROLS = [
    ("ICON", -1, 2, 0, 20, 20, ICON, 101),
    ("LTEXT", 1045, 28, 0, 70, 8, TEXT, "COLVANTA"),
    ("LTEXT", 1046, 28, 7, 70, 8, TEXT, ""),
    ("EDIT", 1012, 2, 17, 119, 12, READONLY_EDIT, ""),
    ("EDIT", 1048, 2, 60, 110, 50, READONLY_EDIT, ""),
]

# number: (width, height, style, extended style, caption or None, controls)
DIALOGS = {
    104: (98, 191, 0x80E008C0, 0x80000000, "Help", HELP_CONTROLS),
    174: (121, 123, 0x80200040, 0x00000000, None, ABOUT_CONTROLS),
    402: (101, 105, 0x800008C0, 0x00000000, None, []),
    # The review of a finished game: a captioned page that scrolls, drawn by the dialog itself, as
    # tall as it draws (the template asks for no more).
    420: (98, 20, 0x80E008C0, 0x00000000, "Review", []),
    # The statistics: a captioned page that scrolls, drawn by the dialog itself.
    421: (98, 20, 0x80E008C0, 0x00000000, "Statistics", []),
}
FONT = (9, "Nina")

IDM_DONE = 40032
I_IMAGENONE = 0xFFFE
TBSTATE_ENABLED = 4
TBSTYLE_AUTOSIZE = 0x10
NOMENU = 0xFFFF

# bar number: [(command, label string number)]
SOFT_KEY_BARS = {
    151: [(IDM_DONE, 40042), (40045, 40047)],
    153: [(IDM_DONE, 60003)],
    160: [(IDM_DONE, 40042), (40060, 40061)],  # the review's: Done, Share
}


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\r", "\\r").replace("\n", "\\n") + '"'


def strings_file():
    lines = ["%d %s" % (n, quote(STRINGS[n])) for n in sorted(STRINGS)]
    return ("\n".join(lines) + "\n").encode("utf-8")


def dialog_file(number):
    width, height, style, exstyle, caption, controls = DIALOGS[number]
    out = ["DIALOG %d" % number, "SIZE %d %d" % (width, height), "STYLE 0x%08X" % style,
           "EXSTYLE 0x%08X" % exstyle]
    if caption is not None:
        out.append("CAPTION %s" % quote(caption))
    out.append("FONT %d %s" % (FONT[0], quote(FONT[1])))
    for kind, ident, x, y, w, h, cstyle, content in controls:
        shown = str(content) if isinstance(content, int) else quote(content)
        out.append("CONTROL %s %d %d %d %d %d 0x%08X %s" % (kind, ident, x, y, w, h, cstyle, shown))
    return ("\n".join(out) + "\n").encode("utf-8")


def menu_file(number):
    lines = ["ITEM %d %s" % (command, quote(STRINGS.get(label, ""))) for command, label in SOFT_KEY_BARS[number]]
    return ("\n".join(lines) + "\n").encode("utf-8")


def menubar_file(number):
    buttons = SOFT_KEY_BARS[number]
    words = [number, len(buttons)]
    for command, label in buttons:
        words += [I_IMAGENONE, command, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, label, 0, NOMENU]
    return struct.pack("<%dH" % len(words), *words)
