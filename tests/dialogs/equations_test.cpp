// The equations window through its real window and grid (Qt offscreen): the
// layout at its full and its smallest size, the row filters, the in-place
// edit that opens one tick after a click and never on a value or a locked
// row, names typed on the new line, refused names and cycles, Delete of the
// last row, clicks on column boundaries, and the window's modes with the
// start-up setting in a temporary txDialogs.ini.
#include <QLineEdit>
#include <QtTest/QTest>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/calc.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/constraints/dcm_equation.h"
#include "modeling/constraints/equation_deps.h"
#include "modeling/dialogs/Equations.h"
#include "modeling/ui/dialog/timer.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/undolist.h"
#include "modeling/win2d/win2d_text.h"
#include "platform/win/winclock.h"
#include "platform/win/wincontrols.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

// The hooks that SetUp installs are lambdas without captures, so they reach the test's state
// through these globals. SetUp gives them fresh values before the test body runs; a count left
// over from an earlier test would upset the exact numbers checked for g_changed and g_leftTool.
const void* g_drawing = nullptr;
std::string g_settings;
int g_leftTool = 0;
int g_changed = 0;
std::vector<std::string> g_told;

class EquationsWindow : public ControlsFixture {
  protected:
    // Puts the list, the evaluator and the window's services in place before a test opens the
    // window. With equations_NamedValue and equations_RecordReference handed to the calculator, a
    // typed "w*2" can find w among the equations and the reference to it can be noted.
    void SetUp() override {
        ControlsFixture::SetUp();
        TXT_SetDisplayPrefsProvider([] {
            TXT_DisplayPrefs p;
            p.UnitType = 1;
            return p;
        });
        equation_SetCurrentList(&list_);
        CalcServices calc;
        calc.namedValue = &equations_NamedValue;
        calc.noteDependency = &equations_RecordReference;
        calc_SetServices(calc);
        g_drawing = &list_;
        // The address of list_ serves as the key of the document. TearDown passes the same address
        // to equations_DropDeps, so dependency pairs do not pass to a later test whose list may
        // lie at the same address.
        equations_SetDocumentKey([] { return g_drawing; });
        g_settings = dir_.file("txDialogs.ini");
        g_leftTool = g_changed = 0;
        g_told.clear();
        EquationsServices s;
        s.settingsPath = [] { return g_settings; };
        s.leaveTool = [] { ++g_leftTool; };
        s.documentChanged = [] { ++g_changed; };
        equations_SetServices(s);
        // Answers a message box at once with 1 and keeps its text, so a refusal can be counted
        // without anyone pressing a button. A null text is kept as an empty string, because a
        // std::string cannot be built from null.
        msgbox_SetAnswerHook([](const char* text, const char*, uint16_t) -> int16_t {
            g_told.push_back(text != nullptr ? text : "");
            return 1;
        });
    }
    // The window goes first, while its list, services and hooks are still in place. The
    // dependencies are dropped before the key that stands for the document is taken away.
    void TearDown() override {
        equations_Show(0);
        msgbox_SetAnswerHook(nullptr);
        equations_SetServices({});
        equations_DropDeps(&list_);
        equations_SetDocumentKey(nullptr);
        calc_SetServices(CalcServices());
        equation_SetCurrentList(nullptr);
        TXT_SetDisplayPrefsProvider(nullptr);
        ControlsFixture::TearDown();
    }
    // Puts a constant equation straight into the list, past the window, so g_changed does not
    // count it. The list owns the equation and the returned pointer is borrowed: it must not be
    // used after the row is deleted. A grid that is already open has to be told with CountRows.
    DCMEquation* Add(const std::string& name, double value, int16_t subkind = DCM_SUB_WINDOW,
                     int32_t owner = 0) {
        auto eq = std::make_unique<DCMEquation>(subkind);
        eq->SetName(name);
        eq->SetExpression(dcm_FormatValue(value));
        eq->kind = DCM_EQ_CONSTANT;
        eq->value = value;
        eq->owner = owner;
        return list_.Append(std::move(eq));
    }
    // Returns null when no window came up, so callers assert on the result before they use the
    // grid.
    kelGridControl* Open() {
        equations_Show(1);
        Drain();
        kelEquationDlgC* w = equations_Window();
        return w != nullptr ? w->Grid() : nullptr;
    }
    // Lets the edit delay pass: the clock moves on by a few ticks.
    void Tick() {
        // The clock is the test's own and only moves forward, from 50000 to 50100 at the first
        // call. It must be moved before Poll, which looks for timers due at the new time; Drain
        // then lets the events that follow take effect.
        clock_ += 100;
        qwin_ClockFollow(clock_);
        gTimerMgr.Poll();
        Drain();
    }
    // The answer is the flag and not the returned field, which is ignored here.
    static bool Editing(kelGridControl* grid) {
        bool open = false;
        grid->GetEditField(&open);
        return open;
    }
    // Types text into the open edit and presses Enter.
    void Type(kelGridControl* grid, const char* text) {
        // Selecting the old text first makes the typed text replace it instead of being added to
        // it. A failed ASSERT leaves this helper alone; the calling test runs on and fails at its
        // own checks.
        bool open = false;
        kelIPEditControl* field = grid->GetEditField(&open);
        ASSERT_TRUE(open);
        auto* line = qobject_cast<QLineEdit*>(qwin_Widget(field->GetHwnd()));
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        Drain();
    }
    // Goes the way a user does: choosing the cell starts the delay, the tick opens the edit, and
    // Type fills and commits it. Without the tick, Type would find no open edit.
    void EditCell(kelGridControl* grid, int16_t row, int16_t column, const char* text) {
        grid->SetCurrentCell(row, column);
        Tick();
        Type(grid, text);
    }

    EquationList list_;
    int64_t clock_ = 50000;
};

TEST(EquationsLayoutTest, HeadersKeepTheirPlacesAndUpdateStaysCentred) {
    struct Case {
        int16_t w, h;
        kelRect sketches, kinds, expression, grid, update;
    };
    // The margin is 5 on all sides: at 290 by 325 the right edges end at 285 and the lists at 320.
    // The grid stops 30 above the bottom (325 - 30 = 295) and the button takes the 20 between h -
    // 25 and h - 5. Between 290 and 400 both lists widen by half the gain, 118 + 110 / 2 = 173,
    // and the gap of 44 between them stays. The button's middle is w / 2: (101 + 189) / 2 = 145.
    const Case cases[] = {
        {290,
         325,
         {5, 5, 123, 320},
         {167, 5, 285, 320},
         {129, 30, 285, 43},
         {5, 44, 285, 295},
         {101, 300, 189, 320}},
        {290,
         162,
         {5, 5, 123, 157},
         {167, 5, 285, 157},
         {129, 30, 285, 43},
         {5, 44, 285, 132},
         {101, 137, 189, 157}},
        {400,
         200,
         {5, 5, 178, 195},
         {222, 5, 395, 195},
         {129, 30, 395, 43},
         {5, 44, 395, 170},
         {138, 175, 262, 195}},
    };
    for (const Case& c : cases) {
        // Names the failing case by its size: 290 by 325 is reported as 290325.
        SCOPED_TRACE(c.w * 1000 + c.h);
        const EquationsLayoutRects r = EquationsLayout(c.w, c.h);
        EXPECT_EQ(r.sketches, c.sketches);
        EXPECT_EQ(r.kinds, c.kinds);
        // The first two headers are the same in the three cases; the third takes up the extra
        // width, up to w - 5.
        EXPECT_EQ(r.headers[0], kelRect(5, 30, 65, 43));
        EXPECT_EQ(r.headers[1], kelRect(67, 30, 127, 43));
        EXPECT_EQ(r.headers[2], c.expression);
        EXPECT_EQ(r.grid, c.grid);
        EXPECT_EQ(r.update, c.update);
    }
}

TEST(EquationsFilters, EachKindFilterPassesItsTypesAndTheSketchTestKeepsUnownedEquations) {
    struct Case {
        int16_t subkind;
        int32_t owner;
        bool kinds[5];
        bool inSketch7;
    };
    // The filters by index: 0 passes every kind here, 1 lengths, 2 diameters and radii, 3 angles,
    // 4 window equations. DCM_SUB_SIMPLE shows under filter 0 alone. Having no owner is not enough
    // to pass the test for sketch 7: the window equation with owner 0 passes, the angle with owner
    // 0 does not.
    const Case cases[] = {
        {DCM_SUB_LENGTH, 7, {true, true, false, false, false}, true},
        {DCM_SUB_DIAMETER, 7, {true, false, true, false, false}, true},
        {DCM_SUB_RADIUS, 8, {true, false, true, false, false}, false},
        {DCM_SUB_ANGLE, 0, {true, false, false, true, false}, false},
        {DCM_SUB_WINDOW, 0, {true, false, false, false, true}, true},
        {DCM_SUB_WINDOW, 8, {true, false, false, false, true}, false},
        {DCM_SUB_SIMPLE, 7, {true, false, false, false, false}, true},
    };
    for (const Case& c : cases) {
        DCMEquation r(c.subkind);
        r.owner = c.owner;
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(equations_MatchesKind(r, k), c.kinds[k]) << c.subkind << " filter " << k;
        // An unknown filter such as -1 matches nothing, whereas sketch 0 puts no limit on the
        // owner. RowMatches wants both tests passed: the window equation of owner 8 fits filter 4
        // but is left out of sketch 7.
        EXPECT_FALSE(equations_MatchesKind(r, -1));
        EXPECT_EQ(equations_MatchesSketch(r, 7), c.inSketch7) << c.subkind << " owner " << c.owner;
        EXPECT_TRUE(equations_MatchesSketch(r, 0));
        EXPECT_EQ(equations_RowMatches(r, 7, 4), c.inSketch7 && c.kinds[4]);
    }
}

TEST_F(EquationsWindow, TheEditOpensAfterATickOnNamesAndExpressionsOnly) {
    Add("D1", 1, DCM_SUB_LENGTH);
    DCMEquation* locked = Add("R1", 2, DCM_SUB_RADIUS);
    // A dimension that does not drive is a locked row: neither its name nor its expression may be
    // edited.
    locked->notDriving = 1;
    kelGridControl* grid = Open();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->RowCount(), 2);
    struct Case {
        int16_t row, column;
        bool opens;
    };
    // Rows 0 and 1 are the equations and row 2 is the new line, which takes a name but no
    // expression until the equation exists. Column 1 holds values and opens nowhere. Row 5 lies
    // past the new line and must be ignored.
    const Case cases[] = {{0, 0, true},  {0, 2, true}, {0, 1, false}, {1, 0, false},
                          {1, 2, false}, {2, 0, true}, {2, 2, false}, {5, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 10 + c.column);
        grid->SetCurrentCell(c.row, c.column);
        EXPECT_FALSE(Editing(grid)) << "not before the tick";
        Tick();
        EXPECT_EQ(Editing(grid), c.opens);
        // Ends whatever edit the case opened. The extra tick lets anything still waiting run out,
        // or it could open an edit inside the next case and break its check before the tick.
        grid->EndInPlaceEdit(false);
        Tick();
    }
    // Column boundaries belong to no cell.
    EXPECT_EQ(grid->ColumnAt(static_cast<int16_t>(grid->ValueLeft())), -1);
    EXPECT_EQ(grid->ColumnAt(static_cast<int16_t>(grid->ExpressionLeft())), -1);
    // The boundary is exactly one position wide: one to the left is already column 0 and one to
    // the right column 1.
    EXPECT_EQ(grid->ColumnAt(static_cast<int16_t>(grid->ValueLeft() - 1)), 0);
    EXPECT_EQ(grid->ColumnAt(static_cast<int16_t>(grid->ValueLeft() + 1)), 1);
    EXPECT_EQ(grid->ColumnAt(static_cast<int16_t>(grid->ExpressionLeft() + 1)), 2);
}

TEST_F(EquationsWindow, ANewLineNameMakesAnEquationAndBadNamesAndCyclesChangeNothing) {
    Add("D1", 1, DCM_SUB_LENGTH);
    kelGridControl* grid = Open();
    ASSERT_NE(grid, nullptr);
    // The new line is the row just after the last equation, so its index equals RowCount: 1 here,
    // and 2 once w has been made.
    EditCell(grid, grid->RowCount(), 0, "w");
    ASSERT_EQ(list_.Size(), 2u);
    DCMEquation* w = list_.At(1);
    EXPECT_EQ(w->Name(), "w");
    EXPECT_EQ(w->Expression(), "0");
    EXPECT_EQ(w->subkind, DCM_SUB_WINDOW);
    EXPECT_EQ(w->owner, 0);
    // Width 7 with two decimals: "0.00" is filled up with three spaces.
    EXPECT_EQ(win2d_FormatReal(w->value, 7, 2), "   0.00");
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(g_changed, 1);

    EditCell(grid, 1, 2, "4");
    EXPECT_DOUBLE_EQ(w->value, 4);
    EXPECT_EQ(g_changed, 2);

    // Refusals: a name the evaluator cannot use, a name in use (any case), a
    // cycle and a text that does not evaluate. Nothing changes, nothing is marked.
    struct Case {
        int16_t row, column;
        const char* text;
    };
    // Row 2 is the new line, row 1 is w. "d1" clashes with D1 although the case differs, "D1"
    // tries the same clash through a rename, and "w + 1" makes w depend on itself.
    const Case refused[] = {{2, 0, "2w"}, {2, 0, "d1"}, {1, 0, "D1"}, {1, 2, "w + 1"}, {1, 2, "3x"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        // Cleared for every case, so the check for one message proves that this refusal spoke
        // exactly once.
        g_told.clear();
        EditCell(grid, c.row, c.column, c.text);
        EXPECT_EQ(g_told.size(), 1u);
        EXPECT_EQ(list_.Size(), 2u);
        EXPECT_EQ(w->Name(), "w");
        EXPECT_EQ(w->Expression(), "4");
        EXPECT_DOUBLE_EQ(w->value, 4);
        EXPECT_EQ(g_changed, 2);
    }
    // Trying "w + 1" may note a reference from w to itself while it is evaluated; after the
    // refusal no such pair may remain, or later edits of w would run into a cycle that is not
    // there.
    EXPECT_TRUE(equations_CurrentDeps()->ReferencesOf("w").empty());

    // A rename takes the pairs along.
    DCMEquation* e = Add("e", 0);
    // Add went past the window, so the grid must count again before row 2 is e and no longer the
    // new line. With w at 4, "w*2" then gives 8.
    grid->CountRows();
    EditCell(grid, 2, 2, "w*2");
    EXPECT_DOUBLE_EQ(e->value, 8);
    EditCell(grid, 1, 0, "width");
    EXPECT_EQ(w->Name(), "width");
    EXPECT_EQ(equations_CurrentDeps()->ReferencesOf("e"), std::vector<std::string>{"width"});
}

TEST_F(EquationsWindow, DeletingTheLastHighlightedRowMovesTheHighlightUp) {
    Add("a", 1);
    Add("b", 2);
    Add("c", 3);
    kelGridControl* grid = Open();
    ASSERT_NE(grid, nullptr);
    // Deleting row 2 of three leaves rows 0 and 1, so the highlight moves from 2 to 1. Two more
    // deletions empty the grid and the highlight becomes -1, meaning no row.
    grid->SetHighlightRow(2);
    grid->DeleteHighlighted();
    EXPECT_EQ(list_.Size(), 2u);
    EXPECT_EQ(grid->HighlightRow(), 1);
    // The row is called "b" and is found as "B": with false the lookup ignores case.
    EXPECT_EQ(grid->FindRowByName("B", false), 1);
    grid->DeleteHighlighted();
    grid->DeleteHighlighted();
    EXPECT_EQ(grid->RowCount(), 0);
    EXPECT_EQ(grid->HighlightRow(), -1);
    EXPECT_EQ(g_changed, 3);
}

// Delete is one command of the drawing's history: one Undo gives the row
// back at its place with its expression, Redo takes it out again, and with
// no history the row still goes.
TEST_F(EquationsWindow, OneUndoGivesADeletedRowBackAndRedoTakesItAgain) {
    Add("a", 1);
    // An expression that is no plain number shows that Undo gives back the text itself and not a
    // value formatted anew.
    Add("b", 2)->SetExpression("a*2");
    Add("c", 3);
    UndoList history;
    // The history is a local of this test, so it is taken out of use again with
    // undo_SetCurrent(nullptr) before it goes out of scope.
    undo_SetCurrent(&history);
    kelGridControl* grid = Open();
    ASSERT_NE(grid, nullptr);
    grid->SetHighlightRow(1);
    grid->DeleteHighlighted();
    ASSERT_EQ(list_.Size(), 2u);
    ASSERT_EQ(history.CountUndo(), 1);
    // The deletion must close its command; left open, it would take in whatever is changed next.
    EXPECT_FALSE(history.IsOpen());

    history.PerformUndo(0);
    ASSERT_EQ(list_.Size(), 3u);
    EXPECT_EQ(list_.At(1)->Name(), "b");
    EXPECT_EQ(list_.At(1)->Expression(), "a*2");
    // No CountRows is called here: the grid has to follow Undo and Redo by itself.
    EXPECT_EQ(grid->RowCount(), 3) << "the grid does not list the row given back";
    EXPECT_EQ(history.CountRedo(), 1);

    history.PerformRedo();
    ASSERT_EQ(list_.Size(), 2u);
    EXPECT_EQ(grid->FindRowByName("b", false), -1);
    EXPECT_EQ(grid->RowCount(), 2);
    history.PerformUndo(0);
    EXPECT_EQ(grid->FindRowByName("b", false), 1);

    // Without a history the deletion takes its other path. Row 0 is a, so b moves up to the first
    // place.
    undo_SetCurrent(nullptr);
    grid->SetHighlightRow(0);
    grid->DeleteHighlighted();
    EXPECT_EQ(list_.Size(), 2u);
    EXPECT_EQ(list_.At(0)->Name(), "b");
}

TEST_F(EquationsWindow, TheModesShowHideRememberAndDestroyTheWindow) {
    struct Step {
        int16_t mode;
        bool exists, shown;
        const char* remembered;  // "DisplayAtStartup" after the step; null: not looked at
    };
    // Mode 100 writes down whether the window is shown at that moment, so a hidden window is
    // remembered as FALSE just like a missing one. 99 opens the window if the setting says so, -2
    // turns it on or off, 1 shows, -1 hides and keeps it, 0 destroys it. The steps build on one
    // another and cannot be reordered.
    const Step steps[] = {
        {100, false, false, "FALSE"}, {99, false, false, nullptr}, {-2, true, true, nullptr},
        {100, true, true, "TRUE"},    {-2, true, false, nullptr},  {100, true, false, "FALSE"},
        {1, true, true, nullptr},     {-1, true, false, nullptr},  {0, false, false, nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        equations_Show(s.mode);
        Drain();
        kelEquationDlgC* w = equations_Window();
        EXPECT_EQ(w != nullptr, s.exists);
        EXPECT_EQ(w != nullptr && w->IsOpen(), s.shown);
        if (s.remembered != nullptr) {
            IniFile settings(g_settings, true);
            char value[16] = {};
            settings.GetString("EquationsDlg", "DisplayAtStartup", "", value, sizeof value);
            EXPECT_STREQ(value, s.remembered);
        }
    }
    // Showing the window by request leaves the running tool alone; the start-up mode below, which
    // opens it from the setting, calls leaveTool once.
    EXPECT_EQ(g_leftTool, 0);
    {
        // The block ends the IniFile object before equations_Show(99) reads the same file.
        IniFile settings(g_settings, true);
        settings.WriteBool("EquationsDlg", "DisplayAtStartup", true);
    }
    equations_Show(99);
    Drain();
    ASSERT_NE(equations_Window(), nullptr);
    EXPECT_TRUE(equations_Window()->IsOpen());
    EXPECT_EQ(g_leftTool, 1);
    EXPECT_EQ(equations_Refresh(1), 0);
    equations_Show(0);
    EXPECT_EQ(equations_Window(), nullptr);
}

}  // namespace
}  // namespace torvex::test
