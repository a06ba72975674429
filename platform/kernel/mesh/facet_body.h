// Bodies built from facets: planar sheets of one triangle or quadrilateral, bodies that
// hold the faces of two bodies side by side, and a body sewn from a whole triangle mesh.
//
// Meshes become solids, a mesh is split into one surface per facet, and the precise
// hidden line shows meshes beside solids as triangle sheets. A facet sheet's face lies on
// the plane through its first corner whose normal follows the right-hand rule over the
// first three corners; its edges are straight and run corner to corner in order.
//
// Sewing a mesh relies on its corners being shared exactly, as the facets of a mesh or of
// a faceted body are: corners of equal coordinates become one vertex, and the sides of
// two triangles between the same two corners become one edge. That takes one pass with
// hash tables over the triangles, where a general sewing compares every free edge with
// its neighbours within a tolerance.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/kernel/bodies/ops.h"

namespace tvk {

// The sheet of one triangle. Fails for corners that coincide or lie on a line (within
// the session's linear tolerance).
OpResult makeTriangleSheet(const Point3& p0, const Point3& p1, const Point3& p2);

// The sheet of one quadrilateral, on the plane of its first three corners. Fails when the
// triangle P0, P1, P2 or P2, P3, P0 is degenerate, or P3 lies off that plane by more than
// the linear tolerance (the edges would leave the face).
OpResult makeQuadSheet(const Point3& p0, const Point3& p1, const Point3& p2, const Point3& p3);

// One body holding the faces, edges and vertices of both bodies as they are, side by side;
// nothing is sewn. Either may be empty. The history's inputs are `first` and `second`.
OpResult combineBodies(const Body& first, const Body& second);

// What a sewing pass found.
struct SewStats {
    int triangles = 0;      // triangles made into faces
    int degenerate = 0;     // triangles skipped: corners that coincide or lie on a line
    int vertices = 0;       // distinct corners
    int edges = 0;          // distinct sides
    int freeEdges = 0;      // sides of one triangle only
    int misusedEdges = 0;   // sides of more than two triangles, or of two running the same way
    int coplanarSides = 0;  // sides between two triangles on one plane
    // The signed volume the triangles enclose (positive when they face outwards); exact for a
    // closed mesh, whose faces are these triangles.
    double volume = 0.0;
};

// A body of the triangles (index triples into `points`), one planar face each, sewn along
// the sides they share. When every side bounds exactly two triangles that run it opposite
// ways, the faces close one shell and the body is a solid (a mesh whose triangles face
// inwards gives a solid of negative volume: nothing is turned); otherwise the body is a
// sheet. Degenerate triangles are skipped; fails when none is left or an index is out of
// range.
OpResult sewTriangles(std::span<const Point3> points, std::span<const std::array<int32_t, 3>> triangles,
                      SewStats* stats = nullptr);

}  // namespace tvk
