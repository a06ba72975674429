// The selection mask window on the desktop: Window > Selection Mask chosen by
// real clicks opens the window, titled as the user reads it, with the row's
// check mark; choosing the row again closes the window and takes the mark away.
#include <gtest/gtest.h>

#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// Window > Selection Mask: the row after Edit Object, separators left out.
constexpr size_t kSelectMaskRow = 15;

class DesktopSelectMask : public DesktopTest {
  protected:
    // The row as the Window menu shows it now, and the dark pixels of its
    // check-mark column; the menu is left open.
    MenuRow Row(int* markInk) {
        const WindowInfo menu = OpenMenu(kWindowMenu);
        EXPECT_NE(menu.id, XCB_WINDOW_NONE) << "the Window menu did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        EXPECT_GT(rows.size(), kSelectMaskRow);
        if (rows.size() <= kSelectMaskRow)
            return MenuRow{};
        const MenuRow row = rows[kSelectMaskRow];
        const QImage mark = desktop_->Capture(Rect{row.rect.x, row.rect.y, 20, row.rect.h});
        *markInk = 0;
        for (int y = 0; y < mark.height(); ++y)
            for (int x = 0; x < mark.width(); ++x)
                *markInk += qGray(mark.pixel(x, y)) < 100 ? 1 : 0;
        return row;
    }
    bool Shown(WindowInfo* window) { return desktop_->FindWindow("Selection Mask", false, window); }
};

TEST_F(DesktopSelectMask, TheWindowMenuRowOpensTheWindowWithItsCheckAndClosesItAgain) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    int uncheckedInk = 0;
    MenuRow row = Row(&uncheckedInk);
    ASSERT_TRUE(row.enabled) << "Window > Selection Mask is missing or greyed";
    desktop_->Click(row.rect.x + 40, row.rect.CentreY());
    WindowInfo window;
    ASSERT_TRUE(WaitUntil([&] { return Shown(&window); }, 10000)) << "the row opened no window";
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(window.rect), "select-mask-open.png");
    EXPECT_GT(window.rect.w, 200) << "the window is too narrow for its three lists";

    int checkedInk = 0;
    row = Row(&checkedInk);
    EXPECT_GT(checkedInk, uncheckedInk + 4) << "the row shows no check mark while the window is open";
    desktop_->Click(row.rect.x + 40, row.rect.CentreY());
    EXPECT_TRUE(WaitUntil([&] { return !Shown(&window); }, 10000)) << "choosing the row again left the window";
    desktop_->Settle(1000);

    int againInk = 0;
    Row(&againInk);
    CloseMenus();
    EXPECT_LE(againInk, uncheckedInk + 4) << "the check mark stays after the window closed";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
