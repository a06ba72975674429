// The equations window on the desktop: Window > Equations clicked opens the
// window and checks the row; a name typed on the grid's new line and "4" as
// its expression show a value on the screen; "w + 1" as w's own expression
// brings the circular-reference message and leaves the row as it was; the row
// again closes the window and clears its check mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// Window > Equations (item 21), the row before Bill of Materials Attributes.
constexpr size_t kEquationsRow = 18;
// The grid's first row in the window's client area: the name and the value
// cells, and the expression cell.
constexpr int kGridLeft = 5;
constexpr int kGridTop = 44;
constexpr int kRowHeight = 20;

bool Dark(QRgb p) {
    return qGray(p) < 90;
}

int Ink(const QImage& picture) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += Dark(picture.pixel(x, y)) ? 1 : 0;
    return n;
}

class DesktopEquations : public DesktopTest {
  protected:
    MenuRow Row() {
        const WindowInfo menu = OpenMenu(kWindowMenu);
        EXPECT_NE(menu.id, XCB_WINDOW_NONE) << "the Window menu did not open";
        const std::vector<MenuRow> rows = RowsOf(menu);
        EXPECT_GT(rows.size(), kEquationsRow);
        return rows.size() > kEquationsRow ? rows[kEquationsRow] : MenuRow{};
    }
    int MarkInk() {
        const MenuRow row = Row();
        const QImage mark = desktop_->Capture(Rect{row.rect.x, row.rect.y, 20, row.rect.h});
        CloseMenus();
        desktop_->Settle(600);
        return Ink(mark);
    }
    void ClickRow() {
        const MenuRow row = Row();
        ASSERT_TRUE(row.enabled) << "Window > Equations is greyed";
        desktop_->Click(row.rect.x + 40, row.rect.CentreY());
        desktop_->Settle(1500);
    }
    // A cell of the grid's first row clicked, the text typed and Return.
    void TypeInto(const WindowInfo& window, int cellX, const std::string& text) {
        desktop_->Click(window.rect.x + kGridLeft + cellX, window.rect.y + kGridTop + kRowHeight / 2);
        desktop_->Settle(800);
        desktop_->Type(text);
        desktop_->Key("Return");
        desktop_->Settle(1200);
    }
    QImage ValueCell(const WindowInfo& window) {
        return desktop_->Capture(
            Rect{window.rect.x + kGridLeft + 61, window.rect.y + kGridTop + 1, 58, kRowHeight - 2});
    }
};

TEST_F(DesktopEquations, TheMenuRowOpensTheWindowWhereANewEquationTakesItsValueAndACycleIsRefused) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const int unchecked = MarkInk();
    ASSERT_NO_FATAL_FAILURE(ClickRow());
    WindowInfo window;
    ASSERT_TRUE(WaitUntil([&] { return desktop_->FindWindow("Equations", false, &window); }, 10000))
        << "the row opened no window";
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(), "equations-open.png");
    EXPECT_GT(MarkInk(), unchecked) << "the row is not checked while the window shows";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;

    const QImage empty = ValueCell(window);
    TypeInto(window, 30, "w");
    const QImage zero = ValueCell(window);
    EXPECT_GT(Ink(zero), Ink(empty)) << "the new equation shows no value";
    TypeInto(window, 140, "4");
    const QImage four = ValueCell(window);
    KeepPicture(desktop_->Capture(window.rect), "equations-four.png");
    EXPECT_GT(Ink(four), 0);
    EXPECT_NE(four, zero) << "the value did not change to 4.00";

    std::set<xcb_window_t> ids = WindowIds();
    TypeInto(window, 140, "w + 1");
    WindowInfo message;
    ASSERT_TRUE(WaitForDialog(ids, &message)) << "a circular reference brought no message";
    KeepPicture(desktop_->Capture(), "equations-cycle.png");
    EXPECT_EQ(message.name, "Circular Reference");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;
    desktop_->Settle(1000);
    EXPECT_EQ(ValueCell(window), four) << "the refused expression changed the value";

    ASSERT_NO_FATAL_FAILURE(ClickRow());
    EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow("Equations", false, nullptr); }, 5000))
        << "the row again did not close the window";
    EXPECT_EQ(MarkInk(), unchecked) << "the check mark stayed after the window closed";
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

}  // namespace
}  // namespace torvex::desktop
