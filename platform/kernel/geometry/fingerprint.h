// Geometric fingerprints of edges and faces: what a feature records of the edges
// and faces it is built on, so that it can find them again on a rebuilt body.
//
// An edge's fingerprint is its two end points, its derivatives there, its length
// and the kind of its curve; a face's is the kind of its surface with a
// characteristic point and direction. Both are in model space and follow the
// edge's own direction (start vertex to end vertex) and the face's own side.
// This header carries no OpenCASCADE types.
#pragma once

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/geometry/geom.h"
#include "platform/kernel/mesh/faceting.h"

namespace tvk {

struct EdgeEnds {
    EdgeCurveKind kind = EdgeCurveKind::none;
    Point3 start, end;
    // Derivatives with respect to the parameter normalised to run from 0 at the
    // start to 1 at the end: the same for the same edge however its curve is
    // parameterised.
    Point3 startDerivative, endDerivative;
    double length = 0.0;
};
// False for a position out of range or an edge without a curve.
bool edgeEnds(const Body& body, int edge, EdgeEnds& out);

// A face's kind with its characteristic point and direction:
//   plane   the middle of the face's parameter box and the face's normal there;
//   cone    (cylinders too) the centre of the face's base circle and the axis;
//   sphere  the centre and the axis of its parameterisation;
//   torus   the centre and the axis;
//   spline  (any other surface) the middle of the parameter box and the normal there.
struct FaceFrame {
    geom::SurfaceKind kind = geom::SurfaceKind::none;
    Point3 point;
    Point3 direction;
};
// False for a position out of range or a face that cannot be evaluated.
bool faceFrame(const Body& body, int face, FaceFrame& out);

}  // namespace tvk
