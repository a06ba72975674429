// The owner-drawn control window: painting through the port on its backing
// image, mouse, wheel, focus, characters and cursor queries as events at its
// control.
#include <QImage>
#include <QtTest/QTest>

#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "platform/win/winpaint.h"
#include "tests/ui/native/native_fixture.h"

namespace torvex::test {
namespace {

// Null except while the wheel test runs, when it points at that test's local list. A window
// procedure is a plain function that cannot capture, so this global is how it reaches the list.
// TearDown nulls it before the base teardown, so no message sent during that step can be recorded
// into a list that is gone.
std::vector<std::string>* gParentHeard = nullptr;

// Stands in front of the dialog procedure to see what reaches the dialog window.
LRESULT WatchingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (gParentHeard && m == WM_MOUSEWHEEL)
        gParentHeard->push_back("wheel");
    // Recorded or not, each message goes on to the real dialog procedure, so the dialog behaves
    // the same while it is watched.
    return win_DialogWndProc(h, m, w, l);
}

class OwnerDrawTest : public NativeTest {
  protected:
    void SetUp() override {
        NativeTest::SetUp();
        OpenDialog();
        // The rectangle spans 110 - 10 = 100 by 90 - 10 = 80 pixels, which the first test expects
        // back as the client size even though the window has a client edge.
        view_ = win_CreateOwnerDrawWindow(hwnd_, 60, kelRect(10, 10, 110, 90), "", 0x10000000);
        ASSERT_TRUE(view_);
        D().Add(KEL_KIND_OWNERDRAW, 60, 0x10000000, view_);
        other_ = win_CreateEdit(hwnd_, 61, kelRect(120, 10, 200, 30), "", 0);
        D().Add(KEL_KIND_EDIT, 61, 0, other_);
        // Works off whatever creating and registering the two windows queued, so a test starts
        // with nothing pending.
        Drain();
    }
    void TearDown() override {
        gParentHeard = nullptr;
        NativeTest::TearDown();
    }
    // Counts the recorded events of control 60 that match both group and code. With flag 0 the
    // flags are ignored; otherwise one shared bit is enough. The list grows until a test clears
    // it, so a count covers everything since the last clear.
    int Count(int16_t group, int16_t code, uint32_t flag = 0) {
        int n = 0;
        for (const SeenEvent& s : D().seen)
            n += s.target == 60 && s.group == group && s.code == code && (!flag || (s.flags & flag)) ? 1 : 0;
        return n;
    }
    HWND view_ = nullptr;
    HWND other_ = nullptr;
};

TEST_F(OwnerDrawTest, CreatedOnlyInsideADialogWithItsObject) {
    EXPECT_EQ(GetWindowLongPtr(view_, GWL_STYLE) & WS_TABSTOP, WS_TABSTOP);
    EXPECT_EQ(GetWindowLongPtr(view_, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    // This dialog window gets no dialog object, which shows that the parent's window class alone
    // is not enough for creation to succeed.
    HWND bare = win_CreateDialogWindow(nullptr, "Bare", RECT{0, 0, 50, 50}, 0);
    EXPECT_EQ(win_CreateOwnerDrawWindow(bare, 1, kelRect(0, 0, 10, 10), "", 0), nullptr)
        << "no dialog object yet";
    win_DestroyDialogWindow(bare);
    // The edit control is a window inside a dialog but not a dialog window itself, so it is
    // refused as a parent.
    EXPECT_EQ(win_CreateOwnerDrawWindow(other_, 1, kelRect(0, 0, 10, 10), "", 0), nullptr);
    kelRect client;
    ASSERT_EQ(win_GetClientRect16(view_, &client), 1);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 80);
    EXPECT_EQ(win2d_BeginControlDraw(view_), 1);
}

TEST_F(OwnerDrawTest, PaintsThroughThePortOnItsImage) {
    Win2dDC* before = win2d_GetCurrentDC();
    // Starts at a value the paint event is not expected to carry, so the check for 1 below also
    // proves that the handler ran.
    int16_t erase = -1;
    D().handler = [&](int32_t target, kelEvent* ev) {
        if (target != 60 || ev->code != KEL_OWNERDRAW_PAINT)
            return;
        erase = static_cast<kelEventOwnerDraw*>(ev)->erase;
        win2d_SetColorRef(win2d_RGB(0, 0, 255));
        win2d_FillRect(2, 5, 5, 40, 30, 0);
        // A pen left selected by the handler goes with the paint.
        win2d_SetPen(PS_DOT, 4, win2d_RGB(255, 0, 0));
        ev->result = 1;
    };
    // The last argument asks for the background to be erased, and that request must arrive as
    // erase = 1 in the paint event. The paint itself happens during Drain.
    InvalidateRect(view_, nullptr, true);
    Drain();
    EXPECT_EQ(erase, 1);
    QImage* image = qwin_WindowImage(view_);
    ASSERT_TRUE(image);
    EXPECT_EQ(QColor(image->pixel(20, 20)), QColor(0, 0, 255));
    // Painting makes the window's own context current for the handler; the one that was current
    // before has to be back afterwards, or later drawing would land in the wrong place.
    EXPECT_EQ(win2d_GetCurrentDC(), before);
    Win2dDC* dc = win2d_WindowDC(view_);
    EXPECT_EQ(dc->pen.style, PS_SOLID) << "the stock pen is back";
}

TEST_F(OwnerDrawTest, OnlyThePrimaryButtonTakesTheFocus) {
    // The focus starts on the neighbouring edit, so a click that takes it and a click that leaves
    // it alone can be told apart.
    SetFocus(other_);
    Drain();
    D().seen.clear();
    QWidget* w = qwin_Widget(view_);
    QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    Drain();
    EXPECT_EQ(GetFocus(), other_);
    EXPECT_EQ(Count(KEL_GROUP_RAW, KEL_RAW_MOUSEBTN, KEL_FLAG_SECONDARY_DOWN), 1);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    Drain();
    EXPECT_EQ(GetFocus(), view_);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    Drain();
    // The list still holds the earlier single clicks; asking for the double-click flag keeps them
    // out of the count.
    EXPECT_EQ(Count(KEL_GROUP_RAW, KEL_RAW_MOUSEBTN, KEL_FLAG_PRIMARY_DBL), 1);
}

TEST_F(OwnerDrawTest, WheelReachesTheControlThenTheDialog) {
    std::vector<std::string> heard;
    gParentHeard = &heard;
    SetWindowLongPtr(hwnd_, GWLP_WNDPROC, reinterpret_cast<intptr_t>(WatchingProc));
    D().seen.clear();
    QWidget* w = qwin_Widget(view_);
    // An angle delta of -120 is one notch of a usual wheel turned toward the user. One notch must
    // give exactly one event at the control and one message at the dialog.
    QWheelEvent wheel(QPointF(20, 20), w->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &wheel);
    Drain();
    EXPECT_EQ(Count(KEL_GROUP_RAW, KEL_RAW_WHEEL, KEL_FLAG_WHEEL_TOWARD), 1);
    EXPECT_EQ(heard, std::vector<std::string>{"wheel"});
}

TEST_F(OwnerDrawTest, CharactersReachTheControlThroughTheFilterFirst) {
    SetFocus(view_);
    Drain();
    D().seen.clear();
    // Not taken by the filter's event: the window delivers it again.
    QTest::keyClicks(qwin_Widget(view_), "a");
    Drain();
    // Both deliveries carry the same raw key-down code, so the single letter counts twice.
    EXPECT_EQ(Count(KEL_GROUP_RAW, KEL_RAW_KEYDOWN), 2);
    // Taken by the filter's event: once.
    D().handler = [](int32_t, kelEvent* ev) {
        if (ev->code == KEL_RAW_KEYDOWN)
            ev->result = 1;
    };
    D().seen.clear();
    QTest::keyClicks(qwin_Widget(view_), "b");
    QTest::keyClick(qwin_Widget(view_), Qt::Key_Left);
    Drain();
    // One event for the letter plus one for the arrow makes 2; a second delivery of the letter
    // would make it 3.
    EXPECT_EQ(Count(KEL_GROUP_RAW, KEL_RAW_KEYDOWN), 2) << "b once, and the arrow through the filter";
    ASSERT_FALSE(D().seen.empty());
    EXPECT_EQ(D().seen.back().key, KEL_KEY_LEFT);
}

TEST_F(OwnerDrawTest, MovesAreReportedAndCursorQueriesOfItsChildren) {
    D().seen.clear();
    QTest::mouseMove(qwin_Widget(view_), QPoint(30, 30));
    Drain();
    EXPECT_GE(Count(KEL_GROUP_RAW, KEL_RAW_MOUSEMOVE), 1);
    // A child control under the cursor is asked through the owner-drawn window.
    HWND inner = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 5, 5, 40, 20, view_, 62, nullptr);
    // The inner edit is a child of the owner-drawn window but is registered with the dialog, which
    // is how an event can name 62 as its target.
    D().Add(KEL_KIND_EDIT, 62, KEL_OBJ_IN_CONTROL, inner);
    D().seen.clear();
    // The message goes to the parent, with the child as the window under the cursor in the first
    // parameter. SendMessage returns only once it is handled, so the event can be checked without
    // a Drain.
    EXPECT_EQ(
        SendMessage(view_, WM_SETCURSOR, reinterpret_cast<WPARAM>(inner), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
        1);
    ASSERT_EQ(D().seen.size(), 1u);
    EXPECT_EQ(D().seen[0].target, 62);
    EXPECT_TRUE(D().seen[0].flags & KEL_FLAG_SETCURSOR);
}

}  // namespace
}  // namespace torvex::test
