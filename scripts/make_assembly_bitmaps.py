#!/usr/bin/env python3
"""Writes the pictures of the "Assembly:" palette into data/Bitmaps/<resource id>.bmp.

The palette is a skinned bar of 30 x 24 cells like the Solids palette: each
picture is a 26 x 20 raised button with its pressed form at id + 12000.
  218 Connection (two blocks joined at a marked point), 216 Mate (a block laid
  on another, arrows face to face), 217 Align (two blocks on one dashed line),
  219 Insert (a pin going into a holed block).
Run from the repository root: python3 scripts/make_assembly_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import DIM, INK, PRESSED, Drawing, button  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402

SHADE = (120, 140, 190)
LIGHTER = (170, 190, 230)
MOVED = (200, 150, 90)
MOVED_LIGHT = (235, 200, 150)
MARK = (200, 0, 0)


def box(d, x, y, w, h, depth, front, top):
    """A block seen from the front and above: its front face at (x, y) of w x h."""
    f = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    t = [(x, y), (x + depth, y - depth), (x + w + depth, y - depth), (x + w, y)]
    s = [(x + w, y), (x + w + depth, y - depth), (x + w + depth, y + h - depth), (x + w, y + h)]
    d.fill(f, front)
    d.fill(t, top)
    d.fill(s, DIM)
    for face in (f, t, s):
        d.poly(face)


def connection():
    d = Drawing()
    box(d, 2, 10, 8, 7, 3, SHADE, LIGHTER)
    box(d, 14, 6, 7, 6, 3, MOVED, MOVED_LIGHT)
    d.line(10, 10, 14, 12, MARK)
    d.disc(10.5, 10.5, 1.5, MARK)
    d.disc(14.5, 12.5, 1.5, MARK)
    return d


def mate():
    d = Drawing()
    box(d, 4, 12, 14, 5, 4, SHADE, LIGHTER)
    box(d, 7, 4, 8, 4, 3, MOVED, MOVED_LIGHT)
    d.line(22, 3, 22, 7)
    d.head(22, 9, 0, 1, 2)
    return d


def align():
    d = Drawing()
    box(d, 2, 8, 8, 8, 3, SHADE, LIGHTER)
    box(d, 14, 8, 7, 8, 3, MOVED, MOVED_LIGHT)
    d.line(0, 12, 25, 12, MARK, dashed=True)
    return d


def insert():
    d = Drawing()
    box(d, 3, 11, 16, 6, 4, SHADE, LIGHTER)
    # The hole in the top face and the pin above it.
    for x in range(8, 16):
        for y in range(8, 11):
            if ((x + 0.5 - 12) / 3.5) ** 2 + ((y + 0.5 - 9.5) / 1.3) ** 2 <= 1.0:
                d.dot(x, y, INK)
    d.fill([(10, 1), (14, 1), (14, 7), (10, 7)], MOVED)
    d.poly([(10, 1), (14, 1), (14, 7), (10, 7)])
    return d


PICTURES = {218: connection, 216: mate, 217: align, 219: insert}


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for picture, draw in PICTURES.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))
        write_bmp(os.path.join(folder, "%d.bmp" % (picture + PRESSED)), button(draw(), True))


if __name__ == "__main__":
    main()
