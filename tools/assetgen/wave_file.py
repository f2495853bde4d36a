"""RIFF WAVE files, PCM, mono, 4000 samples a second."""

import struct

RATE = 4000


def wav_bytes(samples, bits):
    """samples: floats from -1 to 1. 8-bit data is unsigned (128 is silence), 16-bit is signed."""
    if bits == 8:
        data = bytes(max(0, min(255, int(round(128 + 127 * s)))) for s in samples)
    else:
        data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(32767 * s))))) for s in samples)
    block = bits // 8
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body
