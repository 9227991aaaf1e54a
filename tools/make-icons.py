#!/usr/bin/env python3
"""Draws the setup program's icons (256-colour ICO files) deterministically.

setup.ico holds a 32x32 and a 16x16 image, setup-small.ico one 16x16 image:
a blue map sheet with a light fold and a gold quill stroke across it.
"""
import struct
import sys

PALETTE = [(0, 0, 0), (40, 80, 160), (230, 236, 245), (220, 170, 40), (90, 60, 20)] + [(0, 0, 0)] * 251


def pixel(x, y, n):
    margin = n // 8
    if not (margin <= x < n - margin and margin <= y < n - margin):
        return None  # transparent
    if abs(x - (n - 1 - y)) <= max(1, n // 16):
        return 3  # the quill stroke
    if x == n // 2:
        return 2  # the map's fold
    if x >= n - margin - 2 and y <= margin + 1:
        return 4  # the quill's tip
    return 1


def image(n):
    rows, mask_rows = [], []
    for y in reversed(range(n)):  # bottom-up
        indices = [pixel(x, y, n) for x in range(n)]
        rows.append(bytes(0 if i is None else i for i in indices))
        bits = 0
        mask = bytearray()
        for x, i in enumerate(indices):
            bits = (bits << 1) | (1 if i is None else 0)
            if x % 8 == 7:
                mask.append(bits)
                bits = 0
        mask += b"\0" * ((4 - len(mask) % 4) % 4)
        mask_rows.append(bytes(mask))
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 8, 0, 0, 0, 0, 256, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + b"".join(rows) + b"".join(mask_rows)


def write_icon(path, sizes):
    images = [image(n) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 8, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    folder = sys.argv[1]
    write_icon(f"{folder}/setup.ico", [32, 16])
    write_icon(f"{folder}/setup-small.ico", [16])
