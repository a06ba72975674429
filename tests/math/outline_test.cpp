// Planar outlines: normals, triangle tests, point in polygon (the L's notch,
// rays through vertices), area and centroid of known shapes in both windings
// and off the XY plane, orientation about a reference normal, and the bridge
// of an outline and a hole.
#include "modeling/math/outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeling/base/mem.h"
#include "modeling/math/geom_context.h"
#include "modeling/math/geom_entity.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/xform_build.h"
#include "tests/math/expect_point.h"

namespace {

using torvex::test::ExpectPt;

// The tolerance of this suite's point checks.
constexpr double kNear = 1e-9;

// Works on its own copy, so the caller's outline keeps its order. Walking the points backwards
// flips the winding, and an outline whose last point repeats its first stays closed.
std::vector<Pt3D> Reversed(std::vector<Pt3D> v) {
    return std::vector<Pt3D>(v.rbegin(), v.rend());
}

const Pt3D kUp(0, 0, 1);

TEST(GeomPolylineNormal, Table) {
    Pt3D n(7, 7, 7);
    const Pt3D collinear[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_FALSE(GEOM_PolylineNormal(collinear, 3, &n));
    const Pt3D turn[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    ASSERT_TRUE(GEOM_PolylineNormal(turn, 3, &n));
    ExpectPt(n, kUp, kNear);
    // The repeated first point makes a zero-length edge, which has no direction; the normal has to
    // come from the edges after it.
    const Pt3D zeroEdge[] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    ASSERT_TRUE(GEOM_PolylineNormal(zeroEdge, 4, &n));
    ExpectPt(n, kUp, kNear);
    n.Set(7, 7, 7);
    EXPECT_FALSE(GEOM_PolylineNormal(turn, 2, &n));
    ExpectPt(n, Pt3D(7, 7, 7), kNear);
}

TEST(GeomTriangle, AreasAndPointTests) {
    const Pt3D a(0, 0, 0), b(2, 0, 0), c(0, 2, 0);
    EXPECT_NEAR(GEOM_TriangleArea(a, b, c), 2, 1e-12);
    // a, b, c run counter-clockwise seen from +z and give -2; swapping b and c gives +2. This is
    // the sign rule of GEOM_OutlineAreaCentroid too.
    EXPECT_NEAR(GEOM_TriangleAreaXY(a, b, c), -2, 1e-12);
    EXPECT_NEAR(GEOM_TriangleAreaXY(a, c, b), 2, 1e-12);
    const Pt3D mids[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const Pt3D& m : mids) {
        EXPECT_EQ(GEOM_PointInTriangleXY(m, a, b, c), GEOM_ON_EDGE);
        EXPECT_EQ(GEOM_PointInTriangle(m, a, b, c), GEOM_ON_EDGE);
    }
    EXPECT_EQ(GEOM_PointInTriangle(b, a, b, c), GEOM_OUTSIDE) << "a corner is not strictly inside an edge";
    EXPECT_EQ(GEOM_PointInTriangle(Pt3D(0.5, 0.5, 0), a, b, c), GEOM_INSIDE);
    EXPECT_EQ(GEOM_PointInTriangleXY(Pt3D(0.5, 0.5, 9), a, b, c), GEOM_INSIDE);
    EXPECT_EQ(GEOM_PointInTriangle(Pt3D(1.5, 1.5, 0), a, b, c), GEOM_OUTSIDE);
    EXPECT_EQ(GEOM_PointInTriangleXY(Pt3D(3, 0.1, 0), a, b, c), GEOM_OUTSIDE);
    EXPECT_EQ(GEOM_PointInTriangle(Pt3D(0.5, 0.5, 0), a, b, Pt3D(4, 0, 0)), GEOM_OUTSIDE) << "degenerate";
}

// The expected answer holds for both windings, since the loop runs each case on an outline and on
// its reverse.
struct PipCase {
    const char* what;
    Pt3D p;
    bool inside;
};

TEST(GeomPointInPolygon, LShapeAndRaysThroughVertices) {
    const std::vector<Pt3D> L = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    // A V notch from the top: its bottom vertex (3, 2) lies on rays at y = 2.
    const std::vector<Pt3D> V = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {3, 2, 0}, {2, 4, 0}, {0, 4, 0}};
    // At y = 1 a ray towards +x meets corners (1, 1) and (2, 1) and runs along the side joining
    // them; counting a corner twice would flip the parity. The offset 1e-9 keeps the last point
    // just under the top side, as y = 2 would put it on the boundary.
    const PipCase lCases[] = {
        {"notch", {1.5, 1.5, 0}, false},
        {"foot", {1.5, 0.5, 0}, true},
        {"stem", {0.5, 1.5, 0}, true},
        {"right of x range", {2.5, 0.5, 0}, false},
        {"ray through (2, 1)", {0.5, 1, 0}, true},
        {"ray through (1, 2)", {0.5, 2 - 1e-9, 0}, true},
    };
    // Both sides meeting at (3, 2) rise from it, so a crossing rule has to count both or neither:
    // 1 or 3 crossings in all keep (1, 2) inside. At y = 2.5 the notch spans x = 2.75 to 3.25,
    // which leaves (3.5, 2.5) in the solid part.
    const PipCase vCases[] = {
        {"ray grazes the V's bottom", {1, 2, 0}, true},
        {"beside the V", {3.5, 2.5, 0}, true},
        {"inside the V's notch", {3, 3, 0}, false},
        {"ray through the corner (4, 4)", {1, 4 - 1e-9, 0}, true},
    };
    for (bool reverse : {false, true}) {
        const auto l = reverse ? Reversed(L) : L;
        const auto v = reverse ? Reversed(V) : V;
        for (const PipCase& c : lCases)
            EXPECT_EQ(GEOM_PointInPolygon(c.p, &kUp, l.data(), 6), c.inside)
                << c.what << " reversed " << reverse;
        for (const PipCase& c : vCases)
            EXPECT_EQ(GEOM_PointInPolygon(c.p, &kUp, v.data(), 6), c.inside)
                << c.what << " reversed " << reverse;
    }
    const Pt3D square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_TRUE(GEOM_PointInPolygon(Pt3D(0.5, 0.5, 0), &kUp, square, 4));
    EXPECT_FALSE(GEOM_PointInPolygon(Pt3D(2, 0.5, 0), &kUp, square, 4));
    const Pt3D zero(0, 0, 0);
    EXPECT_FALSE(GEOM_PointInPolygon(Pt3D(0.5, 0.5, 0), &zero, square, 4)) << "a zero normal has no plane";
}

// A view looking along -y: world z is the view's y.
class SideView : public GeomContext {
  public:
    // Turning by -90 degrees about x carries world z onto view y. Both overrides use this one
    // matrix and so agree.
    SideView() { Matrix3D_RotationAboutAxis(Pt3D(), Pt3D(1, 0, 0), -90, &M); }
    Matrix3D ViewMatrix() const override { return M; }
    void WorldToViewPoints(Pt3D* p, int count) const override { Pt3D_TransformArray(count, p, M); }
    Matrix3D M;
};

TEST(GeomPointInPolygon, WithoutANormalTheViewDecides) {
    SideView view;
    GEOM_SetContext(&view);
    // The wall stands in the world plane y = 0 and is a mere line in world XY; turned by the view
    // it becomes a unit square.
    const Pt3D wall[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    EXPECT_TRUE(GEOM_PointInPolygon(Pt3D(0.5, 0.5, 0), nullptr, wall, 4)) << "p is in view coordinates";
    EXPECT_FALSE(GEOM_PointInPolygon(Pt3D(0.5, 1.5, 0), nullptr, wall, 4));
    Pt3D r[5];
    // The corner (2, 0, 3) becomes (2, 3) in the view, and the results stay in view coordinates.
    // The fifth point closes the rectangle.
    ASSERT_TRUE(GEOM_ViewRectangle(Pt3D(0, 0, 0), Pt3D(2, 0, 3), r));
    ExpectPt(r[1], Pt3D(0, 3, 0), kNear);
    ExpectPt(r[2], Pt3D(2, 3, 0), kNear);
    ExpectPt(r[3], Pt3D(2, 0, 0), kNear);
    ExpectPt(r[4], r[0], kNear);
    // The context points at a local object, so it has to be cleared before view goes out of scope,
    // or later tests would call into a destroyed view.
    GEOM_SetContext(nullptr);
}

TEST(GeomPointInPolygon, ManyCrossingsAreAllCounted) {
    // A comb with six teeth: a ray from the left crosses twelve edges.
    std::vector<Pt3D> comb = {{0, 0, 0}};
    // Tooth i fills x from 2i to 2i + 1 up to y = 2; the gap after it has its floor at y = 1. At y
    // = 1.5 the upright sides stand at x = 0 to 11, so a ray towards +x crosses 11 of them from
    // 0.1 (odd, inside), 10 from 1.5 (even, outside) and 1 from 10.5 (inside).
    for (int i = 0; i < 6; ++i) {
        comb.push_back(Pt3D(2 * i + 0.0, 2, 0));
        comb.push_back(Pt3D(2 * i + 1.0, 2, 0));
        comb.push_back(Pt3D(2 * i + 1.0, 1, 0));
        comb.push_back(Pt3D(2 * i + 2.0, 1, 0));
    }
    comb.push_back(Pt3D(12, 0, 0));
    const int n = static_cast<int>(comb.size());
    EXPECT_TRUE(GEOM_PointInPolygon(Pt3D(0.1, 1.5, 0), &kUp, comb.data(), n));
    EXPECT_FALSE(GEOM_PointInPolygon(Pt3D(1.5, 1.5, 0), &kUp, comb.data(), n));
    EXPECT_TRUE(GEOM_PointInPolygon(Pt3D(10.5, 1.5, 0), &kUp, comb.data(), n));
}

TEST(GeomOutlineAreaCentroid, KnownShapes) {
    const std::vector<Pt3D> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Pt3D c;
    EXPECT_NEAR(GEOM_OutlineAreaCentroid(square.data(), &kUp, 4, &c), -1, 1e-12);
    ExpectPt(c, Pt3D(0.5, 0.5, 0), kNear);
    const std::vector<Pt3D> tri = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    EXPECT_NEAR(GEOM_OutlineAreaCentroid(tri.data(), &kUp, 3, &c), -0.5, 1e-12);
    ExpectPt(c, Pt3D(2.0 / 3, 1.0 / 3, 0), kNear);
    // The L (area 3, centroid (5/6, 5/6)), closed, in both windings with no normal given.
    std::vector<Pt3D> L = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 0, 0}};
    // The count of 7 includes the closing point, whose extra zero-length side adds nothing.
    // Without a normal the sign still differs between L and its reverse, so the default direction
    // cannot come from the outline's own winding.
    EXPECT_NEAR(GEOM_OutlineAreaCentroid(L.data(), nullptr, 7, &c), -3, 1e-12);
    ExpectPt(c, Pt3D(5.0 / 6, 5.0 / 6, 0), kNear);
    const auto R = Reversed(L);
    EXPECT_NEAR(GEOM_OutlineAreaCentroid(R.data(), nullptr, 7, &c), 3, 1e-12)
        << "the sign follows the winding";
    ExpectPt(c, Pt3D(5.0 / 6, 5.0 / 6, 0), kNear);
    // Degenerate: a zero normal or collinear points give 0 and leave the centroid.
    c.Set(9, 9, 9);
    const Pt3D zero(0, 0, 0);
    EXPECT_EQ(GEOM_OutlineAreaCentroid(square.data(), &zero, 4, &c), 0);
    const Pt3D line[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(GEOM_OutlineAreaCentroid(line, nullptr, 3, &c), 0);
    ExpectPt(c, Pt3D(9, 9, 9), kNear);
}

TEST(GeomOutlineAreaCentroid, LargeOutlinesHaveNoSizeLimit) {
    // 10,000 points on a circle of radius 3 about (1, 2): well past any fixed buffer.
    const int n = 10000;
    std::vector<Pt3D> circle;
    for (int i = 0; i < n; ++i)
        circle.push_back(Pt3D(1 + 3 * std::cos(2 * M_PI * i / n), 2 + 3 * std::sin(2 * M_PI * i / n), 0));
    Pt3D c;
    // The inscribed polygon falls short of the full circle's 9 pi by about 2e-6, which the 1e-5
    // tolerance has to admit.
    EXPECT_NEAR(GEOM_OutlineAreaCentroid(circle.data(), &kUp, n, &c), -9 * M_PI, 1e-5);
    ExpectPt(c, Pt3D(1, 2, 0), 1e-9);
    EXPECT_TRUE(GEOM_PointInPolygon(Pt3D(1, 2, 0), &kUp, circle.data(), n));
    // Inside the circle's bounding square, but about 4.1 from the centre, beyond the radius 3.
    EXPECT_FALSE(GEOM_PointInPolygon(Pt3D(3.9, 4.9, 0), &kUp, circle.data(), n));
}

TEST(GeomOutlineAreaCentroid, OffTheXYPlane) {
    // The unit square turned into a plane with normal (1, 1, 1) and moved.
    Matrix3D M;
    Matrix3D_RotationAboutAxis(Pt3D(), Pt3D(1, -1, 0), 54.735610317245346, &M);
    M.Translate(3, -2, 5);
    std::vector<Pt3D> sq = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    Pt3D_TransformArray(4, sq.data(), M);
    Pt3D n;
    ASSERT_TRUE(GEOM_PolylineNormal(sq.data(), 4, &n));
    Pt3D c, want(1, 1, 0);
    // want is input and output at once, so the call must read the whole point before it writes.
    // Corners and expected centroid go through the same matrix.
    Matrix3D_TransformPoint(&want, want, M);
    EXPECT_NEAR(GEOM_OutlineAreaCentroid(sq.data(), &n, 4, &c), -4, 1e-9);
    ExpectPt(c, want, kNear);
    // Seen about the opposite normal the same outline runs clockwise.
    const Pt3D down = -n;
    EXPECT_NEAR(GEOM_OutlineAreaCentroid(sq.data(), &down, 4, &c), 4, 1e-9);
    ExpectPt(c, want, kNear);
}

TEST(GeomOrientOutline, ReferenceNormalDecides) {
    const std::vector<Pt3D> ccw = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};
    for (bool startReversed : {false, true}) {
        auto pts = startReversed ? Reversed(ccw) : ccw;
        // Flag 1 asks for clockwise about the reference, +z when none is given, whichever way the
        // outline ran before. The count 5 includes the closing point.
        GEOM_OrientOutline(5, pts.data(), 1);
        Pt3D c;
        EXPECT_GT(GEOM_OutlineAreaCentroid(pts.data(), &kUp, 5, &c), 0) << "clockwise about +z";
        GEOM_OrientOutline(5, pts.data(), 0);
        EXPECT_LT(GEOM_OutlineAreaCentroid(pts.data(), &kUp, 5, &c), 0) << "counter-clockwise about +z";
        // About a reference of -z, "positive" is the other way round.
        const Pt3D down(0, 0, -1);
        // After the previous call the outline is counter-clockwise about +z, which is already
        // clockwise about -z, so nothing has to change; ignoring the reference would reverse it
        // and turn the area positive.
        GEOM_OrientOutline(5, pts.data(), 1, &down);
        EXPECT_LT(GEOM_OutlineAreaCentroid(pts.data(), &kUp, 5, &c), 0);
    }
    // A vertical outline (its plane holds +z) is still oriented consistently.
    std::vector<Pt3D> wall = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}};
    // The wall's normal lies along x and its dot product with +z is 0, so that sign cannot choose
    // an order. The return value tells whether the points were reversed, and a second call must
    // find nothing to do.
    const bool first = GEOM_OrientOutline(4, wall.data(), 1);
    EXPECT_FALSE(GEOM_OrientOutline(4, wall.data(), 1))
        << "oriented already (first call reversed: " << first << ")";
}

TEST(GeomBridgeOutlines, SquareWithSquareHole) {
    // The outer square runs clockwise about +z and the hole counter-clockwise. Their signed areas,
    // +100 and -4, give the 96 expected below, since the bridge is walked both ways and adds no
    // area.
    std::vector<Pt3D> outer = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}};
    std::vector<Pt3D> hole = {{2, 3, 0}, {4, 3, 0}, {4, 5, 0}, {2, 5, 0}, {2, 3, 0}};
    int n = 0;
    Pt3D* out = nullptr;
    ASSERT_TRUE(GEOM_BridgeOutlines(5, outer.data(), 5, hole.data(), &n, &out));
    ASSERT_EQ(n, 5 + 5 + 2);
    // The nearest foot: from hole corner (2, 3) or (2, 5) to the left side x = 0.
    ExpectPt(out[0], out[n - 1], kNear);
    EXPECT_NEAR(out[0].x, 0, 1e-12);
    // The bridged outline encloses the square's area less the hole's.
    Pt3D c;
    EXPECT_NEAR(GEOM_OutlineAreaCentroid(out, &kUp, n, &c), 100 - 4, 1e-9);
    // Every outer and hole corner is on it.
    for (const Pt3D& p : outer) {
        bool on = false;
        for (int i = 0; i < n; ++i)
            on = on || out[i] == p;
        EXPECT_TRUE(on) << p.x << "," << p.y;
    }
    // The array belongs to the caller. It is released here because the failing call below
    // overwrites out.
    MEM_Free(out);

    // A hole with no foot on any outer segment: failure, not a bridge to (0, 0, 0).
    std::vector<Pt3D> tiny = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}};
    std::vector<Pt3D> far = {{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 5, 0}};
    // Every hole point projects beyond the ends of every side of the tiny triangle.
    EXPECT_FALSE(GEOM_BridgeOutlines(4, tiny.data(), 4, far.data(), &n, &out));
    // out still held the freed address and n the value 12 before the call, so null and 0 show that
    // failure resets both outputs.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(n, 0);
}

// A curve fake sampled along a circle, counter-clockwise or clockwise.
struct ArcCurve : GeomEntity {
    double from, to;
    ArcCurve(double a, double b) : from(a), to(b) {}
    int Type() const override { return 11; }
    int Category() const override { return GEOM_CATEGORY_CURVE; }
    bool Evaluate(double t, Pt3D* out) const override {
        // t from 0 to 1 moves evenly from one angle to the other: ArcCurve(0, M_PI) at 0.5 gives
        // (0, 1, 0). With from greater than to the arc runs clockwise.
        const double a = from + (to - from) * t;
        out->Set(std::cos(a), std::sin(a), 0);
        return true;
    }
};

TEST(GeomCurvesPlaneNormal, SignFollowsTheWinding) {
    const ArcCurve ccw1(0, M_PI), ccw2(M_PI, 2 * M_PI);
    const GeomEntity* ccw[] = {&ccw1, &ccw2};
    Pt3D n;
    ASSERT_TRUE(GEOM_CurvesPlaneNormal(ccw, 2, &n));
    EXPECT_NEAR(n.z, 1, 1e-12);
    const ArcCurve cw1(2 * M_PI, M_PI), cw2(M_PI, 0);
    const GeomEntity* cw[] = {&cw1, &cw2};
    ASSERT_TRUE(GEOM_CurvesPlaneNormal(cw, 2, &n));
    EXPECT_NEAR(n.z, -1, 1e-12);

    // The stored normal's length of 2 tells the two callers apart: GEOM_CurvesPlaneNormal hands it
    // back as it is, CURVE_GetPlaneNormal scales it to 1.
    struct Poly : GeomEntity {
        int Type() const override { return GEOM_ENT_POLYGON; }
        bool StoredNormal(Pt3D* n) const override {
            n->Set(0, 2, 0);
            return true;
        }
    } poly;
    const GeomEntity* mixed[] = {&ccw1, &poly};
    ASSERT_TRUE(GEOM_CurvesPlaneNormal(mixed, 2, &n));
    ExpectPt(n, Pt3D(0, 2, 0), kNear);  // the polygon decides
    EXPECT_EQ(CURVE_GetPlaneNormal(&poly, &n), 1);
    ExpectPt(n, Pt3D(0, 1, 0), kNear);  // normalised
}

TEST(GeomCurveGetPlaneNormal, ByKind) {
    // The curve's own plane call returns 2 and a normal of length 3; the code must come through
    // unchanged and the normal at unit length.
    struct Curve : GeomEntity {
        int Type() const override { return 12; }
        int Category() const override { return GEOM_CATEGORY_CURVE; }
        int curve_GetPlane(Pt3D* n) const override {
            n->Set(0, 0, 3);
            return 2;
        }
    } curve;
    struct Surface : GeomEntity {
        int Type() const override { return GEOM_ENT_SURFACE; }
        bool StoredNormal(Pt3D* n) const override {
            n->Set(1, 0, 0);
            return true;
        }
    } surface;
    struct Other : GeomEntity {
        int Type() const override { return 33; }
    } other;
    const ArcCurve half1(0, M_PI), half2(M_PI, 2 * M_PI);
    struct Group : GeomEntity {
        std::vector<const GeomEntity*> members;
        int Type() const override { return GEOM_ENT_GROUP; }
        std::vector<const GeomEntity*> ChainedCurves() const override { return members; }
    } group;
    // half2 ends at (1, 0), where half1 begins, so this order still chains into one
    // counter-clockwise circle.
    group.members = {&half2, &half1};

    Pt3D n;
    EXPECT_EQ(CURVE_GetPlaneNormal(&curve, &n), 2);
    ExpectPt(n, kUp, kNear);
    EXPECT_EQ(CURVE_GetPlaneNormal(&surface, &n), 1) << "no face: the stored normal";
    ExpectPt(n, Pt3D(1, 0, 0), kNear);
    EXPECT_EQ(CURVE_GetPlaneNormal(&other, &n), 1);
    ExpectPt(n, kUp, kNear);
    EXPECT_EQ(CURVE_GetPlaneNormal(&group, &n), 1);
    ExpectPt(n, kUp, kNear);
    EXPECT_EQ(CURVE_GetPlaneNormal(nullptr, &n), 0);
}

}  // namespace
