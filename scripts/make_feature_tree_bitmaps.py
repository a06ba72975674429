#!/usr/bin/env python3
"""Writes the Feature Tree's own row pictures into data/Bitmaps/<resource id>.bmp:
the pictures of entity kinds that no palette button already shows. Each is a
26 x 20 raised button in the style of the palettes' (the tree draws the rows'
pictures with their 2-pixel frame cut away), with a small line drawing:
  6129 an entity of no kind of its own (a grey box with a question mark),
  6128 a plain solid, 297 a feature history (a stack of feature sheets),
  298 a group, 296 a link group (two chain links), 263 a symbol,
  254 a drawing view, 259 a hatch, 314 a midpoint constraint, 328 an
  attribute tag, 330 a point on a body, 992 a feature made from a library part,
  993 a variant of an instance, 6134 an instance with another transform,
  1204 a path dimension, 6138 and 6147 a material of its own (edited: with a
  pencil), 6149 and 6150 an assigned material (edited: with a pencil), 6142 a
  decal, 6144 a copied face, 9006 a picture, 131 a free-form surface, 136 a
  planar region, 234 a mesh of facets.
Run from the repository root: python3 scripts/make_feature_tree_bitmaps.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette_bitmaps import DIM, INK, SIDE, TOP, FRONT, Drawing, button  # noqa: E402
from make_trackball_bitmaps import write_bmp  # noqa: E402

SHADE = (120, 140, 190)
LIGHTER = (170, 190, 230)
SHEET = (255, 255, 224)
RED = (200, 30, 30)
GREEN = (40, 150, 60)
GOLD = (230, 160, 0)
BALL = (190, 60, 60)
BALL_LIGHT = (240, 150, 150)
SKY = (140, 190, 240)


def cube(d, x, y, s, colours=(SHADE, LIGHTER, DIM)):
    """A small box with its front corner at (x, y + s), s pixels a side."""
    front = [(x, y + 3), (x + s, y + 3), (x + s, y + s + 3), (x, y + s + 3)]
    top = [(x, y + 3), (x + 3, y), (x + s + 3, y), (x + s, y + 3)]
    side = [(x + s, y + 3), (x + s + 3, y), (x + s + 3, y + s), (x + s, y + s + 3)]
    for face, colour in zip((front, top, side), colours):
        d.fill(face, colour)
    for face in (front, top, side):
        d.poly(face)


def sheet(d, left, top, width, height, colour=SHEET):
    corners = [(left, top), (left + width, top), (left + width, top + height), (left, top + height)]
    d.fill(corners, colour)
    d.poly(corners)


def pencil(d):
    d.line(15, 15, 21, 9, GOLD)
    d.line(16, 15, 22, 9, GOLD)
    d.dot(15, 16)
    d.dot(14, 16)


def default_entity():
    d = Drawing()
    cube(d, 6, 4, 9, (TOP, TOP, SIDE))
    d.circle(10.5, 9, 2, INK, -60, 180)
    d.line(11, 11, 11, 12)
    d.dot(11, 14)
    return d


def plain_solid():
    d = Drawing()
    cube(d, 7, 4, 9)
    return d


def history():
    d = Drawing()
    for k in range(3):
        sheet(d, 5 + 3 * k, 3 + 3 * k, 10, 7)
    d.line(17, 12, 21, 12)
    d.line(17, 14, 21, 14)
    return d


def group():
    d = Drawing()
    d.poly([(3, 3), (22, 3), (22, 16), (3, 16)], DIM, dashed=True)
    d.disc(8, 8, 2.5, SHADE)
    d.circle(8, 8, 2.5)
    d.fill([(13, 6), (19, 6), (19, 11), (13, 11)], LIGHTER)
    d.poly([(13, 6), (19, 6), (19, 11), (13, 11)])
    d.line(6, 14, 12, 12)
    return d


def link_group():
    d = Drawing()
    d.poly([(4, 7), (12, 7), (14, 9), (12, 12), (4, 12), (3, 9)])
    d.poly([(11, 9), (19, 9), (21, 11), (19, 14), (11, 14), (10, 11)], SHADE)
    return d


def symbol():
    d = Drawing()
    d.circle(12.5, 9.5, 6)
    d.fill([(12, 5), (16, 13), (8, 13)], GOLD)
    d.poly([(12, 5), (16, 13), (8, 13)])
    return d


def drawing_view():
    d = Drawing()
    sheet(d, 3, 3, 19, 13)
    d.poly([(6, 6), (12, 6), (12, 13), (6, 13)], SHADE)
    d.poly([(14, 6), (19, 6), (19, 10), (14, 10)], SHADE)
    return d


def hatch():
    d = Drawing()
    d.poly([(4, 4), (21, 4), (21, 15), (4, 15)])
    for x0 in range(-6, 21, 4):
        # A diagonal from the bottom edge up to the right, clipped to the frame.
        x, y = x0, 14
        while y > 4:
            if 5 <= x <= 20:
                d.dot(x, y, DIM)
            x += 1
            y -= 1
    return d


def midpoint_constraint():
    d = Drawing()
    d.line(3, 13, 22, 6)
    d.poly([(10, 7), (15, 7), (15, 12), (10, 12)], RED)
    d.dot(12, 9, RED)
    d.dot(13, 9, RED)
    return d


def attribute():
    d = Drawing()
    tag = [(4, 6), (16, 6), (21, 10), (16, 14), (4, 14)]
    d.fill(tag, SHEET)
    d.poly(tag)
    d.disc(16.5, 10.5, 1.2, INK)
    d.line(6, 9, 12, 9, DIM)
    d.line(6, 11, 11, 11, DIM)
    return d


def point_on_body():
    d = Drawing()
    cube(d, 4, 6, 8, (TOP, TOP, SIDE))
    d.circle(17, 7, 3.5, RED)
    d.line(14, 7, 20, 7, RED)
    d.line(17, 4, 17, 10, RED)
    return d


def library_feature():
    d = Drawing()
    for k in range(3):
        d.fill([(4 + 2 * k, 4 + k), (7 + 2 * k, 4 + k), (7 + 2 * k, 15), (4 + 2 * k, 15)], (SHADE, GREEN, GOLD)[k])
        d.poly([(4 + 2 * k, 4 + k), (7 + 2 * k, 4 + k), (7 + 2 * k, 15), (4 + 2 * k, 15)])
    cube(d, 13, 7, 5)
    return d


def instance_variant():
    d = Drawing()
    cube(d, 3, 5, 6)
    cube(d, 13, 5, 6, (GREEN, LIGHTER, DIM))
    d.line(12, 4, 15, 2, DIM)
    return d


def instance_other():
    d = Drawing()
    cube(d, 3, 7, 5)
    cube(d, 14, 4, 5, (TOP, TOP, SIDE))
    d.line(9, 12, 14, 9, DIM, dashed=True)
    return d


def path_dimension():
    d = Drawing()
    d.circle(12.5, 14, 8, INK, 20, 160)
    d.head(5, 11, -0.6, 0.8, 3)
    d.head(20, 11, 0.6, 0.8, 3)
    d.line(10, 4, 15, 4, RED)
    d.line(12, 3, 12, 5, RED)
    return d


def material(assigned, edited):
    d = Drawing()
    d.disc(10, 10, 6.5, BALL)
    d.disc(8, 8, 2.5, BALL_LIGHT)
    d.circle(10, 10, 6.5)
    if assigned:
        d.poly([(15, 3), (20, 3), (22, 5), (20, 7), (15, 7), (14, 5)], SHADE)
    if edited:
        pencil(d)
    return d


def decal():
    d = Drawing()
    face = [(3, 14), (9, 4), (22, 4), (16, 14)]
    d.fill(face, TOP)
    d.poly(face)
    d.fill([(9, 12), (12, 7), (17, 7), (14, 12)], SKY)
    d.disc(14, 9, 1.2, GOLD)
    return d


def copied_face():
    d = Drawing()
    first = [(3, 11), (7, 5), (14, 5), (10, 11)]
    second = [(11, 15), (15, 9), (22, 9), (18, 15)]
    d.fill(first, LIGHTER)
    d.poly(first)
    d.fill(second, LIGHTER)
    d.poly(second, INK, dashed=True)
    return d


def picture():
    d = Drawing()
    sheet(d, 3, 3, 19, 13, SKY)
    d.fill([(4, 15), (10, 8), (15, 15)], GREEN)
    d.fill([(11, 15), (16, 10), (21, 15)], (60, 120, 70))
    d.disc(17, 6, 1.8, GOLD)
    d.poly([(3, 3), (22, 3), (22, 16), (3, 16)])
    return d


def free_surface():
    d = Drawing()
    # Three wavy isolines of the surface.
    for y in (5, 10, 15):
        prev = None
        for x in range(3, 23):
            point = (x, y + round(1.5 * math.sin((x - 3) * math.pi / 6)))
            if prev is not None:
                d.line(prev[0], prev[1], point[0], point[1], SHADE if y == 10 else INK)
            prev = point
    d.line(3, 6, 3, 16)
    d.line(22, 4, 22, 14)
    return d


def planar_region():
    d = Drawing()
    region = [(3, 14), (8, 5), (22, 5), (17, 14)]
    d.fill(region, LIGHTER)
    d.poly(region)
    d.disc(12.5, 9.5, 2, TOP)
    d.circle(12.5, 9.5, 2)
    return d


def mesh():
    d = Drawing()
    xs = (4, 10, 16, 22)
    ys = (4, 10, 16)
    for y in ys:
        d.line(xs[0], y, xs[-1], y)
    for x in xs:
        d.line(x, ys[0], x, ys[-1])
    for i in range(len(xs) - 1):
        for j in range(len(ys) - 1):
            d.line(xs[i], ys[j + 1], xs[i + 1], ys[j], DIM)
    return d


PICTURES = {
    6129: default_entity, 6128: plain_solid, 297: history, 298: group, 296: link_group, 263: symbol,
    254: drawing_view, 259: hatch, 314: midpoint_constraint, 328: attribute, 330: point_on_body,
    992: library_feature, 993: instance_variant, 6134: instance_other, 1204: path_dimension,
    6138: lambda: material(False, False), 6147: lambda: material(False, True),
    6149: lambda: material(True, False), 6150: lambda: material(True, True),
    6142: decal, 6144: copied_face, 9006: picture, 131: free_surface, 136: planar_region, 234: mesh,
}


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for number, draw in PICTURES.items():
        write_bmp(os.path.join(folder, "%d.bmp" % number), button(draw(), False))


if __name__ == "__main__":
    main()
