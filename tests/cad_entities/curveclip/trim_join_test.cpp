// Two curves joined into one: the collinear merge of touching two-point lines,
// the nearest-end concatenation of polylines (no repeated shared point, never
// over 4000 points, never across a gap above the tolerance) and the general
// join of other kinds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "modeling/cad_entities/curveclip/trim_join.h"
#include "tests/cad_entities/curveutils/curveutils_fixture.h"

namespace torvex::test {
namespace {

class TrimJoinTest : public CurveUtilFixture {
  protected:
    // Copies the definition points in order, so a whole curve can be compared at once, its
    // direction and point count included.
    static std::vector<Pt3D> PointsOf(const EntData* e) {
        std::vector<Pt3D> out;
        for (int32_t i = 0; i < e->NumDefPts(); ++i)
            out.push_back(e->RefPts(i));
        return out;
    }
};

TEST_F(TrimJoinTest, CollinearTouchingLinesMergeFromTheirFarEnds) {
    struct Case {
        const char* name;
        Pt3D a0, a1, b0, b1;
        bool merged;
        Pt3D from, to;
    };
    // The ends that touch vanish and the other two become the result, starting with the first
    // line's. In "start to start" both lines begin at x = 1, so the merged line runs from the
    // first line's end at 0 to the second's end at 3. The overlapping pair covers 0 to 2 and 1 to
    // 3, but no end of one is an end of the other, so it is refused.
    const Case cases[] = {
        {"end to start", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {3, 0, 0}, true, {0, 0, 0}, {3, 0, 0}},
        {"end to end", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 0, 0}, true, {0, 0, 0}, {3, 0, 0}},
        {"start to start", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, true, {0, 0, 0}, {3, 0, 0}},
        {"overlapping, no shared end", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, {}, {}},
        {"not collinear", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 1, 0}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntData* out = nullptr;
        ASSERT_EQ(trim_MergeCollinearLines(Line({c.a0, c.a1}), Line({c.b0, c.b1}), &out), c.merged ? 1 : 0);
        if (!c.merged) {
            // A refused merge must leave no entity behind in the output pointer.
            EXPECT_EQ(out, nullptr);
            continue;
        }
        Keep(out);
        ASSERT_EQ(out->NumDefPts(), 2);
        ExpectNearPt(out->RefPts(0), c.from, 1e-12);
        ExpectNearPt(out->RefPts(1), c.to, 1e-12);
    }
}

TEST_F(TrimJoinTest, PolylinesConcatenateAtTheirNearestEndsWithoutARepeatedPoint) {
    struct Case {
        const char* name;
        std::vector<Pt3D> a, b, joined;
    };
    // The ends that meet decide which curve is turned round and which comes first. In the third
    // case both start at (1, 0), so the first is reversed; in the last the second ends where the
    // first starts, so its points lead. Each joined list is one point shorter than the two inputs
    // together.
    const Case cases[] = {
        {"a forward, b forward",
         {{0, 0, 0}, {1, 0, 0}},
         {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}},
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}},
        {"a forward, b backward",
         {{0, 0, 0}, {1, 0, 0}},
         {{2, 1, 0}, {1, 1, 0}, {1, 0, 0}},
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}}},
        {"a backward, b forward",
         {{1, 0, 0}, {0, 0, 0}},
         {{1, 0, 0}, {1, 1, 0}},
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        {"b then a",
         {{1, 1, 0}, {2, 2, 0}},
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineClass* a = Line({});
        a->AssignPts(c.a.data(), static_cast<int32_t>(c.a.size()));
        LineClass* b = Line({});
        b->AssignPts(c.b.data(), static_cast<int32_t>(c.b.size()));
        EntData* out = nullptr;
        ASSERT_EQ(trim_ConcatenateLines(a, b, 0.001, &out), 1);
        Keep(out);
        EXPECT_EQ(out->IsSubType(), LINE_PLAIN);
        EXPECT_EQ(PointsOf(out), c.joined);
    }
}

TEST_F(TrimJoinTest, ConcatenationRefusesFarEndsAndOverlongResults) {
    EntData* out = nullptr;
    // Nearest ends 0.5 apart: not bridged (they once were, however far).
    EXPECT_EQ(
        trim_ConcatenateLines(Line({{0, 0, 0}, {1, 0, 0}}), Line({{1.5, 0, 0}, {2, 1, 0}}), 0.001, &out), 0);
    EXPECT_EQ(out, nullptr);
    // The general join must refuse the same gap too, and not bridge it in another way.
    EXPECT_EQ(trim_JoinCurves(Line({{0, 0, 0}, {1, 0, 0}}), Line({{1.5, 0, 0}, {2, 1, 0}}), 0.001, &out), 0);
    // Within the tolerance the gap closes.
    ASSERT_EQ(
        trim_ConcatenateLines(Line({{0, 0, 0}, {1, 0, 0}}), Line({{1.0005, 0, 0}, {2, 1, 0}}), 0.001, &out),
        1);
    Keep(out);
    // The ends are 0.0005 apart, within the tolerance of 0.001 but not the same point, so both
    // stay: 2 + 2 = 4.
    EXPECT_EQ(out->NumDefPts(), 4);

    std::vector<Pt3D> many;
    // The last of these 2001 points is (2000, 0), which is also the first point of the second
    // polyline, so the two share an end.
    for (int i = 0; i < 2001; ++i)
        many.push_back({static_cast<double>(i), (i % 2) * 1.0, 0});
    std::vector<Pt3D> more;
    for (int i = 0; i < 2000; ++i)
        more.push_back({2000.0 + i, (i % 2) * 1.0, 0});
    LineClass* a = Line({});
    a->AssignPts(many.data(), static_cast<int32_t>(many.size()));
    LineClass* b = Line({});
    b->AssignPts(more.data(), static_cast<int32_t>(more.size()));
    // 2001 + 2000 = 4001 points are refused, although dropping the shared one would leave 4000.
    EXPECT_EQ(trim_ConcatenateLines(a, b, 0.001, &out), 0);
    // Takes a point off the far end, so the shared end still matches. The inputs now add up to
    // 4000 and the join goes through with 3999.
    more.pop_back();
    b->AssignPts(more.data(), static_cast<int32_t>(more.size()));
    ASSERT_EQ(trim_ConcatenateLines(a, b, 0.001, &out), 1);
    Keep(out);
    EXPECT_EQ(out->NumDefPts(), 4000 - 1);  // the shared point once
}

TEST_F(TrimJoinTest, JoinPairMergesLinesFirstAndLeavesTheInputsAlone) {
    LineClass* a = Line({{0, 0, 0}, {1, 0, 0}});
    LineClass* b = Line({{1, 0, 0}, {2, 0, 0}});
    EntData* out = nullptr;
    ASSERT_EQ(join_JoinPair(a, b, 0.001, &out), 1);
    Keep(out);
    // Two points show that the collinear merge was used; concatenation would have kept (1, 0, 0)
    // as a third.
    EXPECT_EQ(PointsOf(out), (std::vector<Pt3D>{{0, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(PointsOf(a), (std::vector<Pt3D>{{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(PointsOf(b), (std::vector<Pt3D>{{1, 0, 0}, {2, 0, 0}}));
    // A line and an arc that do not meet within the tolerance: nothing.
    EXPECT_EQ(join_JoinPair(a, Arc({5, 5, 0}, 1.0, 0.0, 90.0), 0.001, &out), 0);
    // The pointer still held the merged line before this call, so a failed join clears it and does
    // not leave the earlier result there.
    EXPECT_EQ(out, nullptr);
}

}  // namespace
}  // namespace torvex::test
