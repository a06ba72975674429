#!/usr/bin/env python3
"""Writes the frames of the popup palette's text cells into
data/Bitmaps/<resource id>.bmp, 23 x 23 pixels with 24-bit colour: 9100 a
raised button face (light edges up and left, dark edges down and right) for
an unmarked or disabled cell, 9200 the same button pressed in (the edges
swapped, the face a shade darker) for an enabled, marked cell. The cell's
text is drawn over the face, so both faces stay light.
Run from the repository root: python3 scripts/make_popup_frame_bitmaps.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_trackball_bitmaps import write_bmp  # noqa: E402

SIZE = 23
WHITE = (255, 255, 255)
LIGHT = (228, 228, 228)
SHADOW = (128, 128, 128)
DARK = (64, 64, 64)


def frame(face, top_left, inner_top_left, bottom_right, inner_bottom_right):
    pixels = [[face] * SIZE for _ in range(SIZE)]
    last = SIZE - 1
    # The outer ring, then the ring inside it; the lower and right edges are
    # drawn after the upper and left ones, so they take the corners they share.
    for i in range(SIZE):
        pixels[0][i] = pixels[i][0] = top_left
    for i in range(1, last):
        pixels[1][i] = pixels[i][1] = inner_top_left
    for i in range(SIZE):
        pixels[last][i] = pixels[i][last] = bottom_right
    for i in range(1, last):
        pixels[last - 1][i] = pixels[i][last - 1] = inner_bottom_right
    return pixels


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    write_bmp(os.path.join(folder, "9100.bmp"), frame((212, 208, 200), WHITE, LIGHT, DARK, SHADOW))
    write_bmp(os.path.join(folder, "9200.bmp"), frame((190, 186, 178), DARK, SHADOW, WHITE, LIGHT))


if __name__ == "__main__":
    main()
