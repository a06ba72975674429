// Curves against a clipping circle and a section line, and the sort of
// intersection parameters: classification, the 30-crossing cap, segment-pair
// lines, the kept side and a stable sort.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "modeling/cad_entities/curveclip/trim_clip.h"
#include "tests/cad_entities/curveutils/curveutils_fixture.h"

namespace torvex::test {
namespace {

// A line that counts its evaluations and remembers how many points it was split at.
class SpyLine : public LineClass {
  public:
    SpyLine(const Pt3D* points, int count) : LineClass(points, count) {}
    // Both overrides count first and then hand over to LineClass, so the code under test gets the
    // results a plain line would give.
    int16_t Evaluate(int16_t mode, double t, Pt3D* point, Pt3D* tangent) override {
        ++evaluations;
        return LineClass::Evaluate(mode, t, point, tangent);
    }
    void SplitAt(const Pt3D* points, int count, kelList* out) override {
        splitCount = count;
        LineClass::SplitAt(points, count, out);
    }
    int evaluations = 0;
    // Stays at -1 until SplitAt is called, which tells a curve never split from one split at zero
    // points.
    int splitCount = -1;
};

class TrimClipTest : public CurveUtilFixture {
  protected:
    SpyLine* Spy(std::vector<Pt3D> points) {
        auto* line = new SpyLine(points.data(), static_cast<int>(points.size()));
        line->Update();
        // The count starts after Update, so evaluations made while the line is set up are not
        // taken for samples of the classification.
        line->evaluations = 0;
        return Keep(line);
    }
    CircleClass* Circle(const Pt3D& centre, double radius) { return Arc(centre, radius, 0.0, 360.0); }
    // Copies the pointers in list order. The entities stay the same ones, so a test can compare
    // them by address.
    static std::vector<EntData*> Entries(const kelList& list) {
        std::vector<EntData*> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            out.push_back(static_cast<EntData*>(list.GetAt(i)));
        return out;
    }
};

TEST_F(TrimClipTest, ClassificationByBoxCornersAndSamples) {
    CircleClass* k = Circle({0, 0, 0}, 3.0);
    struct Case {
        const char* name;
        std::vector<Pt3D> points;
        int16_t code;
        bool sampled;
    };
    // The circle's box runs from -3 to 3 on x and y. In the second case the farthest corner, (1,
    // 1), is only 1.41 from the centre, so the corners settle it. In the last case the boxes
    // overlap, but even the nearest corner, (2.9, 2.8), is about 4.03 away, so only samples can
    // tell.
    const Case cases[] = {
        {"box beside the circle's box", {{5, 5, 0}, {6, 7, 0}}, TRIM_OUTSIDE, false},
        {"all four corners inside", {{0, 0, 0}, {1, 1, 0}}, TRIM_INSIDE, false},
        // Samples at x = -3 + s/3: the first lies exactly on the circle, all
        // the others inside.
        {"a sample on the circle", {{-3, 0, 0}, {0, 0, 0}}, TRIM_CROSSING, true},
        {"through the circle", {{-5, 0, 0}, {5, 0, 0}}, TRIM_CROSSING, true},
        {"box meets, samples all outside", {{2.9, 2.9, 0}, {3.0, 2.8, 0}}, TRIM_OUTSIDE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpyLine* line = Spy(c.points);
        EXPECT_EQ(trim_ClassifyToCircle(line, *k), c.code);
        // Whether Evaluate ran at all shows which stage decided: the box and corner checks work
        // without it.
        EXPECT_EQ(line->evaluations > 0, c.sampled);
    }
}

TEST_F(TrimClipTest, ACrossingCurveKeepsItsInsidePiecesAndIsDeleted) {
    CircleClass* k = Circle({0, 0, 0}, 3.0);
    LineClass* through = Line({{-5, 0, 0}, {5, 0, 0}});
    LineClass* inside = Line({{0, 1, 0}, {1, 1, 0}});
    LineClass* outside = Line({{10, 10, 0}, {11, 10, 0}});
    kelList in = ListOf({through, inside, outside});
    kelList out;
    // The result is 3 although only two entries come out, so it is not the number of curves kept.
    EXPECT_EQ(trim_ClipToCircle(&in, &out, *k), 3);
    const std::vector<EntData*> kept = Entries(out);
    ASSERT_EQ(kept.size(), 2u);
    // The through line's one inside piece, then the inside line itself.
    ExpectNearPt(kept[0]->RefPts(0), {-3, 0, 0}, 1e-9);
    ExpectNearPt(kept[0]->RefPts(1), {3, 0, 0}, 1e-9);
    // Compared by address: a curve wholly inside goes to the output itself, not as a copy.
    EXPECT_EQ(kept[1], inside);
    // Three outcomes leave three states: the cut curve is deleted, the one outside turns temporary
    // and the one inside stays live.
    EXPECT_EQ(through->Flags().DeleteState(), ENT_DELETED);
    EXPECT_EQ(outside->Flags().DeleteState(), ENT_TEMPORARY);
    EXPECT_EQ(inside->Flags().DeleteState(), ENT_LIVE);
    Keep(kept[0]);
}

TEST_F(TrimClipTest, OverThirtyCrossingsAreCutAtTheFirstThirty) {
    CircleClass* k = Circle({0, 0, 0}, 3.0);
    // A zigzag up and down across the circle's rim 40 times.
    std::vector<Pt3D> zig;
    // Even points have y = 2 and lie at most sqrt(8) = 2.83 from the centre, inside the radius of
    // 3; odd ones have y = 4 and lie outside. Each of the 40 segments therefore crosses the rim
    // once, ten more than the cap.
    for (int i = 0; i <= 40; ++i)
        zig.push_back({-2.0 + 0.1 * i, (i % 2 == 0) ? 2.0 : 4.0, 0});
    SpyLine* line = Spy(zig);
    kelList out;
    trim_SplitAtCircle(&out, line, *k);
    EXPECT_EQ(line->splitCount, TRIM_CIRCLE_CROSSINGS);
    for (EntData* e : Entries(out))
        Keep(e);
}

TEST_F(TrimClipTest, SegmentPairsComeBackAsTwoPointLines) {
    CircleClass* k = Circle({0, 0, 0}, 3.0);
    LineClass* pairs = Line({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 1, 0}, {8, 8, 0}, {9, 8, 0}});
    // With this subtype the six points are three separate segments; nothing joins (1, 0) to (0, 1)
    // or (5, 1) to (8, 8).
    pairs->SetSubType(LINE_SEGMENTS);
    kelList in = ListOf({pairs});
    kelList out;
    trim_ClipToCircle(&in, &out, *k);
    const std::vector<EntData*> kept = Entries(out);
    // The inside pair whole, the crossing pair cut at the rim, the outside pair gone.
    ASSERT_EQ(kept.size(), 2u);
    for (EntData* e : kept) {
        EXPECT_EQ(e->Type(), ENT_LINE);
        EXPECT_EQ(e->NumDefPts(), 2);
        EXPECT_EQ(e->IsSubType(), LINE_PLAIN);
        Keep(e);
    }
    // The second pair runs along y = 1, so it leaves the circle at x = sqrt(9 - 1).
    ExpectNearPt(kept[1]->RefPts(1), {std::sqrt(8.0), 1, 0}, 1e-9);
    EXPECT_EQ(pairs->Flags().DeleteState(), ENT_TEMPORARY);

    kelList in2 = ListOf({Line({{0, 0, 0}, {1, 0, 0}, {2, 2, 0}, {3, 3, 0}})});
    // The subtype decides the count below: four points are now two segments, both above the
    // section at y = -1, and each comes back as its own line.
    static_cast<EntData*>(in2.GetAt(0))->SetSubType(LINE_SEGMENTS);
    LineClass* section = Line({{0, -1, 0}, {1, -1, 0}});
    kelList out2;
    trim_KeepBesideLine(&in2, &out2, section, {0, 1, 0});
    ASSERT_EQ(out2.GetCount(), 2);
    for (EntData* e : Entries(out2))
        Keep(e);
}

TEST_F(TrimClipTest, CurvesBesideASectionLineKeepTheSideTheDirectionPointsTo) {
    LineClass* section = Line({{0, 0, 0}, {10, 0, 0}});
    LineClass* above = Line({{1, 1, 0}, {2, 2, 0}});
    LineClass* below = Line({{1, -1, 0}, {2, -2, 0}});
    LineClass* crossing = Line({{5, -1, 0}, {5, 1, 0}});
    kelList in = ListOf({above, below, crossing});
    kelList out;
    // As with the circle, three curves in give 3, whatever number is kept.
    EXPECT_EQ(trim_KeepBesideLine(&in, &out, section, {0, 1, 0}), 3);
    EXPECT_EQ(Entries(out), std::vector<EntData*>{above});
    EXPECT_EQ(below->Flags().DeleteState(), ENT_DELETED);
    // A line that crosses the section is neither put out nor deleted: it is missing from the
    // output and still live.
    EXPECT_EQ(crossing->Flags().DeleteState(), ENT_LIVE);
}

TEST_F(TrimClipTest, TheParameterSortIsStableAndCarriesThePoints) {
    double t[5] = {0.7, 0.2, 0.7, 0.1, 0.2};
    // The x values number the points in input order, so they show which of two equal parameters
    // came first.
    Pt3D p[5] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    trim_SortByParameter(t, p, 5);
    const double sortedT[5] = {0.1, 0.2, 0.2, 0.7, 0.7};
    // The two entries at 0.2 were second and fifth, those at 0.7 first and third, and each pair
    // keeps that order. An unstable sort could give 5 before 2.
    const double sortedX[5] = {4, 2, 5, 1, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t[i], sortedT[i]);
        EXPECT_EQ(p[i].x, sortedX[i]);
    }
}

}  // namespace
}  // namespace torvex::test
