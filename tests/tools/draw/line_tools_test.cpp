// The line tools in the running program (Qt offscreen), driven as a user
// drives them: the line palette's items pressed, clicks at world points of a
// fixed view, typed values, Control held, Undo and Redo, Save As; the saved
// document read back and its entities compared.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/display/view/view.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_services.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/line_bar.h"
#include "modeling/tools/draw/line_palette.h"
#include "modeling/tools/draw/line_state.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winevents.h"
#include "platform/win/winapp.h"
#include "platform/win/winclock.h"
#include "platform/win/wininput.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class LineTools : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(line_Palette(), nullptr);
    }
    // The live lines and arcs of the model, in list order.
    static std::vector<EntData*> Curves() {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE &&
                (entity->Type() == ENT_LINE || entity->Type() == ENT_CIRCLE))
                out.push_back(entity);
        }
        return out;
    }
};

std::vector<Pt3D> Points(std::initializer_list<Pt3D> points) {
    return points;
}

// Single Line from (0, 0) to (3, 4): one plain line in one command; Undo
// takes it away (the saved document has none), Redo brings it back.
TEST_F(LineTools, ASingleLineIsOneCommandThatUndoAndRedoTakeAndGiveBack) {
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({0, 0, 0}).Click({3, 4, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].type, ENT_LINE);
    EXPECT_EQ(rows[0].subType, LINE_PLAIN);
    EXPECT_EQ(rows[0].points, Points({{0, 0, 0}, {3, 4, 0}}));
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Line"});

    DrawingSession undo = Session();
    undo.Undo().SaveAs();
    ASSERT_TRUE(Run(undo));
    EXPECT_TRUE(Saved().empty());

    DrawingSession redo = Session();
    redo.Redo().SaveAs();
    ASSERT_TRUE(Run(redo));
    rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].points, Points({{0, 0, 0}, {3, 4, 0}}));
}

// A second point on the first makes no line and opens no command: the
// following Undo takes back the line before it.
TEST_F(LineTools, ASecondPointOnTheFirstMakesNothingAndUndoTakesThePreviousLine) {
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({0, 0, 0}).Click({3, 4, 0});
    s.Click({5, 5, 0}).Click({5, 5, 0}).Do([this] {
        EXPECT_EQ(Curves().size(), 1u);
        EXPECT_EQ(UndoNames(), std::vector<std::string>{"Line"});
    });
    s.Undo().SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_TRUE(Saved().empty());
    EXPECT_TRUE(UndoNames().empty());
}

// A midpoint line from M (1, 1) to C (3, 2): subtype 7 with the points
// 2M - C, C and M.
TEST_F(LineTools, AMidpointLineKeepsItsMidpointAsThirdPoint) {
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_MIDPOINT).Click({1, 1, 0}).Click({3, 2, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].subType, LINE_MIDPOINT);
    EXPECT_EQ(rows[0].points, Points({{-1, 0, 0}, {3, 2, 0}, {1, 1, 0}}));
}

// Control held before the first point: each click drops a copy of the last
// line with its start on the click, in the source's colour with the current
// pen weight and layer, each copy its own command and the next one's source;
// three Undos take them back one by one. Control after the first point only
// ends the line as a click does.
TEST_F(LineTools, ControlStampsCopiesOfTheLastLineOneCommandEach) {
    globals->DefaultPen.SetColor(Color8(200, 0, 0));
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({0, 0, 0}).Click({1, 2, 0});
    s.Do([] {
        globals->DefaultPen.SetColor(Color8(0, 0, 200));
        globals->DefaultPen.SetWeight(3.0f);
        CurrentLayerTable->SetCurrent(CurrentLayerTable->AddLayer("Copies", 0, 1));
    });
    s.ControlDown().Click({5, 5, 0}).Click({-2, 3, 0}).Click({8, -1, 0}).ControlUp().SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 4u);
    const Pt3D at[3] = {{5, 5, 0}, {-2, 3, 0}, {8, -1, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("copy " + std::to_string(i + 1));
        const EntityRow& copy = rows[static_cast<size_t>(i) + 1];
        EXPECT_EQ(copy.points, Points({at[i], at[i] + Pt3D(1, 2, 0)}));
        EXPECT_EQ(copy.colour, Color8(200, 0, 0)) << "the source's colour";
        EXPECT_EQ(copy.layer, "Copies");
    }
    EXPECT_NE(rows[0].layer, "Copies");
    for (size_t i = 1; i < Curves().size(); ++i)
        EXPECT_FLOAT_EQ(Curves()[i]->Pen().GetWeight(), 3.0f);
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Line", "Line Copy", "Line Copy", "Line Copy"}));

    for (size_t left = 3; left >= 1; --left) {
        DrawingSession undo = Session();
        undo.Undo().SaveAs();
        ASSERT_TRUE(Run(undo));
        EXPECT_EQ(Saved().size(), left);
    }

    // Control after the first point: the click ends the line, no copy.
    DrawingSession late = Session();
    late.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({0, 10, 0}).ControlDown().Click({2, 10, 0});
    late.Click({4, 4, 0}).ControlUp().SaveAs();
    ASSERT_TRUE(Run(late));
    rows = Saved();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].points, Points({{0, 10, 0}, {2, 10, 0}}));
}

// Typed values: X moves the start only; Angle 90 turns a line to the work
// plane's Y axis about its start and a midpoint line about its midpoint;
// values the bar applies on its own change nothing until confirmed.
TEST_F(LineTools, TypedValuesChangeTheLastLine) {
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({0, 0, 0}).Click({3, 4, 0}).Type(0, "1");
    s.Click({10, 0, 0}).Click({13, 4, 0}).Type(7, "90").SaveAs();
    ASSERT_TRUE(Run(s));
    std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].points, Points({{1, 0, 0}, {3, 4, 0}})) << "X moves the start, the end stays";
    ASSERT_EQ(rows[1].points.size(), 2u);
    EXPECT_NEAR(Pt3D_Distance(rows[1].points[0], Pt3D(10, 0, 0)), 0.0, 1e-9);
    EXPECT_NEAR(Pt3D_Distance(rows[1].points[1], Pt3D(10, 5, 0)), 0.0, 1e-9) << "length 5 along Y";
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Line", "Change Line", "Line", "Change Line"}));

    DrawingSession mid = Session();
    mid.Palette(LINE_PALETTE_ID, LINE_ITEM_MIDPOINT).Click({1, 1, 0}).Click({3, 2, 0}).Type(7, "90").SaveAs();
    ASSERT_TRUE(Run(mid));
    rows = Saved();
    ASSERT_EQ(rows.size(), 3u);
    const double half = std::sqrt(5.0);
    ASSERT_EQ(rows[2].points.size(), 3u);
    EXPECT_NEAR(Pt3D_Distance(rows[2].points[0], Pt3D(1, 1 - half, 0)), 0.0, 1e-9);
    EXPECT_NEAR(Pt3D_Distance(rows[2].points[1], Pt3D(1, 1 + half, 0)), 0.0, 1e-9);
    EXPECT_NEAR(Pt3D_Distance(rows[2].points[2], Pt3D(1, 1, 0)), 0.0, 1e-9) << "turned about its midpoint";

    // The bar applying on its own (mode 1) changes nothing.
    EditBarTexts texts;
    for (int i = 0; i < 8; ++i)
        texts[static_cast<size_t>(i)] = "2";
    const size_t commands = UndoNames().size();
    line_BarApply(texts, nullptr, 0, 1);
    EXPECT_EQ(UndoNames().size(), commands);
}

// A typed value that would leave a line without length is refused with a
// beep, as a click on the first point is: nothing is made or changed.
TEST_F(LineTools, ATypedLineWithoutLengthIsRefused) {
    const unsigned long beeps = qwin_BeepCount();
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Move({1, 1, 0});
    s.Do([] {
        EditBarTexts texts;
        for (size_t i = 0; i < 8; ++i)
            texts[i] = i == 6 ? "3" : "0";
        line_BarApply(texts, nullptr, 6, 0);
    });
    s.Click({0, 0, 0}).Click({2, 0, 0}).Type(3, "0").Do([] {
        // dX typed 0 with the end on the start: refused.
    });
    s.SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u) << "no line of typed values without length";
    EXPECT_EQ(rows[0].points, Points({{0, 0, 0}, {2, 0, 0}})) << "the typed edit was refused";
    EXPECT_EQ(qwin_BeepCount(), beeps + 2);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Line"});
}

// Connected Line: one command per segment; while Control is held the next
// segment is an arc tangent to the previous one, and after it the next line
// starts at the arc's end; a typed diameter of 4 gives the arc radius 2 with
// its start kept, in a command of its own.
TEST_F(LineTools, ConnectedLinesAndTangentArcsAreOneCommandEach) {
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_CONNECTED).Click({0, 0, 0}).Click({2, 0, 0}).Click({2, 2, 0});
    s.ControlDown().Move({2.5, 3.5, 0}).Click({3, 4, 0}).ControlUp();
    s.Type(0, "4");
    s.Click({6, 6, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].points, Points({{0, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(rows[1].points, Points({{2, 0, 0}, {2, 2, 0}}));
    ASSERT_EQ(rows[2].type, ENT_CIRCLE);
    EXPECT_EQ(rows[2].subType, CIRCLE_ARC_TANGENT);
    ASSERT_EQ(rows[2].points.size(), 3u);
    EXPECT_EQ(rows[2].points[0], Pt3D(2, 2, 0)) << "the arc keeps its start";
    auto* arc = dynamic_cast<CircleClass*>(Curves()[2]);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->GetRadius(), 2.0, 1e-9);
    // The arc leaves the line along its direction (0, 1).
    Pt3D start, tangent;
    ASSERT_NE(arc->Evaluate(2, 0.0, &start, &tangent), 0);
    tangent.Normalize();
    EXPECT_NEAR(tangent.x, 0.0, 1e-9);
    EXPECT_NEAR(tangent.y, 1.0, 1e-9);
    EXPECT_EQ(rows[3].type, ENT_LINE);
    ASSERT_EQ(rows[3].points.size(), 2u);
    EXPECT_NEAR(Pt3D_Distance(rows[3].points[0], rows[2].points[2]), 0.0, 1e-9) << "after an arc, its end";
    EXPECT_EQ(rows[3].points[1], Pt3D(6, 6, 0));
    EXPECT_EQ(UndoNames(), (std::vector<std::string>{"Line", "Line", "Arc", "Change Line", "Line"}));
    // Undo gives the arc its first radius (through (3, 4): 2.5) back.
    undo_GetCurrent()->PerformUndo(0);
    undo_GetCurrent()->PerformUndo(0);
    EXPECT_NEAR(arc->GetRadius(), 2.5, 1e-9);
    EXPECT_EQ(arc->RefPts(0), Pt3D(2, 2, 0));
    EXPECT_EQ(arc->RefPts(2), Pt3D(3, 4, 0));
}

// A typed Length while the chain runs changes the last segment, and the next
// segment starts at its new end.
TEST_F(LineTools, ARunningChainFollowsATypedLength) {
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_CONNECTED).Click({0, 0, 0}).Click({2, 0, 0}).Click({2, 2, 0});
    s.Type(6, "5").Click({4, 5, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].points, Points({{2, 0, 0}, {2, 5, 0}}));
    EXPECT_EQ(rows[2].points, Points({{2, 5, 0}, {4, 5, 0}}));
}

// A chain holds at most 100 vertices: its input ends by itself with the
// 100th, and the segment following the cursor never enters the model.
TEST_F(LineTools, AChainStopsAtOneHundredVertices) {
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_CONNECTED);
    for (int i = 0; i < 100; ++i)
        s.Click({static_cast<double>(i % 2) * 2, static_cast<double>(i) / 4.0, 0});
    // The next clicks start a new chain: its first point, then the cursor moves.
    s.Click({20, 20, 0}).Move({22, 21, 0}).SaveAs();
    ASSERT_TRUE(Run(s));
    EXPECT_EQ(Saved().size(), 99u);
    EXPECT_EQ(UndoNames().size(), 99u);
}

// Leaving Connected Line (Esc) deletes the segment following the cursor; a
// first segment without length is refused like a single line.
TEST_F(LineTools, LeavingTheChainKeepsOnlyPlacedSegments) {
    DrawingSession s = Session();
    s.Palette(LINE_PALETTE_ID, LINE_ITEM_CONNECTED).Click({0, 0, 0}).Wait(700).Click({0, 0, 0});
    s.Click({1, 0, 0}).Click({3, 0, 0}).Move({5, 5, 0}).Escape().SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].points, Points({{1, 0, 0}, {3, 0, 0}}));
}

// The line palette's first run in a millimetre document starts dY, Length
// and the parallel distance at 10 mm; inches keep 1.
TEST_F(LineTools, AMillimetreDocumentStartsLengthsAtTenMillimetres) {
    struct Case {
        int16_t unit;
        double inches;
    };
    for (const Case& c : {Case{UNIT_MM, 10.0 / 25.4}, Case{UNIT_CM, 10.0 / 25.4}, Case{UNIT_INCH, 1.0}}) {
        TXT_DisplayPrefs prefs;
        prefs.UnitType = c.unit;
        TXT_SetDisplayPrefsProvider([prefs] { return prefs; });
        line_ResetState();
        line_InitBarValues();
        gLeaveTool = 1;
        line_PaletteLoop();
        gLeaveTool = 0;
        EXPECT_NEAR(line_State().bar[LINE_BAR_DY], c.inches, 1e-12) << c.unit;
        EXPECT_NEAR(line_State().bar[LINE_BAR_LENGTH], c.inches, 1e-12) << c.unit;
        EXPECT_NEAR(line_State().parallelDistance, c.inches, 1e-12) << c.unit;
        // Later runs keep the distance, whatever the unit then.
        line_State().parallelDistance = 3.0;
        gLeaveTool = 1;
        line_PaletteLoop();
        gLeaveTool = 0;
        EXPECT_EQ(line_State().parallelDistance, 3.0);
    }
    TXT_SetDisplayPrefsProvider({});
}

// The getter's 64-bit clock gives the 32-bit Control-press stamp, which is
// never 0 (at rest) or -1 (released) whatever the time, so a press is always
// told from the two.
TEST_F(LineTools, TheControlPressStampIsNeverZeroOrMinusOne) {
    const int64_t times[] = {
        0, 1, 0x7FFFFFFD, 0x7FFFFFFE, 0xFFFFFFFF, int64_t(5) << 32, (int64_t(5) << 32) - 1};
    globals->SetControlKeyHook(nullptr);
    for (int64_t t : times) {
        SCOPED_TRACE(t);
        qwin_ClockFollow(t);
        qwin_SetKeyDown(VK_CONTROL, true);
        win_TrackModifierKeys();
        const int32_t stamp = drawtool_ControlStamp();
        EXPECT_TRUE(drawtool_IsPressStamp(stamp)) << stamp;
        EXPECT_GT(stamp, 0);
        qwin_SetKeyDown(VK_CONTROL, false);
        win_TrackModifierKeys();
        EXPECT_EQ(drawtool_ControlStamp(), -1);
        win_TrackModifierKeys();
    }
    qwin_ClockLive();
}

// A line the user clicks with the select tool, alone in the selection, shows
// in the edit bar, and a typed Length changes it in one command.
TEST_F(LineTools, ALineSelectedAloneShowsInTheBarForTypedValues) {
    const Pt3D a(1, 1, 0), b(4, 5, 0);
    auto* line = new LineClass(&a, &b);
    ASSERT_TRUE(ModelList->Append(line));
    line->Update();
    ASSERT_EQ(globals->CurrentTool, APP_TOOL_SELECT);
    ASSERT_EQ(globals->CurrentSubTool, 0);
    DrawingSession s = Session();
    s.Click({2.5, 3, 0}).Move({0, 0, 0}).Do([line] {
        EXPECT_NE(line->Flags().selected, 0);
        EXPECT_EQ(EditBar_GetEntity(false), line);
        EXPECT_NEAR(editbar_Get()->StoredValue(6), 5.0, 1e-9) << "the bar shows its length";
    });
    s.Type(6, "10").SaveAs();
    ASSERT_TRUE(Run(s));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].points[0], Pt3D(1, 1, 0));
    EXPECT_NEAR(Pt3D_Distance(rows[0].points[1], Pt3D(7, 9, 0)), 0.0, 1e-9);
    EXPECT_EQ(UndoNames(), std::vector<std::string>{"Change Line"});
}

}  // namespace
}  // namespace torvex::test
