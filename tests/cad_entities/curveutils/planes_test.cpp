// Planes of curves: curve_GetPlane and its fall-backs, planarity, straightness,
// coplanarity and lists in one plane.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curveutils/curve_planes.h"
#include "tests/cad_entities/curveutils/curveutils_fixture.h"

namespace torvex::test {
namespace {

class PlanesTest : public CurveUtilFixture {
  protected:
    ACurveClass* Helix() {
        auto* helix = Keep(new ACurveClass());
        helix->SetSubType(ACURVE_HELIX);
        const Pt3D axis[2] = {{0, 0, 0}, {0, 0, 6}};
        helix->AssignPts(axis, 2);
        helix->Data().r[0] = 1;
        helix->Data().r[1] = 4;
        helix->Data().r[3] = 6;
        helix->Data().s1 = 1;
        // An EXPECT rather than an ASSERT, because gtest's fatal assertions return without a value
        // and this helper has to return a pointer.
        EXPECT_EQ(helix->Update(), 1);
        return helix;
    }
};

TEST_F(PlanesTest, GetPlaneByKindAndItsFallBacks) {
    Pt3D n, p;
    // A two-point line: the work plane (none active: +z) stands in.
    EXPECT_EQ(curve_GetPlane(Line({{0, 0, 0}, {1, 1, 0}}), &n, &p), 2);
    ExpectNearPt(n, Pt3D(0, 0, 1));
    // A polyline whose first three points are collinear: the polyline's normal.
    EXPECT_EQ(curve_GetPlane(Line({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}}), &n, &p), 1);
    // The fourth point leaves the x axis along z, so the points span the plane y = 0 and the
    // normal is +y or -y.
    EXPECT_NEAR(std::abs(n.y), 1.0, 1e-12);
    // A circle with reversed normals.
    CircleClass* arc = Arc({1, 2, 3}, 1.0, 0, 90);
    // Reversal turns the +z normal of this arc to -z, while the point stays at the centre (1, 2,
    // 3).
    arc->SetReverseNormals(1);
    EXPECT_EQ(curve_GetPlane(arc, &n, &p), 1);
    ExpectNearPt(n, Pt3D(0, 0, -1));
    ExpectNearPt(p, Pt3D(1, 2, 3));
    // A free-form curve: from its tangents, the point at the first parameter.
    BSplClass* spline = Spline({{0, 0, 2}, {1, 1, 2}, {2, 0, 2}});
    EXPECT_EQ(curve_GetPlane(spline, &n, &p), 1);
    EXPECT_NEAR(std::abs(n.z), 1.0, 1e-9);
    ExpectNearPt(p, Pt3D(0, 0, 2), 1e-9);
    // A straight B-spline: every tangent pair is parallel, the work plane stands in.
    EXPECT_EQ(curve_GetPlane(Spline({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}), &n, &p), 2);
    // This plane does not contain the curve, which runs along (1, 1, 1), so a result of 2 promises
    // a usable normal only.
    ExpectNearPt(n, Pt3D(0, 0, 1));
    // A point entity, and no curve at all.
    auto* point = Keep(new PointClass(Pt3D(4, 5, 6)));
    EXPECT_EQ(curve_GetPlane(point, &n, &p), 2);
    ExpectNearPt(p, Pt3D(4, 5, 6));
    EXPECT_EQ(curve_GetPlane(nullptr, &n, &p), 0);
}

TEST_F(PlanesTest, PlanarAndStraight) {
    EXPECT_EQ(curve_IsPlanar(Helix()), 0);
    // The answer is 1 although the last vertex stands 5 above the plane z = 0 of the other three.
    EXPECT_EQ(curve_IsPlanar(Line({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 5}})), 1);
    EXPECT_EQ(curve_IsPlanar(Spline({{0, 0, 1}, {1, 1, 1}, {2, 0, 1}, {3, 1, 1}})), 1);
    // The third point alone is lifted to z = 1, which is enough to make the curve non-planar.
    EXPECT_EQ(curve_IsPlanar(Spline({{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 0}})), 0);
    EXPECT_EQ(curve_IsStraight(Spline({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}})), 1);
    EXPECT_EQ(curve_IsStraight(Arc({0, 0, 0}, 1, 0, 90)), 0);
    Pt3D d, m;
    // The direction comes back at unit length, (0, 4, 0) giving (0, 1, 0), and the second output
    // is the midpoint.
    EXPECT_EQ(curve_LineAxis(Line({{0, 0, 0}, {0, 4, 0}}), &d, &m), 1);
    ExpectNearPt(d, Pt3D(0, 1, 0));
    ExpectNearPt(m, Pt3D(0, 2, 0));
    EXPECT_EQ(curve_LineAxis(Arc({0, 0, 0}, 1, 0, 90), &d, &m), 0);
}

TEST_F(PlanesTest, Coplanarity) {
    struct Case {
        const char* name;
        EntData* a;
        EntData* b;
        int expected;
    };
    // The skew pair lies in the planes z = 0 and z = 1 with different directions, so no plane
    // holds both.
    const Case cases[] = {
        {"parallel lines far apart", Line({{0, 0, 0}, {1, 0, 0}}), Line({{0, 100, 50}, {1, 100, 50}}), 1},
        {"meeting lines", Line({{0, 0, 0}, {1, 0, 0}}), Line({{0, 0, 0}, {0, 1, 1}}), 1},
        {"skew lines", Line({{0, 0, 0}, {1, 0, 0}}), Line({{0, 1, 1}, {0, 2, 1}}), 0},
        {"arc and a line in its plane", Arc({0, 0, 0}, 1, 0, 90), Line({{5, 5, 0}, {6, 7, 0}}), 1},
        {"arc and a line above it", Arc({0, 0, 0}, 1, 0, 90), Line({{5, 5, 1}, {6, 7, 1}}), 0},
        {"arcs in parallel planes", Arc({0, 0, 0}, 1, 0, 90), Arc({0, 0, 2}, 1, 0, 90), 0},
        {"arcs in one plane", Arc({0, 0, 0}, 1, 0, 90), Arc({4, 0, 0}, 2, 0, 90), 1},
        {"a helix", Helix(), Line({{0, 0, 0}, {1, 0, 0}}), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(curve_AreCoplanar(c.a, c.b), c.expected) << c.name;
}

TEST_F(PlanesTest, ListInOnePlane) {
    kelList flat =
        ListOf({Line({{0, 0, 0}, {1, 0, 0}}), Arc({3, 0, 0}, 1, 0, 180), Line({{0, 5, 0}, {2, 7, 0}})});
    EXPECT_EQ(curve_ListIsPlanar(&flat, 0), 1);
    LineClass* above = Line({{0, 0, 1}, {1, 0, 1}});
    flat.Add(above);
    // Taken before the failing check, so that the test can show the offending line's pen weight is
    // left as it was.
    const float weight = above->Pen().GetWeight();
    EXPECT_EQ(curve_ListIsPlanar(&flat, 1), 0);
    EXPECT_EQ(above->Pen().GetWeight(), weight);
    kelList withHelix = ListOf({Helix()});
    EXPECT_EQ(curve_ListIsPlanar(&withHelix, 0), 0);
}

}  // namespace
}  // namespace torvex::test
