// Knot lines inserted into the surfaces of a body: every face keeps its shape and
// its boundary, and its surface gets more control points.
//
// Surface editing tools refine a patch before they move its control points; the
// refinement must not move the surface, so knots are inserted (never fitted) into
// each face's NURBS form, and the face's parameter curves stay as they were, since
// knot insertion keeps the parameterisation.
#pragma once

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// Where the knot lines go, in each face's own parameter box [u0, u1] x [v0, v1]:
// with spans n >= 2 at the n - 1 evenly spaced fractions k/n (k = 1 .. n - 1) in
// both directions; with spans <= 0 through the one point (u, v) in the face's own
// parameters (a coordinate at or beyond an end of its box inserts nothing in that
// direction); spans 1 inserts nothing. Knots already present keep their
// multiplicity (no line is added twice).
struct KnotLines {
    int spans = 0;
    double u = 0.0;
    double v = 0.0;
};

// The most spans a refinement accepts: a larger count would multiply the control
// net past any use.
inline constexpr int kMaxKnotSpans = 100;

// A copy of the body whose every face carries the knot lines (faces of other kinds
// converted to NURBS first). Ids and attributes come through: each face and edge
// continues the one it was made from. Fails with Code::invalidArgument for an empty
// body, a spans count above kMaxKnotSpans or a point that is not finite.
OpResult insertKnotLines(const Body& body, const KnotLines& lines);

}  // namespace tvk
