// The dialog window procedure: messages and injected input become the
// toolkit's events at the dialog object, each with the result its handler gives.
#include <QListWidget>
#include <QScrollBar>
#include <QTabBar>
#include <QtTest/QTest>

#include "tests/ui/native/native_fixture.h"

namespace torvex::test {
namespace {

// Native controls are created in a dialog window and paired with TestControl objects on the test
// dialog object; then messages are sent or Qt input is injected and the recorded events are
// compared. A log entry reads target:group/code, with an addition such as "key 9", "pos 0" or
// "setting"; target 100 is the dialog itself. The record is cleared just before the step under
// test, so events from the setup do not count. SendMessage runs the dialog procedure before it
// returns, while injected input is followed by a Drain or by Qt's own event processing before the
// log is read.
class DialogProcTest : public NativeTest {};

// Keeps the entries that contain the part anywhere, in their original order. A short part
// therefore widens the check: "/1280" finds a button press from any target, and "8/20" finds
// 8/2048 as well as 8/2049 and 8/2050.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& s : log)
        if (s.find(part) != std::string::npos)
            out.push_back(s);
    return out;
}

TEST_F(DialogProcTest, ProgrammaticTextIsFlaggedTypedTextIsNot) {
    OpenDialog();
    HWND edit = win_CreateEdit(hwnd_, 10, kelRect(10, 10, 150, 32), "", 0);
    ASSERT_TRUE(edit);
    TestControl* field = D().Add(KEL_KIND_EDIT, 10, 0, edit);
    Drain();
    D().seen.clear();

    // No Drain follows, so the change event has to be dispatched inside PutText, while the control
    // is still marked as setting its text.
    ASSERT_EQ(field->PutText("12"), 1);
    EXPECT_EQ(Only(D().Log(), "8/2048"), std::vector<std::string>{"10:8/2048 setting"});
    // Were the mark still up here, the character typed next would be logged as "setting" too.
    EXPECT_EQ(field->IsSettingText(), 0) << "lowered after the dispatch";

    D().seen.clear();
    SetFocus(edit);
    QTest::keyClicks(qwin_Widget(edit), "3");
    Drain();
    EXPECT_EQ(Only(D().Log(), "8/2048"), std::vector<std::string>{"10:8/2048"});
    char text[16] = {};
    field->GetText(text, sizeof text);
    // The typed 3 lands behind the 12 that PutText left, so both routes changed the same field.
    EXPECT_STREQ(text, "123");
}

TEST_F(DialogProcTest, FocusEventsArriveAfterTheFocusMovedKillFirst) {
    OpenDialog();
    HWND a = win_CreateEdit(hwnd_, 10, kelRect(10, 10, 150, 32), "", 0);
    HWND b = win_CreateEdit(hwnd_, 11, kelRect(10, 40, 150, 62), "", 0);
    D().Add(KEL_KIND_EDIT, 10, 0, a);
    D().Add(KEL_KIND_EDIT, 11, 0, b);
    SetFocus(a);
    // Lets the first focus change finish before the log is cleared, so that just the move from a
    // to b is recorded.
    Drain();
    D().seen.clear();

    SetFocus(b);
    EXPECT_TRUE(Only(D().Log(), "/20").empty()) << "nothing while the focus is moving";
    Drain();
    // The field that lost the focus (2050) is told before the one that gained it (2049), and both
    // hear of it after SetFocus has returned.
    EXPECT_EQ(Only(D().Log(), "8/20"), (std::vector<std::string>{"10:8/2050", "11:8/2049"}));
}

TEST_F(DialogProcTest, CommandIdsWithoutAControlWindowReachTheStandardButtons) {
    OpenDialog();
    const struct {
        int win32;
        int32_t toolkit;
    } cases[] = {{IDOK, 98}, {IDCANCEL, 99}, {3, 96}, {4, 95}, {5, 94}, {6, 93}, {7, 92}, {8, 91}, {9, 90}};
    // All the buttons exist before the first command is sent, so a wrong mapping would show up as
    // a press of another button. Apart from IDCANCEL, the toolkit id is 99 minus the Win32 id: 3
    // gives 96 and 9 gives 90.
    for (const auto& c : cases) {
        HWND button = win_CreatePushButton(hwnd_, c.toolkit, kelRect(10, 10, 60, 30), "B", 0);
        D().Add(KEL_KIND_PUSHBUTTON, c.toolkit, 0, button);
    }
    for (const auto& c : cases) {
        D().seen.clear();
        // The zero lParam means that no control window is named, so the button has to be found
        // through the id alone.
        SendMessage(hwnd_, WM_COMMAND, static_cast<WPARAM>(c.win32), 0);
        EXPECT_EQ(D().Log(), std::vector<std::string>{std::to_string(c.toolkit) + ":5/1280"}) << c.win32;
    }
    D().seen.clear();
    SendMessage(hwnd_, WM_COMMAND, 77, 0);
    EXPECT_TRUE(D().Log().empty()) << "no control with the id: nothing is sent";
}

TEST_F(DialogProcTest, EscapeAndReturnPressCancelAndOkPastAFrameCarryingTheirIds) {
    // Frames numbered 1 and 2 share the standard OK and Cancel ids: the keys
    // still reach the buttons.
    OpenDialog();
    // The groups are added before the buttons, so a search for the plain ids 1 or 2 would meet
    // them first.
    D().Add(KEL_KIND_GROUP, 1, 0, win_CreateGroupBox(hwnd_, 1, kelRect(5, 5, 200, 120), "A", 0));
    D().Add(KEL_KIND_GROUP, 2, 0, win_CreateGroupBox(hwnd_, 2, kelRect(5, 125, 200, 240), "B", 0));
    HWND edit = win_CreateEdit(hwnd_, 10, kelRect(10, 20, 150, 42), "", 0);
    D().Add(KEL_KIND_EDIT, 10, 0, edit);
    D().Add(KEL_KIND_PUSHBUTTON, 98, 0, win_CreatePushButton(hwnd_, 98, kelRect(210, 10, 260, 30), "OK", 0));
    D().Add(KEL_KIND_PUSHBUTTON, 99, 0,
            win_CreatePushButton(hwnd_, 99, kelRect(210, 40, 260, 60), "Cancel", 0));
    SetFocus(edit);
    Drain();
    const struct {
        Qt::Key key;
        const char* pressed;
    } cases[] = {{Qt::Key_Escape, "99:5/1280"}, {Qt::Key_Return, "98:5/1280"}};
    for (const auto& c : cases) {
        D().seen.clear();
        QTest::keyClick(qwin_Widget(edit), c.key);
        Drain();
        // The filter names no target, so a press wrongly sent to frame 1 or 2 would appear here as
        // well and break the comparison.
        EXPECT_EQ(Only(D().Log(), "/1280"), std::vector<std::string>{c.pressed}) << c.pressed;
    }
}

TEST_F(DialogProcTest, EscapeInADialogWithoutCancelAsksItToClose) {
    OpenDialog();
    // An OK button is present to show that Escape does not fall back to another button when there
    // is no Cancel.
    D().Add(KEL_KIND_PUSHBUTTON, 98, 0, win_CreatePushButton(hwnd_, 98, kelRect(210, 10, 260, 30), "OK", 0));
    HWND edit = win_CreateEdit(hwnd_, 10, kelRect(10, 20, 150, 42), "", 0);
    D().Add(KEL_KIND_EDIT, 10, 0, edit);
    SetFocus(edit);
    Drain();
    D().seen.clear();
    QTest::keyClick(qwin_Widget(edit), Qt::Key_Escape);
    Drain();
    // keyClick sends a press and a release; together they must produce a single close request.
    EXPECT_EQ(Only(D().Log(), "/259"), std::vector<std::string>{"100:1/259"});
    EXPECT_TRUE(Only(D().Log(), "/1280").empty()) << "OK is not pressed";
}

TEST_F(DialogProcTest, CloseRequestsKeepTheDialogWhenIgnored) {
    OpenDialog();
    D().seen.clear();
    // The answer 1 marks the message as handled, so the default processing, which would destroy
    // the window, does not run.
    EXPECT_EQ(SendMessage(hwnd_, WM_CLOSE, 0, 0), 1);
    EXPECT_EQ(D().Log(), std::vector<std::string>{"100:1/259"});
    EXPECT_TRUE(IsWindow(hwnd_));
    EXPECT_TRUE(IsWindowVisible(hwnd_));

    // Escape released over the dialog.
    D().seen.clear();
    EXPECT_EQ(SendMessage(hwnd_, WM_KEYUP, VK_ESCAPE, 0), 1);
    EXPECT_EQ(SendMessage(hwnd_, WM_KEYUP, 'A', 0), 0);
    // Both key releases were sent before this check, so the single entry also shows that releasing
    // 'A' asks for nothing.
    EXPECT_EQ(D().Log(), std::vector<std::string>{"100:1/259"});
    // A closing of the window manager asks the same.
    D().seen.clear();
    // Takes the route of Qt's close event instead of a posted message; the widget has to refuse it
    // or the native window would be gone.
    qwin_OuterWidget(hwnd_)->close();
    EXPECT_EQ(D().Log(), std::vector<std::string>{"100:1/259"});
    EXPECT_TRUE(IsWindow(hwnd_));
}

TEST_F(DialogProcTest, SizeReportsOnlyRestoredSizes) {
    OpenDialog();
    D().seen.clear();
    // A real size is packed into the lParam, so it is the SIZE_MAXIMIZED request and not an empty
    // size that suppresses the report. The restored case is covered by the test of user sizing.
    SendMessage(hwnd_, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 200));
    SendMessage(hwnd_, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_TRUE(D().Log().empty());
}

TEST_F(DialogProcTest, ScrollBarSliderStepsAndReportsItsPosition) {
    OpenDialog();
    HWND bar = win_CreateSlider(hwnd_, 20, kelRect(10, 10, 210, 28), 0x1);
    TestControl* slider = D().Add(KEL_KIND_SLIDER, 20, 0x1, bar);
    win_SliderSetRange(bar, 0, 10000);
    win_SliderSetSteps(bar, 5, 1000);
    win_SliderSetPos(bar, 0);
    // Sends one scroll request as a horizontal scroll bar does: the request in the low word, the
    // thumb position in the high word and the bar's window as lParam. It returns the last event
    // heard, or a default SeenEvent if there was none.
    auto scroll = [&](int request, int thumb = 0) {
        D().seen.clear();
        SendMessage(hwnd_, WM_HSCROLL, MAKEWPARAM(request, thumb), reinterpret_cast<LPARAM>(bar));
        return D().seen.empty() ? SeenEvent{} : D().seen.back();
    };
    uint16_t pos = 99;

    SeenEvent e = scroll(SB_LINEUP);
    EXPECT_EQ(e.code, KEL_SLIDER_STEP_LEFTUP);
    EXPECT_EQ(e.position, 0) << "a step up stops at 0";
    win_SliderGetPos(bar, &pos);
    EXPECT_EQ(pos, 0);

    // Two below the end, so that a page of 1000 would reach 10998 and has to be cut to 10000.
    win_SliderSetPos(bar, 9998);
    e = scroll(SB_PAGEDOWN);
    EXPECT_EQ(e.position, 10000) << "clamped by the slider's range";

    // The requests without a position report where the thumb is.
    e = scroll(SB_TOP, 1234);
    EXPECT_EQ(e.code, KEL_SLIDER_VAL_MAX);
    // The position comes from the slider, not from the 1234 carried by the message; the 77 below
    // is ignored in the same way.
    EXPECT_EQ(e.position, 10000);
    e = scroll(SB_ENDSCROLL, 77);
    EXPECT_EQ(e.code, KEL_SLIDER_PAGE_VALDROP);
    EXPECT_EQ(e.position, 10000);

    e = scroll(SB_THUMBTRACK, 2500);
    EXPECT_EQ(e.code, KEL_SLIDER_VALDRAG);
    EXPECT_EQ(e.position, 2500);
    // A drag does take its position from the message, and the slider itself must have moved to it,
    // not just the event.
    win_SliderGetPos(bar, &pos);
    EXPECT_EQ(pos, 2500);

    // A handler that scrolls while a scroll is translated is not heard again.
    int nested = 0;
    // The counter lets the handler send its own scroll once. That message arrives while the outer
    // one is still being translated, so it must not reach the handler as a second event.
    D().handler = [&](int32_t, kelEvent* ev) {
        if (ev->group == KEL_GROUP_SLIDER && nested++ == 0)
            SendMessage(hwnd_, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar));
    };
    scroll(SB_LINEDOWN);
    EXPECT_EQ(D().seen.size(), 1u);
    // On the range of 0 to 10000 the position 2505 is the value 2505 / 10000.
    EXPECT_EQ(slider->range.PosToValue(2505), 0.2505);
}

TEST_F(DialogProcTest, ScrollBarClickedAtZeroSendsStepUpWithZero) {
    OpenDialog();
    HWND bar = win_CreateSlider(hwnd_, 20, kelRect(10, 10, 210, 28), 0x1);
    D().Add(KEL_KIND_SLIDER, 20, 0x1, bar);
    win_SliderSetRange(bar, 0, 10000);
    win_SliderSetSteps(bar, 5, 1000);
    Drain();
    D().seen.clear();
    QWidget* w = qwin_Widget(bar);
    // Three pixels from the left edge lies on the bar's step-up arrow. The bar was never moved, so
    // it stands at 0 and the step has nowhere to go, yet it is still reported.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(3, w->height() / 2));
    Drain();
    std::vector<std::string> steps = Only(D().Log(), "9/");
    ASSERT_FALSE(steps.empty());
    // Just the first slider event is compared, since the release of the button may bring further
    // ones.
    EXPECT_EQ(steps.front(), "20:9/2306 pos 0");
    uint16_t pos = 99;
    win_SliderGetPos(bar, &pos);
    EXPECT_EQ(pos, 0);
}

TEST_F(DialogProcTest, TabChangeIsRefusedOnlyThroughTheVetoField) {
    OpenDialog();
    HWND tabs = win_CreateTabSet(hwnd_, 30, kelRect(10, 10, 300, 200), 0);
    D().Add(KEL_KIND_TABSET, 30, 0, tabs);
    ASSERT_TRUE(win_TabInsert(tabs, -1, "One"));
    ASSERT_TRUE(win_TabInsert(tabs, -1, "Two"));
    Drain();
    auto* bar = qobject_cast<QTabBar*>(qwin_Widget(tabs));
    ASSERT_TRUE(bar);
    int32_t selected = -1;

    // A nonzero result alone does not refuse.
    D().handler = [](int32_t, kelEvent* ev) {
        if (ev->code == KEL_TAB_CHANGING)
            ev->result = 1;
    };
    D().seen.clear();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    Drain();
    // The change is asked for with 768 and confirmed with 769; the nonzero result in between did
    // not stop it.
    EXPECT_EQ(Only(D().Log(), "3/"), (std::vector<std::string>{"30:3/768", "30:3/769"}));
    win_TabGetCurSel(tabs, &selected, nullptr, 0);
    EXPECT_EQ(selected, 1);

    // The veto field keeps the tab.
    D().handler = [&](int32_t, kelEvent* ev) {
        if (ev->code == KEL_TAB_CHANGING) {
            int32_t during = -1;
            win_TabGetCurSel(tabs, &during, nullptr, 0);
            EXPECT_EQ(during, 1) << "the old tab while it is asked";
            static_cast<kelEventTabSet*>(ev)->veto = 1;
        }
    };
    D().seen.clear();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    Drain();
    // The question is asked, but no 769 follows, because the change never took place.
    EXPECT_EQ(Only(D().Log(), "3/"), std::vector<std::string>{"30:3/768"});
    win_TabGetCurSel(tabs, &selected, nullptr, 0);
    EXPECT_EQ(selected, 1);
    // The Qt tab bar is checked as well as the native query, since a veto that restored just one
    // of them would leave the display and the answer apart.
    EXPECT_EQ(bar->currentIndex(), 1);
}

TEST_F(DialogProcTest, ListPressesOnItemsOnlyAreReported) {
    OpenDialog();
    HWND list = win_CreateListBox(hwnd_, 40, kelRect(10, 10, 160, 150), 0, 0);
    D().Add(KEL_KIND_LIST, 40, 0, list);
    win_ListInsert(list, -1, "first");
    win_ListInsert(list, -1, "second");
    Drain();
    auto* lw = qobject_cast<QListWidget*>(qwin_Widget(list));
    ASSERT_TRUE(lw);
    // visualItemRect is relative to the viewport while the clicks go to the list widget, so the
    // viewport's offset is added.
    QPoint onItem = lw->visualItemRect(lw->item(1)).center() + lw->viewport()->pos();
    QPoint below(onItem.x(), lw->height() - 10);

    // The cursor query reports every press on the list; the press on an item
    // is reported a second time, as a click on the list.
    auto rightPresses = [&] {
        int n = 0;
        // The conditional operator binds weaker than &&, so an event adds 1 when all four
        // conditions hold and 0 otherwise.
        for (const SeenEvent& s : D().seen)
            n += s.target == 40 && s.group == 0 && s.code == KEL_RAW_MOUSEBTN && (s.flags & 0x2) ? 1 : 0;
        return n;
    };
    D().seen.clear();
    QTest::mousePress(lw, Qt::RightButton, Qt::NoModifier, below);
    Drain();
    EXPECT_EQ(rightPresses(), 1) << "beside the items: only the cursor query's";
    // The button is released before the next press, so the second count starts from a mouse with
    // no button held.
    QTest::mouseRelease(lw, Qt::RightButton, Qt::NoModifier, below);
    Drain();

    D().seen.clear();
    QTest::mousePress(lw, Qt::RightButton, Qt::NoModifier, onItem);
    Drain();
    // One report from the cursor query and one from the click on the item.
    EXPECT_EQ(rightPresses(), 2);
    QTest::mouseRelease(lw, Qt::RightButton, Qt::NoModifier, onItem);
    Drain();

    // The user's selection reaches the dialog with the selection read from the list.
    int32_t index = -1;
    D().handler = [&](int32_t, kelEvent* ev) {
        // The index is read from the event, and the starting -1 would remain if no selection
        // change arrived.
        if (ev->code == KEL_LIST_SELCHANGE)
            index = static_cast<kelEventList*>(ev)->selIndex;
    };
    D().seen.clear();
    QTest::mouseClick(lw, Qt::LeftButton, Qt::NoModifier, onItem);
    Drain();
    EXPECT_EQ(index, 1);
}

TEST_F(DialogProcTest, KeysAreOfferedToTheControlBeforeTheDialogManager) {
    OpenDialog();
    HWND a = win_CreateEdit(hwnd_, 10, kelRect(10, 10, 150, 32), "", 0x10000000);
    HWND b = win_CreateEdit(hwnd_, 11, kelRect(10, 40, 150, 62), "", 0x10000000);
    D().Add(KEL_KIND_EDIT, 10, 0, a);
    D().Add(KEL_KIND_EDIT, 11, 0, b);
    SetFocus(a);
    Drain();

    // A handler that takes 'x' keeps it out of the field. A typed character
    // says so, apart from the key codes of pressed keys.
    uint32_t typedFlags = 0;
    // Answering 1 for the typed 'x' consumes it before the edit field sees it, so "axb" becomes
    // "ab". The flags are kept for the check after the typing.
    D().handler = [&](int32_t, kelEvent* ev) {
        if (ev->group == KEL_GROUP_RAW && ev->code == KEL_RAW_KEYDOWN && ev->key == 'x') {
            typedFlags = ev->flags;
            ev->result = 1;
        }
    };
    QTest::keyClicks(qwin_Widget(a), "axb");
    Drain();
    char text[16] = {};
    GetWindowText(a, text, sizeof text);
    EXPECT_STREQ(text, "ab");
    EXPECT_TRUE(typedFlags & KEL_FLAG_CHARACTER);

    // Tab is offered as key 9, then moves the focus.
    D().seen.clear();
    QTest::keyClick(qwin_Widget(a), Qt::Key_Tab);
    Drain();
    EXPECT_EQ(GetFocus(), b);
    ASSERT_FALSE(D().seen.empty());
    // The key event must come first and name field 10: it is offered to the control that still has
    // the focus, before the dialog manager moves the focus to b.
    EXPECT_EQ(D().seen.front().Text(), "10:0/3 key 9");
    EXPECT_FALSE(D().seen.front().flags & KEL_FLAG_CHARACTER) << "a pressed key";
}

TEST_F(DialogProcTest, ReturnAndEscapePressTheDefaultAndCancelButtons) {
    OpenDialog();
    HWND edit = win_CreateEdit(hwnd_, 10, kelRect(10, 10, 150, 32), "", 0x10000000);
    HWND ok = win_CreatePushButton(hwnd_, KEL_ID_OK, kelRect(10, 60, 80, 84), "OK", 0x1);
    HWND cancel = win_CreatePushButton(hwnd_, KEL_ID_CANCEL, kelRect(90, 60, 160, 84), "Cancel", 0);
    D().Add(KEL_KIND_EDIT, 10, 0, edit);
    D().Add(KEL_KIND_PUSHBUTTON, KEL_ID_OK, 0x1, ok);
    D().Add(KEL_KIND_PUSHBUTTON, KEL_ID_CANCEL, 0, cancel);
    // DM_GETDEFID answers with the button's id in the low word and DC_HASDEFID in the high word,
    // so the dialog must know OK as its default before any key is pressed.
    EXPECT_EQ(SendMessage(hwnd_, DM_GETDEFID, 0, 0), MAKELPARAM(KEL_ID_OK, DC_HASDEFID));
    SetFocus(edit);
    Drain();
    D().seen.clear();
    QTest::keyClick(qwin_Widget(edit), Qt::Key_Return);
    QTest::keyClick(qwin_Widget(edit), Qt::Key_Escape);
    Drain();
    // Both keys are sent ahead of one Drain, and the presses must keep their order: OK, then
    // Cancel.
    EXPECT_EQ(Only(D().Log(), "5/1280"), (std::vector<std::string>{"98:5/1280", "99:5/1280"}));
}

// The window manager sizes and moves a dialog before anyone is asked: the
// dialog hears the sizing or moving event first, and a handler that changes
// the rectangle has the window put there.
TEST_F(DialogProcTest, UserSizingAndMovingComeBeforeTheirResults) {
    OpenDialog(RECT{200, 200, 400, 300});
    uint32_t edges = 0;
    // The handler enforces a minimum width: a proposal of 120 is widened to left + 150, and result
    // 1 says that the rectangle was changed. The fields are 16 bits wide, hence the cast. The
    // height is not touched, so 130 stays.
    D().handler = [&](int32_t, kelEvent* ev) {
        if (ev->code == KEL_DLG_SIZING) {
            auto* d = static_cast<kelEventDlg*>(ev);
            edges = d->edges;
            if (d->sizingRect.right - d->sizingRect.left < 150) {
                d->sizingRect.right = static_cast<int16_t>(d->sizingRect.left + 150);
                ev->result = 1;
            }
        }
    };
    QWidget* outer = qwin_OuterWidget(hwnd_);
    D().seen.clear();
    outer->resize(120, 130);  // the right and bottom edges dragged in
    QCoreApplication::processEvents();
    std::vector<std::string> log = D().Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "100:1/261");
    EXPECT_EQ(edges, 10u) << "right and bottom";
    RECT c;
    GetClientRect(hwnd_, &c);
    EXPECT_EQ(c.right, 150) << "the handler's minimum width";
    EXPECT_EQ(c.bottom, 130);
    // The window goes from 120 to 150 wide on its way, but the intermediate width must not be
    // reported.
    EXPECT_EQ(Only(log, "1/262").size(), 1u) << "one size report, for the size the window got";

    // A size the program sets is no user's: only the size report.
    D().seen.clear();
    SetWindowPos(hwnd_, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    // The handler for sizing is still installed here; no 261 may appear, since the program chose
    // this size.
    EXPECT_EQ(D().Log(), std::vector<std::string>{"100:1/262"});

    // A move by the user is offered as moving, then reported.
    kelRect offered;
    D().handler = [&](int32_t, kelEvent* ev) {
        if (ev->code == KEL_DLG_MOVING)
            offered = static_cast<kelEventDlg*>(ev)->windowRect;
    };
    D().seen.clear();
    outer->move(250, 260);
    QCoreApplication::processEvents();
    // The part "1/26" matches the sizing codes 261 and 262 too, so a move that also reported a
    // size would fail here.
    EXPECT_EQ(Only(D().Log(), "1/26"), (std::vector<std::string>{"100:1/263", "100:1/264"}));
    EXPECT_EQ(offered.left, 250);
    EXPECT_EQ(offered.top, 260);
}

TEST_F(DialogProcTest, MessagesBeforeTheObjectIsAttachedGetDefaultProcessing) {
    // Created directly, with no dialog object behind it, so the procedure has nobody to ask.
    HWND h = win_CreateDialogWindow(nullptr, "Bare", RECT{10, 10, 100, 100}, DLG_VISIBLE);
    ASSERT_TRUE(h);
    // The answer is 0 here, against the 1 of a dialog whose object ignored the request.
    EXPECT_EQ(SendMessage(h, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(h)) << "the default processing destroys it";
}

}  // namespace
}  // namespace torvex::test
