// Chain offsets and projections of curves: a chain offset as one planar wire per
// corner mode, a failed offset reported once, planar curves projected onto the
// whole plane however large or far, curves in space refused, and the projection
// support (distance, projected edge, sheet placement).
#include "modeling/acis/curves/project.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "modeling/acis/curves/chain_offset.h"
#include "modeling/acis/curves/curve_edges.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "tests/acis/curve_edges_fixture.h"
#include "tests/acis/curve_kinds.h"

namespace torvex::test {
namespace {

using ProjectionTest = CurveEdgesTest;

double TotalLength(kelList& curves) {
    double sum = 0;
    for (int32_t i = 0; i < curves.GetCount(); ++i)
        sum += static_cast<CurveClass*>(curves.GetAt(i))->Length(0, 1);
    return sum;
}

void DeleteAll(kelList& curves) {
    for (int32_t i = 0; i < curves.GetCount(); ++i)
        delete static_cast<CurveClass*>(curves.GetAt(i));
    curves.RemoveAll();
}

// A rectangle of four lines, 10 by 6, offset by 1 to both sides: outside, arcs
// close the corners (eight pieces, 32 + 2 pi long) or the lines meet extended (four,
// 40 long); inside, four lines 24 long.
TEST_F(ProjectionTest, ARectangleOfFourLinesIsOffsetAsOneWirePerCornerMode) {
    const Pt3D c[4] = {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};
    LineClass a(&c[0], &c[1]), b(&c[1], &c[2]), d(&c[2], &c[3]), e(&c[3], &c[0]);
    HeldEdgeCurve bare;  // no wire: left out of the chain
    struct Row {
        int16_t mode;
        int outsidePieces;
        double outsideLength;
    };
    const Row rows[] = {{GEI_OFFSET_ARCS, 8, 32 + 2 * std::numbers::pi}, {GEI_OFFSET_EXTEND, 4, 40}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        std::vector<std::pair<int, double>> sides;
        for (double distance : {1.0, -1.0}) {
            kelList chain, out;
            for (CurveClass* curve : std::vector<CurveClass*>{&bare, &a, &b, &d, &e})
                chain.Add(curve);
            ASSERT_EQ(GEI_OffsetCurveChain(&chain, distance, row.mode, &out), 1);
            sides.emplace_back(out.GetCount(), TotalLength(out));
            DeleteAll(out);
        }
        if (sides[0].second < sides[1].second)
            std::swap(sides[0], sides[1]);
        EXPECT_EQ(sides[0].first, row.outsidePieces);
        EXPECT_NEAR(sides[0].second, row.outsideLength, 1e-7);
        EXPECT_EQ(sides[1].first, 4);
        EXPECT_NEAR(sides[1].second, 24, 1e-7);
    }
    EXPECT_EQ(Reports(), 0u);

    // A straight chain has no plane to offset in, and a zero distance nothing to do:
    // each reported once, nothing appended; a chain of no wires is refused silently.
    for (double distance : {1.0, 0.0}) {
        reports_.boxes.clear();
        kelList chain, out;
        chain.Add(&a);
        if (distance == 0.0)
            chain.Add(&b);
        EXPECT_EQ(GEI_OffsetCurveChain(&chain, distance, GEI_OFFSET_ARCS, &out), 0);
        EXPECT_EQ(out.GetCount(), 0);
        EXPECT_EQ(Reports(), 1u);
    }
    reports_.boxes.clear();
    kelList none, out;
    none.Add(&bare);
    EXPECT_EQ(GEI_OffsetCurveChain(&none, 1.0, GEI_OFFSET_ARCS, &out), 0);
    EXPECT_EQ(Reports(), 0u);
}

// A line running on into a quarter arc is offset into a line and a quarter arc:
// exact lines and circles, each as long as the offset of its source.
TEST_F(ProjectionTest, TheOffsetOfALineAndAnArcIsALineAndAnArc) {
    const Pt3D a(0, 0, 0), b(10, 0, 0);
    LineClass line(&a, &b);
    CircleArcRecord record;
    record.center = Pt3D(10, 6, 0);
    record.radius = 6;
    record.startAngle = 270;
    record.endAngle = 360;
    CircleClass arc(record);
    ASSERT_EQ(arc.Update(), 1);
    ASSERT_NEAR(arc.Length(0, 1), 3 * std::numbers::pi, 1e-9);
    std::vector<double> radii;
    for (double distance : {1.0, -1.0}) {
        SCOPED_TRACE(distance);
        kelList chain, out;
        chain.Add(&line);
        chain.Add(&arc);
        ASSERT_EQ(GEI_OffsetCurveChain(&chain, distance, GEI_OFFSET_ARCS, &out), 1);
        ASSERT_EQ(out.GetCount(), 2);
        auto* straight = dynamic_cast<LineClass*>(static_cast<CurveClass*>(out.GetAt(0)));
        auto* round = dynamic_cast<CircleClass*>(static_cast<CurveClass*>(out.GetAt(1)));
        ASSERT_NE(straight, nullptr);
        ASSERT_NE(round, nullptr);
        EXPECT_NEAR(straight->Length(0, 1), 10.0, 1e-9);
        radii.push_back(round->GetRadius());
        EXPECT_NEAR(round->Length(0, 1), round->GetRadius() * std::numbers::pi / 2, 1e-9);
        EXPECT_NEAR(Pt3D_Distance(round->GetCenter(), record.center), 0.0, 1e-12);
        DeleteAll(out);
    }
    std::sort(radii.begin(), radii.end());
    ASSERT_EQ(radii.size(), 2u);
    EXPECT_NEAR(radii[0], 5.0, 1e-12);
    EXPECT_NEAR(radii[1], 7.0, 1e-12);
    EXPECT_EQ(Reports(), 0u);
}

// Curves 4,000 long or 2,500 from the plane are projected whole, and so is a curve
// in space, which the planar test tells apart.
TEST_F(ProjectionTest, CurvesProjectOntoTheWholePlaneHoweverLargeOrFar) {
    // A planar cubic in the plane x + z = 2500, 4000 across.
    tvk::geom::BSplineRecord flat;
    flat.degree = 3;
    flat.poles = {{0, 0, 2500}, {1000, 2000, 1500}, {2500, -1500, 0}, {4000, 0, -1500}};
    flat.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    HeldEdgeCurve curve;
    GEI_SetBody(&curve, KernelObject::OfBody(tvk::geom::makeBSplineEdge(flat).body));
    const Pt3D point(0, 0, 0), normal(0, 0, 1);
    CurveClass* made = nullptr;
    ASSERT_EQ(GEI_ProjectCurveToPlane(&curve, point, normal, 1, &made), 1);
    std::unique_ptr<CurveClass> projected(made);
    for (double t : {0.0, 0.3, 0.6, 1.0}) {
        Pt3D p, foot;
        ASSERT_EQ(GEI_EvalCurveAt(&curve, t, &p, nullptr), 1);
        double at = 0;
        ASSERT_EQ(GEI_CurveClosestPoint(projected.get(), Pt3D(p.x, p.y, 0), &foot, nullptr, &at), 1);
        ExpectNearPt(foot, Pt3D(p.x, p.y, 0), 1e-6);
    }

    tvk::geom::BSplineRecord space = flat;
    space.poles[1].z = 4000;  // out of the plane of the others
    HeldEdgeCurve twisted;
    GEI_SetBody(&twisted, KernelObject::OfBody(tvk::geom::makeBSplineEdge(space).body));
    EXPECT_EQ(GEI_CurveLiesInPlane(&curve), 1);
    EXPECT_EQ(GEI_CurveLiesInPlane(&twisted), 0);
    ASSERT_EQ(GEI_ProjectCurveToPlane(&twisted, point, normal, 1, &made), 1);
    std::unique_ptr<CurveClass> flattened(made);
    Pt3D mid;
    ASSERT_EQ(GEI_EvalCurveAt(flattened.get(), 0.5, &mid, nullptr), 1);
    EXPECT_NEAR(mid.z, 0, 1e-9);
    EXPECT_EQ(Reports(), 0u);
    const Pt3D a(0, 0, 0), b(0, 0, 5);
    LineClass along(&a, &b);  // projects onto a point: refused, reported as asked
    EXPECT_EQ(GEI_ProjectCurveToPlane(&along, point, normal, 0, &made), 0);
    EXPECT_EQ(Reports(), 0u);
    EXPECT_EQ(GEI_ProjectCurveToPlane(&along, point, normal, 1, &made), 0);
    EXPECT_EQ(Reports(), 1u);
}

TEST_F(ProjectionTest, TheProjectionDistanceByWhereTheCurveLies) {
    struct Row {
        const char* name;
        Pt3D a, b;
        double distance;
    };
    const Row rows[] = {
        {"in the plane: 50 x 0, raised to 50", {0, 0, 0}, {10, 3, 0}, 50},
        {"from 0.5 to 2 above: 3 x 2", {0, 0, 0.5}, {10, 0, 2}, 6},
        {"from -0.5 to 2: 50 x 2", {0, 0, -0.5}, {10, 0, 2}, 100},
        {"from 0.05 to 0.2 above: 3 x 0.2, raised to 3", {0, 0, 0.05}, {10, 0, 0.2}, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LineClass line(&row.a, &row.b);
        EXPECT_NEAR(GEI_ProjectionDistance(&line, Pt3D(0, 0, 0), Pt3D(0, 0, 1)), row.distance, 1e-12);
    }
}

TEST_F(ProjectionTest, TheProjectedEdgeIsTheFirstShorterThan4000) {
    TopoDS_Compound edges;
    BRep_Builder builder;
    builder.MakeCompound(edges);
    for (double length : {5000.0, 4000.0, 3000.0, 10.0})
        builder.Add(edges, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(length, 0, 0)).Edge());
    const tvk::BodyPtr body = tvk::makeBody(edges);
    const KernelObject found = GEI_FindProjectedEdge(body);
    ASSERT_TRUE(found);
    EXPECT_EQ(found.index, 2);
    TopoDS_Compound border;
    builder.MakeCompound(border);
    builder.Add(border, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(5000, 0, 0)).Edge());
    EXPECT_FALSE(GEI_FindProjectedEdge(tvk::makeBody(border)));
}

// A sheet of four corners is centred on the point; sheets of three or five are
// not moved, and nothing is said.
TEST_F(ProjectionTest, OnlyASheetOfFourCornersIsCentredOnThePoint) {
    auto sheetOf = [](const std::vector<gp_Pnt>& corners) {
        BRepBuilderAPI_MakePolygon polygon;
        for (const gp_Pnt& p : corners)
            polygon.Add(p);
        polygon.Close();
        return tvk::makeBody(BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face());
    };
    tvk::BodyPtr square = sheetOf({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    ASSERT_EQ(GEI_CentreSheetAt(&square, 10, 20, 30), 1);
    const tvk::Point3 a = square->vertexPoint(0), c = square->vertexPoint(2);
    EXPECT_NEAR((a.x + c.x) / 2, 10, 1e-12);
    EXPECT_NEAR((a.y + c.y) / 2, 20, 1e-12);
    EXPECT_NEAR((a.z + c.z) / 2, 30, 1e-12);
    for (const std::vector<gp_Pnt>& corners :
         {std::vector<gp_Pnt>{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
          std::vector<gp_Pnt>{{0, 0, 0}, {4, 0, 0}, {5, 2, 0}, {4, 4, 0}, {0, 4, 0}}}) {
        tvk::BodyPtr sheet = sheetOf(corners);
        const tvk::BodyPtr before = sheet;
        EXPECT_EQ(GEI_CentreSheetAt(&sheet, 10, 20, 30), 0);
        EXPECT_EQ(sheet, before);
    }
    EXPECT_EQ(Reports(), 0u);
}

}  // namespace
}  // namespace torvex::test
