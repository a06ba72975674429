// Kernel edges of the free-form curves (splines, B-splines, kernel-backed curves),
// their B-spline data, and the program curves made from B-spline edges.
//
// The builders follow the contract of curve_edges.h and are registered by type code
// with acis_RegisterFreeformCurves (registry/freeform_curves.h), which also installs the
// maker of program curves from B-spline edges for GEI_CurveFromEdgeBody and the
// entity maker of kernel-backed curves.
//
// Knots handed in take either convention (nurbdata.h); knots handed out follow
// the records' convention (n + degree - 1).
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"

class BSplClass;
class CurveClass;
class NurbDataClass;

// A spline's edge: its cubic Bezier segments as one B-spline with the knots 0 ..
// n - 1 (so the edge's normalised parameter is the spline's own).
int16_t GEI_MakeSplineEdge(EntData* spline, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);
// A Bezier B-spline's edge (subtype 2): the cubic spans of its points 0-3, 3-6, ...
// while a span's fourth point exists, as one B-spline whose knots are the span
// numbers. 0 at once for another subtype, three or fewer points or a null output;
// kernel refusals answer 0 without a report.
int16_t GEI_MakeBezierBSplEdge(EntData* bspline, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);
// A control-point B-spline's edge (subtype 3): with S4 = 10 its own degree, knots
// and weights (1.0 each when it stores none; rational only when a weight is not 1),
// else the clamped uniform cubic of its points. Too few points answer 0 without a
// report; a record the kernel refuses (a control point that is not a number) answers
// 0 and is reported once.
int16_t GEI_MakeCtrlPtBSplEdge(EntData* bspline, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);
// The kernel record GEI_MakeCtrlPtBSplEdge builds; false when it cannot be formed.
bool GEI_CtrlPtBSplRecord(const BSplClass& bspline, tvk::geom::BSplineRecord* out);
// A fitted B-spline's edge (subtype 1, and any subtype the wire dispatcher fits):
// the cubic through def points 0 .. n - 3 within the fit tolerance R7, its start
// direction point n - 2 less point 0 and its end direction point n - 1 less point
// n - 3 where the slope-status flags are set (free ends otherwise). A kernel
// refusal is reported; fewer than two through points answer 0 without one.
int16_t GEI_MakeFitBSplEdge(EntData* bspline, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);
// The B-spline row of the edge dispatcher, by subtype: 3, 2 and 1 above, 4 the
// B-spline's own curve (the quintic of its points and handles), any other none.
int16_t acis_MakeBSplEdge(EntData* bspline, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);

// The file readers' B-spline: an edge of the degree from `count` control points,
// their weights (read only when rational) and the knots (the full sequence of count +
// degree + 1, or the records' convention of count + degree - 1), given to the target
// (GEI_ReplaceBody, ids carried over). 1 on success. Counts below 2, a degree not
// between 1 and count - 1, another knot count, knots that decrease or are not
// numbers, and weights not above 0 answer 0 with one report, as a kernel refusal
// does; the target keeps the body it had.
int16_t GEI_MakeSplineFromControlPoints(int degree, int16_t rational, int count, int knotCount,
                                        const double* knots, const Pt3D* points, const double* weights,
                                        EntData* target);
// GEI_TessellateCurve for the free-form kinds: the same budget and facet option, the
// B-spline edge faceted by flattening its Bezier pieces. 0 without an edge.
int16_t GEI_FacetFreeformCurve(EntData* curve, double tolerance);
