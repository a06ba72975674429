// Lines, outlines, marks, fills, polygons, ellipses and triangles of the 2D
// drawing layer.
//
// Everything draws into the current port (win2d_port.h) with its current colour,
// pen and mix mode, and does nothing without a port. Coordinates are 16-bit
// pixels of the port's image; a rectangle (left, top, right, bottom) excludes its
// right and bottom edges. One-pixel lines exclude their end pixel, as Win32
// draws them; win2d_DrawLine sets it afterwards in the current colour (which
// neither the pen's style nor the mix mode affects), so that a drawn line
// includes both ends. Fills with a pattern index p use win2d_patterns.h.
#pragma once

#include <cstdint>

#include "modeling/appstate/pen.h"

class Win2dDC;

// ---- lines and outlines ----

// Moves the port's pen and records (x, y) as the pen position.
void win2d_MoveTo(int16_t x, int16_t y);
// To the recorded position: sets that one pixel to the current colour;
// otherwise a line from the pen position, end pixel excluded. Records (x, y).
void win2d_LineTo(int16_t x, int16_t y);
// A line with both end pixels (one pixel when both points are equal); records (x2, y2).
void win2d_DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// A vertical line of one pixel from y1 to y2, both included, every pixel
// mixed with the colour by the mix mode of the draw mode (as
// win2d_SetPenStyle takes it), so that an XOR line drawn twice leaves the
// picture as it was; the window is told of those pixels only. The port's pen
// and mix mode are not changed.
void win2d_MixColumn(int16_t x, int16_t y1, int16_t y2, uint32_t colorRef, int16_t drawMode);
// win2d_DrawLine with a temporary dotted pen of the current width and colour;
// the stored pen style is unchanged, so the next pen re-creation returns to it.
void win2d_DrawDottedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The four lines (x1, y1) - (x2, y1) - (x2, y2) - (x1, y2) - (x1, y1) with the
// port's pen; the recorded pen position is not changed.
void win2d_FrameRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// The same four lines on the given context instead of the port.
void win2d_FrameRectOnDC(Win2dDC* dc, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Sets one pixel to the colour.
void win2d_SetPixel(int16_t x, int16_t y, uint8_t red, uint8_t green, uint8_t blue);

// ---- marks ----

// The 4 x 4 square from (x - 2, y - 2): mode 0 background colour, 1 current
// colour, 2 inverted; other modes nothing.
void win2d_DrawSquareMark(int16_t x, int16_t y, int16_t mode);
// Inverts (x - 3, y - 1, x + 3, y + 1) and (x - 1, y - 3, x + 1, y + 3); their
// overlap is inverted twice and keeps its pixels. Drawn again it is removed.
void win2d_DrawCrossMark(int16_t x, int16_t y);
// Accepted and ignored.
void win2d_DrawOvalMark(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t value);

// ---- fills ----

// By mode: -1 button face, 0 nothing, 1 background colour, 2 current colour,
// 3 inverted, 4 and 10 pattern p, 5 one-pixel frame in the current colour,
// 6 and 8 rounded rectangle (10 x 10 corners) filled with pattern p and outlined
// with the pen, 7 white, 9 a two-pixel inverted frame inside the rectangle
// (each pixel inverted once); any other mode nothing.
void win2d_FillRect(int16_t mode, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t p);
// Fills the polygon (alternate rule) by mode: 0 background colour, 1 and 10
// pattern p, 2 and -2 inverted; other modes and fewer than three points draw
// nothing. Pattern fills copy, whatever the port's mix mode.
void win2d_FillPolygon(int16_t p, int16_t count, const int16_t* xs, const int16_t* ys, int16_t mode);
// An ellipse in the rectangle outlined with the pen and filled by kind: 1
// background colour, 2 current colour, 4 pattern p, 5 not filled; any other
// kind draws nothing.
void win2d_DrawEllipse(int16_t kind, int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t p);
// A triangle filled with the colour and outlined by a one-pixel solid pen of
// the same colour (no outline while printing); the port's pen is kept.
void win2d_FillTriangle(const Color8& color, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3,
                        int16_t y3);
