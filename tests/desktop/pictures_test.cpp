// Pictures on the desktop, as a user makes one today: a line drawn with the
// Tools palette's Line button, Edit > Copy Screen Area dragged around it puts
// that part of the window on the clipboard, Edit > Paste and a click place it
// as a picture at the click, shown selected there; a click inside it picks it
// again; saved and read back, the document holds the picture on four corners
// the copied rectangle's size apart.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/desktop/desktop_fixture.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kEditMenu = 1;
// Rows of the Edit menu as the screen lists them (separators are not rows).
constexpr size_t kCopyScreenAreaRow = 4;
constexpr size_t kPasteRow = 5;
constexpr int kSavedPicture = 26;

class Pictures : public DesktopTest {
  protected:
    // Chooses a row of the Edit menu; false when the menu or the row is missing.
    bool EditRow(size_t row) {
        const WindowInfo menu = OpenMenu(kEditMenu);
        if (menu.id == XCB_WINDOW_NONE)
            return false;
        const std::vector<MenuRow> rows = RowsOf(menu);
        if (rows.size() <= row || !rows[row].enabled) {
            CloseMenus();
            return false;
        }
        desktop_->Click(rows[row].rect.x + 40, rows[row].rect.CentreY());
        desktop_->Settle(700);
        return true;
    }
};

TEST_F(Pictures, ACopiedScreenAreaPastedByAClickIsAPictureInTheSavedDocument) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GE(cells.size(), 2u) << "the Tools palette shows no Line button";
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150;
    const int cy = frame.rect.CentreY() - 100;

    // A line across the drawing, then the Select tool.
    desktop_->Click(tools.rect.x + cells[1].CentreX(), tools.rect.y + cells[1].CentreY());
    desktop_->Settle(1500);
    desktop_->Click(cx - 80, cy);
    desktop_->Settle(700);
    desktop_->Click(cx + 80, cy);
    desktop_->Settle(700);
    desktop_->Key("Escape");
    desktop_->Settle(700);
    desktop_->Click(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY());
    desktop_->Settle(700);
    desktop_->Click(cx, cy + 300);

    // Edit > Copy Screen Area, a rectangle dragged around the line.
    ASSERT_TRUE(EditRow(kCopyScreenAreaRow)) << "Edit > Copy Screen Area is not there";
    desktop_->Drag(cx - 100, cy - 20, cx + 100, cy + 20);
    desktop_->Settle(700);
    const QImage before = Still();

    // Edit > Paste, enabled now, and a click where the picture goes.
    ASSERT_TRUE(EditRow(kPasteRow)) << "Edit > Paste stays disabled after the copy";
    const int px = cx - 100, py = cy + 120;
    desktop_->Click(px, py);
    const QImage pasted = Still();
    KeepPicture(pasted, "picture-pasted.png");
    // The picture shows, selected, on the 200 x 40 rectangle from the click.
    EXPECT_GT(DifferingPixels(before, pasted, Rect{px - 4, py - 4, 210, 50}), 40)
        << "nothing shows at the click";
    EXPECT_EQ(DifferingPixels(before, pasted, Rect{px, py + 80, 200, 40}), 0) << "something shows below it";

    // A click on empty space clears the selection; a click inside the
    // picture, away from the copied line, picks it again.
    desktop_->Click(px + 100, py + 250);
    const QImage cleared = Still();
    KeepPicture(cleared, "picture-cleared.png");
    // The highlight shows along the picture's bottom edge, away from where
    // the pointer's marks are.
    const Rect bottomEdge{px + 60, py + 36, 140, 8};
    EXPECT_GT(DifferingPixels(pasted, cleared, bottomEdge), 20) << "the picture stays selected";
    desktop_->Click(px + 30, py + 8);
    const QImage picked = Still();
    KeepPicture(picked, "picture-picked.png");
    EXPECT_GT(DifferingPixels(cleared, picked, bottomEdge), 20) << "a click inside picks nothing";
    EXPECT_EQ(DifferingPixels(pasted, picked, bottomEdge), 0) << "picked, it shows otherwise than pasted";

    const std::string path = Scratch() + "/pasted.tx";
    ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
    std::string error;
    std::vector<SavedEntity> saved;
    ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &error)) << error;
    const SavedEntity* picture = nullptr;
    int lines = 0;
    for (const SavedEntity& e : saved) {
        if (e.type == kSavedPicture)
            picture = &e;
        lines += e.type == kSavedLine ? 1 : 0;
    }
    EXPECT_EQ(lines, 1) << Describe(saved);
    ASSERT_NE(picture, nullptr) << Describe(saved);
    ASSERT_EQ(picture->points.size(), 4u) << Describe(*picture);
    // Corners 0 (top-left) and 1 (bottom-right) span the rectangle: five
    // times as wide as high, in the model as on the screen.
    const double w = std::fabs(picture->points[1].x - picture->points[0].x);
    const double h = std::fabs(picture->points[0].y - picture->points[1].y);
    ASSERT_GT(h, 0) << Describe(*picture);
    EXPECT_NEAR(w / h, 5.0, 0.3) << Describe(*picture);
    EXPECT_NEAR(picture->points[2].x, picture->points[0].x, 1e-9);
    EXPECT_NEAR(picture->points[3].y, picture->points[0].y, 1e-9);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
