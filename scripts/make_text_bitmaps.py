#!/usr/bin/env python3
"""Writes the button pictures of the "Text:" palette into
data/Bitmaps/<resource id>.bmp (24 bits a pixel), in the style of the line
palette: 26 x 20 raised buttons with a black drawing and their pressed forms
(id + 12000). Item 0 shows the Tools palette's Text picture 300.
  301 Along Curve (letters standing on an arc), 302 At Angle (a slanted
  "A" over its base line and angle arc), 323 Box (lines of text in a frame).
Run from the repository root: python3 scripts/make_text_bitmaps.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import DIM, PRESSED, Drawing, button  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402


def letter_a(d, x, y, size, angle=0.0):
    """An "A" of the size with its base at (x, y), turned by the angle (degrees)."""
    a = math.radians(angle)

    def at(u, v):
        return (round(x + u * math.cos(a) + v * math.sin(a)), round(y + u * -math.sin(a) + v * math.cos(a)))

    half = size * 0.4
    left, top, right = at(0, 0), at(half, -size), at(2 * half, 0)
    d.line(left[0], left[1], top[0], top[1])
    d.line(top[0], top[1], right[0], right[1])
    b0, b1 = at(half * 0.5, -size * 0.45), at(half * 1.5, -size * 0.45)
    d.line(b0[0], b0[1], b1[0], b1[1])


def along_curve():
    d = Drawing()
    d.circle(13, 24, 16, colour=DIM, start=35, end=145)
    for angle in (125, 90, 55):
        r = math.radians(angle)
        x, y = 13 + 16 * math.cos(r), 24 - 16 * math.sin(r)
        letter_a(d, x - 2, y - 1, 6, angle - 90)
    return d


def at_angle():
    d = Drawing()
    d.line(3, 17, 23, 17, colour=DIM)
    d.circle(3, 17, 9, colour=DIM, start=0, end=35)
    letter_a(d, 6, 15, 11, 35)
    return d


def box():
    d = Drawing()
    d.poly([(2, 2), (23, 2), (23, 17), (2, 17)], colour=DIM)
    for y, right in ((6, 20), (10, 18), (14, 14)):
        d.line(5, y, right, y)
    return d


TEXTS = {301: along_curve, 302: at_angle, 323: box}


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for picture, draw in TEXTS.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))
        write_bmp(os.path.join(folder, "%d.bmp" % (picture + PRESSED)), button(draw(), True))


if __name__ == "__main__":
    main()
