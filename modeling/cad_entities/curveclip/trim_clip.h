// Curves clipped against a circle and curves kept beside a section line: the
// services of the drawing views' detail and section views, and the sort of
// intersection parameters that the trim tools cut at.
//
// Lists are kelLists of entity pointers. Nothing here opens an undo command or
// draws: a curve that leaves the output gets a delete state (temporary or
// deleted) that its caller acts on, and new curves handed out belong to the
// output list's owner. The circle tests work in the plane of the curves (model
// x and y), where the 2D curves of a drawing view lie.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class CircleClass;
class EntData;
class kelList;
class LineClass;

// The most crossings of one curve with a clipping circle that are cut at.
inline constexpr int TRIM_CIRCLE_CROSSINGS = 30;

// Classification of a curve against a circle.
inline constexpr int16_t TRIM_OUTSIDE = 1;
inline constexpr int16_t TRIM_INSIDE = 2;
inline constexpr int16_t TRIM_CROSSING = 3;

// 1 outside, 2 inside, 3 crossing: boxes beside each other are outside without
// sampling; all four box corners inside is inside; else ten samples decide (a
// sample exactly on the circle is a crossing).
int16_t trim_ClassifyToCircle(EntData* curve, const CircleClass& circle);
// Clips every curve of `in` to the circle into `out` (inside curves as they
// are, crossing ones as their inside pieces); curves wholly outside become
// temporary, and so does a segment-pair line (its pairs go through as
// two-point lines). Answers the number of entries of `in`.
int32_t trim_ClipToCircle(kelList* in, kelList* out, const CircleClass& circle);
// The inside pieces of a crossing curve into `out` (the curve is then deleted),
// cut at its first TRIM_CIRCLE_CROSSINGS crossings in parameter order; no
// crossing appends the curve itself; a split without pieces adds nothing.
void trim_SplitAtCircle(kelList* out, EntData* curve, const CircleClass& circle);
// Keeps the curves of `in` that lie on the kept side of a section line: the
// side `direction` points to from the line's first point. Crossing curves are
// left alone and not added; curves on the other side are deleted; a
// segment-pair line goes through as two-point lines and becomes temporary.
// Answers the number of entries of `in`.
int32_t trim_KeepBesideLine(kelList* in, kelList* out, LineClass* line, const Pt3D& direction);
// One curve of trim_KeepBesideLine.
void trim_FilterCurveBesideLine(kelList* out, EntData* curve, LineClass* line, const Pt3D& direction);
// Sorts n parameters ascending with their points (a stable insertion sort:
// equal parameters keep their order).
void trim_SortByParameter(double* parameters, Pt3D* points, int n);
