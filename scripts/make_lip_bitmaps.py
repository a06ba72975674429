#!/usr/bin/env python3
"""Writes the two method buttons of the Lip tool's data-entry bar into
data/Bitmaps/<resource id>.bmp: 325 a lip on the edges of a solid (a block
with a red lip along its top edge), 326 a lip on a face (the red lip on the
top face). Plain 30 x 24 pictures like the primitive tools' method buttons.
Run from the repository root: python3 scripts/make_lip_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import Drawing  # noqa: E402
from make_solid_bitmaps import method_picture  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402

BLOCK = (60, 80, 160)
LIP = (200, 0, 0)


def block():
    d = Drawing()
    d.poly([(2, 8), (18, 8), (24, 4), (8, 4)], BLOCK)
    d.poly([(2, 8), (18, 8), (18, 18), (2, 18)], BLOCK)
    d.line(18, 18, 24, 14, BLOCK)
    d.line(24, 4, 24, 14, BLOCK)
    return d


def on_edges():
    d = block()
    d.line(2, 7, 18, 7, LIP)
    d.line(2, 6, 18, 6, LIP)
    return d


def on_face():
    d = block()
    d.fill([(6, 7), (17, 7), (21, 5), (10, 5)], LIP)
    return d


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    write_bmp(os.path.join(folder, "325.bmp"), method_picture(on_edges()))
    write_bmp(os.path.join(folder, "326.bmp"), method_picture(on_face()))


if __name__ == "__main__":
    main()
