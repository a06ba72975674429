// The selection mask window on the desktop: Window > Selection Mask chosen by
// real clicks opens the window, titled as the user reads it, with the row's
// check mark; choosing the row again closes the window and takes the mark away.
// With the Lines row taken out of the kinds list (the first click after All
// leaves one kind, a double click selects them all, a Control click takes one
// out), a real click on a drawn line
// selects nothing while a click on a drawn circle selects it. A click where
// a line and a circle cross opens the pick object chooser beside the pointer,
// and a click on its second row selects that curve alone. The Window menu's
// reset of window positions brings the window dragged past the screen's edge
// back.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// Window > Selection Mask: the row after Edit Object, separators left out.
constexpr size_t kSelectMaskRow = 15;
// The Window menu's reset of window positions (item 123), after Hide All Palettes.
constexpr size_t kResetRow = 21;
constexpr size_t kLineButton = 1;
constexpr size_t kCircleButton = 3;
// Where the kinds list lies across the window: clicks on its texts, and a
// column right of the texts where a selected row's colour shows.
constexpr int kKindTextX = 40;
constexpr int kKindFillX = 150;

// A selected list row's fill.
bool RowFill(QRgb p) {
    return qBlue(p) > 150 && qRed(p) < 120;
}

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
    void ClickAt(int x, int y, int settle = 700) {
        desktop_->Click(x, y);
        desktop_->Settle(settle);
    }
    // The window's kinds list: the top of its first row and whether each of
    // the first rows shows selected, read down the fill column.
    std::vector<int> FilledRows(const WindowInfo& window, int top, int rowHeight, int count) {
        const QImage picture = desktop_->Capture(window.rect);
        std::vector<int> filled;
        for (int i = 0; i < count; ++i)
            filled.push_back(RowFill(picture.pixel(kKindFillX, top + i * rowHeight + rowHeight / 2)) ? 1 : 0);
        return filled;
    }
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
    EXPECT_TRUE(WaitUntil([&] { return !Shown(&window); }, 10000))
        << "choosing the row again left the window";
    desktop_->Settle(1000);

    int againInk = 0;
    Row(&againInk);
    CloseMenus();
    EXPECT_LE(againInk, uncheckedInk + 4) << "the check mark stays after the window closed";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(DesktopSelectMask, WithTheLinesRowOutAClickOnALineSelectsNothingAndOnACircleSelectsIt) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GT(cells.size(), kCircleButton) << "the Tools palette shows no Circle button";
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 100, cy = frame.rect.CentreY() + 120;
    // A line, and a circle below it, each drawn with its button and clicks.
    ClickAt(tools.rect.x + cells[kLineButton].CentreX(), tools.rect.y + cells[kLineButton].CentreY(), 1500);
    ClickAt(cx - 120, cy);
    ClickAt(cx + 120, cy);
    desktop_->Key("Escape");
    desktop_->Settle(700);
    const int ccx = cx, ccy = cy + 170, r = 60;
    ClickAt(tools.rect.x + cells[kCircleButton].CentreX(), tools.rect.y + cells[kCircleButton].CentreY(),
            1500);
    ClickAt(ccx, ccy);
    ClickAt(ccx + r, ccy, 1000);
    desktop_->Key("Escape");
    desktop_->Settle(700);
    // The Select tool; a click on empty space clears the selection.
    ClickAt(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY());
    ClickAt(cx - 300, cy - 250, 1000);

    int ink = 0;
    const MenuRow row = Row(&ink);
    ASSERT_TRUE(row.enabled) << "Window > Selection Mask is missing or greyed";
    ClickAt(row.rect.x + 40, row.rect.CentreY());
    WindowInfo window;
    ASSERT_TRUE(WaitUntil([&] { return Shown(&window); }, 10000)) << "the row opened no window";
    desktop_->Settle(1500);
    // Every kind shows selected; the list's first row starts where the fill does.
    const QImage opened = desktop_->Capture(window.rect);
    int fx = 0, top = 0;
    ASSERT_TRUE(FirstPixelWhere(opened, Rect{kKindFillX, 0, 1, opened.height()}, RowFill, &fx, &top))
        << "the kinds list shows no selected row";
    // After All the first click leaves only the kind clicked: the first row's
    // fill alone, which gives the rows' height.
    ClickAt(window.rect.x + kKindTextX, window.rect.y + top + 4, 1000);
    const QImage first = desktop_->Capture(window.rect);
    int bottom = top;
    while (bottom < first.height() && RowFill(first.pixel(kKindFillX, bottom)))
        ++bottom;
    const int rowHeight = bottom - top;
    ASSERT_GE(rowHeight, 10) << "the first row's fill is not a row";
    ASSERT_LE(rowHeight, 30) << "the first click left more than its row selected";
    EXPECT_EQ(FilledRows(window, top, rowHeight, 3), (std::vector<int>{1, 0, 0}));
    // A double click selects the whole list; then a Control click takes the Lines row out.
    desktop_->MultiClick(window.rect.x + kKindTextX, window.rect.y + top + 4, 2);
    desktop_->Settle(1200);
    EXPECT_EQ(FilledRows(window, top, rowHeight, 3), (std::vector<int>{1, 1, 1}))
        << "the double click did not select the whole list";
    desktop_->KeyDown("ctrl");
    ClickAt(window.rect.x + kKindTextX, window.rect.y + top + rowHeight + rowHeight / 2, 300);
    desktop_->KeyUp("ctrl");
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(window.rect), "select-mask-no-lines.png");
    ASSERT_EQ(FilledRows(window, top, rowHeight, 3), (std::vector<int>{1, 0, 1}))
        << "the Lines row is not the only kind taken out";

    // A click on the line: nothing shows selected. A click on the circle's
    // top: it does. The snap hint beside each click is left out of the probes.
    const Rect lineBand{cx, cy - 10, 140, 21};
    const Rect circleBox{ccx - r - 12, ccy - 20, 2 * r + 24, r + 32};
    const QImage before = Still();
    ClickAt(cx - 80, cy, 1200);
    const QImage onLine = Still();
    KeepPicture(onLine, "select-mask-line-clicked.png");
    EXPECT_EQ(DifferingPixels(before, onLine, lineBand), 0) << "the masked line was selected";
    // The rim as drawn (the grid may have snapped the radius), found up the
    // column a little right of the centre.
    int rimY = ccy - r - 30;
    while (rimY < ccy && !IsInk(before.pixel(ccx + 10, rimY)))
        ++rimY;
    ASSERT_LT(rimY, ccy) << "the circle does not show";
    ClickAt(ccx + 10, rimY, 1200);
    const QImage onCircle = Still();
    KeepPicture(onCircle, "select-mask-circle-clicked.png");
    EXPECT_GT(DifferingPixels(onLine, onCircle, circleBox), 10) << "the circle was not selected";
    EXPECT_TRUE(program_->Running());
}

TEST_F(DesktopSelectMask, AClickWhereALineAndACircleCrossOpensTheChooserAndItsSecondRowPicksTheCircle) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo tools;
    const std::vector<Rect> cells = ToolsButtons(&tools);
    ASSERT_GT(cells.size(), kCircleButton) << "the Tools palette shows no Circle button";
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 100, cy = frame.rect.CentreY() + 60;
    // A line, then a circle about its middle.
    ClickAt(tools.rect.x + cells[kLineButton].CentreX(), tools.rect.y + cells[kLineButton].CentreY(), 1500);
    ClickAt(cx - 150, cy);
    ClickAt(cx + 150, cy);
    desktop_->Key("Escape");
    desktop_->Settle(700);
    ClickAt(tools.rect.x + cells[kCircleButton].CentreX(), tools.rect.y + cells[kCircleButton].CentreY(),
            1500);
    ClickAt(cx, cy);
    ClickAt(cx + 60, cy, 1000);
    desktop_->Key("Escape");
    desktop_->Settle(700);
    ClickAt(tools.rect.x + cells[0].CentreX(), tools.rect.y + cells[0].CentreY());
    ClickAt(cx - 300, cy - 250, 1000);
    const QImage drawn = Still();
    // The line's row, read at its left end; the rim where it meets the line,
    // read just above the line right of the centre.
    int lineY = cy - 12;
    while (lineY < cy + 12 && !IsInk(drawn.pixel(cx - 130, lineY)))
        ++lineY;
    ASSERT_LT(lineY, cy + 12) << "the line does not show";
    int crossX = cx + 20;
    while (crossX < cx + 140 && !IsInk(drawn.pixel(crossX, lineY - 3)))
        ++crossX;
    ASSERT_LT(crossX, cx + 140) << "the circle does not cross the line";

    ClickAt(crossX, lineY, 1500);
    WindowInfo chooser;
    const bool opened = WaitForChooser(&chooser);
    KeepPicture(desktop_->Capture(), "select-mask-crossing-clicked.png");
    ASSERT_TRUE(opened) << "the ambiguous click opened no chooser";
    const QImage list = desktop_->Capture(chooser.rect);
    KeepPicture(list, "select-mask-chooser.png");
    EXPECT_GT(chooser.rect.x, crossX) << "the chooser is not right of the pointer";
    EXPECT_LT(chooser.rect.x, crossX + 80) << "the chooser is not beside the pointer";
    const std::vector<std::pair<int, int>> rows = ChooserRows(list);
    ASSERT_GE(rows.size(), 2u) << "the chooser shows fewer than two rows";
    EXPECT_TRUE(ChooseRow(chooser, rows[1])) << "the chooser stayed after its row was clicked";
    const QImage picked = Still();
    KeepPicture(picked, "select-mask-chooser-picked.png");
    // The circle shows selected (its centre's handle), the line does not (its left end's).
    EXPECT_GT(DifferingPixels(drawn, picked, Rect{cx - 12, lineY - 12, 24, 24}), 10)
        << "the second row did not select the circle";
    EXPECT_EQ(DifferingPixels(drawn, picked, Rect{cx - 162, lineY - 12, 24, 24}), 0)
        << "the line was selected too";
    EXPECT_TRUE(program_->Running());
}

// The Window menu's reset of window positions: the window dragged by its title bar until
// most of it lies past the screen's right edge comes back whole onto the
// screen, still open.
TEST_F(DesktopSelectMask, ResetWindowPositionsBringsTheWindowBackOntoTheScreen) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    int ink = 0;
    const MenuRow row = Row(&ink);
    ASSERT_TRUE(row.enabled) << "Window > Selection Mask is missing or greyed";
    ClickAt(row.rect.x + 40, row.rect.CentreY());
    WindowInfo window;
    ASSERT_TRUE(WaitUntil([&] { return Shown(&window); }, 10000)) << "the row opened no window";
    desktop_->Settle(1500);
    const int width = desktop_->Width();
    const int outside = width - 120;
    desktop_->Drag(window.rect.x + 60, window.rect.y - 10, outside + 60, window.rect.y - 10);
    desktop_->Settle(1500);
    ASSERT_TRUE(Shown(&window));
    ASSERT_GT(window.rect.x + window.rect.w, width) << "the drag left the window on the screen";

    const WindowInfo menu = OpenMenu(kWindowMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Window menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kResetRow);
    ASSERT_TRUE(rows[kResetRow].enabled) << "the reset of window positions is greyed";
    ClickAt(rows[kResetRow].rect.x + 40, rows[kResetRow].rect.CentreY(), 1500);
    ASSERT_TRUE(WaitUntil(
        [&] { return Shown(&window) && window.rect.x >= 0 && window.rect.x + window.rect.w <= width; },
        10000))
        << "the window stays past the screen's edge";
    KeepPicture(desktop_->Capture(window.rect), "select-mask-reset.png");
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
