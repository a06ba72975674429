// Tangent and perpendicular line ends in a fixed view (eight pixels a unit,
// the XY plane seen from +Z): how the drag direction decides the start's
// kind, where one constrained end and two (a common tangent of two circles)
// are solved, when an end is released, and a journal that draws a line
// tangent to two circles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/input/input_event.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/line_palette.h"
#include "modeling/tools/draw/line_smart.h"
#include "modeling/tools/draw/line_tool.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class SmartEnds : public DrawingSessionTest {
  protected:
    CircleClass* Circle(const Pt3D& centre, double radius) {
        auto* c = new CircleClass(centre, radius);
        owned_.emplace_back(c);
        return c;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* l = new LineClass(&a, &b);
        owned_.emplace_back(l);
        return l;
    }
    // The cursor state as the on-curve snap leaves it over a curve (or nothing).
    static void SnapOn(CurveClass* curve) {
        gSCData->snap.kind = curve != nullptr ? SNAP_ON_CURVE : SNAP_NONE;
        gSCData->snapCurve = curve;
        gSCData->snapEntity = curve;
    }
    // A start placed on a curve at p, then one drag event at the cursor.
    struct Drag {
        Pt3D s, e;
        int16_t startKind;
        int16_t applied;
    };
    Drag DragFrom(CurveClass* startCurve, const Pt3D& p, CurveClass* endCurve, const Pt3D& cursor,
                  int16_t phase = INPUT_PHASE_DRAG) {
        LineInput record(2, 2, LINE_VARIANT_SINGLE);
        *record.AccessPts(0) = p;
        record.NumPts = 1;
        LineSnapRecord start;
        start.point = p;
        start.kind = LINE_END_ON_CURVE;
        start.curve = startCurve;
        SnapOn(endCurve);
        Drag d{p, cursor, 0, 0};
        d.applied = line_SmartEnds(&record, &start, phase, cursor, &d.s, &d.e);
        d.startKind = start.kind;
        line_RefreshMarkers(&line_StartMark(), &line_EndMark(), nullptr, nullptr);
        line_StartMark().kind = LINE_END_HIDDEN;
        line_EndMark().kind = LINE_END_HIDDEN;
        return d;
    }
    // How far the line through s and e is from touching a circle at s.
    static double TangentMiss(const Pt3D& centre, const Pt3D& s, const Pt3D& e) {
        Pt3D radius = s - centre, along = e - s;
        radius.Normalize();
        along.Normalize();
        return std::fabs(radius * along);
    }

    std::vector<std::unique_ptr<CurveClass>> owned_;
};

TEST_F(SmartEnds, TheDragDirectionDecidesTheStartAndTheStartSlides) {
    CircleClass* circle = Circle({0, 0, 0}, 2);
    LineClass* straight = Line({-10, -5, 0}, {10, -5, 0});
    LineClass* segment = Line({0, 10, 0}, {4, 10, 0});
    struct Case {
        const char* what;
        CurveClass* curve;
        Pt3D start, cursor;
        int16_t kind;
    };
    const Case cases[] = {
        {"radial from a circle: perpendicular", circle, {2, 0, 0}, {6, 0, 0}, LINE_END_PERPENDICULAR},
        {"along a circle: tangent", circle, {2, 0, 0}, {3, 5, 0}, LINE_END_TANGENT},
        {"along a straight line: free", straight, {0, -5, 0}, {6, -4.5, 0}, LINE_END_FREE},
        {"across a straight line: perpendicular", straight, {0, -5, 0}, {1, 0, 0}, LINE_END_PERPENDICULAR},
        {"within 8 pixels: undecided", circle, {2, 0, 0}, {2.5, 0.25, 0}, LINE_END_ON_CURVE},
        {"beyond a segment's end: its end", segment, {2, 10, 0}, {5, 15, 0}, LINE_END_PERPENDICULAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Drag d = DragFrom(c.curve, c.start, nullptr, c.cursor);
        EXPECT_EQ(d.applied, 1);
        EXPECT_EQ(d.startKind, c.kind);
        EXPECT_EQ(d.e, c.cursor) << "a free end follows the cursor";
    }
    // Where the start went.
    Drag d = DragFrom(circle, {2, 0, 0}, nullptr, {6, 0, 0});
    EXPECT_NEAR(Pt3D_Distance(d.s, Pt3D(2, 0, 0)), 0.0, 1e-9) << "the foot of a radial line";
    d = DragFrom(circle, {2, 0, 0}, nullptr, {3, 5, 0});
    EXPECT_NEAR(d.s.Length(), 2.0, 1e-9);
    EXPECT_LT(TangentMiss({0, 0, 0}, d.s, d.e), 1e-9) << "the line touches the circle";
    EXPECT_LT(Pt3D_Distance(d.s, Pt3D(2, 0, 0)), 1.5) << "the touching point nearer the press";
    d = DragFrom(straight, {0, -5, 0}, nullptr, {1, 0, 0});
    EXPECT_NEAR(Pt3D_Distance(d.s, Pt3D(1, -5, 0)), 0.0, 1e-9);
    d = DragFrom(straight, {0, -5, 0}, nullptr, {6, -4.5, 0});
    EXPECT_EQ(d.s, Pt3D(0, -5, 0)) << "a free start stays where it was placed";
    d = DragFrom(circle, {2, 0, 0}, nullptr, {2.5, 0.25, 0});
    EXPECT_EQ(d.s, Pt3D(2, 0, 0)) << "an undecided start stays";
    d = DragFrom(segment, {2, 10, 0}, nullptr, {5, 15, 0});
    EXPECT_EQ(d.s, Pt3D(4, 10, 0)) << "the foot beyond the end is the end";
    // Only drags and drops move ends.
    d = DragFrom(circle, {2, 0, 0}, nullptr, {6, 0, 0}, INPUT_PHASE_HOVER);
    EXPECT_EQ(d.applied, 0);
}

TEST_F(SmartEnds, TwoCirclesGiveACommonTangentWithinTenPasses) {
    CircleClass* left = Circle({0, 0, 0}, 2);
    CircleClass* right = Circle({10, 0, 0}, 2);
    LineSnapRecord start, end;
    start.point = {0.3, 1.9, 0};
    start.kind = LINE_END_TANGENT;
    start.curve = left;
    end.point = {10.2, 1.95, 0};
    end.kind = LINE_END_TANGENT;
    end.curve = right;
    int16_t x = 0, y = 0;
    gCurView->PointToScreen(end.point, &x, &y);
    int passes = 0;
    ASSERT_TRUE(line_SolveBothEnds(&start, &end, x, y, &passes));
    EXPECT_LE(passes, LINE_SOLVE_PASSES);
    EXPECT_NEAR(start.point.y, 2.0, 1e-3);
    EXPECT_NEAR(end.point.y, 2.0, 1e-3);
    EXPECT_LT(TangentMiss({0, 0, 0}, start.point, end.point), 1e-3);
    EXPECT_LT(TangentMiss({10, 0, 0}, end.point, start.point), 1e-3);

    // With a small aperture the solved end (a crossing tangent touching the
    // right circle's lower side, some 6 pixels from the cursor) lies outside
    // it: the end is released and only the start stays tangent, from the cursor.
    const uint8_t aperture = gSCData->hitRadius;
    gSCData->hitRadius = 2;
    start.point = {0.3, 1.9, 0};
    start.kind = LINE_END_TANGENT;
    end.point = {10, -2, 0};
    end.kind = LINE_END_TANGENT;
    end.curve = right;
    gCurView->PointToScreen(end.point, &x, &y);
    EXPECT_FALSE(line_SolveBothEnds(&start, &end, x, y));
    EXPECT_EQ(end.kind, LINE_END_FREE);
    EXPECT_EQ(end.point, Pt3D(10, -2, 0));
    EXPECT_LT(TangentMiss({0, 0, 0}, start.point, end.point), 1e-9);
    gSCData->hitRadius = aperture;
}

TEST_F(SmartEnds, TheNearestCandidateAndTheFallbackEnd) {
    const Pt3D candidates[3] = {{5, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    Pt3D out;
    line_NearestCandidate(&out, {0, 0, 0}, candidates, 3, nullptr);
    EXPECT_EQ(out, Pt3D(1, 0, 0));
    line_NearestCandidate(&out, {9, 9, 0}, candidates, 1, nullptr);
    EXPECT_EQ(out, Pt3D(5, 0, 0)) << "one candidate is taken whatever its distance";
    LineClass* segment = Line({0, 0, 0}, {4, 0, 0});
    line_NearestCandidate(&out, {1, 3, 0}, candidates, 0, segment);
    EXPECT_EQ(out, Pt3D(0, 0, 0));
    line_NearestCandidate(&out, {3, 3, 0}, candidates, 0, segment);
    EXPECT_EQ(out, Pt3D(4, 0, 0));
}

// The ends end where the cursor on a second curve asks: the end on the same
// curve as the start is free.
TEST_F(SmartEnds, AnEndOnTheStartsOwnCurveIsFree) {
    CircleClass* circle = Circle({0, 0, 0}, 2);
    LineSnapRecord start;
    start.point = {2, 0, 0};
    start.kind = LINE_END_TANGENT;
    start.curve = circle;
    LineSnapRecord end;
    end.point = {0, 2, 0};
    end.kind = LINE_END_ON_CURVE;
    end.curve = circle;
    line_ClassifyEnd(start, &end, end.point);
    EXPECT_EQ(end.kind, LINE_END_FREE);
    EXPECT_EQ(end.curve, nullptr);
}

// A user presses on one circle, drags to the other and releases there: the
// line touches both. The program's own snapping finds the circles under the
// press and the release: the points lie away from the circles' key points
// (quadrants, centres, crossings), where the cursor snaps onto the curve.
TEST_F(SmartEnds, AJournalDrawsALineTangentToTwoCircles) {
    // Circles of radius 10 and 4, 12 apart: their upper common tangent touches
    // them at 60 degrees, at (5, 8.66) and (14, 3.46).
    auto* left = new CircleClass(Pt3D(0, 0, 0), 10);
    auto* right = new CircleClass(Pt3D(12, 0, 0), 4);
    ASSERT_TRUE(ModelList->Append(left));
    ASSERT_TRUE(ModelList->Append(right));
    left->Update();
    right->Update();
    DrawingSession s = Session();
    // Without the grid, which would win over the curves here.
    gSCData->SetSnapFilter(SNAP_GRID, 0, 0);
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Drag({5, 8.625, 0}, {14, 3.5, 0}, 600, 12).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 3u);
    const EntityRow& line = rows[2];
    ASSERT_EQ(line.type, ENT_LINE);
    ASSERT_EQ(line.points.size(), 2u);
    const Pt3D a = line.points[0], b = line.points[1];
    EXPECT_NEAR(a.Length(), 10.0, 1e-6);
    EXPECT_NEAR(Pt3D_Distance(b, Pt3D(12, 0, 0)), 4.0, 1e-6);
    EXPECT_LT(TangentMiss({0, 0, 0}, a, b), 1e-3);
    EXPECT_LT(TangentMiss({12, 0, 0}, b, a), 1e-3);
    EXPECT_NEAR(Pt3D_Distance(a, Pt3D(5, std::sqrt(75.0), 0)), 0.0, 1e-2);
    EXPECT_NEAR(Pt3D_Distance(b, Pt3D(14, std::sqrt(12.0), 0)), 0.0, 1e-2);
}

}  // namespace
}  // namespace torvex::test
