// The equations window as a user works it in the running program (Qt
// offscreen), through the real event getter: a sketch with one driving
// dimension D1 on a line; Window > Equations; on the grid's new line "e1"
// typed, then "D1*2 + 1" as its expression; D1's expression changed to 3;
// Update re-solves the sketch, so the line takes D1's new length. The saved
// document, read back, holds e1 = 7 and the dependency pair (e1, D1). And
// Delete of a highlighted row, given back by Edit > Undo.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/equation_deps.h"
#include "modeling/dialogs/Equations.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/sketch/sketch_mode.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/tools/constraints/contool_palette.h"
#include "modeling/tools/dimensions/dimtool_palette.h"
#include "modeling/tools/draw/line_palette.h"
#include "modeling/ui/dialog/timer.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/windows/winclasses.h"
#include "platform/win/winconst.h"
#include "platform/win/wingeometry.h"
#include "platform/win/winwindow.h"
#include "tests/support/harness/dialog_journal.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

constexpr int32_t kLine = 9;

std::vector<std::string> g_messages;

int16_t Answer(const char* text, const char*, uint16_t) {
    g_messages.emplace_back(text != nullptr ? text : "");
    return 1;
}
bool AnswerApp(int, const std::string& text, const std::string&) {
    g_messages.push_back(text);
    return true;
}

// The length of the model's one live, shown line; -1 without one.
double LineLength() {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Flags().DeleteState() == ENT_LIVE && entity->Type() == kLine &&
            entity->Flags().hiddenState == 0)
            return Pt3D_Distance(entity->RefPts(0), entity->RefPts(1));
    }
    return -1;
}

class EquationsSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        DrawingSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        g_messages.clear();
        msgbox_SetAnswerHook(&Answer);
        app_SetMessageBoxHandler(&AnswerApp);
    }
    void TearDown() override {
        if (globals != nullptr)
            globals->SketchDimensionsDriving = 0;
        app_SetMessageBoxHandler(nullptr);
        msgbox_SetAnswerHook(nullptr);
        DrawingSessionTest::TearDown();
    }

    // A point of a grid cell (column 0 name, 1 value, 2 expression) in the
    // window's client coordinates.
    static std::pair<int, int> Cell(kelEquationDlgC* window, int row, int column) {
        POINT origin{0, 0};
        MapWindowPoints(window->Grid()->GetHwnd(), window->GetHwnd(), &origin, 1);
        const int x = origin.x + EQUATIONS_COLUMN_WIDTH * column + EQUATIONS_COLUMN_WIDTH / 2;
        return {x, origin.y + row * EQUATIONS_ROW_HEIGHT + EQUATIONS_ROW_HEIGHT / 2};
    }
    static void Click(JournalBuilder& j, std::pair<int, int> at) {
        // The pointer rests after the click: the move's time is the clock's
        // when the edit's delay is polled.
        j.Move(at.first, at.second).Wait(50).Click(at.first, at.second).Wait(300).Move(at.first, at.second);
    }
    // The edit's delay let pass, then the text typed and Enter. The window
    // layer's timer thread polls the dialogs' timers in real time, which a
    // played journal does not spend: the poll is made here, once the
    // journal's clock has moved on past the delay.
    static void Type(DrawingSession& s, int32_t number, const std::string& text) {
        s.Do([] { gTimerMgr.Poll(); });
        s.InDialog(number, [&](JournalBuilder& j) {
            for (char c : text)
                j.Key(c);
            j.Enter().Wait(300);
        });
    }
};

TEST_F(EquationsSession, AnEquationOnADimensionFollowsItsNewValueAndUpdateResolvesTheSketch) {
    // Sketch Mode on the work plane, a line, and the smart dimension on it
    // (driving: new dimensions in sketch mode drive).
    DrawingSession setup = Session();
    setup.Palette(CONTOOL_PALETTE_ID, CONTOOL_SKETCH_MODE).Wait(200).Move({40, 30, 0}).Click({40, 30, 0});
    setup.Wait(200);
    setup.Palette(LINE_PALETTE_ID, LINE_ITEM_SINGLE).Click({2, 1, 0}).Click({12, 1, 0}).Wait(300).Escape();
    setup.Palette(DIMTOOL_PALETTE_ID, DIMTOOL_ITEM_SMART).Click({7, 1, 0}).Wait(100);
    setup.Move({7, -2.5, 0}).Move({7, -3, 0}).Click({7, -3, 0}).Wait(200).Escape();
    setup.Menu(EQUATIONS_MENU, EQUATIONS_MENU_ITEM).Wait(300);
    ASSERT_TRUE(Run(setup));
    ASSERT_EQ(sketch_ModeOn(), 1) << "Sketch Mode did not start a sketch";
    DCMEquation* d1 = equation_FindByName("D1", 0);
    ASSERT_NE(d1, nullptr) << "the dimension made no variable D1";
    EXPECT_NEAR(LineLength(), 10.0, 1e-6);
    kelEquationDlgC* window = equations_Window();
    ASSERT_NE(window, nullptr) << "Window > Equations opened no window";
    ASSERT_TRUE(window->IsOpen());
    kelGridControl* grid = window->Grid();
    ASSERT_EQ(grid->FindRowByName("D1", false), 0) << "the sketch's dimension is not the first row";
    const int32_t number = session_DialogJournalNumber(window->GetHwnd());
    ASSERT_GT(number, 0);

    POINT update{0, 0};
    HWND button = GetDlgItem(window->GetHwnd(), EQUATIONS_UPDATE);
    ASSERT_NE(button, nullptr);
    MapWindowPoints(button, window->GetHwnd(), &update, 1);
    const int newLine = grid->RowCount();
    DrawingSession edit = Session();
    edit.InDialog(number, [&](JournalBuilder& j) { Click(j, Cell(window, newLine, 0)); });
    Type(edit, number, "e1");
    edit.InDialog(number, [&](JournalBuilder& j) { Click(j, Cell(window, newLine, 2)); });
    Type(edit, number, "D1*2 + 1");
    edit.InDialog(number, [&](JournalBuilder& j) { Click(j, Cell(window, 0, 2)); });
    Type(edit, number, "3");
    edit.Do([&] {
        DCMEquation* e1 = equation_FindByName("e1", 0);
        ASSERT_NE(e1, nullptr) << "the new line made no equation";
        EXPECT_EQ(e1->Expression(), "D1*2 + 1");
        EXPECT_NEAR(e1->value, 7.0, 1e-9) << "e1 did not follow D1's new value";
        // Until Update the sketch keeps its geometry.
        EXPECT_NEAR(LineLength(), 10.0, 1e-6);
    });
    edit.InDialog(number, [&](JournalBuilder& j) {
        j.Move(update.x + 10, update.y + 8).Wait(50).Click(update.x + 10, update.y + 8).Wait(300);
    });
    edit.Do([] { EXPECT_NEAR(LineLength(), 3.0, 1e-6) << "Update did not re-solve the sketch"; });
    edit.SaveAs();
    ASSERT_TRUE(Run(edit));
    EXPECT_TRUE(g_messages.empty()) << g_messages.front();

    bool seen = false;
    ASSERT_TRUE(session_VisitDocument(savedPath_, [&](const std::vector<EntData*>&) {
        seen = true;
        const DCMEquation* e1 = equation_FindByName("e1", 0);
        ASSERT_NE(e1, nullptr) << "the saved document lost e1";
        EXPECT_EQ(e1->Expression(), "D1*2 + 1");
        EXPECT_NEAR(e1->value, 7.0, 1e-9);
        const EquationDeps* deps = equations_CurrentDeps();
        ASSERT_NE(deps, nullptr);
        EXPECT_EQ(deps->ReferencesOf("e1"), std::vector<std::string>{"D1"});
    }));
    EXPECT_TRUE(seen);
}

// A click on e1's value cell highlights its row; the Delete key takes the
// equation out, and Edit > Undo gives it back as it was.
TEST_F(EquationsSession, DeleteTakesAHighlightedEquationAndEditUndoGivesItBack) {
    DrawingSession setup = Session();
    setup.Menu(EQUATIONS_MENU, EQUATIONS_MENU_ITEM).Wait(300);
    ASSERT_TRUE(Run(setup));
    kelEquationDlgC* window = equations_Window();
    ASSERT_TRUE(window != nullptr && window->IsOpen()) << "Window > Equations opened no window";
    const int32_t number = session_DialogJournalNumber(window->GetHwnd());
    ASSERT_GT(number, 0);
    const int newLine = window->Grid()->RowCount();

    DrawingSession edit = Session();
    edit.InDialog(number, [&](JournalBuilder& j) { Click(j, Cell(window, newLine, 0)); });
    Type(edit, number, "e1");
    edit.InDialog(number, [&](JournalBuilder& j) { Click(j, Cell(window, newLine, 2)); });
    Type(edit, number, "5");
    edit.InDialog(number, [&](JournalBuilder& j) {
        Click(j, Cell(window, newLine, 1));
        j.VirtualKey(VK_DELETE).Wait(200);
    });
    edit.Do([] { EXPECT_EQ(equation_FindByName("e1", 0), nullptr) << "Delete left the equation"; });
    edit.Undo().Wait(200);
    ASSERT_TRUE(Run(edit));
    const DCMEquation* e1 = equation_FindByName("e1", 0);
    ASSERT_NE(e1, nullptr) << "Edit > Undo did not give the equation back";
    EXPECT_EQ(e1->Expression(), "5");
    EXPECT_NEAR(e1->value, 5.0, 1e-9);
    EXPECT_EQ(window->Grid()->FindRowByName("e1", false), newLine) << "the grid does not list it again";
    EXPECT_TRUE(g_messages.empty()) << g_messages.front();
}

}  // namespace
}  // namespace torvex::test
