// The Select tool on the desktop, as a user meets it: a line drawn with the
// Tools palette's Line button, the palette's Select button, a box dragged
// around the line selects it, a press on the line dragged down moves it, and
// Edit > Undo puts the picture back as it was before the drag.
#include <gtest/gtest.h>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kEditMenu = 1;

class SelectTool : public DesktopTest {
  protected:
    // A band of the screen around a row of the drawing.
    static Rect Band(int x0, int x1, int y) { return {x0, y - 6, x1 - x0, 13}; }
};

TEST_F(SelectTool, ALineBoxSelectedAndDraggedMovesAndUndoPutsThePictureBack) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150;
    const int cy = frame.rect.CentreY();
    const int left = cx - 120, right = cx + 120;

    // The Line button, two clicks: a line across the drawing; Escape ends
    // the line tool's next line. The Tools palette's first button, Select,
    // makes the Select tool current.
    WindowInfo tools;
    std::vector<Rect> cells;
    ASSERT_NO_FATAL_FAILURE(DrawLineFromTools(cx, cy, &tools, &cells));
    ClickSelectButton(tools, cells);
    // The line just drawn stays selected for the edit bar; a click on empty
    // space clears the selection.
    desktop_->Click(cx, cy + 200);
    const QImage drawn = Still();

    // A box from empty space around the line: it shows selected.
    desktop_->Drag(cx - 150, cy - 60, cx + 150, cy + 60);
    const QImage selected = Still();
    // A selected line shows its handles.
    EXPECT_GT(DifferingPixels(drawn, selected, Band(left, right, cy)), 0) << "the box selected nothing";
    KeepPicture(selected, "select-boxed.png");

    // A press on the line dragged 80 pixels down: the line leaves its row
    // and shows on the new one.
    desktop_->Drag(cx, cy, cx, cy + 80);
    const QImage moved = Still();
    KeepPicture(moved, "select-dragged.png");
    EXPECT_GT(DifferingPixels(selected, moved, Band(left, right, cy)), 20)
        << "the line did not leave its place";
    EXPECT_GT(DifferingPixels(selected, moved, Band(left, right, cy + 80)), 20) << "the line did not arrive";

    // Edit > Undo, the menu's first row: the line is back where it was.
    const WindowInfo menu = OpenMenu(kEditMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_FALSE(rows.empty());
    desktop_->Click(rows[0].rect.x + 40, rows[0].rect.CentreY());
    const QImage undone = Still();
    KeepPicture(undone, "select-undone.png");
    // The snap hint may stay where the drag ended, in the middle of the new row.
    EXPECT_EQ(DifferingPixels(selected, undone, Band(left, cx - 40, cy + 80)) +
                  DifferingPixels(selected, undone, Band(cx + 40, right, cy + 80)),
              0)
        << "the moved line stayed";
    EXPECT_GT(DifferingPixels(moved, undone, Band(left, right, cy)), 20) << "the line did not come back";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
