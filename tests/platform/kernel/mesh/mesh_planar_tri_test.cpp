// The planar triangulator, checked by properties rather than by exact output: the triangles cover
// exactly the region (area sum), use every boundary vertex, stay out of the holes, never overlap (each
// inner edge shared by two triangles of opposite direction, each boundary edge by one) and all turn
// counter-clockwise.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/mesh/planar_tri.h"

namespace {

using tvk::Point2;
using tvk::Ring2;

Ring2 rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A circle as seen after edge tessellation: n points, clockwise when asked (as holes usually come).
Ring2 circle(double cx, double cy, double r, int n, bool clockwise) {
    Ring2 ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n * (clockwise ? -1.0 : 1.0);
        ring.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return ring;
}

// A comb with its teeth pointing up: every tooth tip starts a piece and every gap bottom is a merge vertex.
Ring2 comb(int teeth) {
    Ring2 ring{{0.0, 0.0}, {2.0 * teeth, 0.0}};
    for (int t = teeth - 1; t >= 0; --t) {
        ring.push_back({2.0 * t + 2.0, 5.0});
        ring.push_back({2.0 * t + 1.0, 1.0});
    }
    ring.back() = {1.0, 1.0};
    ring.push_back({0.0, 5.0});
    return ring;
}

// A rectilinear staircase: many equal y values and horizontal edges.
Ring2 staircase(int steps) {
    Ring2 ring{{0.0, 0.0}};
    for (int s = 0; s < steps; ++s) {
        ring.push_back({s + 1.0, s + 0.0});
        ring.push_back({s + 1.0, s + 1.0});
    }
    ring.push_back({0.0, steps + 0.0});
    return ring;
}

Ring2 star(int spikes, double inner, double outer) {
    Ring2 ring;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double a = std::numbers::pi * i / spikes;
        const double r = (i % 2) ? inner : outer;
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return ring;
}

std::vector<Ring2> holeGrid(int n, int segments) {
    std::vector<Ring2> rings{rectangle(0.0, 0.0, 100.0, 100.0)};
    const double pitch = 100.0 / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            rings.push_back(circle(pitch * (i + 0.5), pitch * (j + 0.5), pitch * 0.3, segments, true));
    return rings;
}

double orient(const Point2& a, const Point2& b, const Point2& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool insideRing(const Ring2& ring, const Point2& p) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Point2& a = ring[i];
        const Point2& b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

struct Case {
    std::string name;
    std::vector<Ring2> rings;
};

std::vector<Case> cases() {
    std::vector<Case> c;
    c.push_back({"square", {rectangle(0, 0, 1, 1)}});
    c.push_back({"clockwise outer", {{{0, 0}, {0, 2}, {3, 2}, {3, 0}}}});
    c.push_back({"comb", {comb(12)}});
    c.push_back({"staircase", {staircase(15)}});
    c.push_back({"star", {star(9, 0.3, 1.0)}});
    c.push_back({"square with hole", {rectangle(0, 0, 10, 10), rectangle(3, 3, 6, 7)}});
    c.push_back({"counter-clockwise hole", {rectangle(0, 0, 10, 10), circle(5, 5, 2, 24, false)}});
    c.push_back({"aligned hole grid", holeGrid(10, 16)});
    c.push_back(
        {"comb with holes", {comb(6), circle(1.0, 0.5, 0.3, 8, true), circle(7.0, 0.5, 0.3, 8, true)}});
    {
        // A small holed square far from the origin of its plane.
        std::vector<Ring2> far{rectangle(0, 0, 1, 1), circle(0.5, 0.5, 0.2, 20, true)};
        for (Ring2& r : far)
            for (Point2& p : r)
                p = {p.x + 25000.0, p.y - 40000.0};
        c.push_back({"far from the origin", far});
    }
    c.push_back({"collinear runs",
                 {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}}});
    return c;
}

class PlanarTriangulation : public ::testing::TestWithParam<Case> {};

TEST_P(PlanarTriangulation, TilesTheRegionExactly) {
    const Case& tc = GetParam();
    const auto result = tvk::triangulatePlanarRegion(tc.rings);
    ASSERT_TRUE(result.ok) << result.message;
    // Measured relative to the first point, so that a region far from the origin keeps its precision.
    std::vector<Ring2> rings = tc.rings;
    const Point2 ref = rings[0][0];
    for (Ring2& r : rings)
        for (Point2& p : r)
            p = {p.x - ref.x, p.y - ref.y};

    std::vector<Point2> pts;
    std::vector<std::pair<int, int>> ringOf;  // vertex -> (ring, index in ring)
    for (size_t r = 0; r < rings.size(); ++r)
        for (size_t i = 0; i < rings[r].size(); ++i) {
            pts.push_back(rings[r][i]);
            ringOf.emplace_back(static_cast<int>(r), static_cast<int>(i));
        }
    double region = std::fabs(tvk::ringSignedArea(rings[0]));
    for (size_t r = 1; r < rings.size(); ++r)
        region -= std::fabs(tvk::ringSignedArea(rings[r]));

    const auto& t = result.triangles;
    ASSERT_EQ(t.size() % 3, 0u);
    double sum = 0.0;
    std::set<int> used;
    std::map<std::pair<int, int>, int> directed;  // directed edge -> count
    for (size_t k = 0; k < t.size(); k += 3) {
        const Point2 &a = pts[t[k]], &b = pts[t[k + 1]], &c = pts[t[k + 2]];
        const double o = orient(a, b, c);
        EXPECT_GT(o, 0.0) << "triangle " << k / 3 << " is not counter-clockwise";
        sum += 0.5 * o;
        const Point2 centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
        EXPECT_TRUE(insideRing(rings[0], centre)) << "triangle " << k / 3 << " outside the boundary";
        for (size_t r = 1; r < rings.size(); ++r)
            EXPECT_FALSE(insideRing(rings[r], centre)) << "triangle " << k / 3 << " inside hole " << r;
        for (int e = 0; e < 3; ++e) {
            used.insert(t[k + e]);
            ++directed[{t[k + e], t[k + (e + 1) % 3]}];
        }
    }
    EXPECT_NEAR(sum, region, 1e-9 * std::fabs(tvk::ringSignedArea(rings[0])));
    EXPECT_EQ(used.size(), pts.size()) << "every boundary vertex is a corner";

    // No overlap, no gap: a boundary edge is used once, an inner edge once in each direction.
    std::set<std::pair<int, int>> boundary;
    for (size_t v = 0; v < pts.size(); ++v) {
        const auto [r, i] = ringOf[v];
        const int n = static_cast<int>(rings[r].size());
        const int w = static_cast<int>(v) - i + (i + 1) % n;
        boundary.insert({std::min<int>(v, w), std::max<int>(v, w)});
    }
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second << " used twice the same way";
        const bool onBoundary =
            boundary.count({std::min(edge.first, edge.second), std::max(edge.first, edge.second)}) != 0;
        const bool twin = directed.count({edge.second, edge.first}) != 0;
        EXPECT_NE(onBoundary, twin) << "edge " << edge.first << "-" << edge.second;
    }
    // Triangle count of a triangulation without added points: n + 2h - 2.
    EXPECT_EQ(t.size() / 3, pts.size() + 2 * (rings.size() - 1) - 2);
}

INSTANTIATE_TEST_SUITE_P(Regions, PlanarTriangulation, ::testing::ValuesIn(cases()),
                         [](const auto& testInfo) {
                             std::string n = testInfo.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(PlanarTriangulationInput, RepeatedPointsAreSkippedAndDegenerateInputFails) {
    // A closing point repeated and one point doubled: the repeats stay unused, the rest tiles.
    const std::vector<Ring2> repeated{{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}};
    const auto r = tvk::triangulatePlanarRegion(repeated);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.triangles.size(), 6u);

    for (const std::vector<Ring2>& bad :
         {std::vector<Ring2>{}, std::vector<Ring2>{{{0, 0}, {1, 1}}},
          std::vector<Ring2>{{{0, 0}, {1, 1}, {2, 2}}}, std::vector<Ring2>{{{0, 0}, {1, 0}, {NAN, 1}}}}) {
        const auto f = tvk::triangulatePlanarRegion(bad);
        EXPECT_FALSE(f.ok);
        EXPECT_FALSE(f.message.empty());
        EXPECT_TRUE(f.triangles.empty());
    }
}

TEST(PlanarTriangulationInput, CrossingHoleIsRefusedNotMistriangulated) {
    // A hole poking out through the outer boundary: no valid tiling exists, so the result must fail
    // (the caller then falls back) rather than hand out overlapping triangles.
    const std::vector<Ring2> rings{rectangle(0, 0, 10, 10), rectangle(8, 4, 12, 6)};
    const auto r = tvk::triangulatePlanarRegion(rings);
    EXPECT_FALSE(r.ok);
}

TEST(PlanarTriangulationInput, LargeHoleGridTiles) {
    // The plate of the faceting benchmark: 1,600 holes in one face.
    const auto rings = holeGrid(40, 12);
    const auto r = tvk::triangulatePlanarRegion(rings);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.triangles.size() / 3, 4 + 1600 * 12 + 2 * 1600 - 2);
}

}  // namespace
