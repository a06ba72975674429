// Edge evaluation and measurement: points, derivatives, curvature and lengths of
// kernel edges in model space against OpenCASCADE asked directly; a reversed edge
// starting at its end vertex; a moved body answering with its new placement; the
// start of a path wire; the degree of spline edges; the search for an edge by its
// signature; and every failure answering 0 with its outputs zeroed.
#include "modeling/acis/curves/edge_eval.h"

#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLProp_CLProps.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "modeling/acis/curves/kernel_curves.h"
#include "modeling/acis/curves/kernel_geometry.h"
#include "modeling/acis/session/fingerprints.h"
#include "modeling/acis/session/link.h"
#include "platform/kernel/bodies/body_occt.h"
#include "tests/acis/acis_fakes.h"
#include "tests/acis/curve_kinds.h"

namespace torvex::test {
namespace {

// A NaN compares false with every number, so a range check written as t < 0 || t > 1 would let it
// through; the tests pass it as a parameter that has to fail.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each coordinate is held to the tolerance on its own, so a point may lie up to sqrt(3) times the
// tolerance away and still pass. Taking gp_XYZ lets points, vectors and directions share the
// helper.
void ExpectNear(const Pt3D& a, const gp_XYZ& b, double tolerance) {
    EXPECT_NEAR(a.x, b.X(), tolerance);
    EXPECT_NEAR(a.y, b.Y(), tolerance);
    EXPECT_NEAR(a.z, b.Z(), tolerance);
}

// Compared exactly, without a tolerance: a failed call has to write zeros, not merely small
// numbers. Callers preload the outputs with values such as 7, so that an output left untouched is
// noticed.
void ExpectZero(const Pt3D& p) {
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.z, 0.0);
}

// The line runs by (3, -4, 2), so its curve range is [0, sqrt(29)], about 5.385, and its
// derivative by the curve parameter is a unit vector.
TopoDS_Edge LineEdge() {
    return BRepBuilderAPI_MakeEdge(gp_Pnt(1, 2, 3), gp_Pnt(4, -2, 5));
}

// The range starts at neither 0 nor 1, so a fraction mistaken for a curve parameter shows up: t =
// 0.5 has to give the angle 1.35. The length is 2.5 * (2.4 - 0.3) = 5.25.
TopoDS_Edge ArcEdge() {
    return BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(1, 1, 0), gp_Dir(0, 0, 1)), 2.5), 0.3, 2.4);
}

// A clamped cubic: the multiplicities add up to 4 + 1 + 4 = 9, which must equal 5 poles + degree 3
// + 1 or the constructor throws. The simple inner knot at 0.4 keeps the second derivative
// continuous, so it can be compared there too. The range is [0, 1].
TopoDS_Edge SplineEdge() {
    TColgp_Array1OfPnt poles(1, 5);
    poles(1) = gp_Pnt(0, 0, 0);
    poles(2) = gp_Pnt(1, 2, 0);
    poles(3) = gp_Pnt(3, 2, 1);
    poles(4) = gp_Pnt(4, -1, 1);
    poles(5) = gp_Pnt(6, 0, 2);
    TColStd_Array1OfReal knots(1, 3);
    knots(1) = 0;
    knots(2) = 0.4;
    knots(3) = 1;
    TColStd_Array1OfInteger mults(1, 3);
    mults(1) = 4;
    mults(2) = 1;
    mults(3) = 4;
    return BRepBuilderAPI_MakeEdge(Handle(Geom_BSplineCurve)(new Geom_BSplineCurve(poles, knots, mults, 3)));
}

// The right factor acts first, so shapes turn about the origin and are then shifted. The tilted
// axis takes directions out of the XY plane, which exposes a derivative or normal left unplaced;
// being rigid, the move keeps lengths and radii.
TopLoc_Location Moved() {
    gp_Trsf turn, shift;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(1, 1, 0)), 0.7);
    shift.SetTranslation(gp_Vec(10, -3, 2));
    return TopLoc_Location(shift * turn);
}

// The shape goes to makeBody as it is. The callers here pass a single edge, which is why they can
// address it as edge 0 of the body.
tvk::BodyPtr WireOf(const TopoDS_Shape& shape) {
    return tvk::makeBody(shape);
}

// The point and first derivative of the edge at t as OpenCASCADE gives them: t maps
// onto the curve range whatever the edge's sense, in the placement of the edge.
void Direct(const TopoDS_Edge& edge, double t, gp_Pnt& p, gp_Vec& d) {
    // The adaptor applies the edge's location but ignores its orientation, so a reversed edge is
    // still walked from the first curve parameter to the last.
    BRepAdaptor_Curve curve(edge);
    // For the arc, t = 0.25 gives u = 0.3 + 2.1 * 0.25 = 0.825. The derivative taken below is by u
    // and not by t: on the arc its length is the radius 2.5, not 2.5 * 2.1.
    const double u = curve.FirstParameter() + (curve.LastParameter() - curve.FirstParameter()) * t;
    curve.D1(u, p, d);
}

struct EvalCase {
    std::string name;
    TopoDS_Edge edge;
};

// Orientation and placement are varied separately and then together, so an error that appears only
// when both apply is caught by the last row.
std::vector<EvalCase> EvalCases() {
    return {
        {"line", LineEdge()},
        {"arc", ArcEdge()},
        {"spline", SplineEdge()},
        {"reversed arc", TopoDS::Edge(ArcEdge().Reversed())},
        {"moved spline", TopoDS::Edge(SplineEdge().Moved(Moved()))},
        {"moved reversed line", TopoDS::Edge(LineEdge().Reversed().Moved(Moved()))},
    };
}

TEST(EdgeEval, PointsAndDerivativesMatchTheKernelOnTheCurveRangeInModelSpace) {
    for (const EvalCase& c : EvalCases()) {
        SCOPED_TRACE(c.name);
        const tvk::BodyPtr body = WireOf(c.edge);
        // The checks below address the edge by index 0, which stands for c.edge only while the
        // body holds exactly one edge.
        ASSERT_EQ(body->edgeCount(), 1);
        for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
            Pt3D p, d;
            ASSERT_EQ(GEI_EvalEdgeAt(KernelObject::OfEdge(body, 0), t, &p, &d), 1);
            gp_Pnt q;
            gp_Vec v;
            Direct(c.edge, t, q, v);
            ExpectNear(p, q.XYZ(), 1e-9);
            ExpectNear(d, v.XYZ(), 1e-9);
        }
        BRepAdaptor_Curve direct(c.edge);
        // The reference length is integrated to 1e-12, well below the 1e-9 allowed, so its own
        // error does not decide the comparison. No scaling is involved, and the moved cases have
        // the length of the unmoved ones.
        EXPECT_NEAR(GEI_EdgeLength(KernelObject::OfEdge(body, 0)),
                    GCPnts_AbscissaPoint::Length(direct, 1e-12), 1e-9);
    }
}

TEST(EdgeEval, AReversedEdgeStartsAtItsEndVertexWithTheCurvesDerivative) {
    const TopoDS_Edge edge = TopoDS::Edge(ArcEdge().Reversed());
    const tvk::BodyPtr body = WireOf(edge);
    Pt3D p, d;
    ASSERT_EQ(GEI_EvalEdgeAt(KernelObject::OfEdge(body, 0), 0.0, &p, &d), 1);
    // With true as its second argument, LastVertex respects the orientation, so for the reversed
    // arc it is the vertex at the lower curve parameter 0.3, about (3.388, 1.739, 0). That is
    // where t = 0 lands.
    ExpectNear(p, BRep_Tool::Pnt(TopExp::LastVertex(edge, true)).XYZ(), 1e-9);
    // The derivative is the curve's: it points against the edge.
    gp_Pnt q;
    gp_Vec v;
    Direct(edge, 0.0, q, v);
    ExpectNear(d, v.XYZ(), 1e-9);
}

TEST(EdgeEval, AMovedBodyMovesPointsAndCurvature) {
    const TopoDS_Edge base = ArcEdge();
    // Moved shares the underlying curve and vertices with the base edge and changes only the
    // location, so the two bodies below differ in nothing but placement.
    const TopoDS_Edge moved = TopoDS::Edge(base.Moved(Moved()));
    // Evaluated first in one placement, then the same edge in another: each answers
    // with its own, as a cache keyed by the edge would not.
    Pt3D before, after;
    ASSERT_EQ(GEI_EvalEdgeAt(KernelObject::OfEdge(WireOf(base), 0), 0.5, &before, nullptr), 1);
    ASSERT_EQ(GEI_EvalEdgeAt(KernelObject::OfEdge(WireOf(moved), 0), 0.5, &after, nullptr), 1);
    gp_Pnt q;
    gp_Vec v;
    Direct(base, 0.5, q, v);
    ExpectNear(before, q.XYZ(), 1e-9);
    Direct(moved, 0.5, q, v);
    ExpectNear(after, q.XYZ(), 1e-9);

    // The curvature of a curve whose body is placed is in model space too.
    HeldEdgeCurve curve;
    GEI_SetBody(&curve, KernelObject::OfBody(WireOf(moved)));
    BRepAdaptor_Curve direct(moved);
    for (double t : {0.0, 0.4, 1.0}) {
        const double u = direct.FirstParameter() + (direct.LastParameter() - direct.FirstParameter()) * t;
        // Order 2 is needed because curvature comes from the second derivative; 1e-9 is the length
        // below which a derivative counts as null.
        BRepLProp_CLProps props(direct, u, 2, 1e-9);
        gp_Dir normal;
        // A normal is defined only where the curvature is not zero. The arc has 1 / 2.5 = 0.4
        // throughout, so this holds at each parameter tried; a straight edge could not be used
        // here.
        props.Normal(normal);
        Pt3D p, k;
        ASSERT_EQ(GEI_EvalEdgeCurvature(&curve, t, &p, &k), 1);
        ExpectNear(p, props.Value().XYZ(), 1e-9);
        // The curvature output is a vector, the unit normal scaled by the curvature, so on this
        // arc it has length 0.4 and points to the centre.
        ExpectNear(k, normal.XYZ() * props.Curvature(), 1e-9);

        Pt3D d0, d1, d2;
        ASSERT_EQ(GEI_EvalEdgeDerivs(&curve, t, &d0, &d1, &d2), 1);
        gp_Pnt a;
        gp_Vec b, c;
        direct.D2(u, a, b, c);
        ExpectNear(d0, a.XYZ(), 1e-9);
        ExpectNear(d1, b.XYZ(), 1e-9);
        ExpectNear(d2, c.XYZ(), 1e-9);
    }
    // The batch form answers what each single call answers, a NaN parameter failed.
    const double ts[] = {0.0, 0.4, kNaN, 1.0};
    Pt3D batch[4];
    uint8_t ok[4];
    // The result counts the parameters that succeeded, 3 of the 4. The NaN fails only its own
    // entry, and the one after it is still evaluated.
    EXPECT_EQ(GEI_EvalEdgeCurvatures(&curve, 4, ts, batch, ok), 3);
    for (int i = 0; i < 4; ++i) {
        Pt3D p, k;
        EXPECT_EQ(ok[i], GEI_EvalEdgeCurvature(&curve, ts[i], &p, &k)) << i;
        // At the NaN entry both sides are zeroed outputs, so the comparison covers the failed slot
        // as well.
        EXPECT_EQ(batch[i], k) << i;
    }
}

TEST(EdgeEval, FailuresAnswerZeroWithEveryOutputZeroed) {
    const Pt3D stale(7, 7, 7);
    const tvk::BodyPtr body = WireOf(LineEdge());
    HeldEdgeCurve withEdge, without;
    GEI_SetBody(&withEdge, KernelObject::OfBody(body));
    struct Case {
        std::string name;
        KernelObject edge;
        EntData* curve;
        double t;
    };
    // Each row feeds both kinds of call: the edge goes to GEI_EvalEdgeAt, the curve to the other
    // two. In the last two rows edge and body are valid, so the parameter alone can cause the
    // failure.
    const std::vector<Case> cases = {
        {"no object, no body", {}, &without, 0.5},
        {"an edge not in the body", KernelObject::OfEdge(body, 3), &without, 0.5},
        {"a NaN parameter", KernelObject::OfEdge(body, 0), &withEdge, kNaN},
        {"an infinite parameter", KernelObject::OfEdge(body, 0), &withEdge,
         std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D p = stale, d = stale, d2 = stale;
        EXPECT_EQ(GEI_EvalEdgeAt(c.edge, c.t, &p, &d), 0);
        ExpectZero(p);
        ExpectZero(d);
        // The outputs are made stale again before each call, otherwise the zeros written by the
        // previous one would pass for this one's.
        p = d = d2 = stale;
        EXPECT_EQ(GEI_EvalEdgeDerivs(c.curve, c.t, &p, &d, &d2), 0);
        ExpectZero(p);
        ExpectZero(d);
        ExpectZero(d2);
        p = d = stale;
        EXPECT_EQ(GEI_EvalEdgeCurvature(c.curve, c.t, &p, &d), 0);
        ExpectZero(p);
        ExpectZero(d);
    }
    EXPECT_EQ(GEI_EdgeLength({}), 0.0);
    EXPECT_EQ(GEI_EdgeLength(KernelObject::OfEdge(body, 3)), 0.0);
    EXPECT_EQ(GEI_EvalEdgeCurvature(nullptr, 0.5, nullptr, nullptr), 0);
    const double ts[] = {0.5};
    Pt3D k = stale;
    // Starts as a success, so the 0 expected below has to be written by the call.
    uint8_t ok = 1;
    EXPECT_EQ(GEI_EvalEdgeCurvatures(&without, 1, ts, &k, &ok), 0);
    EXPECT_EQ(ok, 0);
    ExpectZero(k);
}

TEST(EdgeEval, LengthByIdIsTheLengthOfThatEdgeOrZero) {
    const TopoDS_Shape both =
        BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0)),
                                BRepBuilderAPI_MakeEdge(gp_Pnt(2, 0, 0), gp_Pnt(2, 3, 0)))
            .Wire();
    FakeBodyEntity entity(1);
    // The ids follow the order of the edges: 41 is the edge of length 2 and 42 the one of length
    // 3. The differing lengths reveal swapped ids.
    GEI_SetBody(&entity, KernelObject::OfBody(tvk::makeBody(both, {}, {41, 42})));
    EXPECT_NEAR(GEI_EdgeLengthById(&entity, 41), 2.0, 1e-9);
    EXPECT_NEAR(GEI_EdgeLengthById(&entity, 42), 3.0, 1e-9);
    EXPECT_EQ(GEI_EdgeLengthById(&entity, 43), 0.0);
    FakeBodyEntity empty(1);
    EXPECT_EQ(GEI_EdgeLengthById(&empty, 41), 0.0);
    EXPECT_EQ(GEI_EdgeLengthById(nullptr, 41), 0.0);
}

TEST(EdgeEval, TheStartOfAPathIsTheFirstEdgeInItsOwnPlacement) {
    const TopoDS_Shape wire =
        BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(2, 0, 0)),
                                BRepBuilderAPI_MakeEdge(gp_Pnt(2, 0, 0), gp_Pnt(2, 3, 0)))
            .Wire()
            .Moved(Moved());
    const tvk::BodyPtr path = tvk::makeBody(wire);
    // The reference edge is taken from the body itself, so it carries the wire's placement. Its
    // start is the origin, which the turn leaves in place and the shift takes to (10, -3, 2).
    const TopoDS_Edge first = tvk::edgeAt(*path, 0);
    // The fall-back edge belongs to another body with another placement; the path's
    // own edge keeps its own.
    const tvk::BodyPtr other = WireOf(TopoDS::Edge(ArcEdge().Moved(TopLoc_Location(gp_Trsf()))));
    Pt3D p, d;
    ASSERT_EQ(GEI_GetWireStart(KernelObject::OfBody(path), KernelObject::OfEdge(other, 0), &p, &d), 1);
    gp_Pnt q;
    gp_Vec v;
    Direct(first, 0.0, q, v);
    ExpectNear(p, q.XYZ(), 1e-9);
    ExpectNear(d, v.XYZ(), 1e-9);

    // Without edges of its own, the fall-back edge starts the path.
    ASSERT_EQ(GEI_GetWireStart({}, KernelObject::OfEdge(other, 0), &p, &d), 1);
    // The fall-back edge was placed with an identity location, so the plain arc serves as its
    // reference.
    Direct(ArcEdge(), 0.0, q, v);
    ExpectNear(p, q.XYZ(), 1e-9);
    ExpectNear(d, v.XYZ(), 1e-9);

    p = d = Pt3D(7, 7, 7);
    EXPECT_EQ(GEI_GetWireStart({}, {}, &p, &d), 0);
    ExpectZero(p);
    ExpectZero(d);
}

TEST(EdgeEval, SplineDegreeOfSplineEdgesOnlyAndZeroOtherwise) {
    struct Case {
        std::string name;
        TopoDS_Edge edge;
        int16_t answer;
        int16_t degree;
    };
    const std::vector<Case> cases = {
        {"straight", LineEdge(), 0, 0},
        {"arc", ArcEdge(), 0, 0},
        {"cubic", SplineEdge(), 1, 3},
        {"moved cubic", TopoDS::Edge(SplineEdge().Moved(Moved())), 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldEdgeCurve curve;
        GEI_SetBody(&curve, KernelObject::OfBody(WireOf(c.edge)));
        // 9 is not an expected degree in any row, so the call must write the output even when it
        // answers 0.
        int16_t degree = 9;
        EXPECT_EQ(GEI_GetSplineDegree(&curve, &degree), c.answer);
        EXPECT_EQ(degree, c.degree);
    }
    HeldEdgeCurve none;
    int16_t degree = 9;
    EXPECT_EQ(GEI_GetSplineDegree(&none, &degree), 0);
    EXPECT_EQ(degree, 0);
}

// The signature of a body edge finds it again only strictly within 0.005, and a
// matching edge without an id answers -1.
TEST(EdgeEval, SignaturesMatchStrictlyWithinTheToleranceAndAnEdgeWithoutAnIdIsMinusOne) {
    // A straight edge from the origin half a unit long: 0.505 - 0.5 and the distance
    // of (0.005, 0, 0) from the origin are at least 0.005 in floating point.
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(0.5, 0, 0));
    FakeBodyEntity entity(1);
    GEI_SetBody(&entity, KernelObject::OfBody(tvk::makeBody(edge, {}, {17})));
    int32_t kind = 0, count = 0;
    Pt3D a, b, da, db;
    double length = 0;
    ASSERT_EQ(GEI_GetEdgeEnds(&entity, -1, &kind, &a, &b, &da, &db, &length, &count), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_NEAR(length, 0.5, 1e-12);
    // The premise is checked on the measured length rather than on 0.5: had rounding left the
    // difference just under 0.005, the strict comparison would match and the misses expected below
    // would be wrong.
    ASSERT_GE(std::fabs((length + 0.005) - length), 0.005);

    EXPECT_EQ(GEI_FindMatchingEdge(&entity, kind, a, b, da, db, length), 17);
    EXPECT_EQ(GEI_FindMatchingEdge(&entity, kind, a, b, da, db, length + 0.004), 17);
    EXPECT_EQ(GEI_FindMatchingEdge(&entity, kind, a, b, da, db, length + 0.005), 0);
    EXPECT_EQ(GEI_FindMatchingEdge(&entity, kind, a + Pt3D(0.005, 0, 0), b, da, db, length), 0);
    EXPECT_EQ(GEI_FindMatchingEdge(&entity, 2, a, b, da, db, length), 0);

    // The kernel-backed curves' form of the search (unit tangents) is as strict.
    EdgeEnds ends;
    ends.kind = kind;
    ends.start = a;
    ends.end = b;
    ends.startTangent = Pt3D(1, 0, 0);
    ends.endTangent = Pt3D(1, 0, 0);
    ends.length = length;
    EXPECT_EQ(GEI_FindMatchingEdge(&entity, ends), 17);
    ends.length = length + 0.005;
    EXPECT_EQ(GEI_FindMatchingEdge(&entity, ends), 0);
    // The length is restored so that the shifted start alone causes the next miss.
    ends.length = length;
    ends.start = a + Pt3D(0.005, 0, 0);
    EXPECT_EQ(GEI_FindMatchingEdge(&entity, ends), 0);

    FakeBodyEntity anonymous(1);
    GEI_SetBody(&anonymous, KernelObject::OfBody(tvk::makeBody(edge)));
    // The answer has three meanings: a positive id here, 0 for no match and -1 for a match without
    // an id. A caller must therefore not take every non-zero answer for an id.
    EXPECT_EQ(GEI_FindMatchingEdge(&anonymous, kind, a, b, da, db, length), -1);
    EXPECT_EQ(GEI_FindMatchingEdge(&anonymous, kind, a, b, da, db, length + 0.005), 0);
}

TEST(EdgeEval, APointOnAnEdgeById) {
    // A reversed arc and a moved line, by id.
    const TopoDS_Edge reversed = TopoDS::Edge(ArcEdge().Reversed());
    const TopoDS_Edge moved = TopoDS::Edge(LineEdge().Moved(Moved()));
    TopoDS_Compound both;
    BRep_Builder builder;
    builder.MakeCompound(both);
    // The edges are added in the order of the ids given below, so 5 is the reversed arc and 6 the
    // moved line. They do not join, hence a compound and not a wire.
    builder.Add(both, reversed);
    builder.Add(both, moved);
    FakeBodyEntity entity(1);
    GEI_SetBody(&entity, KernelObject::OfBody(tvk::makeBody(both, {}, {5, 6})));
    Pt3D p;
    ASSERT_EQ(GEI_PointOnEdgeAt(&entity, 5, 0.0, &p), 1);
    ExpectNear(p, BRep_Tool::Pnt(TopExp::LastVertex(reversed, true)).XYZ(), 1e-9);
    ASSERT_EQ(GEI_PointOnEdgeAt(&entity, 5, 1.0, &p), 1);
    // Fraction 1 of the reversed arc is the vertex at angle 2.4, where the edge itself begins:
    // fractions follow the curve, not the edge's sense.
    ExpectNear(p, BRep_Tool::Pnt(TopExp::FirstVertex(reversed, true)).XYZ(), 1e-9);
    for (double f : {0.0, 0.3, 1.0}) {
        ASSERT_EQ(GEI_PointOnEdgeAt(&entity, 6, f, &p), 1);
        gp_Pnt q;
        gp_Vec v;
        Direct(moved, f, q, v);
        ExpectNear(p, q.XYZ(), 1e-9);
    }
    // One row has an unknown id with a good fraction, the other a known id with a NaN, so each
    // cause of failure is tried alone.
    for (const auto& [id, f] : std::vector<std::pair<int32_t, double>>{{7, 0.5}, {5, kNaN}}) {
        p = Pt3D(7, 7, 7);
        EXPECT_EQ(GEI_PointOnEdgeAt(&entity, id, f, &p), 0);
        ExpectZero(p);
    }
    FakeBodyEntity empty(1);
    EXPECT_EQ(GEI_PointOnEdgeAt(&empty, 5, 0.5, &p), 0);
}

TEST(EdgeEval, DerivativesAtFractionsInModelSpace) {
    const TopoDS_Edge edge = TopoDS::Edge(SplineEdge().Moved(Moved()));
    HeldEdgeCurve curve;
    GEI_SetBody(&curve, KernelObject::OfBody(WireOf(edge)));
    // 0.4 falls on the spline's inner knot, where two polynomial pieces meet; the others lie at
    // the ends and inside the pieces.
    const double fractions[] = {0.0, 0.2, 0.4, 0.75, 1.0};
    Pt3D d1[5], d2[5];
    ASSERT_EQ(GEI_EvalDerivativesAt(&curve, 5, fractions, d1, d2), 1);
    BRepAdaptor_Curve direct(edge);
    for (int i = 0; i < 5; ++i) {
        const double u =
            direct.FirstParameter() + (direct.LastParameter() - direct.FirstParameter()) * fractions[i];
        gp_Pnt p;
        gp_Vec a, b;
        direct.D2(u, p, a, b);
        ExpectNear(d1[i], a.XYZ(), 1e-9);
        ExpectNear(d2[i], b.XYZ(), 1e-9);
    }
    const double bad[] = {0.5, kNaN};
    // One bad fraction fails the whole call: even the entry for the good 0.5 is zeroed.
    // GEI_EvalEdgeCurvatures differs, failing only the bad entry.
    ASSERT_EQ(GEI_EvalDerivativesAt(&curve, 2, bad, d1, d2), 0);
    ExpectZero(d1[0]);
    ExpectZero(d2[1]);
    HeldEdgeCurve none;
    // The failed call above left zeros here, so a stale value is needed to see that this call
    // writes its output.
    d1[0] = Pt3D(7, 7, 7);
    EXPECT_EQ(GEI_EvalDerivativesAt(&none, 1, fractions, d1, d2), 0);
    ExpectZero(d1[0]);
}

TEST(EdgeEval, CircleDataOfCircularEdgesInModelSpace) {
    const gp_Ax2 frame(gp_Pnt(1, 2, 3), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
    struct Case {
        std::string name;
        TopoDS_Edge edge;
        int16_t answer;
        double sweep;
    };
    // The two ellipses lie on either side of the limit for counting as a circle. It is looser than
    // in the conversion to curves, where a ratio of 0.99999999 still makes an ellipse.
    const std::vector<Case> cases = {
        {"a full circle", BRepBuilderAPI_MakeEdge(gp_Circ(frame, 2)), 1, 360.0},
        {"an arc", BRepBuilderAPI_MakeEdge(gp_Circ(frame, 2), 0.5, 2.0), 1, 1.5},
        {"a moved arc",
         TopoDS::Edge(BRepBuilderAPI_MakeEdge(gp_Circ(frame, 2), 0.5, 2.0).Edge().Moved(Moved())), 1, 1.5},
        {"an ellipse at ratio 0.999995", BRepBuilderAPI_MakeEdge(gp_Elips(frame, 2, 2 * 0.999995)), 1, 360.0},
        {"an ellipse at ratio 0.99998", BRepBuilderAPI_MakeEdge(gp_Elips(frame, 2, 2 * 0.99998)), 0, 0.0},
        {"a line", LineEdge(), 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pt3D centre, normal;
        double radius = 0, sweep = 0;
        ASSERT_EQ(GEI_GetCircleData(KernelObject::OfEdge(WireOf(c.edge), 0), nullptr, &centre, &radius,
                                    &sweep, &normal),
                  c.answer);
        // The outputs are compared only for edges that count as circles.
        if (c.answer == 0)
            continue;
        const gp_Trsf placement = c.edge.Location().Transformation();
        ExpectNear(centre, frame.Location().Transformed(placement).XYZ(), 1e-9);
        // A direction takes only the rotation of the placement, while the centre above takes the
        // shift as well.
        ExpectNear(normal, frame.Direction().Transformed(placement).XYZ(), 1e-9);
        // For the near-circular ellipse this pins the major radius: the mean of 2 and 1.99999
        // would be off by 5e-6, far beyond the tolerance.
        EXPECT_NEAR(radius, 2.0, 1e-9);
        EXPECT_NEAR(sweep, c.sweep, 1e-9);
    }
}

}  // namespace
}  // namespace torvex::test
