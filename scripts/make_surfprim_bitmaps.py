#!/usr/bin/env python3
"""Writes the pictures of the "SurfPrim:" palette into data/Bitmaps/<resource id>.bmp.

The palette is a column of skinned 30 x 24 cells: each picture is a 26 x 20
raised button with its pressed form at id + 12000. The surfaces are drawn as
light sheets with their isolines, apart from the shaded solids of "SolPrim:".
  11050 Sphere (a sphere with its equator and a meridian), 11052 Block (a box
  of sheets, its hidden edges dashed), 11053 Cylinder (a wall with its two
  cap circles), 11057 Pyramid (three sides over a base, the hidden edge
  dashed). Item 0 (Plane) uses the plane picture 900 of make_surface_bitmaps.py.
Run from the repository root: python3 scripts/make_surfprim_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import DIM, PRESSED, Drawing, button  # noqa: E402
from make_solid_bitmaps import ellipse  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402

SHEET = (205, 220, 245)
ISO = (90, 120, 190)


def sphere():
    d = Drawing()
    d.disc(13, 10, 7.5, SHEET)
    ellipse(d, 13, 10, 7, 2, ISO)
    ellipse(d, 13, 10, 3, 7, ISO)
    d.circle(13, 10, 7.5)
    return d


def block():
    d = Drawing()
    front = [(5, 8), (15, 8), (15, 17), (5, 17)]
    top = [(5, 8), (9, 4), (19, 4), (15, 8)]
    side = [(15, 8), (19, 4), (19, 13), (15, 17)]
    for face in (front, top, side):
        d.fill(face, SHEET)
    d.line(10, 8, 10, 17, ISO)
    d.line(17, 6, 17, 15, ISO)
    d.line(5, 17, 9, 13, DIM, dashed=True)
    d.line(9, 13, 19, 13, DIM, dashed=True)
    d.line(9, 4, 9, 13, DIM, dashed=True)
    for face in (front, top, side):
        d.poly(face)
    return d


def cylinder():
    d = Drawing()
    d.fill([(7, 5), (19, 5), (19, 15), (7, 15)], SHEET)
    for x in range(7, 20):
        for y in range(3, 18):
            if ((x - 13) / 6.0) ** 2 + ((y - 15) / 2.0) ** 2 <= 1.0 and y >= 15:
                d.dot(x, y, SHEET)
    d.line(10, 6, 10, 16, ISO)
    d.line(16, 6, 16, 16, ISO)
    ellipse(d, 13, 15, 6, 2, DIM, 0, 180)
    ellipse(d, 13, 15, 6, 2, (0, 0, 0), 180, 360)
    d.line(7, 5, 7, 15)
    d.line(19, 5, 19, 15)
    ellipse(d, 13, 5, 6, 2)
    return d


def pyramid():
    d = Drawing()
    d.fill([(13, 2), (20, 16), (6, 16)], SHEET)
    d.fill([(13, 2), (22, 13), (20, 16)], SHEET)
    d.line(13, 2, 13, 16, ISO)
    d.line(6, 16, 9, 12, DIM, dashed=True)
    d.line(9, 12, 22, 13, DIM, dashed=True)
    d.line(13, 2, 9, 12, DIM, dashed=True)
    d.poly([(13, 2), (6, 16), (20, 16)])
    d.line(13, 2, 22, 13)
    d.line(22, 13, 20, 16)
    return d


PICTURES = {11050: sphere, 11052: block, 11053: cylinder, 11057: pyramid}


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for picture, draw in PICTURES.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))
        write_bmp(os.path.join(folder, "%d.bmp" % (picture + PRESSED)), button(draw(), True))


if __name__ == "__main__":
    main()
