// The Coons cover over four sides, with the net construction replaced by one that
// keeps what it was given: four free lines give a net of the four sides alone;
// sides on edges of support sheets give the density's cross curves, leaving the
// sheets along their surfaces; handles longer than the chord are cut to half the
// chord; the density is kept within 2 .. 110; an edge id no sheet has fails.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "modeling/acis/curves/analytic.h"
#include "modeling/acis/curves/curve_kernel.h"
#include "modeling/acis/queries/body_check.h"
#include "modeling/acis/registry/freeform_curves.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/curve_services.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/coons_cover.h"
#include "modeling/cad_entities/surfaces/geometry/surf_builders.h"
#include "modeling/cad_entities/surfaces/geometry/surf_kernel.h"
#include "platform/kernel/bodies/query.h"

namespace torvex::test {
namespace {

// What the net construction was given: each family's curves as their def points.
struct NetSeen {
    int calls = 0;
    std::vector<std::vector<Pt3D>> first, second;
};
NetSeen* g_seen = nullptr;

std::vector<std::vector<Pt3D>> PointsOf(kelList* list) {
    std::vector<std::vector<Pt3D>> out;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(list->GetAt(i));
        std::vector<Pt3D> pts;
        for (int32_t k = 0; k < e->NumDefPts(); ++k)
            pts.push_back(e->RefPts(k));
        out.push_back(pts);
    }
    return out;
}

std::unique_ptr<LineClass> Line(const Pt3D& a, const Pt3D& b) {
    auto line = std::make_unique<LineClass>();
    const Pt3D pts[2] = {a, b};
    line->AssignPts(pts, 2);
    line->Update();
    return line;
}

class Coons : public ::testing::Test {
  protected:
    void SetUp() override {
        acis_RegisterAnalyticCurves();
        acis_RegisterFreeformCurves();
        g_seen = &seen_;
        SurfBuildKernel k = surfgeom_LandedKernel();
        k.net = [](kelList* u, kelList* v, ASurfClass&, int16_t) -> int16_t {
            ++g_seen->calls;
            g_seen->first = PointsOf(u);
            g_seen->second = PointsOf(v);
            return 1;
        };
        before_ = surfgeom_SetKernel(k);
        cover_.SetSubType(SURF_TANGENT_COVER);
    }
    void TearDown() override {
        for (ASurfClass* s : {&cover_, &sheetA_, &sheetB_})
            link_RemoveAll(s, 0, 0);
        surfgeom_SetKernel(before_);
        g_seen = nullptr;
        acis_UnregisterFreeformCurves();
        acis_UnregisterAnalyticCurves();
    }
    // A ruled sheet between two segments.
    void Sheet(ASurfClass& sheet, std::unique_ptr<LineClass>* keep, const Pt3D& a0, const Pt3D& a1,
               const Pt3D& b0, const Pt3D& b1) {
        keep[0] = Line(a0, a1);
        keep[1] = Line(b0, b1);
        sheet.SetSubType(SURF_RULED);
        link_Add(keep[0].get(), &sheet, LINK_RULED_SURF, 0, 1);
        link_Add(keep[1].get(), &sheet, LINK_RULED_SURF, 0, 1);
        ASSERT_EQ(SURF_BuildRuled(sheet), 1);
    }
    // The id of the sheet's edge that runs between the two points (either way).
    int32_t EdgeBetween(ASurfClass& sheet, const Pt3D& a, const Pt3D& b) {
        if (sheet.EnsureWireframe() == 0)
            return -1;
        for (const auto& c : sheet.EdgeCurves()) {
            Pt3D s, e, t;
            c->Evaluate(1, 0.0, &s, &t);
            c->Evaluate(1, 1.0, &e, &t);
            if ((Pt3D_Distance(s, a) < 1e-6 && Pt3D_Distance(e, b) < 1e-6) ||
                (Pt3D_Distance(s, b) < 1e-6 && Pt3D_Distance(e, a) < 1e-6))
                return c->EdgeId();
        }
        return -1;
    }
    // The square 0..4 x 0..4 turned up at (4, 4): its sides x = 0 and y = 0 are
    // edges of two sheets lying in z = 0 beside it, the far two free lines rising
    // to (4, 4, 1); density 10.
    void SupportedSquare() {
        Sheet(sheetA_, keepA_, {0, 0, 0}, {0, 4, 0}, {-2, 0, 0}, {-2, 4, 0});
        Sheet(sheetB_, keepB_, {0, 0, 0}, {4, 0, 0}, {0, -2, 0}, {4, -2, 0});
        const int32_t edgeA = EdgeBetween(sheetA_, {0, 0, 0}, {0, 4, 0});
        const int32_t edgeB = EdgeBetween(sheetB_, {0, 0, 0}, {4, 0, 0});
        ASSERT_GT(edgeA, 0);
        ASSERT_GT(edgeB, 0);
        far_[0] = Line({4, 0, 0}, {4, 4, 1});
        far_[1] = Line({4, 4, 1}, {0, 4, 0});
        link_Add(&sheetA_, &cover_, LINK_COONS_SURF, 0, 1);
        link_Add(&sheetB_, &cover_, LINK_COONS_SURF, 0, 1);
        link_Add(far_[0].get(), &cover_, LINK_COONS_SURF, 0, 1);
        link_Add(far_[1].get(), &cover_, LINK_COONS_SURF, 0, 1);
        cover_.fields.Param[0] = edgeA;
        cover_.fields.Param[1] = edgeB;
        cover_.fields.Param[5] = 10;
    }
    CurveKernelScope kernel_{&acis_CurveKernel()};
    NetSeen seen_;
    SurfBuildKernel before_;
    ASurfClass cover_, sheetA_, sheetB_;
    std::unique_ptr<LineClass> keepA_[2], keepB_[2], far_[2];
};

TEST_F(Coons, FourFreeLinesMakeANetOfTheSidesAlone) {
    const Pt3D c[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    // Linked out of chain order and direction: the build sorts and orients them.
    std::unique_ptr<LineClass> sides[4] = {Line(c[0], c[1]), Line(c[3], c[2]), Line(c[2], c[1]),
                                           Line(c[3], c[0])};
    for (auto& s : sides)
        link_Add(s.get(), &cover_, LINK_COONS_SURF, 0, 1);
    cover_.fields.Param[5] = 10;
    ASSERT_EQ(SURF_BuildTangentCover(cover_), 1);
    ASSERT_EQ(seen_.calls, 1);
    EXPECT_EQ(seen_.first.size(), 2u) << "no support: no cross curves";
    EXPECT_EQ(seen_.second.size(), 2u);
    // The two curves of a family run the same way.
    const auto& u = seen_.first;
    const Pt3D du0 = u[0][1] - u[0][0], du1 = u[1][1] - u[1][0];
    EXPECT_GT(du0 * du1, 0);
    // Three sides are not a cover.
    link_RemoveAll(&cover_, 0, 0);
    for (int i = 0; i < 3; ++i)
        link_Add(sides[i].get(), &cover_, LINK_COONS_SURF, 0, 1);
    EXPECT_EQ(SURF_BuildTangentCover(cover_), 0);
    EXPECT_EQ(seen_.calls, 1);
}

TEST_F(Coons, SidesOnSupportSheetsGetCrossCurvesAlongTheSheets) {
    // The patch is the square 0..4 x 0..4 in z = 0 turned up: its sides x = 0 and
    // y = 0 are edges of two sheets lying in z = 0 beside it.
    ASSERT_NO_FATAL_FAILURE(SupportedSquare());
    ASSERT_EQ(SURF_BuildTangentCover(cover_), 1);
    ASSERT_EQ(seen_.calls, 1);
    ASSERT_EQ(seen_.first.size(), 10u) << "eight cross curves and the two sides";
    ASSERT_EQ(seen_.second.size(), 10u);
    // Every cross curve leaves its supported end along the sheet (in z = 0), square
    // to the side and away from the sheet, into the patch.
    int checked = 0;
    for (const auto* family : {&seen_.first, &seen_.second})
        for (size_t i = 1; i + 1 < family->size(); ++i) {
            const std::vector<Pt3D>& k = (*family)[i];
            const size_t n = k.size() / 2;
            ASSERT_GE(n, 2u);
            for (size_t end : {size_t{0}, n - 1}) {
                const Pt3D p = k[end];
                const Pt3D h = k[n + end] - p;
                const bool onA = std::fabs(p.x) < 1e-6, onB = std::fabs(p.y) < 1e-6;
                if (!onA && !onB)
                    continue;
                ++checked;
                EXPECT_NEAR(h.z, 0.0, 1e-6) << "tangent to the sheet";
                const Pt3D along = onA ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
                const double toward = (h * along) / std::sqrt(h * h);
                // The start handle points into the patch, the end handle along the
                // curve as it arrives (out of the patch at its supported end).
                EXPECT_NEAR(std::fabs(toward), 1.0, 1e-6);
                EXPECT_GT(end == 0 ? toward : -toward, 0.0) << "away from the sheet";
            }
        }
    EXPECT_GE(checked, 16);
}

// The same cover through the kernel's net: along each supported side the cover's
// normal is the sheet's (they meet G1), within a degree.
TEST_F(Coons, OnTheKernelTheCoverMeetsItsSupportSheetsTangentially) {
    surfgeom_SetKernel(surfgeom_LandedKernel());
    ASSERT_NO_FATAL_FAILURE(SupportedSquare());
    ASSERT_EQ(SURF_BuildTangentCover(cover_), 1);
    const tvk::BodyPtr& body = cover_.body.body;
    ASSERT_TRUE(body);
    EXPECT_EQ(GEI_IsEntityValid(cover_.body), 1);
    // Both sheets lie in z = 0: the cover's normal along their edges (a hair inside
    // the cover, where a ray from above meets it) is (0, 0, +-1).
    int checked = 0;
    for (int k = 1; k < 8; ++k) {
        const double at = 4.0 * k / 8.0;
        for (const Pt3D& p : {Pt3D(1e-4, at, 0), Pt3D(at, 1e-4, 0)}) {
            std::vector<tvk::RayHit> hits;
            ASSERT_TRUE(tvk::rayTest(*body, {p.x, p.y, 5.0}, {0, 0, -1}, 1, hits).ok());
            ASSERT_EQ(hits.size(), 1u) << "at (" << p.x << ", " << p.y << ")";
            EXPECT_NEAR(hits[0].point.z, 0.0, 1e-3) << "the cover passes its side";
            EXPECT_GT(std::fabs(hits[0].normal.z), std::cos(std::numbers::pi / 180))
                << "at (" << p.x << ", " << p.y << ")";
            ++checked;
        }
    }
    EXPECT_EQ(checked, 14);
}

TEST_F(Coons, AnEdgeIdNoSheetHasLeavesTooFewSides) {
    Sheet(sheetA_, keepA_, {0, 0, 0}, {0, 4, 0}, {-2, 0, 0}, {-2, 4, 0});
    auto s1 = Line({0, 0, 0}, {4, 0, 0}), s2 = Line({4, 0, 0}, {4, 4, 0}), s3 = Line({4, 4, 0}, {0, 4, 0});
    link_Add(&sheetA_, &cover_, LINK_COONS_SURF, 0, 1);
    for (LineClass* s : {s1.get(), s2.get(), s3.get()})
        link_Add(s, &cover_, LINK_COONS_SURF, 0, 1);
    cover_.fields.Param[0] = 987654;
    kelList parents;
    for (EntData* e : {static_cast<EntData*>(&sheetA_), static_cast<EntData*>(s1.get()),
                       static_cast<EntData*>(s2.get()), static_cast<EntData*>(s3.get())})
        parents.Add(e);
    std::vector<CurveClass*> sides = COONS_CollectSides(cover_, &parents);
    EXPECT_EQ(sides.size(), 3u);
    for (CurveClass* c : sides)
        delete c;
    EXPECT_EQ(SURF_BuildTangentCover(cover_), 0);
    EXPECT_EQ(seen_.calls, 0);
}

TEST(CoonsSteps, HandlesLongerThanTheChordAreCutToHalfIt) {
    struct Case {
        Pt3D handleA, handleB;
        Pt3D wantA, wantB;
    } cases[] = {
        {{0, 10, 0}, {4, -1, 0}, {0, 2, 0}, {4, -1, 0}},  // the start handle cut to 2
        {{1, 0, 0}, {4, 0, 7}, {1, 0, 0}, {4, 0, 2}},     // the end handle cut
        {{0, 4, 0}, {4, 4, 0}, {0, 4, 0}, {4, 4, 0}},     // exactly the chord: kept
    };
    for (const Case& c : cases) {
        Pt3D a = c.handleA, b = c.handleB;
        COONS_ClampHandles({0, 0, 0}, {4, 0, 0}, &a, &b);
        EXPECT_LT(Pt3D_Distance(a, c.wantA), 1e-12);
        EXPECT_LT(Pt3D_Distance(b, c.wantB), 1e-12);
    }
}

TEST(CoonsSteps, TheDensityIsKeptWithinItsBounds) {
    struct Case {
        double stored;
        int density;
    } cases[] = {{0, 2},      {1.9, 2},   {2, 2},
                 {10, 10},    {10.7, 10}, {110, 110},
                 {5000, 110}, {-3, 2},    {std::numeric_limits<double>::quiet_NaN(), 2}};
    for (const Case& c : cases) {
        ASurfClass s;
        s.fields.Param[5] = c.stored;
        EXPECT_EQ(COONS_Density(s), c.density) << c.stored;
        EXPECT_EQ(s.fields.Param[5], c.density) << c.stored;
    }
}

}  // namespace
}  // namespace torvex::test
