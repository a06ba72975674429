// The kernel's curve calls: the line edge made on demand, dropped by the line's
// Update and freed with the line; the builders and their dispatch; and every base
// curve operation of a kernel-backed kind checked against OpenCASCADE asked directly.
#include "modeling/acis/curves/curve_edges.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/edge_eval.h"
#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "platform/kernel/bodies/body_occt.h"
#include "tests/acis/acis_fakes.h"
#include "tests/acis/curve_kinds.h"
#include "tests/cad_entities/entity/entity_fakes.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

// Compares coordinate by coordinate, so the tolerance is per axis and not a distance; a tolerance
// of 0 demands equal values.
void ExpectNear(const Pt3D& a, const Pt3D& b, double tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

Pt3D FromPnt(const gp_Pnt& p) {
    return Pt3D(p.X(), p.Y(), p.Z());
}

// Gives each test its own owning model list in place of the global one. Declaration order matters:
// reports_ must exist before reportScope_, which takes its address, and members are destroyed in
// reverse, so app_ goes before model_. TearDown therefore empties the list while the settings
// scope is still alive.
class CurveKernelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Ok());
        saved_ = ModelList;
        ModelList = &model_;
    }
    void TearDown() override {
        // Emptied while ModelList still points here, so entities freed by the call go with their
        // own list current.
        model_.Clear(1);
        ModelList = saved_;
    }

    CurveKindsScope kinds_;
    RecordingAcisServices reports_;
    AcisServicesScope reportScope_{&reports_};
    EntListClass model_{EntListOwnership::Owning};

  private:
    AppSettingsScope app_;
    EntListClass* saved_ = nullptr;
};

// Bodies are watched through weak pointers, which do not keep them alive: once the temporary
// kernel object is gone, expired() tells whether the line still holds its edge.
TEST_F(CurveKernelTest, LineEdgeIsMadeOnDemandDroppedByUpdateAndFreedWithTheLine) {
    const Pt3D a(0, 0, 0), b(4, 0, 0);
    auto* line = new LineClass(&a, &b);
    // Lines answer without their edge.
    Pt3D foot;
    line->ClosestPoint(0, Pt3D(1, 1, 0), &foot, nullptr, nullptr);
    line->ParamAtLength(1.0, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(line->Length(0, 1), 4.0);
    EXPECT_FALSE(GEI_GetBody(line));

    // The first call that needs a body builds one and stores it on the line; the plain GEI_GetBody
    // above only looked and found none.
    std::weak_ptr<const tvk::Body> first = GEI_GetOrMakeCurveBody(line).body;
    ASSERT_FALSE(first.expired());
    EXPECT_EQ(GEI_GetBody(line).kind, tvk::TopoKind::edge);
    EXPECT_EQ(GEI_GetOrMakeCurveBody(line).body, first.lock());  // kept, not made again
    double length = 0;
    ASSERT_EQ(GEI_CurveLength(line, 0.01, &length, 0, 1), 1);
    EXPECT_DOUBLE_EQ(length, 4.0);

    // Changing the points leaves the first body out of date until Update drops it. The next length
    // call has to build a new edge: 3 shows the new points were used, where a stale edge would
    // still answer 4.
    line->SetPts(1, 0, 3, 0);
    line->Update();
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(GEI_GetBody(line));
    ASSERT_EQ(GEI_CurveLength(line, 0.01, &length, 0, 1), 1);
    EXPECT_DOUBLE_EQ(length, 3.0);

    // Nothing here asked for a body since the update except the length call, so finding one shows
    // that the call stored the edge it built.
    std::weak_ptr<const tvk::Body> second = GEI_GetBody(line).body;
    ASSERT_FALSE(second.expired());
    delete line;
    EXPECT_TRUE(second.expired());
}

TEST_F(CurveKernelTest, WhatHasAnEdgeAndWhatHasAWire) {
    // The ends are 9e-7 apart in z: different as doubles, yet close enough to be refused as
    // coincident.
    const Pt3D a(1, 1, 1), near(1, 1, 1.0000009);
    LineClass degenerate(&a, &near);
    EXPECT_FALSE(GEI_GetOrMakeCurveBody(&degenerate));
    EXPECT_FALSE(GEI_GetBody(&degenerate));
    // The kernel's refusal of coincident ends, reported once.
    EXPECT_EQ(reports_.boxes.size(), 1u);

    PointClass point(Pt3D(1, 2, 3));
    KernelObject made;
    // A point has a position but no curve, so the builder answers 0.
    EXPECT_EQ(GEI_MakeCurveBody(&point, &made), 0);
    EXPECT_FALSE(GEI_GetCurveEdge(&point));

    // Five points in a chain give four segments. Read as separate pairs they give two, 0-1 and
    // 2-3, with point 4 left over.
    const Pt3D pts[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}};
    LineClass poly(pts, 5);
    // A polyline has no single edge: its wire of segments stands for it.
    const KernelObject body = GEI_GetOrMakeCurveBody(&poly);
    ASSERT_TRUE(body);
    EXPECT_EQ(body.kind, tvk::TopoKind::body);
    EXPECT_EQ(body.body->edgeCount(), 4);
    EXPECT_FALSE(GEI_GetCurveEdge(&poly));
    KernelObject edge;
    tvk::BodyPtr wire;
    // Success does not mean that there is an edge: for a polyline the call answers 1 with the edge
    // empty and the wire filled, so a caller has to look at which output was set.
    EXPECT_EQ(GEI_MakeLineEdge(&poly, 1, &edge, &wire), 1);
    EXPECT_FALSE(edge);
    EXPECT_EQ(wire->edgeCount(), 4);
    poly.SetSubType(LINE_SEGMENTS);  // two pairs; the fifth point is ignored
    EXPECT_EQ(GEI_MakeLineEdge(&poly, 1, &edge, &wire), 1);
    EXPECT_EQ(wire->edgeCount(), 2);

    // A kind without a builder has no edge.
    HeldEdgeCurve nothing;
    nothing.SetType(ENT_CONIC);
    EXPECT_EQ(GEI_MakeCurveBody(&nothing, &made), 0);
}

// The base operations of a kernel-backed kind agree with OpenCASCADE within 1e-9.
TEST_F(CurveKernelTest, KernelBackedCurveAgreesWithTheKernel) {
    // A knot range other than 0 to 1 keeps the curve's fraction and the kernel's parameter apart;
    // with knots from 0 to 1 a missing conversion would pass unnoticed.
    RecordCurve curve(CubicRecord());  // knots from 2 to 5
    const KernelObject edge = GEI_GetCurveEdge(&curve);
    ASSERT_TRUE(edge);
    BRepAdaptor_Curve direct(tvk::edgeAt(*edge.body, edge.index));
    // The bare geometry does not carry the edge's bounds, which is why the projection below is
    // given 2 and 5 explicitly.
    Handle(Geom_Curve) geometry = direct.Curve().Curve();
    // Fraction to kernel parameter: 0.5 becomes 2 + 3 * 0.5 = 3.5.
    auto u = [](double t) { return 2.0 + 3.0 * t; };

    for (double t : {0.0, 0.2, 0.5, 0.77, 1.0}) {
        Pt3D p, d;
        ASSERT_EQ(curve.Evaluate(2, t, &p, &d), 1);
        gp_Pnt q;
        gp_Vec v;
        direct.D1(u(t), q, v);
        ExpectNear(p, FromPnt(q), 1e-9);
        // The derivative is compared unscaled: it is taken by the kernel's parameter, not by the
        // fraction, which would make it three times as long.
        ExpectNear(d, Pt3D(v.X(), v.Y(), v.Z()), 1e-9);
    }
    for (const Pt3D& from : {Pt3D(1, 1, 0.5), Pt3D(2.2, -1, 0), Pt3D(0.5, 0.2, -3)}) {
        Pt3D foot;
        double t = 0;
        EXPECT_TRUE(curve.ClosestPoint(0, from, &foot, nullptr, &t));
        GeomAPI_ProjectPointOnCurve reference(gp_Pnt(from.x, from.y, from.z), geometry, 2.0, 5.0);
        ASSERT_GT(reference.NbPoints(), 0);
        // The inverse of u: a kernel parameter of 3.5 is the fraction (3.5 - 2) / 3 = 0.5.
        EXPECT_NEAR(t, (reference.LowerDistanceParameter() - 2.0) / 3.0, 1e-9);
        ExpectNear(foot, FromPnt(reference.NearestPoint()), 1e-9);
    }
    const double whole = GCPnts_AbscissaPoint::Length(direct, 1e-10);
    EXPECT_NEAR(curve.Length(0, 1), whole, 1e-9);
    EXPECT_NEAR(curve.Length(0.25, 0.5), GCPnts_AbscissaPoint::Length(direct, u(0.25), u(0.5), 1e-10), 1e-9);
    Pt3D p, tangent;
    // Starts outside 0 to 1, so a call that left it unset could not pass for an answer.
    double t = -1;
    EXPECT_EQ(curve.ParamAtLength(whole / 2, &p, &tangent, &t), 1);
    EXPECT_NEAR(GCPnts_AbscissaPoint::Length(direct, 2.0, u(t), 1e-10), whole / 2, 1e-8);
    ExpectNear(p, FromPnt(direct.Value(u(t))), 1e-9);
    // Asking for twice the whole length still succeeds; the answer stops at the last pole, with
    // the fraction exactly 1.
    EXPECT_EQ(curve.ParamAtLength(2 * whole, &p, &tangent, &t), 1);
    EXPECT_EQ(t, 1.0);
    ExpectNear(p, Pt3D(3, 0, 0), 1e-12);
    EXPECT_FALSE(curve.IsClosed());
}

// The parameter is read as well as written: its value on entry decides whether the foot is held at
// the ends. The result is false in the cases here where the foot falls past an end, both when it
// is clamped and when it runs on the extension.
TEST_F(CurveKernelTest, ClosestPointClampingAndTheExtension) {
    RecordCurve curve(CubicRecord());
    const Pt3D beyond(3.5, 0.05, 0);
    Pt3D foot;
    double t = 0;
    // With 0 on entry the foot is held at the end of the curve, fraction 1.
    EXPECT_FALSE(curve.ClosestPoint(0, beyond, &foot, nullptr, &t));
    EXPECT_EQ(t, 1.0);
    ExpectNear(foot, Pt3D(3, 0, 0), 1e-12);
    // -10 on entry: the foot on the extension, off the curve.
    t = CURVE_UNCLAMPED;
    EXPECT_FALSE(curve.ClosestPoint(0, beyond, &foot, nullptr, &t));
    EXPECT_GT(t, 1.0);
    EXPECT_GT(foot.x, 3.0);
    // Set again because the call before overwrote it with its answer; without this the next call
    // would not see the request for an unclamped foot.
    t = CURVE_UNCLAMPED;
    EXPECT_FALSE(curve.ClosestPoint(0, Pt3D(-0.5, -0.4, 0), &foot, nullptr, &t));
    EXPECT_LT(t, 0.0);
    // Mode 1 lets the foot run on the extension too.
    t = 0;
    EXPECT_FALSE(curve.ClosestPoint(1, beyond, &foot, nullptr, &t));
    EXPECT_GT(t, 1.0);
    // The kernel call itself answers the raw parameter for -10.
    double raw = CURVE_UNCLAMPED;
    ASSERT_EQ(GEI_CurveClosestPoint(&curve, Pt3D(1.5, 0.5, 0), nullptr, nullptr, &raw), 1);
    // Between 2 and 5 is the knot range itself. A fraction for a foot on the curve could not
    // exceed 1, so this tells the two scales apart.
    EXPECT_GT(raw, 2.0);
    EXPECT_LT(raw, 5.0);
}

TEST_F(CurveKernelTest, CircleTangentsFacetsOffsetsAndProjections) {
    RecordCurve circle(CircleRecord(2.0));
    EXPECT_TRUE(circle.IsClosed());
    Pt3D touch[10];
    int16_t count = 0;
    // From a point at distance 4 from the centre of a circle of radius 2, the tangents touch at x
    // = 2 * 2 / 4 = 1 and y = plus or minus sqrt(4 - 1).
    EXPECT_EQ(circle.TangentPoints(Pt3D(4, 0, 0), touch, &count), 2);
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(touch[i].x, 1.0, 1e-9);
        EXPECT_NEAR(std::abs(touch[i].y), std::sqrt(3.0), 1e-9);
    }
    // Display points within the display mode's chord, at most the point buffer.
    circle.SetDisplayMode(3);
    ASSERT_GT(circle.NumDPoints(), 8);
    EXPECT_LE(circle.NumDPoints(), 4000);
    const int faceted = circle.NumDPoints();
    for (int i = 0; i < circle.NumDPoints(); ++i) {
        const DPt3D& d = circle.DPoints()[i];
        EXPECT_NEAR(std::hypot(d.x, d.y), 2.0, 1e-6);
    }
    // The display segment count only counts the fall-back sampling: a faceting that
    // fits the point buffer is kept whole.
    circle.segments = 6;
    circle.Tessellate(0, 0, 0);
    EXPECT_EQ(circle.NumDPoints(), faceted);

    const Pt3D up(0, 0, 1), outside(5, 0, 0);
    // The point at x = 5 lies outside the circle and picks the side: radius 2 + 0.5 = 2.5.
    std::unique_ptr<CurveClass> offset(circle.Offset(3, 0.5, &up, &outside));
    ASSERT_NE(offset, nullptr);
    EXPECT_NEAR(offset->Length(0, 1), 2 * kPi * 2.5, 1e-6);
    EXPECT_EQ(offset->Flags().displayMode, 3);  // the source's display attributes
    const Pt3D inside(0.5, 0, 0);
    // Here the distance is 0 and the point sets the offset: the result has radius 0.5, the
    // distance of the inside point from the centre.
    std::unique_ptr<CurveClass> inner(circle.Offset(1, 0, &up, &inside));
    ASSERT_NE(inner, nullptr);
    EXPECT_NEAR(inner->Length(0, 1), 2 * kPi * 0.5, 1e-6);

    const Pt3D origin(0, 0, 3), tilted(0, 1, 1);
    // The plane through (0, 0, 3) with normal (0, 1, 1) is y + z = 3, which the sampled points
    // must satisfy. The normal is passed without being of unit length.
    std::unique_ptr<CurveClass> projected(circle.ProjectToPlane(&origin, &tilted, 0));
    ASSERT_NE(projected, nullptr);
    for (double s : {0.1, 0.4, 0.9}) {
        Pt3D q;
        projected->Evaluate(1, s, &q, nullptr);
        EXPECT_NEAR(q.y + q.z, 3.0, 1e-9);
    }
}

TEST_F(CurveKernelTest, SplitBreakAndTheCurvatureComb) {
    RecordCurve curve(CubicRecord());
    const double whole = curve.Length(0, 1);
    Pt3D at[2];
    curve.Evaluate(1, 0.3, &at[0], nullptr);
    curve.Evaluate(1, 0.7, &at[1], nullptr);
    kelList out;
    // Two points inside the curve cut it into three pieces, whose lengths must add up to the
    // whole.
    curve.SplitAt(at, 2, &out);
    ASSERT_EQ(out.GetCount(), 3);
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        // The piece belongs to this pointer from here and is freed at the end of its turn, so the
        // list's entries must not be used after the loop.
        std::unique_ptr<CurveClass> piece(static_cast<CurveClass*>(out.GetAt(i)));
        sum += piece->Length(0, 1);
    }
    EXPECT_NEAR(sum, whole, 1e-9);

    // The two halves come back through the globals gBreakFirst and gBreakSecond. The first is
    // shown to be in the model list, which frees its entities in TearDown.
    curve.BreakAt(0, 0.3, &at[0]);
    ASSERT_NE(gBreakFirst, nullptr);
    ASSERT_NE(gBreakSecond, nullptr);
    EXPECT_EQ(gBreakFirst->OwningList(), &model_);
    Pt3D end, start;
    static_cast<CurveClass*>(gBreakFirst)->Evaluate(1, 1, &end, nullptr);
    static_cast<CurveClass*>(gBreakSecond)->Evaluate(1, 0, &start, nullptr);
    ExpectNear(end, at[0], 1e-9);
    ExpectNear(start, at[0], 1e-9);
    // Cleared so the globals do not point at entities that TearDown frees.
    gBreakFirst = gBreakSecond = nullptr;

    RecordingServices draw;
    EntServicesScope scope(&draw);
    globals->CurvatureSamples = 12;
    curve.DrawCurvaturePlot();
    ASSERT_EQ(draw.polylines.size(), 13u);  // twelve teeth and their envelope
    EXPECT_EQ(draw.polylines.back().points.size(), 12u);
    // Each tooth points away from the centre of curvature.
    Pt3D p, k;
    ASSERT_EQ(GEI_EvalEdgeCurvature(&curve, 0.0, &p, &k), 1);
    ExpectNear(draw.polylines[0].points[1], p - k, 1e-12);
}

// A change to the record does not reach the edge by itself; GEI_UpdateCurveBody builds the new one
// and swaps it in only if the build succeeds.
TEST_F(CurveKernelTest, RebuildReplacesTheEdgeOrKeepsTheOld) {
    RecordCurve curve(CubicRecord());
    std::weak_ptr<const tvk::Body> first = GEI_GetOrMakeCurveBody(&curve).body;
    curve.record.poles[3] = {6, 0, 0};
    ASSERT_EQ(GEI_UpdateCurveBody(&curve), 1);
    // The curve held the sole lasting reference, so replacing the edge frees the old body.
    EXPECT_TRUE(first.expired());
    Pt3D end;
    GEI_EvalCurveAt(&curve, 1.0, &end, nullptr);
    ExpectNear(end, Pt3D(6, 0, 0), 1e-12);
    std::weak_ptr<const tvk::Body> second = GEI_GetBody(&curve).body;
    curve.record.degree = 0;  // no B-spline: nothing is built, the old edge stays
    EXPECT_EQ(GEI_UpdateCurveBody(&curve), 0);
    EXPECT_EQ(GEI_GetBody(&curve).body, second.lock());
    // The failed rebuild above must also leave both flags as they were, not just a successful one.
    EXPECT_EQ(globals->BusyIndicator, 1);
    EXPECT_EQ(globals->KernelInterruptible, 1);

    // Scaling and reversing replace the edge.
    Matrix3D stretch;
    stretch.Scale(1, 2, 1);
    curve.record.degree = 3;
    ASSERT_EQ(GEI_TransformSplineControlPoints(&curve, stretch), 1);
    ASSERT_EQ(GEI_ReverseCurve(&curve), 1);
    GEI_EvalCurveAt(&curve, 0.0, &end, nullptr);
    // The former end, at y = 0, is untouched by the stretch in y, so finding it at fraction 0
    // checks the reversal alone; the pole below checks both steps.
    ExpectNear(end, Pt3D(6, 0, 0), 1e-12);
    tvk::geom::BSplineRecord data;
    ASSERT_EQ(GEI_CurveSplineData(&curve, &data), 1);
    EXPECT_EQ(data.degree, 3);
    EXPECT_NEAR(data.poles[2].y, 4.0, 1e-12);  // (1, 2) stretched, now third from the reversed start
}

// A curve held on a wire of one OpenCASCADE edge.
std::unique_ptr<HeldEdgeCurve> HeldOn(const TopoDS_Edge& edge) {
    // The object set is the whole body and not its edge, so the calls under test have to find the
    // single edge in it themselves.
    auto curve = std::make_unique<HeldEdgeCurve>();
    GEI_SetBody(curve.get(), KernelObject::OfBody(tvk::makeBody(edge)));
    return curve;
}

TEST_F(CurveKernelTest, ClosestPointsAnswerTheRawParameterOrTheWrappedFraction) {
    const gp_Circ circle(gp_Ax2(gp_Pnt(1, 1, 0), gp_Dir(0, 0, 1)), 2.5);
    struct Case {
        std::string name;
        TopoDS_Edge edge;
        Pt3D point;
        double in;
    };
    // For the arc, the point straight above the centre has its foot at the angle pi / 2, which is
    // the raw answer; as a fraction of the range 0.3 to 2.4 that is (1.5708 - 0.3) / 2.1, about
    // 0.605.
    const std::vector<Case> cases = {
        {"an arc, raw", BRepBuilderAPI_MakeEdge(circle, 0.3, 2.4), Pt3D(1, 6, 0), CURVE_UNCLAMPED},
        {"an arc, fraction", BRepBuilderAPI_MakeEdge(circle, 0.3, 2.4), Pt3D(1, 6, 0), 0.0},
        // Just below the start of a full circle's range: the fraction wraps to near 1.
        {"a full circle below its start", BRepBuilderAPI_MakeEdge(circle),
         Pt3D(1 + 4 * std::cos(-0.5), 1 + 4 * std::sin(-0.5), 0), 0.0},
        {"a full circle, raw", BRepBuilderAPI_MakeEdge(circle),
         Pt3D(1 + 4 * std::cos(-0.5), 1 + 4 * std::sin(-0.5), 0), CURVE_UNCLAMPED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = HeldOn(c.edge);
        BRepAdaptor_Curve direct(c.edge);
        GeomAPI_ProjectPointOnCurve foot(gp_Pnt(c.point.x, c.point.y, c.point.z), direct.Curve().Curve(),
                                         direct.FirstParameter(), direct.LastParameter());
        ASSERT_GT(foot.NbPoints(), 0);
        const double u = foot.LowerDistanceParameter();
        Pt3D at, tangent;
        double t = c.in;
        ASSERT_EQ(GEI_CurveClosestPoint(curve.get(), c.point, &at, &tangent, &t), 1);
        ExpectNear(at, FromPnt(foot.NearestPoint()), 1e-9);
        const double a = direct.FirstParameter(), b = direct.LastParameter();
        // Only CURVE_UNCLAMPED on entry asks for the kernel's own parameter; the 0 in the other
        // cases gives the fraction of the edge's range.
        EXPECT_NEAR(t, c.in == CURVE_UNCLAMPED ? u : (u - a) / (b - a), 1e-9);
    }
    // The wrapped fraction of the full circle lies near its end.
    auto full = HeldOn(BRepBuilderAPI_MakeEdge(circle));
    double t = 0.0;
    ASSERT_EQ(GEI_CurveClosestPoint(full.get(), Pt3D(1 + 4 * std::cos(-0.5), 1 + 4 * std::sin(-0.5), 0),
                                    nullptr, nullptr, &t),
              1);
    // The angle -0.5 is outside the range 0 to 2 pi and is taken as 2 pi - 0.5, so the fraction is
    // about 0.92 and not slightly negative.
    EXPECT_NEAR(t, (2 * kPi - 0.5) / (2 * kPi), 1e-9);
}

TEST_F(CurveKernelTest, APointAtALengthPastTheEndIsTheEndAtFractionOne) {
    // Radius 2 over 2 radians is 4 long, so the first length below is exactly the end and the
    // other two lie past it.
    const TopoDS_Edge edge =
        BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 2.0), 0.0, 2.0);
    auto curve = HeldOn(edge);
    BRepAdaptor_Curve direct(edge);
    for (double length : {4.0, 4.5, 100.0}) {
        SCOPED_TRACE(length);
        double t = -1;
        Pt3D p, d;
        ASSERT_EQ(GEI_CurvePointAtLength(curve.get(), 0.01, length, &t, &p, &d), 1);
        EXPECT_EQ(t, 1.0);
        ExpectNear(p, FromPnt(direct.Value(2.0)), 1e-9);
    }
    double whole = 0;
    ASSERT_EQ(GEI_CurveLength(curve.get(), 0.01, &whole, 0, 1), 1);
    EXPECT_NEAR(whole, GCPnts_AbscissaPoint::Length(direct, 1e-12), 1e-9);
}

// Crossings are counted to the capacity asked: n or -n gives at most n, 0 at most 50.
TEST_F(CurveKernelTest, CrossingsStopAtTheCapacityAskedFor) {
    // Two ellipses across each other cross four times.
    auto wide = HeldOn(
        BRepBuilderAPI_MakeEdge(gp_Elips(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)), 3, 1)));
    auto tall = HeldOn(
        BRepBuilderAPI_MakeEdge(gp_Elips(gp_Ax2(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(0, 1, 0)), 3, 1)));
    struct Case {
        int16_t in;
        int16_t found;
    };
    // The count goes in as the capacity and comes out as the number found, so it has to be set
    // before each call. With four crossings, -5 gives 4 and -2 gives 2.
    for (const Case& c : {Case{2, 2}, Case{1, 1}, Case{3, 3}, Case{0, 4}, Case{-5, 4}, Case{-2, 2}}) {
        SCOPED_TRACE(c.in);
        // Sized for the largest answer among these cases, the 50 allowed when 0 is passed.
        Pt3D out[50];
        int16_t count = c.in;
        // Adding the ellipse equations x*x/9 + y*y = 1 and x*x + y*y/9 = 1, with x*x equal to y*y,
        // gives x*x = 0.9 at the crossings.
        GEI_IntersectCurves(wide.get(), tall.get(), out, &count);
        EXPECT_EQ(count, c.found);
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(std::abs(out[i].x), std::sqrt(0.9), 1e-7);
    }
}

TEST_F(CurveKernelTest, UpdatingKeepsTheOwnEdgeOfAKernelCurveOfSubtypeZeroAndTheFlagsAsFound) {
    HeldEdgeCurve held;
    const tvk::BodyPtr body = tvk::makeBody(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)));
    GEI_SetBody(&held, KernelObject::OfBody(body));
    ASSERT_EQ(held.Flags().subType, 0);
    EXPECT_EQ(GEI_UpdateCurveBody(&held), 1);
    // The very same body, not an equal one: the update reports success without building anything.
    EXPECT_EQ(GEI_GetBody(&held).body, body);

    // The flags come back as they were found, not switched on.
    RecordCurve curve(CubicRecord());
    // Both start at 0 because a call that simply set them to 1 on leaving would go unnoticed if
    // they had been 1 before.
    globals->KernelInterruptible = 0;
    globals->BusyIndicator = 0;
    ASSERT_EQ(GEI_UpdateCurveBody(&curve), 1);
    EXPECT_EQ(globals->KernelInterruptible, 0);
    EXPECT_EQ(globals->BusyIndicator, 0);
    // Put back by hand so that the zeros do not outlast this test's body.
    globals->KernelInterruptible = 1;
    globals->BusyIndicator = 1;
}

// The same refusal is required of a curve with an edge and of one without, so the outputs are
// zeroed in either case.
TEST_F(CurveKernelTest, QueriesRefuseNonFiniteInputWithZeroedOutputs) {
    const double nan = std::nan("");
    auto curve = HeldOn(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(3, 0, 0)));
    HeldEdgeCurve none;
    // A value no call here should return, so zeros afterwards show that the outputs were written
    // and not merely left alone.
    const Pt3D stale(7, 7, 7);
    for (EntData* c : {static_cast<EntData*>(curve.get()), static_cast<EntData*>(&none)}) {
        Pt3D p = stale, d = stale;
        EXPECT_EQ(GEI_EvalCurveAt(c, nan, &p, &d), 0);
        ExpectNear(p, Pt3D(0, 0, 0), 0.0);
        ExpectNear(d, Pt3D(0, 0, 0), 0.0);
        p = d = stale;
        double t = 0.25;
        EXPECT_EQ(GEI_CurveClosestPoint(c, Pt3D(nan, 0, 0), &p, &d, &t), 0);
        ExpectNear(p, Pt3D(0, 0, 0), 0.0);
        ExpectNear(d, Pt3D(0, 0, 0), 0.0);
        // The parameter is also an input, and a refused call leaves it as it was, unlike the point
        // and the tangent.
        EXPECT_EQ(t, 0.25);
        double length = 5;
        EXPECT_EQ(GEI_CurveLength(c, 0.01, &length, 0, nan), 0);
        // The length is output only and is zeroed on refusal, so the 5 put in before must be gone.
        EXPECT_EQ(length, 0.0);
        p = d = stale;
        EXPECT_EQ(GEI_CurvePointAtLength(c, 0.01, nan, &t, &p, &d), 0);
        ExpectNear(p, Pt3D(0, 0, 0), 0.0);
        ExpectNear(d, Pt3D(0, 0, 0), 0.0);
    }
}

}  // namespace
}  // namespace torvex::test
