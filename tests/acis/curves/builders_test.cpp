// The builders of the kernel edges of every curve kind and their two dispatchers:
// what has an edge and what has a wire, polyline merging and closing, circles,
// ellipses, conics and the conic quarters of a parallelogram's ellipse, splines,
// the three B-spline forms, kernel-backed curves and helices. Geometry is checked
// against OpenCASCADE evaluated directly; refused input answers 0, keeps no edge
// and reports only where a kind's builder says it does.
#include <gtest/gtest.h>

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BezierCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Elips.hxx>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "modeling/acis/curves/freeform.h"
#include "modeling/acis/curves/kernel_curves.h"
#include "modeling/cad_entities/curves/acurve.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/cad_entities/curves/spline.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom_slice.h"
#include "tests/acis/curve_edges_fixture.h"

namespace torvex::test {
namespace {

constexpr double kPi = std::numbers::pi;

int EdgeCountOf(const tvk::BodyPtr& body) {
    return body ? body->edgeCount() : -1;
}

// The points of a wire's vertices.
std::vector<Pt3D> VertexPoints(const tvk::BodyPtr& body) {
    TopTools_IndexedMapOfShape vertices;
    TopExp::MapShapes(tvk::shapeOf(*body), TopAbs_VERTEX, vertices);
    std::vector<Pt3D> out;
    for (int i = 1; i <= vertices.Extent(); ++i)
        out.push_back(FromPnt(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i)))));
    return out;
}

std::unique_ptr<BSplClass> BSpline(uint8_t subType, const std::vector<Pt3D>& points) {
    auto spline = std::make_unique<BSplClass>();
    spline->SetSubType(subType);
    spline->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    return spline;
}

// The kernel's B-spline of the given full knots, for comparison.
Handle(Geom_BSplineCurve)
    Reference(int degree, const std::vector<Pt3D>& poles, const std::vector<double>& full,
              const std::vector<double>* weights = nullptr) {
    std::vector<double> distinct;
    std::vector<int> mults;
    for (double k : full) {
        if (!distinct.empty() && k == distinct.back()) {
            ++mults.back();
        } else {
            distinct.push_back(k);
            mults.push_back(1);
        }
    }
    TColgp_Array1OfPnt p(1, static_cast<int>(poles.size()));
    TColStd_Array1OfReal w(1, static_cast<int>(poles.size()));
    for (std::size_t i = 0; i < poles.size(); ++i) {
        p.SetValue(static_cast<int>(i) + 1, gp_Pnt(poles[i].x, poles[i].y, poles[i].z));
        w.SetValue(static_cast<int>(i) + 1, weights != nullptr ? (*weights)[i] : 1.0);
    }
    TColStd_Array1OfReal k(1, static_cast<int>(distinct.size()));
    TColStd_Array1OfInteger m(1, static_cast<int>(mults.size()));
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        k.SetValue(static_cast<int>(i) + 1, distinct[i]);
        m.SetValue(static_cast<int>(i) + 1, mults[i]);
    }
    return weights != nullptr ? new Geom_BSplineCurve(p, w, k, m, degree)
                              : new Geom_BSplineCurve(p, k, m, degree);
}

// The edge's curve agrees with the reference over its whole range, point for point.
void ExpectSameCurve(const KernelObject& edge, const Handle(Geom_Curve) & reference, double first,
                     double last) {
    for (double t : {0.0, 0.1, 0.33, 0.5, 0.71, 0.9, 1.0})
        ExpectNearPt(EdgePoint(edge, t), FromPnt(reference->Value(first + t * (last - first))));
}

using Dispatch = CurveEdgesTest;
using Conics = CurveEdgesTest;
using FreeForm = CurveEdgesTest;
using Helices = CurveEdgesTest;

// ---- the dispatchers ------------------------------------------------------------------

// Which entities have an edge (GEI_MakeCurveBody) and what wire they make
// (GEI_MakeCurveWire); none of them reports anything.
TEST_F(Dispatch, WhatHasAnEdgeAndWhatWireItMakes) {
    const Pt3D a(0, 0, 0), b(3, 0, 0);
    const Pt3D five[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}};
    PointClass point(Pt3D(1, 2, 3));
    LineClass line(&a, &b);
    LineClass polyline(five, 5);
    LineClass segments(five, 5);
    segments.SetSubType(LINE_SEGMENTS);
    auto fitted5 = BSpline(5, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {0, 0, 0}, {0, 0, 0}});
    auto control = BSpline(BSPL_CONTROL_POINTS, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    struct Case {
        const char* what;
        EntData* entity;
        bool hasEdge;
        int wireEdges;  // -1: no wire
    };
    const Case cases[] = {
        {"point", &point, false, 0},
        {"line", &line, true, 1},
        {"polyline", &polyline, false, 4},
        {"separate segments, the fifth point left out", &segments, false, 2},
        {"B-spline of subtype 5", fitted5.get(), false, 1},
        {"control-point B-spline", control.get(), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KernelObject made;
        const int16_t hasEdge = GEI_MakeCurveBody(c.entity, &made);
        EXPECT_EQ(hasEdge != 0 && made.kind == tvk::TopoKind::edge, c.hasEdge);
        tvk::BodyPtr wire;
        EXPECT_EQ(GEI_MakeCurveWire(c.entity, &wire) != 0, c.wireEdges >= 0);
        EXPECT_EQ(EdgeCountOf(wire), c.wireEdges);
    }
    // The point's wire is one vertex at the point.
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakeCurveWire(&point, &wire), 1);
    ASSERT_EQ(VertexPoints(wire).size(), 1u);
    ExpectNearPt(VertexPoints(wire)[0], Pt3D(1, 2, 3), 0);
    EXPECT_FALSE(GEI_GetOrMakeCurveBody(&point));
    // The separate segments are the pairs 0-1 and 2-3.
    ASSERT_EQ(GEI_MakeCurveWire(&segments, &wire), 1);
    EXPECT_EQ(VertexPoints(wire).size(), 4u);
    EXPECT_EQ(Reports(), 0u);
}

// A line whose ends coincide is the kernel's refusal: each build reports it once.
TEST_F(Dispatch, DegenerateLineHasNoEdgeAndKeepsNothing) {
    const Pt3D a(1, 1, 1), near(1.0000009, 1.0000009, 0.9999991);
    LineClass degenerate(&a, &near);
    EXPECT_FALSE(GEI_GetOrMakeCurveBody(&degenerate));
    EXPECT_EQ(Reports(), 1u);
    EXPECT_FALSE(GEI_GetBody(&degenerate));
    tvk::BodyPtr wire;
    EXPECT_EQ(GEI_MakeCurveWire(&degenerate, &wire), 0);
    EXPECT_EQ(wire, nullptr);
    ExpectNearPt(degenerate.RefPts(1), near, 0);
    EXPECT_EQ(Reports(), 2u);
    // Ends twice the tolerance apart in one coordinate make an edge.
    const Pt3D apart(1.000002, 1, 1);
    LineClass shortest(&a, &apart);
    EXPECT_TRUE(GEI_GetOrMakeCurveBody(&shortest));
    EXPECT_EQ(Reports(), 2u);
}

// A curve the kernel cannot make answers 0, keeps no edge and reports once, whatever
// its kind: the message comes from the kernel's refusal.
TEST_F(Dispatch, CurvesTheKernelRefusesAnswerZeroWithOneMessage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Pt3D a(1, 2, 3);
    LineClass zeroLength(&a, &a);
    const Pt3D notANumber[2] = {{0, 0, 0}, {nan, 0, 0}};
    LineClass nanLine(notANumber, 2);
    const Pt3D bent[3] = {{0, 0, 0}, {nan, 1, 0}, {2, 0, 0}};
    LineClass nanPolyline(bent, 3);
    EntData emptyGroup;
    emptyGroup.SetType(ENT_GROUP);
    auto nanControlPoints =
        BSpline(BSPL_CONTROL_POINTS, {{0, 0, 0}, {1, 1, 0}, {2, nan, 0}, {3, 1, 0}, {4, 0, 0}});
    ConicClass loop;
    const Pt3D same[2] = {{1, 1, 0}, {1, 1, 0}};
    loop.AssignPts(same, 2);
    loop.SetSlopeControl(Pt3D(3, 3, 0));
    loop.SetRhoValue(0.6);
    struct Case {
        const char* what;
        EntData* entity;
    };
    const Case cases[] = {
        {"a zero-length line", &zeroLength},
        {"a line with a point that is not a number", &nanLine},
        {"a polyline with a point that is not a number", &nanPolyline},
        {"an empty group", &emptyGroup},
        {"a control-point B-spline with a control point that is not a number", nanControlPoints.get()},
        {"a conic whose ends coincide", &loop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = Reports();
        KernelObject made;
        EXPECT_EQ(GEI_MakeCurveBody(c.entity, &made), 0);
        EXPECT_FALSE(made);
        EXPECT_EQ(Reports(), before + 1);
        EXPECT_FALSE(GEI_GetBody(c.entity));
    }
}

// Consecutive points within 1e-5 merge (compared with the input point before, not
// the last kept one); a closed polyline ends on its first point exactly.
TEST_F(Dispatch, PolylinesMergeCloseAndEndOnTheirFirstPoint) {
    struct Case {
        const char* what;
        std::vector<Pt3D> points;
        int16_t closed;
        int edges;
        int vertices;
    };
    const Case cases[] = {
        {"all within 1e-5: one point", {{0, 0, 0}, {0.000008, 0, 0}, {0.000016, 0, 0}}, 0, 0, 1},
        {"a step of 1e-5 exactly merges", {{0, 0, 0}, {0.00001, 0, 0}, {1, 0, 0}}, 0, 1, 2},
        {"open", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0, 2, 3},
        {"A, B, C, A' closes on A", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0.000001, 0.000001, 0}}, 1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tvk::BodyPtr wire;
        ASSERT_EQ(
            GEI_MakePolylineWire(c.points.data(), static_cast<int32_t>(c.points.size()), c.closed, &wire), 1);
        EXPECT_EQ(wire->edgeCount(), c.edges);
        EXPECT_EQ(static_cast<int>(VertexPoints(wire).size()), c.vertices);
    }
    const Pt3D closing[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0.000001, 0.000001, 0}};
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakePolylineWire(closing, 4, 1, &wire), 1);
    for (const Pt3D& v : VertexPoints(wire))
        EXPECT_TRUE(Pt3D_Distance(v, closing[0]) == 0 || Pt3D_Distance(v, closing[0]) > 1);

    // A point that is not a number is the kernel's refusal: reported once.
    const Pt3D bad[2] = {{0, 0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0, 0}};
    EXPECT_EQ(GEI_MakePolylineWire(bad, 2, 0, &wire), 0);
    EXPECT_EQ(wire, nullptr);
    EXPECT_EQ(Reports(), 1u);
    EXPECT_EQ(GEI_MakePointWire(bad[1], &wire), 0);
    EXPECT_EQ(Reports(), 2u);
}

// A curve that holds its kernel object gets it back without any builder running.
TEST_F(Dispatch, AKeptEdgeComesBackWithoutBuilding) {
    static int built = 0;
    const Pt3D a(0, 0, 0), b(1, 2, 3);
    LineClass line(&a, &b);
    const KernelObject first = GEI_GetOrMakeCurveBody(&line);
    ASSERT_TRUE(first);
    const CurveEdgeBuilder previous =
        GEI_SetCurveEdgeBuilder(ENT_LINE, [](EntData*, int16_t, KernelObject*, tvk::BodyPtr*) -> int16_t {
            return static_cast<int16_t>(++built, 0);
        });
    EXPECT_EQ(GEI_GetOrMakeCurveBody(&line), first);
    EXPECT_EQ(GEI_GetCurveEdge(&line), first);
    EXPECT_EQ(built, 0);
    GEI_SetCurveEdgeBuilder(ENT_LINE, previous);

    // A kernel body without edges has no curve edge.
    FakeBodyEntity holder(ENT_ACURVE);
    GEI_SetBody(&holder, KernelObject::OfBody(tvk::geom::makePointBody({0, 0, 0}).body));
    EXPECT_FALSE(GEI_GetCurveEdge(&holder));
}

// ---- circles, ellipses, conics -----------------------------------------------------------

TEST_F(Conics, CirclesArcsAndThreePointArcs) {
    struct Case {
        const char* what;
        double sweep;
        bool closed;
    };
    const Case cases[] = {
        {"whole", 360.0, true}, {"359.9999 degrees is an arc", 359.9999, false}, {"quarter", 90.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CircleClass arc;
        arc.SetSubType(CIRCLE_ARC_CENTER_SWEEP);
        const Pt3D pts[2] = {{1, 1, 0}, {3, 1, 0}};
        arc.AssignPts(pts, 2);
        arc.StoreSweepAngle(c.sweep);
        ASSERT_EQ(arc.Update(), 1);
        KernelObject edge;
        tvk::BodyPtr wire;
        ASSERT_EQ(GEI_MakeCircleEdge(&arc, 1, &edge, &wire), 1);
        ASSERT_TRUE(wire);
        BRepAdaptor_Curve direct = DirectCurve(edge);
        EXPECT_EQ(direct.GetType(), GeomAbs_Circle);
        EXPECT_NEAR(direct.Circle().Radius(), 2.0, 1e-12);
        EXPECT_EQ(
            direct.IsClosed() && std::abs(direct.LastParameter() - direct.FirstParameter() - 2 * kPi) < 1e-12,
            c.closed);
        EXPECT_NEAR(direct.LastParameter() - direct.FirstParameter(), c.sweep * kPi / 180.0, 1e-9);
        ExpectNearPt(EdgePoint(edge, 0), Pt3D(3, 1, 0));
    }

    // Subtype 8 is the kernel's arc through its three points.
    const Pt3D three[3] = {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}};
    CircleClass byPoints(CIRCLE_ARC_THREE_POINTS_2, three[1], Pt3D(), three[0], three[2], Pt3D(0, 0, 1));
    KernelObject edge;
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakeCircleEdge(&byPoints, 0, &edge, &wire), 1);
    EXPECT_EQ(wire, nullptr);  // no wire unless asked
    GC_MakeArcOfCircle reference(gp_Pnt(2, 0, 0), gp_Pnt(0, 2, 0), gp_Pnt(-2, 0, 0));
    ExpectSameCurve(edge, reference.Value(), reference.Value()->FirstParameter(),
                    reference.Value()->LastParameter());

    // Three points on one line fall back on the circle of the fields, silently.
    CircleClass collinear(CIRCLE_ARC_THREE_POINTS_2, three[1], Pt3D(), three[0], three[2], Pt3D(0, 0, 1));
    const Pt3D line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    collinear.AssignPts(line, 3);
    ASSERT_EQ(GEI_MakeCircleEdge(&collinear, 0, &edge, &wire), 1);
    EXPECT_NEAR(DirectCurve(edge).Circle().Radius(), 2.0, 1e-12);
    EXPECT_EQ(Reports(), 0u);

    // Too small a radius makes no edge, and that is no error.
    CircleClass tiny(Pt3D(), 1e-7);
    EXPECT_EQ(GEI_MakeCircleEdge(&tiny, 1, &edge, &wire), 0);
    EXPECT_FALSE(edge);
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(Conics, EllipsesTakeTheLongerAxisAsTheirMajorAxis) {
    // X radius 2 and Y radius 5 from 0 to 90 degrees: the major axis along Y, ratio
    // 0.4, the angles -90 to 0.
    EllipseClass tall(Pt3D(1, 2, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 2.0, 2.5, 0.0, 90.0, 2);
    KernelObject edge;
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakeEllipseEdge(&tall, 1, &edge, &wire), 1);
    BRepAdaptor_Curve direct = DirectCurve(edge);
    ASSERT_EQ(direct.GetType(), GeomAbs_Ellipse);
    const gp_Elips e = direct.Ellipse();
    EXPECT_NEAR(e.MinorRadius() / e.MajorRadius(), 0.4, 1e-12);
    EXPECT_NEAR(std::abs(e.XAxis().Direction().Y()), 1.0, 1e-12);
    // The kernel keeps a periodic curve's angles within one turn: -90 is 270.
    EXPECT_NEAR(std::remainder(direct.FirstParameter() + kPi / 2, 2 * kPi), 0.0, 1e-12);
    EXPECT_NEAR(direct.LastParameter() - direct.FirstParameter(), kPi / 2, 1e-12);
    ExpectNearPt(EdgePoint(edge, 0), Pt3D(3, 2, 0));
    ExpectNearPt(EdgePoint(edge, 1), Pt3D(1, 7, 0));

    // Angles 10 to 370 lie more than 359.9999 apart: the whole ellipse.
    EllipseClass whole(Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 3.0, 0.5, 10.0, 370.0, 2);
    ASSERT_EQ(GEI_MakeEllipseEdge(&whole, 0, &edge, &wire), 1);
    EXPECT_NEAR(DirectCurve(edge).LastParameter() - DirectCurve(edge).FirstParameter(), 2 * kPi, 1e-12);
}

// The ellipse of a parallelogram touches the middles of its sides; a side shorter
// than 0.001 makes none. Its conic quarters (rho 0.414), joined and cut by arc
// length, follow the same ellipse within the copy's tolerance.
TEST_F(Conics, ParallelogramEllipsesAndTheirConicQuarters) {
    const Pt3D A(0, 0, 0), B(4, 0, 0), C(5, 2, 0), D = A + C - B;
    EllipseClass boxed;
    boxed.SetSubType(ELLIPSE_PARALLELOGRAM);
    const Pt3D corners[3] = {A, B, C};
    boxed.AssignPts(corners, 3);
    ASSERT_EQ(boxed.Update(), 1);
    Pt3D box[4];
    ASSERT_TRUE(GEI_BoxedEllipseCorners(&boxed, box));
    ExpectNearPt(box[3], D, 0);
    KernelObject edge;
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakeBoxedEllipseEdge(&boxed, 1, &edge, &wire), 1);
    const auto curve = tvk::geom::CurveEdge::make(edge.body, edge.index);
    const Pt3D middles[4] = {(B + C) * 0.5, (C + D) * 0.5, (D + A) * 0.5, (A + B) * 0.5};
    for (const Pt3D& m : middles) {
        tvk::geom::CurveFoot foot;
        ASSERT_TRUE(curve->closestPoint(Pt3D_ToPosition(m), foot));
        EXPECT_NEAR(std::hypot(foot.point.x - m.x, foot.point.y - m.y, foot.point.z - m.z), 0.0, 1e-9);
    }
    // The same from the centre, a side's middle and a corner (subtype 2).
    EllipseClass three;
    three.SetSubType(ELLIPSE_THREE_POINTS);
    const Pt3D centred[3] = {(A + C) * 0.5, (B + C) * 0.5, C};
    three.AssignPts(centred, 3);
    ASSERT_TRUE(GEI_BoxedEllipseCorners(&three, box));
    const Pt3D expected[4] = {A, B, C, D};
    for (int i = 0; i < 4; ++i)
        ExpectNearPt(box[i], expected[i]);
    // A side of 0.0005 makes no ellipse.
    EllipseClass narrow;
    narrow.SetSubType(ELLIPSE_PARALLELOGRAM);
    const Pt3D close[3] = {{0, 0, 0}, {0.0005, 0, 0}, {0.0005, 2, 0}};
    narrow.AssignPts(close, 3);
    EXPECT_EQ(GEI_MakeBoxedEllipseEdge(&narrow, 1, &edge, &wire), 0);
    EXPECT_FALSE(edge);
    EllipseClass plain(Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 3.0, 0.5, 0.0, 360.0, 2);
    EXPECT_EQ(GEI_MakeBoxedEllipseEdge(&plain, 1, &edge, &wire), 0);

    // The quarters from the middle of BC round C, D, A and B, joined into one closed edge.
    const ConicQuarter quarters[4] = {{middles[0], middles[1], C},
                                      {middles[1], middles[2], D},
                                      {middles[2], middles[3], A},
                                      {middles[3], middles[0], B}};
    KernelObject joined = GEI_MakeConicQuarter(quarters[0]);
    ASSERT_TRUE(joined);
    for (int q = 1; q < 4; ++q) {
        const KernelObject next = GEI_MakeConicQuarter(quarters[q]);
        ASSERT_TRUE(next);
        const auto a = tvk::geom::CurveEdge::make(joined.body, joined.index);
        const auto b = tvk::geom::CurveEdge::make(next.body, next.index);
        const tvk::OpResult both = tvk::geom::joinCurves(*a, *b, 1e-9, false);
        ASSERT_TRUE(both.ok()) << both.outcome.message;
        joined = KernelObject::OfEdge(both.body, 0);
    }
    // Each quarter is the conic of rho 0.414: its shoulder lies that far to its corner.
    const KernelObject first = GEI_MakeConicQuarter(quarters[0]);
    const Pt3D chordMiddle = (middles[0] + middles[1]) * 0.5;
    EXPECT_NEAR(Pt3D_Distance(EdgePoint(first, 0.5), chordMiddle), 0.414 * Pt3D_Distance(chordMiddle, C),
                1e-9);
    // Angles 0 to 90 cut the first quarter of the perimeter, from the middle of BC.
    EllipseClass angles(Pt3D(), Pt3D(1, 0, 0), Pt3D(0, 0, 1), 3.0, 0.5, 0.0, 90.0, 2);
    const KernelObject cut = GEI_TrimEllipseEdge(&angles, joined);
    ASSERT_TRUE(cut);
    const auto whole = tvk::geom::CurveEdge::make(joined.body, joined.index);
    const auto part = tvk::geom::CurveEdge::make(cut.body, cut.index);
    EXPECT_NEAR(part->totalLength(), whole->totalLength() / 4, 2e-3);
    ExpectNearPt(EdgePoint(cut, 0), middles[0], 1e-3);
    // Angles 270 to 45 run through the start of the perimeter.
    angles.SetStartAngle(270.0);
    angles.SetEndAngle(45.0);
    const KernelObject across = GEI_TrimEllipseEdge(&angles, joined);
    ASSERT_TRUE(across);
    EXPECT_NEAR(tvk::geom::CurveEdge::make(across.body, across.index)->totalLength(),
                whole->totalLength() * 0.375, 3e-3);
    // The quarters stay within 1e-3 of the exact ellipse of the parallelogram.
    for (double t : {0.05, 0.3, 0.55, 0.8}) {
        tvk::geom::CurveFoot foot;
        ASSERT_TRUE(curve->closestPoint(Pt3D_ToPosition(EdgePoint(joined, t)), foot));
        EXPECT_LT(
            Pt3D_Distance(FromPnt(gp_Pnt(foot.point.x, foot.point.y, foot.point.z)), EdgePoint(joined, t)),
            1e-3);
    }
    // Angles more than 359.99 apart keep the whole arc-length copy.
    angles.SetStartAngle(0.0);
    angles.SetEndAngle(360.0);
    const KernelObject full = GEI_TrimEllipseEdge(&angles, joined);
    ASSERT_TRUE(full);
    EXPECT_NEAR(tvk::geom::CurveEdge::make(full.body, full.index)->totalLength(), whole->totalLength(), 1e-3);
    EXPECT_EQ(Reports(), 0u);
    // A quarter whose ends coincide is the kernel's refusal, reported.
    EXPECT_FALSE(GEI_MakeConicQuarter({A, A, B}));
    EXPECT_EQ(Reports(), 1u);
}

// An elliptic arc drawn in a parallelogram is its angles' part of the perimeter, from
// the middle of side BC, not the whole ellipse.
TEST_F(Conics, ParallelogramEllipticArcsAreCutToTheirAngles) {
    const Pt3D A(0, 0, 0), B(4, 0, 0), C(5, 2, 0);
    EllipseClass whole;
    whole.SetSubType(ELLIPSE_PARALLELOGRAM);
    const Pt3D corners[3] = {A, B, C};
    whole.AssignPts(corners, 3);
    ASSERT_EQ(whole.Update(), 1);
    KernelObject edge;
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakeBoxedEllipseEdge(&whole, 1, &edge, &wire), 1);
    const double perimeter = tvk::geom::CurveEdge::make(edge.body, edge.index)->totalLength();
    const struct {
        double start, end;
        double fraction;  // of the perimeter
    } cases[] = {{0, 90, 0.25}, {0, 45, 0.125}, {90, 180, 0.25}, {270, 45, 0.375}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        EllipseClass arc;
        arc.SetSubType(ELLIPSE_PARALLELOGRAM);
        arc.AssignPts(corners, 3);
        ASSERT_EQ(arc.Update(), 1);
        arc.SetStartAngle(c.start);
        arc.SetEndAngle(c.end);
        KernelObject cut;
        tvk::BodyPtr cutWire;
        ASSERT_EQ(GEI_MakeBoxedEllipseEdge(&arc, 1, &cut, &cutWire), 1);
        ASSERT_TRUE(cut);
        ASSERT_TRUE(cutWire);
        EXPECT_EQ(cutWire->edgeCount(), 1);
        const auto part = tvk::geom::CurveEdge::make(cut.body, cut.index);
        EXPECT_NEAR(part->totalLength(), perimeter * c.fraction, 3e-3);
        if (c.start == 0)
            ExpectNearPt(EdgePoint(cut, 0), (B + C) * 0.5, 1e-3);
    }
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(Conics, ConicRhoGoesToTheKernelClamped) {
    struct Case {
        double rho;
        double kernel;
    };
    const Case cases[] = {{0.5, 0.001}, {0.2, 0.001}, {1.0, 0.999}, {0.75, 0.5}, {0.9, 0.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rho);
        EXPECT_NEAR(GEI_ConicKernelRho(c.rho), c.kernel, 1e-15);
        ConicClass conic;
        const Pt3D ends[2] = {{0, 0, 0}, {4, 0, 0}};
        conic.AssignPts(ends, 2);
        conic.SetSlopeControl(Pt3D(2, 3, 0));
        conic.SetRhoValue(c.rho);
        KernelObject edge;
        tvk::BodyPtr wire;
        ASSERT_EQ(GEI_MakeConicEdge(&conic, 1, &edge, &wire), 1);
        const std::vector<double> weights = {1.0, c.kernel / (1.0 - c.kernel), 1.0};
        const Handle(Geom_BSplineCurve) reference =
            Reference(2, {ends[0], Pt3D(2, 3, 0), ends[1]}, {0, 0, 0, 1, 1, 1}, &weights);
        ExpectSameCurve(edge, reference, 0.0, 1.0);
    }
    // A slope control point on the start has no tangent: no edge, no message.
    ConicClass flat;
    const Pt3D ends[2] = {{0, 0, 0}, {4, 0, 0}};
    flat.AssignPts(ends, 2);
    flat.SetSlopeControl(ends[0]);
    KernelObject edge;
    tvk::BodyPtr wire;
    EXPECT_EQ(GEI_MakeConicEdge(&flat, 1, &edge, &wire), 0);
    EXPECT_EQ(Reports(), 0u);
    // Ends that coincide are the kernel's refusal: no edge kept, one message.
    ConicClass loop;
    const Pt3D same[2] = {{1, 1, 0}, {1, 1, 0}};
    loop.AssignPts(same, 2);
    loop.SetSlopeControl(Pt3D(3, 3, 0));
    loop.SetRhoValue(0.6);
    EXPECT_EQ(GEI_MakeConicEdge(&loop, 1, &edge, &wire), 0);
    EXPECT_FALSE(edge);
    EXPECT_EQ(wire, nullptr);
    EXPECT_EQ(Reports(), 1u);
    EXPECT_FALSE(GEI_GetOrMakeCurveBody(&loop));
    EXPECT_FALSE(GEI_GetBody(&loop));
    ExpectNearPt(loop.GetSlopeControl(), Pt3D(3, 3, 0), 0);
}

// ---- splines and B-splines -------------------------------------------------------------------

TEST_F(FreeForm, SplinesAreBezierChains) {
    SplineClass spline;
    const Pt3D pts[2] = {{0, 0, 0}, {3, 0, 0}};
    spline.SetPoints(2, pts, nullptr);
    spline.SetPts(2, 1, 1, 0);  // handle of point 0
    spline.SetPts(3, 4, 1, 0);  // handle of point 1: its incoming handle mirrors it
    KernelObject edge;
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakeSplineEdge(&spline, 0, &edge, &wire), 1);
    std::vector<Pt3D> chain;
    ASSERT_TRUE(spline.BezierChain(&chain));
    ASSERT_EQ(chain.size(), 4u);  // one span
    TColgp_Array1OfPnt poles(1, 4);
    for (int i = 0; i < 4; ++i)
        poles.SetValue(i + 1, gp_Pnt(chain[i].x, chain[i].y, chain[i].z));
    ExpectSameCurve(edge, new Geom_BezierCurve(poles), 0.0, 1.0);
    // A handle on its point makes that point its incoming handle.
    spline.SetPts(3, 3, 0, 0);
    ASSERT_TRUE(spline.BezierChain(&chain));
    ExpectNearPt(chain[2], Pt3D(3, 0, 0));
    // One through point has no edge.
    SplineClass single;
    single.SetPoints(1, pts, nullptr);
    EXPECT_EQ(GEI_MakeSplineEdge(&single, 1, &edge, &wire), 0);
}

TEST_F(FreeForm, BezierBSplinesSpanEveryThreePoints) {
    const std::vector<Pt3D> seven = {{0, 0, 0},  {1, 2, 0},  {2, 2, 0}, {3, 0, 0},
                                     {4, -2, 1}, {5, -1, 0}, {6, 0, 0}};
    struct Case {
        size_t points;
        int spans;
    };
    for (const Case c : {Case{7, 2}, Case{6, 1}, Case{4, 1}}) {
        SCOPED_TRACE(c.points);
        auto spline = BSpline(BSPL_BEZIER, std::vector<Pt3D>(seven.begin(), seven.begin() + c.points));
        KernelObject edge;
        tvk::BodyPtr wire;
        ASSERT_EQ(GEI_MakeBezierBSplEdge(spline.get(), 1, &edge, &wire), 1);
        BRepAdaptor_Curve direct = DirectCurve(edge);
        EXPECT_NEAR(direct.LastParameter() - direct.FirstParameter(), c.spans, 1e-12);
        for (int s = 0; s < c.spans; ++s) {
            TColgp_Array1OfPnt poles(1, 4);
            for (int i = 0; i < 4; ++i)
                poles.SetValue(i + 1, gp_Pnt(seven[3 * s + i].x, seven[3 * s + i].y, seven[3 * s + i].z));
            Geom_BezierCurve span(poles);
            for (double u : {0.0, 0.4, 1.0})
                ExpectNearPt(FromPnt(direct.Value(s + u)), FromPnt(span.Value(u)));
        }
    }
    // Three points, another subtype or a missing output: refused at once.
    auto few = BSpline(BSPL_BEZIER, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    KernelObject edge;
    tvk::BodyPtr wire;
    EXPECT_EQ(GEI_MakeBezierBSplEdge(few.get(), 1, &edge, &wire), 0);
    auto other = BSpline(BSPL_CONTROL_POINTS, seven);
    EXPECT_EQ(GEI_MakeBezierBSplEdge(other.get(), 1, &edge, &wire), 0);
    auto spans = BSpline(BSPL_BEZIER, seven);
    EXPECT_EQ(GEI_MakeBezierBSplEdge(spans.get(), 1, &edge, nullptr), 0);
}

TEST_F(FreeForm, ControlPointBSplinesAndTheirKnots) {
    const std::vector<Pt3D> six = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 1, 1}, {4, 0, 0}, {5, 2, 0}};
    struct Case {
        size_t points;
        std::vector<double> knots;
    };
    const Case cases[] = {{4, {0, 0, 0, 0, 1, 1, 1, 1}}, {6, {0, 0, 0, 0, 1.0 / 3, 2.0 / 3, 1, 1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const std::vector<Pt3D> poles(six.begin(), six.begin() + c.points);
        auto spline = BSpline(BSPL_CONTROL_POINTS, poles);
        tvk::geom::BSplineRecord record;
        ASSERT_TRUE(GEI_CtrlPtBSplRecord(*spline, &record));
        ASSERT_EQ(record.knots.size(), c.knots.size());
        for (size_t i = 0; i < c.knots.size(); ++i)
            EXPECT_NEAR(record.knots[i], c.knots[i], 1e-15);
        KernelObject edge;
        tvk::BodyPtr wire;
        ASSERT_EQ(GEI_MakeCtrlPtBSplEdge(spline.get(), 1, &edge, &wire), 1);
        ExpectSameCurve(edge, Reference(3, poles, c.knots), 0.0, 1.0);
    }
    // Its own NURBS data without weights: 1.0 each, not rational.
    auto own = BSpline(BSPL_CONTROL_POINTS, six);
    own->Record().s4 = BSPL_EXPLICIT_KNOTS;
    own->Record().degree = 2;
    own->Record().knots = {0, 0, 1, 2, 3, 4, 4};  // the records' convention
    tvk::geom::BSplineRecord record;
    ASSERT_TRUE(GEI_CtrlPtBSplRecord(*own, &record));
    EXPECT_FALSE(record.rational);
    KernelObject edge;
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakeCtrlPtBSplEdge(own.get(), 0, &edge, &wire), 1);
    ExpectSameCurve(edge, Reference(2, six, {0, 0, 0, 1, 2, 3, 4, 4, 4}), 0.0, 4.0);
    // Weights it stores make it rational.
    own->Record().weights = {1, 2, 1, 1, 0.5, 1};
    ASSERT_TRUE(GEI_CtrlPtBSplRecord(*own, &record));
    EXPECT_TRUE(record.rational);
    ASSERT_EQ(GEI_MakeCtrlPtBSplEdge(own.get(), 0, &edge, &wire), 1);
    ExpectSameCurve(edge, Reference(2, six, {0, 0, 0, 1, 2, 3, 4, 4, 4}, &own->Record().weights), 0.0, 4.0);

    // A control point that is not a number: no edge kept, the curve as it was, and
    // the kernel's refusal reported once.
    std::vector<Pt3D> bad = six;
    bad[2].y = std::numeric_limits<double>::quiet_NaN();
    auto broken = BSpline(BSPL_CONTROL_POINTS, bad);
    EXPECT_FALSE(GEI_GetOrMakeCurveBody(broken.get()));
    EXPECT_FALSE(GEI_GetBody(broken.get()));
    EXPECT_EQ(broken->AllocatedPts(), 6);
    EXPECT_EQ(Reports(), 1u);
}

TEST_F(FreeForm, FittedBSplinesPassThroughTheirPoints) {
    // Through points 0 .. 3; points 4 and 5 are the start and end handles.
    const std::vector<Pt3D> points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {0, 2, 0}, {4, 1, 0}};
    auto spline = BSpline(BSPL_THROUGH_POINTS, points);
    spline->Record().slopeStatus = {0, 0};
    KernelObject free;
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakeFitBSplEdge(spline.get(), 1, &free, &wire), 1);
    BRepAdaptor_Curve direct = DirectCurve(free);
    ExpectNearPt(FromPnt(direct.Value(direct.FirstParameter())), points[0]);
    ExpectNearPt(FromPnt(direct.Value(direct.LastParameter())), points[3]);
    // Both flags set: the end tangents run along the handles.
    spline->Record().slopeStatus = {1, 1};
    KernelObject set;
    ASSERT_EQ(GEI_MakeFitBSplEdge(spline.get(), 1, &set, &wire), 1);
    BRepAdaptor_Curve tangent = DirectCurve(set);
    gp_Pnt p;
    gp_Vec d0, d1;
    tangent.D1(tangent.FirstParameter(), p, d0);
    tangent.D1(tangent.LastParameter(), p, d1);
    const Pt3D s0 = points[4] - points[0], s1 = points[5] - points[3];
    EXPECT_NEAR((Pt3D(d0.X(), d0.Y(), d0.Z()) ^ s0).Length(), 0.0, 1e-9 * d0.Magnitude());
    EXPECT_NEAR((Pt3D(d1.X(), d1.Y(), d1.Z()) ^ s1).Length(), 0.0, 1e-9 * d1.Magnitude());
    direct.D1(direct.FirstParameter(), p, d0);
    EXPECT_GT((Pt3D(d0.X(), d0.Y(), d0.Z()) ^ s0).Length(), 0.1 * d0.Magnitude());  // clear flags: free ends
    // Through points closer than the fit tolerance are the kernel's refusal: reported.
    auto close = BSpline(BSPL_THROUGH_POINTS, {{0, 0, 0}, {0.0001, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(GEI_MakeFitBSplEdge(close.get(), 1, &free, &wire), 0);
    EXPECT_EQ(Reports(), 1u);
}

// ---- kernel-backed curves ----------------------------------------------------------------

TEST_F(FreeForm, KernelCurvesBySubtype) {
    // Subtype 1: a parent's edge by id, as a wire of its own only when asked.
    FakeBodyEntity block(ENT_SOLID);
    ASSERT_EQ(GEI_ReplaceBody(&block, KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 2, 3, 4).body), true),
              1);
    const tvk::Id id = GEI_GetBody(&block).body->edgeId(5);
    ACurveClass copy;
    copy.SetSubType(ACURVE_EDGE_COPY);
    copy.Data().pId = id;
    link_Add(&block, &copy, LINK_EDGE_SURF, 0, LINK_STATE_NORMAL);
    KernelObject edge;
    tvk::BodyPtr wire;
    ASSERT_EQ(GEI_MakeACurveEdge(&copy, 0, &edge, &wire), 1);
    EXPECT_EQ(wire, nullptr);
    ExpectNearPt(EdgePoint(edge, 0.3), EdgePoint(KernelObject::OfEdge(GEI_GetBody(&block).body, 5), 0.3), 0);
    ASSERT_EQ(GEI_MakeACurveEdge(&copy, 1, &edge, &wire), 1);
    EXPECT_EQ(EdgeCountOf(wire), 1);
    copy.Data().pId = 9999;  // the parent no longer has that edge
    EXPECT_EQ(GEI_MakeACurveEdge(&copy, 1, &edge, &wire), 0);
    EXPECT_EQ(wire, nullptr);
    link_Unlink(&block, &copy);

    // Subtype 2: the cubic through its points, wrapped only when asked.
    const Pt3D through[5] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {0, 1, 0}, {3, 1, 0}};
    ACurveClass cubic(through, 5, ACURVE_THROUGH_POINTS);
    ASSERT_EQ(GEI_MakeACurveEdge(&cubic, 0, &edge, &wire), 1);
    EXPECT_EQ(wire, nullptr);
    ExpectNearPt(EdgePoint(edge, 1), Pt3D(2, 0, 0));

    // Subtype 20: the B-spline of its NURBS record.
    NurbDataClass record;
    record.degree = 2;
    record.rational = 1;
    record.controlPoints = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    record.weights = {1, 0.5, 2, 1};
    record.knots = {0, 0, 0.5, 1, 1};
    ACurveClass nurbs(record);
    ASSERT_EQ(GEI_MakeNurbACurveEdge(&nurbs, 1, &edge, &wire), 1);
    ExpectSameCurve(edge, Reference(2, record.controlPoints, {0, 0, 0, 0.5, 1, 1, 1}, &record.weights), 0, 1);

    // Any other subtype: a wire of the first edge it holds, never its own body of several.
    FakeBodyEntity polyHolder(ENT_ACURVE);
    const tvk::Point3 bend[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    const tvk::BodyPtr two = tvk::geom::makePolylineWire(bend, false).body;
    ACurveClass held;
    GEI_SetBody(&held, KernelObject::OfBody(two));
    ASSERT_EQ(GEI_MakeACurveEdge(&held, 1, &edge, &wire), 1);
    EXPECT_NE(wire, two);
    EXPECT_EQ(EdgeCountOf(wire), 1);
    EXPECT_EQ(GEI_GetBody(&held).body, two);
    EXPECT_EQ(Reports(), 0u);
}

// ---- helices, spirals and springs -------------------------------------------------------------

std::unique_ptr<ACurveClass> Helix(std::vector<Pt3D> points, double pitch, double diameter, double taper,
                                   double height) {
    auto helix = std::make_unique<ACurveClass>();
    helix->SetSubType(ACURVE_HELIX);
    helix->AssignPts(points.data(), static_cast<int32_t>(points.size()));
    helix->Data().r[0] = pitch;
    helix->Data().r[1] = diameter;
    helix->Data().r[2] = taper;
    helix->Data().r[3] = height;
    helix->Data().s1 = 1;
    return helix;
}

double RadiusAt(const KernelObject& edge, double t, const Pt3D& axisPoint) {
    const Pt3D p = EdgePoint(edge, t) - axisPoint;
    return std::hypot(p.x, p.y);
}

TEST_F(Helices, HelixSpiralAndSpringValues) {
    const Pt3D base(1, 2, 0);
    KernelObject edge;
    tvk::BodyPtr wire;
    // R1 = 5, R2 = 20, R4 = 50: radius 10, a turn per 5, from the base to 50 up.
    auto helix = Helix({base, base + Pt3D(0, 0, 7), base + Pt3D(10, 0, 0)}, 5, 20, 0, 50);
    ASSERT_EQ(GEI_MakeHelixEdge(helix.get(), 1, &edge, &wire), 1);
    ASSERT_TRUE(wire);
    for (double t : {0.0, 0.25, 0.5, 1.0})
        EXPECT_NEAR(RadiusAt(edge, t, base), 10.0, 1e-5) << t;
    ExpectNearPt(EdgePoint(edge, 0), base + Pt3D(10, 0, 0), 1e-7);
    ExpectNearPt(EdgePoint(edge, 1), base + Pt3D(10, 0, 50), 1e-6);
    ExpectNearPt(EdgePoint(edge, 0.1), base + Pt3D(10, 0, 5), 1e-6);  // one turn: a pitch up
    // Two def points: the curve starts square to the axis, at the radius.
    auto two = Helix({base, base + Pt3D(0, 0, 7)}, 5, 20, 0, 50);
    ASSERT_EQ(GEI_MakeHelixEdge(two.get(), 0, &edge, &wire), 1);
    EXPECT_EQ(wire, nullptr);
    EXPECT_NEAR((EdgePoint(edge, 0) - base).z, 0.0, 1e-9);
    EXPECT_NEAR(RadiusAt(edge, 0, base), 10.0, 1e-7);

    // R1 = 2, R2 = 20, R4 = 0: a flat spiral from R1 out to R2 / 2, growing by R1 a turn
    // through (10 / 2 - 1) turns, an angle of 8 pi.
    auto spiral = Helix({base, base + Pt3D(0, 0, 1), base + Pt3D(0, 10, 0)}, 2, 20, 0, 0);
    ASSERT_EQ(GEI_MakeHelixEdge(spiral.get(), 1, &edge, &wire), 1);
    ExpectNearPt(EdgePoint(edge, 0), base + Pt3D(0, 2, 0), 1e-7);
    ExpectNearPt(EdgePoint(edge, 1), base + Pt3D(0, 10, 0), 1e-6);
    for (const auto& [t, radius] : {std::pair{0.25, 4.0}, std::pair{0.5, 6.0}, std::pair{0.75, 8.0}})
        EXPECT_NEAR(RadiusAt(edge, t, base), radius, 1e-5) << t;      // a turn out per quarter
    ExpectNearPt(EdgePoint(edge, 0.25), base + Pt3D(0, 4, 0), 1e-5);  // whole turns
    // R1 = 10, R2 = 20: no spiral.
    auto wide = Helix({base, base + Pt3D(0, 0, 1), base + Pt3D(0, 10, 0)}, 10, 20, 0, 0);
    EXPECT_EQ(GEI_MakeHelixEdge(wide.get(), 1, &edge, &wire), 0);
    EXPECT_FALSE(edge);
    EXPECT_EQ(wire, nullptr);

    // R4 = 30 and R3 = 5: a spring narrowing by tan 5 degrees per unit of height.
    auto spring = Helix({base, base + Pt3D(0, 0, 1), base + Pt3D(10, 0, 0)}, 3, 20, 5, 30);
    ASSERT_EQ(GEI_MakeHelixEdge(spring.get(), 1, &edge, &wire), 1);
    EXPECT_NEAR(RadiusAt(edge, 1, base), 10.0 - 30.0 * std::tan(5 * kPi / 180), 1e-5);
    EXPECT_NEAR((EdgePoint(edge, 1) - base).z, 30.0, 1e-6);
    // R4 = -1: a spring along the whole axis, turning the other way.
    auto down = Helix({base, base + Pt3D(0, 0, 12), base + Pt3D(10, 0, 0)}, 3, 20, 0, -1);
    ASSERT_EQ(GEI_MakeHelixEdge(down.get(), 1, &edge, &wire), 1);
    EXPECT_NEAR((EdgePoint(edge, 1) - base).z, 12.0, 1e-6);
    const Pt3D early = EdgePoint(edge, 0.01) - base;
    EXPECT_LT((Pt3D(10, 0, 0) ^ early).z, 0.0);

    // P1 on P0, or no pitch: no edge.
    auto point = Helix({base, base + Pt3D(0, 0, 0.0000005), base + Pt3D(10, 0, 0)}, 5, 20, 0, 50);
    EXPECT_EQ(GEI_MakeHelixEdge(point.get(), 1, &edge, &wire), 0);
    auto flat = Helix({base, base + Pt3D(0, 0, 7), base + Pt3D(10, 0, 0)}, 0, 20, 0, 50);
    EXPECT_EQ(GEI_MakeHelixEdge(flat.get(), 1, &edge, &wire), 0);
    EXPECT_EQ(GEI_MakeHelixEdge(helix.get(), 1, nullptr, &wire), 0);
    EXPECT_EQ(Reports(), 0u);
    // The dispatcher reaches the helix through the kernel-backed curve's subtype.
    KernelObject made;
    ASSERT_EQ(GEI_MakeCurveBody(helix.get(), &made), 1);
    ExpectNearPt(EdgePoint(made, 1), base + Pt3D(10, 0, 50), 1e-6);
}

// The helix is made with the Escape interrupt and the busy indicator off, and both
// come back as they were, off or on.
TEST_F(Helices, TheHelixLeavesTheEscapeAndBusyFlagsAsItFoundThem) {
    const Pt3D base(0, 0, 0);
    auto helix = Helix({base, base + Pt3D(0, 0, 7), base + Pt3D(10, 0, 0)}, 5, 20, 0, 50);
    for (uint8_t state : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(static_cast<int>(state));
        globals->KernelInterruptible = state;
        globals->BusyIndicator = state;
        KernelObject edge;
        tvk::BodyPtr wire;
        ASSERT_EQ(GEI_MakeHelixEdge(helix.get(), 1, &edge, &wire), 1);
        EXPECT_EQ(globals->KernelInterruptible, state);
        EXPECT_EQ(globals->BusyIndicator, state);
    }
}

}  // namespace
}  // namespace torvex::test
