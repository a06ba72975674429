// Spline faces from control data: the record cleared and freed, coincident boundary rows
// and columns dropped with their knots, faces from loose arrays and from records (bad
// data refused with one message, the old body kept), a plane's record from its
// conversion, a face rebuilt from its record only over a body, and a grid fitted.
#include "modeling/acis/surfaces/spline_faces.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/base/mem.h"
#include "platform/kernel/geometry/geom_surface.h"
#include "tests/acis/curve_edges_fixture.h"

namespace torvex::test {
namespace {

// A cubic 4 x 4 net over [0, 3] x [0, 3] with z = 0.1 i j, its knots clamped.
struct Grid {
    int32_t nu = 4, nv = 4, ku = 8, kv = 8;
    std::vector<double> knotsU{0, 0, 0, 0, 1, 1, 1, 1}, knotsV{0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<Pt3D> points;
    std::vector<double> weights;
    Grid() {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                points.emplace_back(i, j, 0.1 * i * j);
                weights.push_back(1.0);
            }
    }
    int16_t Make(EntData* target, int16_t drop = 0) {
        return GEI_MakeSplineFaceFromArrays(3, 0, nu, ku, knotsU.data(), 3, 0, nv, kv, knotsV.data(),
                                            points.data(), weights.data(), target, drop);
    }
};

class SplineFaces : public CurveEdgesTest {
  protected:
    static tvk::BodyPtr BodyOf(const EntData* e) { return GEI_GetBody(e).body; }
    FakeBodyEntity surface_{ENT_ASURF};
};

TEST_F(SplineFaces, ARecordClearedAndFreedHoldsNothing) {
    TrimData r;
    r.countU = 5;
    r.points = static_cast<Pt3D*>(MEM_Alloc(4 * sizeof(Pt3D)));
    r.knotsU = static_cast<double*>(MEM_Alloc(8 * sizeof(double)));
    r.knotsV = static_cast<double*>(MEM_Alloc(8 * sizeof(double)));
    TrimData::Free(&r);  // the weights are missing: the other three go
    EXPECT_EQ(r.points, nullptr);
    EXPECT_EQ(r.knotsU, nullptr);
    EXPECT_EQ(r.knotsV, nullptr);
    EXPECT_EQ(r.countU, 5);  // the counts stay
    TrimData::Free(&r);      // freeing again frees nothing
    TrimData::Clear(&r);
    EXPECT_EQ(r.countU, 0);
    TrimData::Free(&r);
    TrimData::Free(nullptr);
}

TEST_F(SplineFaces, CoincidentBoundaryRowsAndColumnsGoWithTheirKnots) {
    struct Case {
        const char* name;
        bool repeatFirstColumn, repeatLastRow;
        double apart;  // how far the repeated copy lies from its neighbour
        int dropped;
        int32_t nu, nv;
    } cases[] = {
        {"a repeated first column", true, false, 0.0, 1, 5, 4},
        {"a repeated last row", false, true, 0.0, 1, 4, 5},
        {"both", true, true, 0.0, 2, 4, 4},
        {"1e-6 apart is not coincident", true, true, 1e-6, 0, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 5 x 5 net whose extra column 0 (or row 4) copies its neighbour.
        int32_t nu = 5, nv = 5, ku = 9, kv = 9;
        std::vector<double> knotsU{0, 0, 0, 0, 0.5, 1, 1, 1, 1}, knotsV{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
        std::vector<Pt3D> points;
        std::vector<double> weights;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                double x = i, y = j;
                if (c.repeatFirstColumn && j == 0)
                    y = 1 + c.apart;
                if (c.repeatLastRow && i == 4)
                    x = 3 + c.apart;
                points.emplace_back(x, y, 0.0);
                weights.push_back(1.0 + 0.01 * (i * 5 + j));
            }
        EXPECT_EQ(GEI_DropDegenerateRows(3, &nu, &ku, knotsU.data(), 3, &nv, &kv, knotsV.data(),
                                         points.data(), weights.data()),
                  c.dropped);
        EXPECT_EQ(nu, c.nu);
        EXPECT_EQ(nv, c.nv);
        EXPECT_EQ(ku, nu + 4);
        EXPECT_EQ(kv, nv + 4);
        if (c.repeatFirstColumn && c.dropped > 0) {
            EXPECT_DOUBLE_EQ(points[0].y, 1.0);  // the first column left is the old second
            EXPECT_DOUBLE_EQ(weights[0], 1.01);  // its weight went with it
            EXPECT_DOUBLE_EQ(knotsV[4], 1.0);    // the first knot went
        }
        // The knot next to the clamped end goes, not the end knot: the knots stay
        // clamped at 0 and 1 and the surface keeps its whole span.
        const std::vector<double> bezier{0, 0, 0, 0, 1, 1, 1, 1};
        const std::vector<double> whole{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
        EXPECT_EQ(std::vector<double>(knotsV.begin(), knotsV.begin() + kv),
                  c.repeatFirstColumn && c.dropped ? bezier : whole);
        EXPECT_EQ(std::vector<double>(knotsU.begin(), knotsU.begin() + ku),
                  c.repeatLastRow && c.dropped ? bezier : whole);
    }
}

TEST_F(SplineFaces, LooseArraysMakeAFaceOrAreRefusedWithTheOldBodyKept) {
    Grid good;
    ASSERT_EQ(good.Make(&surface_), 1);
    const tvk::BodyPtr made = BodyOf(&surface_);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->faceCount(), 1);
    EXPECT_TRUE(BRepCheck_Analyzer(tvk::shapeOf(*made)).IsValid());
    Pt3D foot;
    ASSERT_EQ(GEI_ClosestPointOnBody(made, Pt3D(3, 3, 5), &foot, nullptr, nullptr, nullptr), 1);
    ExpectNearPt(foot, Pt3D(3, 3, 0.9), 1e-9);  // the corner control point
    EXPECT_EQ(Reports(), 0u);

    struct Case {
        const char* name;
        void (*spoil)(Grid&);
        const char* says;  // the end of the message shown, or null
    } cases[] = {
        {"a knot too few in u", [](Grid& g) { g.ku = 7; }, nullptr},
        {"knots that decrease", [](Grid& g) { g.knotsV[3] = 2.0; }, nullptr},
        {"a weight of 0", [](Grid& g) { g.weights[5] = 0.0; }, "a weight is not above 0."},
        {"a negative weight", [](Grid& g) { g.weights[0] = -1.0; }, "a weight is not above 0."},
        {"an infinite weight", [](Grid& g) { g.weights[15] = HUGE_VAL; }, "a weight is not above 0."},
        {"a weight that is not a number", [](Grid& g) { g.weights[7] = std::nan(""); },
         "a weight is not above 0."},
        {"one control point along v",
         [](Grid& g) {
             g.nv = 1;
             g.kv = 5;
         },
         nullptr},
        {"a point that is not a number", [](Grid& g) { g.points[3].z = std::nan(""); },
         "a control point is not a number."},
        {"an infinite last point", [](Grid& g) { g.points[15].z = -HUGE_VAL; },
         "a control point is not a number."},
        {"a bad point and a bad weight",
         [](Grid& g) {
             g.points[0].x = HUGE_VAL;
             g.weights[1] = 0.0;
         },
         "a control point is not a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid bad;
        c.spoil(bad);
        const size_t before = Reports();
        EXPECT_EQ(bad.Make(&surface_), 0);
        ASSERT_EQ(Reports(), before + 1);
        if (c.says != nullptr) {
            const std::string& text = reports_.boxes.back().text;
            const std::string end = c.says;
            EXPECT_TRUE(text.size() >= end.size() &&
                        text.compare(text.size() - end.size(), end.size(), end) == 0)
                << text;
        }
        EXPECT_EQ(BodyOf(&surface_), made);
    }
    // Weights that are not all 1 make the face rational; weights all 1 do not, whatever
    // the rational flags say.
    {
        Grid weighted;
        weighted.weights[5] = 2.0;
        ASSERT_EQ(weighted.Make(&surface_), 1);
        tvk::geom::SurfaceSplineRecord data;
        ASSERT_TRUE(tvk::geom::faceSplineData(*BodyOf(&surface_), 0, data).ok());
        EXPECT_TRUE(data.rationalU || data.rationalV);
        Grid plain;
        ASSERT_EQ(
            GEI_MakeSplineFaceFromArrays(3, 1, 4, 8, plain.knotsU.data(), 3, 1, 4, 8, plain.knotsV.data(),
                                         plain.points.data(), plain.weights.data(), &surface_, 0),
            1);
        ASSERT_TRUE(tvk::geom::faceSplineData(*BodyOf(&surface_), 0, data).ok());
        EXPECT_FALSE(data.rationalU || data.rationalV);
        ASSERT_EQ(good.Make(&surface_), 1);
    }
    Grid none;
    EXPECT_EQ(GEI_MakeSplineFaceFromArrays(3, 0, 4, 8, none.knotsU.data(), 3, 0, 4, 8, none.knotsV.data(),
                                           nullptr, nullptr, &surface_, 0),
              0);

    // The drop flag: a repeated first row is taken out before the face is made.
    Grid doubled;
    doubled.nu = 5;
    doubled.ku = 9;
    doubled.knotsU = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    doubled.points.insert(doubled.points.begin(), doubled.points.begin(), doubled.points.begin() + 4);
    doubled.weights.insert(doubled.weights.begin(), 4, 1.0);
    ASSERT_EQ(doubled.Make(&surface_, 1), 1);
    EXPECT_EQ(doubled.nu, 5);  // the caller's count is passed by value; the arrays changed in place
    EXPECT_DOUBLE_EQ(doubled.knotsU[0], 0.0);
}

TEST_F(SplineFaces, ARecordOfAFaceRebuildsThatFace) {
    // A plane's record comes from its conversion: degree 1, two by two points.
    const TopoDS_Face plane =
        BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 2), gp_Dir(0, 0, 1)), 0, 4, 0, 3).Face();
    GEI_ReplaceBody(&surface_, KernelObject::OfBody(tvk::makeBody(plane)), true);
    const tvk::BodyPtr planeBody = BodyOf(&surface_);
    TrimData r;
    ASSERT_EQ(GEI_GetFaceSplineData(&surface_, &r), 1);
    EXPECT_EQ(r.degreeU, 1);
    EXPECT_EQ(r.degreeV, 1);
    ASSERT_EQ(r.countU * r.countV, 4);
    EXPECT_EQ(r.knotCountU, r.countU + r.degreeU + 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(r.points[i].z, 2.0, 1e-12);
        EXPECT_DOUBLE_EQ(r.weights[i], 1.0);
    }
    EXPECT_EQ(BodyOf(&surface_), planeBody);  // reading changes nothing

    FakeBodyEntity copy(ENT_ASURF), bare(ENT_ASURF);
    ASSERT_EQ(GEI_MakeSplineFace(&r, &copy), 1);
    Pt3D foot;
    ASSERT_EQ(GEI_ClosestPointOnBody(BodyOf(&copy), Pt3D(4, 3, 7), &foot, nullptr, nullptr, nullptr), 1);
    ExpectNearPt(foot, Pt3D(4, 3, 2), 1e-9);
    EXPECT_EQ(GEI_RebuildSplineFace(&bare, &r), 0);  // only over a body
    EXPECT_FALSE(BodyOf(&bare));
    EXPECT_EQ(GEI_RebuildSplineFace(&copy, &r), 1);
    EXPECT_EQ(GEI_MakeSplineFace(nullptr, &copy), 0);
    TrimData::Free(&r);
    EXPECT_EQ(r.points, nullptr);
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(SplineFaces, AGridOfPointsIsFittedThroughItsPoints) {
    std::vector<Pt3D> grid;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 5; ++j)
            grid.emplace_back(i, j, 0.05 * i * j);
    ASSERT_EQ(GEI_FitSplineFace(6, 5, 0.0, grid.data(), &surface_), 1);
    for (const Pt3D& p : {grid[0], grid[7], grid[29]}) {
        Pt3D foot;
        ASSERT_EQ(GEI_ClosestPointOnBody(BodyOf(&surface_), p, &foot, nullptr, nullptr, nullptr), 1);
        ExpectNearPt(foot, p, 1e-6);
    }
    EXPECT_EQ(GEI_FitSplineFace(6, 5, 0.0, nullptr, &surface_), 0);
    EXPECT_EQ(GEI_FitSplineFace(1, 5, 0.0, grid.data(), &surface_), 0);
}

}  // namespace
}  // namespace torvex::test
