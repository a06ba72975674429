#!/usr/bin/env python3
"""Writes the pictures of the "AuxView" palette into data/Bitmaps/<resource id>.bmp.

The palette is a column of skinned 30 x 24 cells: each picture is a 26 x 20
raised button with its pressed form at id + 12000.
  304 Model To Sheet (a block and a sheet with its views), 166 Drawing (a dashed
  frame with a front view in it), 165 Auxiliary (a view and one folded off a
  slanted edge), 135 Section (a view cut by a line with arrows), 171 Detail (a
  circle around a corner, enlarged beside it), 172 Regen Views (a frame with
  turning arrows).
Run from the repository root: python3 scripts/make_auxview_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import DIM, INK, PRESSED, Drawing, button  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402

SHADE = (120, 140, 190)
LIGHTER = (170, 190, 230)
SHEET = (250, 250, 235)
MARK = (200, 0, 0)


def frame(d, x0, y0, x1, y1):
    d.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], DIM, dashed=True)


def model_to_sheet():
    d = Drawing()
    f = [(1, 9), (7, 9), (7, 15), (1, 15)]
    t = [(1, 9), (3, 7), (9, 7), (7, 9)]
    d.fill(f, SHADE)
    d.fill(t, LIGHTER)
    d.poly(f)
    d.poly(t)
    d.line(8, 12, 11, 12)
    d.head(12, 12, 1, 0, 2)
    sheet = [(13, 2), (24, 2), (24, 18), (13, 18)]
    d.fill(sheet, SHEET)
    d.poly(sheet)
    d.poly([(15, 4), (19, 4), (19, 8), (15, 8)])
    d.poly([(15, 11), (19, 11), (19, 15), (15, 15)])
    d.line(20, 16, 23, 16)
    return d


def drawing():
    d = Drawing()
    frame(d, 2, 2, 23, 17)
    d.fill([(8, 6), (17, 6), (17, 13), (8, 13)], LIGHTER)
    d.poly([(8, 6), (17, 6), (17, 13), (8, 13)])
    return d


def auxiliary():
    d = Drawing()
    d.poly([(2, 10), (10, 10), (10, 17), (2, 17)])
    d.line(10, 10, 6, 6)
    d.line(6, 6, 2, 10)
    d.poly([(14, 3), (20, 9), (17, 12), (11, 6)], MARK)
    d.line(8, 8, 13, 4, DIM, dashed=True)
    return d


def section():
    d = Drawing()
    d.fill([(4, 4), (21, 4), (21, 16), (4, 16)], LIGHTER)
    d.poly([(4, 4), (21, 4), (21, 16), (4, 16)])
    d.line(12, 1, 12, 19, MARK, dashed=True)
    d.line(12, 1, 16, 1, MARK)
    d.head(17, 1, 1, 0, 2, MARK)
    d.line(12, 19, 16, 19, MARK)
    d.head(17, 19, 1, 0, 2, MARK)
    return d


def detail():
    d = Drawing()
    d.poly([(1, 6), (10, 6), (10, 16), (1, 16)])
    d.circle(10, 6, 3, MARK)
    d.circle(18, 10, 6, MARK)
    d.line(12, 10, 18, 10)
    d.line(18, 10, 18, 16)
    return d


def regen_views():
    d = Drawing()
    frame(d, 2, 2, 23, 17)
    d.circle(12.5, 9.5, 5, INK, 30.0, 300.0)
    d.head(17, 7, 0, 1, 2, MARK)
    return d


PICTURES = {304: model_to_sheet, 166: drawing, 165: auxiliary, 135: section, 171: detail, 172: regen_views}


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for picture, draw in PICTURES.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))
        write_bmp(os.path.join(folder, "%d.bmp" % (picture + PRESSED)), button(draw(), True))


if __name__ == "__main__":
    main()
