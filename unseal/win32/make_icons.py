#!/usr/bin/env python3
"""Draws the decryptor's icons (an open padlock) and writes them as .ico files.

Run once by hand when the drawing changes; the .ico files are checked in so the build needs no Python.
Usage: make_icons.py OUTPUT_DIR
"""
import struct
import sys
from pathlib import Path

BODY = (40, 120, 200)
BODY_EDGE = (20, 60, 120)
SHACKLE = (150, 150, 160)
KEYHOLE = (250, 210, 60)


def draw(size):
    """Returns rows (top to bottom) of (r, g, b, a) pixels for a square icon of the given size."""
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    s = size / 32.0

    def put(x, y, rgb):
        if 0 <= x < size and 0 <= y < size:
            px[y][x] = (*rgb, 255)

    # Shackle: a thick arc over the body, open on the right (the lock is being opened).
    cx, cy, r_out, r_in = 13 * s, 14 * s, 9 * s, 5.5 * s
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d2 = dx * dx + dy * dy
            if r_in * r_in <= d2 <= r_out * r_out and (dy < 0 or dx < 0):
                put(x, y, SHACKLE)
    # Body: a rectangle with a darker edge.
    x0, x1, y0, y1 = int(4 * s), int(28 * s), int(14 * s), int(30 * s)
    for y in range(y0, y1):
        for x in range(x0, x1):
            edge = x in (x0, x1 - 1) or y in (y0, y1 - 1)
            put(x, y, BODY_EDGE if edge else BODY)
    # Keyhole: a round top and a slot.
    kx, ky, kr = 16 * s, 20 * s, 2.5 * s
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - kx, y + 0.5 - ky
            if dx * dx + dy * dy <= kr * kr or (abs(dx) <= 1.0 * s and ky <= y + 0.5 <= 26 * s):
                put(x, y, KEYHOLE)
    return px


def ico(size):
    """One-image .ico file: a 32-bit bottom-up DIB followed by its AND mask."""
    rows = draw(size)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    and_mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        and_mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + xor + bytes(and_mask)
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 22) + image


def main():
    out = Path(sys.argv[1])
    (out / "ktfunseal.ico").write_bytes(ico(32))
    (out / "ktfunseal_small.ico").write_bytes(ico(16))


if __name__ == "__main__":
    main()
