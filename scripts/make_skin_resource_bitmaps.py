#!/usr/bin/env python3
"""Writes the backgrounds of the built-in skin into data/Bitmaps/<id>.bmp:
30001 a horizontal button (30 x 24, light lavender falling to a deeper tone
towards the bottom), 30002 a vertical button (the fall from left to right),
30003 a highlighted button (a brighter blue with a dark rim), 30004 the
trackball panel and 30005 the show/hide control (110 x 140, a soft vertical
gradient with a thin frame). 24-bit pictures like the other resources.
Run from the repository root: python3 scripts/make_skin_resource_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_trackball_bitmaps import write_bmp  # noqa: E402


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def gradient(w, h, top, bottom, across=False):
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            t = x / (w - 1) if across else y / (h - 1)
            row.append(mix(top, bottom, t))
        rows.append(row)
    return rows


def frame(pixels, colour):
    h, w = len(pixels), len(pixels[0])
    for x in range(w):
        pixels[0][x] = pixels[h - 1][x] = colour
    for y in range(h):
        pixels[y][0] = pixels[y][w - 1] = colour
    return pixels


LAVENDER = (232, 232, 250)
DEEP = (190, 190, 228)
HILITE = (170, 170, 255)
HILITE_LOW = (120, 120, 220)
RIM = (70, 70, 130)
PANEL_TOP = (226, 226, 246)
PANEL_LOW = (196, 196, 226)


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    pictures = {
        30001: gradient(30, 24, LAVENDER, DEEP),
        30002: gradient(30, 24, LAVENDER, DEEP, across=True),
        30003: frame(gradient(30, 24, HILITE, HILITE_LOW), RIM),
        30004: frame(gradient(110, 140, PANEL_TOP, PANEL_LOW), RIM),
        30005: frame(gradient(110, 140, PANEL_LOW, PANEL_TOP), RIM),
    }
    for number, pixels in pictures.items():
        write_bmp(os.path.join(folder, "%d.bmp" % number), pixels)


if __name__ == "__main__":
    main()
