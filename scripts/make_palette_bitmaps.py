#!/usr/bin/env python3
"""Writes the button pictures of the "ViewTools:", "Light:", "Mesh:", "Select:", point
and "XForm:" palettes into data/Bitmaps/<resource id>.bmp (24 bits a pixel).

The view-tools and light palettes are skinned button bars like the Tools
palette: each picture is a 26 x 20 raised button (grey face, white top and
left edge, dark grey bottom and right edge, magenta corners that the masked
drawing leaves out) with a black line drawing; its pressed form, id + 12000, is
the sunken button with a darker face and the drawing one pixel down and right.
  View tools: 192 Zoom Up, 190 Dyn Pan, 191 Dyn Zoom, 194 Dyn Rotate,
    278 Wireframe, 280 Hidden with Dimmed, 279 Hidden, 281 Shaded,
    6148 Use EnvMap, 282 Perspective.
  Light: 1232 distant, 1231 spot, 1230 point, 1233 line from two points,
    1234 line along a curve, 1235 rectangular area, 1236 area on a surface.
  Mesh: 800 a facet of 3 nodes, 801 a facet of 4 nodes, 803 a mesh skinned
    over curves, 804 a curve extruded into a mesh.
  Select: 11023 Eye Dropper, 126 Select Deep (its "Select" button is the
    Tools palette's picture 129).
The point palette draws outlined cells of its own: its pictures 147 (a point),
148 (points along a curve), 149 (points on a surface) and 204 (a hot button)
are raised 26 x 20 buttons like the others, since 147 also serves the line
palette's skinned bar.
The line palette is a skinned bar of 30 x 24 buttons like the Tools palette,
whose Line button shows the line palette's chosen picture: 127 MidPoint Lines,
401 Connected Line and 402 Parallel are raised buttons in the style of the
Tools palette's 400 (Single Line), each with its pressed form; its Point item
shows the point palette's 147, pressed as 12147.
The circle and arc palettes are skinned bars of the same kind: 7000 Center
Point, 7001 Opposite Point, 7002 3-Point and 7003 Tangent Point circles, 7004
Center Point, 7005 3-Point and 7006 Tangent Point arcs, each with its pressed
form; so is the ellipse and conic palette: 8000 Center, 8001 Diag, 8002 3-Pts
and 8003 Major ellipses, 603 Conic-2:Pts, 604 Conic-3:Pts and 605 Conic-4:Pts.
The "XForm:" palette's pictures fill its 30 x 24 cells as every palette's do:
26 x 20 inside the cells' 2-pixel margin, in the same raised and pressed
forms: 1451 Translate, 1501 Rotate, 222 Scale, 1503 Mirror, 1454 Path copy, 1453 Linear, 1553 Polar, 990 Spherical, 991 Cylindrical and 291
Align duplicates; the data-entry bar's objects (989) and faces (988) buttons
are raised buttons of the same size.
The trim palette is a skinned bar of 30 x 24 buttons whose first item shows the
Tools palette's 207 (Simple Trim); 208 Relimit Trim, 209 Segment, 210 Divide,
211 Corner Trim, 1601 Break Location and 142 Join Curve are raised buttons in
its style, each with its pressed form.
The "CrvUtls:" palette shows the Tools palette's 1800 (Offset Curve) first; 212
Extrude Curve, 213 Revolve Curve, 1608 Project Curve and 215 Explode curve are
raised buttons in its style, each with its pressed form; Offset Curve's
data-entry bar buttons 1801 (at a distance) and 256 (through a point) are
raised buttons of the same size.
Run from the repository root: python3 scripts/make_palette_bitmaps.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_trackball_bitmaps import write_bmp  # noqa: E402

WIDTH, HEIGHT = 26, 20
FACE = (212, 208, 200)
FACE_PRESSED = (184, 180, 172)
LIGHT = (255, 255, 255)
SHADOW = (128, 128, 128)
KEY = (255, 0, 255)
INK = (0, 0, 0)
DIM = (150, 150, 150)
TOP = (235, 235, 235)
SIDE = (160, 160, 160)
FRONT = (105, 105, 105)
PRESSED = 12000


class Drawing:
    """Ink on a transparent grid (26 x 20 unless told), placed later on a button."""

    def __init__(self, width=WIDTH, height=HEIGHT):
        self.px = {}
        self.width, self.height = width, height

    def dot(self, x, y, colour=INK):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[(int(x), int(y))] = colour

    def line(self, x0, y0, x1, y1, colour=INK, dashed=False):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        n = 0
        while True:
            if not dashed or n % 3 != 2:
                self.dot(x0, y0, colour)
            n += 1
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def poly(self, points, colour=INK, closed=True, dashed=False):
        pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
        for (x0, y0), (x1, y1) in pairs:
            self.line(x0, y0, x1, y1, colour, dashed)

    def fill(self, points, colour):
        """Fills a convex polygon by the pixel-centre rule."""
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        n = len(points)
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                px, py = x + 0.5, y + 0.5
                signs = set()
                for i in range(n):
                    (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
                    s = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)
                    if s != 0:
                        signs.add(s > 0)
                if len(signs) <= 1:
                    self.dot(x, y, colour)

    def circle(self, cx, cy, r, colour=INK, start=0.0, end=360.0):
        steps = max(24, int(r * 12))
        for k in range(steps + 1):
            a = math.radians(start + (end - start) * k / steps)
            self.dot(round(cx + r * math.cos(a)), round(cy - r * math.sin(a)), colour)

    def disc(self, cx, cy, r, colour=INK):
        for y in range(self.height):
            for x in range(self.width):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.dot(x, y, colour)

    def head(self, tipx, tipy, dx, dy, size=3, colour=INK):
        """A filled arrowhead at the tip, pointing along (dx, dy)."""
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        bx, by = tipx - ux * size, tipy - uy * size
        self.fill([(tipx + ux * 0.5 + 0.5, tipy + uy * 0.5 + 0.5),
                   (bx - uy * size * 0.8 + 0.5, by + ux * size * 0.8 + 0.5),
                   (bx + uy * size * 0.8 + 0.5, by - ux * size * 0.8 + 0.5)], colour)

    def rays(self, cx, cy, inner, outer, count, start=0.0, colour=INK):
        for k in range(count):
            a = math.radians(start + 360.0 * k / count)
            self.line(round(cx + inner * math.cos(a)), round(cy - inner * math.sin(a)),
                      round(cx + outer * math.cos(a)), round(cy - outer * math.sin(a)), colour)


def button(drawing, pressed):
    """The raised (or sunken) button with the drawing on its face, of the drawing's size."""
    width, height = drawing.width, drawing.height
    c = [[FACE_PRESSED if pressed else FACE] * width for _ in range(height)]
    first, second = (SHADOW, LIGHT) if pressed else (LIGHT, SHADOW)
    for x in range(width):
        c[0][x] = first
        c[height - 1][x] = second
    for y in range(height):
        c[y][0] = first
        c[y][width - 1] = second
    shift = 1 if pressed else 0
    for (x, y), colour in drawing.px.items():
        x, y = x + shift, y + shift
        if 1 <= x < width - 1 and 1 <= y < height - 1:
            c[y][x] = colour
    for x, y in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
        c[y][x] = KEY
    return c


# ---------------------------------------------------------------- view tools

def magnifier(d, cx, cy):
    d.circle(cx, cy, 4.5)
    for k in range(4):
        d.line(cx + 3 + k, cy + 3 + k, cx + 4 + k, cy + 3 + k)
        d.line(cx + 3 + k, cy + 4 + k, cx + 4 + k, cy + 4 + k)


def zoom_up():
    d = Drawing()
    magnifier(d, 10, 8)
    d.line(8, 8, 12, 8)
    d.line(10, 6, 10, 10)
    return d


def dyn_pan():
    d = Drawing()
    d.poly([(3, 3), (22, 3), (22, 16), (3, 16)], DIM)
    d.line(6, 9, 19, 9)
    d.line(12, 5, 12, 14)
    d.head(20, 9, 1, 0)
    d.head(5, 9, -1, 0)
    d.head(12, 4, 0, -1)
    d.head(12, 15, 0, 1)
    return d


def dyn_zoom():
    d = Drawing()
    magnifier(d, 9, 8)
    d.line(19, 4, 19, 15)
    d.head(19, 3, 0, -1)
    d.head(19, 16, 0, 1)
    return d


def dyn_rotate():
    d = Drawing()
    # Three quarters of a turn about a small box, the arrowhead at its end.
    d.circle(12.5, 9.5, 6.5, INK, 90, 360)
    d.head(19, 7, 0, -1)
    d.poly([(10, 8), (14, 8), (14, 12), (10, 12)])
    d.line(10, 8, 12, 6)
    d.line(14, 8, 16, 6)
    d.line(12, 6, 16, 6)
    d.line(16, 6, 16, 10)
    d.line(14, 12, 16, 10)
    return d


# A box seen from above and the right: the front face, the top and the side.
BOX = {"a": (5, 8), "b": (15, 8), "c": (15, 16), "d": (5, 16),
       "e": (9, 4), "f": (19, 4), "g": (19, 12), "h": (9, 12)}


def box(d, hidden, filled=False):
    p = BOX
    if filled:
        d.fill([p["a"], p["b"], p["c"], p["d"]], FRONT)
        d.fill([p["e"], p["f"], p["b"], p["a"]], TOP)
        d.fill([p["b"], p["f"], p["g"], p["c"]], SIDE)
    if hidden == "show":
        d.poly([p["h"], p["e"]], INK, closed=False)
        d.poly([p["d"], p["h"], p["g"]], INK, closed=False)
    elif hidden == "dim":
        d.poly([p["h"], p["e"]], DIM, closed=False, dashed=True)
        d.poly([p["d"], p["h"], p["g"]], DIM, closed=False, dashed=True)
    d.poly([p["a"], p["b"], p["c"], p["d"]])
    d.poly([p["a"], p["e"], p["f"], p["b"]])
    d.poly([p["b"], p["f"], p["g"], p["c"]])


def wireframe():
    d = Drawing()
    box(d, "show")
    return d


def hidden_dimmed():
    d = Drawing()
    box(d, "dim")
    return d


def hidden():
    d = Drawing()
    box(d, None)
    return d


def shaded():
    d = Drawing()
    box(d, None, filled=True)
    return d


def env_map():
    d = Drawing()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            dx, dy = (x + 0.5 - 12.5) / 7.5, (y + 0.5 - 9.5) / 7.5
            if dx * dx + dy * dy <= 1.0:
                # The reflected sky above the horizon band, the ground below.
                band = (y + int(2 * dx * dx)) % 4
                sky = y < 9
                shade = (200, 215, 240) if sky else (120, 110, 95)
                if band == 0:
                    shade = (255, 255, 255) if sky else (70, 60, 50)
                d.dot(x, y, shade)
    d.circle(12.5, 9.5, 7.5)
    return d


def perspective():
    d = Drawing()
    # A floor whose lines run together towards the horizon.
    d.line(2, 17, 10, 3)
    d.line(23, 17, 15, 3)
    d.line(12, 17, 12, 3)
    d.line(10, 3, 15, 3, DIM)
    for y in (5, 8, 12, 17):
        t = (17 - y) / 14.0
        d.line(round(2 + 8 * t), y, round(23 - 8 * t), y)
    return d


# ---------------------------------------------------------------- lights

def point_light():
    d = Drawing()
    d.disc(12.5, 9.5, 2.6)
    d.rays(12.5, 9.5, 4, 7, 8, 22.5)
    return d


def spot_light():
    d = Drawing()
    d.fill([(9, 2), (16, 2), (15, 6), (10, 6)], INK)
    d.line(10, 7, 4, 17)
    d.line(15, 7, 21, 17)
    d.line(4, 17, 21, 17, DIM, dashed=True)
    return d


def distant_light():
    d = Drawing()
    # The sun far away and its parallel rays.
    d.disc(5, 5, 3)
    for k in range(3):
        x0, y0 = 8 + 4 * k, 11 - 4 * k
        d.line(x0, y0, x0 + 8, y0 + 5)
        d.head(x0 + 9, y0 + 6, 8, 5, 2)
    return d


def tube(d, points):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        d.line(x0, y0, x1, y1)
        d.line(x0, y0 + 1, x1, y1 + 1)


def line_light():
    d = Drawing()
    tube(d, [(4, 6), (21, 6)])
    d.disc(4, 7, 1.6)
    d.disc(21, 7, 1.6)
    for x in (7, 12, 17):
        d.line(x, 10, x - 1, 15)
    return d


def curve_light():
    d = Drawing()
    points = [(3, 10), (6, 6), (10, 4), (14, 5), (18, 8), (22, 6)]
    tube(d, points)
    for x, y in ((6, 9), (11, 8), (16, 10), (21, 10)):
        d.line(x, y, x, y + 5)
    return d


def area_light():
    d = Drawing()
    d.fill([(5, 3), (20, 3), (22, 8), (3, 8)], SIDE)
    d.poly([(5, 3), (20, 3), (22, 8), (3, 8)])
    for x in (5, 10, 15, 20):
        d.line(x, 10, x - 1, 16)
    return d


def surface_light():
    d = Drawing()
    top = [(3, 7), (7, 4), (12, 3), (17, 4), (22, 7)]
    bottom = [(x, y + 5) for x, y in top]
    for (x0, y0), (x1, y1) in zip(top, top[1:]):
        d.fill([(x0, y0), (x1, y1), (x1, y1 + 5), (x0, y0 + 5)], SIDE)
    d.poly(top, INK, closed=False)
    d.poly(bottom, INK, closed=False)
    d.line(3, 7, 3, 12)
    d.line(22, 7, 22, 12)
    for x in (6, 12, 18):
        d.line(x, 13, x, 17)
    return d


# ---------------------------------------------------------------- select

# The selection arrow of the Tools palette's picture 129, by rows from its
# tip: the ink pixels of each row, and the face pixels inside them.
POINTER_INK = [(0,), (0, 1), (0, 2, 3), (0, 4), (0, 5), (0, 6, 7), (0, 8), (0, 5, 6, 7, 8, 9),
               (0, 3, 5), (0, 2, 3, 6), (0, 1, 4, 6), (0, 4, 7), (5, 6, 7), (5,)]
POINTER_FACE = [(), (), (1,), (1, 2, 3), (1, 2, 3, 4), (1, 2, 3, 4, 5), (1, 2, 3, 4, 5, 6, 7),
                (1, 2, 3, 4), (1, 2, 4), (1, 4, 5), (5,), (5, 6), (), ()]


def pointer(d, x, y):
    """The selection arrow with its tip at (x, y)."""
    for row, (ink, face) in enumerate(zip(POINTER_INK, POINTER_FACE)):
        for dx in face:
            d.dot(x + dx, y + row, LIGHT)
        for dx in ink:
            d.dot(x + dx, y + row, INK)


def eye_dropper():
    d = Drawing()
    # The glass tube from the lower left up to the bulb, a drop below its tip.
    for k in range(9):
        x, y = 6 + k, 13 - k
        d.line(x, y + 1, x + 1, y + 2, DIM)
        d.dot(x, y)
        d.dot(x + 2, y + 2)
    d.line(5, 14, 7, 16)
    d.disc(18, 5, 3, INK)
    d.line(15, 4, 19, 8, INK)
    d.dot(4, 16, INK)
    d.dot(3, 18, INK)
    d.dot(4, 18, INK)
    d.dot(3, 17, INK)
    return d


def select_deep():
    d = Drawing()
    # Three sheets stacked one behind the other, the arrow reaching into the
    # one at the back.
    for k, colour in ((2, DIM), (1, DIM), (0, INK)):
        x, y = 2 + 4 * k, 9 - 3 * k
        d.fill([(x, y), (x + 11, y), (x + 11, y + 7), (x, y + 7)], FACE)
        d.poly([(x, y), (x + 11, y), (x + 11, y + 7), (x, y + 7)], colour)
    pointer(d, 14, 5)
    return d


# ---------------------------------------------------------------- points

def marker(d, x, y):
    d.line(x - 2, y, x + 2, y)
    d.line(x, y - 2, x, y + 2)


def xyz_point():
    d = Drawing()
    # The axes, and a point placed at its coordinates.
    d.line(3, 16, 11, 16, DIM)
    d.line(3, 16, 3, 8, DIM)
    d.line(3, 16, 8, 12, DIM)
    marker(d, 17, 7)
    d.line(17, 10, 17, 16, DIM, dashed=True)
    d.line(13, 16, 17, 16, DIM, dashed=True)
    return d


def points_on_curve():
    d = Drawing()
    points = [(2, 14), (5, 10), (9, 7), (13, 6), (17, 7), (21, 10), (23, 13)]
    d.poly(points, DIM, closed=False)
    for x, y in ((5, 10), (13, 6), (21, 10)):
        marker(d, x, y)
    return d


def points_on_surface():
    d = Drawing()
    corners = [(6, 3), (23, 3), (19, 16), (2, 16)]
    d.poly(corners, DIM)
    for i in range(3):
        for j in range(3):
            u, v = (i + 0.5) / 3, (j + 0.5) / 3
            x = 6 + 17 * u - 4 * v
            y = 3 + 13 * v
            marker(d, round(x), round(y))
    return d


def hot_button():
    d = Drawing()
    d.fill([(2, 4), (21, 4), (21, 13), (2, 13)], FACE)
    d.line(2, 4, 21, 4, LIGHT)
    d.line(2, 4, 2, 13, LIGHT)
    d.line(2, 13, 21, 13)
    d.line(21, 4, 21, 13)
    d.line(6, 8, 13, 8, DIM)
    d.line(6, 9, 11, 9, DIM)
    # The pointer pressing it.
    d.poly([(16, 9), (16, 17), (18, 15), (20, 19), (21, 18), (19, 14), (22, 14)], INK)
    d.fill([(16, 9), (16, 17), (18, 15), (19, 14), (22, 14)], INK)
    return d


# ---------------------------------------------------------------- transforms

# Drawn on the 30 x 24 grid of the palette's cells, then kept at the 26 x 20
# of every palette picture (the cell less its 2-pixel margin on each side).
XW, XH = 30, 24
BLUE = (40, 70, 170)


def xd():
    return Drawing(XW, XH)


def fitted(d):
    """The drawing moved into the 26 x 20 picture inside the cell's margin."""
    out = Drawing()
    for (x, y), colour in d.px.items():
        out.dot(x - 2, y - 2, colour)
    return out


def square(d, x, y, size, colour=INK, dashed=False, filled=None):
    corners = [(x, y), (x + size, y), (x + size, y + size), (x, y + size)]
    if filled:
        d.fill(corners, filled)
    d.poly(corners, colour, dashed=dashed)


def translate():
    d = xd()
    square(d, 4, 11, 7, DIM, dashed=True)
    square(d, 18, 5, 7, INK, filled=BLUE)
    d.line(9, 12, 16, 9)
    d.head(17, 9, 7, -3)
    return d


def rotate():
    d = xd()
    square(d, 12, 9, 6, INK, filled=BLUE)
    d.circle(15, 12, 7, INK, 30, 300)
    d.head(19, 18, 2, 1)
    return d


def scale():
    d = xd()
    square(d, 4, 4, 15)
    d.fill([(5, 13), (10, 13), (10, 18), (5, 18)], BLUE)
    d.poly([(4, 12), (10, 12), (10, 19)], DIM, closed=False, dashed=True)
    d.line(11, 11, 22, 6)
    d.head(23, 5, 8, -4)
    return d


def mirror():
    d = xd()
    d.line(15, 4, 15, 19, DIM, dashed=True)
    d.fill([(5, 18), (12, 18), (12, 6)], BLUE)
    d.poly([(5, 18), (12, 18), (12, 6)])
    d.poly([(25, 18), (18, 18), (18, 6)], INK)
    return d


def path_copy():
    d = xd()
    points = [(4, 19), (8, 14), (12, 11), (18, 11), (22, 8), (25, 5)]
    d.poly(points, DIM, closed=False)
    for x, y in ((7, 15), (14, 10), (22, 7)):
        square(d, x - 2, y - 2, 4, INK, filled=BLUE)
    return d


def linear_duplicate():
    d = xd()
    for row in range(2):
        for column in range(3):
            square(d, 5 + 7 * column, 6 + 7 * row, 5, INK, filled=BLUE if row == column == 0 else None)
    return d


def polar_duplicate():
    d = xd()
    d.circle(15, 12, 5, DIM)
    for k in range(6):
        a = math.radians(90 + 60 * k)
        x, y = round(15 + 5 * math.cos(a)), round(12 - 5 * math.sin(a))
        square(d, x - 2, y - 2, 4, INK, filled=BLUE if k == 0 else None)
    d.dot(15, 12)
    return d


def spherical_duplicate():
    d = xd()
    d.circle(15, 12, 7)
    for k in range(17):
        t = math.radians(180 * k / 16 - 90)
        d.dot(round(15 + 3 * math.cos(t)), round(12 - 7 * math.sin(t)), DIM)
        d.dot(round(15 + 7 * math.cos(t)), round(12 + 2 * math.sin(t)), DIM)
    for x, y in ((15, 6), (12, 10), (18, 14), (10, 14)):
        d.disc(x + 0.5, y + 0.5, 1.4, BLUE)
    return d


def ellipse(d, cx, cy, rx, ry, start, end, colour=INK):
    for k in range(61):
        t = math.radians(start + (end - start) * k / 60)
        d.dot(round(cx + rx * math.cos(t)), round(cy - ry * math.sin(t)), colour)


def cylindrical_duplicate():
    d = xd()
    ellipse(d, 15, 7, 7, 2.4, 0, 360)
    d.line(8, 7, 8, 16)
    d.line(22, 7, 22, 16)
    ellipse(d, 15, 16, 7, 2.4, 180, 360)
    for x, y in ((11, 12), (15, 13), (19, 12)):
        d.disc(x + 0.5, y + 0.5, 1.4, BLUE)
    return d


def align():
    d = xd()
    d.line(5, 4, 5, 19)
    for y, length in ((5, 17), (10, 11), (15, 14)):
        d.fill([(6, y), (6 + length, y), (6 + length, y + 3), (6, y + 3)], BLUE)
        d.poly([(6, y), (6 + length, y), (6 + length, y + 3), (6, y + 3)])
    return d


def objects_button():
    d = xd()
    d.circle(10, 12, 5)
    square(d, 16, 7, 9, INK, filled=BLUE)
    return d


def faces_button():
    d = xd()
    # A box whose front face is picked.
    front = [(6, 10), (17, 10), (17, 19), (6, 19)]
    top = [(6, 10), (10, 6), (21, 6), (17, 10)]
    side = [(17, 10), (21, 6), (21, 15), (17, 19)]
    d.fill(front, BLUE)
    for face in (front, top, side):
        d.poly(face)
    return d


XFORM = {1451: translate, 1501: rotate, 222: scale, 1503: mirror, 1454: path_copy, 1453: linear_duplicate,
         1553: polar_duplicate, 990: spherical_duplicate, 991: cylindrical_duplicate, 291: align}
XFORM_BAR = {989: objects_button, 988: faces_button}
# ---------------------------------------------------------------- lines

def end_dot(d, x, y):
    d.fill([(x - 1, y - 1), (x + 2, y - 1), (x + 2, y + 2), (x - 1, y + 2)], INK)


def midpoint_line():
    d = Drawing()
    # The line grows both ways from its midpoint, which is marked.
    d.line(3, 16, 22, 3)
    d.fill([(11, 8), (15, 8), (15, 12), (11, 12)], INK)
    d.head(3, 16, -3, 2)
    d.head(22, 3, 3, -2)
    return d


def connected_line():
    d = Drawing()
    # Two line segments, then an arc that leaves the second one tangentially.
    d.line(3, 16, 8, 5)
    d.line(8, 5, 14, 13)
    d.circle(18.5, 9.5, 5.5, INK, 230, 400)
    for x, y in ((3, 16), (8, 5), (14, 13)):
        end_dot(d, x, y)
    return d


def parallel_line():
    d = Drawing()
    # A line, its parallel, and the distance between them.
    d.line(3, 12, 17, 3)
    d.line(8, 17, 22, 8)
    end_dot(d, 3, 12)
    end_dot(d, 17, 3)
    d.line(11, 7, 14, 12, DIM)
    return d


LINES = {127: midpoint_line, 401: connected_line, 402: parallel_line}


# ---------------------------------------------------------------- circles and arcs

def centre_circle():
    d = Drawing()
    # The centre, and the radius out to the point on the circle.
    d.circle(13, 10, 7.5)
    end_dot(d, 12, 9)
    d.line(13, 10, 19, 5, DIM)
    end_dot(d, 18, 4)
    return d


def opposite_circle():
    d = Drawing()
    # The two ends of a diameter.
    d.circle(13, 10, 7.5)
    d.line(7, 15, 19, 5, DIM)
    end_dot(d, 6, 14)
    end_dot(d, 18, 4)
    return d


def three_point_circle():
    d = Drawing()
    d.circle(13, 10, 7.5)
    for x, y in ((5, 9), (17, 3), (16, 16)):
        end_dot(d, x, y)
    return d


def tangent_circle():
    d = Drawing()
    # A circle touching two lines.
    d.line(2, 17, 23, 17)
    d.line(2, 3, 23, 12)
    d.circle(13, 12, 5)
    return d


def centre_arc():
    d = Drawing()
    d.circle(9, 14, 11, INK, 0, 90)
    d.line(9, 14, 20, 14, DIM)
    end_dot(d, 8, 13)
    end_dot(d, 19, 13)
    end_dot(d, 8, 2)
    return d


def three_point_arc():
    d = Drawing()
    d.circle(13, 17, 10, INK, 10, 170)
    for x, y in ((3, 14), (12, 6), (22, 14)):
        end_dot(d, x, y)
    return d


def tangent_arc():
    d = Drawing()
    # The arc leaves its start along the direction drawn at it.
    d.line(2, 16, 10, 16, DIM)
    d.head(10, 16, 3, 0)
    d.circle(10, 8, 8, INK, 270, 450)
    end_dot(d, 9, 15)
    end_dot(d, 17, 7)
    return d


CIRCLES = {7000: centre_circle, 7001: opposite_circle, 7002: three_point_circle, 7003: tangent_circle,
           7004: centre_arc, 7005: three_point_arc, 7006: tangent_arc}


# ---------------------------------------------------------------- ellipses and conics

def ellipse_outline(d, cx, cy, a, b, colour=INK):
    steps = 72
    for k in range(steps + 1):
        t = 2 * math.pi * k / steps
        d.dot(round(cx + a * math.cos(t)), round(cy - b * math.sin(t)), colour)


def centre_ellipse():
    d = Drawing()
    ellipse_outline(d, 12, 10, 9, 5)
    end_dot(d, 11, 9)
    d.poly([(12, 10), (21, 10), (21, 5)], DIM, closed=False)
    end_dot(d, 20, 4)
    return d


def diag_ellipse():
    d = Drawing()
    ellipse_outline(d, 12, 10, 9, 5)
    d.line(3, 15, 21, 5, DIM)
    end_dot(d, 2, 14)
    end_dot(d, 20, 4)
    return d


def three_point_ellipse():
    d = Drawing()
    ellipse_outline(d, 12, 10, 9, 5)
    end_dot(d, 11, 9)
    end_dot(d, 11, 4)
    end_dot(d, 20, 4)
    return d


def major_ellipse():
    d = Drawing()
    ellipse_outline(d, 12, 10, 9, 5)
    for x, y in ((2, 4), (20, 4), (20, 14)):
        end_dot(d, x, y)
    return d


def conic_arc(d, p0, a, p1, rho):
    w = (rho - 0.5) / (1 - rho)
    steps = 40
    for k in range(steps + 1):
        t = k / steps
        b0, b1, b2 = (1 - t) ** 2, 2 * t * (1 - t) * w, t * t
        den = b0 + b1 + b2
        d.dot(round((b0 * p0[0] + b1 * a[0] + b2 * p1[0]) / den),
              round((b0 * p0[1] + b1 * a[1] + b2 * p1[1]) / den))


def conic_two():
    d = Drawing()
    conic_arc(d, (3, 17), (21, 17), (21, 3), 0.707)
    end_dot(d, 2, 16)
    end_dot(d, 20, 2)
    return d


def conic_three():
    d = Drawing()
    conic_arc(d, (3, 17), (13, 3), (23, 17), 0.6)
    d.poly([(3, 17), (13, 3), (23, 17)], DIM, closed=False)
    for x, y in ((2, 16), (12, 2), (22, 16)):
        end_dot(d, x, y)
    return d


def conic_four():
    d = Drawing()
    conic_arc(d, (3, 17), (13, 3), (23, 17), 0.6)
    d.poly([(3, 17), (13, 3), (23, 17)], DIM, closed=False)
    for x, y in ((2, 16), (12, 2), (22, 16), (12, 8)):
        end_dot(d, x, y)
    return d


ELLIPSES = {8000: centre_ellipse, 8001: diag_ellipse, 8002: three_point_ellipse, 8003: major_ellipse,
            603: conic_two, 604: conic_three, 605: conic_four}
# ---------------------------------------------------------------- trim

def boundary(d, x):
    d.line(x, 2, x, 17, DIM)


def relimit_trim():
    d = Drawing()
    # The part between two boundaries kept, stretched onto them.
    boundary(d, 6)
    boundary(d, 19)
    d.line(6, 10, 19, 10)
    d.line(2, 10, 5, 10, DIM, dashed=True)
    d.line(20, 10, 23, 10, DIM, dashed=True)
    return d


def segment():
    d = Drawing()
    # A line cut at two boundaries into three pieces.
    boundary(d, 9)
    boundary(d, 16)
    d.line(2, 10, 7, 10)
    d.line(10, 10, 15, 10)
    d.line(18, 10, 23, 10)
    return d


def divide():
    d = Drawing()
    # A line in four equal pieces with marks at the cuts.
    d.line(2, 12, 23, 12)
    for x in (7, 12, 18):
        d.poly([(x, 9), (x + 2, 11), (x, 13), (x - 2, 11)])
    return d


def corner_trim():
    d = Drawing()
    # Two lines trimmed to meet at their corner.
    d.line(5, 16, 5, 4)
    d.line(5, 16, 21, 16)
    d.line(5, 4, 5, 2, DIM, dashed=True)
    d.line(21, 16, 23, 16, DIM, dashed=True)
    return d


def break_location():
    d = Drawing()
    # A line broken at a marked point.
    d.line(2, 14, 11, 8)
    d.line(14, 6, 23, 1)
    end_dot(d, 12, 7)
    return d


def join_curve():
    d = Drawing()
    # Two curves whose ends are drawn together.
    d.line(2, 15, 11, 9)
    d.circle(17, 14, 6, INK, 90, 200)
    d.head(12, 8, 2, -1)
    return d


TRIM = {208: relimit_trim, 209: segment, 210: divide, 211: corner_trim, 1601: break_location,
        142: join_curve}


# ---------------------------------------------------------------- curve utilities

def extrude_curve():
    d = Drawing()
    # An arc and its copy moved up, their ends joined by lines.
    d.circle(9, 17, 6, INK, 0, 180)
    d.circle(16, 8, 6, DIM, 0, 180)
    d.line(3, 17, 10, 8, DIM)
    d.line(15, 17, 22, 8, DIM)
    return d


def revolve_curve():
    d = Drawing()
    # A line turned about an upright axis, its end carried round by an arc.
    d.line(5, 1, 5, 19, DIM, dashed=True)
    d.line(12, 4, 12, 16)
    d.circle(5, 16, 7, INK, 200, 340)
    d.line(19, 5, 19, 15, DIM)
    return d


def project_curve():
    d = Drawing()
    # A curve above a plane and its flat image on it.
    d.poly([(2, 17), (8, 13), (24, 13), (18, 17)], DIM)
    d.circle(13, 8, 6, INK, 20, 160)
    d.line(13, 9, 13, 14, DIM, dashed=True)
    d.line(7, 15, 19, 15)
    return d


def explode_curve():
    d = Drawing()
    # A block's edge lifted off as a free line.
    d.poly([(3, 18), (3, 9), (14, 9), (14, 18)], DIM)
    d.line(3, 9, 8, 5, DIM)
    d.line(14, 9, 19, 5, DIM)
    d.line(8, 5, 19, 5, DIM)
    d.line(11, 2, 23, 2)
    d.head(21, 4, 1, -1)
    return d


def offset_distance():
    d = Drawing()
    # A curve and its copy at a marked distance.
    d.circle(13, 20, 10, INK, 30, 150)
    d.circle(13, 20, 15, INK, 30, 150)
    d.line(13, 10, 13, 5, DIM)
    d.head(13, 5, 0, -1)
    return d


def offset_through():
    d = Drawing()
    # A curve and its copy through a marked point.
    d.circle(13, 20, 10, INK, 30, 150)
    d.circle(13, 20, 15, INK, 30, 150)
    end_dot(d, 12, 4)
    return d


CURVE_UTILITIES = {212: extrude_curve, 213: revolve_curve, 1608: project_curve, 215: explode_curve}
OFFSET_BAR = {1801: offset_distance, 256: offset_through}


# ---------------------------------------------------------------- meshes

def nodes(d, points):
    d.poly(points)
    for x, y in points:
        d.fill([(x - 1, y - 1), (x + 1, y - 1), (x + 1, y + 1), (x - 1, y + 1)], INK)


def three_nodes():
    d = Drawing()
    nodes(d, [(4, 16), (21, 14), (11, 3)])
    return d


def four_nodes():
    d = Drawing()
    nodes(d, [(4, 15), (20, 16), (22, 4), (6, 3)])
    return d


def mesh_from_curves():
    d = Drawing()
    rows = [[(3 + 4 * k, 15 - int(2 * math.sin(k * 0.8))) for k in range(6)],
            [(5 + 4 * k, 9 - int(2 * math.sin(k * 0.8 + 1))) for k in range(6)],
            [(7 + 4 * k, 3 - int(math.sin(k * 0.8 + 2))) for k in range(5)]]
    for row in rows:
        d.poly(row, INK, closed=False)
    for a, b in zip(rows, rows[1:]):
        for p, q in zip(a, b):
            d.line(p[0], p[1], q[0], q[1], DIM)
    return d


def mesh_extrude():
    d = Drawing()
    base = [(3, 16), (7, 13), (11, 14), (15, 11)]
    top = [(x + 7, y - 8) for x, y in base]
    for p, q in zip(base, top):
        d.line(p[0], p[1], q[0], q[1], DIM)
    d.poly(top, DIM, closed=False)
    d.poly(base, INK, closed=False)
    d.line(19, 10, 22, 5)
    d.head(22, 4, 1, -1)
    return d


VIEW_TOOLS = {192: zoom_up, 190: dyn_pan, 191: dyn_zoom, 194: dyn_rotate, 278: wireframe,
              280: hidden_dimmed, 279: hidden, 281: shaded, 6148: env_map, 282: perspective}
LIGHTS = {1232: distant_light, 1231: spot_light, 1230: point_light, 1233: line_light,
          1234: curve_light, 1235: area_light, 1236: surface_light}
MESHES = {800: three_nodes, 801: four_nodes, 803: mesh_from_curves, 804: mesh_extrude}
SELECT = {11023: eye_dropper, 126: select_deep}
POINTS = {147: xyz_point, 148: points_on_curve, 149: points_on_surface, 204: hot_button}


def main():
    folder = os.path.join("data", "Bitmaps")
    if not os.path.isdir(folder):
        sys.exit("run from the repository root")
    for table in (VIEW_TOOLS, LIGHTS, LINES, CIRCLES, ELLIPSES, MESHES, SELECT, TRIM, CURVE_UTILITIES):
        for picture, draw in table.items():
            write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))
            write_bmp(os.path.join(folder, "%d.bmp" % (picture + PRESSED)), button(draw(), True))
    for picture, draw in POINTS.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))
    # The point picture pressed on the line palette's skinned bar.
    write_bmp(os.path.join(folder, "%d.bmp" % (147 + PRESSED)), button(xyz_point(), True))
    for picture, draw in XFORM.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(fitted(draw()), False))
        write_bmp(os.path.join(folder, "%d.bmp" % (picture + PRESSED)), button(fitted(draw()), True))
    for picture, draw in XFORM_BAR.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(fitted(draw()), False))
    for picture, draw in OFFSET_BAR.items():
        write_bmp(os.path.join(folder, "%d.bmp" % picture), button(draw(), False))


if __name__ == "__main__":
    main()
