#!/usr/bin/env python3
"""Writes the Section tool's data-entry bar pictures into data/Bitmaps/<id>.bmp.

Three raised 26 x 20 buttons choose how the cutting line is given:
  5041 a vertical cutting line through one point, 173 a horizontal one through
  one point, 174 a cutting line through two points.
Run from the repository root: python3 scripts/make_section_bar_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import DIM, Drawing, button  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402

LIGHTER = (170, 190, 230)
MARK = (200, 0, 0)


def block(d):
    d.fill([(5, 5), (20, 5), (20, 15), (5, 15)], LIGHTER)
    d.poly([(5, 5), (20, 5), (20, 15), (5, 15)])


def vertical():
    d = Drawing()
    block(d)
    d.line(12, 1, 12, 19, MARK, dashed=True)
    d.fill([(11, 9), (14, 9), (14, 12), (11, 12)], MARK)
    return d


def horizontal():
    d = Drawing()
    block(d)
    d.line(1, 10, 24, 10, MARK, dashed=True)
    d.fill([(11, 9), (14, 9), (14, 12), (11, 12)], MARK)
    return d


def two_points():
    d = Drawing()
    block(d)
    d.line(3, 17, 22, 3, MARK, dashed=True)
    d.fill([(2, 16), (5, 16), (5, 19), (2, 19)], DIM)
    d.fill([(21, 1), (24, 1), (24, 4), (21, 4)], DIM)
    return d


PICTURES = {5041: vertical, 173: horizontal, 174: two_points}


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for picture, draw in PICTURES.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))


if __name__ == "__main__":
    main()
