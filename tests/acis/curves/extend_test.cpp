// Curves meeting bodies: the points where a curve meets a body's faces (within the
// capacity), and curves extended along their end tangents to the nearest point where
// a probe of 100 meets a body, at the start, at the end or at both.
#include "modeling/acis/curves/extend.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Circ.hxx>

#include <cmath>
#include <memory>

#include "modeling/acis/curves/curve_edges.h"
#include "modeling/cad_entities/curves/line.h"
#include "tests/acis/curve_edges_fixture.h"
#include "tests/acis/curve_kinds.h"

namespace torvex::test {
namespace {

class CurveBodyTest : public CurveEdgesTest {
  protected:
    void SetUp() override {
        CurveEdgesTest::SetUp();
        // A block from 0 to 10 on every axis, and a second one from 40 to 50 along x.
        const TopoDS_Shape a = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(10, 10, 10)).Shape();
        const TopoDS_Shape b = BRepPrimAPI_MakeBox(gp_Pnt(40, 0, 0), gp_Pnt(50, 10, 10)).Shape();
        GEI_SetBody(&block_, KernelObject::OfBody(tvk::makeBody(a)));
        TopoDS_Compound both;
        BRep_Builder builder;
        builder.MakeCompound(both);
        builder.Add(both, a);
        builder.Add(both, b);
        GEI_SetBody(&blocks_, KernelObject::OfBody(tvk::makeBody(both)));
    }

    FakeBodyEntity block_{ENT_SOLID};
    FakeBodyEntity blocks_{ENT_SOLID};
};

TEST_F(CurveBodyTest, ALineMeetsTheFacesOfABlockWithinTheCapacity) {
    const Pt3D a(-5, 5, 5), b(15, 5, 5);
    LineClass through(&a, &b);
    Pt3D out[4];
    int16_t count = -1;
    ASSERT_EQ(GEI_CurveSurfacePoints(&block_, &through, 4, out, &count), 1);
    ASSERT_EQ(count, 2);
    // The faces x = 0 and x = 10, in either order.
    const bool firstAtZero = out[0].x < 5;
    ExpectNearPt(out[firstAtZero ? 0 : 1], Pt3D(0, 5, 5), 1e-9);
    ExpectNearPt(out[firstAtZero ? 1 : 0], Pt3D(10, 5, 5), 1e-9);

    EXPECT_EQ(GEI_CurveSurfacePoints(&block_, &through, 1, out, &count), 1);
    EXPECT_EQ(count, 1);

    const Pt3D c(-5, 20, 5), d(15, 20, 5);
    LineClass beside(&c, &d);
    EXPECT_EQ(GEI_CurveSurfacePoints(&block_, &beside, 4, out, &count), 1);
    EXPECT_EQ(count, 0);

    FakeBodyEntity empty(ENT_SOLID);
    HeldEdgeCurve bare;
    struct Row {
        const char* name;
        EntData* entity;
        EntData* curve;
        int16_t capacity;
    };
    const Row rows[] = {
        {"an entity without a body", &empty, &through, 4},
        {"a curve without an edge", &block_, &bare, 4},
        {"no room", &block_, &through, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        count = 7;
        EXPECT_EQ(GEI_CurveSurfacePoints(row.entity, row.curve, row.capacity, out, &count), 0);
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(CurveBodyTest, ACurveIsExtendedToTheNearestHitAtTheEndsThatReachTheBody) {
    struct Row {
        const char* name;
        FakeBodyEntity* target;
        Pt3D a, b;
        int16_t result;
        Pt3D start, end;  // of the extended curve
    };
    const Row rows[] = {
        {"start only, the nearer face", &block_, {20, 5, 5}, {30, 5, 5}, 1, {10, 5, 5}, {30, 5, 5}},
        {"end only", &block_, {-30, 5, 5}, {-20, 5, 5}, 1, {-30, 5, 5}, {0, 5, 5}},
        {"both ends", &blocks_, {20, 5, 5}, {30, 5, 5}, 1, {10, 5, 5}, {40, 5, 5}},
        {"beyond 100 from either end", &block_, {111, 5, 5}, {130, 5, 5}, 0, {}, {}},
        {"beside the block", &block_, {20, 20, 5}, {30, 20, 5}, 0, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LineClass curve(&row.a, &row.b);
        CurveClass* made = reinterpret_cast<CurveClass*>(&curve);
        ASSERT_EQ(GEI_ExtendCurveToBody(&curve, row.target, &made), row.result);
        ExpectNearPt(curve.RefPts(0), row.a, 0);
        ExpectNearPt(curve.RefPts(1), row.b, 0);
        if (row.result == 0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        std::unique_ptr<CurveClass> extended(made);
        Pt3D p;
        ASSERT_EQ(GEI_EvalCurveAt(extended.get(), 0.0, &p, nullptr), 1);
        ExpectNearPt(p, row.start, 1e-7);
        ASSERT_EQ(GEI_EvalCurveAt(extended.get(), 1.0, &p, nullptr), 1);
        ExpectNearPt(p, row.end, 1e-7);
        double length = 0;
        ASSERT_EQ(GEI_CurveLength(extended.get(), 0, &length, 0, 1), 1);
        EXPECT_NEAR(length, Pt3D_Distance(row.start, row.end), 1e-6);
        EXPECT_EQ(extended->Flags().displayMode, curve.Flags().displayMode);
    }
}

// An arc leaving the block's top face bends away and back: its end tangent, not
// the chord, aims the probe, and the original curve keeps its shape inside the join.
TEST_F(CurveBodyTest, TheProbeFollowsTheEndTangentOfACurvedProfile) {
    const gp_Circ circle(gp_Ax2(gp_Pnt(5, 5, 20), gp_Dir(0, -1, 0), gp_Dir(1, 0, 0)), 3);
    // A half circle from (8, 5, 20) up over the top to (2, 5, 20): it leaves upwards
    // and ends running down, so both probes point down onto the block's top.
    auto arc = std::make_unique<HeldEdgeCurve>();
    GEI_SetBody(arc.get(),
                KernelObject::OfBody(tvk::makeBody(BRepBuilderAPI_MakeEdge(circle, 0, std::acos(-1.0)))));
    Pt3D a, b, ta, tb;
    ASSERT_EQ(GEI_EvalCurveAt(arc.get(), 0, &a, &ta), 1);
    ASSERT_EQ(GEI_EvalCurveAt(arc.get(), 1, &b, &tb), 1);
    CurveClass* made = nullptr;
    ASSERT_EQ(GEI_ExtendCurveToBody(arc.get(), &block_, &made), 1);
    std::unique_ptr<CurveClass> extended(made);
    Pt3D p;
    GEI_EvalCurveAt(extended.get(), 0.0, &p, nullptr);
    ExpectNearPt(p, Pt3D(a.x, a.y, 10), 1e-7);
    GEI_EvalCurveAt(extended.get(), 1.0, &p, nullptr);
    ExpectNearPt(p, Pt3D(b.x, b.y, 10), 1e-7);
    double length = 0;
    GEI_CurveLength(extended.get(), 0, &length, 0, 1);
    EXPECT_NEAR(length, 10 + 10 + 3 * std::acos(-1.0), 1e-4);
}

}  // namespace
}  // namespace torvex::test
