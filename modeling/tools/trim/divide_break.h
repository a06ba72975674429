// Divide and Break Location: curves cut without boundaries. Divide cuts each
// picked curve into a count of pieces of equal length; Break Location cuts one
// picked curve in two at a clicked point (a full circle or ellipse into two
// arcs). Each pick is one undo command that replaces the curve by its pieces,
// or changes nothing at all; the curve's links go to its first piece.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeling/math/pt3d.h"

class EntData;

// The most division marks one divided curve shows.
inline constexpr int DIVIDE_MAX_MARKS = 100;
// Curves shorter than this are not divided.
inline constexpr double DIVIDE_MIN_LENGTH = 1e-4;

void divide_Tool();
// Replaces the curve by `count` pieces of equal length, recorded into the open
// command; false, with nothing changed, when no division can be made (a count
// below 2, a curve too short, a split that yields no piece).
bool divide_Curve(EntData* curve, int32_t count);
// The count field: below 1 beeps and keeps the count; otherwise its whole
// part, at most 32767.
void divide_ParseCount(const std::string& text);
// The marks of the last division (the pieces' ends, at most DIVIDE_MAX_MARKS).
const std::vector<Pt3D>& divide_LastMarks();

void break_Tool();
// Breaks the curve at the point of it nearest the click (a full circle also at
// its seam), recorded into the open command; false when nothing changed.
bool break_CurveAtPoint(EntData* curve, const Pt3D& click);

// A number typed into a field, read in the C locale ("%lf"; no number is 0).
double trim_ReadNumber(const std::string& text);
