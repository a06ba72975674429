#!/usr/bin/env python3
"""Writes the pictures of the "Dimen:" palette and its option buttons into data/Bitmaps/<id>.bmp.

The palette is a row of skinned 30 x 24 cells: each picture is a 26 x 20 raised
button with its pressed form at id + 12000. Item 0 (Smart Dimension) shares
picture 224 with the Tools palette's Dimension button.
  1200 Horizontal, 1201 Vertical, 1202 Oblique (a dimension line with arrows
  and extension lines), 1127 Ordinates (values stepping from an origin), 1208
  Radial in, 1209 Radial Out, 1210 Diameter Out, 1211 Diameter In (a circle
  with its radius or diameter arrow), 1206 Angular (two lines and an arc),
  1205 CenterMark (a circle with a cross), 550 Balloon, 295 Length, 225 GDT
  Callout; the option buttons 1125 / 1130 (baseline), 1126 / 1131 (chain)
  and 1132 (Y ordinates); the balloon bar's outlines 551 square, 552
  triangle, 553 inverted triangle, 554 octagon, 555 slot, 556 split circle,
  557 split square and 220 leader note (550, the circle, is the palette's
  Balloon); the GD&T callout bar's 5045 datum symbol, 5046 datum target and
  5047 feature-control frame.
Run from the repository root: python3 scripts/make_dimen_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import DIM, INK, PRESSED, Drawing, button  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402

MARK = (200, 0, 0)
SHADE = (120, 140, 190)


def arrows_h(d, x0, x1, y, colour=MARK):
    d.line(x0, y, x1, y, colour)
    d.head(x0, y, -1, 0, 3, colour)
    d.head(x1, y, 1, 0, 3, colour)


def arrows_v(d, x, y0, y1, colour=MARK):
    d.line(x, y0, x, y1, colour)
    d.head(x, y0, 0, -1, 3, colour)
    d.head(x, y1, 0, 1, 3, colour)


def horizontal(rows=1, chain=False):
    d = Drawing()
    d.line(3, 18, 3, 4, DIM)
    d.line(22, 18, 22, 4, DIM)
    if chain:
        d.line(12, 18, 12, 4, DIM)
        arrows_h(d, 4, 11, 6)
        arrows_h(d, 13, 21, 6)
    else:
        for k in range(rows):
            arrows_h(d, 4, 21 - 8 * k if k else 21, 6 + 5 * k)
        if rows > 1:
            d.line(13, 18, 13, 9, DIM)
    return d


def vertical(rows=1, chain=False):
    d = Drawing()
    d.line(22, 2, 6, 2, DIM)
    d.line(22, 17, 6, 17, DIM)
    if chain:
        d.line(22, 10, 6, 10, DIM)
        arrows_v(d, 8, 3, 9)
        arrows_v(d, 8, 11, 16)
    else:
        for k in range(rows):
            arrows_v(d, 8 + 5 * k, 3, 16 - 6 * k if k else 16)
        if rows > 1:
            d.line(22, 10, 11, 10, DIM)
    return d


def oblique():
    d = Drawing()
    d.line(4, 16, 10, 22 - 6, DIM)
    d.line(4, 16, 9, 11, DIM)
    d.line(16, 5, 21, 10, DIM)
    d.line(7, 13, 18, 3, MARK)
    d.head(7, 13, -1, 1, 3, MARK)
    d.head(18, 3, 1, -1, 3, MARK)
    return d


def ordinates(along_y=False):
    d = Drawing()
    if along_y:
        d.line(4, 17, 4, 2)
        for y in (17, 11, 5):
            d.line(6, y, 12, y, MARK)
            d.line(14, y, 20, y, DIM)
    else:
        d.line(3, 17, 23, 17)
        for x in (4, 11, 18):
            d.line(x, 15, x, 8, MARK)
            d.line(x, 6, x, 2, DIM)
    return d


def radial(diameter=False, inside=True):
    d = Drawing()
    d.circle(12, 10, 7)
    d.dot(12, 10)
    if diameter:
        if inside:
            d.line(7, 15, 17, 5, MARK)
            d.head(7, 15, -1, 1, 3, MARK)
            d.head(17, 5, 1, -1, 3, MARK)
        else:
            d.line(2, 20, 7, 15, MARK)
            d.head(7, 15, 1, -1, 3, MARK)
            d.line(17, 5, 22, 0, MARK)
            d.head(17, 5, -1, 1, 3, MARK)
    else:
        if inside:
            d.line(12, 10, 17, 5, MARK)
            d.head(17, 5, 1, -1, 3, MARK)
        else:
            d.line(17, 5, 23, 0, MARK)
            d.head(17, 5, -1, 1, 3, MARK)
    return d


def angular():
    d = Drawing()
    d.line(3, 17, 23, 17)
    d.line(3, 17, 17, 3)
    d.circle(3, 17, 13, MARK, 3.0, 42.0)
    d.head(16, 17, 0, 1, 2, MARK)
    d.head(12, 8, -1, -1, 2, MARK)
    return d


def center_mark():
    d = Drawing()
    d.circle(12, 10, 7)
    d.line(12, 1, 12, 19, MARK)
    d.line(3, 10, 21, 10, MARK)
    return d


def balloon():
    d = Drawing()
    d.circle(15, 8, 6)
    d.line(3, 18, 10, 12)
    d.head(3, 18, -1, 1, 3)
    d.line(15, 6, 15, 11, MARK)
    return d


def length():
    d = Drawing()
    d.circle(12, 22, 14, INK, 40.0, 140.0)
    d.circle(12, 22, 18, MARK, 45.0, 135.0)
    d.head(24, 10, 1, 1, 2, MARK)
    d.head(0, 10, -1, 1, 2, MARK)
    return d


def gdt_callout():
    d = Drawing()
    d.poly([(2, 6), (23, 6), (23, 14), (2, 14)])
    d.line(9, 6, 9, 14)
    d.line(17, 6, 17, 14)
    d.circle(5.5, 10, 2, MARK)
    d.line(11, 10, 15, 10, MARK)
    return d


def balloon_outline(kind):
    """A balloon of the outline with its leader from the lower left."""
    d = Drawing()
    cx, cy, r = 15, 9, 6
    if kind == "square":
        d.poly([(9, 3), (21, 3), (21, 15), (9, 15)])
    elif kind == "triangle":
        d.poly([(15, 2), (22, 15), (8, 15)])
    elif kind == "inverted":
        d.poly([(8, 3), (22, 3), (15, 16)])
    elif kind == "octagon":
        d.poly([(12, 3), (18, 3), (21, 6), (21, 12), (18, 15), (12, 15), (9, 12), (9, 6)])
    elif kind == "slot":
        d.line(12, 4, 19, 4)
        d.line(12, 14, 19, 14)
        d.circle(12, 9, 5, INK, 90.0, 270.0)
        d.circle(19, 9, 5, INK, -90.0, 90.0)
    elif kind == "split circle":
        d.circle(cx, cy, r)
        d.line(cx - r, cy, cx + r, cy, MARK)
    elif kind == "split square":
        d.poly([(9, 3), (21, 3), (21, 15), (9, 15)])
        d.line(9, 9, 21, 9, MARK)
    d.line(3, 18, 9, 13)
    d.head(3, 18, -1, 1, 3)
    if kind not in ("split circle", "split square"):
        d.line(15, 7, 15, 11, MARK)
    return d


def leader_note():
    d = Drawing()
    d.line(3, 18, 10, 8)
    d.head(3, 18, -1, 1, 3)
    d.line(10, 8, 14, 8)
    for y in (6, 10):
        d.line(15, y, 23, y, MARK)
    return d


def datum_symbol():
    d = Drawing()
    d.poly([(8, 2), (18, 2), (18, 11), (8, 11)])
    # The datum's letter, an A.
    d.line(13, 4, 11, 9, MARK)
    d.line(13, 4, 15, 9, MARK)
    d.line(12, 7, 14, 7, MARK)
    d.line(13, 11, 13, 15)
    d.fill([(9, 18), (17, 18), (13, 15)], INK)
    d.line(3, 18, 23, 18, DIM)
    return d


def datum_target():
    d = Drawing()
    d.circle(15, 8, 6)
    d.line(9, 8, 21, 8, MARK)
    d.line(3, 18, 10, 12)
    d.line(2, 16, 5, 19, MARK)
    d.line(5, 16, 2, 19, MARK)
    return d


PICTURES = {
    1200: lambda: horizontal(),
    1125: lambda: horizontal(rows=2),
    1126: lambda: horizontal(chain=True),
    1201: lambda: vertical(),
    1130: lambda: vertical(rows=2),
    1131: lambda: vertical(chain=True),
    1202: oblique,
    1127: lambda: ordinates(),
    1132: lambda: ordinates(along_y=True),
    1208: lambda: radial(),
    1209: lambda: radial(inside=False),
    1210: lambda: radial(diameter=True, inside=False),
    1211: lambda: radial(diameter=True),
    1206: angular,
    1205: center_mark,
    550: balloon,
    295: length,
    225: gdt_callout,
    551: lambda: balloon_outline("square"),
    552: lambda: balloon_outline("triangle"),
    553: lambda: balloon_outline("inverted"),
    554: lambda: balloon_outline("octagon"),
    555: lambda: balloon_outline("slot"),
    556: lambda: balloon_outline("split circle"),
    557: lambda: balloon_outline("split square"),
    220: leader_note,
    5045: datum_symbol,
    5046: datum_target,
    5047: gdt_callout,
}


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for picture, draw in PICTURES.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))
        write_bmp(os.path.join(folder, "%d.bmp" % (picture + PRESSED)), button(draw(), True))


if __name__ == "__main__":
    main()
