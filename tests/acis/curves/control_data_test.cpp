// The B-spline control data of curves' kernel edges, in the record and the list
// forms: conversion of other curves, the edge range of edges run against their
// curve, trimming (closed edges whole, true smallest and largest knots), weights in
// the record and none in the lists for a spline that is not rational.
#include "modeling/acis/curves/control_data.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRep_Builder.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Wire.hxx>

#include <memory>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/nurbdata.h"
#include "platform/kernel/geometry/geom_occt.h"
#include "tests/acis/curve_edges_fixture.h"

namespace torvex::test {
namespace {

tvk::geom::BSplineRecord Cubic(double k0, double k1) {
    tvk::geom::BSplineRecord c;
    c.degree = 3;
    c.poles = {{0, 0, 0}, {1, 2, 0}, {2, -1, 0}, {3, 0, 1}};
    c.knots = {k0, k0, k0, k0, k1, k1, k1, k1};
    return c;
}

// A curve holding an edge on the B-spline over [a, b], run against its curve when asked.
std::unique_ptr<FakeBodyEntity> HeldEdge(const tvk::geom::BSplineRecord& r, double a, double b,
                                         bool reversed) {
    const Handle(Geom_BSplineCurve) curve = tvk::geom::toGeomBSpline(r, nullptr);
    TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(curve, a, b).Edge();
    if (reversed)
        edge = TopoDS::Edge(edge.Reversed());
    BRep_Builder builder;
    TopoDS_Wire wire;
    builder.MakeWire(wire);
    builder.Add(wire, edge);
    auto held = std::make_unique<FakeBodyEntity>(ENT_ACURVE);
    GEI_SetBody(held.get(), KernelObject::OfEdge(tvk::makeBody(wire), 0));
    return held;
}

using SplineData = CurveEdgesTest;

TEST_F(SplineData, RecordsOfSplinesLinesAndCircles) {
    // A part of a cubic: without trimming the whole B-spline over the edge range;
    // with it the part, its range its first and last knot.
    auto part = HeldEdge(Cubic(0, 1), 0.25, 0.75, false);
    NurbDataClass record;
    ASSERT_EQ(GEI_EdgeToSplineArray(part.get(), &record, 0), 1);
    EXPECT_EQ(record.degree, 3);
    EXPECT_EQ(record.rational, 0);
    EXPECT_EQ(record.NumControlPoints(), 4);
    EXPECT_EQ(record.knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(record.weights, std::vector<double>(4, 1.0));
    EXPECT_DOUBLE_EQ(record.paramStart, 0.25);
    EXPECT_DOUBLE_EQ(record.paramEnd, 0.75);
    ExpectNearPt(record.controlPoints[1], Pt3D(1, 2, 0), 0);
    const NurbDataClass forward = record;
    ASSERT_EQ(GEI_EdgeToSplineArray(part.get(), &record, 1), 1);
    EXPECT_DOUBLE_EQ(record.paramStart, 0.25);
    EXPECT_DOUBLE_EQ(record.paramEnd, 0.75);
    EXPECT_DOUBLE_EQ(record.knots.front(), 0.25);
    ExpectNearPt(record.controlPoints.front(), EdgePoint(GEI_GetCurveEdge(part.get()), 0));

    // Run against its curve: the data is the curve's, over the curve's range, not reversed.
    auto reversed = HeldEdge(Cubic(0, 1), 0.25, 0.75, true);
    NurbDataClass back;
    ASSERT_EQ(GEI_EdgeToSplineArray(reversed.get(), &back, 0), 1);
    EXPECT_TRUE(back == forward);

    // Knots wholly above 10000 or below -10000: the range is the true smallest and largest knot.
    for (double k0 : {20000.0, -30000.0}) {
        SCOPED_TRACE(k0);
        auto far = HeldEdge(Cubic(k0, k0 + 3), k0, k0 + 3, false);
        ASSERT_EQ(GEI_EdgeToSplineArray(far.get(), &record, 1), 1);
        EXPECT_DOUBLE_EQ(record.paramStart, k0);
        EXPECT_DOUBLE_EQ(record.paramEnd, k0 + 3);
    }

    // A straight line is converted first: its spline's data.
    const Pt3D a(1, 1, 0), b(4, 5, 0);
    LineClass line(&a, &b);
    ASSERT_EQ(GEI_EdgeToSplineArray(&line, &record, 0), 1);
    EXPECT_EQ(record.degree, 1);
    ASSERT_EQ(record.NumControlPoints(), 2);
    ExpectNearPt(record.controlPoints[0], a);
    ExpectNearPt(record.controlPoints[1], b);
    // A whole circle is not split: its whole rational spline, weights from the kernel.
    CircleClass circle(Pt3D(0, 0, 0), 2.0);
    ASSERT_EQ(GEI_EdgeToSplineArray(&circle, &record, 1), 1);
    EXPECT_EQ(record.rational, 1);
    ExpectNearPt(record.controlPoints.front(), record.controlPoints.back());
    EXPECT_NE(record.weights, std::vector<double>(record.controlPoints.size(), 1.0));

    // No edge: 0 and the record as it was; the flags the call turns off come back.
    LineClass none;
    const NurbDataClass before = record;
    EXPECT_EQ(GEI_EdgeToSplineArray(&none, &record, 1), 0);
    EXPECT_TRUE(record == before);
    EXPECT_EQ(globals->BusyIndicator, 1);
    EXPECT_EQ(globals->KernelInterruptible, 1);
}

TEST_F(SplineData, ListsHaveWeightsOnlyForRationalSplines) {
    auto part = HeldEdge(Cubic(0, 1), 0.25, 0.75, false);
    int16_t degree = 0, rational = 7;
    std::unique_ptr<kelList> points, weights, knots;
    ASSERT_EQ(GEI_EdgeToSplineLists(part.get(), &degree, &rational, &points, &weights, &knots), 1);
    EXPECT_EQ(degree, 3);
    EXPECT_EQ(rational, 0);
    EXPECT_EQ(weights, nullptr);
    ASSERT_EQ(points->GetCount(), 4);
    ASSERT_EQ(knots->GetCount(), 6);
    // Always cut to the edge range.
    EXPECT_DOUBLE_EQ(*static_cast<double*>(knots->GetAt(0)), 0.25);
    ExpectNearPt(*static_cast<Pt3D*>(points->GetAt(0)), EdgePoint(GEI_GetCurveEdge(part.get()), 0));

    CircleClass circle(Pt3D(1, 0, 0), 3.0);
    ASSERT_EQ(GEI_EdgeToSplineLists(&circle, &degree, &rational, &points, &weights, &knots), 1);
    EXPECT_EQ(rational, 1);
    ASSERT_NE(weights, nullptr);
    EXPECT_EQ(weights->GetCount(), points->GetCount());

    // Any missing output: nothing is read.
    EXPECT_EQ(GEI_EdgeToSplineLists(part.get(), &degree, nullptr, &points, &weights, &knots), 0);
    EXPECT_EQ(GEI_EdgeToSplineLists(part.get(), &degree, &rational, &points, nullptr, &knots), 0);
    LineClass none;
    EXPECT_EQ(GEI_EdgeToSplineLists(&none, &degree, &rational, &points, &weights, &knots), 0);
}

TEST_F(SplineData, TrimmingKeepsWholeSplinesWhole) {
    const tvk::geom::BSplineRecord r = Cubic(1, 2);
    const KernelObject open = KernelObject::OfEdge(tvk::geom::makeBSplineEdge(r).body, 0);
    CircleClass circle(Pt3D(0, 0, 0), 1.0);
    const KernelObject closed = GEI_GetCurveEdge(&circle);
    tvk::geom::BSplineRecord circleSpline;
    ASSERT_TRUE(
        tvk::geom::CurveEdge::make(closed.body, closed.index)->bsplineData(circleSpline, nullptr, nullptr));
    struct Case {
        const char* what;
        KernelObject edge;
        const tvk::geom::BSplineRecord* spline;
        double t0, t1;
        bool ok;
        bool whole;
    };
    const Case cases[] = {
        {"its own range", open, &r, 1, 2, true, true},
        {"the range negated", open, &r, -2, -1, true, true},
        {"a closed edge", closed, &circleSpline, 0.5, 0.5 + 2 * 3.141592653589793, true, true},
        {"a part", open, &r, 1.25, 1.75, true, false},
        {"outside the range", open, &r, 0.5, 1.75, false, false},
        {"no edge, a part", KernelObject(), &r, 1.25, 1.5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tvk::geom::BSplineRecord out;
        EXPECT_EQ(GEI_TrimSplineToRange(c.edge, *c.spline, c.t0, c.t1, &out), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(out.knots == c.spline->knots, c.whole);
        if (!c.whole) {
            EXPECT_DOUBLE_EQ(out.knots.front(), c.t0);
            EXPECT_DOUBLE_EQ(out.knots.back(), c.t1);
        }
    }
}

}  // namespace
}  // namespace torvex::test
