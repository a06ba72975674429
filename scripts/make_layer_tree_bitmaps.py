#!/usr/bin/env python3
"""Writes the Layer Manager's pictures into data/Bitmaps/<resource id>.bmp.
State marks (14 x 14, drawn transparently: the top-left pixel is the key):
154 a padlock, 1541 a grey padlock (locked through a parent), 155 a filled
arrow (the current layer), 1543 a hollow arrow (the current layer lies in a
collapsed sub-layer), 156 an eye, 1542 a grey eye (hidden by a parent).
Buttons (20 x 20 on the button face): 3071 a new layer (a sheet with a
star), 3070 a new sub-layer (an indented sheet with a star), 3072 delete
(a red cross over a sheet).
Run from the repository root: python3 scripts/make_layer_tree_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import Drawing  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402

KEY = (255, 255, 255)
FACE = (192, 192, 192)
INK = (0, 0, 0)
GREY = (128, 128, 128)
RED = (200, 0, 0)
SHEET = (255, 255, 224)
STAR = (230, 160, 0)


def pixels(d, ground):
    return [[d.px.get((x, y), ground) for x in range(d.width)] for y in range(d.height)]


def padlock(colour):
    d = Drawing(14, 14)
    d.circle(7, 5, 3, colour, 180.0, 360.0)
    d.line(4, 5, 4, 7, colour)
    d.line(10, 5, 10, 7, colour)
    d.fill([(3, 7), (11, 7), (11, 12), (3, 12)], colour)
    return d


def arrow(filled):
    d = Drawing(14, 14)
    shape = [(3, 2), (11, 7), (3, 12)]
    if filled:
        d.fill(shape, INK)
    d.poly(shape, INK)
    return d


def eye(colour):
    d = Drawing(14, 14)
    d.poly([(1, 7), (4, 4), (10, 4), (13, 7), (10, 10), (4, 10)], colour)
    d.disc(7, 7, 2, colour)
    return d


def sheet(left, top):
    d = Drawing(20, 20)
    d.fill([(left, top), (left + 10, top), (left + 10, top + 12), (left, top + 12)], SHEET)
    d.poly([(left, top), (left + 10, top), (left + 10, top + 12), (left, top + 12)], INK)
    return d


def with_star(d, cx, cy):
    d.line(cx - 3, cy, cx + 3, cy, STAR)
    d.line(cx, cy - 3, cx, cy + 3, STAR)
    d.line(cx - 2, cy - 2, cx + 2, cy + 2, STAR)
    d.line(cx - 2, cy + 2, cx + 2, cy - 2, STAR)
    return d


def deleted():
    d = sheet(4, 4)
    for o in (0, 1):
        d.line(5 + o, 6, 13 + o, 15, RED)
        d.line(13 + o, 6, 5 + o, 15, RED)
    return d


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    marks = {154: padlock(INK), 1541: padlock(GREY), 155: arrow(True), 1543: arrow(False),
             156: eye(INK), 1542: eye(GREY)}
    for number, d in marks.items():
        write_bmp(os.path.join(folder, "%d.bmp" % number), pixels(d, KEY))
    buttons = {3071: with_star(sheet(3, 5), 14, 5), 3070: with_star(sheet(7, 6), 15, 5), 3072: deleted()}
    for number, d in buttons.items():
        write_bmp(os.path.join(folder, "%d.bmp" % number), pixels(d, FACE))


if __name__ == "__main__":
    main()
