// Spline edges of curves: splits, the file readers' B-spline with its data checks,
// the transform of control points, joins with their knot clean-up and smoothness
// check, arc-length copies and the arc-length check, against OpenCASCADE asked
// directly.
#include "modeling/acis/curves/spline_edges.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/acis/curves/freeform.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/session/services.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/ports/beep_port.h"
#include "platform/kernel/bodies/body_occt.h"
#include "tests/acis/acis_fakes.h"
#include "tests/acis/curve_kinds.h"

namespace torvex::test {
namespace {

// NaN compares false with every number, so a plain ordering test such as a > b does not notice it.
// The rows that feed it in expect an explicit refusal.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The tolerance applies to each axis by itself, so two points may lie up to about 1.7 times the
// tolerance apart and still pass.
void ExpectNear(const Pt3D& a, const gp_Pnt& b, double tolerance) {
    EXPECT_NEAR(a.x, b.X(), tolerance);
    EXPECT_NEAR(a.y, b.Y(), tolerance);
    EXPECT_NEAR(a.z, b.Z(), tolerance);
}

// Stands in for the beep port and only counts. It is installed by address, so it has to stay alive
// until another port is set.
class CountingBeeps : public BeepPort {
  public:
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

// Shared ground for the tests below: application settings, curve kinds and a recorder that takes
// the place of the report services, so that a test can count what a call reported.
class SplineEdgeTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // settings.
    void SetUp() override { ASSERT_TRUE(app_.Ok()); }

    // A curve held on a wire of one OpenCASCADE edge.
    static std::unique_ptr<HeldEdgeCurve> HeldOn(const TopoDS_Edge& edge) {
        auto curve = std::make_unique<HeldEdgeCurve>();
        GEI_SetBody(curve.get(), KernelObject::OfBody(tvk::makeBody(edge)));
        return curve;
    }
    // The two points must differ: OpenCASCADE builds no edge between coincident points, and
    // converting the unfinished builder to an edge throws.
    static std::unique_ptr<HeldEdgeCurve> Segment(const gp_Pnt& a, const gp_Pnt& b) {
        return HeldOn(BRepBuilderAPI_MakeEdge(a, b));
    }

    // Members are built in this order and destroyed in reverse. The recorder has to come before
    // the scope that takes its address, so that it outlives the scope.
    AppSettingsScope app_;
    CurveKindsScope kinds_;
    RecordingAcisServices reports_;
    AcisServicesScope reportScope_{&reports_};
};

// The cubic of CubicRecord as OpenCASCADE's own curve, over 2 .. 5.
Handle(Geom_BSplineCurve) DirectCubic() {
    // OpenCASCADE arrays carry their own bounds, here 1 to 4. The x values 0, 1, 2, 3 are evenly
    // spaced, so x grows linearly along the curve: x = u - 2 at parameter u.
    TColgp_Array1OfPnt poles(1, 4);
    poles.SetValue(1, gp_Pnt(0, 0, 0));
    poles.SetValue(2, gp_Pnt(1, 2, 0));
    poles.SetValue(3, gp_Pnt(2, -1, 0));
    poles.SetValue(4, gp_Pnt(3, 0, 0));
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 2.0);
    knots.SetValue(2, 5.0);
    // Knots are stored once each with a multiplicity. The multiplicities must add up to poles +
    // degree + 1, here 4 + 4 = 4 + 3 + 1. A multiplicity of degree + 1 at both ends makes the
    // curve start on the first pole and end on the last.
    TColStd_Array1OfInteger mults(1, 2);
    mults.SetValue(1, 4);
    mults.SetValue(2, 4);
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

TEST_F(SplineEdgeTest, SplitsGiveTwoPiecesInsideAndNothingAtAnEndWithoutAnEdgeOrForANaNPoint) {
    RecordCurve curve(CubicRecord());
    Handle(Geom_BSplineCurve) direct = DirectCubic();
    // Parameter 3.2 is 0.4 of the way from 2 to 5, which gives the point (1.2, 0.576, 0), well
    // away from both ends.
    const gp_Pnt inside = direct->Value(3.2);
    struct Row {
        const char* name;
        Pt3D at;
        int16_t result;
        int pieces;
        std::size_t reports;
    };
    // A point at an end is an ordinary "nothing to split" and stays silent, while a NaN point is
    // bad input and is reported once. All rows split the same curve, so a split must leave its
    // source usable.
    const Row rows[] = {
        {"inside", Pt3D(inside.X(), inside.Y(), inside.Z()), 1, 2, 0},
        {"at the start", Pt3D(0, 0, 0), 0, 0, 0},
        {"not a number", Pt3D(kNaN, 0, 0), 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reports_.boxes.clear();
        kelList out;
        EXPECT_EQ(GEI_SplitCurveAtPoint(&curve, row.at, &out), row.result);
        // Fatal on purpose: the code below reads items 0 and 1, which exist only if the count is
        // right.
        ASSERT_EQ(out.GetCount(), row.pieces);
        EXPECT_EQ(reports_.boxes.size(), row.reports);
        if (row.pieces == 2) {
            // The pieces belong to the caller. These pointers delete them, and the list is not
            // read again afterwards.
            std::unique_ptr<CurveClass> first(static_cast<CurveClass*>(out.GetAt(0)));
            std::unique_ptr<CurveClass> second(static_cast<CurveClass*>(out.GetAt(1)));
            Pt3D end, start, mid;
            first->Evaluate(1, 1.0, &end, nullptr);
            second->Evaluate(1, 0.0, &start, nullptr);
            ExpectNear(end, inside, 1e-9);
            ExpectNear(start, inside, 1e-9);
            // The second piece runs along the cubic from the split to its end.
            GEI_EvalCurveAt(second.get(), 0.5, &mid, nullptr);
            // The piece's own range 0 to 1 covers 3.2 to 5, so its middle is parameter 4.1 of the
            // cubic. This holds only if the split keeps the cubic's parametrization.
            ExpectNear(mid, direct->Value(3.2 + (5.0 - 3.2) / 2), 1e-9);
        }
    }
    HeldEdgeCurve bare;
    kelList out;
    reports_.boxes.clear();
    EXPECT_EQ(GEI_SplitCurveAtPoint(&bare, Pt3D(1, 0, 0), &out), 0);
    EXPECT_EQ(out.GetCount(), 0);
    EXPECT_TRUE(reports_.boxes.empty());
}

TEST_F(SplineEdgeTest, FileDataIsCheckedBeforeTheKernelAndARefusalKeepsTheBody) {
    const Pt3D poles[4] = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 0, 0}};
    const double weights[4] = {1, 2, 1, 1};
    // The full form has count + degree + 1 = 8 knots. The shorter form below drops one repeat at
    // each end and has count + degree - 1 = 6. Both describe the same curve.
    const double full[8] = {2, 2, 2, 2, 5, 5, 5, 5};
    const double record[6] = {2, 2, 2, 5, 5, 5};

    // Accepted: the full sequence, and the records' convention without the end knots.
    for (int knotCount : {8, 6}) {
        HeldEdgeCurve curve;
        ASSERT_EQ(GEI_MakeSplineFromControlPoints(3, 0, 4, knotCount, knotCount == 8 ? full : record, poles,
                                                  nullptr, &curve),
                  1);
        Handle(Geom_BSplineCurve) direct = DirectCubic();
        for (double t : {0.0, 0.3, 1.0}) {
            Pt3D p;
            ASSERT_EQ(GEI_EvalCurveAt(&curve, t, &p, nullptr), 1);
            // Curve parameters run from 0 to 1 whatever the knots are, so 0.3 corresponds to 2 + 3
            // * 0.3 = 2.9 on the direct cubic.
            ExpectNear(p, direct->Value(2.0 + 3.0 * t), 1e-9);
        }
    }
    EXPECT_TRUE(reports_.boxes.empty());

    const double decreasing[8] = {2, 2, 2, 2, 5, 4, 5, 5};
    const double notANumber[8] = {2, 2, 2, 2, kNaN, 5, 5, 5};
    // These nine knots are in order and would suit five control points of degree 3. With four
    // points they match neither accepted count, 8 or 6.
    const double nine[9] = {2, 2, 2, 2, 3, 5, 5, 5, 5};
    const double zeroWeight[4] = {1, 0, 1, 1};
    const double negativeWeight[4] = {1, 1, -2, 1};
    struct Row {
        const char* name;
        int degree;
        int16_t rational;
        int count, knotCount;
        const double* knots;
        const double* weights;
    };
    // Seven knots are the first seven of the full sequence. In the last three rows the changed
    // count or degree no longer fits eight knots either: the full form would need 5, 5 and 9.
    const Row rows[] = {
        {"seven knots", 3, 0, 4, 7, full, nullptr},
        {"nine knots", 3, 0, 4, 9, nine, nullptr},
        {"decreasing knots", 3, 0, 4, 8, decreasing, nullptr},
        {"a knot not a number", 3, 0, 4, 8, notANumber, nullptr},
        {"a weight of 0", 3, 1, 4, 8, full, zeroWeight},
        {"a negative weight", 3, 1, 4, 8, full, negativeWeight},
        {"rational without weights", 3, 1, 4, 8, full, nullptr},
        {"one control point", 3, 0, 1, 8, full, nullptr},
        {"degree 0", 0, 0, 4, 8, full, nullptr},
        {"degree as high as the count", 4, 0, 4, 8, full, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reports_.boxes.clear();
        HeldEdgeCurve curve;
        // A valid rational spline is made first, so that the refused call has a body it could have
        // replaced.
        ASSERT_EQ(GEI_MakeSplineFromControlPoints(3, 1, 4, 8, full, poles, weights, &curve), 1);
        const tvk::BodyPtr before = GEI_GetBody(&curve).body;
        EXPECT_EQ(GEI_MakeSplineFromControlPoints(row.degree, row.rational, row.count, row.knotCount,
                                                  row.knots, poles, row.weights, &curve),
                  0);
        EXPECT_EQ(reports_.boxes.size(), 1u);
        // Compares the body pointers, not the shapes: a refusal must leave the very same body in
        // place, not an equal rebuilt one.
        EXPECT_EQ(GEI_GetBody(&curve).body, before);
    }
}

TEST_F(SplineEdgeTest, ControlPointsMoveWithTheWholeMatrixAndARefusalLeavesTheCurveAsItWas) {
    RecordCurve curve(CubicRecord());
    Matrix3D map;
    // The scale acts before the translation, so x becomes 2x + 5. The opposite order would give 2x
    // + 10. The scale differs per axis, so it also changes the shape and is not a mere rigid
    // motion.
    map.Scale(2, 3, 1);
    map.Translate(5, 0, 0);
    ASSERT_EQ(GEI_TransformSplineControlPoints(&curve, map), 1);
    Handle(Geom_BSplineCurve) direct = DirectCubic();
    for (double t : {0.0, 0.4, 1.0}) {
        Pt3D p;
        ASSERT_EQ(GEI_EvalCurveAt(&curve, t, &p, nullptr), 1);
        const gp_Pnt q = direct->Value(2.0 + 3.0 * t);
        Pt3D expected;
        // Moving the control points by an affine map moves each curve point by the same map. That
        // is why points of the untouched cubic, transformed one by one, can serve as the expected
        // values.
        Matrix3D_TransformPoint(&expected, Pt3D(q.X(), q.Y(), q.Z()), map);
        EXPECT_NEAR(expected.x, 2 * q.X() + 5, 1e-12);
        ExpectNear(p, gp_Pnt(expected.x, expected.y, expected.z), 1e-9);
    }
    const tvk::BodyPtr before = GEI_GetBody(&curve).body;
    Matrix3D broken;
    // One NaN entry is enough for a refusal. The body taken just above is the already transformed
    // one, and it must survive.
    broken.m[1][1] = kNaN;
    EXPECT_EQ(GEI_TransformSplineControlPoints(&curve, broken), 0);
    EXPECT_EQ(GEI_GetBody(&curve).body, before);
    HeldEdgeCurve bare;
    EXPECT_EQ(GEI_TransformSplineControlPoints(&bare, map), 0);
    EXPECT_FALSE(GEI_GetBody(&bare));
}

// Two halves of one cubic join back into the cubic itself: the knot between them
// changes nothing and is taken out again.
TEST_F(SplineEdgeTest, HalvesOfACubicJoinIntoTheCubicWithTheKnotBetweenThemTakenOut) {
    Handle(Geom_BSplineCurve) direct = DirectCubic();
    // The cut at 3.5 is the middle of 2 to 5, so the halves have equal parameter ranges of 1.5.
    auto first = HeldOn(BRepBuilderAPI_MakeEdge(direct, 2.0, 3.5));
    auto second = HeldOn(BRepBuilderAPI_MakeEdge(direct, 3.5, 5.0));
    KernelObject joined;
    ASSERT_EQ(GEI_JoinSplineEdges(GEI_GetCurveEdge(first.get()), GEI_GetCurveEdge(second.get()), &joined), 1);
    const auto edge = tvk::geom::CurveEdge::make(joined.body, joined.index);
    ASSERT_TRUE(edge);
    tvk::geom::BSplineRecord data;
    ASSERT_TRUE(edge->wholeBSplineData(data));
    // Four poles and eight knots mean no knot is left inside. With the middle knot kept three
    // times, the join would have 7 poles and 11 knots.
    EXPECT_EQ(data.poles.size(), 4u);
    EXPECT_EQ(data.knots.size(), 8u);
    for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        tvk::Point3 p;
        ASSERT_TRUE(edge->evaluate(t, &p, nullptr));
        ExpectNear(Pt3D(p.x, p.y, p.z), direct->Value(2.0 + 3.0 * t), 1e-9);
    }
    EXPECT_EQ(GEI_EdgeIsSmooth(joined), 1);

    // Edges whose ends do not meet, or a missing edge, make no join.
    auto apart = Segment(gp_Pnt(10, 0, 0), gp_Pnt(11, 0, 0));
    // The first half ends at x = 1.5 and the segment starts at x = 10. The result still holds the
    // good join from above, so finding it empty shows that a failed join clears it.
    EXPECT_EQ(GEI_JoinSplineEdges(GEI_GetCurveEdge(first.get()), GEI_GetCurveEdge(apart.get()), &joined), 0);
    EXPECT_FALSE(joined);
    EXPECT_EQ(GEI_JoinSplineEdges({}, GEI_GetCurveEdge(apart.get()), &joined), 0);
}

TEST_F(SplineEdgeTest, JoinsTakeExactlyTwoCurvesAndTheSmoothnessFlagRefusesACorner) {
    auto a = Segment(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0));
    auto corner = Segment(gp_Pnt(4, 0, 0), gp_Pnt(4, 3, 0));
    auto straight = Segment(gp_Pnt(4, 0, 0), gp_Pnt(9, 0, 0));
    // A quarter arc leaving (4, 0, 0) along x: tangent there, its curvature jumps.
    Handle(Geom_TrimmedCurve) arc =
        GC_MakeArcOfCircle(gp_Pnt(4, 0, 0), gp_Vec(1, 0, 0), gp_Pnt(6, 2, 0)).Value();
    // The arc has radius 2 about (4, 2, 0) and is pi long. Curvature jumps from 0 to 1/2 at the
    // joint, yet the checked join is expected to succeed: the check is about direction, not
    // curvature.
    auto bend = HeldOn(BRepBuilderAPI_MakeEdge(arc));
    HeldEdgeCurve bare;

    struct Row {
        const char* name;
        std::vector<CurveClass*> curves;
        int16_t smoothCheck;
        int16_t result;
    };
    // The first two rows pass the same corner and differ only in the flag, so the flag alone
    // decides the result. The count and missing-edge rows fail with the check off.
    const Row rows[] = {
        {"a corner, checked", {a.get(), corner.get()}, 1, 0},
        {"a corner, unchecked", {a.get(), corner.get()}, 0, 1},
        {"straight on, checked", {a.get(), straight.get()}, 1, 1},
        {"into a tangent arc, checked", {a.get(), bend.get()}, 1, 1},
        {"one curve", {a.get()}, 0, 0},
        {"three curves", {a.get(), straight.get(), corner.get()}, 0, 0},
        {"a curve without an edge", {a.get(), &bare}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kelList list;
        for (CurveClass* c : row.curves)
            list.Add(c);
        HeldEdgeCurve target;
        // Taken before the join, since asking for the body may create it. Afterwards the same
        // pointer must still be there.
        const tvk::BodyPtr before = GEI_GetOrMakeCurveBody(a.get()).body;
        EXPECT_EQ(GEI_JoinCurvesToSpline(&list, &target, row.smoothCheck), row.result);
        EXPECT_EQ(static_cast<bool>(GEI_GetBody(&target)), row.result == 1);
        EXPECT_EQ(GEI_GetBody(a.get()).body, before);  // the inputs stay as they were
        if (row.result == 1) {
            // Rows that succeed have exactly two curves, so both indices exist. The lengths simply
            // add up: 4 + 3, 4 + 5 and 4 + pi.
            const double expected = row.curves[0]->Length(0, 1) + row.curves[1]->Length(0, 1);
            EXPECT_NEAR(target.Length(0, 1), expected, 1e-6);
        }
    }
    EXPECT_TRUE(reports_.boxes.empty());
}

TEST_F(SplineEdgeTest, ArcLengthCopiesAndTheArcLengthCheck) {
    // Arc-length copies are kernel-backed curves: here curves holding the edge.
    const AcisEntityMaker previousMaker = acis_SetEntityMaker(
        AcisEntityKind::kernelCurve, [] { return static_cast<EntData*>(new HeldEdgeCurve()); });
    // Poles bunched at the start: the cubic's speed varies by far more than a factor 2.
    tvk::geom::BSplineRecord uneven = CubicRecord();
    // The first control leg is 0.1 long and the last about 11. End speeds of a single cubic piece
    // are proportional to these legs, so the speed grows about 110 times from start to end.
    uneven.poles = {{0, 0, 0}, {0.1, 0, 0}, {0.2, 0, 0}, {10, 5, 0}};
    RecordCurve curve(uneven);
    const KernelObject own = GEI_GetCurveEdge(&curve);
    ASSERT_TRUE(own);
    EXPECT_GE(GEI_ArcLengthMetric(own), 1.0);

    EntData* made = nullptr;
    ASSERT_EQ(GEI_ArcLengthCurve(&curve, 0.001, &made), 1);
    // Takes ownership before the refused calls below reuse the same variable and set it to null.
    std::unique_ptr<EntData> copy(made);
    auto* even = dynamic_cast<CurveClass*>(copy.get());
    ASSERT_NE(even, nullptr);
    EXPECT_NEAR(even->Length(0, 1), curve.Length(0, 1), 1e-3);
    EXPECT_LT(GEI_ArcLengthMetric(GEI_GetCurveEdge(even)), 0.01);
    EXPECT_EQ(GEI_ArcLengthCurve(&curve, 0.0, &made), 0);
    EXPECT_EQ(made, nullptr);
    HeldEdgeCurve bare;
    EXPECT_EQ(GEI_ArcLengthCurve(&bare, 0.001, &made), 0);

    CountingBeeps beeps;
    // The port is asked for only if one is installed. Otherwise null is remembered, and that is
    // what gets put back at the end.
    BeepPort* previous = beep_PortInstalled() ? &beep_Port() : nullptr;
    beep_SetPort(&beeps);
    // An uneven edge is found (its arc-length form measures well: no beep) and the
    // entity's body stays as it was; a straight edge has metric 0; no body, no edge.
    FakeBodyEntity held(ENT_SOLID);
    GEI_SetBody(&held, KernelObject::OfBody(own.body));
    EXPECT_EQ(GEI_CheckArcLengthParam(&held), 1);
    EXPECT_EQ(GEI_GetBody(&held).body, own.body);
    EXPECT_EQ(beeps.beeps, 0);
    FakeBodyEntity straight(ENT_SOLID);
    GEI_SetBody(&straight, KernelObject::OfBody(
                               tvk::makeBody(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)))));
    // A straight edge already runs at constant speed, so there is nothing to find. An entity
    // without a body gives the same answer, 0.
    EXPECT_EQ(GEI_CheckArcLengthParam(&straight), 0);
    FakeBodyEntity empty(ENT_SOLID);
    EXPECT_EQ(GEI_CheckArcLengthParam(&empty), 0);
    // Both replacements are global and outlast the test unless put back, and the counter is a
    // local object that must not stay installed.
    beep_SetPort(previous);
    acis_SetEntityMaker(AcisEntityKind::kernelCurve, previousMaker);
    // Both globals must read 1 again after all the calls above, the refused ones included, so a
    // call that changes them has to restore them on each way out.
    EXPECT_EQ(globals->BusyIndicator, 1);
    EXPECT_EQ(globals->KernelInterruptible, 1);
}

}  // namespace
}  // namespace torvex::test
