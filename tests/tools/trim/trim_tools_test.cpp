// The trim palette's tools in the running program (Qt offscreen), driven as a
// user drives them: boundaries selected first, the palette's item pressed,
// clicks at world points of the fixed view, Control held, Undo, Save As; the
// saved document read back. Questions and messages go to a scripted message
// box that answers as the test says and keeps what it was shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/ports/beep_port.h"
#include "modeling/ports/message_port.h"
#include "modeling/selection/pick_request.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/sketch_port.h"
#include "modeling/tools/trim/divide_break.h"
#include "modeling/tools/trim/join_tool.h"
#include "modeling/tools/trim/trim_compute.h"
#include "modeling/tools/trim/trim_index.h"
#include "modeling/tools/trim/trim_state.h"
#include "modeling/tools/trim/trim_tool.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class ScriptedMessages : public MessagePort {
  public:
    int MessageBox(int kind, const std::string& text, const std::string&) override {
        shown.push_back(text);
        if (kind != 2)
            return 1;
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes ? 1 : 0;
    }
    std::vector<std::string> shown;
    std::deque<bool> answers;
};

class CountingBeep : public BeepPort {
  public:
    void win_Beep() override { ++beeps; }
    int beeps = 0;
};

class ConstraintSpy : public SketchConstraintPort {
  public:
    void DeleteConstraints(EntData* curve) override { deleted.push_back(curve); }
    std::vector<EntData*> deleted;
};

using Segment = std::pair<Pt3D, Pt3D>;

class TrimTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        message_SetPort(&messages_);
        beep_SetPort(&beep_);
        sketch_SetConstraintPort(&constraints_);
        trim_ResetState();
        ASSERT_NE(PaletteExists(), false);
    }
    void TearDown() override {
        sketch_SetConstraintPort(nullptr);
        beep_SetPort(nullptr);
        message_SetPort(nullptr);
        DrawingSessionTest::TearDown();
    }
    static bool PaletteExists() {
        PopUpClass* palette = nullptr;
        return popup_FindById(TRIM_PALETTE_ID, &palette);
    }
    static LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(&a, &b);
        EXPECT_TRUE(ModelList->Append(line));
        line->Update();
        return line;
    }
    static LineClass* AddPolyline(std::vector<Pt3D> points) {
        auto* line = new LineClass(points.data(), static_cast<int>(points.size()));
        EXPECT_TRUE(ModelList->Append(line));
        line->Update();
        return line;
    }
    static CircleClass* AddArc(const Pt3D& centre, double radius, double from, double to) {
        CircleClass* arc = nullptr;
        if (to - from >= 360.0) {
            arc = new CircleClass(centre, radius);
        } else {
            CircleArcRecord record;
            record.center = centre;
            record.radius = radius;
            record.startAngle = from;
            record.endAngle = to;
            arc = new CircleClass(record);
        }
        EXPECT_TRUE(ModelList->Append(arc));
        arc->Update();
        return arc;
    }
    // Vertical boundary lines at the x values, selected.
    static std::vector<LineClass*> Boundaries(std::initializer_list<double> xs) {
        std::vector<LineClass*> out;
        for (double x : xs) {
            LineClass* b = AddLine({x, -5, 0}, {x, 5, 0});
            selection_Port().Select(b, false, 1, true);
            out.push_back(b);
        }
        return out;
    }
    // The saved lines that lie on the x axis, by their start's x.
    std::vector<Segment> AxisLines() const {
        std::vector<Segment> out;
        for (const EntityRow& row : Saved())
            if (row.type == ENT_LINE && row.points.size() >= 2 && row.points[0].y == 0 &&
                row.points[1].y == 0)
                out.push_back({row.points[0], row.points[1]});
        std::sort(out.begin(), out.end(), [](const Segment& a, const Segment& b) {
            return std::min(a.first.x, a.second.x) < std::min(b.first.x, b.second.x);
        });
        return out;
    }
    static void ExpectSegments(const std::vector<Segment>& got, const std::vector<Segment>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first.x, want[i].first.x, 1e-9) << i;
            EXPECT_NEAR(got[i].first.y, want[i].first.y, 1e-9) << i;
            EXPECT_NEAR(got[i].second.x, want[i].second.x, 1e-9) << i;
            EXPECT_NEAR(got[i].second.y, want[i].second.y, 1e-9) << i;
        }
    }
    static std::vector<EntData*> Live(int32_t type) {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            if (e->GetEntity() != nullptr && e->GetEntity()->Flags().DeleteState() == ENT_LIVE &&
                e->GetEntity()->Type() == type)
                out.push_back(e->GetEntity());
        return out;
    }
    int Shown(uint32_t id) const {
        return static_cast<int>(std::count(messages_.shown.begin(), messages_.shown.end(), IString_Text(id)));
    }

    ScriptedMessages messages_;
    CountingBeep beep_;
    ConstraintSpy constraints_;
};

// A line from (0, 0) to (10, 0) across boundaries at x = 3 and 7, clicked at
// x: Simple Trim and Relimit Trim in one pass and one "Trim" command each.
TEST_F(TrimTools, SimpleAndRelimitTrimOfALineBetweenAndBeyondItsBoundaries) {
    struct Case {
        const char* name;
        int16_t item;
        double x;
        std::vector<Segment> kept;
    };
    const Case cases[] = {
        {"simple between", TRIM_ITEM_SIMPLE, 5, {{{0, 0, 0}, {3, 0, 0}}, {{7, 0, 0}, {10, 0, 0}}}},
        {"simple beyond", TRIM_ITEM_SIMPLE, 9, {{{0, 0, 0}, {7, 0, 0}}}},
        {"relimit between", TRIM_ITEM_RELIMIT, 5, {{{3, 0, 0}, {7, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        undo_GetCurrent()->Clear();
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            e->GetEntity()->Flags().SetDeleteState(ENT_DELETED);
        selection_Port().DeselectAll(true);
        AddLine({0, 0, 0}, {10, 0, 0});
        Boundaries({3, 7});
        DrawingSession s = Session();
        s.Palette(TRIM_PALETTE_ID, c.item).Click({c.x, 0, 0}).SaveAs();
        ASSERT_TRUE(Run(s));
        ExpectSegments(AxisLines(), c.kept);
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Trim"});
    }
}

// Relimit stretches a two-point line exactly to boundaries beyond its ends.
TEST_F(TrimTools, RelimitLengthensALineToBoundariesBeyondItsEnds) {
    struct Case {
        const char* name;
        std::vector<double> xs;
        Segment kept;
    };
    const Case cases[] = {
        {"beyond the end", {7}, {{0, 0, 0}, {7, 0, 0}}},
        {"beyond both ends", {-2, 7}, {{-2, 0, 0}, {7, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        undo_GetCurrent()->Clear();
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
            e->GetEntity()->Flags().SetDeleteState(ENT_DELETED);
        selection_Port().DeselectAll(true);
        AddLine({0, 0, 0}, {5, 0, 0});
        for (double x : c.xs)
            Boundaries({x});
        DrawingSession s = Session();
        s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_RELIMIT).Click({2, 0, 0}).SaveAs();
        ASSERT_TRUE(Run(s));
        ExpectSegments(AxisLines(), {c.kept});
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Trim"});
    }
}

// Undo gives back the original line exactly; a Relimit pass that finds no
// boundary stretches nothing for good and leaves no step.
TEST_F(TrimTools, UndoRestoresTheLineAndAFruitlessRelimitLeavesNoStep) {
    LineClass* line = AddLine({0, 0, 0}, {10, 0, 0});
    Boundaries({3, 7});
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_SIMPLE).Click({5, 0, 0}).Undo().SaveAs();
    ASSERT_TRUE(Run(s));
    ExpectSegments(AxisLines(), {{{0, 0, 0}, {10, 0, 0}}});
    EXPECT_EQ(line->Flags().DeleteState(), ENT_LIVE);

    LineClass* lonely = AddLine({0, 20, 0}, {10, 20, 0});
    DrawingSession r = Session();
    r.Palette(TRIM_PALETTE_ID, TRIM_ITEM_RELIMIT).Click({4, 20, 0}).SaveAs();
    ASSERT_TRUE(Run(r));
    EXPECT_EQ(lonely->RefPts(0), Pt3D(0, 20, 0));
    EXPECT_EQ(lonely->RefPts(1), Pt3D(10, 20, 0));
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);
}

// Control held during a Simple Trim pass makes it a Relimit pass.
TEST_F(TrimTools, ControlSwapsSimpleAndRelimit) {
    AddLine({0, 0, 0}, {10, 0, 0});
    Boundaries({3, 7});
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_SIMPLE).ControlDown().Click({5, 0, 0}).ControlUp().SaveAs();
    ASSERT_TRUE(Run(s));
    ExpectSegments(AxisLines(), {{{3, 0, 0}, {7, 0, 0}}});

    undo_GetCurrent()->Clear();
    AddLine({0, 0, 0}, {10, 0, 0});
    DrawingSession r = Session();
    r.Palette(TRIM_PALETTE_ID, TRIM_ITEM_RELIMIT).ControlDown().Click({5, 0, 0}).ControlUp().SaveAs();
    ASSERT_TRUE(Run(r));
    // The middle piece [3, 7] from before stays; the new line loses its middle.
    ExpectSegments(AxisLines(), {{{0, 0, 0}, {3, 0, 0}}, {{3, 0, 0}, {7, 0, 0}}, {{7, 0, 0}, {10, 0, 0}}});
}

// Segment: three pieces in the line's colour; with Control, the default
// pen's. Three cuts on a line are more than its split takes: 405, no change.
TEST_F(TrimTools, SegmentCutsIntoPiecesAndRefusesMoreCutsThanTheSplitTakes) {
    globals->DefaultPen.SetColor(Color8(0, 200, 0));
    LineClass* line = AddLine({0, 0, 0}, {10, 0, 0});
    line->Pen().SetColor(Color8(200, 0, 0));
    Boundaries({3, 7});
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_SEGMENT).Click({5, 0, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    ExpectSegments(AxisLines(), {{{0, 0, 0}, {3, 0, 0}}, {{3, 0, 0}, {7, 0, 0}}, {{7, 0, 0}, {10, 0, 0}}});
    for (const EntityRow& row : Saved())
        if (row.points[0].y == 0 && row.points[1].y == 0) {
            EXPECT_EQ(row.colour, Color8(200, 0, 0));
        }

    undo_GetCurrent()->Clear();
    AddLine({0, 3, 0}, {10, 3, 0})->Pen().SetColor(Color8(200, 0, 0));
    DrawingSession c = Session();
    c.Palette(TRIM_PALETTE_ID, TRIM_ITEM_SEGMENT).ControlDown().Click({5, 3, 0}).ControlUp().SaveAs();
    ASSERT_TRUE(Run(c));
    int green = 0;
    for (const EntityRow& row : Saved())
        if (row.type == ENT_LINE && row.points[0].y == 3 && row.points[1].y == 3) {
            EXPECT_EQ(row.colour, Color8(0, 200, 0));
            ++green;
        }
    EXPECT_EQ(green, 3);

    undo_GetCurrent()->Clear();
    LineClass* three = AddLine({0, -3, 0}, {20, -3, 0});
    Boundaries({15});
    DrawingSession t = Session();
    t.Palette(TRIM_PALETTE_ID, TRIM_ITEM_SEGMENT).Click({10, -3, 0}).SaveAs();
    ASSERT_TRUE(Run(t));
    EXPECT_EQ(Shown(TRIM_TEXT_NO_PIECE), 1);
    EXPECT_EQ(three->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);
}

// No crossing: the question 3257; yes deletes the curve in one step, no
// leaves the history as it was.
TEST_F(TrimTools, NoCrossingOffersToDeleteTheCurve) {
    Boundaries({3});
    LineClass* kept = AddLine({10, 0, 0}, {20, 0, 0});
    LineClass* gone = AddLine({10, 4, 0}, {20, 4, 0});
    messages_.answers = {false, true};
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_SIMPLE).Click({15, 0, 0}).Do([this] {
        EXPECT_EQ(undo_GetCurrent()->CountUndo(), 0);
    });
    s.Click({15, 4, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(Shown(TRIM_TEXT_ASK_DELETE), 2);
    EXPECT_EQ(kept->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(gone->Flags().DeleteState(), ENT_DELETED);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Trim"});
    EXPECT_EQ(constraints_.deleted, std::vector<EntData*>{gone});
}

// A full circle crossed twice by one boundary loses the arc clicked.
TEST_F(TrimTools, ACircleCrossedTwiceLosesTheClickedArc) {
    AddArc({0, 0, 0}, 5, 0, 360);
    LineClass* b = AddLine({-10, 0, 0}, {10, 0, 0});
    selection_Port().Select(b, false, 1, true);
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_SIMPLE).Click({0, 5, 0});
    ASSERT_TRUE(Run(s));
    const std::vector<EntData*> arcs = Live(ENT_CIRCLE);
    ASSERT_EQ(arcs.size(), 1u);
    auto* arc = static_cast<CircleClass*>(arcs[0]);
    Pt3D mid;
    arc->Evaluate(1, 0.5, &mid, nullptr);
    EXPECT_NEAR(mid.x, 0.0, 1e-9);
    EXPECT_NEAR(mid.y, -5.0, 1e-9);
}

// Relimit of an arc whose boundary meets only its full circle: the nearer
// end moves onto the crossing nearest the click; nothing is cut.
TEST_F(TrimTools, RelimitMovesAnArcsNearerEndOntoItsFullCircleCrossing) {
    CircleClass* arc = AddArc({0, 0, 0}, 5, 0, 90);
    LineClass* b = AddLine({-10, -3, 0}, {10, -3, 0});
    selection_Port().Select(b, false, 1, true);
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_RELIMIT).Click({5, 0, 0});
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(Live(ENT_CIRCLE), std::vector<EntData*>{arc});
    Pt3D start, end;
    arc->Evaluate(1, 0.0, &start, nullptr);
    arc->Evaluate(1, 1.0, &end, nullptr);
    EXPECT_NEAR(start.x, 4.0, 1e-9);
    EXPECT_NEAR(start.y, -3.0, 1e-9);
    EXPECT_NEAR(end.x, 0.0, 1e-9);
    EXPECT_NEAR(end.y, 5.0, 1e-9);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Trim"});
}

// Links: a dependent moves to the kept piece after question 403; Segment
// removes the links after question 401; a constraint dependent asks nothing.
TEST_F(TrimTools, LinksFollowTheKeptPiece) {
    LineClass* line = AddLine({0, 0, 0}, {10, 0, 0});
    LineClass* dependent = AddLine({0, 20, 0}, {1, 20, 0});
    link_Add(line, dependent, LINK_DATA, 0, LINK_STATE_NORMAL);
    Boundaries({3, 7});
    messages_.answers = {true};
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_RELIMIT).Click({5, 0, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(Shown(TRIM_TEXT_ASK_LINKS), 1);
    EntData* parent = nullptr;
    ASSERT_TRUE(link_FindParent(dependent->LinkHead(), LINK_ALL, 1, &parent));
    ASSERT_NE(parent, nullptr);
    EXPECT_NE(parent, line);
    EXPECT_NEAR(parent->RefPts(0).x, 3.0, 1e-9);
    EXPECT_NEAR(parent->RefPts(1).x, 7.0, 1e-9);
    // Undo gives the link back to the line.
    DrawingSession u = Session();
    u.Undo();
    ASSERT_TRUE(Run(u));
    ASSERT_TRUE(link_FindParent(dependent->LinkHead(), LINK_ALL, 1, &parent));
    EXPECT_EQ(parent, line);

    LineClass* segmented = AddLine({0, 3, 0}, {10, 3, 0});
    link_Add(segmented, dependent, LINK_DATA, 0, LINK_STATE_NORMAL);
    messages_.answers = {true};
    DrawingSession g = Session();
    g.Palette(TRIM_PALETTE_ID, TRIM_ITEM_SEGMENT).Click({5, 3, 0});
    ASSERT_TRUE(Run(g));
    EXPECT_EQ(Shown(TRIM_TEXT_ASK_SEGMENT_LINKS), 1);
    EXPECT_EQ(segmented->Flags().DeleteState(), ENT_DELETED);
    for (EntData* e : Live(ENT_LINE))
        if (e->RefPts(0).y == 3) {
            EXPECT_EQ(e->LinkHead(), nullptr);
        }
}

// The join tolerance follows the document's unit when the palette is built.
TEST_F(TrimTools, TheJoinToleranceFollowsTheDocumentUnit) {
    struct Case {
        int16_t unit;
        double inches;
    };
    for (const Case& c : {Case{UNIT_MM, 0.01 / 25.4}, Case{UNIT_CM, 0.001 / 2.54}, Case{UNIT_INCH, 0.001},
                          Case{UNIT_FOOT, 0.001}}) {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = c.unit;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
        trim_ResetState();
        trim_SetJoinToleranceForUnits();
        EXPECT_NEAR(trim_State().joinTolerance, c.inches, 1e-15) << c.unit;
    }
    TXT_SetDisplayPrefsProvider(nullptr);
}

// Divide: a line of length 10 in 4 pieces of 2.5 with marks at 2.5, 5, 7.5
// and 10, one "Divide" command; typed counts.
TEST_F(TrimTools, DivideCutsIntoEqualPiecesInOneCommand) {
    LineClass* line = AddLine({0, 0, 0}, {10, 0, 0});
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_DIVIDE).Click({4, 0, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    ExpectSegments(AxisLines(), {{{0, 0, 0}, {2.5, 0, 0}},
                                 {{2.5, 0, 0}, {5, 0, 0}},
                                 {{5, 0, 0}, {7.5, 0, 0}},
                                 {{7.5, 0, 0}, {10, 0, 0}}});
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Divide"});
    const std::vector<Pt3D>& marks = divide_LastMarks();
    ASSERT_EQ(marks.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(marks[static_cast<std::size_t>(i)].x, 2.5 * (i + 1), 1e-9);
    EXPECT_EQ(line->Flags().DeleteState(), ENT_DELETED);

    divide_ParseCount("2.9");
    EXPECT_EQ(trim_State().divisionCount, 2);
    divide_ParseCount("0.5");
    EXPECT_EQ(trim_State().divisionCount, 2);
    EXPECT_EQ(beep_.beeps, 1);
    divide_ParseCount("1e9");
    EXPECT_EQ(trim_State().divisionCount, 32767);
}

// Divide into 150 keeps 100 marks; a count of 1 changes nothing and leaves no step.
TEST_F(TrimTools, DivideKeepsAHundredMarksAndACountOfOneChangesNothing) {
    LineClass* line = AddLine({0, 0, 0}, {150, 0, 0});
    UndoList* history = undo_GetCurrent();
    history->InitList("Divide", 1);
    ASSERT_TRUE(divide_Curve(line, 150));
    history->CloseList();
    EXPECT_EQ(divide_LastMarks().size(), static_cast<std::size_t>(DIVIDE_MAX_MARKS));
    EXPECT_EQ(Live(ENT_LINE).size(), 150u);

    LineClass* other = AddLine({0, 5, 0}, {10, 5, 0});
    trim_State().divisionCount = 1;
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_DIVIDE).Click({4, 5, 0});
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(other->Flags().DeleteState(), ENT_LIVE);
    EXPECT_EQ(history->CountUndo(), 1);
}

// Break Location: a full circle becomes two arcs meeting at the click and at
// its seam; an arc two pieces at the point nearest the click.
TEST_F(TrimTools, BreakLocationCutsCirclesAndArcsInTwo) {
    // Subtype 2 with its point on the circle at the bottom: the seam of the break.
    auto* circle =
        new CircleClass(CIRCLE_CENTER_POINT, {0, 0, 0}, {0, 0, 0}, {0, -5, 0}, {0, -5, 0}, {0, 0, 1});
    ASSERT_TRUE(ModelList->Append(circle));
    circle->Update();
    ASSERT_EQ(circle->IsSubType(), CIRCLE_CENTER_POINT);
    ASSERT_TRUE(circle->IsFull());
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_BREAK).Click({0, 5, 0}).Wait(1000).Click({0, 5, 0});
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(circle->Flags().DeleteState(), ENT_DELETED);
    const std::vector<EntData*> arcs = Live(ENT_CIRCLE);
    ASSERT_EQ(arcs.size(), 2u);
    std::vector<Pt3D> ends;
    for (EntData* e : arcs) {
        Pt3D a, b;
        static_cast<CircleClass*>(e)->Evaluate(1, 0.0, &a, nullptr);
        static_cast<CircleClass*>(e)->Evaluate(1, 1.0, &b, nullptr);
        ends.push_back(a);
        ends.push_back(b);
    }
    auto has = [&ends](const Pt3D& p) {
        return std::any_of(ends.begin(), ends.end(),
                           [&p](const Pt3D& q) { return Pt3D_Distance(p, q) < 1e-9; });
    };
    EXPECT_TRUE(has({0, 5, 0}));
    EXPECT_TRUE(has({0, -5, 0}));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Divide"});
}

// Join: two lines 1 apart, the second's picked end moves onto the first's.
TEST_F(TrimTools, JoinMovesTheSecondCurvesPickedEnd) {
    LineClass* first = AddLine({0, 0, 0}, {10, 0, 0});
    LineClass* second = AddLine({11, 0, 0}, {11, 10, 0});
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_JOIN).Click({9, 0, 0}).Click({11, 1, 0});
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(first->RefPts(1), Pt3D(10, 0, 0));
    EXPECT_EQ(second->RefPts(0), Pt3D(10, 0, 0));
    EXPECT_EQ(second->RefPts(1), Pt3D(11, 10, 0));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Join Curve"});
    EXPECT_EQ(beep_.beeps, 1);
}

// A pentagon whose corners have gaps of 0.003 closes; gaps of 0.006 stay
// open; one beep; ends already touching record nothing.
TEST_F(TrimTools, ConnectAllClosesSmallGapsWithOneBeep) {
    for (double gap : {0.003, 0.006}) {
        SCOPED_TRACE(gap);
        beep_.beeps = 0;
        undo_GetCurrent()->Clear();
        std::vector<Pt3D> corners;
        for (int i = 0; i < 5; ++i)
            corners.push_back({10 * std::cos(i * 2 * M_PI / 5), 10 * std::sin(i * 2 * M_PI / 5), 0});
        std::vector<LineClass*> sides;
        for (int i = 0; i < 5; ++i) {
            const Pt3D a = corners[static_cast<std::size_t>(i)];
            const Pt3D b = corners[static_cast<std::size_t>((i + 1) % 5)];
            const Pt3D d = (b - a) * (1.0 / Pt3D_Distance(a, b));
            sides.push_back(AddLine(a, b - d * gap));
            selection_Port().Select(sides.back(), false, 1, true);
        }
        join_ConnectAll(PickRequest(), JOIN_CONNECT_ALL_GAP);
        int closed = 0;
        for (int i = 0; i < 5; ++i)
            if (Pt3D_Distance(sides[static_cast<std::size_t>(i)]->RefPts(1),
                              sides[static_cast<std::size_t>((i + 1) % 5)]->RefPts(0)) < 1e-14)
                ++closed;
        EXPECT_EQ(closed, gap < JOIN_CONNECT_ALL_GAP ? 5 : 0);
        EXPECT_EQ(beep_.beeps, gap < JOIN_CONNECT_ALL_GAP ? 1 : 0);
        EXPECT_EQ(undo_GetCurrent()->CountUndo(), gap < JOIN_CONNECT_ALL_GAP ? 1 : 0);
        for (LineClass* side : sides)
            side->Flags().SetDeleteState(ENT_DELETED);
    }
    LineClass* line = AddLine({0, 50, 0}, {1, 50, 0});
    undo_GetCurrent()->InitList("Join Curve", 1);
    EXPECT_EQ(join_MoveEnd(line, {1, 50, 0}, JOIN_END, true), 0);
    EXPECT_EQ(undo_GetCurrent()->CloseList(), 0);
}

// Control joins two collinear lines into one (a command of its own); two
// polylines become one through their shared end; the tolerance field takes 0
// and refuses -1 with a beep.
TEST_F(TrimTools, ControlJoinsTwoCurvesIntoOne) {
    LineClass* a = AddLine({0, 0, 0}, {5, 0, 0});
    LineClass* b = AddLine({5, 0, 0}, {10, 0, 0});
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_JOIN)
        .ControlDown()
        .Click({2, 0, 0})
        .Click({8, 0, 0})
        .ControlUp()
        .SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(a->Flags().DeleteState(), ENT_DELETED);
    EXPECT_EQ(b->Flags().DeleteState(), ENT_DELETED);
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].points, (std::vector<Pt3D>{{0, 0, 0}, {10, 0, 0}}));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Join Curve"});

    LineClass* p = AddPolyline({{20, 0, 0}, {25, 0, 0}, {25, 4, 0}});
    LineClass* q = AddPolyline({{30, 2, 0}, {30, 4, 0}, {25, 4, 0}});
    ASSERT_TRUE(join_ReplaceByJoined(p, q, trim_State().joinTolerance));
    EXPECT_EQ(p->Flags().DeleteState(), ENT_DELETED);
    EXPECT_EQ(q->Flags().DeleteState(), ENT_DELETED);
    const std::vector<EntData*> lines = Live(ENT_LINE);
    ASSERT_EQ(lines.size(), 2u);
    std::vector<Pt3D> joined;
    for (int32_t i = 0; i < lines[1]->NumDefPts(); ++i)
        joined.push_back(lines[1]->RefPts(i));
    EXPECT_EQ(joined, (std::vector<Pt3D>{{20, 0, 0}, {25, 0, 0}, {25, 4, 0}, {30, 4, 0}, {30, 2, 0}}));
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 2);
    // Polylines whose ends lie apart are not bridged: nothing changes.
    LineClass* r = AddPolyline({{40, 0, 0}, {45, 0, 0}});
    LineClass* t = AddPolyline({{46, 0, 0}, {50, 3, 0}});
    EXPECT_FALSE(join_ReplaceByJoined(r, t, trim_State().joinTolerance));
    EXPECT_EQ(undo_GetCurrent()->CountUndo(), 2);

    join_ParseTolerance("0");
    EXPECT_EQ(trim_State().joinTolerance, 0.0);
    join_ParseTolerance("-1");
    EXPECT_EQ(trim_State().joinTolerance, 0.0);
    EXPECT_EQ(beep_.beeps, 1);
}

// A kernel surface of the fakes: no body, only its type, recorded for undo
// as entities record.
class FakeSheet : public EntData {
  public:
    FakeSheet() { SetType(ENT_ASURF); }
    int16_t Undo(int action, int32_t value) override { return undo_RecordEntity(this, action, value); }
};

// Surfaces cut by curves as the fakes say: three faces, the second under the pick.
class FakeBodies : public TrimBodyPort {
  public:
    bool SplitSurface(EntData*, const std::vector<EntData*>& curves, std::vector<EntData*>* pieces) override {
        cuttingCurves = curves.size();
        for (int i = 0; i < 3; ++i) {
            auto* face = new FakeSheet();
            EXPECT_FALSE(undo_GetCurrent()->IsOpen());  // made before the trim's command opens
            pieces->push_back(face);
            made.push_back(face);
        }
        return true;
    }
    bool PieceAtPick(EntData* piece, const Pt3D&) override {
        return made.size() >= 2 && piece == made[made.size() - 2];
    }
    std::vector<EntData*> made;
    std::size_t cuttingCurves = 0;
};

// A surface cut by a selected curve: Simple keeps every face but the one
// under the pick, Relimit only that one, Segment all; the faces not kept are
// deleted at once, the source is hidden, and undo takes it all back.
TEST_F(TrimTools, ASurfaceCutByACurveKeepsItsFacesByTheMode) {
    FakeBodies bodies;
    TrimBodyPort* program = &trim_BodyPort();
    trim_SetBodyPort(&bodies);
    auto* sheet = new FakeSheet();
    ASSERT_TRUE(ModelList->Append(sheet));
    Boundaries({3});
    struct Case {
        int16_t mode;
        std::vector<bool> kept;
    };
    for (const Case& c : {Case{TRIM_SIMPLE, {true, false, true}}, Case{TRIM_RELIMIT, {false, true, false}},
                          Case{TRIM_SEGMENT, {true, true, true}}}) {
        SCOPED_TRACE(c.mode);
        sheet->Flags().hiddenState = 0;
        trim_State().mode = c.mode;
        trim_TrimSurface(sheet, {5, 0, 0}, c.mode);
        trim_ClosePass();
        EXPECT_EQ(bodies.cuttingCurves, 1u);
        EXPECT_EQ(sheet->Flags().hiddenState, 1);
        ASSERT_EQ(bodies.made.size(), 3u);
        const std::vector<EntData*> sheets = Live(ENT_ASURF);
        for (std::size_t i = 0; i < 3; ++i) {
            const bool live = std::find(sheets.begin(), sheets.end(), bodies.made[i]) != sheets.end();
            EXPECT_EQ(live, c.kept[i]) << i;
        }
        const auto kept = static_cast<std::size_t>(std::count(c.kept.begin(), c.kept.end(), true));
        undo_GetCurrent()->PerformUndo(0);
        EXPECT_EQ(sheet->Flags().hiddenState, 0);
        EXPECT_EQ(Live(ENT_ASURF).size(), 1u) << kept;
        undo_GetCurrent()->Clear();
        bodies.made.clear();
    }
    trim_SetBodyPort(program);
}

// A selected block as the boundary: the line across it is cut where it meets
// the block's faces, which the kernel answers, and the clicked piece inside goes.
TEST_F(TrimTools, ALineAcrossASelectedBlockIsCutWhereItMeetsTheBlock) {
    AddLine({-10, 0, 0}, {20, 0, 0});
    auto* block = new BlockClass(Pt3D(5, 0, -5), 10, 10, 10);  // x 0 .. 10
    ASSERT_TRUE(ModelList->Append(block));
    block->Update();
    selection_Port().Select(block, false, 1, true);
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_SIMPLE).Click({5, 0, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    ExpectSegments(AxisLines(), {{{-10, 0, 0}, {0, 0, 0}}, {{10, 0, 0}, {20, 0, 0}}});
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Trim"});
}

// A curve whose first dependent is a constraint is trimmed without the
// question; its constraints go and the link follows the kept piece.
TEST_F(TrimTools, AConstraintDependentAsksNothing) {
    LineClass* line = AddLine({0, 0, 0}, {10, 0, 0});
    auto* constraint = new FakeSheet();
    constraint->SetType(ENT_DCM);
    ASSERT_TRUE(ModelList->Append(constraint));
    link_Add(line, constraint, LINK_DATA, 0, LINK_STATE_NORMAL);
    Boundaries({3, 7});
    DrawingSession s = Session();
    s.Palette(TRIM_PALETTE_ID, TRIM_ITEM_RELIMIT).Click({5, 0, 0});
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(constraints_.deleted, std::vector<EntData*>{line});
    EntData* parent = nullptr;
    ASSERT_TRUE(link_FindParent(constraint->LinkHead(), LINK_ALL, 1, &parent));
    EXPECT_NE(parent, line);
    EXPECT_NEAR(parent->RefPts(0).x, 3.0, 1e-9);
}

// A pick exactly on a cut lies on two pieces: one of them goes, not both.
TEST_F(TrimTools, APickOnACutRemovesOnePiece) {
    LineClass* line = AddLine({0, 0, 0}, {10, 0, 0});
    Boundaries({3, 7});
    Pt3D points[TRIM_MAX_POINTS];
    double parameters[TRIM_MAX_POINTS];
    int16_t count = 0;
    trim_State().mode = TRIM_SIMPLE;
    trim_CollectIntersections(line, TRIM_SIMPLE, points, &count, parameters, {3, 0, 0});
    ASSERT_EQ(count, 2);
    trim_TrimCurve(line, {3, 0, 0}, points, count, parameters);
    trim_ClosePass();
    EXPECT_EQ(line->Flags().DeleteState(), ENT_DELETED);
    const std::vector<EntData*> lines = Live(ENT_LINE);
    // Two boundaries and one piece of the line, [3, 10].
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[2]->RefPts(0).x, 3.0, 1e-9);
    EXPECT_NEAR(lines[2]->RefPts(1).x, 10.0, 1e-9);
}

// Divide refuses what it cannot divide before anything changes, and hands
// the curve's links to its first piece.
TEST_F(TrimTools, DivideChecksFirstAndHandsTheLinksOn) {
    LineClass* tiny = AddLine({0, 0, 0}, {0.00005, 0, 0});
    EXPECT_FALSE(divide_Curve(tiny, 4));
    EXPECT_FALSE(divide_Curve(tiny, 1));
    EXPECT_EQ(tiny->Flags().DeleteState(), ENT_LIVE);

    LineClass* line = AddLine({0, 0, 0}, {10, 0, 0});
    LineClass* dependent = AddLine({0, 20, 0}, {1, 20, 0});
    link_Add(line, dependent, LINK_DATA, 0, LINK_STATE_NORMAL);
    UndoList* history = undo_GetCurrent();
    history->InitList("Divide", 1);
    ASSERT_TRUE(divide_Curve(line, 2));
    history->CloseList();
    EntData* parent = nullptr;
    ASSERT_TRUE(link_FindParent(dependent->LinkHead(), LINK_ALL, 1, &parent));
    ASSERT_NE(parent, line);
    EXPECT_NEAR(parent->RefPts(0).x, 0.0, 1e-9);
    EXPECT_NEAR(parent->RefPts(1).x, 5.0, 1e-9);
    EXPECT_EQ(constraints_.deleted, std::vector<EntData*>{line});
}

// The hashed gap search makes the moves of the scan of every pair, in the
// same order, also where a moved end comes near another curve.
TEST_F(TrimTools, TheHashedGapSearchMakesTheMovesOfTheFullScan) {
    const std::vector<std::pair<Pt3D, Pt3D>> shape = {
        {{0, 0, 0}, {1, 0, 0}},          {{1.004, 0, 0}, {2, 0, 0}},     {{2.003, 0.001, 0}, {2, 1, 0}},
        {{1.9995, 1.004, 0}, {0, 1, 0}}, {{0, 1.002, 0}, {0, 0.004, 0}}, {{5, 5, 0}, {6, 5, 0}},
        {{6.0049, 5, 0}, {7, 5, 0}},     {{1, 0.003, 0}, {1, -2, 0}},
    };
    std::vector<LineClass*> lines;
    for (const auto& [a, b] : shape)
        lines.push_back(AddLine(a, b));
    std::vector<EntData*> curves(lines.begin(), lines.end());
    auto reset = [&] {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Pt3D pts[2] = {shape[i].first, shape[i].second};
            lines[i]->AssignPts(pts, 2);
            lines[i]->Update();
        }
    };
    const std::vector<JoinMove> hashed = join_CloseGaps(curves, JOIN_CONNECT_ALL_GAP);
    reset();
    const std::vector<JoinMove> scanned = join_CloseGapsByScan(curves, JOIN_CONNECT_ALL_GAP);
    EXPECT_EQ(hashed, scanned);
    EXPECT_GE(hashed.size(), 6u);
    EXPECT_TRUE(join_CloseGaps(curves, 0.0).empty());
}

// Through the box index a click finds the crossings the walk of every
// boundary finds, in the same order, for lines, arcs and Relimit stretches;
// while a tool keeps the index, a selection change rebuilds it.
TEST_F(TrimTools, TheBoundaryIndexFindsTheCrossingsOfTheWalk) {
    std::vector<EntData*> targets;
    for (int i = 0; i < 40; ++i) {
        const double x = (i * 37) % 100 - 50.0, y = (i * 53) % 60 - 30.0;
        LineClass* b = AddLine({x, y, 0}, {x + 7, y + ((i % 3) - 1) * 9.0, 0});
        selection_Port().Select(b, false, 1, true);
        if (i % 4 == 0) {
            CircleClass* c = AddArc({x, y + 2, 0}, 4, 0, 360);
            selection_Port().Select(c, false, 1, true);
        }
    }
    targets.push_back(AddLine({-60, 0, 0}, {60, 3, 0}));
    targets.push_back(AddLine({-20, -40, 0}, {-18, 40, 0}));
    targets.push_back(AddArc({0, 0, 0}, 25, 10, 200));
    targets.push_back(AddArc({10, 5, 0}, 12, 0, 360));
    auto click = [](EntData* target, int16_t mode) {
        Pt3D points[TRIM_MAX_POINTS];
        double parameters[TRIM_MAX_POINTS];
        int16_t count = 0;
        trim_CollectIntersections(target, mode, points, &count, parameters, target->RefPts(0));
        std::vector<std::pair<Pt3D, double>> out;
        for (int i = 0; i < count; ++i)
            out.push_back({points[i], parameters[i]});
        return out;
    };
    trim_BoundaryIndex().Keep(true);
    std::size_t found = 0;
    for (EntData* target : targets)
        for (int16_t mode : {TRIM_SIMPLE, TRIM_RELIMIT}) {
            SCOPED_TRACE(mode);
            trim_SetUseBoundaryIndex(true);
            const auto indexed = click(target, mode);
            trim_SetUseBoundaryIndex(false);
            const auto walked = click(target, mode);
            trim_SetUseBoundaryIndex(true);
            EXPECT_EQ(indexed, walked);
            found += walked.size();
        }
    EXPECT_GT(found, 20u);
    const int rebuilds = trim_BoundaryIndex().Rebuilds();
    click(targets[0], TRIM_SIMPLE);
    EXPECT_EQ(trim_BoundaryIndex().Rebuilds(), rebuilds);
    LineClass* late = AddLine({0, -5, 0}, {1, 5, 0});
    selection_Port().Select(late, false, 1, true);
    const auto seen = click(targets[0], TRIM_SIMPLE);
    EXPECT_EQ(trim_BoundaryIndex().Rebuilds(), rebuilds + 1);
    trim_SetUseBoundaryIndex(false);
    EXPECT_EQ(seen, click(targets[0], TRIM_SIMPLE));
    trim_SetUseBoundaryIndex(true);
    trim_BoundaryIndex().Keep(false);
}

// A full circle divided by 3 becomes three arcs of 120 degrees that run on
// from one another.
TEST_F(TrimTools, DivideCutsAFullCircleIntoEqualArcs) {
    CircleClass* circle = AddArc({0, 0, 0}, 2, 0, 360);
    UndoList* history = undo_GetCurrent();
    history->InitList("Divide", 1);
    ASSERT_TRUE(divide_Curve(circle, 3));
    history->CloseList();
    const std::vector<EntData*> arcs = Live(ENT_CIRCLE);
    ASSERT_EQ(arcs.size(), 3u);
    Pt3D previousEnd;
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        auto* arc = static_cast<CircleClass*>(arcs[i]);
        EXPECT_NEAR(arc->Length(0.0, 1.0), 2 * M_PI * 2 / 3, 1e-9) << i;
        Pt3D start, end;
        arc->Evaluate(1, 0.0, &start, nullptr);
        arc->Evaluate(1, 1.0, &end, nullptr);
        if (i > 0)
            EXPECT_LT(Pt3D_Distance(start, previousEnd), 1e-9) << i;
        previousEnd = end;
    }
    EXPECT_EQ(divide_LastMarks().size(), 3u);
}

}  // namespace
}  // namespace torvex::test
