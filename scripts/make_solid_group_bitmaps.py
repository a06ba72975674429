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
The method buttons these tools put on the data-entry bar are plain 30 x 24
pictures like the primitive tools' (make_solid_bitmaps.py), what the method
acts on in red:
  Hole: 1071 plain, 1070 counterbored, 264 countersunk (a block cut through
    the hole's axis).
  Blend: 133 constant, 160 variable (a block whose front edge is rounded by a
    light band of even or growing width).
  Chamfer: 265 constant, 266 variable (the same band cut flat, in grey).
  Bend: 288 one side (fixed at the left end), 321 about the middle, 322 onto
    a curve.
  Deform: 750 a face's middle pushed, 751 a handle point pulled, 752 a face
    following curves.
Run from the repository root: python3 scripts/make_solid_group_bitmaps.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import DIM, INK, PRESSED, Drawing, button  # noqa: E402
from make_solid_bitmaps import LIGHTER, SHADE, ellipse, method_picture  # noqa: E402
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


# ---------------------------------------------------------------- bar buttons
MARK = (200, 0, 0)
# The highlight a rounded edge catches.
GLOSS = (232, 238, 252)


def section(d, faces):
    """A block cut through its middle: the cut faces shaded, then outlined."""
    for face in faces:
        d.fill(face, SHADE)
    for face in faces:
        d.poly(face)
    return d


def hole_axis(d):
    d.line(13, 1, 13, 19, MARK, dashed=True)


def plain_hole():
    d = section(Drawing(), [[(2, 5), (10, 5), (10, 17), (2, 17)], [(16, 5), (24, 5), (24, 17), (16, 17)]])
    hole_axis(d)
    return d


def counterbored_hole():
    d = section(Drawing(), [[(2, 5), (7, 5), (7, 17), (2, 17)], [(7, 10), (10, 10), (10, 17), (7, 17)],
                            [(19, 5), (24, 5), (24, 17), (19, 17)], [(16, 10), (19, 10), (19, 17), (16, 17)]])
    # The shoulders between the counterbore and the hole are one face each.
    d.line(7, 11, 7, 16, SHADE)
    d.line(19, 11, 19, 16, SHADE)
    hole_axis(d)
    return d


def countersunk_hole():
    d = section(Drawing(), [[(2, 5), (6, 5), (10, 10), (10, 17), (2, 17)],
                            [(20, 5), (24, 5), (24, 17), (16, 17), (16, 10)]])
    hole_axis(d)
    return d


def edge_block(band, colour):
    """The slab with a band of the colour along its front top edge, outlined in red."""
    d = slab()
    d.fill(band, colour)
    d.poly(band, MARK)
    d.line(band[0][0], band[0][1], band[1][0], band[1][1])
    return d


CONSTANT_BAND = [(4, 9), (16, 9), (16, 12), (4, 12)]
GROWING_BAND = [(4, 9), (16, 9), (16, 14), (4, 10)]


def constant_blend():
    return edge_block(CONSTANT_BAND, GLOSS)


def variable_blend():
    return edge_block(GROWING_BAND, GLOSS)


def constant_chamfer():
    return edge_block(CONSTANT_BAND, DIM)


def variable_chamfer():
    return edge_block(GROWING_BAND, DIM)


def bent_bar(d, centre_x, centre_y, start, end, closed_at_start=True):
    """A bar bent on an arc about (centre_x, centre_y), between the angles."""
    d.circle(centre_x, centre_y, 15, INK, start, end)
    d.circle(centre_x, centre_y, 11, INK, start, end)
    for a in (start, end) if closed_at_start else (end,):
        r = math.radians(a)
        d.line(round(centre_x + 11 * math.cos(r)), round(centre_y - 11 * math.sin(r)),
               round(centre_x + 15 * math.cos(r)), round(centre_y - 15 * math.sin(r)))
    return d


def axis_mark(d, x, y):
    d.line(x - 2, y, x + 2, y, MARK)
    d.line(x, y - 2, x, y + 2, MARK)


def bend_one_side():
    d = Drawing()
    # Straight from the fixed left end, then bent up about the axis.
    d.line(2, 13, 10, 13)
    d.line(2, 17, 10, 17)
    d.line(2, 13, 2, 17)
    bent_bar(d, 10, 2, 270, 330, closed_at_start=False)
    axis_mark(d, 10, 2)
    return d


def bend_about_middle():
    d = Drawing()
    bent_bar(d, 13, 21, 40, 140)
    axis_mark(d, 13, 15)
    return d


def bend_onto_curve():
    d = Drawing()
    d.poly([(1, 18), (7, 13), (13, 11), (19, 13), (25, 18)], MARK, closed=False)
    d.poly([(1, 14), (7, 9), (13, 7), (19, 9), (25, 14)], INK, closed=False)
    d.poly([(1, 10), (7, 5), (13, 3), (19, 5), (25, 10)], INK, closed=False)
    d.line(1, 10, 1, 14)
    d.line(25, 10, 25, 14)
    return d


def deformed_face(d, peak):
    """A face seen from the front, raised to the peak."""
    top = [(3, 14), (8, 13), peak, (18, 13), (23, 14)]
    for (x0, y0), (x1, y1) in zip(top, top[1:]):
        d.fill([(x0, y0), (x1, y1), (x1, 17), (x0, 17)], SHADE)
    d.poly(top + [(23, 17), (3, 17)])
    return d


def deform_middle():
    d = deformed_face(Drawing(), (13, 6))
    d.line(13, 16, 13, 8, MARK)
    d.head(13, 7, 0, -1, 3, MARK)
    return d


def deform_handle():
    d = deformed_face(Drawing(), (13, 8))
    d.line(13, 8, 20, 3, MARK)
    d.disc(20.5, 3.5, 1.6, MARK)
    return d


def deform_curves():
    d = deformed_face(Drawing(), (13, 7))
    d.poly([(3, 11), (8, 10), (13, 4), (18, 10), (23, 11)], MARK, closed=False)
    return d


BAR = {
    1071: plain_hole, 1070: counterbored_hole, 264: countersunk_hole,
    133: constant_blend, 160: variable_blend, 265: constant_chamfer, 266: variable_chamfer,
    288: bend_one_side, 321: bend_about_middle, 322: bend_onto_curve,
    750: deform_middle, 751: deform_handle, 752: deform_curves,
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
