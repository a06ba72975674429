// Chains of curves: sorting, the chain start, orienting, growing, and the curves
// of the model that run on from a curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "modeling/cad_entities/curveutils/curve_chains.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "tests/cad_entities/curveutils/curveutils_fixture.h"

namespace torvex::test {
namespace {

class ChainsTest : public CurveUtilFixture {};

TEST_F(ChainsTest, SortChainStartsAtAnOpenEnd) {
    LineClass* l1 = Line({{0, 0, 0}, {1, 0, 0}});
    LineClass* l2 = Line({{1, 0, 0}, {2, 0, 0}});
    LineClass* l3 = Line({{2, 0, 0}, {3, 0, 0}});
    LineClass* apart = Line({{5, 5, 0}, {6, 5, 0}});
    kelList in = ListOf({l3, l1, l2, apart});
    EXPECT_EQ(curve_ChainStart(&in), l3);
    kelList connected, all;
    ASSERT_EQ(curve_SortChain(&in, &connected, CURVE_CHAIN_TOLERANCE, 1), 1);
    ASSERT_EQ(connected.GetCount(), 3);
    EXPECT_EQ(At(connected, 0), l3);
    EXPECT_EQ(At(connected, 1), l2);
    EXPECT_EQ(At(connected, 2), l1);
    ASSERT_EQ(curve_SortChain(&in, &all, CURVE_CHAIN_TOLERANCE, 0), 1);
    ASSERT_EQ(all.GetCount(), 4);
    EXPECT_EQ(At(all, 3), apart);
    // Empty, single and mixed lists.
    kelList empty, out;
    EXPECT_EQ(curve_SortChain(&empty, &out, 1e-4, 1), 0);
    auto* point = Keep(new PointClass(Pt3D(0, 0, 0)));
    kelList mixed = ListOf({l2, point, l1});
    kelList asIs;
    EXPECT_EQ(curve_SortChain(&mixed, &asIs, 1e-4, 1), 1);
    EXPECT_EQ(At(asIs, 1), point);
}

TEST_F(ChainsTest, SortChainOfShuffledSegmentsFollowsTheLoop) {
    // A closed ring of 200 segments, shuffled: the chain runs around the ring.
    std::vector<LineClass*> ring;
    for (int i = 0; i < 200; ++i) {
        const double a = 2 * M_PI * i / 200, b = 2 * M_PI * (i + 1) / 200;
        ring.push_back(Line({{std::cos(a), std::sin(a), 0}, {std::cos(b), std::sin(b), 0}}));
    }
    std::vector<LineClass*> shuffled = ring;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    kelList in, out;
    for (LineClass* l : shuffled)
        in.Add(l);
    ASSERT_EQ(curve_SortChain(&in, &out, CURVE_CHAIN_TOLERANCE, 1), 1);
    ASSERT_EQ(out.GetCount(), 200);
    // A closed ring has no open end: the first entry starts it.
    EXPECT_EQ(At(out, 0), shuffled[0]);
    for (int i = 1; i < 200; ++i) {
        auto* prev = static_cast<LineClass*>(At(out, i - 1));
        auto* cur = static_cast<LineClass*>(At(out, i));
        const Pt3D p[4] = {prev->RefPts(0), prev->RefPts(1), cur->RefPts(0), cur->RefPts(1)};
        EXPECT_EQ(curve_EndsTouch(p, CURVE_CHAIN_TOLERANCE), 1) << i;
    }
}

// Ends far beyond any cell of the grid the chains are found through, or not a
// number at all, never reach a conversion to a cell coordinate: far ends
// share the outermost cells and still meet, and NaN ends meet nothing.
TEST_F(ChainsTest, FarAndNotANumberEndsChainWithoutOverflowingTheirCells) {
    const double nan = std::nan(""), far = 1e300;
    const struct {
        const char* name;
        Pt3D a, b, c;  // two lines a-b and b-c
        int sorted;    // the connected chain's length from a-b
    } cases[] = {
        {"far out", {far, 0, 0}, {far, 1e299, 0}, {far, 2e299, 0}, 2},
        {"far below", {0, -far, -far}, {0, -far, 0}, {1, -far, 0}, 2},
        {"beyond 64-bit cells", {1e17, 0, 0}, {2e17, 0, 0}, {3e17, 0, 0}, 2},
        {"not a number", {0, 0, 0}, {nan, 0, 0}, {1, nan, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineClass* ab = Line({c.a, c.b});
        LineClass* bc = Line({c.b, c.c});
        kelList in = ListOf({ab, bc}), connected, grown;
        ASSERT_EQ(curve_SortChain(&in, &connected, CURVE_CHAIN_TOLERANCE, 1), 1);
        EXPECT_EQ(connected.GetCount(), c.sorted);
        EXPECT_EQ(curve_GrowChain(&in, &grown, CURVE_CHAIN_TOLERANCE), 1);
        EXPECT_EQ(grown.GetCount(), c.sorted);
    }
}

TEST_F(ChainsTest, OrientAndGrow) {
    LineClass* a = Line({{0, 0, 0}, {1, 0, 0}});
    LineClass* b = Line({{0, 0, 0}, {0, 1, 0}});
    kelList pair = ListOf({a, b});
    EXPECT_EQ(curve_OrientChain(&pair, 1e-4), 1);
    ExpectNearPt(a->RefPts(0), Pt3D(1, 0, 0));
    ExpectNearPt(b->RefPts(0), Pt3D(0, 0, 0));
    kelList one = ListOf({a});
    EXPECT_EQ(curve_OrientChain(&one, 1e-4), 0);

    LineClass* c = Line({{5, 0, 0}, {6, 0, 0}});
    LineClass* d = Line({{7, 0, 0}, {6, 0, 0}});
    LineClass* e = Line({{9, 9, 0}, {9, 8, 0}});
    LineClass* f = Line({{7, 0, 0}, {8, 0, 0}});
    kelList in = ListOf({c, d, e, f}), out;
    EXPECT_EQ(curve_GrowChain(&in, &out, 1e-4), 1);
    ASSERT_EQ(out.GetCount(), 3);
    EXPECT_EQ(At(out, 1), d);
    EXPECT_EQ(At(out, 2), f);
    ExpectNearPt(d->RefPts(0), Pt3D(6, 0, 0));
    kelList empty;
    EXPECT_EQ(curve_GrowChain(&empty, &out, 1e-4), 0);
}

TEST_F(ChainsTest, CollectChainFollowsVisibleModelCurves) {
    auto add = [&](std::initializer_list<Pt3D> pts) {
        std::vector<Pt3D> p(pts);
        auto* line = new LineClass(p.data(), static_cast<int>(p.size()));
        line->Update();
        model_.Append(line);
        return line;
    };
    LineClass* a = add({{0, 0, 0}, {1, 0, 0}});
    LineClass* b = add({{1, 0, 0}, {1, 1, 0}});
    LineClass* hidden = add({{1, 1, 0}, {0, 1, 0}});
    hidden->Flags().shown = 0;
    add({{3, 3, 0}, {4, 4, 0}});
    EXPECT_EQ(curve_EndsMeet(a, b), 1);
    EXPECT_EQ(curve_EndsMeet(a, hidden), 0);
    kelList chain;
    EXPECT_EQ(curve_CollectChain(a, &chain), 1);
    ASSERT_EQ(chain.GetCount(), 2);
    EXPECT_EQ(At(chain, 1), b);
    EXPECT_EQ(curve_IsNotInList(&chain, hidden), 1);
    EXPECT_EQ(curve_IsNotInList(&chain, b), 0);
}

}  // namespace
}  // namespace torvex::test
