"""Reading the pictures the end-to-end tests compare: the program's PNG shots and the BMPs in res/.

Standard library only, so the tests run wherever Python 3 does.
"""
import struct
import zlib

SCREEN = (176, 220)


def read_png(path):
    """Width, height and top-first rows of (r, g, b) of a non-interlaced 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def read_shot(path):
    """The rows of a screen shot, which is always the handset's 176 x 220."""
    width, height, rows = read_png(path)
    assert (width, height) == SCREEN, f"{path} is {width} x {height}"
    return rows


def read_bmp(path):
    """Width, height and top-first rows of (r, g, b) of an uncompressed 8- or 24-bit BMP."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack("<I", data[10:14])[0]
    header = struct.unpack("<IiiHHI", data[14:34])
    width, height, bits = header[1], header[2], header[4]
    palette = []
    if bits == 8:
        entries = struct.unpack("<I", data[46:50])[0] or 256
        base = 14 + header[0]
        palette = [(data[base + 4 * i + 2], data[base + 4 * i + 1], data[base + 4 * i]) for i in range(entries)]
    stride = (width * bits // 8 + 3) // 4 * 4
    rows = []
    for y in range(abs(height)):
        line = data[offset + y * stride:offset + (y + 1) * stride]
        if bits == 8:
            rows.append([palette[line[x]] for x in range(width)])
        else:
            rows.append([(line[3 * x + 2], line[3 * x + 1], line[3 * x]) for x in range(width)])
    if height > 0:
        rows.reverse()
    return width, abs(height), rows
