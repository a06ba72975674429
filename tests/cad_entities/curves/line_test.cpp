// Lines answer every curve query from their points: evaluation, closest points,
// lengths, breaking, splitting, moving ends, offsets and projections, as tables
// of cases. The segment index is checked against a plain scan.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/line_index.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/math/lines.h"
#include "modeling/ports/solid_port.h"
#include "tests/cad_entities/curves/curve_expect.h"
#include "tests/cad_entities/curves/curve_fakes.h"

namespace torvex::test {
namespace {

// Checks the answers of lines against results worked out by hand, mostly as tables of cases.
// MakeLine sets the subtype before the points and then updates, since the subtype decides how the
// points are read and whether a midpoint is added. PointsOf copies the stored points so that whole
// lines can be compared, and Take collects the pieces of a split so that they are freed. The
// segment index is tested apart from the lines, against a scan of its own.
std::unique_ptr<LineClass> MakeLine(std::vector<Pt3D> pts, uint8_t subType = LINE_PLAIN) {
    auto line = std::make_unique<LineClass>();
    line->SetSubType(subType);
    line->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
    line->Update();
    return line;
}

std::vector<Pt3D> PointsOf(const EntData& e) {
    // Copies all stored points, not just the defining ones: a midpoint line yields three, its
    // midpoint last.
    return std::vector<Pt3D>(e.AccessPts(ENT_PTS_START), e.AccessPts(ENT_PTS_START) + e.AllocatedPts());
}

// The pieces a kelList holds, as lines it now owns.
std::vector<std::unique_ptr<LineClass>> Take(kelList& list) {
    // The list keeps its plain pointers after this, so it must not be used to reach the pieces
    // once the returned vector is gone. The cast is right only for lists that hold nothing but
    // lines.
    std::vector<std::unique_ptr<LineClass>> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out.emplace_back(static_cast<LineClass*>(list.GetAt(i)));
    return out;
}

class LineTest : public CurveFixture {};

TEST_F(LineTest, ClosureAtTheToleranceOfCurves) {
    struct Case {
        double gap;
        bool closed;
    };
    for (const Case& c : {Case{0.0, true}, Case{0.99e-5, true}, Case{1e-5, false}, Case{2e-5, false}}) {
        // The last point lies c.gap from the first. The comparison is strict: a gap of exactly
        // 1e-5 leaves the line open.
        auto line = MakeLine({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {c.gap, 0, 0}});
        EXPECT_EQ(line->IsClosed(), c.closed) << c.gap;
    }
    PointClass point(Pt3D(1, 2, 3));
    EXPECT_TRUE(point.IsClosed());
}

TEST_F(LineTest, EvaluateAtTheEndsAndInside) {
    auto line = MakeLine({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});  // length 4
    struct Case {
        double t;
        Pt3D point;
        Pt3D tangent;
    };
    // The total length is 4, so t = 0.25 is 1 along the first segment and t = 0.75 is 1 up the
    // second. Without the snapping near the ends, t = 0.9995 would give (2, 1.998, 0).
    const Case cases[] = {
        {0.00005, {0, 0, 0}, {1, 0, 0}},  // below 1e-4: the start exactly
        {0.9995, {2, 2, 0}, {0, 1, 0}},   // above 0.999: the end exactly
        {0.25, {1, 0, 0}, {1, 0, 0}},
        {0.75, {2, 1, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Pt3D p, tangent;
        ASSERT_EQ(line->Evaluate(2, c.t, &p, &tangent), 1);
        ExpectNearPt(p, c.point);
        ExpectNearPt(tangent, c.tangent);
    }
    // Inside the line the tangent is given only for mode 2.
    Pt3D p, tangent(7, 7, 7);
    // The tangent starts with a value no case produces, so a write in mode 1 would show.
    line->Evaluate(1, 0.5, &p, &tangent);
    ExpectNearPt(tangent, {7, 7, 7});
}

TEST_F(LineTest, LengthsOfPlainAndSeparateSegments) {
    auto two = MakeLine({{0, 0, 0}, {4, 0, 0}});
    // Half of the length 4, whichever parameter comes first.
    EXPECT_DOUBLE_EQ(two->Length(0.75, 0.25), 2.0);
    EXPECT_DOUBLE_EQ(two->Length(0.25, 0.75), 2.0);
    auto poly = MakeLine({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    // With more than two points the parameters do not shorten the answer: the whole length, 2 + 2,
    // comes back.
    EXPECT_DOUBLE_EQ(poly->Length(0.75, 0.25), 4.0);
    EXPECT_DOUBLE_EQ(poly->TotalLength(), 4.0);
    // The points pair up as 0 to 1 and 5 to 7, giving 1 + 2. The gap from 1 to 5 is not part of
    // the line.
    auto pairs = MakeLine({{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {7, 0, 0}}, LINE_SEGMENTS);
    EXPECT_DOUBLE_EQ(pairs->TotalLength(), 3.0);
    EXPECT_DOUBLE_EQ(pairs->Length(0, 1), 3.0);
    // Separate segments evaluate along their pairs only: a third of the way is
    // the end of the first pair, two thirds the middle of the second.
    Pt3D p;
    // Half of the length 3 is 1.5: the first pair uses 1, and the remaining 0.5 leads from 5 to
    // 5.5.
    pairs->Evaluate(1, 0.5, &p, nullptr);
    ExpectNearPt(p, {5.5, 0, 0});
    pairs->Evaluate(1, 2.0 / 3.0, &p, nullptr);
    ExpectNearPt(p, {6, 0, 0});
}

TEST_F(LineTest, MidpointLineKeepsItsMidpoint) {
    auto line = MakeLine({{0, 0, 0}, {2, 0, 0}}, LINE_MIDPOINT);
    // The update added the midpoint as a third stored point, which is not counted among the
    // definition points.
    ASSERT_EQ(line->AllocatedPts(), 3);
    EXPECT_EQ(line->NumDefPts(), 2);
    ExpectNearPt(line->RefPts(2), {1, 0, 0});
    // The marked start moves; the end follows through the kept midpoint.
    line->SetPointMarks(1, nullptr, 1);
    Matrix3D move;
    move.Translate(-1, 0, 0);
    line->Transform(1, move);
    // The start moves from 0 to -1 and the midpoint stays at 1, so the end becomes 2 * 1 - (-1) =
    // 3.
    ExpectNearPt(line->RefPts(0), {-1, 0, 0});
    ExpectNearPt(line->RefPts(1), {3, 0, 0});
    ExpectNearPt(line->RefPts(2), {1, 0, 0});
    EXPECT_DOUBLE_EQ(line->TotalLength(), 4.0);
}

TEST_F(LineTest, ClosestPointClampsAndTheMinusTenEntry) {
    auto line = MakeLine({{0, 0, 0}, {4, 0, 0}});
    struct Case {
        int16_t mode;
        double entry;
        Pt3D from;
        Pt3D foot;
        double t;
        bool onCurve;
    };
    // On this line of length 4, t is the foot's x divided by 4: 6 gives 1.5 and -2 gives -0.5. A
    // clamped foot takes the t of its end. The answer is false whenever the foot had to be clamped
    // or lies outside the line.
    const Case cases[] = {
        {0, 0.0, {1, 3, 0}, {1, 0, 0}, 0.25, true},
        {0, 0.0, {6, 1, 0}, {4, 0, 0}, 1.0, false},     // clamped onto the end
        {0, 0.0, {-2, 1, 0}, {0, 0, 0}, 0.0, false},    // clamped onto the start
        {1, 0.0, {6, 1, 0}, {6, 0, 0}, 1.5, false},     // on the extension
        {1, 0.0, {-2, 1, 0}, {-2, 0, 0}, -0.5, false},  // before the start: off the curve too
        {0, CURVE_UNCLAMPED, {6, 1, 0}, {6, 0, 0}, 1.5, false},
        {0, 0.7, {6, 1, 0}, {4, 0, 0}, 1.0, false},  // any other entry value is 0
    };
    for (const Case& c : cases) {
        Pt3D foot, tangent;
        // t is read as well as written: its value on entry can ask for an unclamped foot, so it is
        // set afresh for each case.
        double t = c.entry;
        EXPECT_EQ(line->ClosestPoint(c.mode, c.from, &foot, &tangent, &t), c.onCurve);
        ExpectNearPt(foot, c.foot);
        EXPECT_NEAR(t, c.t, 1e-12);
        ExpectNearPt(tangent, {1, 0, 0});
    }
    // Null outputs are allowed.
    EXPECT_TRUE(line->ClosestPoint(0, Pt3D(2, 2, 0), nullptr, nullptr, nullptr));

    // A polyline: t runs along its whole length; near an open end modes other
    // than 0 follow the end segment's line.
    auto poly = MakeLine({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    Pt3D foot, tangent;
    double t = 0;
    EXPECT_TRUE(poly->ClosestPoint(0, Pt3D(3, 1, 0), &foot, &tangent, &t));
    ExpectNearPt(foot, {2, 1, 0});
    // The foot is 2 + 1 = 3 along a total of 4.
    EXPECT_DOUBLE_EQ(t, 0.75);
    t = 0;
    EXPECT_FALSE(poly->ClosestPoint(1, Pt3D(2.5, 3, 0), &foot, &tangent, &t));
    ExpectNearPt(foot, {2, 3, 0});
    // Past the end, t belongs to the end segment alone: the foot is 3 along a segment of length 2.
    // Counted over the whole line it would be 5 / 4.
    EXPECT_DOUBLE_EQ(t, 1.5);
}

TEST_F(LineTest, ParamAtLengthWalksThePoints) {
    auto line = MakeLine({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    struct Case {
        double length;
        Pt3D point;
        double t;
    };
    // A length of 2 falls exactly on the corner. A length of 9 is more than the line has, and
    // gives its end with t = 1 and still the answer 1.
    for (const Case& c : {Case{0.0, {0, 0, 0}, 0.0}, Case{1.0, {1, 0, 0}, 0.25}, Case{3.0, {2, 1, 0}, 0.75},
                          Case{2.0, {2, 0, 0}, 0.5}, Case{9.0, {2, 2, 0}, 1.0}}) {
        Pt3D p, tangent;
        // The start value -1 lies outside the expected results, so a t that was not written cannot
        // pass as 0.
        double t = -1;
        EXPECT_EQ(line->ParamAtLength(c.length, &p, &tangent, &t), 1);
        ExpectNearPt(p, c.point);
        EXPECT_NEAR(t, c.t, 1e-12) << c.length;
    }
}

TEST_F(LineTest, BreakAtMakesTwoModelLinesAndKeepsTheLine) {
    auto line = MakeLine({{0, 0, 0}, {4, 0, 0}});
    line->Pen().SetColor(Color8(1, 2, 3));
    const Pt3D at(1, 1, 0);
    // The given point is off the line, and the pieces meet at its foot (1, 0, 0).
    line->BreakAt(0, 0.25, &at);
    ASSERT_NE(gBreakFirst, nullptr);
    ASSERT_NE(gBreakSecond, nullptr);
    EXPECT_EQ(PointsOf(*gBreakFirst), (std::vector<Pt3D>{{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(PointsOf(*gBreakSecond), (std::vector<Pt3D>{{1, 0, 0}, {4, 0, 0}}));
    EXPECT_EQ(gBreakFirst->Pen().GetColor(), Color8(1, 2, 3));
    EXPECT_EQ(gBreakFirst->OwningList(), &model_);
    // Breaking adds the two pieces but does not shorten the line itself.
    EXPECT_EQ(PointsOf(*line), (std::vector<Pt3D>{{0, 0, 0}, {4, 0, 0}}));
    // This parameter is too close to the end to leave a second piece. Both globals become null, so
    // the pieces of the earlier break cannot be taken for the result.
    line->BreakAt(0, 0.99995, &at);
    EXPECT_EQ(gBreakFirst, nullptr);
    EXPECT_EQ(gBreakSecond, nullptr);

    auto poly = MakeLine({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {4, 2, 0}});
    const Pt3D on(2.1, 1, 0);
    // The point (2.1, 1) has its foot at (2, 1), halfway along the length 6. Corners before the
    // foot go to the first piece, those after it to the second, and the foot goes to both.
    poly->BreakAt(0, 0.5, &on);
    ASSERT_NE(gBreakFirst, nullptr);
    EXPECT_EQ(PointsOf(*gBreakFirst), (std::vector<Pt3D>{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}));
    EXPECT_EQ(PointsOf(*gBreakSecond), (std::vector<Pt3D>{{2, 1, 0}, {2, 2, 0}, {4, 2, 0}}));
}

TEST_F(LineTest, SplitAtOneOrTwoPoints) {
    struct Case {
        std::vector<Pt3D> line;
        std::vector<Pt3D> at;
        std::vector<std::vector<Pt3D>> pieces;
    };
    // One point gives two pieces and two points give three, in the order of the line. A corner
    // stays inside the piece that passes it.
    const Case cases[] = {
        {{{0, 0, 0}, {3, 0, 0}}, {{1, 0, 0}}, {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {3, 0, 0}}}},
        {{{0, 0, 0}, {3, 0, 0}},
         {{1, 0, 0}, {2, 0, 0}},
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {3, 0, 0}}}},
        // A piece shorter than 1e-4 (the split point on point 0) is left out.
        {{{0, 0, 0}, {3, 0, 0}}, {{0, 0, 0}, {2, 0, 0}}, {{{0, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {3, 0, 0}}}},
        {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}},
         {{1, 0, 0}},
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}, {2, 2, 0}}}},
        {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}},
         {{1, 0, 0}, {2, 1, 0}},
         {{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}}, {{2, 1, 0}, {2, 2, 0}}}},
    };
    for (const Case& c : cases) {
        auto line = MakeLine(c.line);
        kelList out;
        line->SplitAt(c.at.data(), static_cast<int>(c.at.size()), &out);
        // The pieces get their owners before the first check, so they are freed even when the
        // assertion below ends the test.
        auto pieces = Take(out);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i)
            EXPECT_EQ(PointsOf(*pieces[i]), c.pieces[i]) << i;
    }
    // Three points split nothing.
    auto line = MakeLine({{0, 0, 0}, {3, 0, 0}});
    const Pt3D three[3] = {{1, 0, 0}, {2, 0, 0}, {2.5, 0, 0}};
    kelList out;
    line->SplitAt(three, 3, &out);
    EXPECT_EQ(out.GetCount(), 0);
}

TEST_F(LineTest, MoveEndTo) {
    struct Case {
        std::vector<Pt3D> line;
        Pt3D to;
        int16_t end;
        std::vector<Pt3D> result;
    };
    // The end number is 1 for the start and 2 for the end. The given point is first dropped onto
    // the line: (6, 1) becomes (6, 0). In the last case the foot (2, 1) is on the second segment,
    // so moving the start there removes the whole first segment.
    const Case cases[] = {
        {{{0, 0, 0}, {4, 0, 0}}, {6, 1, 0}, 2, {{0, 0, 0}, {6, 0, 0}}},
        {{{0, 0, 0}, {4, 0, 0}}, {1, 1, 0}, 1, {{1, 0, 0}, {4, 0, 0}}},
        // A polyline is extended along its end segment, or cut at the foot.
        {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {2, 3, 0}, 2, {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}}},
        {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {2.5, 1, 0}, 2, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}},
        {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {2.5, 1, 0}, 1, {{2, 1, 0}, {2, 2, 0}}},
    };
    for (const Case& c : cases) {
        auto line = MakeLine(c.line);
        EXPECT_EQ(line->MoveEndTo(&c.to, c.end), 1);
        EXPECT_EQ(PointsOf(*line), c.result);
    }
}

TEST_F(LineTest, OffsetModes) {
    const Pt3D up(0, 0, 1);
    auto line = MakeLine({{0, 0, 0}, {4, 0, 0}});
    struct Case {
        int16_t mode;
        double distance;
        Pt3D side;
        double y;
    };
    // The normal is +Z and the line runs along +X, so N x T points to +Y and a positive distance
    // gives a positive y. The 99 in mode 1 must not appear in the result, because the distance is
    // measured from the side point.
    const Case cases[] = {
        {1, 99, {1, 2, 0}, 2},                                   // distance and side from the side point
        {1, 99, {1, -3, 0}, -3},    {3, 1.5, {1, -3, 0}, -1.5},  // side from the point, distance kept
        {3, 1.5, {1, 3, 0}, 1.5},   {0, 1.5, {1, -3, 0}, 1.5},   // other modes: as given (N x T side)
        {0, -1.5, {1, 3, 0}, -1.5}, {1, 5, {2, 0, 0}, 0},        // side point on the curve: distance 0
    };
    for (const Case& c : cases) {
        // Offset returns a new curve that the caller has to delete.
        std::unique_ptr<CurveClass> off(line->Offset(c.mode, c.distance, &up, &c.side));
        ASSERT_NE(off, nullptr);
        EXPECT_EQ(PointsOf(*off), (std::vector<Pt3D>{{0, c.y, 0}, {4, c.y, 0}})) << c.mode << " " << c.side.y;
    }
    // A polyline's corner moves to where the moved segments meet; separate
    // segments move pair by pair.
    auto poly = MakeLine({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    std::unique_ptr<CurveClass> off(poly->Offset(0, 1, &up, nullptr));
    // The first segment moves up to y = 1 and the second, running along +Y, moves left to x = 1;
    // they meet at (1, 1).
    EXPECT_EQ(PointsOf(*off), (std::vector<Pt3D>{{0, 1, 0}, {1, 1, 0}, {1, 2, 0}}));
    auto pairs = MakeLine({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {3, 1, 0}}, LINE_SEGMENTS);
    off.reset(pairs->Offset(0, 1, &up, nullptr));
    // The second pair moves from x = 3 to x = 2. Its ends are not joined to the first pair, as a
    // polyline's would be.
    EXPECT_EQ(PointsOf(*off), (std::vector<Pt3D>{{0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}}));
    EXPECT_EQ(off->IsSubType(LINE_SEGMENTS), LINE_SEGMENTS);
}

TEST_F(LineTest, ProjectToPlane) {
    // The normal has length 2, so the projection must not take it for a unit vector.
    const Pt3D origin(0, 0, 0), normal(0, 0, 2);
    // This line is parallel to the normal, so both ends land on (1, 2, 0) and the result is a
    // point instead of a line without length.
    auto along = MakeLine({{1, 2, 3}, {1, 2, 7}});
    std::unique_ptr<CurveClass> point(along->ProjectToPlane(&origin, &normal, 0));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->Type(), ENT_POINT);
    EXPECT_EQ(PointsOf(*point), (std::vector<Pt3D>{{1, 2, 0}}));

    auto slanted = MakeLine({{0, 0, 1}, {1, 0, 2}, {1, 1, 5}});
    slanted->SetColorRGB(9, 8, 7);
    std::unique_ptr<CurveClass> flat(slanted->ProjectToPlane(&origin, &normal, 0));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->Type(), ENT_LINE);
    EXPECT_EQ(PointsOf(*flat), (std::vector<Pt3D>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    // The colour set on the source goes over to the projected line.
    EXPECT_EQ(flat->Pen().GetColor(), Color8(9, 8, 7));

    // A point projects itself, neither updated nor in the model.
    PointClass p(Pt3D(4, 5, 6));
    std::unique_ptr<CurveClass> q(p.ProjectToPlane(&origin, &normal, 0));
    EXPECT_EQ(PointsOf(*q), (std::vector<Pt3D>{{4, 5, 0}}));
    EXPECT_EQ(q->OwningList(), nullptr);
}

TEST_F(LineTest, RemoveDuplicatePointsAndReverse) {
    // The first two points are 5e-7 apart and count as one, and the last two are equal. The
    // earlier point of a pair is the one that stays.
    auto line = MakeLine({{0, 0, 0}, {0, 0, 0.0000005}, {1, 0, 0}, {1, 0, 0}});
    line->RemoveDuplicatePoints();
    EXPECT_EQ(PointsOf(*line), (std::vector<Pt3D>{{0, 0, 0}, {1, 0, 0}}));

    auto poly = MakeLine({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    const std::vector<Pt3D> before = PointsOf(*poly);
    poly->Reverse(0);
    EXPECT_EQ(PointsOf(*poly), (std::vector<Pt3D>{{2, 2, 0}, {2, 0, 0}, {0, 0, 0}}));
    poly->Reverse();
    EXPECT_EQ(PointsOf(*poly), before);
}

TEST_F(LineTest, CloneTransformsPointsWithANewId) {
    auto line = MakeLine({{0, 0, 0}, {2, 0, 0}}, LINE_MIDPOINT);
    Matrix3D move;
    move.Translate(0, 1, 0);
    // The caller owns the copy. The stored midpoint is transformed with the two ends, and the copy
    // gets an id of its own.
    std::unique_ptr<EntData> copy(line->Clone(move));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetId(), line->GetId());
    EXPECT_EQ(PointsOf(*copy), (std::vector<Pt3D>{{0, 1, 0}, {2, 1, 0}, {1, 1, 0}}));
}

TEST_F(LineTest, AnglesAndLengthsInTheWorkPlane) {
    auto line = MakeLine({{1, 1, 0}, {3, 1, 0}});
    EXPECT_NEAR(line->GetAngle(), 0.0, 1e-9);
    line->SetAngle(90);
    // The line turns about its start: its length 2 at 90 degrees puts the end at (1, 1 + 2).
    // Setting the length to 5 then keeps that direction and the start, giving (1, 6).
    ExpectNearPt(line->RefPts(1), {1, 3, 0});
    line->SetLength(5);
    ExpectNearPt(line->RefPts(1), {1, 6, 0});
    EXPECT_NEAR(line->GetAngle(), 90.0, 1e-9);
    // A midpoint line turns and stretches about its midpoint.
    auto mid = MakeLine({{-1, 0, 0}, {1, 0, 0}}, LINE_MIDPOINT);
    mid->SetAngle(90);
    ExpectNearPt(mid->RefPts(0), {0, -1, 0});
    ExpectNearPt(mid->RefPts(1), {0, 1, 0});
    mid->SetLength(4);
    // Half of the new length 4 goes to either side of the midpoint, which stays at the origin.
    ExpectNearPt(mid->RefPts(0), {0, -2, 0});
    ExpectNearPt(mid->RefPts(1), {0, 2, 0});
}

TEST_F(LineTest, TrimArrowsFollowTheirDirection) {
    // Stands in for the curve services and the solid port at once and records the directions it is
    // asked to draw. It installs itself as the port when made and removes itself when destroyed,
    // so the port does not point at a dead object after the test.
    struct Arrows : CurveServices, SolidPort {
        Arrows() { solid_SetPort(this); }
        ~Arrows() override { solid_SetPort(nullptr); }
        std::vector<Pt3D> directions;
        void solid_DrawTrimArrows(CurveClass&, const Pt3D& d) override { directions.push_back(d); }
    } arrows;
    CurveServicesScope scope(&arrows);
    auto line = MakeLine({{0, 0, 0}, {1, 0, 0}});
    const Pt3D down(0, 0, -1);
    line->SetTrimArrows(1, &down);
    line->Draw(1);
    ASSERT_EQ(arrows.directions.size(), 1u);
    ExpectNearPt(arrows.directions[0], down);
    // Without a direction the view's viewing direction is taken; without a view
    // the earlier one stays.
    line->SetTrimArrows(1, nullptr);
    ExpectNearPt(*line->TrimDirection(), down);
    draw.haveViewDirection = true;
    draw.viewDirection = Pt3D(1, 0, 0);
    line->SetTrimArrows(1, nullptr);
    ExpectNearPt(*line->TrimDirection(), {1, 0, 0});
    line->SetTrimArrows(0, nullptr);
    EXPECT_EQ(line->TrimDirection(), nullptr);
    line->Draw(1);
    // With the arrows switched off, drawing again adds no direction to the one recorded earlier.
    EXPECT_EQ(arrows.directions.size(), 1u);
}

// The segment index answers what a scan over every segment answers.
TEST(LineSegmentIndexTest, AgreesWithAScan) {
    // The fixed seed gives the same points and queries in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(-1.0, 1.0);
    std::vector<Pt3D> pts{{0, 0, 0}};
    // A random walk: consecutive points stay close together, as on a real polyline, while the path
    // can cross and come near itself.
    for (int i = 1; i < 700; ++i)
        pts.push_back(pts.back() + Pt3D(step(random), step(random), 0.2 * step(random)));
    const LineSegmentIndex index(pts.data(), static_cast<int32_t>(pts.size()), LINE_PLAIN, 0);
    for (int q = 0; q < 300; ++q) {
        const Pt3D p(10 * step(random), 10 * step(random), step(random));
        for (bool inRange : {false, true}) {
            int best = -1;
            double bestDistance = 1e12;
            for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i) {
                Pt3D foot;
                // t outside 0 to 1 means that the foot is beyond an end of the segment. With
                // inRange such a segment is passed over; otherwise its nearer end point takes the
                // place of the foot.
                double t = Pt3D_ProjectOnSegment(p, pts[i], pts[i + 1], &foot);
                if (t < 0 || t > 1) {
                    if (inRange)
                        continue;
                    foot = t < 0 ? pts[i] : pts[i + 1];
                }
                const double d = Pt3D_Distance(p, foot);
                // The strict comparison keeps the first of equally near segments. Two neighbours
                // tie whenever their shared point is the nearest, so the index has to settle on
                // the lower number too.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            const LineSegmentIndex::Nearest near = index.FindNearest(p, inRange, false, 1e12);
            // When inRange leaves no candidate, best is still -1 and the distance still the limit
            // 1e12, and the index must answer the same.
            EXPECT_EQ(near.segment, best);
            EXPECT_NEAR(near.distance, bestDistance, 1e-12);
        }
    }
}

// A query after the points changed sees the new points.
TEST_F(LineTest, QueriesFollowChangedPoints) {
    std::vector<Pt3D> pts;
    for (int i = 0; i < 50; ++i)
        pts.emplace_back(i, 0, 0);
    auto line = MakeLine(pts);
    EXPECT_DOUBLE_EQ(line->TotalLength(), 49.0);
    line->SetPts(49, 48, 3, 0);
    // The end moves from (49, 0) to (48, 3), so the last segment grows from 1 to 3 and the length
    // from 49 to 51.
    EXPECT_DOUBLE_EQ(line->TotalLength(), 51.0);
    // This writes straight into the points without a setter, after a length has already been
    // answered. The first segment grows from 1 to 2, and the next query must see it.
    line->AccessPts(ENT_PTS_START)[0].Set(-1, 0, 0);
    EXPECT_DOUBLE_EQ(line->TotalLength(), 52.0);
}

}  // namespace
}  // namespace torvex::test
