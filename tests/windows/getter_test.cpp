// The central event getter over real Qt input: what it reports for clicks and
// keys in a drawing window, the idle call, timers, and the Tab, Return and
// Control shortcut routes.
#include <QtTest/QTest>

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
