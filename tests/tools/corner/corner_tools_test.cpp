// The corner tools: fillets, chamfers and corner trims on real curves, both
// through the constructions inside one command and through sessions played
// on the "Corner:" and trim palettes (clicks at world points of the fixed
// view, typed values, Control, Undo, Save As) with the saved document read
// back. Messages go to a scripted message box that keeps what it was shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/cad_entities/surfaces/geometry/surf_holders.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/tools/corner/corner.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/sketch_port.h"
#include "modeling/tools/trim/trim_tool.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class ScriptedMessages : public MessagePort {
  public:
    int MessageBox(int, const std::string& text, const std::string&) override {
        shown.push_back(text);
        return 1;
    }
    std::vector<std::string> shown;
};

class CountingBeep : public BeepPort {
  public:
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

// Records what the tools tell the sketch.
class SketchSpy : public SketchConstraintPort {
  public:
    void DeleteConstraints(EntData* curve) override { dropped.push_back(curve); }
    void OnCornerCurve(EntData* first, EntData* second, EntData* arc, int16_t mode) override {
        corners.push_back({first, second, arc, mode});
    }
    struct Corner {
        EntData* first;
        EntData* second;
        EntData* arc;
        int16_t mode;
    };
    std::vector<EntData*> dropped;
    std::vector<Corner> corners;
};

using Segment = std::pair<Pt3D, Pt3D>;

class CornerTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        message_SetPort(&messages_);
        beep_SetPort(&beep_);
        sketch_SetConstraintPort(&sketch_);
        corner_ResetState();
        corner_InitDefaults();
    }
    void TearDown() override {
        sketch_SetConstraintPort(nullptr);
        beep_SetPort(nullptr);
        message_SetPort(nullptr);
        DrawingSessionTest::TearDown();
    }
    static LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        EXPECT_TRUE(ModelList->Append(line));
        line->Update();
        return line;
    }
    static CircleClass* AddArc(const Pt3D& centre, double radius, double from, double to) {
        CircleArcRecord record;
        record.center = centre;
        record.radius = radius;
        record.startAngle = from;
        record.endAngle = to;
        auto* arc = new CircleClass(record);
        EXPECT_TRUE(ModelList->Append(arc));
        arc->Update();
        return arc;
    }
    static std::vector<EntData*> Live(int32_t type) {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr && e->GetEntity()->Flags().DeleteState() == ENT_LIVE &&
                e->GetEntity()->Type() == type)
                out.push_back(e->GetEntity());
        return out;
    }
    // The live lines as segments, ordered by their lower x then lower y.
    static std::vector<Segment> LiveLines() {
        std::vector<Segment> out;
        for (EntData* e : Live(ENT_LINE))
            out.push_back({e->RefPts(0), e->RefPts(1)});
        return out;
    }
    // The saved lines and circles.
    std::vector<EntityRow> SavedOf(int32_t type) const {
        std::vector<EntityRow> out;
        for (const EntityRow& row : Saved())
            if (row.type == type)
                out.push_back(row);
        return out;
    }
    int Shown(uint32_t id) const {
        return static_cast<int>(std::count(messages_.shown.begin(), messages_.shown.end(), IString_Text(id)));
    }
    // Whether some line runs between the two points (either way) within 1e-9.
    static bool HasSegment(const std::vector<Segment>& lines, const Pt3D& a, const Pt3D& b) {
        for (const Segment& s : lines)
            if ((Pt3D_Distance(s.first, a) < 1e-9 && Pt3D_Distance(s.second, b) < 1e-9) ||
                (Pt3D_Distance(s.first, b) < 1e-9 && Pt3D_Distance(s.second, a) < 1e-9))
                return true;
        return false;
    }
    static bool HasSavedSegment(const std::vector<EntityRow>& rows, const Pt3D& a, const Pt3D& b) {
        std::vector<Segment> lines;
        for (const EntityRow& row : rows)
            if (row.points.size() >= 2)
                lines.push_back({row.points[0], row.points[1]});
        return HasSegment(lines, a, b);
    }
    // The angle between the curve's tangent at the foot of p and the arc's
    // tangent at p, |sin|.
    static double TangencyGap(EntData* curve, EntData* arc, const Pt3D& p) {
        Pt3D f1, t1, f2, t2;
        curve_Cast(curve)->ClosestPoint(0, p, &f1, &t1, nullptr);
        curve_Cast(arc)->ClosestPoint(0, p, &f2, &t2, nullptr);
        const double l1 = std::sqrt(t1 * t1), l2 = std::sqrt(t2 * t2);
        const Pt3D c(t1.y * t2.z - t1.z * t2.y, t1.z * t2.x - t1.x * t2.z, t1.x * t2.y - t1.y * t2.x);
        return std::sqrt(c * c) / (l1 * l2) + Pt3D_Distance(f1, f2);
    }

    ScriptedMessages messages_;
    CountingBeep beep_;
    SketchSpy sketch_;
};

const Pt3D kPicks[2] = {{5, 0, 0}, {0, 5, 0}};
const Pt3D kGuide = {2.5, 2.5, 0};

// Two perpendicular lines, radius 1, trim mode: the arc runs tangent from one
// to the other, both lines end at the tangent points, and one Undo brings
// both back whole and takes the arc and the pieces away.
TEST_F(CornerTools, AFilletTrimsBothLinesToTheArcAndOneUndoRestoresThem) {
    LineClass* a = AddLine({0, 0, 0}, {10, 0, 0});
    LineClass* b = AddLine({0, 0, 0}, {0, 10, 0});
    EntData* arc = nullptr;
    ASSERT_TRUE(corner_FilletCommand(616, a, b, 1.0, kGuide, kPicks, CORNER_TRIM, &arc));
    ASSERT_NE(arc, nullptr);
    auto* circle = dynamic_cast<CircleClass*>(arc);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetRadius(), 1.0, 1e-9);
    EXPECT_LT(Pt3D_Distance(circle->GetCenter(), Pt3D(1, 1, 0)), 1e-9);
    const std::vector<Segment> lines = LiveLines();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_TRUE(HasSegment(lines, {1, 0, 0}, {10, 0, 0}));
    EXPECT_TRUE(HasSegment(lines, {0, 1, 0}, {0, 10, 0}));
    ASSERT_EQ(sketch_.corners.size(), 1U);
    EXPECT_EQ(sketch_.corners[0].arc, arc);
    EXPECT_EQ(sketch_.corners[0].mode, CORNER_TRIM);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 1);

    undo_Undo(0);
    EXPECT_EQ(a->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(b->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(Live(ENT_CIRCLE).size(), 0U);
    const std::vector<Segment> back = LiveLines();
    ASSERT_EQ(back.size(), 2U);
    EXPECT_TRUE(HasSegment(back, {0, 0, 0}, {10, 0, 0}));
    EXPECT_TRUE(HasSegment(back, {0, 0, 0}, {0, 10, 0}));
}

// Three lines in a U: the arc touching all three replaces the bottom one, the
// sides are cut back to their tangent points and one undo brings the U back.
// The same line picked twice, or keep mode, replaces nothing.
TEST_F(CornerTools, AThreeCurveFilletOnAUReplacesTheMiddleLine) {
    LineClass* left = AddLine({0, 10, 0}, {0, 0, 0});
    LineClass* bottom = AddLine({0, 0, 0}, {4, 0, 0});
    LineClass* right = AddLine({4, 0, 0}, {4, 10, 0});
    EntData* const twice[3] = {left, bottom, left};
    const Pt3D picks[3] = {{0, 5, 0}, {2, 0, 0}, {4, 5, 0}};
    EntData* arc = nullptr;
    EXPECT_FALSE(corner_Fillet3Command(twice, picks, CORNER_TRIM, &arc));
    EXPECT_EQ(arc, nullptr);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);
    EXPECT_EQ(LiveLines().size(), 3U);

    EntData* const curves[3] = {left, bottom, right};
    // Tangent points with none on a curve in the middle: nothing is cut.
    const Pt3D off[3] = {{0, 2, 0}, {2, 1, 0}, {4, 2, 0}};
    EXPECT_EQ(corner_TrimToFillet3(off, curves), 0);
    EXPECT_EQ(LiveLines().size(), 3U);
    EXPECT_EQ(bottom->Flags().DeleteState(), ENT_LIVE);

    ASSERT_TRUE(corner_Fillet3Command(curves, picks, CORNER_TRIM, &arc));
    auto* circle = dynamic_cast<CircleClass*>(arc);
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetRadius(), 2.0, 1e-7);
    EXPECT_LT(Pt3D_Distance(circle->GetCenter(), Pt3D(2, 2, 0)), 1e-7);
    EXPECT_EQ(bottom->Flags().DeleteState(), ENT_DELETED);
    const std::vector<Segment> lines = LiveLines();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_TRUE(HasSegment(lines, {0, 2, 0}, {0, 10, 0}));
    EXPECT_TRUE(HasSegment(lines, {4, 2, 0}, {4, 10, 0}));
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 1);

    undo_Undo(0);
    EXPECT_EQ(Live(ENT_CIRCLE).size(), 0U);
    const std::vector<Segment> back = LiveLines();
    ASSERT_EQ(back.size(), 3U);
    EXPECT_TRUE(HasSegment(back, {0, 10, 0}, {0, 0, 0}));
    EXPECT_TRUE(HasSegment(back, {0, 0, 0}, {4, 0, 0}));
    EXPECT_TRUE(HasSegment(back, {4, 0, 0}, {4, 10, 0}));

    // Keep mode adds the arc alone.
    ASSERT_TRUE(corner_Fillet3Command(curves, picks, CORNER_KEEP, &arc));
    EXPECT_EQ(LiveLines().size(), 3U);
    EXPECT_EQ(Live(ENT_CIRCLE).size(), 1U);
}

// The three-curve fillet is the arc of the touching circle from the first
// tangent point through the middle one to the last, on the side the curves
// enclose: half the circle in a U, the arc about a triangle's corner, half
// the circle between two parallels cut by a slanted line. The cut curves run
// on from its ends and the middle curve is gone.
TEST_F(CornerTools, AThreeCurveFilletIsTheArcBetweenItsTangentPoints) {
    const double s2 = std::sqrt(2.0);
    struct Case {
        const char* name;
        Segment lines[3];
        Pt3D picks[3];
        Pt3D centre;
        double radius;
        Pt3D touch[3];
        Segment kept[2];
    };
    const Case cases[] = {
        {"a U",
         {{{0, 10, 0}, {0, 0, 0}}, {{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {4, 10, 0}}},
         {{0, 5, 0}, {2, 0, 0}, {4, 5, 0}},
         {2, 2, 0},
         2,
         {{0, 2, 0}, {2, 0, 0}, {4, 2, 0}},
         {{{0, 2, 0}, {0, 10, 0}}, {{4, 2, 0}, {4, 10, 0}}}},
        // The 6-8-10 right triangle: its incircle about (2, 2) touches the
        // hypotenuse at (3.6, 3.2).
        {"a triangle's corner",
         {{{0, 0, 0}, {0, 8, 0}}, {{0, 0, 0}, {6, 0, 0}}, {{6, 0, 0}, {0, 8, 0}}},
         {{0, 4, 0}, {3, 0, 0}, {3, 4, 0}},
         {2, 2, 0},
         2,
         {{0, 2, 0}, {2, 0, 0}, {3.6, 3.2, 0}},
         {{{0, 2, 0}, {0, 8, 0}}, {{3.6, 3.2, 0}, {0, 8, 0}}}},
        {"two parallels and a slanted line",
         {{{-10, 0, 0}, {10, 0, 0}}, {{-2, -2, 0}, {6, 6, 0}}, {{-10, 4, 0}, {10, 4, 0}}},
         {{5, 0, 0}, {3, 3, 0}, {5, 4, 0}},
         {2 + 2 * s2, 2, 0},
         2,
         {{2 + 2 * s2, 0, 0}, {2 + s2, 2 + s2, 0}, {2 + 2 * s2, 4, 0}},
         {{{2 + 2 * s2, 0, 0}, {10, 0, 0}}, {{2 + 2 * s2, 4, 0}, {10, 4, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntData* curves[3];
        for (int i = 0; i < 3; ++i)
            curves[i] = AddLine(c.lines[i].first, c.lines[i].second);
        EntData* arc = nullptr;
        ASSERT_TRUE(corner_Fillet3Command(curves, c.picks, CORNER_TRIM, &arc));
        auto* circle = dynamic_cast<CircleClass*>(arc);
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(circle->GetRadius(), c.radius, 1e-7);
        EXPECT_LT(Pt3D_Distance(circle->GetCenter(), c.centre), 1e-7);
        // The sweep from the first tangent point through the middle one to the last.
        auto turn = [&](const Pt3D& a, const Pt3D& b) {
            const Pt3D u = (a - c.centre) * (1.0 / c.radius), v = (b - c.centre) * (1.0 / c.radius);
            return std::acos(std::clamp(u * v, -1.0, 1.0));
        };
        const double length = c.radius * (turn(c.touch[0], c.touch[1]) + turn(c.touch[1], c.touch[2]));
        EXPECT_NEAR(circle->Length(0.0, 1.0), length, 1e-6);
        Pt3D start, end;
        circle->GetEndPoints(&start, &end);
        EXPECT_LT(Pt3D_Distance(start, c.touch[0]), 1e-7);
        EXPECT_LT(Pt3D_Distance(end, c.touch[2]), 1e-7);
        EXPECT_TRUE(circle->IsOnArc(c.touch[1], nullptr, true));
        EXPECT_EQ(curves[1]->Flags().DeleteState(), ENT_DELETED);
        const std::vector<Segment> lines = LiveLines();
        ASSERT_EQ(lines.size(), 2U);
        for (const Segment& k : c.kept)
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const Segment& l) {
                                        return (Pt3D_Distance(l.first, k.first) < 1e-7 &&
                                                Pt3D_Distance(l.second, k.second) < 1e-7) ||
                                               (Pt3D_Distance(l.first, k.second) < 1e-7 &&
                                                Pt3D_Distance(l.second, k.first) < 1e-7);
                                    }))
                << "the piece from (" << k.first.x << ", " << k.first.y << ")";
        undo_Undo(0);
        for (EntData* e : curves)
            e->Flags().SetDeleteState(ENT_DELETED);
    }
}

// Lines that stop short of their corner, filleted in either order and
// either way round, also when their ends lie farther from the corner than
// the tangent points: the arc takes the short way between them and the
// lines run on to its ends.
TEST_F(CornerTools, AFilletOfLinesShortOfTheirCornerTakesTheShortWay) {
    struct Case {
        const char* name;
        Segment first, second;
        Pt3D picks[2], centre;
        Segment keptFirst, keptSecond;
    };
    const Case cases[] = {
        {"left and up",
         {{-10, 0, 0}, {-0.5, 0, 0}},
         {{0, 0.5, 0}, {0, 10, 0}},
         {{-5, 0, 0}, {0, 5, 0}},
         {-0.5, 0.5, 0},
         {{-10, 0, 0}, {-0.5, 0, 0}},
         {{0, 0.5, 0}, {0, 10, 0}}},
        {"up then left",
         {{0, 0.5, 0}, {0, 10, 0}},
         {{-10, 0, 0}, {-0.5, 0, 0}},
         {{0, 5, 0}, {-5, 0, 0}},
         {-0.5, 0.5, 0},
         {{0, 0.5, 0}, {0, 10, 0}},
         {{-10, 0, 0}, {-0.5, 0, 0}}},
        // Both tangent points lie in the gaps between the line ends and the
        // corner: the lines are run on to the arc.
        {"farther off than the radius",
         {{-10, 0, 0}, {-3, 0, 0}},
         {{0, 3, 0}, {0, 10, 0}},
         {{-5, 0, 0}, {0, 5, 0}},
         {-0.5, 0.5, 0},
         {{-10, 0, 0}, {-0.5, 0, 0}},
         {{0, 0.5, 0}, {0, 10, 0}}},
        {"one farther off, the other through the corner",
         {{-10, 0, 0}, {-3, 0, 0}},
         {{0, -2, 0}, {0, 10, 0}},
         {{-5, 0, 0}, {0, 5, 0}},
         {-0.5, 0.5, 0},
         {{-10, 0, 0}, {-0.5, 0, 0}},
         {{0, 0.5, 0}, {0, 10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (EntData* e : Live(ENT_LINE))
            e->Flags().SetDeleteState(ENT_DELETED);
        for (EntData* e : Live(ENT_CIRCLE))
            e->Flags().SetDeleteState(ENT_DELETED);
        LineClass* a = AddLine(c.first.first, c.first.second);
        LineClass* b = AddLine(c.second.first, c.second.second);
        Pt3D guide;
        Pt3D_Lerp(0.5, c.picks[0], c.picks[1], &guide);
        EntData* arc = nullptr;
        ASSERT_TRUE(corner_FilletCommand(616, a, b, 0.5, guide, c.picks, CORNER_TRIM, &arc));
        auto* circle = dynamic_cast<CircleClass*>(arc);
        ASSERT_NE(circle, nullptr);
        EXPECT_LT(Pt3D_Distance(circle->GetCenter(), c.centre), 1e-9);
        Pt3D mid;
        circle->Evaluate(1, 0.5, &mid, nullptr);
        // The quarter arc's middle lies toward the corner (the origin).
        EXPECT_LT(Pt3D_Distance(mid, Pt3D(0, 0, 0)), Pt3D_Distance(c.centre, Pt3D(0, 0, 0)));
        const std::vector<Segment> lines = LiveLines();
        ASSERT_EQ(lines.size(), 2U);
        EXPECT_TRUE(HasSegment(lines, c.keptFirst.first, c.keptFirst.second));
        EXPECT_TRUE(HasSegment(lines, c.keptSecond.first, c.keptSecond.second));
        // One undo puts the lines back as drawn, the run-on taken back too.
        undo_Undo(0);
        const std::vector<Segment> back = LiveLines();
        ASSERT_EQ(back.size(), 2U);
        EXPECT_TRUE(HasSegment(back, c.first.first, c.first.second));
        EXPECT_TRUE(HasSegment(back, c.second.first, c.second.second));
        EXPECT_TRUE(Live(ENT_CIRCLE).empty());
    }
}

// A trimmed line that feeds a curve-onto-surface projection: its projection
// follows the kept piece, and the fillet arc gets a projection of its own onto
// the same surface with the same direction, face and method. One undo takes
// the copy away and gives the projection its line back.
TEST_F(CornerTools, AFilletedLineThatFeedsAProjectionGivesTheArcItsOwnCopy) {
    LineClass* a = AddLine({0, 0, 0}, {10, 0, 0});
    LineClass* b = AddLine({0, 0, 0}, {0, 10, 0});
    auto* surface = new ASurfClass();
    ASSERT_TRUE(ModelList->Append(surface));
    auto* projection = new ASurfClass();
    projection->SetSubType(SURF_HOLDER_PROJECTION);
    projection->Flags().hiddenState = 1;
    const Pt3D direction[2] = {{0, 0, 0}, {0, 0, -1}};
    projection->AssignPts(direction, 2);
    projection->fields.IntParam2 = 7;
    projection->fields.Param[0] = 2;
    ASSERT_TRUE(ModelList->Append(projection));
    link_Add(a, projection, LINK_ISECT_CRVSURFPROJ, 0, 1);
    link_Add(surface, projection, LINK_ISECT_CRVSURFPROJ, 0, 1);
    const auto inputOf = [](EntData* holder, int n) {
        EntData* input = nullptr;
        return link_FindParent(holder->LinkHead(), LINK_ISECT_CRVSURFPROJ, n, &input) ? input : nullptr;
    };
    const auto projections = [] {
        std::vector<ASurfClass*> out;
        for (EntData* e : Live(ENT_ASURF))
            if (e->IsSubType() == SURF_HOLDER_PROJECTION)
                out.push_back(static_cast<ASurfClass*>(e));
        return out;
    };

    EntData* arc = nullptr;
    ASSERT_TRUE(corner_FilletCommand(616, a, b, 1.0, kGuide, kPicks, CORNER_TRIM, &arc));
    ASSERT_NE(arc, nullptr);
    EntData* kept = inputOf(projection, 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, a);
    EXPECT_TRUE(HasSegment({{kept->RefPts(0), kept->RefPts(1)}}, {1, 0, 0}, {10, 0, 0}));
    EXPECT_EQ(inputOf(projection, 2), surface);
    const std::vector<ASurfClass*> after = projections();
    ASSERT_EQ(after.size(), 2U);
    ASurfClass* copy = after[0] == projection ? after[1] : after[0];
    EXPECT_EQ(inputOf(copy, 1), arc);
    EXPECT_EQ(inputOf(copy, 2), surface);
    EXPECT_EQ(copy->Flags().hiddenState, 1);
    ASSERT_EQ(copy->NumDefPts(), 2);
    EXPECT_LT(Pt3D_Distance(copy->RefPts(1) - copy->RefPts(0), Pt3D(0, 0, -1)), 1e-12);
    EXPECT_EQ(copy->fields.IntParam2, 7);
    EXPECT_EQ(copy->fields.Param[0], 2);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 1);

    undo_Undo(0);
    EXPECT_EQ(projections().size(), 1U);
    EXPECT_EQ(inputOf(projection, 1), a);
    EXPECT_EQ(a->Flags().DeleteState(), ENT_LIVE);
}

// Radius 0: lines that fall short are extended to their corner; crossing
// lines keep the halves that were clicked. Keep mode adds only the arc.
TEST_F(CornerTools, RadiusZeroExtendsOrCutsToTheCornerAndKeepModeAddsOnlyTheArc) {
    struct Case {
        const char* name;
        Segment first, second;
        Pt3D picks[2];
        Segment keptFirst, keptSecond;
    };
    const Case cases[] = {
        {"short of the corner",
         {{1, 0, 0}, {10, 0, 0}},
         {{0, 1, 0}, {0, 10, 0}},
         {{5, 0, 0}, {0, 5, 0}},
         {{0, 0, 0}, {10, 0, 0}},
         {{0, 0, 0}, {0, 10, 0}}},
        {"crossing",
         {{-5, 0, 0}, {10, 0, 0}},
         {{0, -5, 0}, {0, 10, 0}},
         {{5, 0, 0}, {0, -3, 0}},
         {{0, 0, 0}, {10, 0, 0}},
         {{0, -5, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (EntData* e : Live(ENT_LINE))
            e->Flags().SetDeleteState(ENT_DELETED);
        undo_GetCurrent()->Clear();
        LineClass* a = AddLine(c.first.first, c.first.second);
        LineClass* b = AddLine(c.second.first, c.second.second);
        Pt3D guide;
        Pt3D_Lerp(0.5, c.picks[0], c.picks[1], &guide);
        EntData* arc = nullptr;
        ASSERT_TRUE(corner_FilletCommand(632, a, b, 0.0, guide, c.picks, CORNER_TRIM, &arc));
        EXPECT_EQ(arc, nullptr);
        const std::vector<Segment> lines = LiveLines();
        ASSERT_EQ(lines.size(), 2U);
        EXPECT_TRUE(HasSegment(lines, c.keptFirst.first, c.keptFirst.second));
        EXPECT_TRUE(HasSegment(lines, c.keptSecond.first, c.keptSecond.second));
        EXPECT_EQ(undo_GetCurrent()->CountUndo(), 1);
    }

    for (EntData* e : Live(ENT_LINE))
        e->Flags().SetDeleteState(ENT_DELETED);
    LineClass* a = AddLine({0, 0, 0}, {10, 0, 0});
    LineClass* b = AddLine({0, 0, 0}, {0, 10, 0});
    EntData* arc = nullptr;
    ASSERT_TRUE(corner_FilletCommand(616, a, b, 1.0, kGuide, kPicks, CORNER_KEEP, &arc));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(a->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(b->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(LiveLines().size(), 2U);
    EXPECT_EQ(Live(ENT_CIRCLE).size(), 1U);
}

// A line and an arc, and two B-splines: the fillet arc touches both curves
// with tangency within 1e-9 at its ends.
TEST_F(CornerTools, FilletsOfALineAndAnArcAndOfTwoSplinesAreTangent) {
    LineClass* line = AddLine({-10, 0, 0}, {10, 0, 0});
    CircleClass* circle = AddArc({0, 5, 0}, 3, 180, 360);
    // The arc of radius 2 about (-4, 2) touches the line at (-4, 0) and the
    // circle at (-2.4, 3.2).
    const Pt3D picks[2] = {{-6, 0, 0}, {-2.82, 3.97, 0}};
    Pt3D guide;
    Pt3D_Lerp(0.5, picks[0], picks[1], &guide);
    EntData* arc = nullptr;
    ASSERT_TRUE(corner_FilletCommand(616, line, circle, 2.0, guide, picks, CORNER_KEEP, &arc));
    ASSERT_NE(arc, nullptr);
    Pt3D s, e;
    curve_Cast(arc)->Evaluate(1, 0.0, &s, nullptr);
    curve_Cast(arc)->Evaluate(1, 1.0, &e, nullptr);
    const double atLine = std::min(TangencyGap(line, arc, s), TangencyGap(line, arc, e));
    const double atCircle = std::min(TangencyGap(circle, arc, s), TangencyGap(circle, arc, e));
    EXPECT_LT(atLine, 1e-9);
    EXPECT_LT(atCircle, 1e-9);

    // Two cubic B-splines that leave the origin along the axes.
    const std::vector<Pt3D> alongX = {{0, 0, 0}, {3, 0.5, 0}, {6, -0.5, 0}, {10, 0.5, 0}};
    const std::vector<Pt3D> alongY = {{0, 0, 0}, {0.5, 3, 0}, {-0.5, 6, 0}, {0.5, 10, 0}};
    auto* first = new BSplClass(alongX.data(), 4, 3);
    auto* second = new BSplClass(alongY.data(), 4, 3);
    for (BSplClass* spline : {first, second}) {
        ASSERT_TRUE(ModelList->Append(spline));
        spline->Update();
    }
    Pt3D p0, p1;
    first->Evaluate(1, 0.5, &p0, nullptr);
    second->Evaluate(1, 0.5, &p1, nullptr);
    const Pt3D splinePicks[2] = {p0, p1};
    Pt3D_Lerp(0.5, p0, p1, &guide);
    EntData* splineArc = nullptr;
    ASSERT_TRUE(corner_FilletCommand(616, first, second, 1.0, guide, splinePicks, CORNER_KEEP, &splineArc));
    ASSERT_NE(splineArc, nullptr);
    curve_Cast(splineArc)->Evaluate(1, 0.0, &s, nullptr);
    curve_Cast(splineArc)->Evaluate(1, 1.0, &e, nullptr);
    EXPECT_LT(std::min(TangencyGap(first, splineArc, s), TangencyGap(first, splineArc, e)), 1e-9);
    EXPECT_LT(std::min(TangencyGap(second, splineArc, s), TangencyGap(second, splineArc, e)), 1e-9);
}

// An arc in z = 0 and a line half a unit above it: the fillet is made
// between their copies projected into the arc's plane, and the line is cut
// where the plane across the fillet's end meets it, straight above that end.
TEST_F(CornerTools, APairOutOfOnePlaneIsFilletedThroughProjectedCopies) {
    CircleClass* quarter = AddArc({0, 0, 0}, 10, 0, 90);
    LineClass* line = AddLine({0, 0, 0.5}, {12, 12, 0.5});
    const Pt3D picks[2] = {{9.51, 3.09, 0}, {3, 3, 0.5}};
    Pt3D guide;
    Pt3D_Lerp(0.5, picks[0], picks[1], &guide);
    EntData* arc = nullptr;
    ASSERT_TRUE(corner_FilletCommand(616, quarter, line, 1.0, guide, picks, CORNER_TRIM, &arc));
    auto* fillet = dynamic_cast<CircleClass*>(arc);
    ASSERT_NE(fillet, nullptr);
    EXPECT_NEAR(fillet->GetRadius(), 1.0, 1e-9);
    Pt3D ends[2], mid;
    fillet->Evaluate(1, 0.0, &ends[0], nullptr);
    fillet->Evaluate(1, 1.0, &ends[1], nullptr);
    fillet->Evaluate(1, 0.5, &mid, nullptr);
    for (const Pt3D& p : {ends[0], ends[1], mid})
        EXPECT_NEAR(p.z, 0.0, 1e-9);
    // The fillet's centre lies inside the quarter and below the diagonal.
    EXPECT_LT(Pt3D_Distance(fillet->GetCenter(), Pt3D(0, 0, 0)), 9.0 + 1e-9);
    EXPECT_GT(fillet->GetCenter().x, fillet->GetCenter().y);

    const std::vector<EntData*> lines = Live(ENT_LINE);
    std::vector<EntData*> circles = Live(ENT_CIRCLE);
    circles.erase(std::remove(circles.begin(), circles.end(), arc), circles.end());
    ASSERT_EQ(lines.size(), 1U);
    ASSERT_EQ(circles.size(), 1U);
    // Each kept piece ends at one of the fillet's ends: the arc's piece on it,
    // the line's piece above it.
    const auto endsNear = [](EntData* piece, const Pt3D& p) {
        Pt3D s, e;
        curve_Cast(piece)->Evaluate(1, 0.0, &s, nullptr);
        curve_Cast(piece)->Evaluate(1, 1.0, &e, nullptr);
        return std::min(Pt3D_Distance(s, p), Pt3D_Distance(e, p));
    };
    const double lineAt0 = endsNear(lines[0], ends[0] + Pt3D(0, 0, 0.5));
    const double lineAt1 = endsNear(lines[0], ends[1] + Pt3D(0, 0, 0.5));
    const int lineEnd = lineAt0 < lineAt1 ? 0 : 1;
    EXPECT_LT(std::min(lineAt0, lineAt1), 1e-6);
    EXPECT_LT(endsNear(circles[0], ends[1 - lineEnd]), 1e-6);
    // The picked sides stay.
    EXPECT_LT(endsNear(lines[0], {0, 0, 0.5}), 1e-9);
    EXPECT_LT(endsNear(circles[0], {10, 0, 0}), 1e-9);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 1);
}

// Two parallel lines and a pick of one curve twice make nothing and leave
// the history as it was.
TEST_F(CornerTools, ParallelLinesOrOneCurveTwiceMakeNothing) {
    LineClass* a = AddLine({0, 0, 0}, {10, 0, 0});
    LineClass* b = AddLine({0, 3, 0}, {10, 3, 0});
    const Pt3D picks[2] = {{5, 0, 0}, {5, 3, 0}};
    const Pt3D guide(5, 1.5, 0);
    EXPECT_FALSE(corner_ChamferCommand(621, a, b, 0.5, 0.0, guide, picks, CORNER_TRIM, nullptr));
    EXPECT_FALSE(corner_FilletCommand(632, a, b, 0.0, guide, picks, CORNER_TRIM, nullptr));
    EXPECT_FALSE(corner_FilletCommand(616, a, a, 1.0, guide, picks, CORNER_TRIM, nullptr));
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);
    EXPECT_EQ(LiveLines().size(), 2U);
    EXPECT_EQ(a->RefPts(1), Pt3D(10, 0, 0));
}

// Chamfers at a right angle: distance 0.5 alone, with 45 degrees the same,
// with 30 degrees the second point at 0.5 tan 60 from the corner. In trim
// mode both lines end at the chamfer points.
TEST_F(CornerTools, ChamfersByDistanceAndByAngle) {
    struct Case {
        double angle;
        double second;
    };
    const Case cases[] = {{0.0, 0.5}, {45.0, 0.5}, {30.0, 0.5 * std::tan(60.0 * M_PI / 180.0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        for (EntData* e : Live(ENT_LINE))
            e->Flags().SetDeleteState(ENT_DELETED);
        LineClass* a = AddLine({0, 0, 0}, {10, 0, 0});
        LineClass* b = AddLine({0, 0, 0}, {0, 10, 0});
        EntData* line = nullptr;
        ASSERT_TRUE(corner_ChamferCommand(621, a, b, 0.5, c.angle, kGuide, kPicks, CORNER_TRIM, &line));
        ASSERT_NE(line, nullptr);
        const std::vector<Segment> lines = LiveLines();
        EXPECT_TRUE(HasSegment(lines, {0.5, 0, 0}, {0, c.second, 0}));
        EXPECT_TRUE(HasSegment(lines, {0.5, 0, 0}, {10, 0, 0}));
        EXPECT_TRUE(HasSegment(lines, {0, c.second, 0}, {0, 10, 0}));
        EXPECT_EQ(lines.size(), 3U);
    }
    EXPECT_EQ(sketch_.dropped.size(), 6U);
}

// Fillet 2 on two lines by clicks, then a typed 0.25 makes that fillet again,
// trimmed the same way, as the one command on top; one Undo restores the
// lines as they were before the first fillet.
TEST_F(CornerTools, ATypedRadiusRemakesTheLastFilletAndOneUndoRestoresTheLines) {
    AddLine({0, 0, 0}, {10, 0, 0});
    AddLine({0, 0, 0}, {0, 10, 0});
    DrawingSession s = Session();
    s.Palette(CORNER_PALETTE_ID, CORNER_ITEM_FILLET2)
        .Click({5, 0, 0})
        .Click({0, 5, 0})
        .Type(0, "0.25")
        .SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> circles = SavedOf(ENT_CIRCLE);
    ASSERT_EQ(circles.size(), 1U);
    const std::vector<EntityRow> lines = SavedOf(ENT_LINE);
    EXPECT_TRUE(HasSavedSegment(lines, {0.25, 0, 0}, {10, 0, 0}));
    EXPECT_TRUE(HasSavedSegment(lines, {0, 0.25, 0}, {0, 10, 0}));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{IString_Text(611)});

    DrawingSession u = Session();
    u.Undo().SaveAs();
    ASSERT_TRUE(Run(u));
    EXPECT_TRUE(SavedOf(ENT_CIRCLE).empty());
    const std::vector<EntityRow> back = SavedOf(ENT_LINE);
    EXPECT_EQ(back.size(), 2U);
    EXPECT_TRUE(HasSavedSegment(back, {0, 0, 0}, {10, 0, 0}));
    EXPECT_TRUE(HasSavedSegment(back, {0, 0, 0}, {0, 10, 0}));
}

// A radius the corner refuses (words, negative, or one too large for the
// lines) leaves the last fillet where it was, attached to the bar: the next
// good radius makes it again, as the one command on top.
class CornerRefusedRadius : public CornerTools, public ::testing::WithParamInterface<const char*> {};

TEST_P(CornerRefusedRadius, TheNextGoodRadiusRemakesTheFillet) {
    AddLine({0, 0, 0}, {10, 0, 0});
    AddLine({0, 0, 0}, {0, 10, 0});
    DrawingSession s = Session();
    s.Palette(CORNER_PALETTE_ID, CORNER_ITEM_FILLET2)
        .Click({5, 0, 0})
        .Click({0, 5, 0})
        .Type(0, GetParam())
        .Do([] { EXPECT_DOUBLE_EQ(corner_State().filletRadius, 0.5) << "the refused value is not kept"; })
        .Type(0, "2")
        .SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(SavedOf(ENT_CIRCLE).size(), 1U);
    const std::vector<EntityRow> lines = SavedOf(ENT_LINE);
    EXPECT_TRUE(HasSavedSegment(lines, {2, 0, 0}, {10, 0, 0}));
    EXPECT_TRUE(HasSavedSegment(lines, {0, 2, 0}, {0, 10, 0}));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{IString_Text(611)});
}

INSTANTIATE_TEST_SUITE_P(Refused, CornerRefusedRadius, ::testing::Values("abc", "-1", "40"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                             return std::string(p.index == 0   ? "words"
                                                : p.index == 1 ? "negative"
                                                               : "too_large");
                         });

// Control held while picking keeps both lines whole.
TEST_F(CornerTools, ControlHeldKeepsTheCurves) {
    AddLine({0, 0, 0}, {10, 0, 0});
    AddLine({0, 0, 0}, {0, 10, 0});
    DrawingSession s = Session();
    s.Palette(CORNER_PALETTE_ID, CORNER_ITEM_FILLET2)
        .ControlDown()
        .Click({5, 0, 0})
        .Click({0, 5, 0})
        .ControlUp()
        .SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(SavedOf(ENT_CIRCLE).size(), 1U);
    const std::vector<EntityRow> lines = SavedOf(ENT_LINE);
    EXPECT_TRUE(HasSavedSegment(lines, {0, 0, 0}, {10, 0, 0}));
    EXPECT_TRUE(HasSavedSegment(lines, {0, 0, 0}, {0, 10, 0}));
}

// Shift held, a drag across two lines fillets them: the lines are taken in
// the order the drag crossed them and the crossings stand for the clicks. A
// drag that crosses one line makes nothing.
TEST_F(CornerTools, AShiftDragAcrossTwoLinesFilletsThem) {
    struct Case {
        const char* name;
        Pt3D from, to;
        int firstLine;  // 0 the horizontal line, 1 the vertical one
    };
    const Case cases[] = {
        {"across the horizontal line first", {3, -1, 0}, {-1, 3, 0}, 0},
        {"across the vertical line first", {-1, 3, 0}, {3, -1, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (EntData* e : Live(ENT_LINE))
            e->Flags().SetDeleteState(ENT_DELETED);
        for (EntData* e : Live(ENT_CIRCLE))
            e->Flags().SetDeleteState(ENT_DELETED);
        sketch_.corners.clear();
        LineClass* lines[2] = {AddLine({0, 0, 0}, {10, 0, 0}), AddLine({0, 0, 0}, {0, 10, 0})};
        DrawingSession s = Session();
        s.Palette(CORNER_PALETTE_ID, CORNER_ITEM_FILLET2).ShiftDown().Drag(c.from, c.to).ShiftUp().SaveAs();
        ASSERT_TRUE(Run(s));
        const std::vector<EntityRow> arcs = SavedOf(ENT_CIRCLE);
        ASSERT_EQ(arcs.size(), 1U);
        ASSERT_EQ(sketch_.corners.size(), 1U);
        EXPECT_EQ(sketch_.corners[0].first, lines[c.firstLine]);
        EXPECT_EQ(sketch_.corners[0].second, lines[1 - c.firstLine]);
        auto* circle = dynamic_cast<CircleClass*>(sketch_.corners[0].arc);
        ASSERT_NE(circle, nullptr);
        EXPECT_LT(Pt3D_Distance(circle->GetCenter(), Pt3D(0.5, 0.5, 0)), 1e-9);
        const std::vector<EntityRow> saved = SavedOf(ENT_LINE);
        EXPECT_EQ(saved.size(), 2U);
        EXPECT_TRUE(HasSavedSegment(saved, {0.5, 0, 0}, {10, 0, 0}));
        EXPECT_TRUE(HasSavedSegment(saved, {0, 0.5, 0}, {0, 10, 0}));
        // The crossings are the corner's pick points (the drag runs through
        // pixels, so near the straight path's crossings).
        const CornerState& state = corner_State();
        EXPECT_LT(Pt3D_Distance(state.lastPicks[c.firstLine == 0 ? 0 : 1], Pt3D(2, 0, 0)), 0.25);
        EXPECT_LT(Pt3D_Distance(state.lastPicks[c.firstLine == 0 ? 1 : 0], Pt3D(0, 2, 0)), 0.25);
        EXPECT_LT(std::abs(state.lastPicks[c.firstLine == 0 ? 0 : 1].y), 1e-9);
        EXPECT_LT(std::abs(state.lastPicks[c.firstLine == 0 ? 1 : 0].x), 1e-9);
    }

    for (EntData* e : Live(ENT_LINE))
        e->Flags().SetDeleteState(ENT_DELETED);
    for (EntData* e : Live(ENT_CIRCLE))
        e->Flags().SetDeleteState(ENT_DELETED);
    undo_GetCurrent()->Clear();
    AddLine({0, 0, 0}, {10, 0, 0});
    AddLine({0, 0, 0}, {0, 10, 0});
    DrawingSession one = Session();
    one.Palette(CORNER_PALETTE_ID, CORNER_ITEM_FILLET2)
        .ShiftDown()
        .Drag({3, -1, 0}, {3, 1, 0})
        .ShiftUp()
        .SaveAs();
    ASSERT_TRUE(Run(one));
    EXPECT_TRUE(SavedOf(ENT_CIRCLE).empty());
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);

    // The trim palette's Corner Trim takes the drag too: the lines meet.
    for (EntData* e : Live(ENT_LINE))
        e->Flags().SetDeleteState(ENT_DELETED);
    AddLine({1, 20, 0}, {10, 20, 0});
    AddLine({0, 21, 0}, {0, 30, 0});
    DrawingSession trim = Session();
    trim.Palette(TRIM_PALETTE_ID, TRIM_ITEM_CORNER)
        .ShiftDown()
        .Drag({4, 19, 0}, {-1, 24, 0})
        .ShiftUp()
        .SaveAs();
    ASSERT_TRUE(Run(trim));
    const std::vector<EntityRow> met = SavedOf(ENT_LINE);
    EXPECT_TRUE(HasSavedSegment(met, {0, 20, 0}, {10, 20, 0}));
    EXPECT_TRUE(HasSavedSegment(met, {0, 20, 0}, {0, 30, 0}));
}

// Curves in different planes and a grouped curve are refused with their
// messages; nothing changes and no command is left.
TEST_F(CornerTools, RefusedPairsShowTheirMessagesAndChangeNothing) {
    struct Case {
        const char* name;
        Segment second;
        bool grouped;
        uint32_t message;
    };
    const Case cases[] = {
        {"different planes", {{-5, 5, 2}, {5, 5, 3}}, false, CORNER_TEXT_NOT_COPLANAR},
        {"grouped", {{0, 0, 0}, {0, 10, 0}}, true, CORNER_TEXT_IN_GROUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (EntData* e : Live(ENT_LINE))
            e->Flags().SetDeleteState(ENT_DELETED);
        messages_.shown.clear();
        undo_GetCurrent()->Clear();
        AddLine({-10, 0, 0}, {10, 0, 0});
        LineClass* second = AddLine(c.second.first, c.second.second);
        if (c.grouped)
            second->SetGroupDraw(1);
        Pt3D onSecond;
        Pt3D_Lerp(0.7, c.second.first, c.second.second, &onSecond);
        onSecond.z = 0;
        DrawingSession s = Session();
        s.Palette(CORNER_PALETTE_ID, CORNER_ITEM_FILLET2).Click({5, 0, 0}).Click(onSecond).SaveAs();
        ASSERT_TRUE(Run(s));
        EXPECT_EQ(Shown(c.message), 1);
        EXPECT_TRUE(SavedOf(ENT_CIRCLE).empty());
        EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);
    }
}

// A spline that leaves every plane is refused with its message before
// anything is recorded.
TEST_F(CornerTools, ACurveOutOfItsPlaneIsRefused) {
    LineClass* line = AddLine({-10, 0, 0}, {10, 0, 0});
    const std::vector<Pt3D> twisted = {{-10, 5, 0}, {-3, 7, 3}, {3, 5, 3}, {10, 7, 0}};
    auto* spline = new BSplClass(twisted.data(), 4, 3);
    ASSERT_TRUE(ModelList->Append(spline));
    spline->Update();
    EXPECT_EQ(corner_CheckPair(line, spline, nullptr), 0);
    EXPECT_EQ(Shown(CORNER_TEXT_NOT_PLANAR), 1);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);

    // Picked by clicks in the Fillet 2 tool: the same message, nothing made.
    messages_.shown.clear();
    Pt3D onSpline;
    spline->Evaluate(1, 0.5, &onSpline, nullptr);
    onSpline.z = 0;
    DrawingSession s = Session();
    s.Palette(CORNER_PALETTE_ID, CORNER_ITEM_FILLET2).Click({5, 0, 0}).Click(onSpline).SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(Shown(CORNER_TEXT_NOT_PLANAR), 1);
    EXPECT_TRUE(SavedOf(ENT_CIRCLE).empty());
    EXPECT_EQ(SavedOf(ENT_LINE).size(), 1U);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);
}

// Typed values that are words or negative beep and change nothing.
TEST_F(CornerTools, ARadiusTypedAsWordsOrNegativeBeepsAndIsIgnored) {
    struct Case {
        const char* text;
    };
    const Case cases[] = {{"abc"}, {"-1"}, {"1.5x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int before = beep_.beeps;
        EditBarTexts texts;
        texts[0] = c.text;
        corner_OnFillet2Typed(texts, nullptr, 0, 0);
        corner_OnChamferTyped(texts, nullptr, 0, 0);
        EXPECT_EQ(beep_.beeps, before + 2);
        EXPECT_DOUBLE_EQ(corner_State().filletRadius, 0.5);
        EXPECT_DOUBLE_EQ(corner_State().chamferDistance, 0.25);
    }
}

// Chamfer Ang with 0.5 and 30 typed; the trim palette's Corner Trim makes two
// lines that fall short meet.
TEST_F(CornerTools, ChamferAngAndCornerTrimByClicks) {
    AddLine({0, 0, 0}, {10, 0, 0});
    AddLine({0, 0, 0}, {0, 10, 0});
    DrawingSession s = Session();
    s.Palette(CORNER_PALETTE_ID, CORNER_ITEM_CHAMFER_ANGLE)
        .TypeAll({{0, "0.5"}, {1, "30"}})
        .Click({5, 0, 0})
        .Click({0, 5, 0})
        .SaveAs();
    ASSERT_TRUE(Run(s));
    const double second = 0.5 * std::tan(60.0 * M_PI / 180.0);
    EXPECT_TRUE(HasSavedSegment(SavedOf(ENT_LINE), {0.5, 0, 0}, {0, second, 0}));

    for (EntData* e : Live(ENT_LINE))
        e->Flags().SetDeleteState(ENT_DELETED);
    undo_GetCurrent()->Clear();
    AddLine({1, 20, 0}, {10, 20, 0});
    AddLine({0, 21, 0}, {0, 30, 0});
    DrawingSession t = Session();
    t.Palette(TRIM_PALETTE_ID, TRIM_ITEM_CORNER).Click({5, 20, 0}).Click({0, 25, 0}).SaveAs();
    ASSERT_TRUE(Run(t));
    const std::vector<EntityRow> lines = SavedOf(ENT_LINE);
    EXPECT_TRUE(HasSavedSegment(lines, {0, 20, 0}, {10, 20, 0}));
    EXPECT_TRUE(HasSavedSegment(lines, {0, 20, 0}, {0, 30, 0}));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{IString_Text(632)});
}

// Fillet 3 by three clicks on a U: the saved document holds the two cut
// sides and the arc between the tangent points, and the command bears the
// tool's name.
TEST_F(CornerTools, FilletThreeByClicksReplacesTheBottomOfAU) {
    AddLine({0, 10, 0}, {0, 0, 0});
    AddLine({0, 0, 0}, {4, 0, 0});
    AddLine({4, 0, 0}, {4, 10, 0});
    DrawingSession s = Session();
    s.Palette(CORNER_PALETTE_ID, CORNER_ITEM_FILLET3)
        .Click({0, 5, 0})
        .Click({2, 0, 0})
        .Click({4, 5, 0})
        .SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> lines = SavedOf(ENT_LINE);
    EXPECT_EQ(lines.size(), 2U);
    EXPECT_TRUE(HasSavedSegment(lines, {0, 2, 0}, {0, 10, 0}));
    EXPECT_TRUE(HasSavedSegment(lines, {4, 2, 0}, {4, 10, 0}));
    const std::vector<EntityRow> arcs = SavedOf(ENT_CIRCLE);
    ASSERT_EQ(arcs.size(), 1U);
    // The arc through the three tangent points in pick order.
    EXPECT_EQ(arcs[0].subType, CIRCLE_ARC_THREE_POINTS);
    ASSERT_EQ(arcs[0].points.size(), 3U);
    EXPECT_LT(Pt3D_Distance(arcs[0].points[0], Pt3D(0, 2, 0)), 1e-7);
    EXPECT_LT(Pt3D_Distance(arcs[0].points[1], Pt3D(2, 0, 0)), 1e-7);
    EXPECT_LT(Pt3D_Distance(arcs[0].points[2], Pt3D(4, 2, 0)), 1e-7);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{IString_Text(629)});
}

// A millimetre document starts the radius and the distance at 10 mm.
TEST_F(CornerTools, AMillimetreDocumentStartsRadiusAndDistanceAtTenMillimetres) {
    // The angle is the program's: building the palette leaves it as it is.
    corner_State().chamferAngle = 30.0;
    TXT_DisplayPrefs prefs;
    prefs.UnitType = UNIT_MM;
    TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
    corner_InitDefaults();
    TXT_SetDisplayPrefsProvider({});
    EXPECT_NEAR(corner_State().filletRadius, 10 / 25.4, 1e-12);
    EXPECT_NEAR(corner_State().chamferDistance, 10 / 25.4, 1e-12);
    EXPECT_DOUBLE_EQ(corner_State().chamferAngle, 30.0);
    corner_InitDefaults();
    EXPECT_DOUBLE_EQ(corner_State().filletRadius, 0.5);
}

}  // namespace
}  // namespace torvex::test
