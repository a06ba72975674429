// Triangulation of a planar region bounded by closed polylines (one outer ring, any number of holes).
//
// Planar faces with many holes (a plate drilled with a grid of 1,600 holes) dominate faceting time
// when they go through a general surface mesher. This triangulator splits the region into y-monotone
// pieces with one sweep over the vertices (diagonals placed at split and merge vertices), then
// triangulates each piece with a stack walk, so the cost is O(n log n) in the number of boundary
// vertices. No new vertices are added: every triangle corner is one of the input vertices.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tvk {

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

// One closed boundary: the last point connects back to the first (it is not repeated).
using Ring2 = std::vector<Point2>;

struct PlanarTriangulation {
    bool ok = false;
    std::string message;  // why it failed, empty on success
    // Index triples into the input points numbered ring after ring (ring 0 first), each triangle
    // counter-clockwise in the plane's (x, y) coordinates.
    std::vector<int32_t> triangles;
};

// Triangulates the region inside rings[0] and outside every other ring. The rings may come in either
// orientation; holes must lie inside the outer ring and the rings must not cross one another.
// Consecutive repeated points are tolerated (the repeats are left unused). On failure (fewer than three
// distinct points in the outer ring, a boundary walk that does not close, or a result whose area differs
// from the region's), ok is false and the triangle list is empty, so a caller can fall back to a general
// mesher.
PlanarTriangulation triangulatePlanarRegion(std::span<const Ring2> rings);

// Signed area of a closed ring (positive when counter-clockwise).
double ringSignedArea(const Ring2& ring);

}  // namespace tvk
