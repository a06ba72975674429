#!/usr/bin/env python3
"""Writes the splash window's pictures into data/Bitmaps:
4500.bmp (530 x 350), the main picture: a shaded block and ball standing on
a grid under a blue sky; 4600.bmp (530 x 36), the logo strip: one dark tile
for each component the about window links to (the program writes the names
on them, at the places kLinks of modeling/dialogs/Splash.cpp gives).
Run from the repository root: python3 scripts/make_splash_bitmaps.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_trackball_bitmaps import write_bmp  # noqa: E402

W, H = 530, 350
STRIP_H = 36
# The tiles of the strip: left, right (the areas span rows 4 to 33).
TILES = [(8, 118), (124, 234), (240, 290), (296, 356), (362, 432), (438, 522)]


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def main_picture():
    top, horizon, ground = (18, 40, 96), (120, 170, 225), (214, 220, 228)
    rows = []
    horizon_y = 230
    for y in range(H):
        if y < horizon_y:
            colour = mix(top, horizon, y / horizon_y)
        else:
            colour = mix(horizon, ground, min(1.0, (y - horizon_y) / 40))
        rows.append([colour] * W)
    # A grid on the ground, lines converging to a point above the middle.
    vx, vy = W / 2, horizon_y - 40
    for y in range(horizon_y, H):
        for x in range(W):
            t = (y - vy) / (H - vy)
            gx = (x - vx) / t
            gy = 1.0 / t
            if abs(gx / 40 - round(gx / 40)) < 0.035 / t * 0.6 or abs(gy * 12 - round(gy * 12)) < 0.06:
                rows[y][x] = mix(rows[y][x], (90, 110, 140), 0.6)
    # A block in an isometric view: three faces lit from the upper left.
    cx, cy, s = 190, 250, 70
    top_face = [(cx, cy - s), (cx + s, cy - s / 2), (cx, cy), (cx - s, cy - s / 2)]
    left_face = [(cx - s, cy - s / 2), (cx, cy), (cx, cy + s), (cx - s, cy + s / 2)]
    right_face = [(cx, cy), (cx + s, cy - s / 2), (cx + s, cy + s / 2), (cx, cy + s)]
    for face, colour in ((top_face, (250, 214, 110)), (left_face, (226, 150, 50)),
                         (right_face, (170, 96, 28))):
        fill(rows, face, colour)
    # A ball beside it, shaded per pixel.
    bx, by, r = 360, 245, 58
    light = (-0.5, -0.6, 0.62)
    norm = math.sqrt(sum(c * c for c in light))
    light = tuple(c / norm for c in light)
    for y in range(by - r, by + r + 1):
        for x in range(bx - r, bx + r + 1):
            dx, dy = (x - bx) / r, (y - by) / r
            d2 = dx * dx + dy * dy
            if d2 > 1:
                continue
            dz = math.sqrt(1 - d2)
            lam = max(0.0, dx * light[0] + dy * light[1] + dz * light[2])
            spec = lam ** 24
            base = mix((30, 60, 140), (90, 150, 235), lam)
            rows[y][x] = mix(base, (255, 255, 255), spec)
    return rows


def inside(x, y, polygon):
    px, py = x + 0.5, y + 0.5
    result = False
    n = len(polygon)
    for i in range(n):
        x0, y0 = polygon[i]
        x1, y1 = polygon[(i + 1) % n]
        if (y0 > py) != (y1 > py):
            if px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
                result = not result
    return result


def fill(rows, polygon, colour):
    xs = [p[0] for p in polygon]
    ys = [p[1] for p in polygon]
    for y in range(int(min(ys)), int(max(ys)) + 1):
        for x in range(int(min(xs)), int(max(xs)) + 1):
            if 0 <= x < W and 0 <= y < H and inside(x, y, polygon):
                rows[y][x] = colour


def strip():
    rows = [[mix((236, 238, 242), (200, 204, 212), y / STRIP_H)] * W for y in range(STRIP_H)]
    for left, right in TILES:
        for y in range(4, 34):
            for x in range(left, right + 1):
                # Rounded corners of radius 4.
                cx = min(max(x, left + 4), right - 4)
                cy = min(max(y, 8), 29)
                if (x - cx) ** 2 + (y - cy) ** 2 <= 16:
                    rows[y][x] = mix((40, 70, 130), (20, 36, 80), (y - 4) / 30)
    return rows


if __name__ == "__main__":
    out = os.path.join("data", "Bitmaps")
    write_bmp(os.path.join(out, "4500.bmp"), main_picture())
    write_bmp(os.path.join(out, "4600.bmp"), strip())
