#!/usr/bin/env python3
"""Writes the pictures of the "Surfaces:" palette and its sub-palettes into
data/Bitmaps/<resource id>.bmp, in the style of make_solid_group_bitmaps.py
(26 x 20 raised buttons of 30 x 24 cells, the pressed form at id + 12000).
  Surfaces: 900 Surface Prims (a plane), 904 Surface (a net, also Net),
    1700 Surface Features and Surface Utils (a sheet cut, also Cut), 226 Surface
    Local (a sheet with a moved control point).
  Surf: 904 Net, 320 Ruled, 903 Skin, 905 NSided, 902 Revolution, 188 Swept1,
    153 Swept2, 186 Swept3, 906 Tube.
  SurfUtls: 1700 Cut, 1701 Project, 1702 Surf/Surf Intersect, 1703 Curve/Surf
    Intersect, 1705 2DBoolean, 898 Join, 1706 Trim, 327 Silhouette Curve.
  SurfLocal: 5604 Match, 5602 Rebuild, 5603 Untrim, 5601 Elevate, 5600 Add Knot.
  SurfFeature: 899 Offset, 187 Blend, 138 Draft, 161 Fillet, 5400 Tangent Cover.
The option buttons of the Skin and Revolution tools' data-entry bar are plain
30 x 24 pictures: 5039 skin through sections, 5040 with a guide curve (red),
146 about two points, 145 about an axis curve (red).
Run from the repository root: python3 scripts/make_surface_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import DIM, INK, PRESSED, Drawing, button  # noqa: E402
from make_solid_bitmaps import LIGHTER, SHADE, ellipse, method_picture  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402

MARK = (200, 0, 0)
# A sheet seen from above and in front.
SHEET = [(3, 14), (9, 6), (23, 6), (17, 14)]


def sheet(d=None, colour=LIGHTER):
    d = d or Drawing()
    d.fill(SHEET, colour)
    d.poly(SHEET)
    return d


def plane():
    d = sheet()
    d.line(13, 10, 13, 2, MARK)
    d.head(13, 1, 0, -1, 3, MARK)
    return d


def net():
    d = sheet()
    for k in (1, 2):
        d.line(3 + 6 * k // 3 * 1 + 2 * k, 14 - 8 * k // 3, 17 + 2 * k, 14 - 8 * k // 3, DIM)
    for x in (8, 13):
        d.line(x, 14, x + 6, 6, DIM)
    return d


def ruled():
    d = Drawing()
    d.line(3, 4, 22, 4)
    d.poly([(3, 16), (9, 13), (15, 16), (22, 13)], INK, closed=False)
    for x0, x1 in ((3, 3), (9, 9), (15, 15), (22, 22)):
        d.line(x0, 4, x1, 16 if x1 in (3, 15) else 13, DIM)
    return d


def skin():
    d = Drawing()
    ellipse(d, 5, 10, 2, 6)
    ellipse(d, 13, 10, 2, 4)
    ellipse(d, 21, 10, 2, 6)
    d.poly([(5, 4), (13, 6), (21, 4)], DIM, closed=False)
    d.poly([(5, 16), (13, 14), (21, 16)], DIM, closed=False)
    return d


def nsided():
    d = Drawing()
    outline = [(4, 12), (9, 3), (19, 3), (23, 11), (14, 17)]
    d.fill(outline, LIGHTER)
    d.poly(outline)
    return d


def revolution():
    d = Drawing()
    d.line(4, 1, 4, 19, DIM)
    d.poly([(10, 3), (13, 10), (10, 17)], INK, closed=False)
    ellipse(d, 12, 10, 8, 2, INK, 200, 340)
    d.head(19, 9, 1, -1)
    return d


def swept(rails):
    def draw():
        d = Drawing()
        ellipse(d, 5, 10, 2, 5)
        d.poly([(5, 15), (12, 17), (22, 13)], INK, closed=False)
        if rails >= 2:
            d.poly([(5, 5), (12, 7), (22, 3)], INK, closed=False)
        if rails >= 3:
            d.poly([(7, 10), (14, 12), (23, 8)], MARK, closed=False)
        return d
    return draw


def tube():
    d = Drawing()
    d.poly([(3, 14), (9, 9), (16, 11), (23, 5)], DIM, closed=False)
    d.poly([(3, 11), (9, 6), (16, 8), (23, 2)], INK, closed=False)
    d.poly([(3, 17), (9, 12), (16, 14), (23, 8)], INK, closed=False)
    ellipse(d, 3, 14, 1, 3)
    return d


def cut():
    d = sheet()
    d.line(6, 17, 20, 3, MARK)
    return d


def project():
    d = sheet()
    d.poly([(8, 3), (13, 1), (18, 3)], MARK, closed=False)
    d.line(13, 2, 13, 9, DIM)
    d.poly([(8, 10), (13, 8), (18, 10)], MARK, closed=False)
    return d


def surf_surf():
    d = sheet()
    d.poly([(13, 2), (13, 18)], INK, closed=False)
    d.line(10, 10, 20, 10, MARK)
    return d


def curve_surf():
    d = sheet()
    d.line(13, 1, 13, 19)
    d.disc(13, 10, 1.5, MARK)
    return d


def boolean2d():
    d = Drawing()
    d.circle(10, 10, 6)
    d.circle(16, 10, 6, MARK)
    return d


def join():
    d = Drawing()
    d.fill([(3, 14), (8, 6), (13, 6), (8, 14)], LIGHTER)
    d.fill([(13, 14), (18, 6), (23, 6), (18, 14)], LIGHTER)
    d.poly([(3, 14), (8, 6), (13, 6), (8, 14)])
    d.poly([(13, 14), (18, 6), (23, 6), (18, 14)])
    d.line(9, 10, 16, 10, MARK)
    return d


def trim():
    d = sheet()
    d.fill([(13, 14), (19, 6), (23, 6), (17, 14)], (255, 255, 255))
    d.poly([(13, 14), (19, 6)], MARK, closed=False)
    return d


def silhouette():
    d = Drawing()
    d.circle(13, 10, 7, MARK)
    ellipse(d, 13, 10, 7, 2, DIM)
    return d


def local(mark):
    def draw():
        d = sheet()
        mark(d)
        return d
    return draw


def offset():
    d = sheet()
    d.poly([(3, 8), (9, 0), (23, 0), (17, 8)], MARK)
    return d


def blend():
    d = Drawing()
    d.line(3, 4, 10, 4)
    d.line(16, 16, 23, 16)
    d.poly([(10, 4), (14, 6), (15, 12), (16, 16)], MARK, closed=False)
    return d


def draft():
    d = Drawing()
    d.line(4, 16, 22, 16)
    d.line(8, 16, 11, 3, MARK)
    d.line(18, 16, 15, 3, MARK)
    return d


def fillet():
    d = Drawing()
    d.line(4, 3, 4, 12)
    d.line(10, 17, 22, 17)
    d.circle(10, 11, 6, MARK, 180, 270)
    return d


def tangent_cover():
    d = nsided()
    d.line(4, 12, 1, 16, DIM)
    d.line(23, 11, 25, 15, DIM)
    return d


PALETTE = {
    900: plane, 904: net, 1700: cut, 226: local(lambda d: d.disc(13, 6, 1.6, MARK)),
    320: ruled, 903: skin, 905: nsided, 902: revolution, 188: swept(1), 153: swept(2), 186: swept(3), 906: tube,
    1701: project, 1702: surf_surf, 1703: curve_surf, 1705: boolean2d, 898: join, 1706: trim, 327: silhouette,
    5604: local(lambda d: d.line(17, 14, 23, 6, MARK)),
    5602: local(lambda d: [d.dot(x, y, MARK) for x in (8, 13, 18) for y in (8, 12)]),
    5603: local(lambda d: d.poly([(9, 12), (12, 8), (17, 8), (14, 12)], MARK)),
    5601: local(lambda d: d.head(13, 3, 0, -1, 3, MARK)),
    5600: local(lambda d: d.line(10, 14, 16, 6, MARK)),
    899: offset, 187: blend, 138: draft, 161: fillet, 5400: tangent_cover,
}


def guided_skin():
    d = skin()
    d.poly([(5, 10), (13, 8), (21, 10)], MARK, closed=False)
    return d


def about_points():
    d = revolution()
    d.disc(4, 2, 1.5, MARK)
    d.disc(4, 18, 1.5, MARK)
    return d


def about_curve():
    d = revolution()
    d.line(4, 1, 4, 19, MARK)
    return d


def boolean(keep):
    """Two overlapping sheets; what the operation keeps is shaded."""
    d = Drawing()
    a = [(3, 5), (15, 5), (15, 16), (3, 16)]
    b = [(10, 3), (22, 3), (22, 14), (10, 14)]
    overlap = [(10, 5), (15, 5), (15, 14), (10, 14)]
    if keep == "union":
        d.fill(a, LIGHTER)
        d.fill(b, LIGHTER)
    elif keep == "subtract":
        d.fill([(3, 5), (10, 5), (10, 16), (3, 16)], LIGHTER)
        d.fill([(10, 14), (15, 14), (15, 16), (10, 16)], LIGHTER)
    else:
        d.fill(overlap, LIGHTER)
    d.poly(a)
    d.poly(b, DIM if keep == "subtract" else INK)
    return d


BAR = {
    5039: skin,
    5040: guided_skin,
    146: about_points,
    145: about_curve,
    5036: lambda: boolean("union"),
    5037: lambda: boolean("subtract"),
    5038: lambda: boolean("intersect"),
}


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for picture, draw in PALETTE.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))
        write_bmp(os.path.join(folder, "%d.bmp" % (picture + PRESSED)), button(draw(), True))
    for picture, draw in BAR.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), method_picture(draw()))


if __name__ == "__main__":
    main()
