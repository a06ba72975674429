// Contact between curves: touching pairs, duplicates, matches of curves made
// afresh, and where two curves meet.
#include <gtest/gtest.h>

#include "modeling/cad_entities/curveutils/curve_contact.h"
#include "tests/cad_entities/curveutils/curveutils_fixture.h"

namespace torvex::test {
namespace {

class ContactTest : public CurveUtilFixture {};

TEST_F(ContactTest, TouchesAndCrossings) {
    LineClass* base = Line({{0, 0, 0}, {2, 0, 0}});
    struct Case {
        const char* name;
        EntData* other;
        int touches;
    };
    const Case cases[] = {
        {"crossing", Line({{1, -1, 0}, {1, 1, 0}}), 1},
        {"end on end", Line({{2, 0, 0}, {3, 1, 0}}), 1},
        {"arc touching", Arc({1, 1, 0}, 1.0, 180, 360), 1},
        {"a thousandth apart", Line({{0, 0.001, 0}, {2, 0.001, 0}}), 0},
        {"far apart", Line({{10, 10, 10}, {11, 10, 10}}), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(curve_Touches(base, c.other), c.touches) << c.name;
    kelList apart = ListOf({base, cases[3].other, cases[4].other});
    EXPECT_EQ(curve_ListHasCrossing(&apart, 0), 0);
    kelList crossing = ListOf({base, cases[4].other, cases[0].other});
    const float weight = cases[0].other->Pen().GetWeight();
    EXPECT_EQ(curve_ListHasCrossing(&crossing, 1), 1);
    EXPECT_EQ(cases[0].other->Pen().GetWeight(), weight);
}

TEST_F(ContactTest, Duplicates) {
    LineClass* a = Line({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(curve_IsDuplicate(a, a), 0);
    EXPECT_EQ(curve_IsDuplicate(a, Line({{0.2, 0, 0}, {0.8, 0, 0}})), 1);
    LineClass* dashed = Line({{0, 0, 0}, {1, 0, 0}});
    dashed->Pen().SetPattern(2);
    EXPECT_EQ(curve_IsDuplicate(a, dashed), 0);
    // A copy whose last quarter leaves the curve: t = 1 is sampled, so it is none.
    EXPECT_EQ(curve_IsDuplicate(a, Line({{0, 0, 0}, {0.8, 0, 0}, {0.8, 1, 0}})), 0);
    EXPECT_EQ(curve_IsDuplicate(a, Arc({0.5, 0, 0}, 0.5, 180, 360)), 0);
    kelList list = ListOf({Line({{5, 5, 0}, {6, 5, 0}}), a});
    EXPECT_EQ(curve_ListHasDuplicate(&list, Line({{0.5, 0, 0}, {1, 0, 0}})), 1);
    EXPECT_EQ(curve_ListHasDuplicate(&list, Line({{0.5, 1, 0}, {1, 1, 0}})), 0);
}

TEST_F(ContactTest, FindMatch) {
    LineClass* given = Line({{0, 0, 0}, {1, 0, 0}});
    LineClass* other = Line({{5, 5, 0}, {6, 5, 0}});
    LineClass* same = Line({{0, 0, 0}, {1, 0, 0}});
    kelList list = ListOf({other, same});
    EXPECT_EQ(curve_FindMatch(given, &list), same);
    // Marked curves are passed over.
    same->Flags().currentPoint = 1;
    EXPECT_EQ(curve_FindMatch(given, &list), other);
    same->Flags().currentPoint = 0;
    // No duplicate: the first unmarked curve without an edge id.
    kelList unrelated = ListOf({other});
    EXPECT_EQ(curve_FindMatch(given, &unrelated), other);
    kelList empty;
    EXPECT_EQ(curve_FindMatch(given, &empty), nullptr);
    // An edge id: the first list curve with that id.
    given->SetEdgeId(7);
    other->SetEdgeId(7);
    EXPECT_EQ(curve_FindMatch(given, &list), other);
}

TEST_F(ContactTest, MeetingPoints) {
    // Start to start and end to end: without a pick the closer pair; on a tie the
    // earlier candidate.
    LineClass* c1 = Line({{0, 0, 0}, {2, 0, 0}});
    LineClass* c2 = Line({{0, 0.001, 0}, {1, 1, 0}, {2, 0.002, 0}});
    double t = -1;
    Pt3D at;
    EXPECT_EQ(curve_EndToEnd(c1, c2, nullptr, &t, &at, 0.01), 1);
    EXPECT_EQ(t, 0.0);
    const Pt3D pick(2, 0.1, 0);
    EXPECT_EQ(curve_MeetingPoint(c1, c2, &pick, &t, &at, 0.01), 1);
    EXPECT_EQ(t, 1.0);
    ExpectNearPt(at, Pt3D(2, 0, 0));
    LineClass* tie = Line({{0, 0.001, 0}, {1, 1, 0}, {2, 0.001, 0}});
    EXPECT_EQ(curve_EndToEnd(c1, tie, nullptr, &t, &at, 0.01), 1);
    EXPECT_EQ(t, 0.0);
    // An open curve starting on c1's interior: nothing from its ends; c1's end on it.
    LineClass* inner = Line({{1, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(curve_MeetingPoint(c1, inner, nullptr, &t, &at, 0.01), 0);
    LineClass* through = Line({{2, -1, 0}, {2, 1, 0}});
    EXPECT_EQ(curve_MeetingPoint(c1, through, nullptr, &t, &at, 0.01), 1);
    EXPECT_EQ(t, 1.0);
    ExpectNearPt(at, Pt3D(2, 0, 0), 1e-12);
    // c2's start at c1's end: the foot on c1 and its parameter.
    LineClass* onward = Line({{2.001, 0, 0}, {3, 1, 0}});
    EXPECT_EQ(curve_EndOnCurve(c1, onward, &t, &at, 0.01), 1);
    EXPECT_NEAR(t, 1.0, 1e-12);
}

}  // namespace
}  // namespace torvex::test
