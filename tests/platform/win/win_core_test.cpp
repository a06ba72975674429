// The window layer's core: handles, words, the queue's order (posted, then
// paint, then timers), waiting, sent messages, geometry with its size and move
// reports, and the backing image as the window's device context.
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "tests/platform/win/win_fixture.h"

namespace torvex::test {
namespace {

// Drives the Win32-style calls of the window layer on Qt widgets and checks their results, the
// messages a window procedure received and the pixels that end up shown. MakeTop creates windows
// of the recording class, whose procedure logs into the shared Seen() list before default
// processing. Creating a visible window leaves a paint pending, so cases that depend on the queue
// or on pixels call Drain() first, and cases that count messages may clear Seen() after their
// setup. Handles in made_ are destroyed in TearDown, and children go with their top window.
class WinCoreTest : public WinTest {};

TEST_F(WinCoreTest, HandlesAreNeverReusedAndDieWithTheirWindow) {
    HWND a = MakeTop(10, 10, 50, 40);
    ASSERT_TRUE(IsWindow(a));
    // The class asks for 20 extra bytes and a word takes four, so 16 is the last valid offset (16
    // + 4 = 20) and starts out as zero. Offset 20 lies just past the end and reads as zero too.
    EXPECT_EQ(GetWindowLongPtr(a, 16), 0);
    SetWindowLongPtr(a, 0, 0x44414357);  // the first extra word
    SetWindowLongPtr(a, 4, 1234);
    EXPECT_EQ(GetWindowLongPtr(a, 0), 0x44414357);
    EXPECT_EQ(GetWindowLongPtr(a, 4), 1234);
    EXPECT_EQ(GetWindowLongPtr(a, 20), 0) << "outside the class's extra bytes";

    // The handle stays in made_, so TearDown passes it to DestroyWindow a second time; a dead
    // handle has to be tolerated there.
    EXPECT_TRUE(DestroyWindow(a));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(SeenOf(a, WM_DESTROY).size(), 1u);
    EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(a, WM_USER, 0, 0));
    // Same place and same size as the first window, so only the handle can tell them apart. Were
    // the value handed out again, the stale handle would suddenly name the new window.
    HWND b = MakeTop(10, 10, 50, 40);
    EXPECT_NE(a, b);
    EXPECT_FALSE(IsWindow(a));
}

TEST_F(WinCoreTest, ChildrenDieAfterTheirParentHeardOfIt) {
    HWND top = MakeTop(0, 0, 200, 100);
    HWND child = CreateWindowEx(0, kRecordingClass, "", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, top, 7, nullptr);
    ASSERT_TRUE(child);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetDlgItem(top, 7), child);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_TRUE(IsChild(top, child));
    // Drops the messages of creation, so that the two records expected below can only come from
    // the destruction: one for each window, the parent's first.
    Seen().clear();
    DestroyWindow(top);
    ASSERT_EQ(Seen().size(), 2u);
    EXPECT_EQ(Seen()[0].hwnd, top);
    EXPECT_EQ(Seen()[1].hwnd, child);
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WinCoreTest, QueuedMessagesComeFirstThenOnePaintThenTimers) {
    HWND w = MakeTop(0, 0, 60, 40);
    Drain();  // the creation paint
    Seen().clear();
    // The window is invalidated before anything is posted, so the expected order cannot simply be
    // the order of the calls.
    InvalidateRect(w, nullptr, false);
    SetTimer(w, 5, 1, nullptr);
    PostMessage(w, WM_USER + 1, 1, 0);
    PostMessage(w, WM_USER + 2, 2, 0);
    // Let the timer come due.
    QTimer wait;
    // Twenty milliseconds against a timer of one: the timer is due before the first GetMessage, so
    // WM_TIMER coming last shows its rank and not a late expiry. The loop runs Qt events only and
    // takes nothing from the message queue.
    wait.setSingleShot(true);
    wait.start(20);
    while (wait.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    std::vector<UINT> order;
    MSG m;
    // The bound of four matters because the timer keeps firing until it is killed, so GetMessage
    // would go on returning messages.
    for (int i = 0; i < 4 && GetMessage(&m, nullptr, 0, 0); ++i) {
        order.push_back(m.message);
        // Dispatching is part of the check: the default handling of WM_PAINT validates the window.
        // Left invalid, it would offer WM_PAINT again ahead of the timer.
        DispatchMessage(&m);
    }
    KillTimer(w, 5);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));
    // The default paint validated the window: no second WM_PAINT.
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(WinCoreTest, GetMessageWaitsForWhatQtDeliversAndPeekDoesNot) {
    HWND w = MakeTop(0, 0, 60, 40);
    Drain();
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    // The post happens inside a Qt timer callback, so it can only arrive if GetMessage runs Qt's
    // events while it waits. A wait that did not would hang here.
    QTimer::singleShot(5, [w]() { PostMessage(w, WM_USER + 9, 0, 0); });
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, WM_USER + 9u);
    // Quitting makes GetMessage return 0 instead of 1, which ends the usual message loop; the exit
    // code travels in wParam.
    PostQuitMessage(3);
    EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(WinCoreTest, FiltersTakeOnlyMatchingMessages) {
    HWND a = MakeTop(0, 0, 60, 40);
    HWND b = MakeTop(0, 0, 60, 40);
    Drain();
    PostMessage(a, WM_USER, 0, 0);
    PostMessage(b, WM_KEYDOWN, VK_F5, 0);
    PostMessage(a, WM_MOUSEMOVE, 0, 0);
    MSG m;
    // The match is second in the queue, behind a WM_USER for the other window, so the filter has
    // to look past messages it does not want and leave them in place.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    // Filters by window and by range together; the WM_USER for the same window is older but
    // outside the mouse range.
    ASSERT_TRUE(PeekMessage(&m, a, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    EXPECT_EQ(qwin_QueueLength(), 1u);
    // Only the WM_USER remains. The key message was removed above, so its bit must be clear
    // although it is asked for.
    EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE | QS_KEY), QS_POSTMESSAGE);
}

TEST_F(WinCoreTest, TranslateQueuesTheCharacterNext) {
    HWND w = MakeTop(0, 0, 60, 40);
    Drain();
    PostMessage(w, WM_KEYDOWN, 'A', 1);
    // Waits behind the key, so the WM_CHAR read next proves that translation puts the character
    // ahead of messages already queued.
    PostMessage(w, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(TranslateMessage(&m));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_CHAR);
    // The key code is the capital letter, but Shift is not down, so the character is lower case.
    EXPECT_EQ(m.wParam, static_cast<WPARAM>('a'));
    // Control with a letter types its control character; arrows type nothing.
    qwin_SetKeyDown(VK_CONTROL, true);
    // Copying the last message keeps its window handle; only the kind and the key are replaced.
    MSG ctrlS = m;
    ctrlS.message = WM_KEYDOWN;
    ctrlS.wParam = 'S';
    EXPECT_TRUE(TranslateMessage(&ctrlS));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    // S is the 19th letter, so Control gives character 19. It again comes before the WM_USER that
    // is still queued.
    EXPECT_EQ(m.wParam, 19u);
    qwin_SetKeyDown(VK_CONTROL, false);
    MSG left = ctrlS;
    left.wParam = VK_LEFT;
    EXPECT_FALSE(TranslateMessage(&left));
}

TEST_F(WinCoreTest, SetWindowPosOffersThePositionFirstAndReportsSizeAndMove) {
    // Changes the offered rectangle in place before it is applied, then passes the message on to
    // be recorded. A static member is needed because the class takes a plain function pointer.
    struct Clamp {
        static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            if (m == WM_WINDOWPOSCHANGING) {
                auto* wp = reinterpret_cast<WINDOWPOS*>(l);
                wp->y = 41;
                wp->cy -= 83;
            }
            return RecordingProc(h, m, w, l);
        }
    };
    WNDCLASS wc;
    wc.lpfnWndProc = Clamp::Proc;
    wc.lpszClassName = "Test Clamp";
    RegisterClass(wc);
    HWND top = MakeTop(0, 0, 400, 300);
    HWND child = CreateWindowEx(0, "Test Clamp", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 0, nullptr);
    // Creation is also sized and placed, so its messages are dropped to let the counts below cover
    // the one MoveWindow.
    Seen().clear();
    ASSERT_TRUE(MoveWindow(child, 0, 0, 400, 300, true));
    RECT r;
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 400);
    // The procedure took 83 off the requested height: 300 - 83 = 217. The width was left alone.
    EXPECT_EQ(r.bottom, 217);
    // The child's own corner, mapped into the parent, gives its real position: y is 41 from the
    // procedure, not the 0 that was asked for.
    POINT origin{0, 0};
    MapWindowPoints(child, top, &origin, 1);
    EXPECT_EQ(origin.y, 41);
    ASSERT_EQ(SeenOf(child, WM_SIZE).size(), 1u);
    // The reports carry the adjusted values, not the requested ones, and each is sent once.
    EXPECT_EQ(SeenOf(child, WM_SIZE)[0].lParam, MAKELPARAM(400, 217));
    ASSERT_EQ(SeenOf(child, WM_MOVE).size(), 1u);
    EXPECT_EQ(SeenOf(child, WM_MOVE)[0].lParam, MAKELPARAM(0, 41));
    DestroyWindow(child);
}

// The child found under a point is the one a click there meets: of two
// overlapping children the one stacked above, whichever was made first, and
// the deeper window inside it.
TEST_F(WinCoreTest, TheChildUnderAPointIsTheOneStackedAbove) {
    HWND top = MakeTop(0, 0, 300, 200);
    HWND large =
        CreateWindowEx(0, kRecordingClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, top, 1, nullptr);
    HWND small =
        CreateWindowEx(0, kRecordingClass, "", WS_CHILD | WS_VISIBLE, 20, 20, 100, 80, top, 2, nullptr);
    // Placed relative to its parent: 5 + 20 = 25, so it covers 25 to 55 in the top window's
    // coordinates on both axes.
    HWND inner =
        CreateWindowEx(0, kRecordingClass, "", WS_CHILD | WS_VISIBLE, 5, 5, 30, 30, small, 3, nullptr);
    ASSERT_TRUE(large && small && inner);
    // The points are in the top window's coordinates. (60, 70) is in both children but outside the
    // inner one, (30, 30) is in all three, and (250, 150) is only in the large one.
    const POINT onBoth{60, 70}, onInner{30, 30}, onLargeOnly{250, 150};
    EXPECT_EQ(qwin_ChildFromPoint(top, onBoth), small) << "the later child lies above";
    EXPECT_EQ(qwin_ChildFromPoint(top, onInner), inner);
    EXPECT_EQ(qwin_ChildFromPoint(top, onLargeOnly), large);
    // The zero position and size are ignored because of the flags; only the stacking changes.
    SetWindowPos(large, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(qwin_ChildFromPoint(top, onBoth), large) << "raised over the later one";
    SetWindowPos(small, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(qwin_ChildFromPoint(top, onBoth), small);
    DestroyWindow(top);
}

TEST_F(WinCoreTest, TheBackingImageIsTheWindowsContextAndSurvivesAResize) {
    HWND w = MakeTop(0, 0, 40, 30);
    Drain();
    HDC dc = GetDC(w);
    QImage* img = qwin_DCImage(dc);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), QSize(40, 30));
    EXPECT_EQ(img->pixelColor(5, 5), QColor(200, 200, 200)) << "the class background";
    img->setPixelColor(3, 4, QColor(255, 0, 0));
    ReleaseDC(w, dc);

    SetWindowPos(w, nullptr, 0, 0, 80, 60, SWP_NOMOVE | SWP_NOZORDER);
    // Fetched again instead of using the earlier pointer, since the image has a new size.
    img = qwin_WindowImage(w);
    EXPECT_EQ(img->size(), QSize(80, 60));
    EXPECT_EQ(img->pixelColor(3, 4), QColor(255, 0, 0)) << "old content stays at the top left";
    // This pixel lies outside the old 40 by 30 area. It already has the class background before
    // any paint is dispatched.
    EXPECT_EQ(img->pixelColor(70, 50), QColor(200, 200, 200));
    RECT upd;
    EXPECT_TRUE(GetUpdateRect(w, &upd, false));

    // The widget shows exactly the image.
    Drain();
    // The drain ran the pending paint, and the red pixel is still expected, so the paint that
    // follows a resize must not erase the old content.
    QImage shown = qwin_OuterWidget(w)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown.pixelColor(3, 4), QColor(255, 0, 0));
}

// An overlay is drawn over what the widget shows, at client coordinates,
// and never into the backing image; without it the widget shows the image.
TEST_F(WinCoreTest, TheOverlayIsShownOverTheImageWithoutDrawingIntoIt) {
    HWND w = MakeTop(0, 0, 40, 30);
    Drain();
    int painted = 0;
    qwin_SetOverlay(w, [&](QImage& shown, const QPoint& origin) {
        ++painted;
        // The image handed over may cover only part of the window, with origin as its corner in
        // client coordinates. For a part starting at (8, 10) the point (10, 12) becomes (2, 2);
        // the bounds check skips parts that do not contain it.
        const QPoint at = QPoint(10, 12) - origin;
        if (shown.rect().contains(at))
            shown.setPixelColor(at, QColor(0, 0, 255));
    });
    qwin_OverlayChanged(w, QRect(8, 10, 5, 5));
    Drain();
    const auto grab = [w] {
        return qwin_OuterWidget(w)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    EXPECT_EQ(grab().pixelColor(10, 12), QColor(0, 0, 255)) << "the overlay is not shown";
    EXPECT_EQ(qwin_ShownImage(w).pixelColor(10, 12), QColor(0, 0, 255));
    // Only a lower bound, since both grabbing and asking for the shown image may call the overlay.
    EXPECT_GT(painted, 0);
    EXPECT_EQ(qwin_WindowImage(w)->pixelColor(10, 12), QColor(200, 200, 200)) << "drawn into the image";

    // An empty function removes the overlay. The lambda holds a reference to a local counter, so
    // it must be gone before the case ends and TearDown runs.
    qwin_SetOverlay(w, {});
    Drain();
    EXPECT_EQ(grab().pixelColor(10, 12), QColor(200, 200, 200)) << "the overlay is left on the window";
    EXPECT_EQ(qwin_ShownImage(w).pixelColor(10, 12), QColor(200, 200, 200));
}

TEST_F(WinCoreTest, BeginPaintErasesWithTheClassBackgroundAndValidates) {
    HWND w = MakeTop(0, 0, 30, 30);
    Drain();
    // Black differs from the class background, so the erased part can be told from the untouched
    // rest.
    qwin_WindowImage(w)->fill(Qt::black);
    RECT part{0, 0, 10, 10};
    InvalidateRect(w, &part, true);
    PAINTSTRUCT ps;
    // Called directly, without a dispatched WM_PAINT. The erase is sent from inside this call,
    // which is why fErase is already false on return.
    HDC dc = BeginPaint(w, &ps);
    EXPECT_EQ(dc, GetDC(w));
    EXPECT_EQ(ps.rcPaint.right, 10);
    EXPECT_FALSE(ps.fErase) << "WM_ERASEBKGND filled it";
    EXPECT_EQ(qwin_DCImage(dc)->pixelColor(5, 5), QColor(200, 200, 200));
    // Outside the invalid 10 by 10 part, so the erase must leave it black.
    EXPECT_EQ(qwin_DCImage(dc)->pixelColor(20, 20), QColor(0, 0, 0));
    EndPaint(w, &ps);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, false));
}

// A window that leaves painting to the default shows its class background and
// has nothing left to paint, whether or not anything drew into it before; what
// was drawn through its context stays until a paint erases it.
TEST_F(WinCoreTest, TheDefaultPaintShowsTheBackgroundAndValidates) {
    const auto grab = [](HWND w) {
        return qwin_OuterWidget(w)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    HWND plain = MakeTop(0, 0, 30, 30);
    Drain();
    EXPECT_FALSE(GetUpdateRect(plain, nullptr, false)) << "the default paint left the window invalid";
    EXPECT_EQ(SeenOf(plain, WM_PAINT).size(), 1u);
    EXPECT_EQ(grab(plain).pixelColor(15, 15), QColor(200, 200, 200));
    InvalidateRect(plain, nullptr, true);
    Drain();
    EXPECT_FALSE(GetUpdateRect(plain, nullptr, false));
    // Seen() is not cleared in between: one paint from creation and one from the invalidation make
    // two.
    EXPECT_EQ(SeenOf(plain, WM_PAINT).size(), 2u);
    EXPECT_EQ(qwin_ShownImage(plain).pixelColor(15, 15), QColor(200, 200, 200));

    HWND drawn = MakeTop(40, 0, 30, 30);
    Drain();
    HDC dc = GetDC(drawn);
    qwin_DCImage(dc)->setPixelColor(5, 5, QColor(255, 0, 0));
    ReleaseDC(drawn, dc);
    // Nothing asked for an erase here, so the drawing has to survive; the invalidation below
    // passes true and removes it.
    Drain();
    EXPECT_EQ(grab(drawn).pixelColor(5, 5), QColor(255, 0, 0)) << "the drawing is not shown";
    InvalidateRect(drawn, nullptr, true);
    Drain();
    EXPECT_FALSE(GetUpdateRect(drawn, nullptr, false));
    EXPECT_EQ(grab(drawn).pixelColor(5, 5), QColor(200, 200, 200)) << "the erase left the drawing";
}

TEST_F(WinCoreTest, OwnedWindowsStayUsableWhileTheirOwnerIsDisabled) {
    HWND owner = MakeTop(0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // With WS_POPUP instead of WS_CHILD the window argument names an owner, not a parent.
    // GetParent still returns it.
    HWND owned = CreateWindowEx(0, kRecordingClass, "dlg", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100,
                                80, owner, 0, nullptr);
    made_.push_back(owned);
    EXPECT_EQ(GetParent(owned), owner);
    // The result tells whether the window was disabled before the call: false here, true when it
    // is enabled again.
    EXPECT_FALSE(EnableWindow(owner, false));
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_TRUE(IsWindowEnabled(owned));
    EXPECT_TRUE(EnableWindow(owner, true));
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned)) << "owned windows go with their owner";
}

TEST_F(WinCoreTest, WindowTextsAreWindows1252) {
    HWND w = MakeTop(0, 0, 30, 30);
    // The degree sign is the single byte B0 in Windows-1252, so the text has three characters,
    // while the widget's title holds it as U+00B0.
    const char degree[] = "45\xB0";
    SetWindowText(w, degree);
    EXPECT_EQ(qwin_OuterWidget(w)->windowTitle(), QString::fromUtf8("45\u00B0"));
    char buf[8];
    EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, degree);
    // A buffer of two leaves room for one character and the terminator.
    EXPECT_EQ(GetWindowText(w, buf, 2), 1) << "cut to the buffer";
    EXPECT_EQ(GetWindowTextLength(w), 3);
}

}  // namespace
}  // namespace torvex::test
