#!/usr/bin/env python3
"""Writes the two method buttons of the Skinned Solid tool's data-entry bar
into data/Bitmaps/<resource id>.bmp: 5042 sections only (three rings), 5043
sections along a guide curve (the rings threaded on a red curve). Plain
30 x 24 pictures like the primitive tools' method buttons.
Run from the repository root: python3 scripts/make_skin_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import Drawing  # noqa: E402
from make_solid_bitmaps import method_picture  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402

RING = (60, 80, 160)
GUIDE = (200, 0, 0)


def rings(d):
    for cx in (6, 13, 20):
        d.circle(cx, 10, 5 if cx != 13 else 7, RING)
    return d


def sections():
    return rings(Drawing())


def along_guide():
    d = rings(Drawing())
    d.line(2, 14, 9, 11, GUIDE)
    d.line(9, 11, 17, 11, GUIDE)
    d.line(17, 11, 24, 7, GUIDE)
    return d


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    write_bmp(os.path.join(folder, "5042.bmp"), method_picture(sections()))
    write_bmp(os.path.join(folder, "5043.bmp"), method_picture(along_guide()))


if __name__ == "__main__":
    main()
