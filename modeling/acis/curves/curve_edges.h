// Kernel edges of the program's curves, and the curve questions answered on them.
//
// A curve entity's kernel edge is built once, on first demand, by the builder of
// its kind, and kept in the curve's kernel field through the body link
// (session/link.h); whoever changes the curve drops it (the curve's Update) and the
// next question builds it again. Every builder follows one contract:
//
//   int16_t builder(entity, makeWire, &edge, &body)
//
// both outs are cleared on entry; the builder makes the kernel edge of the entity
// and hands it out in `edge`; with makeWire set it also hands out the wire body
// that holds it. Kinds that have no single edge (a polyline, separate segments, a
// composite whose edges do not join) hand out the body alone, and only when
// makeWire is set. The result is 1 when the builder made what it was asked for.
// Edges and bodies are immutable values shared by their holders: whatever a builder
// hands out is the caller's, and nothing it made outlives the call otherwise.
//
// Two dispatchers choose the builder by the entity's type code. GEI_MakeCurveBody
// wants the edge: points have none, lines build here, groups join their members
// (composite.h), B-splines go by subtype (3 control points, 2 Bezier
// groups, 1 fitted, 4 its own curve, any other none). GEI_MakeCurveWire wants a
// wire body: it also makes wires of points, polygons, sketch solids and kernel
// surfaces, fits a B-spline of any other subtype, and takes the point list of any
// other curve as an open polyline. The curve kinds register their builders by type
// code (GEI_SetCurveEdgeBuilder) as they are wired; the program registers every one
// at start-up (acis_RegisterAnalyticCurves, acis_RegisterFreeformCurves).
//
// New program curves made from kernel edges (split pieces, offsets, projections)
// come from GEI_CurveFromEdgeBody: a straight edge becomes a line, any other edge
// the curve that the registered maker makes of it (none registered: no curve).
//
// Normalised parameters: t maps linearly onto the edge's curve range, t = 0 at its
// low end. Kernel failures are answered as results (0, null, nothing); a builder
// reports a failed kernel call once (GEI_ReportError) where its kind says so.
#pragma once

#include <cstdint>

#include "modeling/acis/session/holder.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/geometry/geom.h"

class CurveClass;
class EntData;
class kelList;

// ---- the kernel edge of a curve ---------------------------------------------------

// The builder contract above.
using CurveEdgeBuilder = int16_t (*)(EntData* entity, int16_t makeWire, KernelObject* edge,
                                     tvk::BodyPtr* body);
// Registers (or, with null, removes) the builder of a curve type code; answers the
// previous one. Lines (type 9) have GEI_MakeLineEdge and groups (type 22)
// GEI_MakeGroupWire from the start.
CurveEdgeBuilder GEI_SetCurveEdgeBuilder(int32_t type, CurveEdgeBuilder builder);
// The builder registered for a type code; null when none is.
CurveEdgeBuilder GEI_CurveEdgeBuilderOf(int32_t type);

// Two line ends closer than this in every coordinate make no edge (the kernel's
// segment tolerance, tvk::geom::kSegmentTolerance).
inline constexpr double GEI_LINE_TOLERANCE = 1e-6;
// Consecutive polyline points this close or closer are merged.
inline constexpr double GEI_POLYLINE_MERGE = 1e-5;

// A wire body through the points in order (at least one): point i + 1 is kept when
// it lies farther than GEI_POLYLINE_MERGE from input point i; with `closed` the last
// kept point becomes the first one again (the caller passes the closing point). A
// single kept point gives a wire of one vertex. A kernel failure is reported and
// answers 0 with *out null.
int16_t GEI_MakePolylineWire(const Pt3D* points, int32_t count, int16_t closed, tvk::BodyPtr* out);
// A wire body of one vertex at the point; a kernel failure is reported and answers 0.
int16_t GEI_MakePointWire(const Pt3D& point, tvk::BodyPtr* out);

// The line builder: a two-point line is one straight edge (none, reported once, when
// its ends lie within GEI_LINE_TOLERANCE in every coordinate); a line of three or more points has no single
// edge, and its wire is an open polyline or, for separate segments, the pairs.
int16_t GEI_MakeLineEdge(EntData* line, int16_t makeWire, KernelObject* edge, tvk::BodyPtr* body);

// A new kernel edge for the entity from the builder of its type (points have
// none), or for a line of several points its wire body, which stands for it in the
// kernel's questions; nothing is stored on the entity. 1 and *out set, or 0 and
// *out empty. Reports nothing itself (each builder reports as its kind says).
int16_t GEI_MakeCurveBody(EntData* entity, KernelObject* out);
// A new wire body for the entity by the wire rows above (a kernel surface hands
// out its own sheet); nothing is stored on the entity. 1 and *out set, or 0 and
// *out null.
int16_t GEI_MakeCurveWire(EntData* entity, tvk::BodyPtr* out);
// The curve's kernel object, built and stored first when it holds none; empty
// when none can be built (nothing is stored then).
KernelObject GEI_GetOrMakeCurveBody(EntData* curve);
// The curve's kernel edge (the object itself when it names an edge, else the
// first edge of its body); empty when there is none, and for a line whose wire
// holds several segments.
KernelObject GEI_GetCurveEdge(EntData* curve);
// Builds the curve's edge from its current definition and gives it to the curve
// (GEI_ReplaceBody, ids carried over); 0 when no edge could be built, and the old
// one stays. A kernel-backed curve (type 16) of subtype 0 holds an edge it was
// given, which nothing could build again: it keeps it and the answer is 1. The
// busy indicator and the Escape interrupt are off meanwhile and come back as
// they were.
int16_t GEI_UpdateCurveBody(EntData* curve);

// ---- program curves from kernel edges ---------------------------------------------

// Makes a program curve of the first edge of a wire body; null when it cannot.
using EdgeCurveMaker = CurveClass* (*)(const tvk::BodyPtr& wire);
// Registers the maker of curves from edges that are not straight; answers the previous one.
EdgeCurveMaker GEI_SetEdgeCurveMaker(EdgeCurveMaker maker);
// A new curve of the wire's first edge with the display attributes of `source`
// (when given); null when no curve is made. The caller owns it.
CurveClass* GEI_CurveFromEdgeBody(const tvk::BodyPtr& wire, const EntData* source);
// A new line of a straight edge of a body (by position), the same line
// GEI_CurveFromEdgeBody makes of that edge's own wire, read off the body
// without one; null when the edge is not a line. The caller owns it.
CurveClass* GEI_LineFromBodyEdge(const tvk::BodyPtr& body, int edge);

// ---- questions --------------------------------------------------------------------

// Point and first derivative (model space, not normalised) at normalised t; 0 with
// both zeroed without an edge or for a t that is not finite.
int16_t GEI_EvalCurveAt(EntData* curve, double t, Pt3D* point, Pt3D* derivative);
// The foot of a point on the curve, the derivative there and its parameter: t is
// the raw curve parameter when it held -10 on entry, else normalised (below 0 or
// above 1 for a foot on the curve extended past an end; a closed periodic curve
// wraps into its range). 0 (foot and tangent zeroed, t untouched) when the curve has
// no edge or the point is not finite.
int16_t GEI_CurveClosestPoint(EntData* curve, const Pt3D& point, Pt3D* foot, Pt3D* tangent, double* t);
// Arc length between two normalised parameters (the accuracy is the kernel's own).
int16_t GEI_CurveLength(EntData* curve, double accuracy, double* length, double t0, double t1);
// The normalised parameter, point and derivative at an arc length from the start
// (the end at or beyond the curve's length); 0 with the point and derivative zeroed
// without an edge or for a NaN length.
int16_t GEI_CurvePointAtLength(EntData* curve, double accuracy, double length, double* t, Pt3D* point,
                               Pt3D* derivative);
// The point and curvature vector at t: GEI_EvalEdgeCurvature (edge_eval.h).
// The points where lines through `from` in the plane with `normal` touch the curve:
// at most 10 into out (which has room for them), in curve order; *count is the
// number. 0 and count 0 without an edge, or for a point or normal that is not a
// number. Lines and ellipses go through their spline form.
int16_t GEI_TangentPointsFromPoint(EntData* curve, const Pt3D& from, const Pt3D& normal, Pt3D* out,
                                   int16_t* count);
// The curve's display points: GEI_TessellateCurve (tessellate.h).
// B-spline data of the curve's edge (converted when it is another kind); 0 without one.
int16_t GEI_CurveSplineData(EntData* curve, tvk::geom::BSplineRecord* out);

// ---- new curves and changed edges ---------------------------------------------------

// New curves of the curve split at the foot of a point, in order along it, appended
// to out (entity pointers, owned by the caller); a closed curve opens there into
// one. 1 when pieces were made; 0 with the list unchanged when the curve has no
// edge or the point is at an end, and, reported once, for a point that is not a
// number or a kernel refusal.
int16_t GEI_SplitCurveAtPoint(EntData* curve, const Pt3D& at, kelList* out);
// A new curve offset by a distance in the plane square to the normal; the
// tolerance is the kernel's own. 1 with *out set, 0 and null otherwise.
int16_t GEI_OffsetCurve(EntData* curve, const Pt3D& normal, double distance, double tolerance,
                        CurveClass** out);
// A new curve of the curve projected along `direction` onto the whole plane through
// `point` square to it (so that the curve's size and its distance from the plane
// never limit it), with the curve's attributes; a curve in space projects too, as
// the curve utilities' list projection relies on. 1 with *out set; 0 and *out null
// for a curve without an edge, and when the kernel refuses (a point or direction
// that is not a number, a curve that projects onto a point), reported when
// `report` is set.
int16_t GEI_ProjectCurveToPlane(EntData* curve, const Pt3D& point, const Pt3D& direction, int16_t report,
                                CurveClass** out);
// Replaces the curve's edge by the B-spline of its control points under a general
// matrix, translation included (non-uniform scaling too), ids carried over. 0 with
// the curve exactly as it was when it has no edge, the matrix holds a value that is
// not a number, or the edge cannot be rebuilt.
int16_t GEI_TransformSplineControlPoints(EntData* curve, const Matrix3D& matrix);
// Replaces the curve's edge by one run the other way.
int16_t GEI_ReverseCurve(EntData* curve);
