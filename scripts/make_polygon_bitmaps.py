#!/usr/bin/env python3
"""Writes the pictures of the "Polygon:" palette and of the rectangle tool's
data-entry bar into data/Bitmaps/<resource id>.bmp (24 bits a pixel).

The palette is a skinned bar of 30 x 24 buttons like the circle palette:
9000 Rectangle, 9001 Inscribed and 9002 Circumscribed regular polygons, 910
Star, 9003 Arbitrary Points and 9004 From Curves, each a raised 26 x 20 button
with its pressed form (id + 12000). The rectangle tool's bar buttons are raised
buttons of the same size: 177 by centre and corner, 179 by two corners, 178
rotated by centre and 180 rotated by corner.
Run from the repository root: python3 scripts/make_polygon_bitmaps.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import DIM, PRESSED, Drawing, button  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402


def regular(cx, cy, r, n, turn=0.0):
    return [(round(cx + r * math.cos(math.radians(turn + 360.0 * i / n))),
             round(cy - r * math.sin(math.radians(turn + 360.0 * i / n)))) for i in range(n)]


def rectangle():
    d = Drawing()
    d.poly([(5, 5), (20, 5), (20, 14), (5, 14)])
    return d


def inscribed():
    d = Drawing()
    d.circle(13, 10, 8, DIM)
    d.poly(regular(13, 10, 8, 6))
    return d


def circumscribed():
    d = Drawing()
    d.circle(13, 10, 7, DIM)
    d.poly(regular(13, 10, 8, 6, 30))
    return d


def star():
    d = Drawing()
    points = []
    for i in range(10):
        r = 8 if i % 2 == 0 else 4
        a = math.radians(90 + 36 * i)
        points.append((round(13 + r * math.cos(a)), round(10 - r * math.sin(a))))
    d.poly(points)
    return d


def arbitrary():
    d = Drawing()
    points = [(4, 15), (8, 4), (15, 8), (21, 3), (22, 16)]
    d.poly(points)
    for x, y in points:
        d.dot(x - 1, y)
        d.dot(x + 1, y)
        d.dot(x, y - 1)
        d.dot(x, y + 1)
    return d


def from_curves():
    d = Drawing()
    d.line(4, 15, 12, 4)
    d.circle(17, 10, 5, start=270, end=450)
    d.line(17, 15, 4, 15, DIM)
    return d


def by_centre():
    d = Drawing()
    d.poly([(5, 5), (20, 5), (20, 14), (5, 14)])
    d.dot(12, 9)
    d.dot(13, 10)
    d.dot(12, 10)
    d.dot(13, 9)
    d.line(13, 10, 20, 14, DIM)
    return d


def by_corners():
    d = Drawing()
    d.poly([(5, 5), (20, 5), (20, 14), (5, 14)])
    d.line(5, 5, 20, 14, DIM)
    return d


def rotated(corner):
    d = Drawing()
    outline = [(3, 12), (13, 3), (22, 9), (12, 18)]
    d.poly(outline)
    if corner:
        d.line(3, 12, 13, 3, DIM)
    else:
        d.dot(12, 10)
        d.dot(13, 10)
        d.dot(12, 11)
        d.dot(13, 11)
    return d


PALETTE = {9000: rectangle, 9001: inscribed, 9002: circumscribed, 910: star, 9003: arbitrary,
           9004: from_curves}
BAR = {177: by_centre, 179: by_corners, 178: lambda: rotated(False), 180: lambda: rotated(True)}


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for picture, draw in PALETTE.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))
        write_bmp(os.path.join(folder, "%d.bmp" % (picture + PRESSED)), button(draw(), True))
    for picture, draw in BAR.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))


if __name__ == "__main__":
    main()
