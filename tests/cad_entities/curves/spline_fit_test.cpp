// The quintic construction of points-with-handles B-splines, kernel B-splines
// turned into points with handles, and splines fitted to curves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/freeform_kernel.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "tests/cad_entities/curves/freeform_fixture.h"

namespace torvex::test {
namespace {

using SplineFitTest = FreeformFixture;

// Each end knot is listed five times, one less than the textbook form for degree 5, so the knot
// count is poles + 5 - 1: 6 + 4 = 10.
TEST_F(SplineFitTest, QuinticOfTwoPoints) {
    const Pt3D pts[4] = {{0, 0, 0}, {4, 1, 0}, {1, 1, 0}, {5, 0, 0}};  // P0, P1, H0, H1
    QuinticNet net;
    ASSERT_TRUE(bspl_QuinticNet(pts, pts + 2, 2, &net));
    EXPECT_EQ(net.poles.size(), 6u);
    EXPECT_EQ(net.knots, (std::vector<double>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));

    BSplClass spline;
    spline.SetSubType(BSPL_HANDLES);
    // The array holds all points first and then all handles, so two points take four entries. The
    // subtype must be set before Update, which builds the curve from this layout.
    spline.AssignPts(pts, 4);
    ASSERT_EQ(spline.Update(), 1);
    // It runs from P0 to P1 leaving P0 with the derivative 2 (H0 - P0).
    Pt3D p, d;
    spline.Evaluate(2, 0.0, &p, &d);
    ExpectNearPt(p, pts[0], 1e-12);
    ExpectNearPt(d, (pts[2] - pts[0]) * 2.0, 1e-9);
    spline.Evaluate(2, 1.0, &p, &d);
    ExpectNearPt(p, pts[1], 1e-12);
    // H1 lies beyond P1 in the direction of travel: (5, 0, 0) - (4, 1, 0) = (1, -1, 0), so the
    // derivative at the end is (2, -2, 0).
    ExpectNearPt(d, (pts[3] - pts[1]) * 2.0, 1e-9);
}

TEST_F(SplineFitTest, QuinticOfThreePointsBendsEvenlyThroughTheMiddle) {
    const Pt3D pts[6] = {{0, 0, 0}, {3, 2, 0}, {6, 0, 1}, {1, 1, 0}, {4, 2, 0.5}, {7, -1, 1}};
    QuinticNet net;
    ASSERT_TRUE(bspl_QuinticNet(pts, pts + 3, 3, &net));
    EXPECT_EQ(net.poles.size(), 9u);
    // The middle knot appears three times. A quintic keeps 5 - 3 = 2 continuous derivatives there,
    // which is what makes the curvature agree on both sides.
    EXPECT_EQ(net.knots, (std::vector<double>{0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2}));

    BSplClass spline;
    spline.SetSubType(BSPL_HANDLES);
    spline.AssignPts(pts, 6);
    ASSERT_EQ(spline.Update(), 1);
    Pt3D at, left, right;
    // Parameter 0.5 is the middle knot, 1 on the range 0 to 2. Sampling just beside it on either
    // side reads the two neighbouring spans separately.
    ASSERT_EQ(curve_Kernel().CurveCurvatureAt(spline, 0.5 - 1e-7, &at, &left), 1);
    ASSERT_EQ(curve_Kernel().CurveCurvatureAt(spline, 0.5 + 1e-7, &at, &right), 1);
    ExpectNearPt(at, pts[1], 1e-5);
    // Without this, two zero curvatures would pass the comparison below and prove nothing.
    EXPECT_GT(left.Length(), 0.01);
    ExpectNearPt(left, right, 1e-5 * left.Length() + 1e-9);
}

TEST_F(SplineFitTest, HandleSplineReproducesAUniformBSpline) {
    const std::vector<Pt3D> poles = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0},
                                     {6, 1, 0}, {7, 3, 2}, {9, 0, 0}};
    BSplClass source(poles.data(), 7, BSPL_CONTROL_POINTS);
    ASSERT_EQ(source.Update(), 1);
    std::vector<Pt3D> points, half;
    ASSERT_EQ(curve_KnotSamples(&source, &points, &half), 1);
    EXPECT_EQ(points.size(), 5u);  // the knots 0, 1/4, 1/2, 3/4 and 1
    BSplClass* handles = nullptr;
    ASSERT_EQ(curve_ToHandleSpline(&source, &handles), 1);
    std::unique_ptr<BSplClass> owned(handles);
    EXPECT_EQ(handles->IsSubType(), BSPL_HANDLES);
    // Five points and their five handles.
    ASSERT_EQ(handles->AllocatedPts(), 10);
    for (int i = 0; i <= 200; ++i) {
        Pt3D p, foot;
        handles->Evaluate(1, i / 200.0, &p, nullptr);
        // The distance is taken to the nearest point of the source, not to its point at the same
        // parameter, because only the shape has to agree and the two curves may run at different
        // speeds.
        source.ClosestPoint(0, p, &foot, nullptr, nullptr);
        EXPECT_LE(Pt3D_Distance(p, foot), 1e-6) << i;
    }
}

TEST_F(SplineFitTest, FittingACircleStartsFromItsQuarters) {
    CircleClass circle(Pt3D(1, 2, 0), 3.0, Pt3D(0, 0, 1));
    ASSERT_EQ(circle.Update(), 1);
    SplineClass* fitted = nullptr;
    ASSERT_EQ(curve_FitSpline(&circle, &fitted), 1);
    // Takes ownership before the checks below, so the spline is freed however the test ends.
    std::unique_ptr<SplineClass> owned(fitted);
    EXPECT_EQ(fitted->IsSubType(), SPLINE_SUBTYPE);
    // The quarter points are among the samples; the ends meet.
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        Pt3D q;
        circle.Evaluate(1, t, &q, nullptr);
        double nearest = 1e9;
        for (int32_t i = 0; i < fitted->PointCount(); ++i)
            nearest = std::min(nearest, Pt3D_Distance(q, fitted->RefPts(i)));
        // Far tighter than the fitting tolerance: the quarter points must be points of the spline
        // itself, not merely lie near it.
        EXPECT_LT(nearest, 1e-12) << t;
    }
    ExpectNearPt(fitted->RefPts(0), fitted->RefPts(fitted->PointCount() - 1), 1e-9);
    // Every checked parameter lies within the tolerance; the whole curve nearly.
    for (int k = 1; k <= 99; ++k) {
        Pt3D q;
        circle.Evaluate(1, k / 100.0, &q, nullptr);
        EXPECT_LE(DistanceToSpline(*fitted, q), FIT_TOLERANCE) << k;
    }
    // Fixed slopes keep the fitted handles, whereas automatic ones would be computed anew from the
    // neighbouring points.
    for (const SplineSlope& slope : fitted->Slopes())
        EXPECT_EQ(slope.kind, SPLINE_SLOPE_FIXED);
    EXPECT_TRUE(fitted->KernelField());
}

TEST_F(SplineFitTest, FittingAStraightLineKeepsItsEnds) {
    const Pt3D ends[2] = {{0, 0, 0}, {5, 5, 0}};
    LineClass line(ends, 2);
    SplineClass* fitted = nullptr;
    ASSERT_EQ(curve_FitSpline(&line, &fitted), 1);
    std::unique_ptr<SplineClass> owned(fitted);
    // The chord already meets the tolerance, so no sample is added between the ends.
    EXPECT_EQ(fitted->PointCount(), 2);
    // A missing source returns 0 and also nulls the output pointer. The first spline is not lost
    // by that, since owned still holds it.
    EXPECT_EQ(curve_FitSpline(nullptr, &fitted), 0);
    EXPECT_EQ(fitted, nullptr);
}

}  // namespace
}  // namespace torvex::test
