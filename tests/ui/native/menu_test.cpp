// Native menus: rows by 1-based position, accelerator texts and entries, the
// frame's bar, the accelerator table matched in the getter, and popups live,
// recorded and played.
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QtTest/QTest>

#include "modeling/ui/native/nativemenu.h"
#include "modeling/windows/winevents.h"
#include "tests/ui/native/native_fixture.h"

namespace torvex::test {
namespace {

// The user's keys for the next popup menu, typed once it is shown.
void AnswerNextPopup(std::vector<Qt::Key> keys) {
    // win_TrackPopupMenu returns only when its popup has closed, so the keys must come from a
    // timer that runs inside the popup's own event loop. Call this helper before the popup is
    // opened.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, keys] {
        QWidget* shown = QApplication::activePopupWidget();
        // The popup is not up yet, so the timer keeps running and looks again at the next tick.
        if (!shown)
            return;
        // Stopped before typing, so that a further tick cannot type the keys a second time. The
        // deletion is deferred because this lambda, with the keys it captured, belongs to the
        // timer's connection and is still running.
        poll->stop();
        poll->deleteLater();
        for (Qt::Key k : keys)
            QTest::keyClick(shown, k);
    });
    poll->start(1);
}

class MenuTest : public NativeTest {
  protected:
    void TearDown() override {
        for (HMENU m : menus_)
            win_DestroyMenu(m);
        NativeTest::TearDown();
    }
    // Each menu made here is remembered for TearDown. A test that makes a menu's handle invalid
    // itself has to take it out of menus_.
    HMENU Menu(bool bar = false) {
        HMENU m = bar ? win_CreateMenu() : win_CreatePopupMenu("popup");
        menus_.push_back(m);
        return m;
    }
    std::string Text(HMENU m, int16_t position) {
        // Large enough for the longest row used here: 300 letters and the seven characters of
        // "\tCtrl+K" make 307.
        char buffer[600];
        win_GetMenuItemText(m, position, buffer, sizeof buffer);
        return buffer;
    }
    // The getter's outputs after the keys were typed into a drawing window.
    void Type(HWND window, const char* keys, Qt::KeyboardModifiers mods) {
        for (const char* k = keys; *k; ++k)
            QTest::keyClick(qwin_Widget(window), *k, mods);
        // Accelerators are matched when the getter fetches the key messages, so the typed keys
        // have no effect until the messages are drained.
        Drain();
    }
    std::vector<HMENU> menus_;
};

TEST_F(MenuTest, RowsTheirKeyTextsAndAccelerators) {
    HMENU m = Menu();
    // Modifier 1 is Ctrl, 2 is Alt and 4 is Shift. Ctrl wins over Alt, as modifiers 3 show. A Ctrl
    // letter is stored as its control character: 'S' is 83, and 83 - 64 gives 19. The other
    // characters are stored as they are, and F4 as a virtual key.
    const struct {
        const char* text;
        int8_t key;
        uint8_t modifiers;
        const char* shown;
        ACCEL entry;
    } cases[] = {
        {"Save", 'S', 1, "Save\tCtrl+S", ACCEL{FCONTROL, 19, 101}},
        {"Close", WIN_MENU_KEY_F4, 0, "Close\tF4", ACCEL{FVIRTKEY, VK_F4, 102}},
        {"Both", 'B', 3, "Both\tCtrl+B", ACCEL{FCONTROL, 2, 103}},
        {"Alt", 'x', 2, "Alt\tAlt+x", ACCEL{FALT, 'x', 104}},
        {"Shifted", 'P', 4, "Shifted\tShift+P", ACCEL{FSHIFT, 'P', 105}},
        {"Plain", 'q', 0, "Plain\tq", ACCEL{0, 'q', 106}},
        {"None", 0, 1, "None", ACCEL{}},
    };
    // The accelerator list is shared by the whole program and may already hold rows of other
    // tests, so entries are counted from here.
    size_t before = win_AcceleratorCount();
    // Ids run from 101 in table order, which is where the cmd values 101 to 106 of the expected
    // entries come from.
    int16_t id = 101;
    for (const auto& c : cases)
        ASSERT_EQ(win_AppendMenuItem(m, id++, c.text, c.key, c.modifiers), 1);
    ASSERT_EQ(win_AcceleratorCount(), before + 6) << "a row without a key registers nothing";
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Text(m, static_cast<int16_t>(i + 1)), cases[i].shown);
        if (!cases[i].key)
            continue;
        // Adding i works because the one row without a key is the last. A keyless row placed
        // earlier in the table would shift the entries after it by one.
        ACCEL a = win_AcceleratorAt(before + i);
        EXPECT_EQ(a.fVirt, cases[i].entry.fVirt) << cases[i].text;
        EXPECT_EQ(a.key, cases[i].entry.key) << cases[i].text;
        EXPECT_EQ(a.cmd, cases[i].entry.cmd) << cases[i].text;
    }
    // A text with its key text keeps every character.
    std::string longText(300, 'w');
    ASSERT_EQ(win_AppendMenuItem(m, 120, longText.c_str(), 'K', 1), 1);
    // The seven rows of the table take positions 1 to 7, so this one is row 8.
    EXPECT_EQ(Text(m, 8), longText + "\tCtrl+K");
    EXPECT_EQ(win_AppendMenuItem(m, 121, nullptr, 0, 0), 0);
    EXPECT_EQ(win_AppendMenuItem(nullptr, 121, "x", 0, 0), 0);
}

TEST_F(MenuTest, PositionsCountSeparatorsAndSubMenus) {
    HMENU m = Menu();
    HMENU sub = Menu();
    win_AppendMenuItem(sub, 33025, "Inner", 0, 0);
    win_AppendMenuItem(m, 33281, "First", 0, 0);
    win_AppendSeparator(m);
    // The separator is position 2 and the sub-menu's row position 3, which leaves "Last" at 4. The
    // inner row of the sub-menu is not counted in this menu.
    win_AppendSubMenu(m, sub, 129, "More");
    win_AppendMenuItem(m, 33282, "Last", 0, 0);
    EXPECT_EQ(win_GetMenuItemCount(m), 4);
    EXPECT_EQ(win_GetMenuItemId(m, 4), 33282);
    EXPECT_EQ(Text(m, 3), "More");
    EXPECT_EQ(Text(m, 2), "");

    // Valid positions are 1 to 4 here, so 0 and 5 are the nearest ones on either side that must be
    // refused.
    EXPECT_EQ(win_EnableMenuItem(m, 0, 1), 0);
    EXPECT_EQ(win_EnableMenuItem(m, 5, 1), 0);
    EXPECT_EQ(win_EnableMenuItem(m, 4, 0), 1);
    EXPECT_EQ(win_GetMenuItemState(m, 4), MFS_GRAYED);
    EXPECT_EQ(win_CheckMenuItem(m, 4, 1), 1);
    EXPECT_EQ(win_GetMenuItemState(m, 4), MFS_GRAYED | MFS_CHECKED);
    // Grey and check mark are separate bits. Enabling the row again clears MFS_GRAYED and must
    // leave the check mark set.
    EXPECT_EQ(win_EnableMenuItem(m, 4, 1), 1);
    EXPECT_EQ(win_GetMenuItemState(m, 4), MFS_CHECKED);
    EXPECT_EQ(win_SetMenuItemText(m, 1, "Renamed"), 1);
    EXPECT_EQ(Text(m, 1), "Renamed");
    // Starts with text in it, so that an empty string afterwards can only come from the failed
    // call.
    char small[4] = "zzz";
    EXPECT_EQ(win_GetMenuItemText(m, 9, small, sizeof small), 0);
    EXPECT_EQ(small[0], 0) << "emptied on failure";

    EXPECT_EQ(win_DeleteMenuItem(m, 3), 1);
    EXPECT_FALSE(IsMenu(sub)) << "a deleted row takes its sub-menu with it";
    // The handle is no longer a menu, so TearDown must not destroy it again.
    menus_.erase(std::find(menus_.begin(), menus_.end(), sub));
    EXPECT_EQ(win_GetMenuItemCount(m), 3);
    // Three rows are left, so position 4, valid until the deletion above, is now past the end.
    EXPECT_EQ(win_DeleteMenuItem(m, 4), 0);
}

TEST_F(MenuTest, BarRowsBecomeFrameCommandsAndAcceleratorsAreMatchedInTheGetter) {
    HWND drawing = AddDrawingWindow(0);
    HMENU bar = Menu(true);
    HMENU file = Menu();
    win_AppendMenuItem(file, 33537, "Lock", 'L', 1);
    win_AppendMenuItem(file, 33538, "Lock again", 'L', 1);
    win_AppendMenuItem(file, 33539, "Greyed", 'G', 1);
    win_AppendMenuItem(file, 33540, "Close", WIN_MENU_KEY_F4, 0);
    // Position 3 is "Greyed". Its Ctrl+G stays registered, which lets the test see what a disabled
    // row does with its key.
    win_EnableMenuItem(file, 3, 0);
    win_AppendSubMenu(bar, file, 131, "&File");
    ASSERT_EQ(win_SetMenuBar(bar), 1);
    EXPECT_EQ(win_InstalledMenuBar(), bar);
    auto* mw = qobject_cast<QMainWindow*>(qwin_OuterWidget(frame_));
    ASSERT_TRUE(mw);
    ASSERT_EQ(mw->menuBar()->actions().size(), 1);
    EXPECT_EQ(mw->menuBar()->actions()[0]->text(), "&File");

    // A row chosen from the bar.
    auto invoked = [] {
        std::vector<std::string> out;
        // Keeps the logged calls that start with "invoke": rfind with position 0 can match at the
        // very start only. Other calls logged while messages are drained do not disturb the
        // comparison.
        for (const std::string& c : Calls())
            if (c.rfind("invoke", 0) == 0)
                out.push_back(c);
        return out;
    };
    Calls().clear();
    mw->menuBar()->actions()[0]->menu()->actions()[0]->trigger();
    Drain();
    EXPECT_EQ(invoked(), std::vector<std::string>{"invoke 33537"});

    // Ctrl+L on two rows: the first row's command.
    SetFocus(drawing);
    // Lets the focus change settle before the log is cleared, so that only the keys typed below
    // can add to it.
    Drain();
    Calls().clear();
    Type(drawing, "L", Qt::ControlModifier);
    Type(drawing, "G", Qt::ControlModifier);
    QTest::keyClick(qwin_Widget(drawing), Qt::Key_F4);
    Drain();
    QTest::keyClick(qwin_Widget(drawing), Qt::Key_F4, Qt::ShiftModifier);
    Drain();
    // The list is program-wide: F4 gives the first row registered with it.
    uint16_t firstF4 = 0;
    // Walks from the last entry to the first, so the final assignment is the lowest index. Testing
    // i before the decrement visits index 0 and ends the loop without using a wrapped index. Any
    // virtual-key entry counts, so this finds F4 only while no other virtual key is registered.
    for (size_t i = win_AcceleratorCount(); i-- > 0;)
        if (win_AcceleratorAt(i).fVirt & FVIRTKEY)
            firstF4 = win_AcceleratorAt(i).cmd;
    // Four key strokes give two commands: Ctrl+L the first of its two rows, Ctrl+G none, F4 the
    // earliest F4 row, and Shift+F4 none.
    EXPECT_EQ(invoked(), (std::vector<std::string>{"invoke 33537", "invoke " + std::to_string(firstF4)}))
        << "the greyed row's key is taken without a command; F4 with Shift is not F4";
}

TEST_F(MenuTest, AMenuBarWithoutAcceleratorsInstalls) {
    HMENU bar = Menu(true);
    HMENU popup = Menu();
    win_AppendMenuItem(popup, 34000, "Plain row", 0, 0);
    win_AppendSubMenu(bar, popup, 132, "View");
    EXPECT_EQ(win_SetMenuBar(bar), 1);
    // The installed table covers the whole program-wide list, so the sizes agree even though this
    // bar brings no key of its own.
    EXPECT_EQ(win_AcceleratorTableSize(), win_AcceleratorCount());
    EXPECT_EQ(win_SetMenuBar(reinterpret_cast<HMENU>(0x10)), 0) << "not a menu";
}

TEST_F(MenuTest, PopupsAnswerTheChoiceLiveAndFromTheJournal) {
    HMENU popup = Menu();
    win_AppendMenuItem(popup, 33281, "One", 0, 0);
    win_AppendSeparator(popup);
    win_AppendMenuItem(popup, 33283, "Three", 0, 0);

    // Live: the user takes the second choosable row with the keyboard.
    AnswerNextPopup({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    journal_MemoryRecorder().StartRecording();
    int16_t menuId = -1;
    // Two Downs reach the second choosable row, because the keyboard skips the separator. The
    // answer is still a position that counts it, so "Three" is 3.
    EXPECT_EQ(win_TrackPopupMenu(nullptr, popup, 100, 100, 0, &menuId), 3);
    // The menu's id is the high part of the row's id: 33283 is 130 * 256 + 3, which gives 130.
    EXPECT_EQ(menuId, 33283 >> 8);
    // Cancelled with Escape.
    AnswerNextPopup({Qt::Key_Escape});
    EXPECT_EQ(win_TrackPopupMenu(nullptr, popup, 100, 100, 0, &menuId), 0);
    journal_MemoryRecorder().Stop();
    std::vector<JournalEvent> journal = journal_MemoryRecorder().Events();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].lParam, JOURNAL_MENU_COMMAND);
    // The journal keeps the row's command id and not its position. Playback has to find the row in
    // the popup again to answer 3. The cancelled popup is recorded too, as 0, so that later
    // choices keep their place in the sequence.
    EXPECT_EQ(journal[0].message, 33283);
    EXPECT_EQ(journal[1].message, 0);

    // Played: nothing is shown, the recorded choices come back, 0 as 0.
    bool shown = false;
    QTimer probe;
    // Remembers whether a popup was active at any tick, not just at the end.
    QObject::connect(&probe, &QTimer::timeout, [&] { shown = shown || QApplication::activePopupWidget(); });
    probe.start(0);
    journal_MemoryRecorder().StartPlayback(journal);
    // No keys are armed for these calls, so 3 and then 0 can only come from the two recorded
    // events, taken in order.
    EXPECT_EQ(win_TrackPopupMenu(nullptr, popup, 100, 100, 0, &menuId), 3);
    EXPECT_EQ(win_TrackPopupMenu(nullptr, popup, 100, 100, 0, &menuId), 0);
    // A cancelled choice writes 0 over the 130 that the call before it left.
    EXPECT_EQ(menuId, 0);
    journal_MemoryRecorder().Stop();
    // The probe needs the event loop to fire. Without this turn it might never have looked, and
    // the check below would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(win_TrackPopupMenu(nullptr, nullptr, 1, 1, 0, &menuId), 0) << "no menu, no choice";
}

// The secondary press that opened a popup is over once the popup closes (the popup
// took its release), whether a row was chosen or the popup was cancelled: the getter
// reports no held button with the next message, so the menu does not open again.
TEST_F(MenuTest, AClosedPopupLeavesNoButtonHeld) {
    HMENU popup = Menu();
    win_AppendMenuItem(popup, 33281, "One", 0, 0);
    struct Case {
        std::vector<Qt::Key> keys;
        int16_t answer;
    };
    const Case kCases[] = {{{Qt::Key_Down, Qt::Key_Return}, 1}, {{Qt::Key_Escape}, 0}};
    for (const Case& c : kCases) {
        // Set by hand in place of a real press, so each case starts with a button held and the 0
        // checked below must come from the popup call.
        win_EventState().ButtonState = 3;
        AnswerNextPopup(c.keys);
        EXPECT_EQ(win_TrackPopupMenu(nullptr, popup, 100, 100, 0, nullptr), c.answer);
        EXPECT_EQ(win_EventState().ButtonState, 0) << "the opening press still reads as held";
    }
}

// A popup opened while a message is dispatched (a dialog's context menu) has
// its choice recorded before that message; played, the getter keeps it for
// the popup.
TEST_F(MenuTest, APopupOpenedDuringDispatchPlaysItsChoice) {
    HMENU popup = Menu();
    win_AppendMenuItem(popup, 33281, "One", 0, 0);
    win_AppendMenuItem(popup, 33282, "Two", 0, 0);
    std::vector<int16_t> answers;
    // Used once for recording and once for playback, so both runs start from a new dialog with the
    // same handler. The handler reads hwnd_ when it is called and so compares with the current
    // window.
    auto build = [&] {
        OpenDialog();
        D().handler = [&, popup](int32_t, kelEvent* ev) {
            // Lets through one event per right click: the press itself, on the dialog's own
            // window, and not the cursor query that carries the same button state. A looser test
            // could open the popup more than once.
            if (ev->group == KEL_GROUP_RAW && ev->code == KEL_RAW_MOUSEBTN &&
                (ev->flags & KEL_FLAG_SECONDARY_DOWN) && !(ev->flags & KEL_FLAG_SETCURSOR) &&
                ev->source == hwnd_)
                answers.push_back(win_TrackPopupMenu(hwnd_, popup, 10, 10, 0, nullptr));
        };
    };
    build();
    AnswerNextPopup({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    journal_MemoryRecorder().StartRecording();
    QTest::mouseClick(qwin_Widget(hwnd_), Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
    Drain();
    journal_MemoryRecorder().Stop();
    std::vector<JournalEvent> journal = journal_MemoryRecorder().Events();
    ASSERT_EQ(answers, std::vector<int16_t>{2});

    // The old window and the recorded answer go away first, so the 2 checked at the end has to
    // come from the playback.
    CloseDialog();
    answers.clear();
    build();
    journal_MemoryRecorder().StartPlayback(journal);
    // The getter feeds the journal, and the popup opens from inside its dispatch. The guard turns
    // a playback that never ends into a failed check instead of a hanging test.
    for (int guard = 0; Journal::IsPlaying() && guard < 1000; ++guard)
        Get(WIN_IDLE);
    EXPECT_EQ(answers, std::vector<int16_t>{2});
}

}  // namespace
}  // namespace torvex::test
