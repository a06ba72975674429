#!/usr/bin/env python3
"""Writes the point-marker pictures of the point-style chooser into
data/Bitmaps/<resource id>.bmp (1 bit a pixel, black on white): 10000 a plus
with 7-pixel arms in 9 x 9, 10001 a diagonal cross in 9 x 9, 10002 a ring in
9 x 9, 10003 a 9 x 9 square outline in a 10 x 10 image.
Run from the repository root: python3 scripts/make_point_style_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_menu_bitmaps import canvas, dot, write_bmp  # noqa: E402


def plus():
    c = canvas(9, 9)
    for i in range(1, 8):
        dot(c, i, 4)
        dot(c, 4, i)
    return c


def cross():
    c = canvas(9, 9)
    for i in range(1, 8):
        dot(c, i, i)
        dot(c, 8 - i, i)
    return c


def ring():
    c = canvas(9, 9)
    for x, y in [(3, 0), (4, 0), (5, 0), (1, 1), (2, 1), (6, 1), (7, 1), (1, 2), (7, 2), (0, 3), (8, 3),
                 (0, 4), (8, 4), (0, 5), (8, 5), (1, 6), (7, 6), (1, 7), (2, 7), (6, 7), (7, 7),
                 (3, 8), (4, 8), (5, 8)]:
        dot(c, x, y)
    return c


def square():
    c = canvas(10, 10)
    for i in range(9):
        dot(c, i, 0)
        dot(c, i, 8)
        dot(c, 0, i)
        dot(c, 8, i)
    return c


def main():
    out = os.path.join("data", "Bitmaps")
    for rid, pixels in [(10000, plus()), (10001, cross()), (10002, ring()), (10003, square())]:
        write_bmp(os.path.join(out, "%d.bmp" % rid), pixels)


if __name__ == "__main__":
    main()
