// Program curves from kernel edges: the way back from the edges of bodies (edge and
// silhouette curves, split pieces, offsets, projections, imported bodies) to the
// program's own curve entities.
//
// GEI_EdgeToCurve decides by the kind of the edge's curve: a straight edge becomes
// a line, a circle or circular arc a circle, an ellipse or elliptic arc an ellipse
// (a fitted B-spline when the ellipse entity cannot follow it), and any other curve
// (the kernel's B-splines and what converts to them) by the conversion mode: 6 a
// B-spline of the edge's own data when it is not rational, else as 4; 3 and 4 a
// kernel-backed curve holding a copy of the edge; any other mode a B-spline fitted
// through samples of the edge. Every curve lies in model space: the caller's
// transform (the body's placement, or null for none) moves all of them alike.
//
// Curve ranges: s and e are the parameters of the edge's ends on its curve (an
// edge that runs against its curve gives the curve's range); a normalised
// parameter x stands for s + x (e - s). New curves belong to the caller and are
// linked to nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "modeling/acis/session/holder.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/pt3d.h"
#include "platform/kernel/mesh/faceting.h"

class EntData;

namespace tvk::geom {
class CurveEdge;
}

// Conversion modes of GEI_EdgeToCurve for edges that are neither straight nor
// elliptical.
inline constexpr int GEI_CURVE_FITTED = 0;
inline constexpr int GEI_CURVE_KERNEL = 3;
inline constexpr int GEI_CURVE_KERNEL_HELD = 4;
inline constexpr int GEI_CURVE_BSPLINE = 6;
// The display mode that stands for none; a kernel-backed curve given it shows the default.
inline constexpr int GEI_NO_DISPLAY_MODE = 255;
// A radius ratio above this is a circle.
inline constexpr double GEI_CIRCLE_RATIO = 0.99999999;
// End points closer than these close a circle and an ellipse.
inline constexpr double GEI_CLOSED_CIRCLE = 1e-6;
inline constexpr double GEI_CLOSED_ELLIPSE = 1e-5;
// An elliptic arc whose length differs from the kernel's by more than this is fitted.
inline constexpr double GEI_ELLIPSE_LENGTH_TOLERANCE = 0.001;

// A new program curve for a kernel edge (an edge object, or a body's first edge)
// by the rules above; the curve shows the display mode (0 to 5; any other value the
// default 2). 1 with *out set; 0 and *out null for no edge, a curve of no kind, or a
// conversion that fails. Nothing is reported.
int16_t GEI_EdgeToCurve(const KernelObject& edge, const Matrix3D* transform, int mode, int displayMode,
                        EntData** out);

// The branches of GEI_EdgeToCurve, on the edge already in model space.
//
// A line from the point at s to the point at e.
int16_t GEI_StraightEdgeToLine(const tvk::geom::CurveEdge& edge, double s, double e, EntData** out);
// A circle (radius ratio above GEI_CIRCLE_RATIO): the whole circle from the end
// point when the ends lie within GEI_CLOSED_CIRCLE, else the arc from the start
// turning counterclockwise about the curve's normal to the end. An ellipse: whole
// when the ends lie within GEI_CLOSED_ELLIPSE, else the arc between the ends'
// eccentric angles, checked against the kernel's length and replaced by
// GEI_FitEdgeSpline when it is off by more than GEI_ELLIPSE_LENGTH_TOLERANCE.
int16_t GEI_EllipseEdgeToCurve(const tvk::geom::CurveEdge& edge, double s, double e, int displayMode,
                               EntData** out);
// A B-spline of the edge's data first when asked (GEI_EdgeToBSpline), else a
// kernel-backed curve holding a copy of the edge, updated (none when its update
// fails). GEI_NO_DISPLAY_MODE shows the default.
int16_t GEI_IntcurveEdgeToCurve(const tvk::geom::CurveEdge& edge, int displayMode, int16_t tryBSpline,
                                EntData** out);
// A B-spline entity of the edge's B-spline cut to its range; 0 for a rational one.
int16_t GEI_EdgeToBSpline(const tvk::geom::CurveEdge& edge, int displayMode, EntData** out);
// A B-spline fitted through samples of the edge over (s, e) (GEI_EdgeEvaluator):
// the samples are doubled until the edge lies within 0.001 of the fit between them.
int16_t GEI_FitEdgeSpline(const std::shared_ptr<tvk::geom::CurveEdge>& edge, double s, double e,
                          EntData** out);

// What the fitting samples: the edge and its range.
struct CurveEvaluator {
    std::shared_ptr<tvk::geom::CurveEdge> edge;
    double start = 0.0;
    double end = 0.0;
};
// The point and first derivative of the record's edge at the normalised parameter x
// (the curve parameter x |e - s| + s). 0 when the record holds no edge.
int16_t GEI_EdgeEvaluator(double x, const CurveEvaluator& record, Pt3D* point, Pt3D* tangent);

// Makes a program curve of the only edge of a wire body; `mode` as above. Null when
// it cannot.
using EdgeToCurveMaker = EntData* (*)(const tvk::BodyPtr& wire, int mode);
// Puts a maker in place of the branch of one family of edges (ellipse for circles
// and ellipses, spline for every other curved kind); null restores the branch.
// Answers the previous one. Tests record what the branches are given with it.
EdgeToCurveMaker GEI_SetEdgeToCurveMaker(tvk::EdgeCurveKind family, EdgeToCurveMaker maker);
