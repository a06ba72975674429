#!/usr/bin/env python3
"""Writes the program's icon into data/Bitmaps/31000.bmp (48 x 48, 24 bits a
pixel): a shaded cube on a blue rounded tile. The corners around the tile are
magenta (255, 0, 255), the key colour that the program makes transparent
when it turns the picture into the icon of its windows (the key is the
picture's top-left pixel).
Run from the repository root: python3 scripts/make_icon_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_trackball_bitmaps import write_bmp  # noqa: E402

SIZE = 48
KEY = (255, 0, 255)
TILE = (36, 72, 140)
TILE_EDGE = (18, 36, 80)
TOP = (250, 214, 110)
LEFT = (226, 150, 50)
RIGHT = (170, 96, 28)
EDGE = (60, 34, 10)


def inside_polygon(x, y, polygon):
    """Even-odd test of the pixel centre against a polygon of (x, y) points."""
    px, py = x + 0.5, y + 0.5
    inside = False
    n = len(polygon)
    for i in range(n):
        x0, y0 = polygon[i]
        x1, y1 = polygon[(i + 1) % n]
        if (y0 > py) != (y1 > py):
            cross = x0 + (py - y0) * (x1 - x0) / (y1 - y0)
            if px < cross:
                inside = not inside
    return inside


def fill(pixels, polygon, colour):
    for y in range(SIZE):
        for x in range(SIZE):
            if inside_polygon(x, y, polygon):
                pixels[y][x] = colour


def line(pixels, a, b, colour):
    (x0, y0), (x1, y1) = a, b
    steps = max(abs(x1 - x0), abs(y1 - y0)) * 2 + 1
    for i in range(steps + 1):
        t = i / steps
        x = int(round(x0 + (x1 - x0) * t - 0.5))
        y = int(round(y0 + (y1 - y0) * t - 0.5))
        if 0 <= x < SIZE and 0 <= y < SIZE:
            pixels[y][x] = colour


def tile(pixels):
    """A rounded square from 2 to 45 with corners of radius 6."""
    lo, hi, r = 2, 45, 6
    for y in range(SIZE):
        for x in range(SIZE):
            if not (lo <= x <= hi and lo <= y <= hi):
                continue
            cx = min(max(x, lo + r), hi - r)
            cy = min(max(y, lo + r), hi - r)
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if d2 <= r * r:
                edge = d2 > (r - 1.5) ** 2 or x in (lo, hi) or y in (lo, hi)
                pixels[y][x] = TILE_EDGE if edge else TILE


def icon():
    pixels = [[KEY] * SIZE for _ in range(SIZE)]
    tile(pixels)
    top = [(24, 8), (39, 16), (24, 24), (9, 16)]
    left = [(9, 16), (24, 24), (24, 41), (9, 33)]
    right = [(24, 24), (39, 16), (39, 33), (24, 41)]
    fill(pixels, top, TOP)
    fill(pixels, left, LEFT)
    fill(pixels, right, RIGHT)
    for face in (top, left, right):
        for i in range(len(face)):
            line(pixels, face[i], face[(i + 1) % len(face)], EDGE)
    return pixels


def main():
    out = os.path.join("data", "Bitmaps")
    write_bmp(os.path.join(out, "31000.bmp"), icon())


if __name__ == "__main__":
    main()
