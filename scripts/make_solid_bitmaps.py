#!/usr/bin/env python3
"""Writes the pictures of the "Solids:" palette, its "SolPrim:" group and the
primitive tools' method buttons into data/Bitmaps/<resource id>.bmp.

The palettes are skinned bars of 30 x 24 cells like the line palette: each
picture is a 26 x 20 raised button with its pressed form at id + 12000.
  Solids: 1050 Primitives (the sphere's picture), 1087 Profiles, 1082 Features,
    1090 Utils, 5500 Face Opts.
  SolPrim: 1050 Sphere, 1051 Slab, 1052 Block, 1053 Cylinder, 1054 Cone,
    1055 Torus, 1056 Prism, 1057 Pyramid, 3001 Ellipsoid.
The method buttons of the data-entry bar are plain 30 x 24 pictures:
  sphere 5000 centre, 5001 radius, 5002 box; ellipsoid 5010 centre, 5011 axis,
  5012 box; block 5020 centre, 5021 axis,
  5022 box; cone 5023 centre, 5024 axis, 5025 box; torus 5026 centre, 5027 radius, 5028 box; prism 5030 centre, 5031 axis, 5032 box; pyramid
  5033 centre, 5034 axis, 5035 box; cylinder 11020 centre, 11021 axis, 11022 box.
Run from the repository root: python3 scripts/make_solid_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import (DIM, FACE, INK, PRESSED, Drawing,  # noqa: E402
                                  button)
from make_trackball_bitmaps import write_bmp  # noqa: E402

SHADE = (120, 140, 190)
LIGHTER = (170, 190, 230)


def sphere_drawing(d=None):
    d = d or Drawing()
    d.disc(13, 10, 7.5, SHADE)
    d.disc(11, 8, 3, LIGHTER)
    d.circle(13, 10, 7.5)
    return d


def block_drawing(d=None):
    d = d or Drawing()
    front = [(5, 8), (15, 8), (15, 17), (5, 17)]
    top = [(5, 8), (9, 4), (19, 4), (15, 8)]
    side = [(15, 8), (19, 4), (19, 13), (15, 17)]
    d.fill(front, SHADE)
    d.fill(top, LIGHTER)
    d.fill(side, DIM)
    for face in (front, top, side):
        d.poly(face)
    return d


def cylinder_drawing(d=None):
    d = d or Drawing()
    d.fill([(7, 5), (19, 5), (19, 15), (7, 15)], SHADE)
    d.circle(13, 15, 6, INK, 180, 360)
    d.line(7, 5, 7, 15)
    d.line(19, 5, 19, 15)
    for x in range(7, 20):
        for y in range(3, 8):
            if ((x - 13) / 6.0) ** 2 + ((y - 5) / 2.0) ** 2 <= 1.0:
                d.dot(x, y, LIGHTER)
    ellipse(d, 13, 5, 6, 2)
    return d


def ellipse(d, cx, cy, rx, ry, colour=INK, start=0, end=360):
    import math
    for k in range(73):
        a = math.radians(start + (end - start) * k / 72.0)
        d.dot(round(cx + rx * math.cos(a)), round(cy - ry * math.sin(a)), colour)


def cone_drawing():
    d = Drawing()
    d.fill([(13, 2), (19, 15), (7, 15)], SHADE)
    d.line(13, 2, 7, 15)
    d.line(13, 2, 19, 15)
    ellipse(d, 13, 15, 6, 2)
    return d


def torus_drawing():
    d = Drawing()
    for x in range(3, 24):
        for y in range(3, 18):
            outer = ((x - 13) / 10.0) ** 2 + ((y - 10) / 6.0) ** 2
            inner = ((x - 13) / 4.0) ** 2 + ((y - 10) / 2.0) ** 2
            if outer <= 1.0 and inner > 1.0:
                d.dot(x, y, SHADE)
    ellipse(d, 13, 10, 10, 6)
    ellipse(d, 13, 10, 4, 2)
    return d


def prism_drawing():
    d = Drawing()
    top = [(8, 4), (18, 4), (21, 7), (18, 10), (8, 10), (5, 7)]
    d.fill([(5, 7), (21, 7), (21, 15), (5, 15)], SHADE)
    d.fill(top, LIGHTER)
    d.poly(top)
    for x in (5, 8, 18, 21):
        d.line(x, 7 if x in (5, 21) else 10, x, 15 if x in (5, 21) else 18)
    d.poly([(5, 15), (8, 18), (18, 18), (21, 15)], INK, closed=False)
    return d


def pyramid_drawing():
    d = Drawing()
    d.fill([(13, 2), (20, 16), (6, 16)], SHADE)
    d.fill([(13, 2), (22, 13), (20, 16)], DIM)
    d.poly([(13, 2), (6, 16), (20, 16)])
    d.line(13, 2, 22, 13)
    d.line(22, 13, 20, 16)
    return d


def slab_drawing():
    d = Drawing()
    top = [(3, 10), (10, 5), (23, 5), (16, 10)]
    d.fill(top, LIGHTER)
    d.fill([(3, 10), (16, 10), (16, 14), (3, 14)], SHADE)
    d.fill([(16, 10), (23, 5), (23, 9), (16, 14)], DIM)
    d.poly(top)
    d.poly([(3, 10), (3, 14), (16, 14), (23, 9), (23, 5)], INK, closed=False)
    d.line(16, 10, 16, 14)
    return d


def ellipsoid_drawing():
    d = Drawing()
    for x in range(2, 25):
        for y in range(3, 18):
            if ((x - 13) / 10.0) ** 2 + ((y - 10) / 6.0) ** 2 <= 1.0:
                d.dot(x, y, SHADE)
    ellipse(d, 10, 8, 3, 2, LIGHTER)
    ellipse(d, 13, 10, 10, 6)
    return d


def profiles_drawing():
    d = Drawing()
    base = [(4, 16), (9, 12), (14, 15), (19, 11)]
    top = [(x + 3, y - 8) for x, y in base]
    for p, q in zip(base, top):
        d.line(p[0], p[1], q[0], q[1], DIM)
    d.poly(top, INK, closed=False)
    d.poly(base, INK, closed=False)
    return d


def features_drawing():
    d = Drawing()
    d.fill([(4, 6), (15, 6), (22, 13), (22, 17), (4, 17)], SHADE)
    d.poly([(4, 6), (15, 6)], INK, closed=False)
    d.circle(15, 13, 7, INK, 0, 90)
    d.poly([(22, 13), (22, 17), (4, 17), (4, 6)], INK, closed=False)
    return d


def utils_drawing():
    d = Drawing()
    d.disc(10, 10, 6, SHADE)
    d.disc(16, 10, 6, DIM)
    d.circle(10, 10, 6)
    d.circle(16, 10, 6)
    return d


def face_opts_drawing():
    d = Drawing()
    d.fill([(4, 9), (15, 9), (15, 17), (4, 17)], SHADE)
    d.poly([(4, 9), (15, 9), (15, 17), (4, 17)])
    d.line(19, 16, 19, 6)
    d.head(19, 4, 0, -1)
    return d


PALETTE = {1050: sphere_drawing, 1051: slab_drawing, 1052: block_drawing, 1053: cylinder_drawing,
           1054: cone_drawing, 1055: torus_drawing, 1056: prism_drawing, 1057: pyramid_drawing,
           3001: ellipsoid_drawing, 1087: profiles_drawing, 1082: features_drawing,
           1090: utils_drawing, 5500: face_opts_drawing}


def centre_dot(d, x, y):
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            d.dot(x + dx, y + dy, (200, 0, 0))


def with_centre(draw, x, y):
    def make():
        d = draw()
        centre_dot(d, x, y)
        return d
    return make


def with_axis(draw, a, b):
    def make():
        d = draw()
        d.line(a[0], a[1], b[0], b[1], (200, 0, 0))
        centre_dot(d, a[0], a[1])
        centre_dot(d, b[0], b[1])
        return d
    return make


def with_corners(draw, a, b):
    def make():
        d = draw()
        d.poly([a, (b[0], a[1]), b, (a[0], b[1])], (200, 0, 0), dashed=True)
        centre_dot(d, a[0], a[1])
        centre_dot(d, b[0], b[1])
        return d
    return make


METHODS = {
    5000: with_centre(sphere_drawing, 13, 10),
    5001: with_axis(sphere_drawing, (13, 10), (20, 10)),
    5002: with_corners(sphere_drawing, (5, 2), (21, 18)),
    5010: with_centre(ellipsoid_drawing, 13, 10),
    5011: with_axis(ellipsoid_drawing, (13, 10), (23, 10)),
    5012: with_corners(ellipsoid_drawing, (3, 4), (23, 16)),
    5020: with_centre(block_drawing, 12, 14),
    5021: with_axis(block_drawing, (10, 15), (14, 6)),
    5022: with_corners(block_drawing, (5, 8), (19, 17)),
    5023: with_centre(cone_drawing, 13, 15),
    5024: with_axis(cone_drawing, (13, 15), (13, 2)),
    5025: with_corners(cone_drawing, (7, 13), (19, 17)),
    5026: with_centre(torus_drawing, 13, 10),
    5027: with_axis(torus_drawing, (13, 10), (20, 10)),
    5028: with_corners(torus_drawing, (3, 4), (23, 16)),
    5030: with_centre(prism_drawing, 13, 16),
    5031: with_axis(prism_drawing, (13, 16), (13, 7)),
    5032: with_corners(prism_drawing, (5, 12), (21, 18)),
    5033: with_centre(pyramid_drawing, 13, 15),
    5034: with_axis(pyramid_drawing, (13, 15), (13, 2)),
    5035: with_corners(pyramid_drawing, (6, 12), (20, 17)),
    11020: with_centre(cylinder_drawing, 13, 15),
    11021: with_axis(cylinder_drawing, (13, 15), (13, 5)),
    11022: with_corners(cylinder_drawing, (7, 13), (19, 17)),
}


def method_picture(drawing):
    """A plain 30 x 24 picture with the drawing in its middle."""
    c = [[FACE] * 30 for _ in range(24)]
    for (x, y), colour in drawing.px.items():
        c[y + 2][x + 2] = colour
    return c


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for picture, draw in PALETTE.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))
        write_bmp(os.path.join(folder, "%d.bmp" % (picture + PRESSED)), button(draw(), True))
    for picture, draw in METHODS.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), method_picture(draw()))


if __name__ == "__main__":
    main()
