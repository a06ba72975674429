// The bill-of-materials window on the desktop, as a user meets it: a block
// opened with Ctrl+O and picked with a click, Window > Bill of Materials
// opened by a real click, a part name typed into its row and Assign clicked:
// the rows show the assigned values. Place Table, its point clicked in the
// drawing and BOM Settings closed with OK: the table's lines show in the
// drawing. The window hidden, the block picked again and the window shown
// again from the Window menu: one set of rows, showing the block's attribute.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// Window > Bill of Materials, separators left out (no parts catalogue).
constexpr size_t kBomRow = 19;
// Where the window's controls stand, as fractions of its client area: the
// third row's value (the template's Name field), Assign and Place Table.
constexpr double kNameX = 0.40, kNameY = 0.31;
constexpr double kButtonX = 0.88, kAssignY = 0.144, kPlaceTableY = 0.30;
// The rows' area, left of the buttons.
constexpr double kRowsRight = 0.76;
// BOM Settings' OK button.
constexpr double kOkX = 0.275, kOkY = 0.88;

class BomWindow : public DesktopTest {
  protected:
    // Window > Bill of Materials clicked; false when the row is missing or greyed.
    bool ClickBomRow() {
        const WindowInfo menu = OpenMenu(kWindowMenu);
        const std::vector<MenuRow> rows = menu.id == XCB_WINDOW_NONE ? std::vector<MenuRow>{} : RowsOf(menu);
        if (rows.size() <= kBomRow || !rows[kBomRow].enabled) {
            CloseMenus();
            return false;
        }
        desktop_->Click(rows[kBomRow].rect.x + 40, rows[kBomRow].rect.CentreY());
        desktop_->Settle(1200);
        return true;
    }
    bool Shown(WindowInfo* window) { return desktop_->FindWindow("Bill of Materials", false, window); }
    void ClickIn(const WindowInfo& w, double fx, double fy) {
        desktop_->Click(w.rect.x + static_cast<int>(fx * w.rect.w),
                        w.rect.y + static_cast<int>(fy * w.rect.h));
        desktop_->Settle(700);
    }
    static Rect RowsArea(const WindowInfo& w) {
        return {w.rect.x, w.rect.y, static_cast<int>(kRowsRight * w.rect.w), w.rect.h};
    }
};

TEST_F(BomWindow, AssignedThenPlacedTheTableShowsInTheDrawing) {
    const std::string path = Scratch() + "/block.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "block", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    const WindowInfo frame = Frame();
    // The fitted block fills the middle of the drawing: a click there picks it.
    desktop_->Click(frame.rect.CentreX(), frame.rect.CentreY());
    desktop_->Settle(1500);

    const std::set<xcb_window_t> before = WindowIds();
    ASSERT_TRUE(ClickBomRow()) << "Window > Bill of Materials is missing or greyed";
    WindowInfo window;
    ASSERT_TRUE(WaitUntil([&] { return Shown(&window); }, 10000)) << "the row opened no window";
    desktop_->Settle(1500);
    const QImage opened = desktop_->Capture();
    KeepPicture(desktop_->Capture(window.rect), "bom-opened.png");

    ClickIn(window, kNameX, kNameY);
    desktop_->Key("ctrl+a");
    desktop_->Type("TX-204");
    desktop_->Settle(500);
    ClickIn(window, kButtonX, kAssignY);
    desktop_->Settle(1500);
    const QImage assigned = desktop_->Capture();
    KeepPicture(desktop_->Capture(window.rect), "bom-assigned.png");
    EXPECT_GT(DifferingPixels(opened, assigned, RowsArea(window)), 30) << "the rows show nothing typed";
    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << "Assign left " << stuck;

    // Place Table; its point in the drawing clear of the window.
    const QImage unplaced = Still();
    ClickIn(window, kButtonX, kPlaceTableY);
    // The wider of the drawing's strips beside the window, at its middle.
    const int leftGap = window.rect.x - frame.rect.x;
    const int rightGap = frame.rect.x + frame.rect.w - (window.rect.x + window.rect.w);
    const int px =
        leftGap >= rightGap ? frame.rect.x + leftGap / 2 : frame.rect.x + frame.rect.w - rightGap / 2;
    const int py = frame.rect.y + frame.rect.h / 3;
    ASSERT_GT(std::max(leftGap, rightGap), 100) << "the window leaves no drawing free beside it";
    const std::set<xcb_window_t> beforeSettings = WindowIds();
    desktop_->Click(px, py);
    WindowInfo settings;
    ASSERT_TRUE(WaitForDialog(beforeSettings, &settings)) << "the point opened no BOM Settings";
    EXPECT_EQ(settings.name, "BOM Settings");
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(settings.rect), "bom-settings.png");
    ClickIn(settings, kOkX, kOkY);
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(settings.name, false, nullptr); }, 5000))
        << "OK did not end BOM Settings";
    desktop_->Settle(2000);
    const QImage placed = Still();
    KeepPicture(placed, "bom-placed.png");
    const Rect drawing{frame.rect.x + 60, frame.rect.y + 100, frame.rect.w - 120, frame.rect.h - 180};
    EXPECT_GT(DifferingPixels(unplaced, placed, drawing), 200) << "no table showed in the drawing";
    // Hidden, the block picked again, and shown again: one set of rows, and
    // they show the block's attribute as they did after Assign.
    ASSERT_TRUE(ClickBomRow());
    EXPECT_TRUE(WaitUntil([&] { return !Shown(nullptr); }, 5000)) << "the row did not hide the window";
    desktop_->Click(frame.rect.CentreX(), frame.rect.CentreY());
    desktop_->Settle(1500);
    ASSERT_TRUE(ClickBomRow());
    ASSERT_TRUE(WaitUntil([&] { return Shown(&window); }, 10000)) << "the row did not show the window again";
    desktop_->Settle(1500);
    const QImage again = desktop_->Capture();
    KeepPicture(desktop_->Capture(window.rect), "bom-shown-again.png");
    EXPECT_LT(DifferingPixels(assigned, again, RowsArea(window)), 30)
        << "the rows shown again do not show the picked block's attribute";

    for (const std::string& stuck : AnswerNewWindows(before))
        ADD_FAILURE() << stuck;
    EXPECT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
