// Plane splits, half-space cuts, the cells of two solids and wire sheets: pieces by count,
// side and volume, every piece valid; a plane that misses (or only touches) is told from
// a failure; faces the cut leaves whole keep their ids, the cut faces carry none.
#include "platform/kernel/booleans/splits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

using test::volumeOf;

// Builds the block from two opposite corners. The frame sits at their midpoint and the sides are
// the differences, so lo must be below hi on every axis: {0, 0, 2} to {2, 2, 6} gives centre (1,
// 1, 4) and sides 2, 2, 4.
BodyPtr box(Point3 lo, Point3 hi) {
    const Frame f{{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}};
    return makeBlock(f, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z).body;
}

// A U of three blocks: two legs up from a base, open at the top.
BodyPtr uShape() {
    // The legs stand on the base's top at z = 2 without overlapping it, so volumes simply add: 24
    // for the base and 16 for each leg, 56 in all. The expected values of the U cases rest on
    // this.
    BodyPtr base = box({0, 0, 0}, {6, 2, 2});
    BodyPtr left = box({0, 0, 2}, {2, 2, 6});
    BodyPtr right = box({4, 0, 2}, {6, 2, 6});
    OpResult u = booleanOp(BooleanKind::unite, *base, {left.get(), right.get()});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
    // cannot be used in a function that returns a body.
    EXPECT_TRUE(u.ok()) << u.outcome.message;
    return u.body;
}

// An empty list sums to 0, so a volume check alone cannot tell one piece from several; the tests
// compare counts as well.
double total(const std::vector<BodyPtr>& pieces) {
    double v = 0;
    for (const BodyPtr& p : pieces)
        v += volumeOf(*p);
    return v;
}

TEST(PlaneSplits, PiecesOnEachSideByCountAndVolume) {
    IdCounter counter;
    const BodyPtr block = test::numbered(box({-1, -1, -1}, {1, 1, 1}), counter);
    const BodyPtr u = test::numbered(uShape(), counter);
    struct Case {
        const char* name;
        BodyPtr body;
        // The normal need not have unit length: the last case uses (0, 0, -3). Its direction
        // decides the sides, with front being where it points, so turning it round swaps both the
        // counts and the volumes of the case before.
        Point3 point, normal;
        size_t behind, front;
        // Worked from the cross-section: the 2 x 2 block cut at z = 0.5 leaves 4 * 1.5 = 6 behind
        // and 4 * 0.5 = 2 in front. The U cut at z = 4 halves each 16 leg, leaving 24 + 8 + 8 = 40
        // below in one piece and two loose tops of 8.
        double behindVolume, frontVolume;
    } cases[] = {
        {"a block through its middle, normal z", block, {0, 0, 0}, {0, 0, 1}, 1, 1, 4, 4},
        {"a block off its middle, normal z", block, {0, 0, 0.5}, {0, 0, 1}, 1, 1, 6, 2},
        {"a block by a turned plane (0.6, 0.8, 0)", block, {0, 0, 0}, {0.6, 0.8, 0}, 1, 1, 4, 4},
        {"a U across both legs", u, {0, 0, 4}, {0, 0, 1}, 1, 2, 24 + 2 * 8, 2 * 8},
        {"a U across both legs, normal down", u, {0, 0, 4}, {0, 0, -3}, 2, 1, 2 * 8, 24 + 2 * 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaneSplit s = splitByPlane(*c.body, c.point, c.normal);
        ASSERT_TRUE(s.ok()) << s.outcome.message;
        EXPECT_FALSE(s.missed);
        ASSERT_EQ(s.behind.size(), c.behind);
        ASSERT_EQ(s.front.size(), c.front);
        EXPECT_NEAR(total(s.behind), c.behindVolume, 1e-6);
        EXPECT_NEAR(total(s.front), c.frontVolume, 1e-6);
        for (const auto* side : {&s.behind, &s.front})
            for (const BodyPtr& piece : *side) {
                EXPECT_TRUE(test::isValid(*piece));
                // The cut has to be closed by a new face; an open shell would not count as a
                // solid.
                EXPECT_EQ(piece->kind(), BodyKind::solid);
            }
    }
}

TEST(PlaneSplits, MissedAndTouchingPlanesAreMissesNotFailures) {
    const BodyPtr block = box({-1, -1, -1}, {1, 1, 1});
    struct Case {
        const char* name;
        // The tilted plane stays clear because 0.1x + 0.2y + z is at least -1.3 on the block,
        // against -5 on the plane. The edge case is the plane x + y = 2, which the block reaches
        // only along x = y = 1, so nothing lies in front of it.
        Point3 point, normal;
    } cases[] = {
        {"above the block", {0, 0, 5}, {0, 0, 1}},
        {"below the block, tilted", {0, 0, -5}, {0.1, 0.2, 1}},
        {"on the top face", {0, 0, 1}, {0, 0, 1}},
        {"through an edge only", {1, 1, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaneSplit s = splitByPlane(*block, c.point, c.normal);
        ASSERT_TRUE(s.ok()) << s.outcome.message;
        // A miss is a success with the flag set and both lists empty, so a caller must test missed
        // before it takes a piece.
        EXPECT_TRUE(s.missed);
        EXPECT_TRUE(s.behind.empty());
        EXPECT_TRUE(s.front.empty());
    }
}

TEST(PlaneSplits, BadInputFailsAndIsNeverAMiss) {
    const BodyPtr block = box({-1, -1, -1}, {1, 1, 1});
    PlaneSplit zero = splitByPlane(*block, {0, 0, 0}, {0, 0, 0});
    EXPECT_FALSE(zero.ok());
    EXPECT_FALSE(zero.missed);
    // The plane x = 0.5 does cross this segment, so the failure comes from the body having no
    // faces and not from a plane that passes it by.
    OpResult wire = geom::makeSegment({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(wire.ok());
    PlaneSplit noFaces = splitByPlane(*wire.body, {0.5, 0, 0}, {1, 0, 0});
    EXPECT_FALSE(noFaces.ok());
    EXPECT_FALSE(noFaces.missed);
}

TEST(PlaneSplits, WholeFacesKeepTheirIdsAndCutFacesHaveNone) {
    IdCounter counter;
    const BodyPtr block = test::numbered(box({-1, -1, -1}, {1, 1, 1}), counter);
    const std::vector<Id> before = block->faceIds();
    PlaneSplit s = splitByPlane(*block, {0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.behind.size(), 1u);
    // The normal points up, so the piece behind is the half below z = 0.
    const Body& lower = *s.behind.front();
    int fresh = 0, kept = 0;
    for (int f = 0; f < lower.faceCount(); ++f) {
        const Id id = lower.faceIds()[f];
        // An id that is neither kNoId nor one of the block's adds to neither count, so the totals
        // of 5 and 1 over six faces also rule out invented ids.
        if (id == kNoId)
            ++fresh;
        else if (std::find(before.begin(), before.end(), id) != before.end())
            ++kept;
    }
    // The bottom and the four sides (cut in half) come from the block; the cut face is new.
    EXPECT_EQ(lower.faceCount(), 6);
    EXPECT_EQ(kept, 5);
    EXPECT_EQ(fresh, 1);
}

TEST(HalfSpaceCuts, KeepOneSideOrTellMissesAndEmptying) {
    const BodyPtr u = uShape();
    // The last argument picks the side to keep: false the part behind the plane, true the part in
    // front.
    HalfSpaceCut back = cutHalfSpace(*u, {0, 0, 4}, {0, 0, 1}, false);
    ASSERT_TRUE(back.result.ok()) << back.result.outcome.message;
    EXPECT_NEAR(volumeOf(*back.result.body), 40, 1e-6);
    HalfSpaceCut front = cutHalfSpace(*u, {0, 0, 4}, {0, 0, 1}, true);
    ASSERT_TRUE(front.result.ok());
    // Both leg tops in one body.
    EXPECT_EQ(countTopology(*front.result.body, static_cast<int>(TopoCount::lumps)), 2);
    EXPECT_NEAR(volumeOf(*front.result.body), 16, 1e-6);
    EXPECT_TRUE(test::isValid(*front.result.body));

    HalfSpaceCut missed = cutHalfSpace(*u, {0, 0, 50}, {0, 0, 1}, false);
    // All of the U lies on the kept side here, yet the result carries no body. The outcome is
    // therefore checked by itself, and a caller that wants the uncut shape must go on using its
    // input.
    EXPECT_TRUE(missed.result.outcome.ok());
    EXPECT_TRUE(missed.missed);
    EXPECT_FALSE(missed.result.body);
}

TEST(PlaneSections, CountEdgesWherePlanesMeetBodies) {
    const BodyPtr block = box({-1, -1, -1}, {1, 1, 1});
    int edges = 0;
    ASSERT_TRUE(planeSectionEdges(*block, {0, 0, 0}, {0, 0, 1}, &edges).ok());
    // The plane z = 0 meets the four upright sides, one edge each.
    EXPECT_EQ(edges, 4);
    ASSERT_TRUE(planeSectionEdges(*block, {0, 0, 7}, {0, 0, 1}, &edges).ok());
    EXPECT_EQ(edges, 0);
    EXPECT_FALSE(planeSectionEdges(*block, {0, 0, 0}, {0, 0, 0}, &edges).ok());
    // A failure overwrites the 0 left by the call before with -1, so it cannot be read as a plane
    // that meets nothing.
    EXPECT_EQ(edges, -1);
}

TEST(Cells, TwoOverlappingBlocksGiveFirstOnlyCommonAndSecondOnlyInThatOrder) {
    IdCounter counter;
    // The blocks hold 8 and 12 and share the slab from x = 1 to x = 2, which is 4. That leaves 4
    // for the first alone and 8 for the second alone.
    const BodyPtr a = test::numbered(box({0, 0, 0}, {2, 2, 2}), counter);
    const BodyPtr b = test::numbered(box({1, 0, 0}, {4, 2, 2}), counter);
    CellsResult r = splitIntoCells(*a, *b);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    ASSERT_EQ(r.cells.size(), 3u);
    struct Want {
        bool inFirst, inSecond;
        double volume;
    } want[] = {{true, false, 4}, {true, true, 4}, {false, true, 8}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.cells[i].inFirst, want[i].inFirst);
        EXPECT_EQ(r.cells[i].inSecond, want[i].inSecond);
        EXPECT_NEAR(volumeOf(*r.cells[i].body), want[i].volume, 1e-6);
        EXPECT_TRUE(test::isValid(*r.cells[i].body));
    }
    // The first cell's left face is the first block's own face, with its id.
    const Body& first = *r.cells[0].body;
    // Face indices belong to one body, so the same face is found by a point in the cell and in the
    // source block, and the ids are compared through each body's own index.
    const int left = test::faceAtPoint(first, {0, 1, 1});
    ASSERT_GE(left, 0);
    const int source = test::faceAtPoint(*a, {0, 1, 1});
    EXPECT_EQ(first.faceIds()[left], a->faceIds()[source]);
}

TEST(Cells, ADrilledBlockAndAToolAcrossItMakeCellsOfEveryLump) {
    const BodyPtr blank = box({0, 0, 0}, {6, 2, 2});
    // The wall covers x from 2 to 4 and stands out by 1 all round the blank. It parts the blank
    // into two ends and one common middle, while the wall's own remainder is a single connected
    // ring.
    const BodyPtr wall = box({2, -1, -1}, {4, 3, 3});
    CellsResult r = splitIntoCells(*blank, *wall);
    ASSERT_TRUE(r.ok());
    int firstOnly = 0, both = 0, secondOnly = 0;
    for (const Cell& c : r.cells) {
        // Each condition adds 0 or 1, which counts cells by side whatever their order in the list.
        firstOnly += c.inFirst && !c.inSecond;
        both += c.inFirst && c.inSecond;
        secondOnly += !c.inFirst && c.inSecond;
    }
    EXPECT_EQ(firstOnly, 2);
    EXPECT_EQ(both, 1);
    EXPECT_EQ(secondOnly, 1);
    EXPECT_FALSE(splitIntoCells(*blank, *geom::makeSegment({0, 0, 0}, {1, 0, 0}).body).ok());
}

TEST(WireSheets, TheSheetFacesAlongTangentCrossDirection) {
    OpResult line = geom::makeSegment({-5, 0, 0}, {5, 0, 0});
    ASSERT_TRUE(line.ok());
    OpResult sheet = sheetFromWire(*line.body, {0, 0, 4});
    ASSERT_TRUE(sheet.ok()) << sheet.outcome.message;
    ASSERT_EQ(sheet.body->faceCount(), 1);
    EXPECT_TRUE(test::isValid(*sheet.body));
    Point3 p, n;
    double u0, u1, v0, v1;
    ASSERT_TRUE(faceParamRange(*sheet.body, 0, u0, u1, v0, v1).ok());
    // The middle of the parameter ranges is a point inside the face, away from its borders. The
    // expected normal has length 1 although the sweep is 4 long.
    ASSERT_TRUE(evalFace(*sheet.body, 0, (u0 + u1) / 2, (v0 + v1) / 2, p, n).ok());
    // (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
    EXPECT_NEAR(n.y, -1.0, 1e-9);
    // Three points make two straight pieces meeting at a corner, and the sheet gets one face for
    // each.
    OpResult polyline = geom::makePolylineWire(std::vector<Point3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    ASSERT_TRUE(polyline.ok());
    OpResult two = sheetFromWire(*polyline.body, {0, 0, 1});
    ASSERT_TRUE(two.ok());
    EXPECT_EQ(two.body->faceCount(), 2);
    // A zero direction sweeps no area, so it must fail and not return a collapsed sheet.
    EXPECT_FALSE(sheetFromWire(*line.body, {0, 0, 0}).ok());
}

}  // namespace
}  // namespace tvk
