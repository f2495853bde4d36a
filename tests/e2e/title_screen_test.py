#!/usr/bin/env python3
"""The first frame of a headless run shows the title picture, in every 16-bit display layout, and
the run ends cleanly when the script does; an 8-bit display runs and ends cleanly too."""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

# The main menu is drawn over the title inside this box (x0, y0, x1, y1), so it is not compared.
MENU_BOX = (35, 77, 136, 198)


def read_png(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, colour_type = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour_type in (2, 6), "unexpected PNG form"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour_type == 2 else 4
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
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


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


def run(binary, home, script, mode):
    with tempfile.TemporaryDirectory() as work:
        script_path = os.path.join(work, "script.txt")
        trace_path = os.path.join(work, "trace.txt")
        with open(script_path, "w") as f:
            f.write(script.replace("SHOT", os.path.join(work, "shot.png")))
        result = subprocess.run([binary, "--headless", "--home", home, "--display", mode, "--script", script_path,
                                 "--trace", trace_path], capture_output=True, timeout=120)
        with open(trace_path) as f:
            trace = [line.split()[1:] for line in f if line.strip()]
        shot = read_png(os.path.join(work, "shot.png")) if "SHOT" in script else None
        return result, trace, shot


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    failures = []

    _, _, title = read_bmp(os.path.join(args.source, "res", "bitmap-123.bmp"))
    x0, y0, x1, y1 = MENU_BOX
    for mode in ("565", "555", "rotated"):
        with tempfile.TemporaryDirectory() as home:
            result, trace, shot = run(args.binary, home, "shot SHOT\n", mode)
        if result.returncode != 0:
            failures.append(f"{mode}: exit code {result.returncode}: {result.stderr.decode(errors='replace')}")
            continue
        # The first frame is shown before the first script line runs.
        if ["present"] not in trace:
            failures.append(f"{mode}: no frame was presented")
        if trace[-1:] != [["exit", "0"]]:
            failures.append(f"{mode}: the trace does not end with exit 0: {trace[-3:]}")
        width, height, rows = shot
        if (width, height) != (176, 220):
            failures.append(f"{mode}: shot is {width} x {height}")
            continue
        wrong = 0
        for y in range(220):
            for x in range(176):
                if x0 <= x < x1 and y0 <= y < y1:
                    continue
                # A native pixel keeps the top five bits of each channel.
                if any((a & 0xF8) != (b & 0xF8) for a, b in zip(rows[y][x], title[y][x])):
                    wrong += 1
        if wrong:
            failures.append(f"{mode}: {wrong} pixels differ from the title picture")

    # Nothing can be drawn at 8 bits per pixel, but the program runs and ends as usual.
    with tempfile.TemporaryDirectory() as home:
        result, trace, _ = run(args.binary, home, "key DOWN\n", "8bpp")
    if result.returncode != 0 or trace[-1:] != [["exit", "0"]]:
        failures.append(f"8bpp: exit code {result.returncode}, trace ends {trace[-2:]}")

    for failure in failures:
        print("FAIL", failure)
    print("ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
