// Refinement of a face's triangles until no inner edge is longer than a limit.
//
// Faceting for rendering may ask for a maximum edge length, so that large flat or gently curved faces
// carry enough points for smooth shading and lighting. The refiner bisects the longest edge of a
// triangle that is too long, after first bisecting along the path of longer neighbouring edges
// (longest-edge propagation), which keeps the mesh conforming and the triangles well shaped. Edges on
// the face's boundary are never split: the neighbouring face shares them, and a point added on one
// side only would open a crack. New points are placed in the face's parameter plane and mapped into
// space by the caller's evaluator, so they lie on the surface. This header carries no OpenCASCADE types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/kernel/bodies/core.h"
#include "platform/kernel/mesh/planar_tri.h"

namespace tvk {

struct RefineMesh {
    std::vector<Point2> param;       // each point's place in the face's parameter plane
    std::vector<Point3> points;      // the point in space
    std::vector<int32_t> triangles;  // index triples; their winding is kept
};

// Maps a parameter point into space.
using ParamToSpace = std::function<Point3(const Point2&)>;

// Bisects inner edges longer than `maxLength` (measured in space) until none is left or the mesh holds
// `maxTriangles` triangles. Answers the number of points added.
size_t refineLongEdges(RefineMesh& mesh, double maxLength, const ParamToSpace& toSpace, size_t maxTriangles);

}  // namespace tvk
