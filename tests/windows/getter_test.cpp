// The central event getter over real Qt input: what it reports for clicks and
// keys in a drawing window, the idle call, timers, and the Tab, Return and
// Control shortcut routes.
#include <QtTest/QTest>
#include <chrono>

#include "modeling/windows/winops.h"

#include "tests/windows/windows_fixture.h"

namespace torvex::test {
namespace {

class GetterTest : public WindowsTest {};

TEST_F(GetterTest, IdleCallOnAnEmptyQueueReturnsAtOnce) {
    GotEvent e;
    e.buttons = 77;
    globals->EventReady = 0;
    win_EventState().ButtonState = 2;
    win_GetNextEvent(&e.x, &e.y, &e.key, &e.buttons, &e.window, WIN_IDLE);
    EXPECT_EQ(globals->EventReady, 1);
    EXPECT_EQ(e.key, WIN_KEY_NONE);
    EXPECT_EQ(e.window, -1);
    EXPECT_EQ(e.buttons, 2) << "buttons are written";
    EXPECT_EQ(e.x, -999) << "x and y untouched";
    EXPECT_EQ(e.y, -999);
}

TEST_F(GetterTest, ClicksInADrawingWindowReportItsIndexPointAndButtons) {
    HWND w = AddDrawingWindow(3);
    Drain();
    Calls().clear();
    QTest::mouseClick(qwin_Widget(w), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    GotEvent press = Get();
    EXPECT_EQ(press, (GotEvent{30, 40, WIN_KEY_NONE, 1, 3})) << Describe(press);
    EXPECT_EQ(GetCapture(), w) << "a primary press captures the pointer";
    EXPECT_EQ(GetFocus(), w);
    GotEvent release = Get();
    EXPECT_EQ(release, (GotEvent{30, 40, WIN_KEY_NONE, 0, 3})) << Describe(release);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(GetterTest, AMoveQueuedBeforeItsReleaseReportsTheButtonItWasMadeWith) {
    HWND w = AddDrawingWindow(2);
    Drain();
    QWidget* widget = qwin_Widget(w);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(widget, QPoint(17, 10));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(17, 10));
    // The release is already in when the move is taken: the move still
    // reports the held button, as its playback does.
    EXPECT_EQ(Get().buttons, 1);
    GotEvent move = Get();
    EXPECT_EQ(move, (GotEvent{17, 10, WIN_KEY_NONE, 1, 2})) << Describe(move);
    EXPECT_EQ(Get().buttons, 0);
}

// A secondary press in a drawing window opens a popup menu before its release
// comes; the release goes to the menu, a widget of Qt's own, and never to the
// drawing window. The button is up for the program all the same: a wait for
// the buttons to come up ends, and the next event reports no button (a held
// button left behind was read as a new click and reopened the menu).
TEST_F(GetterTest, AReleaseTakenByAPopupMenuLeavesTheButtonUp) {
    HWND w = AddDrawingWindow(2);
    Drain();
    QTest::mousePress(qwin_Widget(w), Qt::RightButton, Qt::NoModifier, QPoint(12, 14));
    EXPECT_EQ(Get().buttons, 3);
    EXPECT_NE(GetAsyncKeyState(VK_RBUTTON) & 0x8000, 0);
    QWidget menu;
    QTest::mouseRelease(&menu, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(GetAsyncKeyState(VK_RBUTTON) & 0x8000, 0) << "the device's button is up";
    EXPECT_EQ(win_PollMouseButton(), 0) << "the wait for the buttons to come up ends";
    PostMessage(w, WM_USER + 1, 0, 0);
    EXPECT_EQ(Get().buttons, 0) << "the next event reports no held button";
}

// A pointer move over a palette (a tool window the frame owns) reaches the
// palette's record, which is where its tooltips come from; a move over a
// control of it stands for the palette; a window of the frame's own without a
// record (the MDI client) reaches none.
TEST_F(GetterTest, PointerMovesOverAPaletteReachItsRecord) {
    HWND palette = AddMenuWindow(5, 3, 300, 300, 60, 40);
    HWND control = CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE, 2, 2, 20, 10, palette, 0, nullptr);
    ASSERT_TRUE(control);
    Drain();
    FakeRecord* record = RecordOf(palette);
    ASSERT_NE(record, nullptr);
    record->hovers = 0;
    struct Case {
        HWND window;
        int hovers;  // the palette record's count after the move
    };
    for (const Case& c : {Case{palette, 1}, Case{control, 2}, Case{win_MdiClient(), 2}}) {
        PostMessage(c.window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        Drain();
        EXPECT_EQ(record->hovers, c.hovers);
    }
}

TEST_F(GetterTest, TimersAreDispatchedButNeverReported) {
    HWND w = AddDrawingWindow(0);
    Drain();
    static int fired = 0;
    fired = 0;
    struct T {
        static void Proc(HWND, UINT, uintptr_t, int64_t) { ++fired; }
    };
    PostMessage(w, WM_TIMER, 7, reinterpret_cast<LPARAM>(&T::Proc));
    QTest::mousePress(qwin_Widget(w), Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    GotEvent e = Get();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(e, (GotEvent{5, 6, WIN_KEY_NONE, 1, 0})) << Describe(e);
}

TEST_F(GetterTest, TypingReportsTheCharacterAndMappedKeys) {
    HWND w = AddDrawingWindow(1);
    Drain();
    SetFocus(w);
    QTest::keyClick(qwin_Widget(w), Qt::Key_A);
    std::vector<uint8_t> keys;
    for (GotEvent e : Drain())
        if (e.window == 1)
            keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<uint8_t>{WIN_KEY_NONE, 'a', WIN_KEY_NONE})) << "down, char, up";
    EXPECT_EQ(globals->KeyState(KEY_LAST_CHAR), 'a');

    // F5 with the repeat bit gives nothing; Left does.
    PostMessage(w, WM_KEYDOWN, VK_F5, 1 | KF_REPEAT_BIT);
    EXPECT_EQ(Get(WIN_IDLE).key, WIN_KEY_NONE);
    PostMessage(w, WM_KEYDOWN, VK_F5, 1);
    EXPECT_EQ(Get(WIN_IDLE).key, 244);
    PostMessage(w, WM_KEYDOWN, VK_LEFT, 1 | KF_REPEAT_BIT);
    EXPECT_EQ(Get(WIN_IDLE).key, WIN_KEY_LEFT);
    EXPECT_EQ(globals->KeyState(KEY_LAST_CHAR), -128);
}

}  // namespace
}  // namespace torvex::test

namespace torvex::test {
namespace {

int gTimerCalls = 0;
void CountTimer() {
    ++gTimerCalls;
}

class SmallServicesTest : public WindowsTest {};

TEST_F(SmallServicesTest, TicksComeFromA64BitClockAndTheDelaySleepsWithoutDispatching) {
    qwin_ClockFollow(int64_t(5) << 32);  // past where 32-bit milliseconds wrap
    EXPECT_EQ(win_GetTicks(), (int64_t(5) << 32) * 60 / 1000);
    int64_t out = 0;
    win_GetTicks(&out);
    EXPECT_EQ(out, (int64_t(5) << 32) * 60 / 1000);
    qwin_ClockLive();

    HWND w = AddDrawingWindow(0);
    Drain();
    PostMessage(w, WM_USER + 3, 0, 0);
    auto t0 = std::chrono::steady_clock::now();
    win_Delay(3);
    auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(waited, std::chrono::milliseconds(30));
    EXPECT_EQ(qwin_QueueLength(), 1u) << "nothing dispatched while waiting";
    win_Delay(0);
    win_Delay(-5);
}

TEST_F(SmallServicesTest, TheThreadTimerRunsOnceHoweverOftenItIsInstalled) {
    gTimerCalls = 0;
    win_SetTimerCallback(CountTimer);
    uintptr_t first = win_ThreadTimerId();
    EXPECT_NE(first, 0u);
    win_SetTimerCallback(CountTimer);
    EXPECT_EQ(win_ThreadTimerId(), first) << "replacing the callback keeps the timer";
    win_SetTimerCallback(nullptr);
    EXPECT_EQ(win_ThreadTimerId(), 0u);
    win_SetTimerCallback(CountTimer);
    EXPECT_NE(win_ThreadTimerId(), 0u);
    // It fires only while a loop takes messages; one period brings one call.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(40);
    while (std::chrono::steady_clock::now() < until)
        Get(WIN_IDLE);
    EXPECT_GE(gTimerCalls, 1);
    EXPECT_LE(gTimerCalls, 3);
    win_SetTimerCallback(nullptr);
}

TEST_F(SmallServicesTest, PollsTakeOnlyTheirKindAndNeverWait) {
    HWND w = AddDrawingWindow(0);
    Drain();
    PostMessage(w, WM_USER + 1, 0, 0);
    EXPECT_EQ(win_GetKeyDown(), WIN_KEY_NONE);
    PostMessage(w, WM_KEYDOWN, 'Q', 1);
    EXPECT_EQ(win_GetKeyDown(), 'Q');
    PostMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(win_PollMouseButton(), 1);
    PostMessage(w, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(win_PollMouseButton(), 0);
    win_EventState().ButtonState = 3;
    win_EventState().ScrollBusy = true;
    EXPECT_EQ(win_PollMouseButton(), 0) << "nothing while a scroll is handled";
    win_EventState().ScrollBusy = false;

    PostMessage(w, WM_KEYDOWN, 'A', 1);
    EXPECT_EQ(win_CheckEscape(), 0);
    EXPECT_EQ(globals->EscapePressed(), 0);
    PostMessage(w, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(win_CheckEscape(), 1);
    EXPECT_EQ(globals->EscapePressed(), 1);
    EXPECT_EQ(qwin_QueueLength(), 1u) << "only the user message is left";
}

TEST_F(SmallServicesTest, PlaybackOfMenuCommandsAndTheEndOfTheJournal) {
    AddDrawingWindow(0);
    Drain();
    Calls().clear();
    JournalEvent command;
    command.lParam = JOURNAL_MENU_COMMAND;
    command.message = 33028;
    command.time = 1;
    JournalEvent key;
    key.window = 0;
    key.message = WM_KEYDOWN;
    key.wParam = 'K';
    key.time = 50;
    journal_MemoryRecorder().StartPlayback({command, key});
    Get();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"invoke 33028"}));
    EXPECT_EQ(qwin_QueueLength(), 0u) << "invoked, not posted";
    EXPECT_EQ(win_GetKeyDown(), 'K');
    EXPECT_EQ(win_GetKeyDown(), WIN_KEY_NONE) << "the journal ended";
}

// A poll that meets a menu command (a tool waiting for the buttons to come
// up) leaves it to the getter, which plays it next.
TEST_F(SmallServicesTest, APollLeavesAMenuCommandForTheGetter) {
    AddDrawingWindow(0);
    Drain();
    for (const bool keyPoll : {false, true}) {
        SCOPED_TRACE(keyPoll ? "key poll" : "button poll");
        Calls().clear();
        JournalEvent command;
        command.lParam = JOURNAL_MENU_COMMAND;
        command.message = 33028;
        command.time = 7;
        journal_MemoryRecorder().StartPlayback({command});
        win_EventState().ButtonState = 0;
        if (keyPoll)
            EXPECT_EQ(win_GetKeyDown(), WIN_KEY_NONE);
        else
            EXPECT_EQ(win_PollMouseButton(), 0);
        EXPECT_TRUE(Calls().empty()) << "a poll runs no command";
        Get();
        EXPECT_EQ(Calls(), (std::vector<std::string>{"invoke 33028"}));
        Calls().clear();
        Get();
        EXPECT_TRUE(Calls().empty()) << "played once";
    }

    // The next poll reads on past the command held back (a wait for the
    // buttons to come up ends).
    JournalEvent command;
    command.lParam = JOURNAL_MENU_COMMAND;
    command.message = 33028;
    command.time = 7;
    JournalEvent key;
    key.window = 0;
    key.message = WM_KEYDOWN;
    key.wParam = 'K';
    key.time = 50;
    Calls().clear();
    journal_MemoryRecorder().StartPlayback({command, key});
    EXPECT_EQ(win_GetKeyDown(), WIN_KEY_NONE);
    EXPECT_EQ(win_GetKeyDown(), 'K');
    Get();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"invoke 33028"}));

    // A popup menu opened next takes it as its recorded choice instead.
    Calls().clear();
    journal_MemoryRecorder().StartPlayback({command});
    EXPECT_EQ(win_PollMouseButton(), 0);
    int32_t choice = 0;
    EXPECT_TRUE(win_TakePlayedPopupChoice(&choice));
    EXPECT_EQ(choice, 33028);
    Get();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(SmallServicesTest, AMenuCommandPlaysWithNoDrawingWindowOpen) {
    // The bar of the no-document state: File New chosen while no window exists.
    JournalEvent command;
    command.lParam = JOURNAL_MENU_COMMAND;
    command.message = 33025;
    command.time = 1;
    journal_MemoryRecorder().StartPlayback({command});
    Get();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"invoke 33025"}));
}

TEST_F(SmallServicesTest, ThePointerPositionIsRecordedWithAHeldButton) {
    HWND w = AddDrawingWindow(3);
    Drain();
    journal_MemoryRecorder().StartRecording();
    POINT p{15, 25};
    ClientToScreen(w, &p);
    SetCursorPos(p.x, p.y);
    win_EventState().ButtonState = 1;
    int16_t x = 0, y = 0, buttons = 0, window = 0;
    EXPECT_EQ(win_GetMousePos(&x, &y, &buttons, &window), 1);
    journal_MemoryRecorder().Stop();
    EXPECT_EQ(x, p.x);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(window, 3);
    ASSERT_EQ(journal_MemoryRecorder().Events().size(), 1u);
    EXPECT_EQ(journal_MemoryRecorder().Events()[0],
              (JournalEvent{0, JOURNAL_MOUSE_HELD, 0, 0, p.x, p.y, 0, 0}));
}

}  // namespace
}  // namespace torvex::test
