// Tangent constructions on curves: tangent points from a point (at most 10), the
// tangent line through a point, fillets and the circle touching three curves, of
// lines and arcs, in the curves' plane, with the input curves left as they were.
#include "modeling/acis/curves/tangent.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "tests/acis/curve_edges_fixture.h"
#include "tests/acis/curve_kinds.h"

namespace torvex::test {
namespace {

using TangentTest = CurveEdgesTest;

std::unique_ptr<HeldEdgeCurve> HeldOn(const TopoDS_Edge& edge) {
    auto curve = std::make_unique<HeldEdgeCurve>();
    GEI_SetBody(curve.get(), KernelObject::OfBody(tvk::makeBody(edge)));
    return curve;
}

// An arc of the circle about (cx, cy) in the x-y plane from angle a0 to a1 (radians).
std::unique_ptr<HeldEdgeCurve> Arc(double cx, double cy, double r, double a0, double a1) {
    const gp_Circ circle(gp_Ax2(gp_Pnt(cx, cy, 0), gp_Dir(0, 0, 1)), r);
    return HeldOn(BRepBuilderAPI_MakeEdge(circle, a0, a1));
}

// The circle under a circular curve's edge.
tvk::geom::ArcData CircleOf(EntData* curve) {
    tvk::geom::ArcData data;
    const KernelObject edge = GEI_GetCurveEdge(curve);
    EXPECT_TRUE(edge);
    if (edge)
        EXPECT_TRUE(tvk::geom::arcData(*edge.body, edge.index, data));
    return data;
}

double DistanceToLine(const Pt3D& p, const Pt3D& a, const Pt3D& b) {
    Pt3D d = b - a;
    d.Normalize();
    const Pt3D v = p - a;
    return Pt3D_Distance(v, d * (v.x * d.x + v.y * d.y + v.z * d.z));
}

TEST_F(TangentTest, TangentPointsFromAPointStopAtTenAndEachTouches) {
    // A zigzag of 40 poles: seen from far along it, every bump has a tangent point.
    tvk::geom::BSplineRecord wave;
    wave.degree = 3;
    for (int i = 0; i < 40; ++i)
        wave.poles.push_back({static_cast<double>(i), i % 2 == 0 ? 1.0 : -1.0, 0});
    wave.knots = {0, 0, 0, 0};
    for (int i = 1; i <= 36; ++i)
        wave.knots.push_back(i);
    wave.knots.insert(wave.knots.end(), {37, 37, 37, 37});
    const tvk::OpResult made = tvk::geom::makeBSplineEdge(wave);
    ASSERT_TRUE(made.ok());
    HeldEdgeCurve curve;
    GEI_SetBody(&curve, KernelObject::OfBody(made.body));
    const Pt3D from(-20, 0.2, 0);
    Pt3D out[10];
    int16_t count = -1;
    EXPECT_NE(GEI_TangentPointsFromPoint(&curve, from, Pt3D(0, 0, 1), out, &count), 0);
    ASSERT_EQ(count, 10);
    for (const Pt3D& p : out) {
        Pt3D foot, tangent;
        double t = 0;
        ASSERT_EQ(GEI_CurveClosestPoint(&curve, p, &foot, &tangent, &t), 1);
        EXPECT_LT(Pt3D_Distance(foot, p), 1e-6);
        // The line from the point to the touch runs along the curve there.
        Pt3D ray = p - from, along = tangent;
        ray.Normalize();
        along.Normalize();
        EXPECT_LT(std::abs(ray.x * along.y - ray.y * along.x), 1e-6);
    }
    HeldEdgeCurve bare;
    count = 3;
    EXPECT_EQ(GEI_TangentPointsFromPoint(&bare, from, Pt3D(0, 0, 1), out, &count), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(TangentTest, TheTangentLineThroughAPointTouchesNearThePickAndRefusesWhatIsNotPlanar) {
    auto circle = Arc(0, 0, 1, 0, 2 * std::acos(-1.0));
    Pt3D line[2];
    ASSERT_EQ(GEI_TangentLineThroughPoint(circle.get(), Pt3D(0.3, 1, 0), Pt3D(0, 0, -1), Pt3D(3, 0, 0), line),
              1);
    // From a point 3 from the centre of a unit circle: x = 1/3, y = sqrt(8)/3.
    ExpectNearPt(line[0], Pt3D(1.0 / 3, std::sqrt(8.0) / 3, 0), 1e-9);
    ExpectNearPt(line[1], Pt3D(3, 0, 0), 1e-12);
    ASSERT_EQ(
        GEI_TangentLineThroughPoint(circle.get(), Pt3D(0.3, -1, 0), Pt3D(0, 0, -1), Pt3D(3, 0, 0), line), 1);
    ExpectNearPt(line[0], Pt3D(1.0 / 3, -std::sqrt(8.0) / 3, 0), 1e-9);
    EXPECT_EQ(Reports(), 0u);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        Pt3D through;
        std::size_t reports;
    };
    const Row rows[] = {
        {"a point off the circle's plane", Pt3D(3, 0, 1), 1},
        {"a point inside the circle", Pt3D(0.2, 0, 0), 1},
        {"a point that is not a number", Pt3D(nan, 0, 0), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reports_.boxes.clear();
        line[0] = line[1] = Pt3D(7, 7, 7);
        EXPECT_EQ(
            GEI_TangentLineThroughPoint(circle.get(), Pt3D(0.3, 1, 0), Pt3D(0, 0, -1), row.through, line), 0);
        EXPECT_EQ(Reports(), row.reports);
        ExpectNearPt(line[0], Pt3D(), 0);
        ExpectNearPt(line[1], Pt3D(), 0);
    }
    HeldEdgeCurve bare;
    reports_.boxes.clear();
    EXPECT_EQ(GEI_TangentLineThroughPoint(&bare, Pt3D(), Pt3D(), Pt3D(3, 0, 0), line), 0);
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(TangentTest, FilletsOfLinesAndArcsTouchBothAndLeaveTheInputsAsTheyWere) {
    const Pt3D o(0, 0, 0), x(10, 0, 0), corner(10, 10, 0);
    LineClass bottom(&o, &x), side(&x, &corner);
    // An arc about (14, 0) of radius 6 crossing the bottom line at (8, 0).
    auto arc = Arc(14, 0, 6, std::acos(-1.0) / 2, std::acos(-1.0));

    {
        SCOPED_TRACE("two lines at a right angle");
        const tvk::BodyPtr before = GEI_GetOrMakeCurveBody(&bottom).body;
        EntData* made = nullptr;
        ASSERT_EQ(GEI_FilletCurves(&bottom, &side, 2.0, Pt3D(5, 0, 0), Pt3D(10, 5, 0), &made), 1);
        std::unique_ptr<EntData> fillet(made);
        const tvk::geom::ArcData data = CircleOf(fillet.get());
        EXPECT_NEAR(data.radius, 2.0, 1e-9);
        EXPECT_NEAR(data.centre.x, 8.0, 1e-9);
        EXPECT_NEAR(data.centre.y, 2.0, 1e-9);
        EXPECT_EQ(fillet->Flags().displayMode, bottom.Flags().displayMode);
        EXPECT_EQ(GEI_GetBody(&bottom).body, before);
        ExpectNearPt(bottom.RefPts(1), x, 0);
    }
    {
        SCOPED_TRACE("a line and an arc");
        EntData* made = nullptr;
        ASSERT_EQ(GEI_FilletCurves(&bottom, arc.get(), 1.0, Pt3D(6, 0, 0), Pt3D(9, 3, 0), &made), 1);
        std::unique_ptr<EntData> fillet(made);
        const tvk::geom::ArcData data = CircleOf(fillet.get());
        const Pt3D centre(data.centre.x, data.centre.y, data.centre.z);
        EXPECT_NEAR(data.radius, 1.0, 1e-9);
        EXPECT_NEAR(DistanceToLine(centre, o, x), 1.0, 1e-7);
        EXPECT_NEAR(std::abs(Pt3D_Distance(centre, Pt3D(14, 0, 0)) - 6.0), 1.0, 1e-7);
    }
    // No arc, no edge, no radius, or curves in space: nothing is made.
    const Pt3D up(10, 0, 5);
    LineClass vertical(&x, &up);
    const Pt3D far(0, 50, 3), farther(10, 50, 9);
    LineClass skew(&far, &farther);
    HeldEdgeCurve bare;
    struct Row {
        const char* name;
        EntData* second;
        double radius;
    };
    const Row rows[] = {
        {"a radius of 0", &side, 0.0},
        {"a curve without an edge", &bare, 1.0},
        {"curves in no common plane", &skew, 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EntData* made = reinterpret_cast<EntData*>(&bare);
        EXPECT_EQ(GEI_FilletCurves(&bottom, row.second, row.radius, Pt3D(5, 0, 0), Pt3D(10, 5, 0), &made), 0);
        EXPECT_EQ(made, nullptr);
    }
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(TangentTest, TheCircleTouchingTwoLinesAndAnArc) {
    const Pt3D o(0, 0, 0), x(20, 0, 0), y(0, 20, 0);
    LineClass bottom(&o, &x), left(&o, &y);
    // An arc about (10, 10) of radius 3, facing the corner.
    auto arc = Arc(10, 10, 3, std::acos(-1.0), 1.5 * std::acos(-1.0));
    CurveClass* const curves[3] = {&bottom, &left, arc.get()};
    const Pt3D picks[3] = {{4, 0, 0}, {0, 4, 0}, {8, 8, 0}};
    CurveClass* made = nullptr;
    ASSERT_EQ(GEI_CircleTangentTo3Curves(curves, picks, &made), 1);
    std::unique_ptr<CurveClass> circle(made);
    auto* c = dynamic_cast<CircleClass*>(circle.get());
    ASSERT_NE(c, nullptr);
    const double r = c->GetRadius();
    EXPECT_NEAR(DistanceToLine(c->GetCenter(), o, x), r, 1e-7);
    EXPECT_NEAR(DistanceToLine(c->GetCenter(), o, y), r, 1e-7);
    EXPECT_NEAR(Pt3D_Distance(c->GetCenter(), Pt3D(10, 10, 0)), 3 + r, 1e-7);
    EXPECT_DOUBLE_EQ(c->GetSweepAngle(), 360.0);  // the whole circle, not an arc
    // The inputs are as they were; without an edge the output stays null.
    ExpectNearPt(bottom.RefPts(1), x, 0);
    HeldEdgeCurve bare;
    CurveClass* const missing[3] = {&bottom, &bare, arc.get()};
    EXPECT_EQ(GEI_CircleTangentTo3Curves(missing, picks, &made), 0);
    EXPECT_EQ(made, nullptr);
}

}  // namespace
}  // namespace torvex::test
