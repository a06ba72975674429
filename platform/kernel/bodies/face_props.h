// Differential and boundary questions about one face of a body: the principal
// curvatures of its surface at parameters or at the foot of a point, how many
// loops bound it, and whether a surface point lies on one of its edges.
//
// Faces are named by position in the body's face list; everything is in model
// space. No answer changes the body.
#pragma once

#include <span>

#include "platform/kernel/bodies/body.h"
#include "platform/kernel/bodies/core.h"

namespace tvk {

// The principal curvatures of a surface at one point: c1 along d1, c2 along d2
// (unit directions), at `point`. Signs follow the surface's own normal, not the
// face's side.
struct SurfaceCurvature {
    Point3 point;
    double c1 = 0.0, c2 = 0.0;
    Point3 d1, d2;
};

// The curvatures of the face's surface at (u, v). Fails for a position out of
// range, parameters that are not numbers, or a point where they are undefined.
Outcome faceCurvature(const Body& body, int face, double u, double v, SurfaceCurvature& out);

// The curvatures at the foot of the perpendicular from `point` to the face's
// (untrimmed) surface. Fails when no foot is found.
Outcome surfaceFootCurvature(const Body& body, int face, const Point3& point, SurfaceCurvature& out);

// The principal curvatures of the face at each of its own points (points of that face, such as its
// facet vertices): each point is taken to its parameters on the face's surface and evaluated there,
// so that points on an edge between faces of different curvature read the face they were made on.
// `curvatures` receives k1 and k2 per point, k1 the larger, signed against the face's outward side
// (flipped on a reversed face); undefined values and magnitudes above 1e12 come back as 0. Fails for
// a position out of range or a face without a surface (the output is then left alone).
Outcome facePointCurvatures(const Body& body, int face, std::span<const Point3> points, double* curvatures);

// The number of loops (wires) bounding the face; -1 for a position out of range.
int faceLoopCount(const Body& body, int face);

// True when the face's surface point at (u, v) lies within `tolerance` of one of
// the face's edges.
bool pointOnFaceEdge(const Body& body, int face, double u, double v, double tolerance);

}  // namespace tvk
