"""8-bit palette BMP files and the key-colour rules every picture follows.

The game turns each bitmap into 16-bit native pixels by dropping the low three bits of every
channel, and a keyed blit leaves out any pixel that then equals the packed key colour. So a picture
must use the exact key colour where it is transparent, and no visible pixel may be a colour that
merely truncates to the same value.
"""

import struct

from PIL import Image

KEY = (0xF9, 0x39, 0xC6)


def packs_to_key(colour):
    """True when a colour becomes the key colour once its low three bits are dropped."""
    r, g, b = colour[:3]
    return (r & 0xF8, g & 0xF8, b & 0xF8) == (KEY[0] & 0xF8, KEY[1] & 0xF8, KEY[2] & 0xF8)


def key_safe(colour):
    """The colour itself, or a close neighbour that no longer packs to the key."""
    r, g, b = colour[:3]
    if packs_to_key((r, g, b)):
        # Green is the channel the eye forgives most here; lifting it out of the key's band
        # changes the pink only slightly.
        g = 0x40
    return (r, g, b)


class IndexedPicture:
    """A picture as palette indexes: what the BMP file stores."""

    def __init__(self, width, height, palette, indexes):
        self.width = width
        self.height = height
        self.palette = palette  # list of (r, g, b), at most 256
        self.indexes = indexes  # list of rows, top row first

    def colour_at(self, x, y):
        return self.palette[self.indexes[y][x]]

    def to_image(self):
        img = Image.new("RGB", (self.width, self.height))
        img.putdata([self.palette[i] for row in self.indexes for i in row])
        return img


def _quantise(rgb_pixels, limit):
    """Palette of at most `limit` colours and the index of each pixel (deterministic)."""
    distinct = sorted(set(rgb_pixels))
    if len(distinct) <= limit:
        lookup = {c: i for i, c in enumerate(distinct)}
        return distinct, [lookup[c] for c in rgb_pixels]
    img = Image.new("RGB", (len(rgb_pixels), 1))
    img.putdata(rgb_pixels)
    q = img.quantize(colors=limit, method=Image.Quantize.MEDIANCUT, kmeans=2, dither=Image.Dither.NONE)
    raw = q.getpalette()[: 3 * limit]
    palette = [tuple(raw[i : i + 3]) for i in range(0, len(raw), 3)]
    return palette, list(q.getdata())


def index_picture(image, keyed=False, exact=None):
    """Turns an RGBA picture into palette indexes.

    keyed: pixels with alpha below 128 become the key colour; the others are opaque. An opaque
    picture must be fully opaque. exact: {(x, y): (r, g, b)} pixels written as given, with their own
    palette entry, untouched by the key-safety nudge (the orange peg's near-key pixel).
    """
    image = image.convert("RGBA")
    w, h = image.size
    src = list(image.getdata())
    exact = exact or {}
    opaque_positions = []
    opaque_colours = []
    for i, (r, g, b, a) in enumerate(src):
        pos = (i % w, i // w)
        if pos in exact:
            continue
        if keyed and a < 128:
            continue
        if not keyed and a != 255:
            raise ValueError("opaque picture with a transparent pixel at %r" % (pos,))
        opaque_positions.append(i)
        opaque_colours.append(key_safe((r, g, b)))
    reserved = (1 if keyed else 0) + len(set(exact.values()))
    palette, idx = _quantise(opaque_colours, 256 - reserved)
    palette = [key_safe(c) for c in palette]
    indexes = [0] * (w * h)
    key_index = None
    if keyed:
        key_index = len(palette)
        palette.append(KEY)
        indexes = [key_index] * (w * h)
    for pos, colour_index in zip(opaque_positions, idx):
        indexes[pos] = colour_index
    exact_index = {}
    for (x, y), colour in sorted(exact.items()):
        colour = tuple(colour)
        if colour not in exact_index:
            exact_index[colour] = len(palette)
            palette.append(colour)
        indexes[y * w + x] = exact_index[colour]
    rows = [indexes[y * w : (y + 1) * w] for y in range(h)]
    return IndexedPicture(w, h, palette, rows)


def bmp_bytes(picture):
    """Windows BMP: file header, BITMAPINFOHEADER, palette, uncompressed 8-bit rows bottom-up."""
    stride = (picture.width + 3) & ~3
    colours = len(picture.palette)
    pixel_offset = 14 + 40 + 4 * colours
    image_size = stride * picture.height
    out = bytearray()
    out += struct.pack("<2sIHHI", b"BM", pixel_offset + image_size, 0, 0, pixel_offset)
    out += struct.pack("<IiiHHIIiiII", 40, picture.width, picture.height, 1, 8, 0, image_size, 2835, 2835, colours, 0)
    for r, g, b in picture.palette:
        out += bytes((b, g, r, 0))
    for row in reversed(picture.indexes):
        out += bytes(row) + bytes(stride - picture.width)
    return bytes(out)
