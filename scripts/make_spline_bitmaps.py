#!/usr/bin/env python3
"""Writes the button pictures of the "Spline:" palette into
data/Bitmaps/<resource id>.bmp (24 bits a pixel), in the style of the line
palette: 26 x 20 raised buttons with a black line drawing and their pressed
forms (id + 12000). Item 0 shows the Tools palette's Spline picture 705.
  706 Vector (a control polygon and its curve), 221 Bezier (a curve with one
  handle), 294 Sketch (a freehand stroke and a pencil tip), 707 Helix,
  701 Add Point, 702 Remove Point, 703 Set Slope (an end tangent arrow),
  255 Elevate Curve (a curve over more control points), 293 Fair Spline
  (a wavy curve made smooth); 306, the Sketch tool's button for sketching on
  a body (a stroke lying on a slanted face).
Run from the repository root: python3 scripts/make_spline_bitmaps.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import DIM, PRESSED, Drawing, button  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402


def curve(d, points, colour=None, steps=40):
    """A Catmull-Rom curve through the points."""
    kw = {} if colour is None else {"colour": colour}
    pts = [points[0]] + list(points) + [points[-1]]
    last = None
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps + 1):
            t = s / steps
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t * t
                       + (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t ** 3)
            y = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t * t
                       + (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t ** 3)
            q = (int(round(x)), int(round(y)))
            if last is not None:
                d.line(last[0], last[1], q[0], q[1], **kw)
            last = q


def knot(d, x, y):
    d.poly([(x - 1, y - 1), (x + 1, y - 1), (x + 1, y + 1), (x - 1, y + 1)])


def vector():
    d = Drawing()
    poly = [(3, 16), (8, 3), (17, 3), (22, 16)]
    d.poly(poly, colour=DIM, closed=False)
    curve(d, [(3, 16), (9, 7), (16, 7), (22, 16)])
    for x, y in poly:
        knot(d, x, y)
    return d


def bezier():
    d = Drawing()
    curve(d, [(3, 15), (12, 6), (22, 14)])
    d.line(7, 10, 17, 3, colour=DIM)
    knot(d, 12, 6)
    d.disc(7, 10, 1)
    d.disc(17, 3, 1)
    return d


def sketch():
    d = Drawing()
    curve(d, [(3, 14), (6, 9), (10, 13), (14, 8), (18, 11)])
    d.line(18, 11, 23, 4)
    d.line(20, 12, 24, 6)
    d.line(18, 11, 20, 12)
    return d


def helix():
    d = Drawing()
    last = None
    for s in range(121):
        t = s / 120.0
        x = 13 + 7 * math.cos(t * 3 * 2 * math.pi)
        y = 17 - 14 * t + 2 * math.sin(t * 3 * 2 * math.pi)
        q = (int(round(x)), int(round(y)))
        if last is not None:
            d.line(last[0], last[1], q[0], q[1])
        last = q
    return d


def add_point():
    d = Drawing()
    curve(d, [(2, 15), (9, 6), (16, 12), (23, 5)])
    d.line(13, 2, 13, 8)
    d.line(10, 5, 16, 5)
    return d


def remove_point():
    d = Drawing()
    curve(d, [(2, 15), (9, 6), (16, 12), (23, 5)])
    d.line(10, 3, 16, 3)
    knot(d, 9, 6)
    return d


def set_slope():
    d = Drawing()
    curve(d, [(3, 16), (10, 8), (18, 12)])
    d.line(18, 12, 23, 5)
    d.head(23, 5, 1, -1)
    knot(d, 18, 12)
    return d


def elevate():
    d = Drawing()
    curve(d, [(3, 16), (12, 6), (22, 16)])
    for x, y in ((3, 16), (7, 8), (12, 5), (17, 8), (22, 16)):
        knot(d, x, y)
    return d


def fair():
    d = Drawing()
    curve(d, [(2, 9), (6, 5), (9, 9), (12, 4), (15, 8)], colour=DIM)
    curve(d, [(2, 16), (12, 11), (23, 15)])
    d.head(20, 5, 1, 1)
    return d


def sketch_on_body():
    d = Drawing()
    # A face seen at a slant, the stroke lying on it.
    d.line(2, 16, 8, 4)
    d.line(8, 4, 24, 4)
    d.line(24, 4, 18, 16)
    d.line(18, 16, 2, 16)
    curve(d, [(5, 13), (8, 9), (12, 12), (16, 8), (20, 10)])
    return d


SPLINES = {706: vector, 221: bezier, 294: sketch, 707: helix, 701: add_point, 702: remove_point,
           703: set_slope, 255: elevate, 293: fair, 306: sketch_on_body}


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for picture, draw in SPLINES.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))
        write_bmp(os.path.join(folder, "%d.bmp" % (picture + PRESSED)), button(draw(), True))


if __name__ == "__main__":
    main()
