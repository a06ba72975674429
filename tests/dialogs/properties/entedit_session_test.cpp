// The Edit Object window in the program as the start-up leaves it (under
// xvfb-run), driven by a journal through the real getter with a test page
// for lines registered: Window > Edit Object opens the window on the
// selected line, the page's field is typed, Apply changes the line as one
// command, Save As writes it, the document read back holds the change, Edit
// > Undo takes it back, and Escape closes the window and clears the
// Window menu's check mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/selection/selection.h"
#include "modeling/ui/dialog/menu.h"
#include "tests/dialogs/properties/entedit_test_pages.h"
#include "tests/support/harness/drawing_session.h"

namespace torvex::test {
namespace {

class EditObjectSession : public DrawingSessionTest {
  protected:
    void SetUp() override {
        RegisterTestPages(true);
        DrawingSessionTest::SetUp();
    }
    void TearDown() override {
        EntEdit_Show(0);
        g_line = nullptr;
        g_general = nullptr;
        DrawingSessionTest::TearDown();
        RegisterTestPages(false);
    }
    static bool Checked() {
        kelMenuItem* row = gMainMenuBar->GetMenu()->FindItem(kel_CommandId(ENTEDIT_MENU, ENTEDIT_MENU_ITEM));
        return row != nullptr && row->IsChecked();
    }
};

TEST_F(EditObjectSession, ALineEditedThroughTheWindowIsSavedUndoneAndTheWindowClosedByEscape) {
    const Pt3D a(-10, 0, 0), b(10, 0, 0);
    auto* line = new LineClass(&a, &b);
    ASSERT_TRUE(ModelList->Append(line));
    gSelect->Select(line, true, 1, true);

    bool opened = false, checkedWhileOpen = false;
    std::vector<std::string> tabs;
    double applied = 0.0, undone = 0.0;
    std::vector<std::string> names;
    bool shownAfterEscape = true, checkedAfterEscape = true;
    DrawingSession s = Session();
    s.Menu(ENTEDIT_MENU, ENTEDIT_MENU_ITEM)
        .Wait(200)
        .Do([&] {
            kelEntEditDlgC* window = EntEdit_Dialog();
            opened = window != nullptr && window->IsOpen();
            checkedWhileOpen = Checked();
            if (!opened || g_line == nullptr)
                return;
            for (int32_t i = 0; i < window->Tabs()->GetTabCount(); ++i) {
                char text[64] = {};
                window->Tabs()->GetTabText(i, text, sizeof text);
                tabs.emplace_back(text);
            }
            // The user clicks into the page's field and selects what it shows.
            SetFocus(g_line->field->GetHwnd());
            g_line->field->SelectAll();
        })
        .Key('-')
        .Key('4')
        .Key('*')
        .Key('2')
        .Wait(100)
        .Do([&] {
            // The Apply button pressed.
            kelEvent pushed(KEL_BTN_PRESSED, KEL_GROUP_PUSHBTN);
            if (kelEntEditDlgC* window = EntEdit_Dialog())
                kelDialog::SendEvent(window, ENTEDIT_APPLY, &pushed);
            applied = line->RefPts(0).x;
            names = UndoNames();
        })
        .SaveAs()
        .Wait(200)
        .Undo()
        .Wait(200)
        .Do([&] {
            undone = line->RefPts(0).x;
            if (kelEntEditDlgC* window = EntEdit_Dialog())
                SetFocus(g_line != nullptr ? g_line->field->GetHwnd() : window->GetHwnd());
        })
        .Escape()
        .Wait(200)
        .Do([&] {
            kelEntEditDlgC* window = EntEdit_Dialog();
            shownAfterEscape = window != nullptr && window->IsOpen();
            checkedAfterEscape = Checked();
        });
    ASSERT_TRUE(Run(s));

    EXPECT_TRUE(opened) << "Window > Edit Object opened no window";
    EXPECT_TRUE(checkedWhileOpen);
    EXPECT_EQ(tabs, (std::vector<std::string>{IString_Text(3989), IString_Text(3990)}));
    EXPECT_DOUBLE_EQ(applied, -8.0) << "the typed expression went to the line";
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), IString_Text(2335));
    const std::vector<EntityRow> rows = Saved();
    ASSERT_EQ(rows.size(), 1u) << "File > Save As wrote no document";
    ASSERT_FALSE(rows[0].points.empty());
    EXPECT_DOUBLE_EQ(rows[0].points[0].x, -8.0) << "the document read back holds the change";
    EXPECT_DOUBLE_EQ(undone, -10.0) << "Edit > Undo gave the line its start back";
    EXPECT_FALSE(shownAfterEscape) << "Escape did not close the window";
    EXPECT_FALSE(checkedAfterEscape) << "the check mark stayed";
}

}  // namespace
}  // namespace torvex::test
