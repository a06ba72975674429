// Tangent constructions on plane curves: the line through a point that touches a
// curve, and the fillet arc of a radius between two curves.
//
// Both work in the plane the curves lie in (found from samples along them); curves
// in space, or a curve and point on one line, are refused. Picks choose among
// several solutions: the one touching nearest the picks wins. Inputs never change;
// results are new wire bodies. This header carries no OpenCASCADE types.
#pragma once

#include "platform/kernel/geometry/geom.h"

namespace tvk::geom {

// The line from where it touches the curve (out[0]) to `through` (out[1]), of the
// lines through `through` tangent to the curve the one touching nearest `pick`.
// Fails when the curve and the point do not lie in one plane, the point lies on
// the curve, or no tangent exists.
Outcome tangentLineThroughPoint(const CurveEdge& curve, const Point3& pick, const Point3& through,
                                Point3 out[2]);

// The arc of `radius` touching both curves, of the possible arcs the one nearest the
// middle of the two picks, as a wire of one circular edge. Fails for a radius not
// above 0, curves that do not lie in one plane, or when no such arc exists.
OpResult filletCurves(const CurveEdge& a, const CurveEdge& b, double radius, const Point3& pickA,
                      const Point3& pickB);

}  // namespace tvk::geom
