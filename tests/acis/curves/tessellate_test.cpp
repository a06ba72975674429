// Display tessellation of kernel edges: the counts of the counted sampling by
// length, tolerance and chord test (kept within 2 to 3997), the points at equal
// parameter steps or arc lengths against OpenCASCADE evaluated directly, the
// kernel faceting with its retry at twice the tolerance, and a curve's display
// points at the chord of its display mode.
#include "modeling/acis/curves/tessellate.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "platform/kernel/bodies/body_occt.h"
#include "tests/acis/curve_kinds.h"

namespace torvex::test {
namespace {

// The kernel faceting's angular deflection (the kernel layer's).
constexpr double kFacetAngle = 0.35;

KernelObject EdgeOf(const TopoDS_Edge& edge) {
    return KernelObject::OfEdge(tvk::makeBody(edge), 0);
}

TopoDS_Edge Line(double length) {
    return BRepBuilderAPI_MakeEdge(gp_Pnt(1, 1, 0), gp_Pnt(1 + length, 1, 0));
}

TopoDS_Edge Arc(double radius, double sweep) {
    return BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 1), gp_Dir(0, 0, 1)), radius), 0.0, sweep);
}

TopoDS_Edge Spline() {
    TColgp_Array1OfPnt poles(1, 4);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(1, 3, 0);
    poles(3) = gp_Pnt(4, 3, 1);
    poles(4) = gp_Pnt(5, 0, 0);
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = 0;
    knots(2) = 1;
    TColStd_Array1OfInteger mults(1, 2);
    mults(1) = 4;
    mults(2) = 4;
    return BRepBuilderAPI_MakeEdge(Handle(Geom_BSplineCurve)(new Geom_BSplineCurve(poles, knots, mults, 3)));
}

void ExpectAt(const Pt3D& p, const gp_Pnt& q) {
    EXPECT_NEAR(p.x, q.X(), 1e-9);
    EXPECT_NEAR(p.y, q.Y(), 1e-9);
    EXPECT_NEAR(p.z, q.Z(), 1e-9);
}

// Points at equal parameter steps, each the curve's own point there.
void ExpectEqualSteps(const TopoDS_Edge& edge, const std::vector<Pt3D>& points) {
    BRepAdaptor_Curve curve(edge);
    const double a = curve.FirstParameter(), b = curve.LastParameter();
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i)
        ExpectAt(points[i], curve.Value(a + (b - a) * static_cast<double>(i) / static_cast<double>(n - 1)));
}

TEST(Tessellate, SampleCountsFollowLengthToleranceAndTheChordTest) {
    struct Case {
        std::string name;
        TopoDS_Edge edge;
        int32_t requested;
        double tolerance;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"0.3 long at 0.001", Line(0.3), 400, 0.001, 90},
        {"0.3 long at 0.004", Line(0.3), 400, 0.004, 60},
        {"0.3 long at 0.01", Line(0.3), 400, 0.01, 30},
        {"0.2 long at 0.001", Line(0.2), 400, 0.001, 60},
        {"0.05 long at 0.004", Line(0.05), 400, 0.004, 20},
        {"0.3 long below the least tolerance", Line(0.3), 400, 0.0, 90},
        // Exactly 0.25 long goes through the chord test, which a straight edge passes.
        {"0.25 long, chord test", Line(0.25), 16, 0.001, 16},
        {"a fixed count", Arc(3, 2), -16, 0.001, 16},
        {"a fixed count above the capacity", Arc(3, 2), -9000, 0.001, 4000},
        {"a request of 0", Line(2), 0, 0.01, 2},
        {"a request of 1", Line(2), 1, 0.01, 2},
        // The middle of the first three of 100 samples sags 0.05 from their chord:
        // 50 times the tolerance, 5000 points, kept at 3997.
        {"a chord test past the most", Arc(25, 2 * M_PI), 100, 0.001, 3997},
        {"a chord test within it", Arc(25, 2 * M_PI), 100, 0.01, 500},
        // A request so large that its product passes 32 bits.
        {"a chord test past 32 bits", Arc(1e12, 2 * M_PI), 2000000, 0.001, 3997},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Pt3D> points;
        int32_t count = c.requested;
        ASSERT_EQ(GEI_SampleEdge(EdgeOf(c.edge), &points, &count, c.tolerance, 1, 0), 1);
        EXPECT_EQ(count, c.expected);
        ASSERT_EQ(points.size(), static_cast<std::size_t>(c.expected));
        if (c.requested != 2000000)  // far from the origin, 1e-9 is below the precision
            ExpectEqualSteps(c.edge, points);
    }
}

TEST(Tessellate, SamplingByLengthSpacesPointsAtEqualArcLengths) {
    const TopoDS_Edge edge = Spline();
    std::vector<Pt3D> points;
    int32_t count = -12;
    ASSERT_EQ(GEI_SampleEdge(EdgeOf(edge), &points, &count, 0.01, 0, 1), 1);
    ASSERT_EQ(count, 12);
    BRepAdaptor_Curve curve(edge);
    const double total = GCPnts_AbscissaPoint::Length(curve, 1e-12);
    for (int i = 0; i < count; ++i) {
        GCPnts_AbscissaPoint at(1e-12, curve, total * i / (count - 1), curve.FirstParameter());
        ASSERT_TRUE(at.IsDone());
        ExpectAt(points[static_cast<std::size_t>(i)], curve.Value(at.Parameter()));
    }
    std::vector<Pt3D> same;
    GEI_SampleEdgeByLength(EdgeOf(edge), 12, &same);
    ASSERT_EQ(same.size(), points.size());
    std::vector<Pt3D> steps;
    GEI_SampleEdgeByParam(EdgeOf(edge), 12, &steps);
    ASSERT_EQ(steps.size(), 12u);
    ExpectEqualSteps(edge, steps);
}

TEST(Tessellate, FacetingIsTheKernelsWithinTheToleranceRetriedOnceAtTwice) {
    struct Case {
        std::string name;
        TopoDS_Edge edge;
        double tolerance;
    };
    const std::vector<Case> cases = {
        {"an arc", Arc(3, 2), 0.05},
        {"a spline", Spline(), 0.001},
        {"a spline at 0 (faceted at the least tolerance)", Spline(), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Pt3D> points;
        int32_t count = 50;
        ASSERT_EQ(GEI_FacetEdge(EdgeOf(c.edge), &points, &count, c.tolerance, 1, 0), 1);
        BRepAdaptor_Curve curve(c.edge);
        GCPnts_TangentialDeflection direct(curve, curve.FirstParameter(), curve.LastParameter(), kFacetAngle,
                                           std::max(c.tolerance, 0.001), 2);
        ASSERT_EQ(count, direct.NbPoints());
        ASSERT_EQ(points.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            ExpectAt(points[static_cast<std::size_t>(i)], direct.Value(i + 1));
    }

    // A faceting of more points than capacity - 1 is asked again at twice the tolerance.
    const TopoDS_Edge big = Arc(5000, 2 * M_PI);
    BRepAdaptor_Curve curve(big);
    GCPnts_TangentialDeflection fine(curve, curve.FirstParameter(), curve.LastParameter(), kFacetAngle, 0.001,
                                     2);
    GCPnts_TangentialDeflection coarse(curve, curve.FirstParameter(), curve.LastParameter(), kFacetAngle,
                                       0.002, 2);
    ASSERT_GT(fine.NbPoints(), 3999);
    ASSERT_LE(coarse.NbPoints(), 4000);
    std::vector<Pt3D> points;
    int32_t count = 50;
    ASSERT_EQ(GEI_FacetEdge(EdgeOf(big), &points, &count, 0.001, 1, 0), 1);
    ASSERT_EQ(count, coarse.NbPoints());
    for (int i = 0; i < count; i += 97)
        ExpectAt(points[static_cast<std::size_t>(i)], coarse.Value(i + 1));

    // Still too many at twice the tolerance: the counted sampling of the request.
    const TopoDS_Edge huge = Arc(50000, 2 * M_PI);
    BRepAdaptor_Curve hugeCurve(huge);
    GCPnts_TangentialDeflection stillFine(hugeCurve, hugeCurve.FirstParameter(), hugeCurve.LastParameter(),
                                          kFacetAngle, 0.002, 2);
    ASSERT_GT(stillFine.NbPoints(), 4000);
    count = -40;
    ASSERT_EQ(GEI_FacetEdge(EdgeOf(huge), &points, &count, 0.001, 1, 0), 1);
    EXPECT_EQ(count, 40);
    ExpectEqualSteps(huge, points);
}

TEST(Tessellate, NoEdgeAnswersZeroWithNoPoints) {
    std::vector<Pt3D> points(3);
    int32_t count = 12;
    EXPECT_EQ(GEI_FacetEdge({}, &points, &count, 0.01, 1, 0), 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(points.empty());
    points.resize(3);
    count = 12;
    EXPECT_EQ(GEI_SampleEdge({}, &points, &count, 0.01, 1, 0), 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(points.empty());
    HeldEdgeCurve curve;
    EXPECT_EQ(GEI_TessellateCurve(&curve, 0.01), 0);
}

// A curve's display points are the faceting at the chord of its display mode: 0.001
// in mode 4, 0.05 in mode 2, and a fifth of that for a helix.
TEST(Tessellate, DisplayPointsUseTheChordOfTheDisplayMode) {
    AppSettingsScope app;
    CurveKindsScope kinds;
    struct Case {
        std::string name;
        int mode;
        int subType;
        double chord;
    };
    const std::vector<Case> cases = {
        {"mode 4", 4, 0, 0.001},
        {"mode 2", 2, 0, 0.05},
        {"helix in mode 2", 2, 10, 0.01},
        {"helix in mode 4", 4, 10, 0.001},
    };
    const TopoDS_Edge edge = Arc(4, 5);
    BRepAdaptor_Curve direct(edge);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldEdgeCurve curve;
        curve.SetSubType(c.subType);
        GEI_SetBody(&curve, KernelObject::OfBody(tvk::makeBody(edge)));
        curve.SetDisplayMode(c.mode);
        GCPnts_TangentialDeflection expected(direct, direct.FirstParameter(), direct.LastParameter(),
                                             kFacetAngle, c.chord, 2);
        ASSERT_EQ(curve.NumDPoints(), expected.NbPoints());
        for (int i = 0; i < curve.NumDPoints(); ++i) {
            const DPt3D& d = curve.DPoints()[i];
            const gp_Pnt q = expected.Value(i + 1);
            EXPECT_NEAR(d.x, q.X(), 1e-5);  // display points are single precision
            EXPECT_NEAR(d.y, q.Y(), 1e-5);
            EXPECT_NEAR(d.z, q.Z(), 1e-5);
        }
    }
}

}  // namespace
}  // namespace torvex::test
