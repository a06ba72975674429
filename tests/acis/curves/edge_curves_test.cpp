// Program curves from kernel edges: every kind and conversion mode round trips
// curve -> edge -> curve sampling alike; lines follow their curve, circles and
// ellipses whole or as arcs (the radius ratio deciding which), elliptic arcs the
// ellipse entity cannot follow are fitted, kernel-backed curves show a display mode
// of 255 as the default, and a transform moves every kind into model space.
#include "modeling/acis/curves/edge_curves.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Ellipse.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "platform/kernel/geometry/geom_occt.h"
#include "tests/acis/curve_edges_fixture.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

// A wire body of one edge on the curve over [a, b], run against it when asked.
tvk::BodyPtr EdgeOn(const Handle(Geom_Curve) & curve, double a, double b, bool reversed = false) {
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(curve, a, b).Edge();
    if (reversed)
        edge = TopoDS::Edge(edge.Reversed());
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    builder.Add(wire, edge);
    return tvk::makeBody(wire);
}

Handle(Geom_Curve) EllipseCurve(double major, double minor) {
    return new Geom_Ellipse(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), major, minor);
}

std::unique_ptr<EntData> CurveOf(const KernelObject& edge, int mode, int displayMode = 2,
                                 const Matrix3D* transform = nullptr) {
    EntData* made = nullptr;
    EXPECT_EQ(GEI_EdgeToCurve(edge, transform, mode, displayMode, &made), 1);
    return std::unique_ptr<EntData>(made);
}

Pt3D CurvePoint(EntData* entity, double t) {
    Pt3D p;
    auto* curve = dynamic_cast<CurveClass*>(entity);
    EXPECT_NE(curve, nullptr);
    if (curve != nullptr)
        EXPECT_EQ(curve->Evaluate(1, t, &p, nullptr), 1);
    return p;
}

// How far a point lies from the curve.
double DistanceTo(EntData* entity, const Pt3D& p) {
    auto* curve = dynamic_cast<CurveClass*>(entity);
    Pt3D foot;
    if (curve == nullptr)
        return 1e300;
    curve->ClosestPoint(0, p, &foot, nullptr, nullptr);
    return Pt3D_Distance(p, foot);
}

// The curve samples like the edge: at the same parameters, or for a fitted curve
// (parameterised by its chords) along the same path within the fit's tolerance.
void ExpectSamples(EntData* curve, const KernelObject& edge, double tolerance, const Pt3D& offset = Pt3D()) {
    ExpectNearPt(CurvePoint(curve, 0), EdgePoint(edge, 0) + offset, std::max(tolerance, 1e-9));
    ExpectNearPt(CurvePoint(curve, 1), EdgePoint(edge, 1) + offset, std::max(tolerance, 1e-9));
    for (double t : {0.1, 0.25, 0.5, 0.8, 0.95}) {
        if (tolerance <= 1e-9)
            ExpectNearPt(CurvePoint(curve, t), EdgePoint(edge, t) + offset);
        else
            EXPECT_LT(DistanceTo(curve, EdgePoint(edge, t) + offset), tolerance) << t;
    }
}

tvk::geom::BSplineRecord Cubic() {
    tvk::geom::BSplineRecord c;
    c.degree = 3;
    c.poles = {{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {3, 0, 0}};
    c.knots = {0, 0, 0, 0, 2, 2, 2, 2};
    return c;
}

tvk::geom::BSplineRecord Rational() {
    tvk::geom::BSplineRecord c = Cubic();
    c.rational = true;
    c.weights = {1, 2, 0.5, 1};
    return c;
}

using EdgeCurves = CurveEdgesTest;

// Curve -> edge -> curve in modes 6, 4 and 0 samples alike.
TEST_F(EdgeCurves, RoundTripsSampleAlike) {
    struct Case {
        const char* what;
        tvk::geom::BSplineRecord record;
        int mode;
        int32_t type;  // of the curve made
        double tolerance;
    };
    const Case cases[] = {
        {"mode 6, not rational: a B-spline of its data", Cubic(), GEI_CURVE_BSPLINE, ENT_BSPL, 1e-9},
        {"mode 6, rational: the kernel's own curve", Rational(), GEI_CURVE_BSPLINE, ENT_ACURVE, 1e-9},
        {"mode 4: the kernel's own curve", Cubic(), GEI_CURVE_KERNEL_HELD, ENT_ACURVE, 1e-9},
        {"mode 3 as mode 4", Cubic(), GEI_CURVE_KERNEL, ENT_ACURVE, 1e-9},
        {"mode 0: fitted through samples", Rational(), GEI_CURVE_FITTED, ENT_BSPL, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KernelObject edge = KernelObject::OfEdge(tvk::geom::makeBSplineEdge(c.record).body, 0);
        std::unique_ptr<EntData> curve = CurveOf(edge, c.mode, 4);
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->Type(), c.type);
        EXPECT_EQ(curve->Flags().displayMode, 4);
        ExpectSamples(curve.get(), edge, c.tolerance);
    }
    // A kernel-backed curve holds a copy of the edge, not the edge's own body.
    const tvk::BodyPtr source = tvk::geom::makeBSplineEdge(Cubic()).body;
    std::unique_ptr<EntData> held = CurveOf(KernelObject::OfEdge(source, 0), GEI_CURVE_KERNEL_HELD);
    ASSERT_TRUE(GEI_GetBody(held.get()));
    EXPECT_NE(GEI_GetBody(held.get()).body, source);
}

TEST_F(EdgeCurves, LinesFollowTheirCurve) {
    const tvk::BodyPtr block = tvk::geom::makeSegment({1, 1, 1}, {4, 5, 1}).body;
    std::unique_ptr<EntData> line = CurveOf(KernelObject::OfEdge(block, 0), GEI_CURVE_BSPLINE, 3);
    ASSERT_NE(dynamic_cast<LineClass*>(line.get()), nullptr);
    ExpectNearPt(line->RefPts(0), Pt3D(1, 1, 1), 0);
    ExpectNearPt(line->RefPts(1), Pt3D(4, 5, 1), 0);
    // An edge run against its line gives the line from the edge's end to its start.
    Handle(Geom_Curve) straight = tvk::geom::CurveEdge::make(block)->impl().curve;
    const tvk::BodyPtr reversed = EdgeOn(straight, 0, 5, true);
    std::unique_ptr<EntData> back = CurveOf(KernelObject::OfEdge(reversed, 0), GEI_CURVE_FITTED);
    ExpectNearPt(back->RefPts(0), Pt3D(1, 1, 1), 1e-12);
    ExpectNearPt(back->RefPts(1), Pt3D(4, 5, 1), 1e-12);
}

TEST_F(EdgeCurves, CirclesAndEllipsesWholeOrAsArcs) {
    // A closed circle: the whole circle, starting at the edge's end.
    CircleClass whole(Pt3D(2, 0, 0), 3.0);
    const KernelObject closed = GEI_GetCurveEdge(&whole);
    std::unique_ptr<EntData> circle = CurveOf(closed, GEI_CURVE_FITTED);
    auto* c = dynamic_cast<CircleClass*>(circle.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsFull());
    ExpectNearPt(c->GetStartPoint(), EdgePoint(closed, 1));
    EXPECT_NEAR(c->GetRadius(), 3.0, 1e-12);

    // An arc: the counterclockwise angle from its start to its end about the normal.
    CircleClass arc;
    arc.SetSubType(CIRCLE_ARC_CENTER_SWEEP);
    const Pt3D pts[2] = {{0, 0, 0}, {0, 2, 0}};
    arc.AssignPts(pts, 2);
    arc.SetNormal(Pt3D(0, 0, -1));
    arc.StoreSweepAngle(250);
    ASSERT_EQ(arc.Update(), 1);
    const KernelObject arcEdge = GEI_GetCurveEdge(&arc);
    std::unique_ptr<EntData> madeArc = CurveOf(arcEdge, GEI_CURVE_BSPLINE);
    auto* a = dynamic_cast<CircleClass*>(madeArc.get());
    ASSERT_NE(a, nullptr);
    EXPECT_NEAR(a->GetSweepAngle(), 250.0, 1e-9);
    for (double t : {0.0, 0.3, 1.0})
        ExpectNearPt(CurvePoint(a, t), EdgePoint(arcEdge, t));

    // A radius ratio of 0.999999995 is a circle; 0.99999999 an ellipse.
    struct Ratio {
        double minor;
        int32_t type;
    };
    for (const Ratio r : {Ratio{0.999999995, ENT_CIRCLE}, Ratio{0.99999999, ENT_ELLIPSE}}) {
        SCOPED_TRACE(r.minor);
        std::unique_ptr<EntData> made = CurveOf(
            KernelObject::OfEdge(EdgeOn(EllipseCurve(1.0, r.minor), 0, 2 * kPi), 0), GEI_CURVE_FITTED);
        EXPECT_EQ(made->Type(), r.type);
    }
    // A closed ellipse: the whole ellipse from 0 to 360 degrees.
    std::unique_ptr<EntData> round =
        CurveOf(KernelObject::OfEdge(EdgeOn(EllipseCurve(3.0, 1.0), 0, 2 * kPi), 0), GEI_CURVE_FITTED);
    auto* e = dynamic_cast<EllipseClass*>(round.get());
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsFull());
    EXPECT_NEAR(e->GetXRadius(), 3.0, 1e-12);
    EXPECT_NEAR(e->GetYRadius(), 1.0, 1e-12);

    // An elliptic arc: the ellipse entity between the ends' eccentric angles, as long
    // as the kernel's edge.
    const KernelObject part = KernelObject::OfEdge(EdgeOn(EllipseCurve(3.0, 1.0), 0.3, 2.2), 0);
    std::unique_ptr<EntData> madePart = CurveOf(part, GEI_CURVE_FITTED);
    auto* p = dynamic_cast<EllipseClass*>(madePart.get());
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->GetStartAngle(), 0.3 * 180 / kPi, 1e-9);
    EXPECT_NEAR(p->GetEndAngle(), 2.2 * 180 / kPi, 1e-9);
    for (double t : {0.0, 0.4, 1.0})
        ExpectNearPt(CurvePoint(p, t), EdgePoint(part, t));
    EXPECT_NEAR(p->Length(0, 1), tvk::geom::CurveEdge::make(part.body)->totalLength(), 1e-9);
}

// An elliptic arc the ellipse entity cannot follow (its minor radius is below what
// an ellipse entity takes) is fitted: the first ellipse does not survive.
TEST_F(EdgeCurves, EllipticArcsOffInLengthAreFitted) {
    const KernelObject thin = KernelObject::OfEdge(EdgeOn(EllipseCurve(2.0, 2e-7), 0.2, 1.2), 0);
    std::unique_ptr<EntData> made = CurveOf(thin, GEI_CURVE_KERNEL_HELD);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Type(), ENT_BSPL);
    ExpectSamples(made.get(), thin, 1e-3);
}

TEST_F(EdgeCurves, DisplayModesAndTransforms) {
    const KernelObject spline = KernelObject::OfEdge(tvk::geom::makeBSplineEdge(Cubic()).body, 0);
    // 255 stands for none: a kernel-backed curve shows the default 2.
    EXPECT_EQ(CurveOf(spline, GEI_CURVE_KERNEL_HELD, GEI_NO_DISPLAY_MODE)->Flags().displayMode, 2);
    EXPECT_EQ(CurveOf(spline, GEI_CURVE_KERNEL_HELD, 5)->Flags().displayMode, 5);

    // Every kind moves into model space with the transform, kernel-backed curves too.
    Matrix3D shift;
    shift.m[3][0] = 10;
    shift.m[3][2] = -2;
    const Pt3D by(10, 0, -2);
    CircleClass circle(Pt3D(1, 1, 0), 2.0);
    const Pt3D a(0, 0, 0), b(1, 2, 3);
    LineClass line(&a, &b);
    struct Case {
        const char* what;
        KernelObject edge;
        int mode;
        double tolerance;
    };
    const Case cases[] = {
        {"line", GEI_GetCurveEdge(&line), GEI_CURVE_BSPLINE, 1e-9},
        {"circle", GEI_GetCurveEdge(&circle), GEI_CURVE_BSPLINE, 1e-9},
        {"B-spline, mode 6", spline, GEI_CURVE_BSPLINE, 1e-9},
        {"kernel curve, mode 4", spline, GEI_CURVE_KERNEL_HELD, 1e-9},
        {"kernel curve, mode 3", spline, GEI_CURVE_KERNEL, 1e-9},
        {"fitted, mode 0", spline, GEI_CURVE_FITTED, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<EntData> moved = CurveOf(c.edge, c.mode, 2, &shift);
        ASSERT_NE(moved, nullptr);
        ExpectSamples(moved.get(), c.edge, c.tolerance, by);
    }

    // No edge, or a body without edges: no curve.
    EntData* none = reinterpret_cast<EntData*>(8);
    EXPECT_EQ(GEI_EdgeToCurve(KernelObject(), nullptr, 6, 2, &none), 0);
    EXPECT_EQ(none, nullptr);
    const KernelObject point = KernelObject::OfBody(tvk::geom::makePointBody({0, 0, 0}).body);
    EXPECT_EQ(GEI_EdgeToCurve(point, nullptr, 6, 2, &none), 0);
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(EdgeCurves, TheEvaluatorRunsOverTheCurveRange) {
    const KernelObject edge = KernelObject::OfEdge(tvk::geom::makeBSplineEdge(Cubic()).body, 0);
    CurveEvaluator record{tvk::geom::CurveEdge::make(edge.body), 0.5, 1.5};
    Pt3D p, d;
    ASSERT_EQ(GEI_EdgeEvaluator(0.5, record, &p, &d), 1);
    ExpectNearPt(p, EdgePoint(edge, 0.5));  // the curve parameter 1 of [0, 2]
    BRepAdaptor_Curve direct = DirectCurve(edge);
    gp_Pnt q;
    gp_Vec v;
    direct.D1(1.0, q, v);
    ExpectNearPt(d, Pt3D(v.X(), v.Y(), v.Z()));
    EXPECT_EQ(GEI_EdgeEvaluator(0.5, CurveEvaluator{}, &p, &d), 0);
}

}  // namespace
}  // namespace torvex::test
