#!/usr/bin/env python3
"""Writes the pictures of the trackball panel into data/Bitmaps/<resource id>.bmp
(24 bits a pixel).

287 the compact face (100 x 105): a shaded ball on the panel's grey.
6300 the pad (100 x 100): eight arrows around the centre button; 6301 to 6308
the same with arrow 1 (top) to 8 (top left, clockwise) pressed.
6309 and 6310 the centre button (30 x 30) pressed in (spin on) and out.
307 the options button and 308 the face button (14 x 14).
Run from the repository root: python3 scripts/make_trackball_bitmaps.py
"""
import math
import os
import struct
import sys

GREY = (212, 208, 200)
LIGHT = (255, 255, 255)
SHADOW = (128, 128, 128)
DARK = (64, 64, 64)
ARROW = (40, 70, 150)
PRESSED = (200, 60, 40)


def write_bmp(path, pixels):
    """pixels: rows top to bottom of (r, g, b)."""
    height = len(pixels)
    width = len(pixels[0])
    row_bytes = (width * 3 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(row_bytes - len(line))
        data += line
    offset = 14 + 40
    header = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def canvas(w, h, colour=GREY):
    return [[colour] * w for _ in range(h)]


def rect(c, left, top, right, bottom, colour):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if 0 <= y < len(c) and 0 <= x < len(c[0]):
                c[y][x] = colour


def bevel(c, left, top, right, bottom, sunken):
    rect(c, left, top, right, bottom, GREY)
    first, second = (SHADOW, LIGHT) if sunken else (LIGHT, SHADOW)
    for x in range(left, right + 1):
        c[top][x] = first
        c[bottom][x] = second
    for y in range(top, bottom + 1):
        c[y][left] = first
        c[y][right] = second


def triangle(c, points, colour):
    """Fills the triangle by the pixel-centre rule."""
    (ax, ay), (bx, by), (cx, cy) = points
    xs = [ax, bx, cx]
    ys = [ay, by, cy]

    def side(px, py, x0, y0, x1, y1):
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)

    for y in range(int(min(ys)), int(max(ys)) + 1):
        for x in range(int(min(xs)), int(max(xs)) + 1):
            px, py = x + 0.5, y + 0.5
            d1 = side(px, py, ax, ay, bx, by)
            d2 = side(px, py, bx, by, cx, cy)
            d3 = side(px, py, cx, cy, ax, ay)
            if (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0):
                if 0 <= y < len(c) and 0 <= x < len(c[0]):
                    c[y][x] = colour


def ball():
    c = canvas(100, 105)
    cx, cy, r = 50.0, 52.5, 48.0
    for y in range(105):
        for x in range(100):
            dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / r
            d = dx * dx + dy * dy
            if d <= 1.0:
                # Lit from the top left.
                z = math.sqrt(1.0 - d)
                light = max(0.0, (-dx * 0.45 - dy * 0.45 + z * 0.77))
                v = int(90 + 150 * light)
                c[y][x] = (v * 8 // 10, v * 9 // 10, min(255, v + 20))
            elif d <= 1.0 + 4.0 / r:
                c[y][x] = DARK
    return c


# The eight arrows, clockwise from the top: (tip, two back corners) in a
# 100 x 100 pad whose centre button covers (35, 37) to (65, 67).
ARROWS = [
    ((50, 6), (38, 28), (62, 28)),
    ((92, 8), (68, 16), (84, 32)),
    ((94, 52), (72, 40), (72, 64)),
    ((92, 96), (84, 72), (68, 88)),
    ((50, 98), (38, 76), (62, 76)),
    ((8, 96), (16, 72), (32, 88)),
    ((6, 52), (28, 40), (28, 64)),
    ((8, 8), (32, 16), (16, 32)),
]


def pad(pressed):
    c = canvas(100, 100)
    bevel(c, 0, 0, 99, 99, False)
    for n, points in enumerate(ARROWS, start=1):
        triangle(c, points, PRESSED if n == pressed else ARROW)
    return c


def centre_button(spin):
    c = canvas(30, 30)
    bevel(c, 0, 0, 29, 29, spin)
    # A turning arrow: a ring with a head.
    for a in range(0, 300, 2):
        t = math.radians(a)
        x, y = int(15 + 8 * math.cos(t)), int(15 - 8 * math.sin(t))
        rect(c, x, y, x + 1, y + 1, PRESSED if spin else DARK)
    triangle(c, ((23, 19), (17, 22), (24, 26)), PRESSED if spin else DARK)
    return c


def options_button():
    c = canvas(14, 14)
    bevel(c, 0, 0, 13, 13, False)
    for x in (3, 6, 9):
        rect(c, x, 6, x + 1, 7, DARK)
    return c


def face_button():
    c = canvas(14, 14)
    bevel(c, 0, 0, 13, 13, False)
    for y in range(14):
        for x in range(14):
            if (x - 6.5) ** 2 + (y - 6.5) ** 2 <= 12:
                c[y][x] = ARROW
    return c


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    pictures = {287: ball(), 6309: centre_button(True), 6310: centre_button(False), 307: options_button(),
                308: face_button()}
    for n in range(9):
        pictures[6300 + n] = pad(n)
    for picture_id, pixels in pictures.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture_id), pixels)


if __name__ == "__main__":
    main()
