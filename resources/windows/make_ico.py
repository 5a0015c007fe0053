#!/usr/bin/env python3
"""make_ico.py OUT.ico IN.png...: an icon file holding the PNG images as they
are (Windows Vista and later read PNG entries), largest last."""
import struct
import sys


def png_size(data):
    # The IHDR chunk follows the 8-byte signature: width, height (big-endian).
    return struct.unpack(">II", data[16:24])


def main():
    out, pngs = sys.argv[1], sys.argv[2:]
    images = [open(p, "rb").read() for p in pngs]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for data in images:
        width, height = png_size(data)
        # 256 is written as 0.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out, "wb") as f:
        f.write(header + entries + b"".join(images))


if __name__ == "__main__":
    main()
