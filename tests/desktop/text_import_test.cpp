// Text files as a user reaches them: a three-line ".txt" imported through
// File > Import with its path typed in the picker shows its fields as texts in
// the drawing, and one Edit > Undo takes them all away again.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kImportRow = 6;
constexpr size_t kEditMenu = 1, kUndoRow = 0;

class DesktopTextFile : public DesktopTest {};

TEST_F(DesktopTextFile, ATextFileImportsAsAGridOfTextsAndOneUndoTakesThemAway) {
    const std::string file = Scratch() + "/parts.txt";
    {
        std::ofstream out(file, std::ios::binary);
        out << "TextHeight,2\nBOLT,NUT,WASHER\nPIN,KEY,RING";
    }
    ASSERT_NO_FATAL_FAILURE(StartProgram({}));
    desktop_->Settle(2000);
    const QImage empty = Still();
    KeepPicture(empty, "text-empty.png");

    const std::set<xcb_window_t> ids = WindowIds();
    WindowInfo picker;
    ASSERT_TRUE(ChooseFileRow(kImportRow, &picker, file)) << "File > Import showed no picker";
    desktop_->Type(file);
    desktop_->Key("Return");
    desktop_->Settle(4000);
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck << " after the import";
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const QImage imported = Still();
    KeepPicture(imported, "text-imported.png");
    const int empties = DrawingInkPixels(empty);
    EXPECT_GT(DrawingInkPixels(imported), empties + 300) << "the imported texts do not show";

    const WindowInfo edit = OpenMenu(kEditMenu);
    const std::vector<MenuRow> editRows = RowsOf(edit);
    ASSERT_GT(editRows.size(), kUndoRow);
    EXPECT_TRUE(editRows[kUndoRow].enabled) << "Edit > Undo is greyed after the import";
    desktop_->Click(editRows[kUndoRow].rect.x + 40, editRows[kUndoRow].rect.CentreY());
    desktop_->Settle(2000);
    const QImage undone = Still();
    KeepPicture(undone, "text-undone.png");
    EXPECT_LT(DrawingInkPixels(undone), empties + 50) << "Edit > Undo left texts";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
