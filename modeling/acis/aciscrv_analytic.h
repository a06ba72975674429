// Kernel edges of circles, conics and ellipses, program curves made from circle
// and ellipse edges, and the kernel's answers that the circle constructions fall
// back on (where two curves meet, the arc touching three curves).
//
// Every edge is exact: a circle or an arc of one, an ellipse or an arc of one, and
// a conic as its rational quadratic Bezier. The builders follow the contract of
// aciscrv.h and are registered by type code with acis_RegisterAnalyticCurves.
#pragma once

#include <cstdint>

#include "modeling/acis/aciscrv.h"

class CurveClass;

// A circle's edge from its centre, radius, plane and start, turning through its
// sweep (clockwise about the normal for a negative sweep).
int16_t GEI_MakeCircleEdge(EntData* circle, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);
// A conic's edge: the rational quadratic Bezier from point 0 to point 1 with the
// slope control point between, weights 1, w, 1 and w from the shape value
// 2 rho - 1 (kept within 0.001 and 0.999). None when the slope control point
// coincides with either end.
int16_t GEI_MakeConicEdge(EntData* conic, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);
// An ellipse's edge: for the parallelogram subtypes GEI_MakeParallelogramEllipse
// first; otherwise, or when that fails, from the fields with the longer radius's
// axis as the major axis (the angles less 90 when that is the Y axis), the whole
// ellipse when the angles lie more than 359.9999 apart. None for a radius below 1e-6.
int16_t GEI_MakeEllipseEdge(EntData* ellipse, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);
// The exact whole ellipse inscribed in the parallelogram of an ellipse of subtype 2
// or 4, touching its sides at their middles; none when two consecutive sides are
// shorter than 0.001 or the sides are parallel.
int16_t GEI_MakeParallelogramEllipse(EntData* ellipse, int16_t makeWire, KernelObject* edge,
                                     tvk::BodyPtr* body);

// A new program curve for a circle edge (a subtype-9 arc, or a full circle) or an
// ellipse edge (a subtype-5 ellipse); other edges go to the maker that was
// registered before (none: null).
CurveClass* acis_CurveFromAnalyticEdge(const tvk::BodyPtr& wire);

// Registers the three builders, the edge maker above (the maker registered before
// is kept to answer other edges) and the same maker for the ellipse family of
// GEI_EdgeToCurve (acisgeom.h); and removes them again.
void acis_RegisterAnalyticCurves();
void acis_UnregisterAnalyticCurves();

// The points where the edges of two curves meet (within 1e-6). *count on entry:
// -n asks for at most n points, any other value for at most 50; out has room for
// them. Points with a coordinate of 1e16 or more are left out. On return *count is
// the number stored; 1 when there is at least one.
int16_t GEI_IntersectCurves(EntData* a, EntData* b, Pt3D* out, int16_t* count);
// A new arc (a three-point arc, subtype 4) touching the three curves near the picks,
// in the curves' plane, with the first curve's display mode; null when there is none.
CurveClass* GEI_ArcTangentToThreeCurves(CurveClass* const curves[3], const Pt3D picks[3]);
