// Plane-circle geometry on plain points: circles through three points in any
// plane, three-point sweeps, tangent-arc centres, axis snapping, angles and point
// rings. Degenerate input is refused, never answered with a made-up circle.
#include "modeling/cad_entities/curves/circle_geom.h"

#include <gtest/gtest.h>

#include <cmath>

#include "modeling/cad_entities/curves/circle.h"
#include "tests/cad_entities/curves/curve_expect.h"

namespace torvex::test {
namespace {

// The expected centre and radius are chosen first and the points are built from them, so no
// expected value comes from the code under test.
TEST(CircleGeom, CenterFromThreePointsInAnyPlane) {
    struct Case {
        Pt3D normal;
        Pt3D centre;
        Pt3D u, v;  // two unit directions in the plane
    };
    const double s = std::sqrt(0.5);
    const Case cases[] = {
        {{0, 0, 1}, {1, 2, 3}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-4, 0, 7}, {0, 1, 0}, {1, 0, 0}},  // the normal's sign does not matter
        {{1, 0, 0}, {0, 5, 5}, {0, 1, 0}, {0, 0, 1}},
        {{s, 0, s}, {2, -1, 0.5}, {0, 1, 0}, {s, 0, -s}},
    };
    for (const Case& c : cases) {
        // Since u and v are square unit vectors, the points lie exactly 2.5 from the centre, at 0,
        // about 114.6 (2 radians) and 270 degrees from u towards v. The uneven spacing keeps a
        // mistake from cancelling out by symmetry.
        const double r = 2.5;
        const Pt3D p0 = c.centre + c.u * r;
        const Pt3D p1 = c.centre + (c.u * std::cos(2.0) + c.v * std::sin(2.0)) * r;
        const Pt3D p2 = c.centre - c.v * r;
        Pt3D centre;
        double radius = 0;
        ASSERT_EQ(circle_CenterFromThreePoints(c.normal, p0, p1, p2, &centre, &radius), 1);
        ExpectNearPt(centre, c.centre);
        EXPECT_NEAR(radius, r, 1e-9);
    }
}

TEST(CircleGeom, DegenerateThreePointsMakeNoCircle) {
    // Marker values that no case below could produce. They are compared again after the refusals,
    // which shows that a refused call writes neither output.
    Pt3D centre(9, 9, 9);
    double radius = 7;
    const Pt3D z(0, 0, 1);
    // Collinear, coincident, and a normal that gives no plane.
    EXPECT_EQ(circle_CenterFromThreePoints(z, {0, 0, 0}, {1, 1, 0}, {3, 3, 0}, &centre, &radius), 0);
    EXPECT_EQ(circle_CenterFromThreePoints(z, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, &centre, &radius), 0);
    EXPECT_EQ(circle_CenterFromThreePoints(Pt3D(), {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, &centre, &radius), 0);
    // Points that are not collinear in space but are in the plane of the normal.
    EXPECT_EQ(circle_CenterFromThreePoints(z, {0, 0, 0}, {1, 0, 5}, {2, 0, 0}, &centre, &radius), 0);
    EXPECT_EQ(centre, Pt3D(9, 9, 9));
    EXPECT_EQ(radius, 7);

    // The points are multiples of (1, 2, 3), so they span no plane and there is no normal to take.
    // The normal must keep its marker value too.
    const Pt3D line[3] = {{0, 0, 0}, {1, 2, 3}, {2, 4, 6}};
    Pt3D normal(5, 5, 5);
    EXPECT_EQ(circle_FitThreePoints(line, &centre, &radius, &normal), 0);
    EXPECT_EQ(normal, Pt3D(5, 5, 5));
}

TEST(CircleGeom, FitRunsTheThreePointsCounterclockwise) {
    // The same three points in opposite orders. Centre and radius do not change, but the normal
    // flips so that the run from the first point through the second to the third is
    // counterclockwise about it.
    const Pt3D ccw[3] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    const Pt3D cw[3] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    Pt3D centre, normal;
    double radius = 0;
    ASSERT_EQ(circle_FitThreePoints(ccw, &centre, &radius, &normal), 1);
    ExpectNearPt(normal, {0, 0, 1});
    ExpectNearPt(centre, {0, 0, 0});
    EXPECT_NEAR(radius, 1.0, 1e-12);
    ASSERT_EQ(circle_FitThreePoints(cw, &centre, &radius, &normal), 1);
    ExpectNearPt(normal, {0, 0, -1});
}

TEST(CircleGeom, ThreePointSweepPicksTheArcThroughTheMiddlePoint) {
    struct Case {
        Pt3D p0, p1, p2;
        double sweep;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 180},
        {{1, 0, 0}, {0, -1, 0}, {-1, 0, 0}, 180},
        {{1, 0, 0}, {0.7071, 0.7071, 0}, {0, 1, 0}, 90},
        {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, 270},
    };
    // The sweep has no sign: passing over (0, 1) or under (0, -1) gives 180 either way. The middle
    // point picks the side and nothing more. At 0.7071 it is about 1e-5 off the unit circle, yet
    // 90 is expected to 1e-9. In the last case the short way from 0 to 90 degrees misses the point
    // at 180, so the answer is 360 - 90 = 270.
    for (const Case& c : cases)
        EXPECT_NEAR(circle_ThreePointSweep(c.p0, c.p1, c.p2, Pt3D()), c.sweep, 1e-9);
    // The points are 1 and 3 from the origin, so the angle depends on directions and not on
    // lengths.
    EXPECT_NEAR(circle_AngleBetween({1, 0, 0}, {0, 3, 0}, Pt3D()), 90.0, 1e-12);
}

TEST(CircleGeom, TangentArcCenterLiesSquareToTheStartDirection) {
    Pt3D centre;
    // The centre is where the chord's perpendicular bisector, x = 1, meets the line through the
    // start square to the start direction. For direction (0, 1, 0) that line is y = 0, which gives
    // (1, 0, 0).
    ASSERT_EQ(circle_TangentArcCenter({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, &centre), 1);
    ExpectNearPt(centre, {1, 0, 0});
    // A start direction at 45 degrees to the chord: the centre is 1 below (1, 0).
    ASSERT_EQ(circle_TangentArcCenter({0, 0, 0}, {2, 0, 0}, {1, 1, 0}, &centre), 1);
    ExpectNearPt(centre, {1, -1, 0});
    centre.Set(7, 7, 7);
    // A direction along the chord makes the two lines parallel, so they have no meeting point. In
    // the next call start and end coincide and there is no chord.
    EXPECT_EQ(circle_TangentArcCenter({0, 0, 0}, {2, 0, 0}, {-3, 0, 0}, &centre), 0);
    EXPECT_EQ(circle_TangentArcCenter({1, 1, 1}, {1, 1, 1}, {0, 1, 0}, &centre), 0);
    EXPECT_EQ(centre, Pt3D(7, 7, 7));
}

TEST(CircleGeom, SnapToAxis) {
    struct Case {
        Pt3D in, out;
    };
    const Case cases[] = {
        {{0, 0, 0.999995}, {0, 0, 1}},        {{0.0001, -0.999999, 0}, {0, -1, 0}},
        {{-0.999991, 0.001, 0}, {-1, 0, 0}},  {{0.6, 0.8, 0}, {0.6, 0.8, 0}},
        {{0, 0, -0.99998}, {0, 0, -0.99998}},
    };
    for (const Case& c : cases) {
        Pt3D out;
        // Compared exactly, because a snapped vector must be the axis itself with its small
        // components gone. A component of 0.999991 still snaps and 0.99998 does not, so the limit
        // lies between them.
        const Pt3D r = circle_SnapToAxis(&out, c.in);
        EXPECT_EQ(r.x, c.out.x);
        EXPECT_EQ(r.y, c.out.y);
        EXPECT_EQ(r.z, c.out.z);
        EXPECT_EQ(out.z, r.z);
    }
}

TEST(CircleGeom, AnglesRunCounterclockwiseAboutTheNormal) {
    const Pt3D c(1, 1, 0), x(1, 0, 0);
    EXPECT_NEAR(circle_AngleOf(c, x, {0, 0, 1}, {1, 2, 0}), 90.0, 1e-12);
    EXPECT_NEAR(circle_AngleOf(c, x, {0, 0, -1}, {1, 2, 0}), 270.0, 1e-12);
    // 1 - 1e-17 rounds to 1 in double precision, so this point lies exactly on the x direction.
    // The 1e-13 below survives rounding and puts the angle a hair under zero, where it must still
    // land in the range from 0 up to but not including 360.
    EXPECT_NEAR(circle_AngleOf(c, x, {0, 0, 1}, {2, 1 - 1e-17, 0}), 0.0, 1e-12);
    const double a = circle_AngleOf(c, x, {0, 0, 1}, {2, 1 - 1e-13, 0});
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 360.0);
    ExpectNearPt(circle_Rotate({2, 0, 0}, {0, 0, 1}, 90), {0, 2, 0}, 1e-15);
}

TEST(CircleGeom, PointRingsAlongCirclesAndArcs) {
    Pt3D ring[5];
    // Five points make four steps of 90 degrees, the last point closing the ring on the first. The
    // normal has length 2, so its length must not affect the radius.
    CircleClass::PolarPoints({1, 2, 3}, {0, 0, 2}, 2.0, 5, ring);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Pt3D_Distance(ring[i], {1, 2, 3}), 2.0, 1e-12);
        const Pt3D a = ring[i] - Pt3D(1, 2, 3), b = ring[i + 1] - Pt3D(1, 2, 3);
        EXPECT_NEAR(a * b, 0.0, 1e-12) << i;  // 90 degrees apart
        EXPECT_GT((a ^ b).z, 0.0) << i;       // counterclockwise
    }
    EXPECT_EQ(ring[4].x, ring[0].x);
    EXPECT_EQ(ring[4].y, ring[0].y);
    // The start direction is normal x (1, 2, 3), whatever the circle.
    ExpectNearPt(ring[0] - Pt3D(1, 2, 3), Pt3D(-2, 1, 0) * (2.0 / std::sqrt(5.0)), 1e-12);

    Pt3D arc[3];
    // A negative sweep runs clockwise about the normal. Three points over -90 degrees fall at 0,
    // -45 and -90.
    circle_ArcPoints(Pt3D(), {0, 0, 1}, {1, 0, 0}, -90, 3, arc);
    ExpectNearPt(arc[1], {std::sqrt(0.5), -std::sqrt(0.5), 0}, 1e-15);
    ExpectNearPt(arc[2], {0, -1, 0}, 1e-15);
}

}  // namespace
}  // namespace torvex::test
