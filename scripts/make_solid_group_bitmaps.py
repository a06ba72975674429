#!/usr/bin/env python3
"""Writes the pictures of the Solids palettes' "SolProf:", "SolFeat:",
"SolMisc:" and "SolLocal:" groups into data/Bitmaps/<resource id>.bmp, in the
style of make_solid_bitmaps.py (26 x 20 raised buttons of 30 x 24 cells, the
pressed form at id + 12000).
  SolProf: 1058 Lathe, 1059 Extrude, 1060 Sweep, 316 Sweep 2 Rail, 1087 Cutout
    (the Profiles group's picture), 1088 Add, 1061 Skinned Solid, 1093 Pipe.
  SolFeat: 1083 Blend, 1084 Chamfer, 1085 Hole, 1086 Boss, 1091 Shell, 285 Bend,
    331 Twist.
  SolMisc: 1080 Union, 1079 Subtract, 1082 Intersect (the Features group's
    picture), 292 Trim solid, 1089 Split, 1094 Stitch, 164 Thicken, 3000 Loft,
    283 Rib, 284 Lip.
  SolLocal: 5500 Draft (the Face Opts group's picture), 5501 Match, 5502 Move,
    5503 Offset, 5504 Remove, 5505 Replace, 1092 Parting Line, 176 Deform,
    329 Stretch.
Run from the repository root: python3 scripts/make_solid_group_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import DIM, INK, PRESSED, Drawing, button  # noqa: E402
from make_solid_bitmaps import LIGHTER, SHADE, ellipse  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402

FRONT = [(4, 9), (16, 9), (16, 17), (4, 17)]
TOP = [(4, 9), (9, 4), (21, 4), (16, 9)]
SIDE = [(16, 9), (21, 4), (21, 12), (16, 17)]


def slab(d=None):
    d = d or Drawing()
    d.fill(FRONT, SHADE)
    d.fill(TOP, LIGHTER)
    d.fill(SIDE, DIM)
    for face in (FRONT, TOP, SIDE):
        d.poly(face)
    return d


def profile(d, x0, y0):
    d.poly([(x0, y0), (x0 + 4, y0 - 6), (x0 + 8, y0 - 3), (x0 + 6, y0 + 2)])


def lathe():
    d = Drawing()
    d.line(5, 2, 5, 18, DIM)
    profile(d, 8, 12)
    ellipse(d, 12, 15, 7, 2, INK, 200, 340)
    d.head(19, 14, 1, -1)
    return d


def extrude():
    d = Drawing()
    profile(d, 5, 15)
    d.line(13, 12, 13, 3)
    d.head(13, 2, 0, -1)
    return d


def sweep():
    d = Drawing()
    profile(d, 3, 9)
    d.poly([(8, 12), (13, 16), (18, 12), (23, 8)], INK, closed=False)
    return d


def two_rails():
    d = Drawing()
    d.poly([(3, 6), (9, 3), (16, 5), (23, 3)], INK, closed=False)
    d.poly([(3, 16), (9, 13), (16, 15), (23, 13)], INK, closed=False)
    d.line(9, 3, 9, 13, DIM)
    d.line(16, 5, 16, 15, DIM)
    return d


def add():
    d = slab()
    d.fill([(8, 2), (13, 2), (13, 6), (8, 6)], LIGHTER)
    d.poly([(8, 2), (13, 2), (13, 6), (8, 6)])
    return d


def skinned():
    d = Drawing()
    ellipse(d, 8, 10, 3, 6)
    ellipse(d, 18, 10, 3, 4)
    d.line(8, 4, 18, 6)
    d.line(8, 16, 18, 14)
    return d


def pipe():
    d = Drawing()
    d.poly([(3, 14), (9, 9), (16, 11), (23, 5)], SHADE, closed=False)
    d.poly([(3, 11), (9, 6), (16, 8), (23, 2)], INK, closed=False)
    d.poly([(3, 17), (9, 12), (16, 14), (23, 8)], INK, closed=False)
    return d


def blend():
    d = Drawing()
    d.fill([(4, 6), (14, 6), (21, 13), (21, 17), (4, 17)], SHADE)
    d.poly([(4, 6), (14, 6)], INK, closed=False)
    d.circle(14, 13, 7, INK, 0, 90)
    d.poly([(21, 13), (21, 17), (4, 17), (4, 6)], INK, closed=False)
    return d


def chamfer():
    d = Drawing()
    outline = [(4, 6), (15, 6), (21, 12), (21, 17), (4, 17)]
    d.fill(outline, SHADE)
    d.poly(outline)
    return d


def hole():
    d = slab()
    ellipse(d, 12, 6, 3, 1)
    d.disc(12, 6, 1, INK)
    return d


def boss():
    d = slab()
    d.fill([(10, 1), (14, 1), (14, 6), (10, 6)], LIGHTER)
    ellipse(d, 12, 1, 2, 1)
    d.line(10, 1, 10, 6)
    d.line(14, 1, 14, 6)
    return d


def shell():
    d = slab()
    inner = [(7, 8), (10, 5), (18, 5), (15, 8)]
    d.fill(inner, DIM)
    d.poly(inner)
    return d


def bend():
    d = Drawing()
    d.circle(13, 22, 16, INK, 40, 140)
    d.circle(13, 22, 11, INK, 40, 140)
    d.line(1, 12, 5, 14)
    d.line(25, 12, 21, 14)
    return d


def twist():
    d = Drawing()
    d.poly([(4, 4), (22, 16)], INK, closed=False)
    d.poly([(4, 16), (22, 4)], INK, closed=False)
    d.line(4, 4, 4, 16)
    d.line(22, 4, 22, 16)
    return d


def two_discs(left, right):
    d = Drawing()
    d.disc(10, 10, 6, left)
    d.disc(16, 10, 6, right)
    d.circle(10, 10, 6)
    d.circle(16, 10, 6)
    return d


def union():
    return two_discs(SHADE, SHADE)


def subtract():
    d = two_discs(SHADE, (212, 208, 200))
    return d


def trim():
    d = slab()
    d.line(2, 2, 24, 18, (200, 40, 40))
    return d


def split():
    d = slab()
    d.line(11, 1, 11, 19, INK)
    return d


def stitch():
    d = Drawing()
    d.poly([(3, 14), (11, 6), (12, 14)], INK)
    d.poly([(14, 14), (15, 6), (23, 14)], INK)
    for y in (8, 11, 14):
        d.line(12, y, 14, y, DIM)
    return d


def thicken():
    d = Drawing()
    d.poly([(3, 14), (9, 9), (16, 11), (23, 6)], INK, closed=False)
    d.poly([(3, 18), (9, 13), (16, 15), (23, 10)], DIM, closed=False)
    d.line(13, 10, 13, 4)
    d.head(13, 3, 0, -1)
    return d


def loft():
    d = Drawing()
    d.poly([(4, 16), (12, 16), (12, 18), (4, 18)])
    d.poly([(14, 3), (22, 3), (22, 5), (14, 5)])
    d.line(4, 16, 14, 3, DIM)
    d.line(12, 18, 22, 5, DIM)
    return d


def rib():
    d = slab()
    d.fill([(11, 3), (13, 3), (13, 8), (11, 8)], INK)
    return d


def lip():
    d = slab()
    d.line(4, 8, 16, 8, INK)
    d.line(4, 7, 16, 7, INK)
    return d


def arrow_face(dx, dy):
    d = slab()
    d.line(10, 13, 10 + 6 * dx, 13 + 6 * dy, INK)
    d.head(10 + 7 * dx, 13 + 7 * dy, dx, dy)
    return d


def match():
    d = slab()
    d.poly([(2, 3), (10, 1), (24, 2)], INK, closed=False)
    return d


def move():
    return arrow_face(1, -1)


def offset():
    d = slab()
    d.poly([(3, 8), (8, 3), (22, 3)], DIM, closed=False)
    return d


def remove():
    d = slab()
    d.line(7, 11, 13, 15, (200, 40, 40))
    d.line(13, 11, 7, 15, (200, 40, 40))
    return d


def replace():
    d = slab()
    d.poly([(2, 2), (10, 0), (24, 1)], DIM, closed=False)
    d.head(12, 3, 0, 1)
    return d


def parting_line():
    d = slab()
    d.line(4, 13, 16, 13, (200, 40, 40))
    d.line(16, 13, 21, 8, (200, 40, 40))
    return d


def deform():
    d = Drawing()
    outline = [(4, 16), (4, 8), (9, 5), (14, 9), (21, 4), (21, 16)]
    d.fill(outline, SHADE)
    d.poly(outline)
    return d


def stretch():
    d = Drawing()
    d.fill([(8, 7), (18, 7), (18, 14), (8, 14)], SHADE)
    d.poly([(8, 7), (18, 7), (18, 14), (8, 14)])
    d.head(2, 10, -1, 0)
    d.head(24, 10, 1, 0)
    return d


PALETTE = {
    1058: lathe, 1059: extrude, 1060: sweep, 316: two_rails, 1088: add, 1061: skinned, 1093: pipe,
    1083: blend, 1084: chamfer, 1085: hole, 1086: boss, 1091: shell, 285: bend, 331: twist,
    1080: union, 1079: subtract, 292: trim, 1089: split, 1094: stitch, 164: thicken, 3000: loft,
    283: rib, 284: lip,
    5501: match, 5502: move, 5503: offset, 5504: remove, 5505: replace, 1092: parting_line,
    176: deform, 329: stretch,
}


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for picture, draw in PALETTE.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))
        write_bmp(os.path.join(folder, "%d.bmp" % (picture + PRESSED)), button(draw(), True))


if __name__ == "__main__":
    main()
