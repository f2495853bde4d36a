"""Windows icon files with 8-bit images: a colour plane and a one-bit transparency mask each."""

import struct

from . import bitmap_file


def _image_bytes(image):
    """BITMAPINFOHEADER (height doubled for the mask), 256-entry palette, XOR rows, AND rows."""
    w, h = image.size
    rgba = list(image.convert("RGBA").getdata())
    opaque = [i for i, p in enumerate(rgba) if p[3] >= 128]
    palette, idx = bitmap_file._quantise([rgba[i][:3] for i in opaque], 255)
    palette = [(0, 0, 0)] + list(palette)  # entry 0: what transparent pixels hold
    palette += [(0, 0, 0)] * (256 - len(palette))
    indexes = [0] * (w * h)
    for pos, i in zip(opaque, idx):
        indexes[pos] = i + 1
    xor_stride = (w + 3) & ~3
    and_stride = ((w + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(h)):
        row = indexes[y * w : (y + 1) * w]
        xor += bytes(row) + bytes(xor_stride - w)
        bits = bytearray(and_stride)
        for x in range(w):
            if rgba[y * w + x][3] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 8, 0, len(xor) + len(mask), 0, 0, 256, 0)
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + pal + bytes(xor) + bytes(mask)


def ico_bytes(images):
    """An .ico holding the images in the order given."""
    blobs = [_image_bytes(img) for img in images]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for img, blob in zip(images, blobs):
        w, h = img.size
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 8, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    return bytes(out)


