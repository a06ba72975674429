#!/usr/bin/env python3
"""Writes the pictures of the "Symbols:" palette into data/Bitmaps/<id>.bmp
(24 bits a pixel): 158 places a symbol by one point (a small symbol with its
insertion mark), 159 by two points (the symbol turned along a direction
line), each a raised 26 x 20 button with its pressed form (id + 12000).
Run from the repository root: python3 scripts/make_symbol_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import DIM, PRESSED, Drawing, button  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402


def mark(d, x, y):
    d.circle(x, y, 2, DIM)
    d.dot(x, y)


def one_point():
    d = Drawing()
    d.poly([(8, 5), (20, 5), (20, 15), (8, 15)])
    d.line(8, 5, 20, 15)
    mark(d, 8, 15)
    return d


def two_points():
    d = Drawing()
    d.poly([(6, 13), (14, 5), (21, 12), (13, 20 - 1)])
    d.line(6, 13, 22, 3, DIM)
    mark(d, 6, 13)
    return d


PALETTE = {158: one_point, 159: two_points}


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for picture, draw in PALETTE.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))
        write_bmp(os.path.join(folder, "%d.bmp" % (picture + PRESSED)), button(draw(), True))


if __name__ == "__main__":
    main()
