// The window's own View Properties: the View menu's row below the view lists opens the
// dialog on the current view, and leaving it by Escape changes nothing; a double click
// on the View Tools palette's Perspective button opens it for a new named view from the
// window's view, and the camera given there by angles (azimuth 30, elevation 20) with OK
// turns the drawing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The View menu, and its row after the two view lists (separators are not rows).
constexpr size_t kViewMenu = 3;
constexpr size_t kCurrentViewRow = 16;

class DesktopViewProperties : public DesktopTest {
  protected:
    // The camera given by angles in the open dialog: the camera mode list
    // (at 100, 70 dialog units) moved one row down to "by angles", then the
    // azimuth and elevation fields (76, 101 and 76, 125) clicked and typed.
    void CameraByAngles(const WindowInfo& dialog, const char* azimuth, const char* elevation) {
        const auto at = [&](int du, int dv) {
            desktop_->Click(dialog.rect.x + du * 7 / 4, dialog.rect.y + dv * 13 / 8);
            desktop_->Settle(400);
        };
        at(100, 70);
        desktop_->Key("Down");
        desktop_->Key("Return");
        desktop_->Settle(600);
        at(76, 101);
        desktop_->Key("ctrl+a");
        desktop_->Type(azimuth);
        at(76, 125);
        desktop_->Key("ctrl+a");
        desktop_->Type(elevation);
        desktop_->Settle(300);
    }
};

TEST_F(DesktopViewProperties, TheViewMenuOpensTheCurrentViewsPropertiesAndEscapeChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const Rect drawing{frame.rect.x + 10, frame.rect.y + 80, frame.rect.w - 20, frame.rect.h - 130};
    struct Case {
        size_t row;
        const char* keys;
        bool turns;
        const char* picture;
    };
    const Case kCases[] = {
        {kCurrentViewRow, "Escape", false, "viewprops-cancelled.png"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("View menu row " + std::to_string(c.row));
        const QImage before = Still();
        const WindowInfo menu = OpenMenu(kViewMenu);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the View menu did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), c.row);
        ASSERT_TRUE(rows[c.row].enabled) << "the row is greyed";
        const std::set<xcb_window_t> ids = WindowIds();
        desktop_->Click(rows[c.row].rect.x + 40, rows[c.row].rect.CentreY());
        WindowInfo dialog;
        ASSERT_TRUE(WaitForDialog(ids, &dialog)) << "the row opened no dialog";
        EXPECT_EQ(dialog.name, "View Properties");
        desktop_->Settle(1000);
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
        // Angles typed, then the dialog left.
        CameraByAngles(dialog, "30", "20");
        desktop_->Key(c.keys);
        ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("View Properties", false, nullptr); }, 5000))
            << "the dialog did not close";
        desktop_->Settle(1500);
        const QImage after = Still();
        KeepPicture(after, c.picture);
        if (c.turns)
            EXPECT_GT(DifferingPixels(before, after, drawing), 500) << "the drawing did not turn";
        else
            // Only the pointer's snap mark, left where the dialog was, may differ;
            // a turned view changes far more of the grid.
            EXPECT_LT(DifferingPixels(before, after, drawing), 150) << "Escape changed the drawing";
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << stuck;
    }
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

// The View Tools palette's Perspective button, double-clicked, opens the dialog for a new
// view from the window's view; OK with the camera given by angles turns the drawing.
TEST_F(DesktopViewProperties, ADoubleClickOnThePerspectiveButtonOpensTheDialog) {
    constexpr size_t kViewToolsRow = 4;  // Window > View Tools
    constexpr size_t kPerspectiveButton = 9;
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo palette;
    if (!desktop_->FindWindow("View Tools", false, &palette)) {
        const WindowInfo menu = OpenMenu(kWindowMenu);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Window menu did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), kViewToolsRow);
        desktop_->Click(rows[kViewToolsRow].rect.x + 40, rows[kViewToolsRow].rect.CentreY());
        Park();
        ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("View Tools", false, &palette); }, 8000))
            << "the View Tools palette did not show";
    }
    desktop_->Raise(palette.id);
    desktop_->Settle(1500);
    std::vector<Rect> cells;
    WaitUntil(
        [&] {
            desktop_->FindWindow("View Tools", false, &palette);
            cells = PaletteCells(desktop_->Capture(palette.rect));
            return cells.size() > kPerspectiveButton;
        },
        4000);
    ASSERT_GT(cells.size(), kPerspectiveButton) << "the View Tools palette shows too few buttons";
    const WindowInfo frame = Frame();
    const Rect drawing{frame.rect.x + 10, frame.rect.y + 80, frame.rect.w - 20, frame.rect.h - 130};
    const QImage before = Still();
    const std::set<xcb_window_t> ids = WindowIds();
    desktop_->MultiClick(palette.rect.x + cells[kPerspectiveButton].CentreX(),
                         palette.rect.y + cells[kPerspectiveButton].CentreY(), 2);
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(ids, &dialog)) << "the double click opened no dialog";
    // The dialog makes a new named view from the window's view.
    EXPECT_EQ(dialog.name, "New View");
    desktop_->Settle(1000);
    CameraByAngles(dialog, "30", "20");
    desktop_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 5000))
        << "the dialog did not close";
    desktop_->Settle(1500);
    const QImage after = Still();
    KeepPicture(after, "viewprops-perspective.png");
    EXPECT_GT(DifferingPixels(before, after, drawing), 500) << "the drawing did not turn to the angles";
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
