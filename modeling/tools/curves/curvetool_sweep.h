// Extrude Curve and Revolve Curve: wireframe copies of picked curves. An
// extrusion is a translated copy of each curve with straight lines joining the
// matching end points (a line shared by two curves is made once); a revolution
// is rotated copies about an axis with arcs carrying the curve's end points
// around it. Each pass is one undo step; a typed vector or length redoes the
// last extrusion while its command is still the latest.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "modeling/editbar/editbar.h"
#include "modeling/math/pt3d.h"

class EntData;

void crvutil_ExtrudeTool();
void crvutil_RevolveTool();

// The extrusion of the curves from base to target in one undo command named by
// the text (null: string 234): copies selected (the first attached to the edit
// bar) and the joining lines. False for an empty list or a zero vector.
bool crvutil_Extrude(const std::vector<EntData*>& curves, const Pt3D& base, const Pt3D& target,
                     const char* undoName);
// The revolution of one curve about the axis through a0 and a1 by the angle
// (degrees) in `copies` steps into the open command: the copies and an arc
// about the axis from each end point (none for an end within 1e-6 of the
// axis). The number of entities made.
int crvutil_Revolve(EntData* curve, const Pt3D& a0, const Pt3D& a1, double angle, int copies);

// The edit-bar handlers (texts, kinds, edited field, 1 when the bar applied on its own).
int16_t crvutil_ExtrudeBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);
int16_t crvutil_RevolveBarApply(const EditBarTexts& texts, const uint8_t* kinds, int16_t field, int16_t live);

// The start and end point pairs of an extrusion, in order, reduced to the pairs
// no earlier pair matches (both points within 1e-6 per coordinate): the indices
// of the pairs kept. The points are hashed into cells of the tolerance, so a pair
// is compared only with the pairs that start near its start.
using PointPair = std::pair<Pt3D, Pt3D>;
std::vector<int32_t> crvutil_DistinctPairs(const std::vector<PointPair>& pairs);
// The same answer from comparing every pair with every earlier one (the
// reference the benchmark times the hashed test against).
std::vector<int32_t> crvutil_DistinctPairsByScan(const std::vector<PointPair>& pairs);
