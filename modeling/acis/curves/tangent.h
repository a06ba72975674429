// Tangent constructions on the program's curves through their kernel edges: the
// line through a point that touches a picked curve and the fillet arc between two
// picked curves (the points where lines from a point touch a curve and the circle
// touching three curves: GEI_TangentPointsFromPoint in curve_edges.h and
// GEI_CircleTangentTo3Curves in analytic.h).
//
// All work in the plane the curves lie in; curves in space are refused. A pick
// tells which of several solutions is meant: the one touching nearest it. The
// input curves never change; new curves belong to the caller.
#pragma once

#include <cstdint>

#include "modeling/math/pt3d.h"

class EntData;

// The line through `through` touching the curve near the pick: out[0] where it
// touches, out[1] the point itself. 1 on success; 0 with both outputs zeroed when
// the curve has no edge, and, with the kernel's reason reported once, for input
// that is not a number, a curve and point in no common plane, or no tangent. The
// pick direction is accepted for the callers' pick rays; the pick point chooses.
int16_t GEI_TangentLineThroughPoint(EntData* curve, const Pt3D& pickPoint, const Pt3D& pickDirection,
                                    const Pt3D& through, Pt3D out[2]);

// The arc of the radius touching both curves nearest the picks, as a new program
// curve (edge-to-curve mode 6, the first curve's display mode); neither curve is
// trimmed. 1 with *out set; 0 and *out null without an edge of either, for a radius
// not above 0, input that is not a number, curves in no common plane or no arc.
// Nothing is reported.
int16_t GEI_FilletCurves(EntData* first, EntData* second, double radius, const Pt3D& firstPick,
                         const Pt3D& secondPick, EntData** out);
