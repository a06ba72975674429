// The Edit Object window on the desktop, as a user meets it: a line drawn
// with the Tools palette stays selected, Window > Edit Object opens the
// window with its status line written and the menu row checked, and the
// window's close box hides it again and clears the check mark. (The status
// line names the objects the pages took; the probe asks only that it is
// written.)
#include <gtest/gtest.h>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// Window > Edit Object (the menu's fifteenth row, item 18).
constexpr size_t kEditObjectRow = 14;

bool Dark(QRgb p) {
    return qGray(p) < 90;
}

bool Grey(QRgb p) {
    return qGray(p) < 160;
}

// The box around the pixels of a picture's area that pass the test; empty when none.
Rect InkBox(const QImage& picture, const Rect& area, bool (*ink)(QRgb) = Dark) {
    int left = area.x + area.w, right = -1, top = area.y + area.h, bottom = -1;
    for (int y = area.y; y < area.y + area.h && y < picture.height(); ++y)
        for (int x = area.x; x < area.x + area.w && x < picture.width(); ++x)
            if (ink(picture.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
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
};

TEST_F(DesktopEditObject, WindowEditObjectOpensTheWindowWithItsStatusLineAndItsCloseBoxHidesIt) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GE(cells.size(), 2u) << "the Tools palette shows no Line button";
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150;
    const int cy = frame.rect.CentreY();
    // The Line button and two clicks: the new line stays selected.
    desktop_->Click(tools.rect.x + cells[1].CentreX(), tools.rect.y + cells[1].CentreY());
    desktop_->Settle(1500);
    desktop_->Click(cx - 100, cy);
    desktop_->Settle(700);
    desktop_->Click(cx + 100, cy);
    desktop_->Settle(700);
    desktop_->Key("Escape");
    desktop_->Settle(700);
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
    const Rect statusInk = InkBox(screen, status);
    EXPECT_GT(statusInk.w, 20) << "the status line is empty";
    EXPECT_GT(MarkInk(), uncheckedInk) << "the Window menu's row is not checked while the window shows";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;

    // The close box, the last of the title bar's buttons, drawn in grey just
    // inside the frame's right edge.
    ASSERT_TRUE(desktop_->FindWindow("Edit Object", false, &dialog));
    const QImage top = desktop_->Capture();
    const Rect box = InkBox(top, Rect{dialog.rect.x + dialog.rect.w - 20, dialog.rect.y - 18, 19, 16}, Grey);
    ASSERT_FALSE(box.Empty()) << "no close box above the window's right end";
    desktop_->Click(box.CentreX(), box.CentreY());
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Edit Object", false, nullptr); }, 5000))
        << "the close box did not hide the window";
    desktop_->Settle(800);
    KeepPicture(desktop_->Capture(), "edit-object-closed.png");
    EXPECT_EQ(MarkInk(), uncheckedInk) << "the check mark stayed after the window closed";
}

}  // namespace
}  // namespace torvex::desktop
