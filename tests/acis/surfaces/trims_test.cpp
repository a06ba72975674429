// Trim loops of faces: a plane's square patch 1.25 times its longer side, the loops of a
// rectangle mapped onto the patch (scaled by 0.8 / m, moved by 0.1 - low) or the unit
// square, a gap closed by a two-point B-spline, stray curves taken out (one freely, two
// only when lenient), and with a hole the outer loop last, counter-clockwise; faces as
// patches with their trim and boundary loops, and a surface entity's patch with one edge's
// curve on it.
#include "modeling/acis/surfaces/trims.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

#include "modeling/acis/session/persistent_ids.h"
#include "modeling/acis/surfaces/spline_faces.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/line.h"
#include "tests/acis/curve_edges_fixture.h"

namespace torvex::test {
namespace {

double Length(const Pt3D& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The box of the loops' curves, sampled.
struct Extent {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
};
Extent ExtentOf(const TrimLoop& loop) {
    Extent e;
    for (EntData* c : loop)
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            Pt3D p;
            GEI_EvalCurveAt(c, t, &p, nullptr);
            e.x0 = std::min(e.x0, p.x);
            e.x1 = std::max(e.x1, p.x);
            e.y0 = std::min(e.y0, p.y);
            e.y1 = std::max(e.y1, p.y);
        }
    return e;
}

double SignedArea(const TrimLoop& loop) {
    std::vector<Pt3D> pts;
    for (EntData* c : loop)
        for (int i = 0; i < 8; ++i) {
            Pt3D p;
            GEI_EvalCurveAt(c, i / 8.0, &p, nullptr);
            pts.push_back(p);
        }
    double a = 0;
    for (size_t i = 0; i < pts.size(); ++i)
        a += pts[i].x * pts[(i + 1) % pts.size()].y - pts[(i + 1) % pts.size()].x * pts[i].y;
    return a / 2;
}

class TrimLoops : public CurveEdgesTest {
  protected:
    void TearDown() override {
        for (TrimLoop& l : loops_)
            for (EntData* c : l)
                delete c;
        CurveEdgesTest::TearDown();
    }
    LineClass* Line(Pt3D a, Pt3D b) { return new LineClass(&a, &b); }
    std::vector<TrimLoop> loops_;
    FakeBodyEntity sheet_{ENT_ASURF};
};

TEST_F(TrimLoops, APlanesPatchIsASquareOneAndAQuarterTimesItsLongerSide) {
    Pt3D p[4] = {{0, 0, 0}, {0, 3, 0}, {4, 0, 0}, {4, 3, 0}};
    GEI_SquarePlanePatch(p);
    ExpectNearPt(p[0], Pt3D(-0.5, -0.5, 0));
    ExpectNearPt(p[1], Pt3D(-0.5, 4.5, 0));
    ExpectNearPt(p[2], Pt3D(4.5, -0.5, 0));
    ExpectNearPt(p[3], Pt3D(4.5, 4.5, 0));
    Pt3D q[4] = {{0, 0, 0}, {0, 6, 0}, {2, 0, 0}, {2, 6, 0}};  // the longer side along v
    GEI_SquarePlanePatch(q);
    EXPECT_NEAR(Length(q[2] - q[0]), 7.5, 1e-12);
    EXPECT_NEAR(Length(q[1] - q[0]), 7.5, 1e-12);
}

TEST_F(TrimLoops, ARectanglesLoopIsMappedByTheKind) {
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 4, 0, 2).Face();
    GEI_SetBody(&sheet_, KernelObject::OfBody(tvk::makeBody(face)));
    struct Case {
        const char* name;
        int kind;
        Extent expected;
    } cases[] = {
        {"the plane's patch: 0.8 / 4 and 0.1 in", GEI_TRIM_PLANE_PATCH, {0.1, 0.9, 0.1, 0.5}},
        {"the unit square", 0, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TrimLoop> loops;
        double box[4];
        ASSERT_EQ(GEI_GetFaceTrimLoops(&sheet_, c.kind, false, &loops, box), 1);
        ASSERT_EQ(loops.size(), 1u);
        EXPECT_EQ(loops[0].size(), 4u);
        const Extent e = ExtentOf(loops[0]);
        EXPECT_NEAR(e.x0, c.expected.x0, 1e-9);
        EXPECT_NEAR(e.x1, c.expected.x1, 1e-9);
        EXPECT_NEAR(e.y0, c.expected.y0, 1e-9);
        EXPECT_NEAR(e.y1, c.expected.y1, 1e-9);
        EXPECT_GT(SignedArea(loops[0]), 0.0);  // the outer loop runs counter-clockwise
        EXPECT_DOUBLE_EQ(box[1], 4.0);
        loops_.insert(loops_.end(), loops.begin(), loops.end());
    }
    FakeBodyEntity bare(ENT_ASURF);
    std::vector<TrimLoop> none;
    EXPECT_EQ(GEI_GetFaceTrimLoops(&bare, 0, false, &none), 0);
    EXPECT_TRUE(none.empty());
}

TEST_F(TrimLoops, AFaceWithAHoleHasItsOuterLoopLastCounterClockwise) {
    BRepBuilderAPI_MakeFace made(gp_Pln(gp::XOY()), 0, 10, 0, 10);
    BRepBuilderAPI_MakePolygon hole(gp_Pnt(4, 4, 0), gp_Pnt(6, 4, 0), gp_Pnt(6, 6, 0), gp_Pnt(4, 6, 0), true);
    TopoDS_Wire inner = hole.Wire();
    inner.Reverse();
    made.Add(inner);
    GEI_SetBody(&sheet_, KernelObject::OfBody(tvk::makeBody(made.Face())));
    std::vector<TrimLoop> loops;
    ASSERT_EQ(GEI_GetFaceTrimLoops(&sheet_, 0, false, &loops), 1);
    loops_ = loops;
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_NEAR(ExtentOf(loops[1]).x0, 0.0, 1e-9);  // the outer one last
    EXPECT_GT(SignedArea(loops[1]), 0.0);
    EXPECT_LT(SignedArea(loops[0]), 0.0);  // the hole clockwise
    EXPECT_NEAR(ExtentOf(loops[0]).x0, 0.4, 1e-9);
}

TEST_F(TrimLoops, GapsAreClosedAndStrayCurvesTakenOut) {
    // Three sides of a square: the gap between (0, 1) and (0, 0) gets a two-point B-spline.
    TrimLoop three{Line({0, 0, 0}, {1, 0, 0}), Line({1, 0, 0}, {1, 1, 0}), Line({1, 1, 0}, {0, 1, 0})};
    ASSERT_TRUE(GEI_CloseTrimLoop(&three, false));
    ASSERT_EQ(three.size(), 4u);
    auto* gap = dynamic_cast<BSplClass*>(three.back());
    ASSERT_NE(gap, nullptr);
    Pt3D s, e;
    GEI_EvalCurveAt(gap, 0, &s, nullptr);
    GEI_EvalCurveAt(gap, 1, &e, nullptr);
    EXPECT_NEAR(std::min(s.y, e.y), 0.0, 1e-9);
    EXPECT_NEAR(std::max(s.y, e.y), 1.0, 1e-9);
    loops_.push_back(three);

    // A closed square with one stray: the stray goes. Two strays: only when lenient.
    auto square = [&] {
        return TrimLoop{Line({0, 0, 0}, {1, 0, 0}), Line({1, 0, 0}, {1, 1, 0}), Line({1, 1, 0}, {0, 1, 0}),
                        Line({0, 1, 0}, {0, 0, 0})};
    };
    TrimLoop one = square();
    one.push_back(Line({5, 5, 0}, {6, 5, 0}));
    ASSERT_TRUE(GEI_CloseTrimLoop(&one, false));
    EXPECT_EQ(one.size(), 4u);
    loops_.push_back(one);
    TrimLoop two = square();
    two.push_back(Line({5, 5, 0}, {6, 5, 0}));
    two.push_back(Line({5, 7, 0}, {6, 7, 0}));
    EXPECT_FALSE(GEI_CloseTrimLoop(&two, false));
    EXPECT_EQ(two.size(), 6u);
    EXPECT_TRUE(GEI_CloseTrimLoop(&two, true));
    EXPECT_EQ(two.size(), 4u);
    loops_.push_back(two);

    // Ten separate segments leave twenty open ends: every end has room, none is lost.
    TrimLoop many;
    for (int i = 0; i < 10; ++i)
        many.push_back(Line({0, 2.0 * i, 0}, {1, 2.0 * i, 0}));
    EXPECT_TRUE(GEI_CloseTrimLoop(&many, true));
    EXPECT_TRUE(many.empty());  // all strays
}

// A face's patch, trim loops and boundary loops, freed with the fixture.
class TrimmedFaces : public TrimLoops {
  protected:
    void TearDown() override {
        TrimData::Free(&record_);
        for (TrimLoop& l : boundary_)
            for (EntData* c : l)
                delete c;
        TrimLoops::TearDown();
    }
    int16_t Get(const tvk::BodyPtr& body, int face) {
        return GEI_GetTrimmedFaceData(KernelObject::OfFace(body, face), &record_, &boundary_, &loops_);
    }
    TrimData record_;
    std::vector<TrimLoop> boundary_;
};

TEST_F(TrimmedFaces, ACylinderFaceOfTwoLinesAndTwoArcsIsAFourSidedPatch) {
    // A quarter of a cylinder of radius 5, 3 high: bounded by two lines and two arcs.
    const double r = 5, h = 3, quarter = M_PI / 2;
    const tvk::BodyPtr body =
        tvk::makeBody(BRepBuilderAPI_MakeFace(gp_Cylinder(gp::XOY(), r), 0, quarter, 0, h).Face());
    ASSERT_EQ(Get(body, 0), 1);
    // The knots run over the unit square.
    EXPECT_DOUBLE_EQ(record_.knotsU[0], 0.0);
    EXPECT_DOUBLE_EQ(record_.knotsU[record_.knotCountU - 1], 1.0);
    EXPECT_DOUBLE_EQ(record_.knotsV[0], 0.0);
    EXPECT_DOUBLE_EQ(record_.knotsV[record_.knotCountV - 1], 1.0);
    // A rational patch: its corner pole, divided by its weight, is the face's corner.
    ASSERT_NE(record_.weights, nullptr);
    ASSERT_NE(record_.points, nullptr);
    const double w = record_.weights[0];
    ExpectNearPt(Pt3D(record_.points[0].x / w, record_.points[0].y / w, record_.points[0].z / w),
                 Pt3D(r, 0, 0));
    // One trim loop of four sides filling the unit square, counter-clockwise.
    ASSERT_EQ(loops_.size(), 1u);
    EXPECT_EQ(loops_[0].size(), 4u);
    const Extent e = ExtentOf(loops_[0]);
    EXPECT_NEAR(e.x0, 0, 1e-9);
    EXPECT_NEAR(e.x1, 1, 1e-9);
    EXPECT_NEAR(e.y0, 0, 1e-9);
    EXPECT_NEAR(e.y1, 1, 1e-9);
    EXPECT_GT(SignedArea(loops_[0]), 0.0);
    // The boundary in model space: four curves on the cylinder.
    ASSERT_EQ(boundary_.size(), 1u);
    ASSERT_EQ(boundary_[0].size(), 4u);
    for (EntData* c : boundary_[0]) {
        Pt3D m;
        GEI_EvalCurveAt(c, 0.5, &m, nullptr);
        EXPECT_NEAR(std::hypot(m.x, m.y), r, 1e-6);
    }
}

TEST_F(TrimmedFaces, APlaneIsTheSquarePatchWithItsLoopScaledIn) {
    const tvk::BodyPtr body = tvk::makeBody(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 4, 0, 2).Face());
    ASSERT_EQ(Get(body, 0), 1);
    ASSERT_EQ(record_.countU, 2);
    ASSERT_EQ(record_.countV, 2);
    // 1.25 times the longer side (4), the old rectangle's corner 0.5 in from the new one.
    EXPECT_NEAR(Length(record_.points[2] - record_.points[0]), 5.0, 1e-9);
    EXPECT_NEAR(Length(record_.points[1] - record_.points[0]), 5.0, 1e-9);
    ExpectNearPt(record_.points[0], Pt3D(-0.5, -0.5, 0));
    ASSERT_EQ(loops_.size(), 1u);
    const Extent e = ExtentOf(loops_[0]);
    EXPECT_NEAR(e.x0, 0.1, 1e-9);
    EXPECT_NEAR(e.x1, 0.9, 1e-9);
    EXPECT_NEAR(e.y0, 0.1, 1e-9);
    EXPECT_NEAR(e.y1, 0.5, 1e-9);
    ASSERT_EQ(boundary_.size(), 1u);
    const Extent b = ExtentOf(boundary_[0]);
    EXPECT_NEAR(b.x1, 4, 1e-9);
    EXPECT_NEAR(b.y1, 2, 1e-9);
}

TEST_F(TrimmedFaces, AHoleGivesTwoLoopsEachWayAndLoopsAreOnlyMadeWhenAsked) {
    BRepBuilderAPI_MakeFace made(gp_Pln(gp::XOY()), 0, 10, 0, 10);
    BRepBuilderAPI_MakePolygon hole(gp_Pnt(4, 4, 0), gp_Pnt(6, 4, 0), gp_Pnt(6, 6, 0), gp_Pnt(4, 6, 0), true);
    TopoDS_Wire inner = hole.Wire();
    inner.Reverse();
    made.Add(inner);
    const tvk::BodyPtr body = tvk::makeBody(made.Face());
    ASSERT_EQ(Get(body, 0), 1);
    EXPECT_EQ(loops_.size(), 2u);
    EXPECT_EQ(boundary_.size(), 2u);
    TrimData::Free(&record_);
    // Neither list asked: only the record.
    ASSERT_EQ(GEI_GetTrimmedFaceData(KernelObject::OfFace(body, 0), &record_, nullptr, nullptr), 1);
    EXPECT_NE(record_.points, nullptr);
}

TEST_F(TrimmedFaces, WhatIsNoFaceGivesNothing) {
    const tvk::BodyPtr body = tvk::makeBody(BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), 0, 4, 0, 2).Face());
    const KernelObject cases[] = {KernelObject::OfBody(body), KernelObject::OfFace(body, 1),
                                  KernelObject::OfFace(body, -1), KernelObject::OfEdge(body, 0),
                                  KernelObject{}};
    for (const KernelObject& c : cases) {
        EXPECT_EQ(GEI_GetTrimmedFaceData(c, &record_, &boundary_, &loops_), 0);
        EXPECT_EQ(record_.points, nullptr);
        EXPECT_TRUE(loops_.empty());
        EXPECT_TRUE(boundary_.empty());
    }
    EXPECT_EQ(GEI_GetTrimmedFaceData(KernelObject::OfFace(body, 0), nullptr, &boundary_, &loops_), 0);
    EXPECT_TRUE(loops_.empty());
}

TEST_F(TrimmedFaces, ASurfaceEntitysPatchAndOneEdgesCurveOnIt) {
    tvk::BodyPtr body =
        tvk::makeBody(BRepBuilderAPI_MakeFace(gp_Cylinder(gp::XOY(), 5), 0, M_PI / 2, 0, 3).Face());
    GEI_AssignIds(&body, true);
    GEI_SetBody(&sheet_, KernelObject::OfBody(body));
    // The knots as they are: the cylinder's own parameters.
    EntData* curve = nullptr;
    ASSERT_EQ(GEI_GetSurfaceTrimData(&sheet_, &record_, -1, &curve), 1);
    EXPECT_EQ(curve, nullptr);
    EXPECT_NEAR(record_.knotsU[record_.knotCountU - 1] - record_.knotsU[0], M_PI / 2, 1e-9);
    EXPECT_NEAR(record_.knotsV[record_.knotCountV - 1] - record_.knotsV[0], 3.0, 1e-9);
    TrimData::Free(&record_);

    // Each edge's curve lies on a side of the face's parameter box in (u, v).
    for (int e = 0; e < body->edgeCount(); ++e) {
        SCOPED_TRACE(e);
        curve = nullptr;
        ASSERT_EQ(GEI_GetSurfaceTrimData(&sheet_, &record_, body->edgeId(e), &curve), 1);
        TrimData::Free(&record_);
        ASSERT_NE(curve, nullptr);
        Pt3D a, b;
        GEI_EvalCurveAt(curve, 0, &a, nullptr);
        GEI_EvalCurveAt(curve, 1, &b, nullptr);
        delete curve;
        EXPECT_NEAR(a.z, 0, 1e-12);
        const bool sideU =
            std::fabs(a.x - b.x) < 1e-9 && (std::fabs(a.x) < 1e-9 || std::fabs(a.x - M_PI / 2) < 1e-9);
        const bool sideV =
            std::fabs(a.y - b.y) < 1e-9 && (std::fabs(a.y) < 1e-9 || std::fabs(a.y - 3) < 1e-9);
        EXPECT_TRUE(sideU || sideV) << a.x << "," << a.y << " - " << b.x << "," << b.y;
    }
    // An id the body does not have: the record, no curve.
    curve = nullptr;
    ASSERT_EQ(GEI_GetSurfaceTrimData(&sheet_, &record_, 987654, &curve), 1);
    EXPECT_EQ(curve, nullptr);
    FakeBodyEntity bare(ENT_ASURF);
    TrimData untouched;
    EXPECT_EQ(GEI_GetSurfaceTrimData(&bare, &untouched, -1, &curve), 0);
    EXPECT_EQ(untouched.points, nullptr);
}

}  // namespace
}  // namespace torvex::test
