// Lines, planes and intersections, with parallel and degenerate inputs: each
// routine answers its defined substitute instead of dividing by a near-zero value.
#include "modeling/math/lines.h"
#include "modeling/math/geom_context.h"
#include "tests/math/expect_point.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using torvex::test::ExpectPt;

// One row: segments P0P1 and P2P3, the plane code and bound flag, and the expected answer.
struct IntersectCase {
    const char* name;
    Pt3D p0, p1, p2, p3;
    // 0 lets the routine pick the plane (XY in the first row, YZ in the sixth), 3 works in XY, and
    // 9 is refused although its segments cross.
    int code;
    // With 0 the crossing has to fall on both segments, give or take a small slack; 1 also accepts
    // their extensions.
    short unbounded;
    bool meets;
    Pt3D point;  // P0 when they do not meet
    // Fractions along P0P1 and P2P3, checked only for rows that meet.
    double u1, u2;
};

TEST(GeomIntersectLines, Table) {
    // In the unbounded extension row the lines are y = 0 and x = 3, so the unit-long first segment
    // gives fraction 3 and the second, from y = -1 to 1, gives 0.5. The corner row has a cross
    // product of only 0.01 * 1.3e-5 = 1.3e-7 yet must meet, so a parallel test cannot put a larger
    // fixed bound on the raw product.
    const IntersectCase cases[] = {
        {"crossing in XY", Pt3D(0, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0), Pt3D(2, 0, 0), 0, 0, true,
         Pt3D(1, 1, 0), 0.5, 0.5},
        {"parallel", Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 1, 0), Pt3D(2, 1, 0), 0, 0, false, Pt3D(0, 0, 0),
         0, 0},
        {"meet on extensions only", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(3, -1, 0), Pt3D(3, 1, 0), 0, 0, false,
         Pt3D(0, 0, 0), 0, 0},
        {"extensions, unbounded", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(3, -1, 0), Pt3D(3, 1, 0), 0, 1, true,
         Pt3D(3, 0, 0), 3, 0.5},
        {"four points on one line", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0), 0, 1, false,
         Pt3D(0, 0, 0), 0, 0},
        {"in YZ, chosen", Pt3D(5, 0, 0), Pt3D(5, 0, 4), Pt3D(5, -1, 1), Pt3D(5, 1, 1), 0, 0, true,
         Pt3D(5, 0, 1), 0.25, 0.5},
        {"skew, code 3 gives point of first line", Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(1, -1, 5),
         Pt3D(1, 1, 5), 3, 0, true, Pt3D(1, 0, 0), 0.5, 0.5},
        {"end touching within slack", Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1.0000005, -1, 0),
         Pt3D(1.0000005, 1, 0), 3, 0, true, Pt3D(1.0000005, 0, 0), 1.0000005, 0.5},
        {"short segments turning slightly at a shared corner", Pt3D(0, 0, 0), Pt3D(0.01, 0, 0),
         Pt3D(0.01, 0, 0), Pt3D(0.02, 1.3e-5, 0), 0, 0, true, Pt3D(0.01, 0, 0), 1, 0},
        {"short parallel segments", Pt3D(0, 0, 0), Pt3D(0.01, 0, 0), Pt3D(0, 0.001, 0), Pt3D(0.01, 0.001, 0),
         3, 0, false, Pt3D(0, 0, 0), 0, 0},
        {"unknown code", Pt3D(0, 0, 0), Pt3D(2, 2, 0), Pt3D(0, 2, 0), Pt3D(2, 0, 0), 9, 0, false,
         Pt3D(0, 0, 0), 0, 0},
    };
    for (const auto& c : cases) {
        // No row expects 99, so a row that does not meet also proves that P0 was written out.
        Pt3D out(99, 99, 99);
        double params[2] = {-7, -7};
        const bool meets =
            GEOM_IntersectLines(c.p0, c.p1, c.p2, c.p3, &out, params, c.code, c.unbounded, 0.0001);
        EXPECT_EQ(meets, c.meets) << c.name;
        ExpectPt(out, c.point, c.name, 1e-9);
        if (c.meets) {
            EXPECT_NEAR(params[0], c.u1, 1e-9) << c.name;
            EXPECT_NEAR(params[1], c.u2, 1e-9) << c.name;
        }
    }
}

TEST(GeomIntersectLines, OutputMayBeAnInput) {
    Pt3D a(0, 0, 0), b(2, 2, 0), c(0, 2, 0), d(2, 0, 0);
    // Here d is both the last input and the output, so its old value must be used up before the
    // result lands in it. The null pointer shows that the fractions are optional.
    EXPECT_TRUE(GEOM_IntersectLines(a, b, c, d, &d, nullptr, 0, 0, 0.0001));
    ExpectPt(d, Pt3D(1, 1, 0), "written over the last input");
}

TEST(GeomIntersectLines, ViewCodeUsesTheViewOfTheGeometryContext) {
    // A view that looks along world x: view x, y are world y, z.
    struct AlongX : GeomContext {
        void WorldToViewPoints(Pt3D* points, int count) const override {
            for (int i = 0; i < count; ++i)
                points[i].Set(points[i].y, points[i].z, points[i].x);
        }
    } view;
    // The local view dies with this function, so the old context has to be put back; otherwise
    // later calls would reach a destroyed object.
    GeomContext* previous = GEOM_SetContext(&view);
    Pt3D out;
    // Seen along x the segments run (0, 0) to (2, 2) and (0, 2) to (2, 0), crossing halfway at
    // depths 0 and 7. The answer is the world point on the first one, hence x = 0.
    const bool meets = GEOM_IntersectLines(Pt3D(0, 0, 0), Pt3D(0, 2, 2), Pt3D(7, 0, 2), Pt3D(7, 2, 0), &out,
                                           nullptr, GEOM_PLANE_VIEW, 0, 0.0001);
    GEOM_SetContext(previous);
    EXPECT_TRUE(meets);
    ExpectPt(out, Pt3D(0, 1, 1), "view");
}

TEST(GeomPlanes, SegmentAndLineAgainstPlane) {
    const Pt3D P(0, 0, 5), n(0, 0, 1);
    Pt3D out(9, 9, 9);
    EXPECT_FALSE(GEOM_SegmentPlaneIntersect(Pt3D(0, 0, 5), Pt3D(1, 0, 5), P, n, &out))
        << "lying in the plane";
    EXPECT_FALSE(GEOM_SegmentPlaneIntersect(Pt3D(0, 0, 6), Pt3D(1, 0, 7), P, n, &out)) << "one side";
    ExpectPt(out, Pt3D(9, 9, 9), "untouched");
    EXPECT_TRUE(GEOM_SegmentPlaneIntersect(Pt3D(1, 2, 5), Pt3D(1, 2, 9), P, n, &out));
    ExpectPt(out, Pt3D(1, 2, 5), "end in plane");
    // z runs from 4 to 8 and reaches 5 after a quarter of the way, so x = 4 / 4 = 1.
    EXPECT_TRUE(GEOM_SegmentPlaneIntersect(Pt3D(0, 0, 4), Pt3D(4, 0, 8), P, n, &out));
    ExpectPt(out, Pt3D(1, 0, 5), "crossing");

    EXPECT_TRUE(GEOM_LinePlaneIntersect(&out, Pt3D(1, 2, 3), Pt3D(0, 0, 2), n, P));
    ExpectPt(out, Pt3D(1, 2, 5), "crossing");
    // The plane is z = 0, so t = -3 along (0, 1, 1) and y = 2 - 3 = -1. A negative t counts
    // because the line has no ends.
    EXPECT_TRUE(GEOM_LinePlaneIntersect(&out, Pt3D(1, 2, 3), Pt3D(0, 1, 1), n, Pt3D(4, 4, 0)));
    ExpectPt(out, Pt3D(1, -1, 0), "crossing, plane through origin");
    // The dot product of normal and direction is only -5e-7, yet the line is perpendicular to the
    // plane and t = (1 - 5) / -0.05 = 80. The nearly parallel row below has a larger product,
    // 1e-4, and must be refused, so the decision has to weigh the lengths of both vectors.
    EXPECT_TRUE(
        GEOM_LinePlaneIntersect(&out, Pt3D(1, 1, 5), Pt3D(0, 0, -0.05), Pt3D(0, 0, 1e-5), Pt3D(0, 0, 1)));
    ExpectPt(out, Pt3D(1, 1, 1), "short normal and direction: not taken for parallel", 1e-9);

    // No single point: a line parallel to the plane (also lying in it, and a
    // nearly parallel one), a zero direction or a zero normal.
    struct NoPoint {
        Pt3D L, d, n, P;
        const char* why;
    };
    const NoPoint none[] = {
        {Pt3D(1, 2, 3), Pt3D(1, 0, 0), n, P, "parallel"},
        {Pt3D(1, 2, 3), Pt3D(1, 0, 0), n, Pt3D(0, 0, 0), "parallel, plane through origin"},
        {Pt3D(1, 2, 5), Pt3D(3, 4, 0), n, P, "lying in the plane"},
        {Pt3D(1, 2, 3), Pt3D(1000, 0, 1e-4), n, P, "nearly parallel, long direction"},
        {Pt3D(1, 2, 3), Pt3D(0, 0, 0), n, P, "zero direction"},
        {Pt3D(1, 2, 3), Pt3D(0, 0, 1), Pt3D(0, 0, 0), P, "zero normal"},
    };
    for (const auto& c : none) {
        out.Set(9, 9, 9);
        EXPECT_FALSE(GEOM_LinePlaneIntersect(&out, c.L, c.d, c.n, c.P)) << c.why;
        ExpectPt(out, Pt3D(9, 9, 9), std::string(c.why) + ": untouched");
    }

    Pt3D_ProjectOnPlane(&out, Pt3D(3, 4, 9), n, P);
    ExpectPt(out, Pt3D(3, 4, 5), "unit normal: orthogonal projection");
    // (b - a) x (c - a) points along +z and the point lies two units up that way, so distances are
    // negative on the normal's side.
    EXPECT_DOUBLE_EQ(Pt3D_PlaneDistance(Pt3D(0, 0, 7), Pt3D(0, 0, 5), Pt3D(1, 0, 5), Pt3D(0, 1, 5)), -2.0);
    // Three corners on one line span no plane; the substitute is 0.
    EXPECT_EQ(Pt3D_PlaneDistance(Pt3D(0, 0, 7), Pt3D(1, 1, 1), Pt3D(2, 2, 2), Pt3D(3, 3, 3)), 0.0);
}

TEST(GeomPlanes, ThreePlanesAndCramer) {
    // Four coefficients of a*x + b*y + c*z + d = 0 make a plane, so {1, 0, 0, -1} is x = 1.
    const double px[4] = {1, 0, 0, -1}, py[4] = {0, 1, 0, -2}, pz[4] = {0, 0, 1, -3};
    Pt3D out(9, 9, 9);
    ASSERT_TRUE(GEOM_ThreePlanesPoint(px, py, pz, &out));
    ExpectPt(out, Pt3D(1, 2, 3), "corner");
    const double px2[4] = {2, 0, 0, 5};
    EXPECT_FALSE(GEOM_ThreePlanesPoint(px, px2, pz, &out)) << "two parallel planes";

    double eq[4];
    // The normal is used at its given length: d = -(3 * 2) = -6, where a unit normal would give
    // -3.
    GEOM_PlaneEquation(Pt3D(1, 2, 3), Pt3D(0, 0, 2), eq);
    EXPECT_EQ(eq[3], -6.0);

    // a, b, c in the plane z = 0 through the origin.
    const Pt3D a(1, 0, 0), b(0, 1, 0), c(1, 1, 0);
    out.Set(9, 9, 9);
    // The determinant is zero in this and the next call, and the last vector decides the code: off
    // the plane of a, b and c it is 0, inside that plane it is -1.
    EXPECT_EQ(NUM_SolveCramer3(a, b, c, Pt3D(0, 0, 1), &out), 0);
    EXPECT_EQ(NUM_SolveCramer3(a, b, c, Pt3D(2, 3, 0), &out), -1);
    ExpectPt(out, Pt3D(9, 9, 9), "not written");
    // The constants stand on the same side as the unknowns: 1*1 - 1, 2*2 - 4 and 4*3 - 12 are all
    // 0.
    EXPECT_EQ(NUM_SolveCramer3(Pt3D(1, 0, 0), Pt3D(0, 2, 0), Pt3D(0, 0, 4), Pt3D(-1, -4, -12), &out), 1);
    ExpectPt(out, Pt3D(1, 2, 3), "solved");
    EXPECT_DOUBLE_EQ(NUM_Det3(Pt3D(1, 0, 0), Pt3D(0, 2, 0), Pt3D(0, 0, 4)), 8.0);
}

TEST(GeomPoints, ProjectCollinearNormals) {
    Pt3D foot;
    // The raw fraction is 1.00000005. Close to an end both the fraction and the foot become exact,
    // hence the tolerance of 0 on the foot.
    EXPECT_EQ(Pt3D_ProjectOnSegment(Pt3D(10 + 5e-7, 0, 0), Pt3D(0, 0, 0), Pt3D(10, 0, 0), &foot), 1.0);
    ExpectPt(foot, Pt3D(10, 0, 0), "snapped to b", 0.0);
    EXPECT_EQ(Pt3D_ProjectOnSegment(Pt3D(4, 4, 4), Pt3D(1, 1, 1), Pt3D(1, 1, 1), &foot), 0.0);
    ExpectPt(foot, Pt3D(1, 1, 1), "degenerate segment", 0.0);
    // Beyond the ends the fraction is not clamped: -5 / 10 = -0.5.
    EXPECT_DOUBLE_EQ(Pt3D_ProjectOnSegment(Pt3D(-5, 3, 0), Pt3D(0, 0, 0), Pt3D(10, 0, 0), &foot), -0.5);

    EXPECT_TRUE(Pt3D_Collinear(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(5, 9, 1)));
    EXPECT_TRUE(Pt3D_Collinear(Pt3D(0, 0, 0), Pt3D(1, 1, 1), Pt3D(3, 3, 3)));
    EXPECT_FALSE(Pt3D_Collinear(Pt3D(0, 0, 0), Pt3D(1, 1.00001, 1), Pt3D(3, 3, 3)));

    Pt3D n;
    Pt3D_TriangleNormal(&n, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    ExpectPt(n, Pt3D(0, 0, 0), "degenerate triangle");
    Pt3D_QuadNormal(&n, Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    ExpectPt(n, Pt3D(0, 0, 1), "repeated first corner uses b c d");
    // With b equal to c the corners c, d, a still turn counter-clockwise, so the normal keeps its
    // +z side.
    Pt3D_QuadNormal(&n, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    ExpectPt(n, Pt3D(0, 0, 1), "repeated b c uses c d a");

    double wa, wb, wc;
    // A triangle shrunk to a point returns false but still hands out usable weights of a third.
    EXPECT_FALSE(
        GEOM_TriangleWeights(Pt3D(1, 1, 1), Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 0), &wa, &wb, &wc));
    EXPECT_DOUBLE_EQ(wa, 1.0 / 3.0);
    EXPECT_TRUE(
        GEOM_TriangleWeights(Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), &wa, &wb, &wc));
    EXPECT_DOUBLE_EQ(wa, 1.0);
    EXPECT_DOUBLE_EQ(wb + wc, 0.0);
}

TEST(GeomAxes, DominantOrientationFrames) {
    // Sizes are compared without sign, and a tie goes to the later axis: (1, 1, 0) gives 2 and the
    // zero vector gives 3.
    EXPECT_EQ(GEOM_DominantAxis(Pt3D(1, 1, 0)), 2);
    EXPECT_EQ(GEOM_DominantAxis(Pt3D(0, 0, 0)), 3);
    EXPECT_EQ(GEOM_DominantAxis(Pt3D(-5, 1, 2)), 1);

    const Pt3D p(1, 0, 0), o(0, 0, 0), q(0, 1, 0);
    // The turn from the first point to the third about the middle one is 1 when counter-clockwise
    // in the coded plane; swapping the outer points flips it.
    EXPECT_EQ(GEOM_Orientation(p, o, q, 3), 1);
    EXPECT_EQ(GEOM_Orientation(q, o, p, 3), -1);
    EXPECT_EQ(GEOM_Orientation(p, o, Pt3D(2, 0, 0), 3), 0);
    EXPECT_EQ(GEOM_Orientation(p, o, q, 0), 1) << "chosen plane is XY";
    EXPECT_EQ(GEOM_Orientation(Pt3D(0, 1, 0), o, Pt3D(0, 0, 1), 1), 1);

    struct FrameCase {
        Pt3D n, x, y;
    };
    // The third normal is five long, yet unit axes are expected. In each row X x Y points along n.
    const FrameCase frames[] = {
        {Pt3D(0, 0, -1), Pt3D(1, 0, 0), Pt3D(0, -1, 0)},
        {Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)},
        {Pt3D(0, 0, 5), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
        {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)},
    };
    for (const auto& f : frames) {
        Pt3D x(9, 9, 9), y(9, 9, 9);
        EXPECT_TRUE(Pt3D_MakeFrameAxes(f.n, &x, &y));
        ExpectPt(x, f.x, "frame X");
        ExpectPt(y, f.y, "frame Y");
    }
    // A zero normal has no frame: false, axes untouched.
    {
        Pt3D x(9, 9, 9), y(9, 9, 9);
        EXPECT_FALSE(Pt3D_MakeFrameAxes(Pt3D(0, 0, 0), &x, &y));
        ExpectPt(x, Pt3D(9, 9, 9), "zero normal: X untouched");
        ExpectPt(y, Pt3D(9, 9, 9), "zero normal: Y untouched");
    }
    // A general normal: X horizontal, right-handed.
    Pt3D x, y;
    const Pt3D n = Pt3D(1, 2, 3) * (1.0 / std::sqrt(14.0));
    Pt3D_MakeFrameAxes(n, &x, &y);
    EXPECT_EQ(x.z, 0.0);
    // ^ is the cross product. Two perpendicular unit axes give a unit vector, so n had to be
    // scaled by 1 / sqrt(14) to match.
    ExpectPt(x ^ y, n, "X x Y = n");

    Pt3D perp;
    // A zero component means that its own coordinate axis is already perpendicular, tried in the
    // order x, y, z; the zero vector therefore yields X.
    ExpectPt(Pt3D_AnyPerpendicular(&perp, 0, 0, 0), Pt3D(1, 0, 0), "zero");
    ExpectPt(Pt3D_AnyPerpendicular(&perp, 0, 3, 4), Pt3D(1, 0, 0), "no x");
    ExpectPt(Pt3D_AnyPerpendicular(&perp, 2, 0, 4), Pt3D(0, 1, 0), "no y");
    ExpectPt(Pt3D_AnyPerpendicular(&perp, 2, 3, 0), Pt3D(0, 0, 1), "no z");
    Pt3D_AnyPerpendicular(&perp, 2, 3, 4);
    EXPECT_NEAR(perp * Pt3D(2, 3, 4), 0.0, 1e-12);
}

}  // namespace
