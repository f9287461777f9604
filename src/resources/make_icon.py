#!/usr/bin/env python3
"""Draws the program's icon (two overlapping speech bubbles on a blue tile) and
writes it as a Windows .ico with several sizes: make_icon.py OUTPUT.ico

Pure standard library: shapes are signed-distance functions, anti-aliased by
supersampling, stored as 32-bit BGRA bitmaps with their AND masks."""

import math
import struct
import sys

SIZES = (16, 20, 24, 32, 40, 48, 64)
SUPERSAMPLE = 4


def rounded_box(px, py, cx, cy, hw, hh, r):
    """Signed distance to a rounded rectangle centred on (cx, cy)."""
    qx = abs(px - cx) - hw + r
    qy = abs(py - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def capsule(px, py, ax, ay, bx, by, r):
    """Signed distance to a line segment of half-thickness r."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - r


def triangle(px, py, a, b, c):
    """Negative inside the triangle a, b, c (sign only; the edges are supersampled)."""
    def side(p, q):
        return (q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0])
    s1, s2, s3 = side(a, b), side(b, c), side(c, a)
    inside = (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return -1.0 if inside else 1.0


TILE_TOP = (66, 133, 244)
TILE_BOTTOM = (25, 84, 196)
WHITE = (255, 255, 255)
AMBER = (255, 183, 77)
INK = (25, 84, 196)
DARK_INK = (120, 66, 0)


def sample(x, y):
    """Colour (r, g, b, a) of the point (x, y) of the unit square."""
    if rounded_box(x, y, 0.5, 0.5, 0.47, 0.47, 0.16) > 0:
        return (0, 0, 0, 0)
    colour = tuple(round(t + (b - t) * y) for t, b in zip(TILE_TOP, TILE_BOTTOM))
    # Front bubble, lower right, amber, tail at its lower right corner.
    front = min(rounded_box(x, y, 0.60, 0.62, 0.27, 0.19, 0.08),
                triangle(x, y, (0.70, 0.76), (0.84, 0.76), (0.82, 0.90)))
    # Back bubble, upper left, white, tail at its lower left corner.
    back = min(rounded_box(x, y, 0.40, 0.36, 0.28, 0.20, 0.08),
               triangle(x, y, (0.18, 0.50), (0.32, 0.50), (0.17, 0.64)))
    if back <= 0:
        colour = WHITE
        lines = min(capsule(x, y, 0.22, 0.29, 0.58, 0.29, 0.035),
                    capsule(x, y, 0.22, 0.41, 0.48, 0.41, 0.035))
        if lines <= 0:
            colour = INK
    if front <= 0:
        colour = AMBER
        # A letter A: two legs and a bar.
        letter = min(capsule(x, y, 0.49, 0.74, 0.60, 0.49, 0.04),
                     capsule(x, y, 0.60, 0.49, 0.71, 0.74, 0.04),
                     capsule(x, y, 0.535, 0.655, 0.665, 0.655, 0.035))
        if letter <= 0:
            colour = DARK_INK
    return colour + (255,)


def render(size):
    """Rows of premultiplied-free BGRA pixels, top row first."""
    rows = []
    n = SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = sample((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (n * n)
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(c / acc[3]) for c in acc[:3]) + (round(alpha),))
        rows.append(row)
    return rows


def icon_image(size):
    """One icon image: BITMAPINFOHEADER, bottom-up BGRA pixels, AND mask."""
    rows = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def main():
    images = [icon_image(size) for size in SIZES]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
