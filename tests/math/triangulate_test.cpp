// Triangulation checked by its properties rather than by facet lists: the
// facets cover the polygon's area exactly, no two overlap, every vertex is
// used, every index lies inside the input, and facets wind as the polygon
// does; on convex, concave, L and U shapes in both windings, with and without
// the repeated closing point, in the three principal planes, and on a bridged
// outline with a hole. Failure is reported, not passed off as success.
#include "modeling/math/triangulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "modeling/base/mem.h"
#include "modeling/math/outline.h"

namespace {

// One call's answer with its own copy of the facets, so a test can go on reading them after the
// library's array is freed.
struct Result {
    int answer = -1;
    std::vector<FacetRecord> facets;
};

// Runs the triangulator and takes over the array it hands back: the facets are copied first and
// the array is released once, here. The copy is skipped for a null pointer, because n then bounds
// nothing, while the answer is passed on unchanged for the caller to judge.
Result Triangulate(const std::vector<Pt3D>& pts, const Pt3D& normal) {
    FacetRecord* f = nullptr;
    int n = -1;
    Result r;
    r.answer = GEOM_TriangulatePolygon(pts.data(), static_cast<int>(pts.size()), normal, &f, &n);
    if (f != nullptr)
        r.facets.assign(f, f + n);
    MEM_Free(f);
    return r;
}

// 2D coordinates in the plane that the normal's dominant axis picks.
struct P2 {
    double x, y;
};
// Projects by dropping the coordinate along the dominant axis, so a flat outline keeps a non-zero
// area. Dropping y leaves (x, z), which reverses the apparent winding, so signs from this
// projection may only be compared with each other. A zero normal ties all three tests and lands in
// the first branch, which would squash an outline in the XY plane to a line.
P2 Flat(const Pt3D& p, const Pt3D& n) {
    const double X = std::fabs(n.x), Y = std::fabs(n.y), Z = std::fabs(n.z);
    if (X >= Y && X >= Z)
        return {p.y, p.z};
    if (Y >= Z)
        return {p.x, p.z};
    return {p.x, p.y};
}
// Twice the signed area of triangle o, a, b, positive when it runs counter-clockwise: (0,0),
// (1,0), (0,1) gives 1. Coordinates are taken relative to o before multiplying, which keeps the
// products small for outlines far from the origin.
double Cross(P2 o, P2 a, P2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Interiors of two triangles overlap: no edge normal of either separates them.
bool Overlap(const P2 a[3], const P2 b[3]) {
    const P2* tris[2] = {a, b};
    for (const P2* t : tris) {
        for (int e = 0; e < 3; ++e) {
            const P2 p = t[e], q = t[(e + 1) % 3];
            const double nx = q.y - p.y, ny = p.x - q.x;
            const double len = std::hypot(nx, ny);
            // An edge of no length has no normal, and dividing by len below would give NaN.
            if (len == 0)
                continue;
            double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
            for (int k = 0; k < 3; ++k) {
                const double pa = (a[k].x * nx + a[k].y * ny) / len;
                const double pb = (b[k].x * nx + b[k].y * ny) / len;
                amin = std::min(amin, pa);
                amax = std::max(amax, pa);
                bmin = std::min(bmin, pb);
                bmax = std::max(bmax, pb);
            }
            // The projections were divided by len, so 1e-9 is a true distance whatever the edge
            // length. It lets facets that share an edge or a corner pass as separate despite
            // rounding.
            if (amax <= bmin + 1e-9 || bmax <= amin + 1e-9)
                return false;
        }
    }
    return true;
}

// Checks every property of a complete triangulation of pts.
// `plane` is the normal the checks measure in (the polygon's, when `normal` is zero).
void ExpectSound(const std::vector<Pt3D>& pts, const Pt3D& normal, const std::string& what,
                 const Pt3D* plane = nullptr) {
    SCOPED_TRACE(what);
    const Pt3D& pn = plane != nullptr ? *plane : normal;
    const Result r = Triangulate(pts, normal);
    ASSERT_EQ(r.answer, GEOM_TRI_COMPLETE);
    const int n = static_cast<int>(pts.size());
    // A repeated first point at the end adds no corner, so it is left out of the expected counts:
    // a closed L has 7 points but 6 vertices and 4 facets.
    const bool closed = n > 1 && pts.back() == pts.front();
    const int vertices = closed ? n - 1 : n;
    EXPECT_EQ(static_cast<int>(r.facets.size()), vertices - 2);

    std::vector<P2> flat;
    for (const Pt3D& p : pts)
        flat.push_back(Flat(p, pn));
    // Sums a fan from vertex 0. Signed terms cancel what lies outside a concave outline: the arrow
    // gives 16 - 4 = 12, twice its area of 6.
    double polyArea2 = 0;
    for (int i = 0; i < vertices; ++i)
        polyArea2 += Cross(flat[0], flat[i], flat[(i + 1) % vertices]);

    double sum = 0;
    std::set<int> used;
    for (const FacetRecord& f : r.facets) {
        for (int k : {f.k1, f.k2, f.k3}) {
            ASSERT_GE(k, 0);
            ASSERT_LT(k, vertices) << "the closing point is no vertex of its own";
            used.insert(k);
        }
        EXPECT_EQ(f.k4, -1);
        EXPECT_EQ(f.m4, -1);
        // The OR is zero only if all three values are zero.
        EXPECT_EQ(f.m1 | f.m2 | f.m3, 0);
        EXPECT_EQ(f.rect, nullptr);
        const double a2 = Cross(flat[f.k1], flat[f.k2], flat[f.k3]);
        // A product of signs works for either winding and either handedness of the projection. It
        // also rejects facets of zero area, which the count and the sum alone would let through.
        EXPECT_GT(a2 * polyArea2, 0) << "facet winds as the polygon";
        sum += std::fabs(a2);
        // Each facet lies inside the polygon.
        const Pt3D c = (pts[f.k1] + pts[f.k2] + pts[f.k3]) * (1.0 / 3);
        // Tested against pn and not normal, since normal may be the zero vector that the
        // triangulator was given.
        EXPECT_TRUE(GEOM_PointInPolygon(c, &pn, pts.data(), vertices));
    }
    // Both sides are doubled areas. The tolerance grows with the area but never falls below 1e-9.
    EXPECT_NEAR(sum, std::fabs(polyArea2), 1e-9 * std::max(1.0, std::fabs(polyArea2)));
    // A point equal to its predecessor may stay unused, since the facets can refer to the earlier
    // index instead.
    for (int i = 0; i < vertices; ++i)
        EXPECT_TRUE(used.count(i) == 1 || (i > 0 && pts[i] == pts[i - 1])) << "vertex " << i << " used";
    for (std::size_t i = 0; i < r.facets.size(); ++i) {
        const FacetRecord& f = r.facets[i];
        const P2 a[3] = {flat[f.k1], flat[f.k2], flat[f.k3]};
        // Starting at i + 1 compares each pair once and never a facet with itself.
        for (std::size_t j = i + 1; j < r.facets.size(); ++j) {
            const FacetRecord& g = r.facets[j];
            const P2 b[3] = {flat[g.k1], flat[g.k2], flat[g.k3]};
            EXPECT_FALSE(Overlap(a, b)) << "facets " << i << " and " << j;
        }
    }
}

// Reversing the order flips the winding and also changes which vertex comes first.
std::vector<Pt3D> Reversed(const std::vector<Pt3D>& v) {
    return std::vector<Pt3D>(v.rbegin(), v.rend());
}
// The outline must not be empty, because front() is read. Taking it by value leaves the caller's
// open outline unchanged.
std::vector<Pt3D> Closed(std::vector<Pt3D> v) {
    v.push_back(v.front());
    return v;
}

const Pt3D kZ(0, 0, 1);

// An open outline in the plane z = 0; the tests close, reverse or move it themselves.
struct Shape {
    const char* name;
    std::vector<Pt3D> pts;
};

// The windings are mixed: the triangle and the star run clockwise, the others counter-clockwise.
// The collinear midpoints still count as vertices, so that square has 6 points and must give 4
// facets, none of them flat.
std::vector<Shape> Shapes() {
    return {
        {"triangle", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}},
        {"convex hexagon", {{2, 0, 0}, {1, 1.7, 0}, {-1, 1.7, 0}, {-2, 0, 0}, {-1, -1.7, 0}, {1, -1.7, 0}}},
        {"L", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}},
        {"U", {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}}},
        {"arrow", {{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {1, 2, 0}}},
        {"star",
         {{0, 3, 0},
          {0.7, 1, 0},
          {3, 1, 0},
          {1.2, -0.4, 0},
          {2, -3, 0},
          {0, -1.2, 0},
          {-2, -3, 0},
          {-1.2, -0.4, 0},
          {-3, 1, 0},
          {-0.7, 1, 0}}},
        {"square with collinear midpoints",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {0, 2, 0}}},
        {"comb",
         {{0, 0, 0},
          {5, 0, 0},
          {5, 2, 0},
          {4, 2, 0},
          {4, 1, 0},
          {3, 1, 0},
          {3, 2, 0},
          {2, 2, 0},
          {2, 1, 0},
          {1, 1, 0},
          {1, 2, 0},
          {0, 2, 0}}},
    };
}

TEST(GeomTriangulate, ShapesInBothWindingsOpenAndClosed) {
    for (const Shape& s : Shapes()) {
        ExpectSound(s.pts, kZ, std::string(s.name) + " as given");
        ExpectSound(Reversed(s.pts), kZ, std::string(s.name) + " reversed");
        ExpectSound(Closed(s.pts), kZ, std::string(s.name) + " closed");
        ExpectSound(Closed(Reversed(s.pts)), kZ, std::string(s.name) + " reversed, closed");
        // The same shape given with the opposite normal is the same polygon.
        ExpectSound(s.pts, Pt3D(0, 0, -1), std::string(s.name) + " normal -z");
    }
}

TEST(GeomTriangulate, OtherPrincipalPlanesAndAZeroNormal) {
    for (const Shape& s : Shapes()) {
        std::vector<Pt3D> yz, xz;
        for (const Pt3D& p : s.pts) {
            yz.push_back(Pt3D(4, p.x, p.y));
            // The shear has determinant 1, so areas are kept while the angles change.
            xz.push_back(Pt3D(p.x + 0.3 * p.y, -2, p.y));  // sheared, still flat
        }
        ExpectSound(yz, Pt3D(1, 0, 0), std::string(s.name) + " in YZ");
        ExpectSound(xz, Pt3D(0, 1, 0), std::string(s.name) + " in XZ");
        // The triangulator gets no direction here, so kZ is passed separately to tell the checks
        // which plane to project to.
        ExpectSound(s.pts, Pt3D(0, 0, 0), std::string(s.name) + " zero normal", &kZ);
        std::vector<Pt3D> far;
        for (const Pt3D& p : s.pts)
            far.push_back(p + Pt3D(2e5, -3e5, 7));
        ExpectSound(far, kZ, std::string(s.name) + " far from the origin");
    }
}

TEST(GeomTriangulate, ClosedTriangleGivesOneFacetEitherWay) {
    const std::vector<Pt3D> cw = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    // The starting corner and the direction are left open by comparing a set; index 3, the closing
    // point, must not appear in it.
    for (const auto& pts : {cw, Reversed(cw)}) {
        const Result r = Triangulate(pts, kZ);
        EXPECT_EQ(r.answer, GEOM_TRI_COMPLETE);
        ASSERT_EQ(r.facets.size(), 1u);
        const std::set<int> corners = {r.facets[0].k1, r.facets[0].k2, r.facets[0].k3};
        EXPECT_EQ(corners, (std::set<int>{0, 1, 2}));
    }
}

TEST(GeomTriangulate, BridgedOutlineWithHole) {
    std::vector<Pt3D> outer = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    std::vector<Pt3D> hole = {{3, 3, 0}, {3, 6, 0}, {7, 6, 0}, {7, 3, 0}, {3, 3, 0}};
    int n = 0;
    Pt3D* bridged = nullptr;
    // Both loops are passed closed, 5 points each, and wind in opposite directions: the outer one
    // counter-clockwise, the hole clockwise.
    ASSERT_TRUE(GEOM_BridgeOutlines(5, outer.data(), 5, hole.data(), &n, &bridged));
    const std::vector<Pt3D> pts(bridged, bridged + n);
    MEM_Free(bridged);
    const Result r = Triangulate(pts, kZ);
    ASSERT_EQ(r.answer, GEOM_TRI_COMPLETE);
    double sum = 0;
    for (const FacetRecord& f : r.facets) {
        sum += GEOM_TriangleArea(pts[f.k1], pts[f.k2], pts[f.k3]);
        // No facet covers the hole.
        const Pt3D c = (pts[f.k1] + pts[f.k2] + pts[f.k3]) * (1.0 / 3);
        EXPECT_FALSE(c.x > 3 && c.x < 7 && c.y > 3 && c.y < 6) << c.x << "," << c.y;
    }
    // The outer square has 100 and the hole 4 x 3 = 12, so the facets must add up to 88.
    EXPECT_NEAR(sum, 100 - 12, 1e-9);
}

// Calls the library directly, because Triangulate would hide whether an array was handed over. A
// partial result is allowed, but its indices must still be valid.
TEST(GeomTriangulate, IncompleteIsReported) {
    struct Case {
        const char* what;
        std::vector<Pt3D> pts;
    } cases[] = {
        {"collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
        {"two points", {{0, 0, 0}, {1, 0, 0}}},
        {"one point repeated", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}},
        {"bow tie", {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}},
        {"self-crossing", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {1, -1, 0}, {0, 4, 0}}},
    };
    for (const Case& c : cases) {
        FacetRecord* f = nullptr;
        int n = -1;
        const int answer = GEOM_TriangulatePolygon(c.pts.data(), static_cast<int>(c.pts.size()), kZ, &f, &n);
        EXPECT_EQ(answer, GEOM_TRI_INCOMPLETE) << c.what;
        EXPECT_NE(f, nullptr) << c.what << ": the array is always handed over";
        for (int i = 0; i < n; ++i) {
            for (int k : {f[i].k1, f[i].k2, f[i].k3}) {
                EXPECT_GE(k, 0);
                EXPECT_LT(k, static_cast<int>(c.pts.size()));
            }
        }
        MEM_Free(f);
    }
    // No points at all: still an array, still incomplete.
    const Pt3D one(0, 0, 0);
    FacetRecord* f = nullptr;
    int n = -1;
    // A valid pointer with a count of zero is merely incomplete and still yields an array to free,
    // unlike the null pointer further down.
    EXPECT_EQ(GEOM_TriangulatePolygon(&one, 0, kZ, &f, &n), GEOM_TRI_INCOMPLETE);
    EXPECT_NE(f, nullptr);
    EXPECT_EQ(n, 0);
    MEM_Free(f);
    // Both outputs start with junk so that the checks prove the failing call clears them. The fake
    // pointer is never read or freed.
    f = reinterpret_cast<FacetRecord*>(1);
    n = 5;
    EXPECT_EQ(GEOM_TriangulatePolygon(nullptr, 3, kZ, &f, &n), GEOM_TRI_FAILED);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(n, 0);
}

TEST(GeomTriangulate, RandomStarShapedOutlinesWithCollinearPoints) {
    // Outlines around the origin at even angles with whole-number radii (runs
    // of equal radii make convex stretches), some edges split at their exact
    // midpoints (straight angles), in both windings. The generator's raw output
    // is fixed by the standard, so the cases are the same everywhere.
    std::mt19937 rng(2024);
    for (int round = 0; round < 150; ++round) {
        // Gives 3 to 32 corners. Plain remainders keep the sequence identical across libraries,
        // which std::uniform_int_distribution does not promise. Adding, dropping or reordering a
        // draw changes all later outlines.
        const int n = 3 + static_cast<int>(rng() % 30);
        std::vector<Pt3D> pts;
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * M_PI * i / n;
            const double r = 1.0 + static_cast<double>(rng() % 9);
            pts.push_back(Pt3D(r * std::cos(a), r * std::sin(a), 0));
        }
        std::vector<Pt3D> split;
        for (int i = 0; i < n; ++i) {
            split.push_back(pts[i]);
            // One draw per edge, with the index wrapping so that the last edge can be split too.
            if (rng() % 3 == 0)
                split.push_back((pts[i] + pts[(i + 1) % n]) * 0.5);
        }
        const std::string name = "round " + std::to_string(round);
        ExpectSound(split, kZ, name);
        ExpectSound(Closed(Reversed(split)), kZ, name + " reversed, closed");
        if (::testing::Test::HasFailure())
            return;  // the first failing outline says enough
    }
}

TEST(GeomTriangulate, LargeStarsStayComplete) {
    // Star outlines with many reflex vertices; the facet array grows with them.
    for (int spikes : {50, 500, 2000}) {
        std::vector<Pt3D> pts;
        for (int i = 0; i < 2 * spikes; ++i) {
            const double a = M_PI * i / spikes;
            // Tips lie at 100 and the notches between 50 and 70, so each odd point is a reflex
            // vertex.
            const double r = (i % 2 == 0) ? 100.0 : 60.0 + 10.0 * std::sin(i * 0.37);
            pts.push_back(Pt3D(r * std::cos(a), r * std::sin(a), 0));
        }
        const Result r = Triangulate(pts, kZ);
        ASSERT_EQ(r.answer, GEOM_TRI_COMPLETE) << spikes;
        EXPECT_EQ(r.facets.size(), pts.size() - 2);
        double sum = 0;
        for (const FacetRecord& f : r.facets)
            sum += GEOM_TriangleArea(pts[f.k1], pts[f.k2], pts[f.k3]);
        // Receives the centroid, which is not examined; only the area serves as an independent
        // reference.
        Pt3D c;
        EXPECT_NEAR(sum,
                    std::fabs(GEOM_OutlineAreaCentroid(pts.data(), &kZ, static_cast<int>(pts.size()), &c)),
                    1e-6);
    }
}

}  // namespace
