#!/usr/bin/env python3
"""Writes the black-and-white pictures of the Arrow Sizes and Standards Settings dialogs into
data/Bitmaps/<id>.bmp (1 bit per pixel, black on white).

  10080 a round dot with the dimension of its diameter above it and a line leaving it
        downwards to the right;
  10082 a filled arrowhead pointing left with the dimension of its length above it and of
        its width at its right end;
  10081 the same arrowhead with the dimension of its slanted side and the arc of its
        opening angle (all 46 x 25);
  10050 a stacked pair of horizontal dimensions over an object outline, with the text
        offset, the spacing of the dimension lines, the first offset, the extension
        overshoot and gap and an outside arrow's leader marked (150 x 60);
  10051 arrows outside the extension lines with no line between them;
  10052 the same with the dimension line drawn between the extension lines (46 x 25).
Run from the repository root: python3 scripts/make_drafting_dialog_bitmaps.py
"""
import math
import os
import struct


class Picture:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.ink = [[False] * width for _ in range(height)]

    def dot(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.ink[y][x] = True

    def line(self, x0, y0, x1, y1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps))

    def triangle(self, a, b, c):
        xs = [p[0] for p in (a, b, c)]
        ys = [p[1] for p in (a, b, c)]

        def side(p, q, r):
            return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])

        for y in range(min(ys), max(ys) + 1):
            for x in range(min(xs), max(xs) + 1):
                s = (side(a, b, (x, y)), side(b, c, (x, y)), side(c, a, (x, y)))
                if all(v >= 0 for v in s) or all(v <= 0 for v in s):
                    self.dot(x, y)

    def disc(self, cx, cy, r):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + r:
                    self.dot(x, y)

    def arc(self, cx, cy, r, a0, a1):
        for k in range(41):
            a = math.radians(a0 + (a1 - a0) * k / 40)
            self.dot(round(cx + r * math.cos(a)), round(cy - r * math.sin(a)))

    def head(self, x, y, dx, dy, size=2):
        """A small open arrowhead at (x, y) pointing along (dx, dy)."""
        for k in range(1, size + 1):
            self.dot(x - dx * k - dy * k, y - dy * k - dx * k)
            self.dot(x - dx * k + dy * k, y - dy * k + dx * k)

    def arrows_h(self, x0, x1, y):
        self.line(x0, y, x1, y)
        self.head(x0, y, -1, 0)
        self.head(x1, y, 1, 0)

    def arrows_v(self, x, y0, y1):
        self.line(x, y0, x, y1)
        self.head(x, y0, 0, -1)
        self.head(x, y1, 0, 1)

    def write(self, path):
        stride = ((self.width + 31) // 32) * 4
        rows = b""
        for y in range(self.height - 1, -1, -1):
            bits = bytearray(stride)
            for x in range(self.width):
                if not self.ink[y][x]:
                    bits[x // 8] |= 0x80 >> (x % 8)
            rows += bytes(bits)
        header = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 1, 0, len(rows), 2835, 2835, 2, 2)
        palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
        offset = 14 + len(header) + len(palette)
        with open(path, "wb") as f:
            f.write(b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset))
            f.write(header + palette + rows)


def dot_size():
    p = Picture(46, 25)
    p.disc(14, 15, 5)
    p.line(9, 3, 9, 8)
    p.line(19, 3, 19, 8)
    p.arrows_h(10, 18, 5)
    p.line(18, 18, 40, 23)
    return p


def arrowhead_length():
    p = Picture(46, 25)
    p.triangle((6, 15), (28, 10), (28, 20))
    p.line(28, 15, 44, 15)
    p.line(6, 4, 6, 12)
    p.line(28, 4, 28, 8)
    p.arrows_h(7, 27, 5)
    p.line(31, 10, 36, 10)
    p.line(31, 20, 36, 20)
    p.arrows_v(34, 11, 19)
    return p


def arrowhead_side():
    p = Picture(46, 25)
    p.triangle((6, 15), (28, 10), (28, 20))
    p.line(28, 15, 44, 15)
    p.line(8, 11, 26, 6)
    p.head(8, 11, -1, 0)
    p.head(26, 6, 1, 0)
    p.arc(6, 15, 12, -20, 20)
    p.dot(18, 10)
    return p


def leader(between):
    p = Picture(46, 25)
    p.line(16, 4, 16, 22)
    p.line(30, 4, 30, 22)
    p.line(4, 12, 16, 12)
    p.head(16, 12, 1, 0)
    p.line(30, 12, 42, 12)
    p.head(30, 12, -1, 0)
    if between:
        p.line(16, 12, 30, 12)
    return p


def distances():
    p = Picture(150, 60)
    # The object and its two extension lines with their gap.
    p.line(30, 56, 120, 56)
    p.line(30, 56, 30, 48)
    p.line(120, 56, 120, 48)
    p.line(30, 44, 30, 6)
    p.line(120, 44, 120, 6)
    p.line(75, 56, 75, 48)
    p.line(75, 44, 75, 22)
    # The first and the stacked dimension line, each with its text gap.
    p.arrows_h(31, 74, 32)
    p.line(44, 27, 60, 27)
    p.arrows_h(31, 119, 14)
    p.line(66, 9, 84, 9)
    # The extension overshoot above the upper line, and an outside arrow's leader.
    p.line(120, 10, 128, 10)
    p.line(30, 14, 14, 14)
    # Marks of the spacings on the right.
    p.arrows_v(136, 15, 31)
    p.arrows_v(136, 33, 55)
    p.line(124, 14, 140, 14)
    p.line(124, 32, 140, 32)
    return p


PICTURES = {
    10080: dot_size,
    10081: arrowhead_side,
    10082: arrowhead_length,
    10050: distances,
    10051: lambda: leader(False),
    10052: lambda: leader(True),
}

if __name__ == "__main__":
    folder = os.path.join("data", "Bitmaps")
    for number, make in PICTURES.items():
        make().write(os.path.join(folder, f"{number}.bmp"))
