// The layout and drawing of feature-control frames (kind 'h'): the record's
// content as text pieces in fixed slots, arranged in columns, with the
// leader, its arrowhead, the landing line, the all-around circle, the
// frame's outline and its dividers.
//
// Metrics never depend on the window: the ascent part of a font comes from
// the font at a fixed design size, scaled to the text height, so a frame lays
// out the same in every view and headless.
#pragma once

#include <memory>
#include <vector>

#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"

class DimenClass;
class EntData;

// Piece slots of a frame.
inline constexpr int GDT_SLOT_COUNT_TEXT = 0;
inline constexpr int GDT_SLOT_FEATURE = 1;
inline constexpr int GDT_SLOT_VALUE = 2;
inline constexpr int GDT_SLOT_UPPER = 3;
inline constexpr int GDT_SLOT_LOWER = 4;
inline constexpr int GDT_SLOT_MINMAX = 5;
inline constexpr int GDT_SLOT_MODIFIER = 6;
inline constexpr int GDT_SLOT_REF = 7;
// Row r's slots start at GDT_SLOT_ROW + GDT_ROW_SLOTS * r.
inline constexpr int GDT_SLOT_ROW = 8;
inline constexpr int GDT_ROW_SLOTS = 19;
// The number of points of the all-around circle among the display lines.
inline constexpr int GDT_CIRCLE_POINTS = 33;

// The kind's update: 0 without a frame record, else the texts are built and laid out.
int gdt_Regenerate(DimenClass& dim, bool full);
// Display points P0, P1 and the frame anchor; 0 with fewer than two def points.
int gdt_SetDisplayPoints(DimenClass& dim);
// The record's texts into the pieces (every piece deleted first).
void gdt_BuildTexts(DimenClass& dim);
// Places the pieces and computes Corner, ColWidth and RowHeight.
void gdt_Layout(DimenClass& dim);
// The leader, arrowhead, landing, all-around circle and frame lines.
void gdt_Draw(DimenClass& dim, int mode);
// The same lines as line entities; the all-around circle as a closed polyline.
void gdt_GetDisplayLines(const DimenClass& dim, std::vector<std::unique_ptr<EntData>>* out);
void gdt_Transform(DimenClass& dim, int kind, const Matrix3D& matrix);

// The ascent part of a height in a font: the stroke font's whole height,
// another font's share of ascent at a fixed design size. Cached per font.
double gdt_AscentPart(int16_t fontId, uint8_t style, double height);
// The frame's polylines as drawn, for tests and exports: each a list of points.
std::vector<std::vector<Pt3D>> gdt_FrameLines(const DimenClass& dim);
