// The windows of the window table: slots 0..101 and their validity, the
// window each record kind gets (and the kinds that get none), the record
// found from the window, slot reuse, one entry per window, and the operations
// by index.
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QWidget>

#include "modeling/base/check.h"
#include "modeling/windows/wintablewin.h"
#include "platform/win/winscroll.h"
#include "tests/support/log_capture.h"
#include "tests/windows/windows_fixture.h"

namespace torvex::test {
namespace {

class TableWindows : public WindowsTest {
  protected:
    void TearDown() override {
        for (int16_t i = 0; i < WIN_TABLE_WINDOWS; ++i)
            win_DestroyTableWindow(i);
        made_.clear();
        WindowsTest::TearDown();
    }
    // A record of the kind at a client rectangle, given a window if its kind has one.
    WindowRecord* Make(int16_t kind, int16_t left = 100, int16_t top = 100, int16_t width = 200,
                       int16_t height = 150) {
        made_.push_back(std::make_unique<WindowRecord>());
        WindowRecord* r = made_.back().get();
        r->kind = kind;
        r->left = left;
        r->top = top;
        r->right = static_cast<int16_t>(left + width);
        r->bottom = static_cast<int16_t>(top + height);
        return r;
    }
    std::vector<std::unique_ptr<WindowRecord>> made_;
};

TEST_F(TableWindows, SlotsKindsAndValidity) {
    EXPECT_TRUE(win_IsValidWindow(WIN_FRAME_INDEX));
    EXPECT_TRUE(win_IsValidWindow(WIN_MDICLIENT_INDEX));
    for (int16_t index : {-1, 0, 99, 102})
        EXPECT_FALSE(win_WindowExists(index)) << index;

    struct Case {
        int16_t kind;
        bool made;
        bool child;      // a child widget of the frame
        bool subWindow;  // an MDI child
    };
    const Case cases[] = {{1, true, false, true},    {2, true, false, false},  {3, true, false, false},
                          {4, true, false, false},   {5, false, false, false}, {6, true, false, false},
                          {7, false, false, false},  {8, false, false, false}, {9, true, false, false},
                          {10, false, false, false}, {11, true, true, false},  {12, true, true, false},
                          {13, true, true, false}};
    int16_t expectedSlot = 0;
    for (const Case& c : cases) {
        WindowRecord* r = Make(c.kind);
        EXPECT_EQ(win_CreateTableWindow(r), c.made) << "kind " << c.kind;
        if (!c.made) {
            EXPECT_EQ(r->index, -1) << "kind " << c.kind;
            EXPECT_EQ(win_FindFreeIndex(), expectedSlot) << "kind " << c.kind;
            continue;
        }
        EXPECT_EQ(r->index, expectedSlot) << "kind " << c.kind;
        HWND h = nullptr;
        ASSERT_TRUE(win_GetWindowHandle(r->index, &h));
        EXPECT_EQ(win_GetWindowRecord(h), r);
        EXPECT_EQ(win_GetWindowIndex(h), r->index);
        QWidget* outer = qwin_OuterWidget(h);
        EXPECT_EQ(qobject_cast<QMdiSubWindow*>(outer) != nullptr, c.subWindow) << "kind " << c.kind;
        if (!c.subWindow) {
            EXPECT_EQ(outer->isWindow(), !c.child) << "kind " << c.kind;
        }
        if (!c.child && !c.subWindow) {
            EXPECT_TRUE(outer->windowFlags() & Qt::FramelessWindowHint) << "kind " << c.kind;
        }
        ++expectedSlot;
    }

    // A destroyed window gives back its slot, and the lowest free slot is taken next.
    HWND third = nullptr;
    ASSERT_TRUE(win_GetWindowHandle(2, &third));
    win_DestroyTableWindow(2);
    EXPECT_FALSE(win_IsValidWindow(2));
    EXPECT_EQ(win_GetWindowRecord(third), nullptr);
    WindowRecord* again = Make(3);
    ASSERT_TRUE(win_CreateTableWindow(again));
    EXPECT_EQ(again->index, 2);

    // A record whose magic is gone has no window any more.
    made_[0]->magic = 0;
    HWND first = nullptr;
    ASSERT_TRUE(win_GetWindowHandle(0, &first));
    EXPECT_EQ(win_GetWindowRecord(first), nullptr);
    EXPECT_EQ(win_GetWindowIndex(first), -1);
    made_[0]->magic = WindowRecord::kMagic;
}

TEST_F(TableWindows, AFullTableRefusesTheNextWindow) {
    for (int16_t i = 0; i < WIN_TABLE_WINDOWS; ++i)
        ASSERT_TRUE(win_CreateTableWindow(Make(4, 0, 0, 10, 10))) << i;
    EXPECT_EQ(win_FindFreeIndex(), -1);
    WindowRecord* extra = Make(4);
    EXPECT_FALSE(win_CreateTableWindow(extra));
    EXPECT_EQ(extra->index, -1);
}

// A window lives in one entry of the table: storing a live window in a second
// entry fails a logged check and leaves both entries as they were; once its
// entry is cleared it may move, and an entry whose window is gone may be reused.
TEST_F(TableWindows, AWindowSitsInOneEntry) {
    WindowRecord* palette = Make(4);
    ASSERT_TRUE(win_CreateTableWindow(palette));
    const int16_t at = palette->index;
    HWND hwnd = win_TableWindow(at);
    ASSERT_TRUE(hwnd);
    const int16_t other = win_FindFreeIndex();
    ASSERT_GE(other, 0);

    ErrorCapture errors;
    const int64_t failures = tvx::CheckFailureCount();
    for (int16_t into : {other, WIN_FRAME_INDEX}) {
        HWND before = win_TableWindow(into);
        EXPECT_FALSE(win_SetTableWindow(into, hwnd)) << into;
        EXPECT_EQ(win_TableWindow(into), before) << into;
    }
    EXPECT_EQ(tvx::CheckFailureCount(), failures + 2);
    ASSERT_EQ(errors.lines().size(), 2u);
    EXPECT_NE(errors.lines()[0].find("already in another entry of the window table"), std::string::npos);
    EXPECT_EQ(win_TableWindow(at), hwnd);
    EXPECT_EQ(win_TableIndexOf(hwnd), at);
    EXPECT_TRUE(win_SetTableWindow(at, hwnd)) << "storing it again in its own entry is harmless";

    // Moved the sound way: its old entry cleared first.
    ASSERT_TRUE(win_SetTableWindow(at, nullptr));
    EXPECT_TRUE(win_SetTableWindow(other, hwnd));
    EXPECT_EQ(win_TableIndexOf(hwnd), other);
    EXPECT_EQ(tvx::CheckFailureCount(), failures + 2);
    ASSERT_TRUE(win_SetTableWindow(other, nullptr));
    ASSERT_TRUE(win_SetTableWindow(at, hwnd));
}

TEST_F(TableWindows, OperationsByIndex) {
    WindowRecord* palette = Make(3, 40, 60, 120, 80);
    ASSERT_TRUE(win_CreateTableWindow(palette));
    const int16_t p = palette->index;

    int16_t width = -5, height = -5;
    win_GetWindowSize(77, &width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    win_GetWindowSize(p, &width, &height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 80);
    EXPECT_EQ(win_SizeWindow(77, 10, 10), 0);
    EXPECT_EQ(win_SizeWindow(p, 90, 70), 1);
    win_GetWindowSize(p, &width, &height);
    EXPECT_EQ(width, 90);
    EXPECT_EQ(height, 70);

    win_MoveWindow(p, 300, 200, false);
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    win_GetWindowRect(p, &left, &top, &right, &bottom);
    EXPECT_EQ(left, 300);
    EXPECT_EQ(top, 200);
    EXPECT_EQ(right, 390);
    EXPECT_EQ(bottom, 270);

    // New windows stay hidden until they become the port with a showing mode.
    EXPECT_FALSE(IsWindowVisible(win_TableWindow(p)));
    EXPECT_EQ(win_SetPortWindow(p, 2), 1);
    EXPECT_TRUE(IsWindowVisible(win_TableWindow(p)));
    EXPECT_EQ(win_SetPortWindow(p, 4), 1);
    EXPECT_FALSE(IsWindowVisible(win_TableWindow(p)));
    EXPECT_EQ(win_SetPortWindow(77, 2), 0);
    // While printing the port stays on the printer.
    globals->Printing = 1;
    EXPECT_EQ(win_SetPortWindow(77, 2), 1);
    globals->Printing = 0;

    EXPECT_TRUE(win_SetWindowTitle(WIN_FRAME_INDEX, "Torvex v8 SP1"));
    char title[64] = {};
    GetWindowText(win_FrameWindow(), title, sizeof title);
    EXPECT_STREQ(title, "Torvex v8 SP1");
    EXPECT_FALSE(win_SetWindowTitle(77, "x"));

    // The scroll bars of a drawing window, beside its client area.
    WindowRecord* drawing = Make(1);
    ASSERT_TRUE(win_CreateTableWindow(drawing));
    HWND d = win_TableWindow(drawing->index);
    EXPECT_EQ(GetScrollPos(d, SB_HORZ), 50);
    EXPECT_EQ(GetScrollPos(d, SB_VERT), 50);
    win_SetScrollPos(drawing->index, 2, 80);
    win_SetScrollPos(drawing->index, 3, 10);
    EXPECT_EQ(GetScrollPos(d, SB_HORZ), 50);
    EXPECT_EQ(GetScrollPos(d, SB_VERT), 80);
    win_SetupScrollBars(2, drawing->index, 0, 0);
    EXPECT_EQ(GetScrollPos(d, SB_VERT), 50);
    win_EnableScrollBars(drawing->index, false);
    EXPECT_FALSE(qwin_ScrollBarEnabled(d, SB_VERT));
    EXPECT_FALSE(qwin_ScrollBarEnabled(d, SB_HORZ));
    win_EnableScrollBars(drawing->index, true);
    EXPECT_TRUE(qwin_ScrollBarEnabled(d, SB_HORZ));
}

TEST_F(TableWindows, DrawingWindowsFollowAMaximizedActiveOne) {
    WindowRecord* first = Make(1, 10, 10, 200, 150);
    ASSERT_TRUE(win_CreateTableWindow(first));
    EXPECT_FALSE(win_IsZoomed(first->index));
    EXPECT_EQ(win_SizeWindow(first->index, 0, 0), 1);
    Drain();
    EXPECT_TRUE(win_IsZoomed(first->index));
    WindowRecord* second = Make(1, 10, 10, 200, 150);
    ASSERT_TRUE(win_CreateTableWindow(second));
    EXPECT_TRUE(win_IsZoomed(second->index));
}

TEST_F(TableWindows, ScrollBarsReachTheWindowThroughTheQueue) {
    WindowRecord* drawing = Make(1, 10, 10, 300, 200);
    ASSERT_TRUE(win_CreateTableWindow(drawing));
    HWND d = win_TableWindow(drawing->index);
    auto* bar = qwin_OuterWidget(d)->findChild<QScrollBar*>("qwin_vscroll");
    ASSERT_TRUE(bar);
    // The bars lie beside the client area, not in it.
    RECT client{};
    GetClientRect(d, &client);
    EXPECT_LE(client.right, qwin_OuterWidget(d)->width() - bar->width());
    Drain();
    Calls().clear();
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(GetScrollPos(d, SB_VERT), 50);  // the thumb stays until the program moves it
    Drain();
    std::vector<std::string> scrolls;
    for (const std::string& c : Calls())
        if (c.rfind("scroll", 0) == 0)
            scrolls.push_back(c);
    EXPECT_EQ(scrolls, (std::vector<std::string>{"scroll v -202.000000", "scroll v 200.000000"}));
}

}  // namespace
}  // namespace torvex::test
