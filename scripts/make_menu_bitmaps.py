#!/usr/bin/env python3
"""Writes the monochrome pictures of the arrowhead and fill-pattern menu rows
into data/Bitmaps/<resource id>.bmp (1 bit a pixel, black on white).

Arrowheads 10060-10067 are 30 x 17, the double-ended ones 10083-10085 are
46 x 25; fill patterns 10102-10109 are 32 x 17 (10108 is 32 x 16).
Run from the repository root: python3 scripts/make_menu_bitmaps.py
"""
import os
import struct
import sys


def write_bmp(path, pixels):
    """pixels: rows top to bottom of 0 (white) / 1 (black)."""
    height = len(pixels)
    width = len(pixels[0])
    row_bytes = ((width + 31) // 32) * 4
    data = bytearray()
    for row in reversed(pixels):
        bits = bytearray(row_bytes)
        for x, v in enumerate(row):
            if v == 0:  # palette entry 1 is white
                bits[x // 8] |= 0x80 >> (x % 8)
        data += bits
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    offset = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(data), 2835, 2835, 2, 2)
    with open(path, "wb") as f:
        f.write(header + info + palette + data)


def canvas(w, h):
    return [[0] * w for _ in range(h)]


def dot(c, x, y):
    if 0 <= y < len(c) and 0 <= x < len(c[0]):
        c[y][x] = 1


def line(c, x0, y0, x1, y1):
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        dot(c, x0, y0)
        if x0 == x1 and y0 == y1:
            return
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def fill_triangle(c, tip, back_top, back_bottom):
    (tx, ty), (bx, by0), (_, by1) = tip, back_top, back_bottom
    for y in range(by0, by1 + 1):
        # the span from the back edge to the tip's two sides
        t = abs(y - ty) / max(1, (by1 - by0) / 2)
        reach = int(round(bx + (tx - bx) * (1 - t))) if tx > bx else int(round(bx - (bx - tx) * (1 - t)))
        for x in range(min(bx, reach), max(bx, reach) + 1):
            dot(c, x, y)


def circle(c, cx, cy, r, filled):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if (filled and d <= r * r + r) or (not filled and r * r - r <= d <= r * r + r):
                dot(c, x, y)


def arrowhead(c, style, tip_x, y, pointing_right):
    s = 1 if pointing_right else -1
    back = tip_x - s * 9
    if style == "open":
        line(c, tip_x, y, back, y - 4)
        line(c, tip_x, y, back, y + 4)
    elif style == "filled":
        fill_triangle(c, (tip_x, y), (back, y - 4), (back, y + 4))
    elif style == "hollow":
        line(c, tip_x, y, back, y - 4)
        line(c, tip_x, y, back, y + 4)
        line(c, back, y - 4, back, y + 4)
    elif style == "slash":
        line(c, tip_x - 4, y + 5, tip_x + 4, y - 5)
    elif style == "dot":
        circle(c, tip_x - s * 2, y, 3, True)
    elif style == "circle":
        circle(c, tip_x - s * 3, y, 3, False)
    elif style == "half":
        line(c, tip_x, y, back, y - 5)


def arrow_picture(style, w, h, both_ends):
    c = canvas(w, h)
    y = h // 2
    left = 3 if not both_ends else 4
    right = w - 4
    line(c, left, y, right, y)
    if style != "none":
        arrowhead(c, style, right, y, True)
        if both_ends:
            arrowhead(c, style, left, y, False)
    return c


def pattern_picture(kind, w, h):
    c = canvas(w, h)
    for y in range(h):
        for x in range(w):
            border = x in (0, w - 1) or y in (0, h - 1)
            v = {
                "solid": True,
                "horizontal": y % 4 == 1,
                "vertical": x % 4 == 1,
                "rising": (x + y) % 6 == 0,
                "falling": (x - y) % 6 == 0,
                "grid": y % 4 == 1 or x % 4 == 1,
                "crossed": (x + y) % 6 == 0 or (x - y) % 6 == 0,
                "dots": x % 4 == 1 and y % 4 == 1,
            }[kind]
            c[y][x] = 1 if (border or v) else 0
    return c


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Bitmaps")
    os.makedirs(root, exist_ok=True)
    arrows = {10060: "open", 10061: "filled", 10062: "hollow", 10063: "slash",
              10064: "dot", 10065: "circle", 10066: "none", 10067: "half"}
    for rid, style in arrows.items():
        write_bmp(os.path.join(root, f"{rid}.bmp"), arrow_picture(style, 30, 17, False))
    for rid, style in {10083: "open", 10084: "filled", 10085: "dot"}.items():
        write_bmp(os.path.join(root, f"{rid}.bmp"), arrow_picture(style, 46, 25, True))
    patterns = {10102: "solid", 10103: "horizontal", 10104: "vertical", 10105: "rising",
                10106: "falling", 10107: "grid", 10108: "crossed", 10109: "dots"}
    for rid, kind in patterns.items():
        write_bmp(os.path.join(root, f"{rid}.bmp"), pattern_picture(kind, 32, 16 if rid == 10108 else 17))
    return 0


if __name__ == "__main__":
    sys.exit(main())
