// Trim loops of faces: a plane's square patch 1.25 times its longer side, the loops of a
// rectangle mapped onto the patch (scaled by 0.8 / m, moved by 0.1 - low) or the unit
// square, a gap closed by a two-point B-spline, stray curves taken out (one freely, two
// only when lenient), and with a hole the outer loop last, counter-clockwise.
#include "modeling/acis/acissrf_trims.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <memory>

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

}  // namespace
}  // namespace torvex::test
