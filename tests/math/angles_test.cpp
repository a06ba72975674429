// Angles and directions at the edges where the guarded trigonometry decides:
// vertical and zero vectors, the +/-1e-14 push of atan2, half turns about an
// axis, and work-plane angles through an installed work plane and view.
#include "modeling/math/angles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "modeling/math/geom_context.h"

namespace {

// A work plane and view subtype set by the test.
class PlaneContext : public GeomContext {
  public:
    Pt3D xAxis{1, 0, 0};
    Pt3D normal{0, 0, 1};
    int subType = 0;
    Pt3D WorkPlaneXAxis() const override { return xAxis; }
    Pt3D WorkPlaneNormal() const override { return normal; }
    int ViewSubType() const override { return subType; }
};

class WithPlane : public ::testing::Test {
  protected:
    void SetUp() override { GEOM_SetContext(&ctx); }
    void TearDown() override { GEOM_SetContext(nullptr); }
    PlaneContext ctx;
};

TEST(GeomDirectionToAngles, EdgeTable) {
    struct Case {
        Pt3D v;
        double azimuth, elevation;
    } cases[] = {
        {{0, 0, 5}, 0, 90},    {{0, 0, -2}, 0, -90}, {{-1, 0, 0}, 180, 0}, {{0, -2, 0}, 270, 0},
        {{1, -1, 0}, 315, 0},  {{0, 0, 0}, 270, 0},  {{0, 3, 0}, 90, 0},   {{1, 1, std::sqrt(2.0)}, 45, 45},
        {{-1, -1, 0}, 225, 0}, {{-1, 1, 0}, 135, 0},
    };
    for (const Case& c : cases) {
        double a = -1, e = -1;
        GEOM_DirectionToAngles(c.v, &a, &e);
        EXPECT_NEAR(a, c.azimuth, 1e-9) << c.v.x << "," << c.v.y << "," << c.v.z;
        EXPECT_NEAR(e, c.elevation, 1e-9) << c.v.x << "," << c.v.y << "," << c.v.z;
    }
    double e = 7;
    GEOM_DirectionToAngles(Pt3D(1, 0, 0), nullptr, &e);
    EXPECT_EQ(e, 7) << "a null output leaves the other untouched";
}

TEST(GeomAnglesToDirection, QuarterTurnIsTheDoubleCosine) {
    Pt3D d;
    GEOM_AnglesToDirection(&d, 0, 0);
    EXPECT_EQ(d.x, 1.0);
    EXPECT_EQ(d.y, 0.0);
    EXPECT_EQ(d.z, 0.0);
    GEOM_AnglesToDirection(&d, 90, 0);
    EXPECT_EQ(d.x, std::cos(M_PI / 2));
    EXPECT_NE(d.x, 0.0);
    EXPECT_NEAR(d.y, 1.0, 1e-15);
    // Round trip through the spherical angles.
    GEOM_AnglesToDirection(&d, 200, -30);
    double a, e;
    GEOM_DirectionToAngles(d, &a, &e);
    EXPECT_NEAR(a, 200, 1e-9);
    EXPECT_NEAR(e, -30, 1e-9);
}

TEST(GeomAngles, BetweenPlaneAnd360) {
    EXPECT_NEAR(GEOM_AngleBetween(Pt3D(1, 0, 0), Pt3D(0, 3, 0)), 90, 1e-12);
    EXPECT_NEAR(GEOM_AngleBetween(Pt3D(1, 0, 0), Pt3D(-2, 0, 0)), 180, 1e-12);
    EXPECT_NEAR(GEOM_AngleBetween(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), 90, 1e-12) << "zero vector";
    EXPECT_NEAR(GEOM_PlaneAngle(Pt3D(1, 1, 0)), 45, 1e-12);
    EXPECT_NEAR(GEOM_PlaneAngle(Pt3D(0, 1, -1)), -45, 1e-12);
    EXPECT_NEAR(GEOM_PlaneAngle(Pt3D(-1, 0, 1)), 135, 1e-12);

    EXPECT_NEAR(GEOM_Angle360(Pt3D(0, 0, 0), Pt3D(0, -1, 0)), 270, 1e-12);
    const double justBelow = GEOM_Angle360(Pt3D(0, 0, 0), Pt3D(-1, 0, 0));
    EXPECT_LT(justBelow, 180.0);
    EXPECT_NEAR(justBelow, 180, 1e-9);
    const double justAbove = GEOM_Angle360(Pt3D(0, 0, 0), Pt3D(-1, -1e-20, 0));
    EXPECT_GT(justAbove, 180.0);
    EXPECT_NEAR(justAbove, 180, 1e-9);
}

TEST(GeomAngleAbout, Table) {
    const Pt3D o(0, 0, 0), z(0, 0, 1);
    EXPECT_NEAR(GEOM_AngleAbout(Pt3D(0, 1, 0), o, Pt3D(1, 0, 0), z), 270, 1e-9);
    EXPECT_NEAR(GEOM_AngleAbout(Pt3D(1, 0, 0), o, Pt3D(0, 1, 0), z), 90, 1e-9);
    EXPECT_NEAR(GEOM_AngleAbout(Pt3D(1, 0, 0), o, Pt3D(3, 0, 0), z), 0, 1e-9) << "same ray";
    EXPECT_NEAR(GEOM_AngleAbout(Pt3D(1, 0, 0), o, Pt3D(-1, 0, 0), z), 180, 1e-9) << "opposite";
    // About -z the sense flips; the centre need not be the origin.
    EXPECT_NEAR(GEOM_AngleAbout(Pt3D(6, 5, 0), Pt3D(5, 5, 0), Pt3D(5, 6, 0), Pt3D(0, 0, -1)), 270, 1e-9);
}

TEST_F(WithPlane, WorkPlaneAngle) {
    EXPECT_NEAR(GEOM_WorkPlaneAngle(Pt3D(0, 0, 0), Pt3D(0, 1, 0)), 270, 1e-9);
    EXPECT_NEAR(GEOM_WorkPlaneAngle(Pt3D(0, 0, 0), Pt3D(1, 0, 0)), 0, 1e-9);
    // A front plane: X along x, normal -y. Downward directions in side views are negated.
    ctx.normal = Pt3D(0, -1, 0);
    const double r = GEOM_WorkPlaneAngle(Pt3D(0, 0, 0), Pt3D(0, 0, -1));
    EXPECT_NEAR(r, 90, 1e-9);
    ctx.subType = 2;
    EXPECT_NEAR(GEOM_WorkPlaneAngle(Pt3D(0, 0, 0), Pt3D(0, 0, -1)), -r, 1e-9);
}

TEST_F(WithPlane, PolarPoint) {
    Pt3D b(5, 5, 5);
    GEOM_PolarPoint(Pt3D(1, 1, 0), &b, 2, 90);
    EXPECT_NEAR(b.x, 1, 1e-12);
    EXPECT_NEAR(b.y, 3, 1e-12);
    EXPECT_NEAR(b.z, 0, 1e-12);
    // Length 0 keeps the distance from a to b and only turns b.
    b = Pt3D(3, 0, 0);
    GEOM_PolarPoint(Pt3D(0, 0, 0), &b, 0, 180);
    EXPECT_NEAR(b.x, -3, 1e-12);
    EXPECT_NEAR(b.y, 0, 1e-12);
    // In a tilted work plane the point stays in that plane.
    ctx.xAxis = Pt3D(0, 1, 0);
    ctx.normal = Pt3D(1, 0, 0);
    b = Pt3D(0, 0, 0);
    GEOM_PolarPoint(Pt3D(0, 0, 0), &b, 1, 90);
    EXPECT_NEAR(b.x, 0, 1e-12);
    EXPECT_NEAR(b.y, 0, 1e-12);
    EXPECT_NEAR(b.z, 1, 1e-12);
}

}  // namespace
