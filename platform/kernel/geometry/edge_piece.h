// Pieces of a body's edge: new edges on the edge's curve between two of its points or two
// curve parameters.
//
// The precise hidden line reports the visible and hidden pieces of model edges; each piece
// becomes an edge of its own on the model edge's curve, so that circles stay circles and
// splines stay splines in drawing views.
#pragma once

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// A wire body of one edge on the curve of `edge` (a position of the body), from the curve
// point nearest `from` to the one nearest `to`, running that way. On a periodic curve the
// piece runs forwards from the first point round to the second. Fails when the points lie
// within the linear tolerance of each other, for a position out of range or an edge
// without a curve.
OpResult edgePieceByPoints(const Body& body, int edge, const Point3& from, const Point3& to);

// A wire body of one edge on the curve of `edge` between two curve parameters. When the
// curve points at them lie within the linear tolerance of each other the piece is closed:
// a whole period of a periodic curve from `from`, or the span between the two parameters
// of a closed one. Fails for a closed piece of an open curve, a position out of range or
// an edge without a curve.
OpResult edgePieceByParams(const Body& body, int edge, double from, double to);

}  // namespace tvk
