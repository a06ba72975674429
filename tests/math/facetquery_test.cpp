// Ray, segment and plane queries against a unit-cube facet mesh (quadrilateral
// and triangle forms, double and float vertices), indices outside the arrays,
// the ray-triangle edge cases, tangent points of circles and ellipses in
// tilted planes, the nearest point of an entity's drawn shape through a view,
// and the circle touching three lines.
#include "modeling/math/facetquery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeling/base/mem.h"
#include "modeling/math/geom_context.h"
#include "modeling/math/geom_entity.h"
#include "modeling/math/raytri.h"
#include "tests/math/expect_point.h"

namespace {

using torvex::test::ExpectPt;

// The tolerance of this suite's point checks.
constexpr double kNear = 1e-9;

FacetRecord Quad(int a, int b, int c, int d, int m) {
    return FacetRecord{a, b, c, d, m, m, m, m, 0, nullptr};
}
FacetRecord Tri(int a, int b, int c, int m) {
    return FacetRecord{a, b, c, -1, m, m, m, -1, 0, nullptr};
}

// The unit cube [0, 1]^3: vertex i has x = bit 0, y = bit 1, z = bit 2; one
// normal per face. Faces wind outward.
struct Cube {
    std::vector<Pt3D> v;
    std::vector<DPt3D> vf;
    std::vector<Pt3D> n = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    std::vector<DPt3D> nf;
    std::vector<FacetRecord> quads = {Quad(0, 2, 3, 1, 0), Quad(4, 5, 7, 6, 1), Quad(0, 1, 5, 4, 2),
                                      Quad(2, 6, 7, 3, 3), Quad(0, 4, 6, 2, 4), Quad(1, 3, 7, 5, 5)};
    std::vector<FacetRecord> tris;
    Cube() {
        for (int i = 0; i < 8; ++i) {
            v.push_back(Pt3D(i & 1, (i >> 1) & 1, (i >> 2) & 1));
            vf.push_back(DPt3D(static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1),
                               static_cast<float>((i >> 2) & 1)));
        }
        for (const Pt3D& p : n)
            nf.push_back(DPt3D(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)));
        for (const FacetRecord& q : quads) {
            tris.push_back(Tri(q.k1, q.k2, q.k3, q.m1));
            tris.push_back(Tri(q.k3, q.k4, q.k1, q.m1));
        }
    }
    int nv() const { return 8; }
};

// A pointer position and a view that doubles x; records what is drawn.
class FakeContext : public GeomContext {
  public:
    bool hasPointer = true;
    int16_t px = 0, py = 0;
    double xScale = 1;
    std::vector<Pt3D> drawn;
    bool PointerPosition(int16_t* x, int16_t* y) const override {
        *x = px;
        *y = py;
        return hasPointer;
    }
    void WorldToViewPoints(Pt3D* p, int count) const override {
        for (int i = 0; i < count; ++i)
            p[i].x *= xScale;
    }
    void draw_PolyLine3D(const Pt3D* p, int count, int) override { drawn.insert(drawn.end(), p, p + count); }
};

class FacetContext : public ::testing::Test {
  protected:
    void SetUp() override { GEOM_SetContext(&ctx); }
    void TearDown() override { GEOM_SetContext(nullptr); }
    FakeContext ctx;
    Cube cube;
};

TEST(GeomRayTriangle, EdgeCases) {
    const Pt3D v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Pt3D n[3] = {{0, 0, 1}, {0, 0, 2}, {1, 0, 1}};
    const Pt3D down(0, 0, -1);
    Pt3D off, nrm;
    struct Case {
        const char* what;
        Pt3D origin;
        Pt3D dir;
        double t;
    } cases[] = {
        {"inside", {0.25, 0.25, 2}, down, 2},
        {"through V0", {0, 0, 1}, down, 1},
        {"through V2", {0, 1, 3}, down, 3},
        {"on the edge u + v = 1", {0.5, 0.5, 1}, down, 1},
        {"direction not unit", {0.25, 0.25, 2}, {0, 0, -4}, 0.5},
        {"outside", {0.75, 0.75, 1}, down, -1},
        {"pointing away", {0.25, 0.25, 1}, {0, 0, 1}, -1},
        {"starting in the plane", {0.25, 0.25, 0}, down, -1},
        {"hit at t = 0.0001", {0.25, 0.25, 0.0001}, down, -1},
        {"parallel", {0.25, 0.25, 1}, {1, 0, 0}, -1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GEOM_RayTriangleHit(c.origin, c.dir, v, n, &off, &nrm), c.t, 1e-12) << c.what;
    // At V1 the interpolated normal is N1 normalised; the offset is the hit minus V0.
    ASSERT_NEAR(GEOM_RayTriangleHit(Pt3D(1, 0, 1), down, v, n, &off, &nrm), 1, 1e-12);
    ExpectPt(nrm, Pt3D(0, 0, 1), kNear);
    ExpectPt(off, Pt3D(1, 0, 0), kNear);
    ASSERT_GT(solid_RayTriangle(Pt3D(0, 1, 1), down, v[0], v[1], v[2], n[0], n[1], n[2], &nrm), 0);
    ExpectPt(nrm, Pt3D(std::sqrt(0.5), 0, std::sqrt(0.5)), kNear);
    // A triangle with two equal corners never hits, and leaves zero rows as given.
    const Pt3D flat[3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(GEOM_RayTriangleHit(Pt3D(0.5, 0, 1), down, flat, n, &off, &nrm), GEOM_NO_HIT);
    Pt3D rows[3];
    EXPECT_TRUE(GEOM_TriangleInverseFrame(flat, rows));
    ExpectPt(rows[2], Pt3D(0, 0, 0), kNear);
}

// The tolerances follow the triangle's size and the direction's length: a
// facet of a hundredth of a millimetre (in inches) is hit as a large one is,
// and a long direction vector changes only the parameter's units.
TEST(GeomRayTriangle, SmallFacetsAndLongDirectionsAreHit) {
    const struct {
        const char* what;
        double size;  // the legs of the right triangle
        double directionLength;
        double height;        // the origin above the facet's plane
        double expectedHits;  // 1 hit, 0 none
    } cases[] = {
        {"0.01 mm", 0.01 / 25.4, 1.0, 1.0, 1},
        {"0.01 unit", 0.01, 1.0, 1.0, 1},
        {"0.01 mm seen from far", 0.01 / 25.4, 1.0, 1000.0, 1},
        {"direction 1000 long", 1.0, 1000.0, 1.0, 1},
        {"tiny direction", 1.0, 1e-6, 1.0, 1},
        {"0.01 mm, origin just on its plane", 0.01 / 25.4, 1.0, 1e-9, 0},
    };
    for (const auto& c : cases) {
        const Pt3D v[3] = {{0, 0, 0}, {c.size, 0, 0}, {0, c.size, 0}};
        const Pt3D n[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        const Pt3D origin(c.size / 4, c.size / 4, c.height);
        const Pt3D dir(0, 0, -c.directionLength);
        Pt3D off, nrm;
        const double t = GEOM_RayTriangleHit(origin, dir, v, n, &off, &nrm);
        if (c.expectedHits != 0) {
            EXPECT_NEAR(t, c.height / c.directionLength, 1e-9 * c.height / c.directionLength) << c.what;
            ExpectPt(off, Pt3D(c.size / 4, c.size / 4, 0), c.size * 1e-6);
        } else {
            EXPECT_EQ(t, GEOM_NO_HIT) << c.what;
        }
    }
    // Corners on one line stay degenerate however small the triangle is.
    const Pt3D line[3] = {{0, 0, 0}, {1e-4, 0, 0}, {2e-4, 1e-12, 0}};
    const Pt3D n[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    EXPECT_EQ(GEOM_RayTriangleHit(Pt3D(1e-4, 0, 1), Pt3D(0, 0, -1), line, n, nullptr, nullptr), GEOM_NO_HIT);
}

TEST_F(FacetContext, RayAgainstTheCube) {
    Pt3D hit, nrm;
    // Quadrilaterals with double vertices: the nearest face, its normal.
    ASSERT_TRUE(GEOM_RayFacets(Pt3D(0.3, 0.6, 5), Pt3D(0, 0, -1), GEOM_RAY_ALL, cube.quads.data(),
                               cube.v.data(), 8, cube.n.data(), 6, 6, &hit, &nrm));
    ExpectPt(hit, Pt3D(0.3, 0.6, 1), kNear);
    ExpectPt(nrm, Pt3D(0, 0, 1), kNear);
    // Along the diagonal that splits a quadrilateral, and through a corner.
    ASSERT_TRUE(GEOM_RayFacets(Pt3D(-5, 0.5, 0.5), Pt3D(1, 0, 0), GEOM_RAY_ALL, cube.quads.data(),
                               cube.v.data(), 8, cube.n.data(), 6, 6, &hit, &nrm));
    ExpectPt(hit, Pt3D(0, 0.5, 0.5), kNear);
    ExpectPt(nrm, Pt3D(-1, 0, 0), kNear);
    ASSERT_TRUE(GEOM_RayFacetsFloat(Pt3D(2, 2, 2), Pt3D(-1, -1, -1), GEOM_RAY_ALL, cube.tris.data(),
                                    cube.vf.data(), 8, cube.nf.data(), 6, 12, &hit, &nrm));
    ExpectPt(hit, Pt3D(1, 1, 1), 1e-6);
    // A negative mode answers the first facet hit in record order (the bottom), not the nearest.
    ASSERT_TRUE(GEOM_RayFacets(Pt3D(0.3, 0.6, 5), Pt3D(0, 0, -1), GEOM_RAY_FIRST_HIT, cube.quads.data(),
                               cube.v.data(), 8, cube.n.data(), 6, 6, &hit, &nrm));
    ExpectPt(hit, Pt3D(0.3, 0.6, 0), kNear);
    EXPECT_FALSE(GEOM_RayFacets(Pt3D(2, 2, 5), Pt3D(0, 0, -1), GEOM_RAY_ALL, cube.quads.data(), cube.v.data(),
                                8, cube.n.data(), 6, 6, &hit, &nrm));
}

TEST_F(FacetContext, RayChecksEveryIndexAndTheScreenRectangle) {
    Pt3D hit, nrm;
    std::vector<FacetRecord> f = cube.quads;
    f[1].k3 = 99;  // the top face points outside the vertex array
    f[0].m1 = 40;  // the bottom face names a normal that is not there
    ASSERT_TRUE(GEOM_RayFacets(Pt3D(0.3, 0.6, 5), Pt3D(0, 0, -1), GEOM_RAY_ALL, f.data(), cube.v.data(), 8,
                               cube.n.data(), 6, 6, &hit, &nrm));
    ExpectPt(hit, Pt3D(0.3, 0.6, 0), kNear);  // the broken top face is passed over
    EXPECT_NEAR(std::fabs(nrm.z), 1, 1e-12) << "the bottom's own normal stands in";

    // Screen rectangles: only facets under the pointer count in mode 1.
    int16_t topRect[4] = {10, 20, 10, 20};
    f = cube.quads;
    f[1].rect = topRect;
    ctx.px = 5;
    ctx.py = 15;
    ASSERT_TRUE(GEOM_RayFacets(Pt3D(0.3, 0.6, 5), Pt3D(0, 0, -1), GEOM_RAY_UNDER_POINTER, f.data(),
                               cube.v.data(), 8, cube.n.data(), 6, 6, &hit, &nrm));
    ExpectPt(hit, Pt3D(0.3, 0.6, 0), kNear);
    ctx.px = 20;  // bounds included
    ASSERT_TRUE(GEOM_RayFacets(Pt3D(0.3, 0.6, 5), Pt3D(0, 0, -1), GEOM_RAY_UNDER_POINTER, f.data(),
                               cube.v.data(), 8, cube.n.data(), 6, 6, &hit, &nrm));
    ExpectPt(hit, Pt3D(0.3, 0.6, 1), kNear);
}

TEST(GeomPlaneSection, CubeAndCornerInPlane) {
    const Cube cube;
    Pt3D* out = nullptr;
    int n = 0;
    ASSERT_TRUE(GEOM_PlaneSectionOfFacets(cube.quads.data(), cube.vf.data(), 8, 6, Pt3D(0, 0, 0.5),
                                          Pt3D(0, 0, 2), &out, &n));
    EXPECT_EQ(n, 8) << "one segment per side face";
    double length = 0;
    for (int i = 0; i < n; i += 2) {
        EXPECT_NEAR(out[i].z, 0.5, 1e-9);
        length += std::hypot(out[i + 1].x - out[i].x, out[i + 1].y - out[i].y);
    }
    EXPECT_NEAR(length, 4, 1e-9);
    MEM_Free(out);

    const DPt3D tri[] = {{0, 0, 0}, {1, 1, 0}, {1, -1, 0}};
    const FacetRecord f[] = {Tri(0, 1, 2, 0)};
    ASSERT_TRUE(GEOM_PlaneSectionOfFacets(f, tri, 3, 1, Pt3D(0, 0, 0), Pt3D(0, 1, 0), &out, &n));
    ASSERT_EQ(n, 2);
    ExpectPt(out[0], Pt3D(0, 0, 0), kNear);
    ExpectPt(out[1], Pt3D(1, 0, 0), kNear);
    MEM_Free(out);

    EXPECT_FALSE(GEOM_PlaneSectionOfFacets(f, tri, 3, 1, Pt3D(0, 0, 0), Pt3D(0, 0, 0), &out, &n));
    EXPECT_EQ(out, nullptr);
}

TEST(GeomSegmentFacetHits, ThroughAboveAndBounded) {
    const Cube cube;
    const Pt3D through[2] = {{0.3, 0.6, -1}, {0.3, 0.6, 2}};
    Pt3D hits[4];
    int count = 0;
    ASSERT_TRUE(GEOM_SegmentFacetHits(through, cube.tris.data(), cube.vf.data(), 8, 12, &count, hits, 4));
    ASSERT_EQ(count, 2);
    ExpectPt(hits[0], Pt3D(0.3, 0.6, 0), 1e-6);
    ExpectPt(hits[1], Pt3D(0.3, 0.6, 1), 1e-6);
    count = GEOM_FIRST_HIT_ONLY;
    ASSERT_TRUE(GEOM_SegmentFacetHits(through, cube.quads.data(), cube.vf.data(), 8, 6, &count, hits, 4));
    EXPECT_EQ(count, 1);
    // Room for one hit: the second is not written past the array.
    count = 0;
    ASSERT_TRUE(GEOM_SegmentFacetHits(through, cube.quads.data(), cube.vf.data(), 8, 6, &count, hits, 1));
    EXPECT_EQ(count, 1);
    // Ending inside the cube: only the entry.
    const Pt3D half[2] = {{0.3, 0.6, -1}, {0.3, 0.6, 0.5}};
    count = 0;
    ASSERT_TRUE(GEOM_SegmentFacetHits(half, cube.quads.data(), cube.vf.data(), 8, 6, &count, hits, 4));
    EXPECT_EQ(count, 1);
    // Wholly above the box: false without a facet test, even with facets that would crash.
    const FacetRecord broken[] = {Tri(0, 1, 1000000, 0)};
    const Pt3D above[2] = {{0.5, 0.5, 2}, {0.5, 0.5, 3}};
    count = 0;
    EXPECT_FALSE(GEOM_SegmentFacetHits(above, broken, cube.vf.data(), 8, 1, &count, hits, 4));
    EXPECT_EQ(count, 0);
    const Pt3D across[2] = {{0.5, 0.5, -1}, {0.5, 0.5, 3}};
    EXPECT_FALSE(GEOM_SegmentFacetHits(across, broken, cube.vf.data(), 8, 1, &count, hits, 4));
}

TEST_F(FacetContext, MeshMeshCrossing) {
    // A triangle with one corner inside the cube: two of its edges leave it.
    const DPt3D tri[] = {{0.5, 0.5, 0.5}, {3, 0.5, 0.5}, {0.5, 3, 0.5}};
    const FacetRecord f[] = {Tri(0, 1, 2, 0)};
    Pt3D* out = nullptr;
    int n = 0;
    ASSERT_TRUE(GEOM_FacetMeshIntersections(f, tri, 3, 1, cube.quads.data(), cube.vf.data(), 8, 6, &out, &n));
    ASSERT_EQ(n, 2);
    ExpectPt(out[0], Pt3D(1, 0.5, 0.5), 1e-6);
    ExpectPt(out[1], Pt3D(0.5, 1, 0.5), 1e-6);
    MEM_Free(out);
    EXPECT_EQ(ctx.drawn.size(), 2u);
}

// Checks that t touches the ellipse (centre c, unit axes X and Y, radii a, b) on the line from p.
void ExpectEllipseTangent(const Pt3D& t, const Pt3D& c, const Pt3D& X, const Pt3D& Y, double a, double b,
                          const Pt3D& p) {
    const Pt3D d = t - c;
    const double u = d * X, v = d * Y;
    EXPECT_NEAR(u * u / (a * a) + v * v / (b * b), 1, 1e-9) << "on the ellipse";
    EXPECT_NEAR(d * (X ^ Y), 0, 1e-9) << "in its plane";
    const Pt3D e = t - p;
    EXPECT_NEAR((u / (a * a)) * (e * X) + (v / (b * b)) * (e * Y), 0, 1e-9) << "tangent";
}

TEST(GeomTangentPoints, CircleTable) {
    Pt3D t[2];
    ASSERT_TRUE(GEOM_CircleTangentPoints(Pt3D(0, 0, 1), Pt3D(0, 0, 0), 1, Pt3D(2, 0, 0), t));
    EXPECT_NEAR(t[0].x, 0.5, 1e-12);
    EXPECT_NEAR(t[1].x, 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(t[0].y), std::sqrt(0.75), 1e-12);
    EXPECT_NEAR(t[0].y, -t[1].y, 1e-12);
    EXPECT_FALSE(GEOM_CircleTangentPoints(Pt3D(0, 0, 1), Pt3D(0, 0, 0), 1, Pt3D(0.5, 0, 0), t));
    EXPECT_FALSE(GEOM_CircleTangentPoints(Pt3D(0, 0, 0), Pt3D(0, 0, 0), 1, Pt3D(2, 0, 0), t))
        << "zero normal";
    ASSERT_TRUE(GEOM_CircleTangentPoints(Pt3D(0, 0, 1), Pt3D(0, 0, 0), 1, Pt3D(0, 1, 0), t));
    ExpectPt(t[0], Pt3D(0, 1, 0), kNear);
    ExpectPt(t[1], Pt3D(0, 1, 0), kNear);
    // A circle seen from below, and one in a tilted plane: each point is on the
    // circle and the line from p touches it there.
    const Pt3D normals[] = {{0, 0, -1}, {1, 2, 2}};
    for (const Pt3D& n : normals) {
        Pt3D un = n;
        un.Normalize();
        const Pt3D c(1, -1, 2);
        Pt3D inPlane = Pt3D(0, 1, -1) ^ un;  // a direction in the plane
        if (inPlane.Length() < 1e-9)
            inPlane = Pt3D(1, 0, 0);
        inPlane.Normalize();
        const Pt3D p = c + inPlane * 3;
        ASSERT_TRUE(GEOM_CircleTangentPoints(n, c, 1.5, p, t));
        for (const Pt3D& q : t) {
            EXPECT_NEAR(Pt3D_Distance(q, c), 1.5, 1e-9);
            EXPECT_NEAR((q - c) * (q - p), 0, 1e-9);
            EXPECT_NEAR((q - c) * un, 0, 1e-9);
        }
        EXPECT_GT(Pt3D_Distance(t[0], t[1]), 1);
    }
}

TEST(GeomTangentPoints, Ellipse) {
    Pt3D t[2];
    // p on the ellipse's own x axis has tangents (1, +/-0.866) about the centre.
    const Pt3D c(1, 1, 0);
    ASSERT_TRUE(GEOM_EllipseTangentPoints(Pt3D(0, 0, 1), c, Pt3D(1, 0, 0), 2, 1, Pt3D(5, 1, 0), t));
    for (const Pt3D& q : t)
        ExpectEllipseTangent(q, c, Pt3D(1, 0, 0), Pt3D(0, 1, 0), 2, 1, Pt3D(5, 1, 0));
    EXPECT_NEAR(t[0].x, 2, 1e-9);
    EXPECT_NEAR(std::fabs(t[0].y - 1), std::sqrt(0.75), 1e-9);
    // A tilted plane whose X axis is not the world's.
    Pt3D N(1, 1, 1), X(1, -1, 0);
    N.Normalize();
    X.Normalize();
    const Pt3D Y = N ^ X;
    const Pt3D p = c + X * 1.0 + Y * 3.0;
    ASSERT_TRUE(GEOM_EllipseTangentPoints(N, c, X, 2, 1, p, t));
    for (const Pt3D& q : t)
        ExpectEllipseTangent(q, c, X, Y, 2, 1, p);
    EXPECT_GT(Pt3D_Distance(t[0], t[1]), 0.5);
    EXPECT_FALSE(GEOM_EllipseTangentPoints(N, c, X, 2, 1, c + X * 0.5, t)) << "inside";
    EXPECT_FALSE(GEOM_EllipseTangentPoints(Pt3D(), c, X, 2, 1, p, t)) << "zero normal";
    EXPECT_FALSE(GEOM_EllipseTangentPoints(N, c, N, 2, 1, p, t)) << "X axis along the normal";
}

// Entities for the nearest-point and three-curve searches.
struct LineEntity : GeomEntity {
    std::vector<Pt3D> pts;
    int sub = 0;
    int Type() const override { return GEOM_ENT_LINE; }
    int SubType() const override { return sub; }
    int Category() const override { return GEOM_CATEGORY_CURVE; }
    int NumDefPts() const override { return static_cast<int>(pts.size()); }
    Pt3D DefPt(int i) const override { return pts[static_cast<std::size_t>(i)]; }
    bool ClosestPoint(const Pt3D& p, Pt3D* out) const override {
        Pt3D d = pts[1] - pts[0];
        d.Normalize();
        *out = pts[0] + d * ((p - pts[0]) * d);
        return true;
    }
};

struct DrawnEntity : GeomEntity {
    int type;
    std::vector<DPt3D> drawn;
    Pt3D centre;
    double radius = 0;
    explicit DrawnEntity(int t) : type(t) {}
    int Type() const override { return type; }
    const DPt3D* DrawnPoints(int* count) const override {
        *count = static_cast<int>(drawn.size());
        return drawn.empty() ? nullptr : drawn.data();
    }
    bool CircleData(Pt3D* c, double* r, double* sweep) const override {
        *c = centre;
        *r = radius;
        *sweep = 360;
        return type == GEOM_ENT_CIRCLE;
    }
};

TEST_F(FacetContext, NearestOnEntityThroughTheView) {
    ctx.xScale = 2;
    LineEntity line;
    line.pts = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    Pt3D out;
    // The pick's depth does not matter; the answer is the world point at the same fraction.
    ASSERT_TRUE(GEOM_NearestOnEntity(&line, Pt3D(1, 0.3, 9), &out));
    ExpectPt(out, Pt3D(1, 0, 0), kNear);
    ASSERT_TRUE(GEOM_NearestOnEntity(&line, Pt3D(2.2, 1.5, 0), &out));
    ExpectPt(out, Pt3D(2, 1.5, 0), kNear);
    // Separate segments: 0-1 and 2-3 only; the gap 1-2 is not part of the line.
    line.sub = GEOM_SUBTYPE_LINE_SEGMENTS;
    line.pts = {{0, 0, 0}, {1, 0, 0}, {1, 5, 0}, {2, 5, 0}};
    ASSERT_TRUE(GEOM_NearestOnEntity(&line, Pt3D(1.1, 2, 0), &out));
    ExpectPt(out, Pt3D(1.1, 5, 0), kNear);  // (1, 2, 0) on the gap would be nearer

    // A circle drawn as an octagon: the answer is moved onto the exact circle.
    ctx.xScale = 1;
    DrawnEntity circle(GEOM_ENT_CIRCLE);
    circle.radius = 2;
    for (int i = 0; i <= 8; ++i)
        circle.drawn.push_back(DPt3D(static_cast<float>(2 * std::cos(i * M_PI / 4)),
                                     static_cast<float>(2 * std::sin(i * M_PI / 4)), 0));
    ASSERT_TRUE(GEOM_NearestOnEntity(&circle, Pt3D(3, 1.2, 0), &out));
    EXPECT_NEAR(Pt3D_Distance(out, Pt3D()), 2, 1e-6);

    // A solid's packed runs, the last one claiming more points than there are.
    DrawnEntity solid(GEOM_ENT_SOLID);
    solid.drawn = {{2, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 0, 0}, {9, 0, 0}, {0, 3, 0}, {1, 3, 0}};
    ASSERT_TRUE(GEOM_NearestOnEntity(&solid, Pt3D(0.5, 2.5, 0), &out));
    ExpectPt(out, Pt3D(0.5, 3, 0), kNear);
    DrawnEntity bare(GEOM_ENT_SOLID);
    EXPECT_FALSE(GEOM_NearestOnEntity(&bare, Pt3D(), &out));
}

TEST(GeomCircleTangentToThree, IncircleOfThreeLines) {
    LineEntity a, b, c;
    a.pts = {{0, 0, 0}, {0, 1, 0}};
    b.pts = {{0, 0, 0}, {1, 0, 0}};
    c.pts = {{4, 0, 0}, {0, 4, 0}};
    const GeomEntity* e[3] = {&a, &b, &c};
    Pt3D start[3] = {{0, 1, 0}, {1, 0, 0}, {3, 1, 0}};
    Pt3D centre, touch[3];
    ASSERT_TRUE(GEOM_CircleTangentToThree(e, start, &centre, touch));
    const double r = 4 - 2 * std::sqrt(2.0);
    ExpectPt(centre, Pt3D(r, r, 0), 1e-5);
    for (const Pt3D& t : touch)
        EXPECT_NEAR(Pt3D_Distance(t, centre), r, 1e-5);
    // Collinear starting points or a missing entity: false.
    Pt3D collinear[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_FALSE(GEOM_CircleTangentToThree(e, collinear, &centre, touch));
    const GeomEntity* missing[3] = {&a, nullptr, &c};
    EXPECT_FALSE(GEOM_CircleTangentToThree(missing, start, &centre, touch));
}

}  // namespace
