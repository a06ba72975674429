// Journal records from messages and back: drawing windows by index, dialogs
// and their controls by journal number, records that name no window, the
// pointer moved by timed records, the clock following played times, and the
// input flush.
#include <cstdint>

#include "tests/windows/windows_fixture.h"

namespace torvex::test {
namespace {

class MsgRecTest : public WindowsTest {
  protected:
    MSG Message(HWND h, UINT m, WPARAM w, LPARAM l, int32_t time, POINT pt) {
        MSG msg;
        msg.hwnd = h;
        msg.message = m;
        msg.wParam = w;
        msg.lParam = l;
        msg.time = time;
        msg.pt = pt;
        return msg;
    }
    HWND Dialog(int x, int y) {
        RECT r{x, y, x + 200, y + 120};
        HWND d = win_CreateDialogWindow(nullptr, "dlg", r, DLG_VISIBLE);
        extra_.push_back(d);
        return d;
    }
};

TEST_F(MsgRecTest, MessagesBecomeRecordsByTheKindOfTheirWindow) {
    HWND drawing = AddDrawingWindow(6);
    HWND dialog = Dialog(10, 10);
    HWND other = CreateWindowEx(0, WIN_CLASS_MENU, "", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    extra_.push_back(other);
    Journal::SessionBegan();
    JournalEvent ev;

    win_MessageToEvent(&ev, Message(drawing, WM_PAINT, 3, 4, 777, POINT{5, 6}));
    EXPECT_EQ(ev, (JournalEvent{6, JOURNAL_REPAINT, 0, 777, 0, 0, 0, 0}));
    win_MessageToEvent(&ev, Message(drawing, WM_CHAR, 'a', 1, 900, POINT{5, 6}));
    EXPECT_EQ(ev, (JournalEvent{6, 1, WM_CHAR, 900, 5, 6, 'a', 'a'}));
    win_MessageToEvent(&ev, Message(dialog, WM_CHAR, 'a', 1, 900, POINT{5, 6}));
    EXPECT_EQ(ev, (JournalEvent{-1, 1, WM_CHAR, 900, 5, 6, 'a', 0})) << "no key for dialogs";
    win_MessageToEvent(&ev, Message(other, WM_LBUTTONDOWN, 1, 0, 900, POINT{5, 6}));
    EXPECT_EQ(ev, JournalEvent{}) << "neither drawing window nor dialog";
}

TEST_F(MsgRecTest, RecordsThatNameNoLiveWindowAreSkipped) {
    AddDrawingWindow(3);
    MSG m;
    for (int32_t window : {-1, -99, 50, 102, 150, 100000, INT32_MIN, INT32_MIN + 1, INT32_MAX}) {
        JournalEvent ev;
        ev.window = window;
        ev.message = WM_LBUTTONDOWN;
        ev.time = 5;
        EXPECT_FALSE(win_EventToMessage(&m, ev)) << window;
    }
    JournalEvent ok;
    ok.window = 3;
    ok.message = WM_LBUTTONDOWN;
    ok.x = 7;
    ok.y = 8;
    ASSERT_TRUE(win_EventToMessage(&m, ok));
    EXPECT_EQ(m.hwnd, win_TableWindow(3));
    // A record without a time leaves the pointer; a timed one moves it there.
    SetCursorPos(1, 1);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 1);
    ok.time = 40;
    ASSERT_TRUE(win_EventToMessage(&m, ok));
    GetCursorPos(&p);
    POINT expected{7, 8};
    ClientToScreen(win_TableWindow(3), &expected);
    EXPECT_EQ(p.x, expected.x);
    EXPECT_EQ(p.y, expected.y);

    // Playback steps over such records without reporting anything.
    std::vector<JournalEvent> events(3, ok);
    events[0].window = 77;
    events[1].time = 0;
    journal_MemoryRecorder().StartPlayback(events);
    EXPECT_EQ(Get().window, -1);
    EXPECT_EQ(Get().window, -1);
    EXPECT_EQ(Get().window, 3);
    EXPECT_EQ(Get(WIN_IDLE).window, -1) << "the end of the journal";
    EXPECT_FALSE(Journal::IsPlaying());
}

TEST_F(MsgRecTest, DialogsAreNumberedByCreationSinceTheSessionBegan) {
    HWND a = Dialog(0, 0);
    HWND b = Dialog(50, 0);
    journal_MemoryRecorder().StartRecording();
    EXPECT_EQ(win_DialogJournalNumber(b), 2);
    EXPECT_EQ(win_DialogJournalNumber(a), 1);
    win_DestroyDialogWindow(a);
    HWND c = Dialog(0, 50);
    EXPECT_EQ(win_DialogJournalNumber(c), 3);
    EXPECT_EQ(win_DialogByJournalNumber(1), nullptr) << "a closed dialog's number stays its own";
    journal_MemoryRecorder().StartPlayback();
    EXPECT_EQ(win_DialogByJournalNumber(1), b);
    EXPECT_EQ(win_DialogByJournalNumber(2), c);
    EXPECT_EQ(win_DialogJournalNumber(AddDrawingWindow(0)), 0);
}

TEST_F(MsgRecTest, ControlInputIsRecordedForTheDialogAndFindsTheControlAgain) {
    HWND dialog = Dialog(100, 100);
    HWND edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 20, 30, 100, 20, dialog, 5, nullptr);
    HWND button =
        CreateWindowEx(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 20, 70, 60, 20, dialog, 1, nullptr);
    Journal::SessionBegan();
    JournalEvent ev;
    win_MessageToEvent(&ev, Message(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 5), 300, POINT{4, 5}));
    EXPECT_EQ(ev, (JournalEvent{-1, MAKELPARAM(24, 75), WM_LBUTTONDOWN, 300, 24, 75, MK_LBUTTON, 0}));

    MSG m;
    ASSERT_TRUE(win_EventToMessage(&m, ev));
    EXPECT_EQ(m.hwnd, button);
    EXPECT_EQ(m.lParam, MAKELPARAM(4, 5));
    ev.message = WM_LBUTTONUP;
    ev.x = ev.y = 1;  // released outside the button: it still gets the release
    ASSERT_TRUE(win_EventToMessage(&m, ev));
    EXPECT_EQ(m.hwnd, button);
    // Keys go to the focus inside the dialog.
    SetFocus(edit);
    JournalEvent key{-1, 1, WM_CHAR, 310, 0, 0, 'x', 0};
    ASSERT_TRUE(win_EventToMessage(&m, key));
    EXPECT_EQ(m.hwnd, edit);
}

TEST_F(MsgRecTest, ControlWindowFieldsNameTheTableIndexAndTheControlsId) {
    struct Case {
        int16_t index;
        int32_t id;
        int32_t window;  // 0: no field
        int32_t slot;
    };
    const Case cases[] = {
        {0, 0, 100000, 0},
        {5, 10503, 10603005, 10503},
        {101, JOURNAL_CONTROL_MAX_ID, 65635101, JOURNAL_CONTROL_MAX_ID},
        {3, -1, 65636003, JOURNAL_CONTROL_BY_POINT},
        {3, JOURNAL_CONTROL_MAX_ID + 1, 65636003, JOURNAL_CONTROL_BY_POINT},
        {-1, 7, 0, 0},
        {1000, 7, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(journal_ControlWindow(c.index, c.id), c.window) << c.index << " " << c.id;
        int16_t index = -1;
        int32_t slot = -1;
        if (c.window == 0)
            continue;
        ASSERT_TRUE(journal_SplitControlWindow(c.window, &index, &slot));
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(slot, c.slot);
    }
    // Table indices, dialog numbers, the free fields below the base and values
    // past the last slot are no control fields.
    for (int32_t window : {0, 5, 101, 999, 1001, 99999, -1, -1000, 65637000, INT32_MAX, INT32_MIN})
        EXPECT_FALSE(journal_SplitControlWindow(window, nullptr, nullptr)) << window;
}

// A bottom strip (a table window) holding controls, as the tool edit bar's
// boxes sit in it: their input is recorded for the strip and the control's id
// with points in the strip's coordinates, and plays back into the same control
// by its id, wherever it lies and whichever window has the focus.
TEST_F(MsgRecTest, ControlInputOfATableWindowIsRecordedForItAndFindsTheControlByItsId) {
    HWND drawing = AddDrawingWindow(0);
    HWND strip = AddMenuWindow(5, WIN_KIND_EDITBAR, 0, 400, 600, 40);
    HWND box = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 100, 10, 80, 20, strip, 10503, nullptr);
    HWND next = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 200, 10, 80, 20, strip, 10504, nullptr);
    const int32_t boxWindow = journal_ControlWindow(5, 10503);
    JournalEvent ev;
    win_MessageToEvent(&ev, Message(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 5), 300, POINT{4, 5}));
    EXPECT_EQ(ev,
              (JournalEvent{boxWindow, MAKELPARAM(104, 15), WM_LBUTTONDOWN, 300, 104, 15, MK_LBUTTON, 0}));
    JournalEvent typed;
    win_MessageToEvent(&typed, Message(box, WM_CHAR, '1', 1, 310, POINT{2, 3}));
    EXPECT_EQ(typed, (JournalEvent{boxWindow, 1, WM_CHAR, 310, 102, 13, '1', '1'}));
    JournalEvent down;
    win_MessageToEvent(&down, Message(next, WM_KEYDOWN, VK_RETURN, 1, 320, POINT{0, 0}));
    EXPECT_EQ(down,
              (JournalEvent{journal_ControlWindow(5, 10504), 1, WM_KEYDOWN, 320, 200, 10, VK_RETURN, 0}));
    JournalEvent paint;
    win_MessageToEvent(&paint, Message(box, WM_PAINT, 0, 0, 330, POINT{0, 0}));
    EXPECT_EQ(paint, JournalEvent{}) << "only input of a control is recorded";

    MSG m;
    ASSERT_TRUE(win_EventToMessage(&m, ev));
    EXPECT_EQ(m.hwnd, box);
    EXPECT_EQ(m.lParam, MAKELPARAM(4, 5));
    // Keys go to the recorded control, not to whichever window has the focus.
    SetFocus(next);
    ASSERT_TRUE(win_EventToMessage(&m, typed));
    EXPECT_EQ(m.hwnd, box);
    EXPECT_EQ(m.wParam, WPARAM('1'));
    SetFocus(drawing);
    ASSERT_TRUE(win_EventToMessage(&m, down));
    EXPECT_EQ(m.hwnd, next);
    // A control laid out elsewhere (another font, another row) is still found;
    // the point keeps its place in the strip.
    SetWindowPos(box, nullptr, 300, 12, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(win_EventToMessage(&m, ev));
    EXPECT_EQ(m.hwnd, box);
    EXPECT_EQ(m.lParam, MAKELPARAM(104 - 300, 15 - 12));
    // Of controls sharing an id, the one under the point.
    HWND twin = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 400, 10, 80, 20, strip, 10503, nullptr);
    JournalEvent atTwin = ev;
    atTwin.x = 410;
    atTwin.y = 15;
    atTwin.lParam = MAKELPARAM(410, 15);
    ASSERT_TRUE(win_EventToMessage(&m, atTwin));
    EXPECT_EQ(m.hwnd, twin);
    ASSERT_TRUE(win_EventToMessage(&m, ev));
    EXPECT_EQ(m.hwnd, box) << "off both: the first visible one";
    DestroyWindow(twin);
    // A control gone, or a strip gone, names no live window: the record is skipped.
    DestroyWindow(box);
    EXPECT_FALSE(win_EventToMessage(&m, ev));
    JournalEvent elsewhere = down;
    elsewhere.window = journal_ControlWindow(6, 10504);
    EXPECT_FALSE(win_EventToMessage(&m, elsewhere));
}

TEST_F(MsgRecTest, ControlsWithoutAUsableIdAndControlsInsideControlsAreFoundByTheirWindow) {
    HWND strip = AddMenuWindow(7, WIN_KIND_EDITBAR, 0, 400, 600, 40);
    HWND label = CreateWindowEx(0, "Static", "L", WS_CHILD | WS_VISIBLE, 10, 5, 40, 20, strip, -1, nullptr);
    HWND box = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 60, 5, 80, 20, strip, -1, nullptr);
    // A holder without a record of its own, with a control inside it.
    HWND holder = CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 200, 0, 200, 40, strip, 20, nullptr);
    HWND inner = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, holder, 21, nullptr);
    JournalEvent ev;
    win_MessageToEvent(&ev, Message(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3), 300, POINT{3, 3}));
    EXPECT_EQ(ev.window, journal_ControlWindow(7, JOURNAL_CONTROL_BY_POINT));
    EXPECT_EQ(ev.x, 13);
    MSG m;
    ASSERT_TRUE(win_EventToMessage(&m, ev));
    EXPECT_EQ(m.hwnd, label) << "found under the point";
    ev.x = 590;
    ev.lParam = MAKELPARAM(590, 3);
    EXPECT_FALSE(win_EventToMessage(&m, ev)) << "no control there";
    // Keys of such a control go to the focus when it is inside the strip.
    JournalEvent key{journal_ControlWindow(7, JOURNAL_CONTROL_BY_POINT), 1, WM_CHAR, 310, 0, 0, 'x', 0};
    SetFocus(box);
    ASSERT_TRUE(win_EventToMessage(&m, key));
    EXPECT_EQ(m.hwnd, box);

    win_MessageToEvent(&ev, Message(inner, WM_CHAR, 'y', 1, 320, POINT{1, 1}));
    EXPECT_EQ(ev, (JournalEvent{journal_ControlWindow(7, 21), 1, WM_CHAR, 320, 211, 11, 'y', 'y'}))
        << "recorded for the nearest window with a record";
    ASSERT_TRUE(win_EventToMessage(&m, ev));
    EXPECT_EQ(m.hwnd, inner);
}

TEST_F(MsgRecTest, PlaybackTimeIsTheRecordsTime) {
    HWND w = AddDrawingWindow(0);
    Drain();
    std::vector<JournalEvent> events = {
        {0, MAKELPARAM(5, 5), WM_LBUTTONDOWN, 100000, 5, 5, MK_LBUTTON, 0},
        {0, MAKELPARAM(12, 5), WM_MOUSEMOVE, 100500, 12, 5, MK_LBUTTON, 0},
        {0, MAKELPARAM(12, 5), WM_LBUTTONUP, 100600, 12, 5, 0, 0},
    };
    journal_MemoryRecorder().StartPlayback(events);
    std::vector<int64_t> ticks;
    std::vector<int16_t> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(Get().buttons);
        ticks.push_back(win_GetTicks());
    }
    EXPECT_EQ(ticks, (std::vector<int64_t>{6000, 6030, 6036})) << "a 30-tick drag stays a drag";
    EXPECT_EQ(buttons, (std::vector<int16_t>{1, 1, 0}));
    EXPECT_EQ(win_EventState().PressTime, 100000);
    Get(WIN_IDLE);  // the journal ended: the live clock again
    EXPECT_FALSE(qwin_ClockIsFollowing());
    (void)w;
}

TEST_F(MsgRecTest, PressProbeAndInputFlush) {
    HWND w = AddDrawingWindow(0);
    Drain();
    win_FlushInput();  // nothing queued: returns at once
    PostMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    PostMessage(w, WM_KEYDOWN, VK_LEFT, 1);
    InvalidateRect(w, nullptr, false);
    win_FlushInput();
    EXPECT_EQ(qwin_QueueLength(), 0u);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, false));
    EXPECT_EQ(win_LastMessageWasPress(), 0);
    PostMessage(w, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 1));
    Get(WIN_IDLE);
    EXPECT_EQ(win_LastMessageWasPress(), 1);
}

}  // namespace
}  // namespace torvex::test
