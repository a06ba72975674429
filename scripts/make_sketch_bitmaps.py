#!/usr/bin/env python3
"""Writes the sketch-mode badge into data/Bitmaps/310.bmp: an 89 x 89 picture
drawn transparently (its top-left pixel is the key colour) in the lower right
corner of the sketch window. The band along its upper and left edges stays
clear, since presses there do not leave sketch mode; the rest is a blue
rounded square with a white frame and a yellow pencil.
Run from the repository root: python3 scripts/make_sketch_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_trackball_bitmaps import write_bmp  # noqa: E402

SIZE = 89
KEY = (255, 255, 255)
BLUE = (30, 80, 170)
FRAME = (255, 255, 255)
PENCIL = (250, 210, 60)
TIP = (40, 40, 40)


def badge():
    px = [[KEY] * SIZE for _ in range(SIZE)]
    for y in range(36, 87):
        for x in range(36, 87):
            cx = min(max(x, 42), 80)
            cy = min(max(y, 42), 80)
            if (x - cx) ** 2 + (y - cy) ** 2 > 36:
                continue
            px[y][x] = BLUE
            if 40 <= x <= 83 and 40 <= y <= 83 and (x in (40, 41, 82, 83) or y in (40, 41, 82, 83)):
                px[y][x] = FRAME

    def dot(x, y, colour):
        for dx in range(-2, 3):
            for dy in range(-2, 3):
                if abs(dx) + abs(dy) <= 2:
                    px[y + dy][x + dx] = colour

    for t in range(100):
        dot(int(48 + 28 * t / 99), int(76 - 28 * t / 99), PENCIL)
    dot(47, 77, TIP)
    return px


if __name__ == "__main__":
    write_bmp(os.path.join("data", "Bitmaps", "310.bmp"), badge())
