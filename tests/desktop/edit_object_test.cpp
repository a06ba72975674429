// The Edit Object window on the desktop, as a user meets it: a line drawn
// with the Tools palette stays selected, Window > Edit Object opens the
// window with its status line written and the menu row checked, and the
// window's close box hides it again and clears the check mark. The status
// line names the selected line: it reads wider than the count alone that it
// shows once the line is deselected.
//
// The entity data tab: its colour drop-down set to red with real clicks and
// keys, Apply pressed, and the line is redrawn red.
#include <gtest/gtest.h>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// Window > Edit Object (the menu's fifteenth row, item 18).
// The entity data page's tab, the second of the window's tabs.
constexpr int kEntityTabX = 92;
constexpr int kEntityTabY = 36;
// The entity data tab's colour drop-down in the window (tab strip at 4, 24,
// the page below its tabs, the drop-down at 82, 46 of the page).
constexpr int kColourX = 150;
constexpr int kColourY = 100;

bool Dark(QRgb p) {
    return qGray(p) < 90;
}

class DesktopEditObject : public DesktopTest {
  protected:
    // The row as the Window menu shows it now; the menu is left open.
    MenuRow Row() {
        const WindowInfo menu = OpenMenu(kWindowMenu);
        EXPECT_NE(menu.id, XCB_WINDOW_NONE) << "the Window menu did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        EXPECT_GT(rows.size(), kEditObjectRow);
        return rows.size() > kEditObjectRow ? rows[kEditObjectRow] : MenuRow{};
    }
    // The dark pixels of the row's check-mark column, the menu then closed.
    int MarkInk() {
        const MenuRow row = Row();
        const QImage mark = desktop_->Capture(Rect{row.rect.x, row.rect.y, 20, row.rect.h});
        CloseMenus();
        desktop_->Settle(600);
        int ink = 0;
        for (int y = 0; y < mark.height(); ++y)
            for (int x = 0; x < mark.width(); ++x)
                ink += Dark(mark.pixel(x, y)) ? 1 : 0;
        return ink;
    }
    // Window > Edit Object, and the window it opens.
    void OpenWindow(WindowInfo* dialog) {
        const MenuRow row = Row();
        ASSERT_TRUE(row.enabled) << "Window > Edit Object is greyed";
        desktop_->Click(row.rect.x + 40, row.rect.CentreY());
        ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Edit Object", false, dialog); }, 10000))
            << "the row opened no window";
        desktop_->Settle(1500);
    }
};

// Pure red, as the line is drawn in it.
bool Red(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

class DesktopEditObjectEntData : public DesktopEditObject {};

TEST_F(DesktopEditObject, WindowEditObjectOpensTheWindowWithItsStatusLineAndItsCloseBoxHidesIt) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150;
    const int cy = frame.rect.CentreY();
    // The Line button and two clicks: the new line stays selected.
    ASSERT_NO_FATAL_FAILURE(DrawLineFromTools(cx, cy));
    const int uncheckedInk = MarkInk();

    MenuRow row = Row();
    ASSERT_TRUE(row.enabled) << "Window > Edit Object is greyed";
    desktop_->Click(row.rect.x + 40, row.rect.CentreY());
    // The window is a tool window beside the drawing, found by its title.
    WindowInfo dialog;
    const bool opened = WaitUntil([&] { return desktop_->FindWindow("Edit Object", false, &dialog); }, 10000);
    ASSERT_TRUE(opened) << "the row opened no window";
    desktop_->Settle(1500);
    const QImage screen = desktop_->Capture();
    KeepPicture(screen, "edit-object-open.png");
    // The status line, the window's top row of text, is written.
    const Rect status{dialog.rect.x + 4, dialog.rect.y + 2, 223, 17};
    const Rect statusInk = InkBox(screen, status, Dark);
    EXPECT_GT(statusInk.w, 20) << "the status line is empty";
    EXPECT_GT(MarkInk(), uncheckedInk) << "the Window menu's row is not checked while the window shows";
    // A click on the paper starts the next line and deselects the first: the
    // status line keeps only the count.
    desktop_->Click(cx, cy + 120);
    desktop_->Settle(1500);
    const QImage deselected = desktop_->Capture();
    KeepPicture(deselected, "edit-object-deselected.png");
    const Rect countInk = InkBox(deselected, status, Dark);
    EXPECT_GT(statusInk.w, countInk.w + 15) << "the status line does not name the selected line";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;

    // The close box, the last of the title bar's buttons, drawn in grey just
    // inside the frame's right edge.
    ASSERT_TRUE(desktop_->FindWindow("Edit Object", false, &dialog));
    ASSERT_NO_FATAL_FAILURE(ClickCloseBox(dialog));
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Edit Object", false, nullptr); }, 5000))
        << "the close box did not hide the window";
    desktop_->Settle(800);
    KeepPicture(desktop_->Capture(), "edit-object-closed.png");
    EXPECT_EQ(MarkInk(), uncheckedInk) << "the check mark stayed after the window closed";
}

TEST_F(DesktopEditObjectEntData, TheColourDropDownSetToRedAndApplyRedrawsTheLineRed) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150;
    const int cy = frame.rect.CentreY();
    ASSERT_NO_FATAL_FAILURE(DrawLineFromTools(cx, cy));
    // The clicks snap to the grid: the line lies within a grid step of them.
    const Rect band{cx - 90, cy - 16, 180, 33};
    const QImage before = desktop_->Capture();
    ASSERT_EQ(PixelsWhere(before, band, Red), 0) << "the new line is red already";
    WindowInfo dialog;
    ASSERT_NO_FATAL_FAILURE(OpenWindow(&dialog));
    KeepPicture(desktop_->Capture(), "entdata-open.png");
    // A line is taken by the line page too, whose tab comes first: the second
    // tab, "Entity", brings the entity data page forward.
    desktop_->Click(dialog.rect.x + kEntityTabX, dialog.rect.y + kEntityTabY);
    desktop_->Settle(1000);
    // The colour drop-down, the page's third row: opened with a click, then the
    // list's third colour (red, after black and white) chosen with the keys.
    desktop_->Click(dialog.rect.x + kColourX, dialog.rect.y + kColourY);
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(), "entdata-colours.png");
    desktop_->Key("Down");
    desktop_->Settle(300);
    desktop_->Key("Down");
    desktop_->Settle(300);
    desktop_->Key("Return");
    desktop_->Settle(1000);
    // Apply, below the tabs.
    desktop_->Click(dialog.rect.x + 91, dialog.rect.y + 381);
    desktop_->Settle(2000);
    const QImage after = desktop_->Capture();
    KeepPicture(after, "entdata-applied.png");
    // The part of the line beside the window, on whichever side shows more.
    const int right = std::max(band.x, dialog.rect.x + dialog.rect.w + 4);
    const int leftEnd = std::min(band.x + band.w, dialog.rect.x - 4);
    const Rect beside = band.x + band.w - right >= leftEnd - band.x
                            ? Rect{right, band.y, band.x + band.w - right, band.h}
                            : Rect{band.x, band.y, leftEnd - band.x, band.h};
    ASSERT_GT(beside.w, 40) << "the window covers the line";
    EXPECT_GT(PixelsWhere(after, beside, Red), beside.w / 2) << "the line was not redrawn red";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
