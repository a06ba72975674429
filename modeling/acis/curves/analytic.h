// Kernel edges of circles, conics and ellipses, program curves made from circle
// and ellipse edges, and the kernel's answers that the circle constructions fall
// back on (where two curves meet, the arc touching three curves).
//
// Every edge is exact: a circle or an arc of one, an ellipse or an arc of one, and
// a conic as its rational quadratic Bezier. The builders follow the contract of
// curve_edges.h and are registered by type code with acis_RegisterAnalyticCurves.
#pragma once

#include <cstdint>

#include "modeling/acis/curves/curve_edges.h"

class CurveClass;

// Radii below this make no circle edge.
inline constexpr double GEI_MIN_RADIUS = 1e-6;
// The kernel's conic shape value is kept within these.
inline constexpr double GEI_CONIC_RHO_LOW = 0.001;
inline constexpr double GEI_CONIC_RHO_HIGH = 0.999;
// A parallelogram side shorter than this makes no ellipse.
inline constexpr double GEI_MIN_BOX_SIDE = 0.001;
// The shape value of a conic quarter of an ellipse in a parallelogram's corner.
inline constexpr double GEI_CONIC_QUARTER_RHO = 0.414;
// The tolerance of the arc-length copy of a joined ellipse, and the angle span
// above which it is whole.
inline constexpr double GEI_ARC_LENGTH_TOLERANCE = 0.001;
inline constexpr double GEI_FULL_BOXED_ELLIPSE = 359.99;

// A circle's edge from its centre, radius, plane and start, turning through its
// sweep (clockwise about the normal for a negative sweep); the whole circle when its
// sweep is 360. A circle of subtype 8 is first the kernel's arc through its three
// points (points on one line fall back on the fields, silently). None for a radius
// below GEI_MIN_RADIUS (no report); a kernel refusal is reported.
int16_t GEI_MakeCircleEdge(EntData* circle, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);
// The kernel's shape value of a conic's Rho: 2 (Rho - 0.5), kept within
// GEI_CONIC_RHO_LOW and GEI_CONIC_RHO_HIGH.
double GEI_ConicKernelRho(double rho);
// A conic's edge from point 0 to point 1, its end tangents meeting at the slope
// control point, with the kernel shape value of its Rho. None, silently, when the
// slope control point lies on an end; a kernel refusal (ends that coincide, a
// control point on their line) is reported.
int16_t GEI_MakeConicEdge(EntData* conic, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);
// An ellipse's edge: GEI_MakeBoxedEllipseEdge first; otherwise, or when that fails,
// from the fields with the longer radius's axis as the major axis (the angles less
// 90 when that is the Y axis), the whole ellipse when the angles lie more than
// 359.9999 apart. None for a radius below 1e-6; a kernel refusal is reported.
int16_t GEI_MakeEllipseEdge(EntData* ellipse, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);
// The corners A, B, C, D of the parallelogram of an ellipse of subtype 4 (three
// corners) or 2 (centre, a side's middle, a corner); false for other subtypes.
bool GEI_BoxedEllipseCorners(const EntData* ellipse, Pt3D corners[4]);
// The edge of an ellipse of subtype 4 or 2 touching the middles of the
// parallelogram's sides. A whole ellipse (angles more than GEI_FULL_BOXED_ELLIPSE
// apart) is the exact ellipse, run from the end of its longer axis as the ellipse's
// own curve is; an arc is the four conic quarters joined and cut to its angles
// (GEI_TrimEllipseEdge). None (no report) for other subtypes, a side AB or BC
// shorter than GEI_MIN_BOX_SIDE, or parallel sides.
int16_t GEI_MakeBoxedEllipseEdge(EntData* ellipse, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);

// The three points of a conic quarter.
struct ConicQuarter {
    Pt3D start;
    Pt3D end;
    Pt3D corner;  // where the end tangents meet
};
// The conic from start to end with tangents towards the corner and the shape value
// GEI_CONIC_QUARTER_RHO, as a new edge; a kernel refusal is reported and gives none.
KernelObject GEI_MakeConicQuarter(const ConicQuarter& quarter);
// A copy of the edge parameterised by arc length within the tolerance; none (the
// failure logged, not reported) when the kernel cannot make it.
KernelObject GEI_ArcLengthEdge(const KernelObject& edge, double tolerance);
// The part of a closed joined edge that an ellipse's angles cut out of its arc-length
// copy: an angle stands for that fraction of the perimeter from the joined edge's
// start; more than GEI_FULL_BOXED_ELLIPSE degrees apart is the whole copy. None when
// the copy cannot be made.
KernelObject GEI_TrimEllipseEdge(const EntData* ellipse, const KernelObject& joined);

// A new program curve for a circle edge (a subtype-9 arc, or a full circle) or an
// ellipse edge (a subtype-5 ellipse); other edges go to the maker that was
// registered before (none: null).
CurveClass* acis_CurveFromAnalyticEdge(const tvk::BodyPtr& wire);

// Registers the three builders and the edge maker above (the maker registered
// before is kept to answer other edges); and removes them again.
void acis_RegisterAnalyticCurves();
void acis_UnregisterAnalyticCurves();

// The points where the edges of two curves meet (within 1e-6), in model space.
// *count on entry: n or -n asks for at most n points, 0 for at most 50; out has
// room for them. Points with a coordinate of 1e16 or more are left out. On return *count is
// the number stored; 1 when there is at least one.
int16_t GEI_IntersectCurves(EntData* a, EntData* b, Pt3D* out, int16_t* count);
// A new circle (a whole three-point circle, subtype 3) touching the three curves near the picks,
// in the curves' plane, with the first curve's display mode. 1 with *out set; 0
// with *out null when a curve has no edge, a pick is not a number, the curves do
// not lie in one plane or no circle touches them. The inputs never change.
int16_t GEI_CircleTangentTo3Curves(CurveClass* const curves[3], const Pt3D picks[3], CurveClass** out);
