// Longest-edge refinement: it keeps the mesh conforming and its area, never splits a boundary edge,
// honours the length limit on inner edges, and stops at its triangle cap.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/kernel/mesh/mesh_refine.h"

namespace {

using namespace tvk;

// Two triangles of a w x h rectangle in the plane z = 0.
RefineMesh rectangle(double w, double h) {
    RefineMesh m;
    m.param = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (const Point2& p : m.param)
        m.points.push_back({p.x, p.y, 0.0});
    m.triangles = {0, 1, 2, 0, 2, 3};
    return m;
}

Point3 flat(const Point2& q) {
    return {q.x, q.y, 0.0};
}

// A w x h rectangle (w = nx * step, h = ny * step) whose sides are already cut into pieces of `step`,
// as edge polylines come when a length limit is set, triangulated but not yet refined.
RefineMesh cutRectangle(int nx, int ny, double step) {
    Ring2 ring;
    for (int i = 0; i < nx; ++i)
        ring.push_back({step * i, 0.0});
    for (int i = 0; i < ny; ++i)
        ring.push_back({step * nx, step * i});
    for (int i = nx; i > 0; --i)
        ring.push_back({step * i, step * ny});
    for (int i = ny; i > 0; --i)
        ring.push_back({0.0, step * i});
    const std::vector<Ring2> rings{ring};
    const PlanarTriangulation tri = triangulatePlanarRegion(rings);
    EXPECT_TRUE(tri.ok) << tri.message;
    RefineMesh m;
    m.param = ring;
    for (const Point2& p : ring)
        m.points.push_back(flat(p));
    m.triangles = tri.triangles;
    return m;
}

struct Summary {
    double area = 0.0;
    double longestInner = 0.0;
    int unmatched = 0;  // directed inner edges without their opposite twin
    int boundaryEdges = 0;
};

Summary summarise(const RefineMesh& m) {
    Summary s;
    std::map<std::pair<int, int>, int> directed;
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const Point3& a = m.points[m.triangles[t]];
        const Point3& b = m.points[m.triangles[t + 1]];
        const Point3& c = m.points[m.triangles[t + 2]];
        const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(cross, 0.0) << "winding kept";
        s.area += 0.5 * cross;
        for (int k = 0; k < 3; ++k)
            ++directed[{m.triangles[t + k], m.triangles[t + (k + 1) % 3]}];
    }
    for (const auto& [e, n] : directed) {
        EXPECT_EQ(n, 1);
        if (directed.count({e.second, e.first})) {
            const Point3& p = m.points[e.first];
            const Point3& q = m.points[e.second];
            s.longestInner = std::max(s.longestInner, std::hypot(p.x - q.x, p.y - q.y));
        } else {
            ++s.boundaryEdges;
        }
    }
    return s;
}

TEST(MeshRefine, InnerEdgesWithinTheLimitAndBoundaryUntouched) {
    // A 4 x 1 rectangle whose sides are cut into pieces of 0.5.
    RefineMesh m = cutRectangle(8, 2, 0.5);
    ASSERT_FALSE(m.triangles.empty());
    const size_t boundary = m.points.size();

    const size_t added = refineLongEdges(m, 0.5, flat, 100000);
    EXPECT_GT(added, 0u);
    EXPECT_EQ(m.param.size(), m.points.size());
    const Summary s = summarise(m);
    EXPECT_NEAR(s.area, 4.0, 1e-12);
    EXPECT_LE(s.longestInner, 0.5);
    EXPECT_EQ(s.boundaryEdges, static_cast<int>(boundary)) << "no boundary edge is split";
}

TEST(MeshRefine, LongBoundaryEdgesDoNotCascade) {
    // Sides longer than the limit stay whole; the triangles along them are left alone rather than cut
    // into ever thinner slivers up to the cap.
    RefineMesh m = rectangle(4.0, 1.0);
    refineLongEdges(m, 0.5, flat, 100000);
    EXPECT_LT(m.triangles.size() / 3, 50u);
    const Summary s = summarise(m);
    EXPECT_NEAR(s.area, 4.0, 1e-12);
    EXPECT_EQ(s.boundaryEdges, 4);
}

TEST(MeshRefine, StopsAtTheTriangleCapAndIgnoresNoLimit) {
    // A unit square with sides cut at 0.01: refining to 0.01 inside would need some 20,000 triangles.
    RefineMesh m = cutRectangle(100, 100, 0.01);
    ASSERT_FALSE(m.triangles.empty());
    refineLongEdges(m, 0.01, flat, 1000);
    EXPECT_GE(m.triangles.size() / 3, 1000u);
    EXPECT_LE(m.triangles.size() / 3, 1002u);
    EXPECT_NEAR(summarise(m).area, 1.0, 1e-12);

    RefineMesh untouched = rectangle(3.0, 3.0);
    EXPECT_EQ(refineLongEdges(untouched, 0.0, flat, 1000), 0u);
    EXPECT_EQ(untouched.triangles.size(), 6u);
}

}  // namespace
