// Closure tests, loop building with and without gap closing, planar regions and
// profile-surface regeneration.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "modeling/acis/session/link.h"
#include "modeling/cad_entities/curveutils/chain_loops.h"
#include "modeling/cad_entities/curveutils/chain_regions.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "platform/kernel/bodies/query.h"
#include "tests/cad_entities/curveutils/curveutils_fixture.h"

namespace torvex::test {
namespace {

class LoopsTest : public CurveUtilFixture {
  protected:
    // The four sides of the axis square from lo to hi, counterclockwise.
    std::vector<LineClass*> Square(double lo, double hi) {
        return {Line({{lo, lo, 0}, {hi, lo, 0}}), Line({{hi, lo, 0}, {hi, hi, 0}}),
                Line({{hi, hi, 0}, {lo, hi, 0}}), Line({{lo, hi, 0}, {lo, lo, 0}})};
    }
    static double AreaOf(EntData& surface) {
        const KernelObject body = GEI_GetBody(&surface);
        double area = 0.0;
        if (body.IsBody())
            tvk::area(*body.body, area);
        return area;
    }
    static void FreeChains(kelList& chains) {
        for (int i = 0; i < chains.GetCount(); ++i)
            delete static_cast<kelList*>(chains.GetAt(i));
    }
};

TEST_F(LoopsTest, ClosureOfSingleCurves) {
    CircleClass* circle = Keep(new CircleClass(Pt3D(0, 0, 0), 1.0));
    kelList one = ListOf({circle}), closed;
    EXPECT_TRUE(chain_CheckClosed(&one, &closed, false));
    EXPECT_EQ(closed.GetCount(), 1);
    CircleClass* arc = Arc({0, 0, 0}, 1.0, 0, 90);
    kelList open = ListOf({arc}), markers;
    EXPECT_FALSE(chain_IsClosed(&open, &markers));
    ASSERT_EQ(markers.GetCount(), 2);
    Keep(At(markers, 0));
    Keep(At(markers, 1));
    ExpectNearPt(At(markers, 0)->RefPts(0), Pt3D(0, 1, 0), 1e-12);
    ExpectNearPt(At(markers, 1)->RefPts(0), Pt3D(1, 0, 0), 1e-12);
    EXPECT_EQ(static_cast<PointClass*>(At(markers, 0))->MarkerStyle(), POINT_STYLE_CROSS);
}

TEST_F(LoopsTest, EndGapsEitherSideOfTheRule) {
    struct Case {
        double gap;
        bool closed;
        int markers;
    };
    for (const Case c : {Case{4e-5, true, 2}, Case{6e-5, false, 4}}) {
        SCOPED_TRACE(c.gap);
        // Two lines meeting at (1, 0) with the gap there; their far ends are open.
        LineClass* a = Line({{0, 0, 0}, {1, 0, 0}});
        LineClass* b = Line({{1 + c.gap, 0, 0}, {2, 1, 0}});
        LineClass* loop = Line({{5, 5, 0}, {6, 5, 0}, {6, 6, 0}, {5, 5, 0}});  // closes by itself
        kelList set = ListOf({a, b, loop}), closed, markers;
        a->Flags().currentPoint = b->Flags().currentPoint = 0;
        EXPECT_FALSE(chain_CheckClosed(&set, &closed, false));
        EXPECT_EQ(closed.GetCount(), 1);  // the self-closed polyline
        EXPECT_FALSE(chain_CheckClosedMarked(&set, &markers));
        EXPECT_EQ(markers.GetCount(), c.markers);
        for (int i = 0; i < markers.GetCount(); ++i)
            Keep(At(markers, i));
        EXPECT_EQ(a->Flags().currentPoint, 1);
        EXPECT_EQ(loop->Flags().currentPoint, 0);
        // Closing the far ends makes the pair closed exactly when the gap matches.
        LineClass* c2 = Line({{2, 1, 0}, {0, 0, 0}});
        kelList triangle = ListOf({a, b, c2});
        EXPECT_EQ(chain_CheckClosed(&triangle, nullptr, true), c.closed);
    }
}

TEST_F(LoopsTest, SquareWithAGap) {
    // A, B, C, D with a gap of 0.005 between the end of D and the start of A.
    std::vector<LineClass*> sq = Square(0, 1);
    LineClass* a = sq[0];
    a->SetPts(0, 0.005, 0, 0);
    a->Update();
    kelList curves = ListOf({sq[0], sq[1], sq[2], sq[3]});
    // Without gap closing no run closes: no chain, and all four are open at once.
    kelList chains, open;
    int16_t count = 0;
    chain_BuildLoops(&curves, &chains, &count, false, &open);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(open.GetCount(), 4);
    EXPECT_EQ(utils_.spins, 1);
    for (LineClass* l : sq)
        EXPECT_EQ(l->Flags().currentPoint, 0);
    FreeChains(chains);
    // With gap closing A's start moves onto D's end and the four make one chain.
    kelList closedChains;
    count = 0;
    chain_BuildLoops(&curves, &closedChains, &count, true);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(static_cast<kelList*>(closedChains.GetAt(0))->GetCount(), 4);
    ExpectNearPt(a->RefPts(0), Pt3D(0, 0, 0), 1e-12);
    for (LineClass* l : sq)
        EXPECT_EQ(l->Flags().currentPoint, 1);
    FreeChains(closedChains);
}

TEST_F(LoopsTest, TwoLoopsMakeOneRegionWithAHole) {
    std::vector<LineClass*> outer = Square(0, 10);
    std::vector<LineClass*> inner = Square(3, 6);
    CircleClass* hole = Keep(new CircleClass(Pt3D(8, 8, 0), 1.0));
    kelList curves;
    for (LineClass* l : inner)
        curves.Add(l);
    curves.Add(hole);
    for (LineClass* l : outer)
        curves.Add(l);
    auto* target = Keep(new FakeSurface());
    int status = -1;
    ASSERT_TRUE(curve_ChainJoin(&curves, target, &status, false));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(target->IsSubType(), PROFILE_SURFACE_SUBTYPE);
    EXPECT_NEAR(AreaOf(*target), 100.0 - 9.0 - M_PI, 1e-6);
    // The three faces made stay in the model, deleted and hidden.
    ASSERT_EQ(utils_.made.size(), 3u);
    for (FakeSurface* face : utils_.made) {
        EXPECT_EQ(face->Flags().DeleteState(), ENT_DELETED);
        EXPECT_EQ(face->OwningList(), &model_);
    }
    // Overlapping loops are united.
    auto* united = Keep(new FakeSurface());
    std::vector<LineClass*> left = Square(0, 2), right = Square(1, 3);
    kelList overlap = ListOf({left[0], left[1], left[2], left[3], right[0], right[1], right[2], right[3]});
    ASSERT_TRUE(curve_ChainJoin(&overlap, united, nullptr, false));
    EXPECT_NEAR(AreaOf(*united), 7.0, 1e-6);
    // No closed chain: nothing.
    auto* none = Keep(new FakeSurface());
    kelList openOnly = ListOf({Line({{0, 0, 0}, {1, 0, 0}})});
    EXPECT_FALSE(curve_ChainJoin(&openOnly, none, nullptr, false));
    EXPECT_EQ(none->IsSubType(), 0);
}

TEST_F(LoopsTest, DirectCoverOfProfileKind10) {
    std::vector<LineClass*> outer = Square(0, 4);
    CircleClass* hole = Keep(new CircleClass(Pt3D(2, 2, 0), 1.0));
    kelList curves = ListOf({outer[2], hole, outer[0], outer[3], outer[1]});
    auto* target = Keep(new FakeSurface());
    target->kind = PROFILE_DIRECT_COVER;
    ASSERT_TRUE(curve_ChainJoin(&curves, target, nullptr, false));
    EXPECT_NEAR(AreaOf(*target), 16.0 - M_PI, 1e-6);
    EXPECT_TRUE(utils_.made.empty());
}

TEST_F(LoopsTest, ProfileSurfaceRegeneration) {
    // Without profile parents the surface is marked deleted.
    auto* orphan = Keep(new FakeSurface());
    EXPECT_TRUE(chain_RegenerateProfileSurface(orphan));
    EXPECT_EQ(orphan->Flags().DeleteState(), ENT_DELETED);
    // With its four sides as parents it is rebuilt from them.
    auto* surface = Keep(new FakeSurface());
    for (LineClass* l : Square(0, 2))
        link_Add(l, surface, LINK_PROFILE, 0, 0);
    EXPECT_TRUE(chain_RegenerateProfileSurface(surface));
    EXPECT_NEAR(AreaOf(*surface), 4.0, 1e-9);
    // Kind 11 is never rebuilt.
    auto* kept = Keep(new FakeSurface());
    kept->kind = PROFILE_NEVER_REBUILT;
    link_Add(Line({{0, 0, 0}, {1, 0, 0}}), kept, LINK_PROFILE, 0, 0);
    EXPECT_TRUE(chain_RegenerateProfileSurface(kept));
    EXPECT_EQ(AreaOf(*kept), 0.0);
    for (const auto& e : owned_)
        link_RemoveAll(e.get(), 0, 0);
}

}  // namespace
}  // namespace torvex::test
