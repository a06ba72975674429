// Input through the application event filter: Qt's events become queued
// messages and the widgets get nothing until the messages are dispatched;
// native controls then react and notify their parent; key states; close
// requests; MDI activation; dropped files.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/win/wincontrols.h"
#include "platform/win/winmdi.h"
#include "tests/platform/win/win_fixture.h"

namespace torvex::test {
namespace {

// Adds nothing to WinTest; it gives these tests a suite name of their own.
class WinInputTest : public WinTest {};

TEST_F(WinInputTest, ClicksBecomeQueuedMessagesInClientCoordinates) {
    // The window stands away from the screen's origin, so client and screen coordinates differ and
    // a mix-up of the two would fail below. The messages of its creation are drained and forgotten
    // before the click, or they would be counted with it.
    HWND w = MakeTop(100, 50, 200, 120);
    Drain();
    Seen().clear();
    QTest::mouseClick(qwin_Widget(w), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    // WM_SETCURSOR reached the procedure at once; the press and release wait.
    ASSERT_EQ(SeenOf(w, WM_SETCURSOR).size(), 1u);
    // The low word of lParam is the hit-test code and the high word the mouse message that caused
    // the cursor query.
    EXPECT_EQ(SeenOf(w, WM_SETCURSOR)[0].lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_TRUE(SeenOf(w, WM_LBUTTONDOWN).empty());
    // Exactly two: a stray move message would make it three.
    EXPECT_EQ(qwin_QueueLength(), 2u);

    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(m.lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(m.lParam), 40);
    // The wParam of a button message tells what is down after the event: the press includes its
    // own button, the release below has none left.
    EXPECT_EQ(m.wParam, MK_LBUTTON);
    // lParam holds client coordinates but MSG::pt holds screen coordinates, so the expected point
    // is converted from the same 30, 40.
    POINT screen{30, 40};
    ClientToScreen(w, &screen);
    EXPECT_EQ(m.pt.x, screen.x);
    EXPECT_EQ(m.pt.y, screen.y);
    EXPECT_GT(m.time, 0);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_LBUTTONUP);
    EXPECT_EQ(m.wParam, 0u);
}

TEST_F(WinInputTest, ClickWithShiftHeldQueuesTheShiftKeyFirst) {
    HWND w = MakeTop(0, 0, 100, 100);
    Drain();
    // QTest sends a mouse event that merely carries the Shift modifier and no key event. The Shift
    // key message has to be derived from the modifier, and it must be queued before the button
    // message that depends on it.
    QTest::mousePress(qwin_Widget(w), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 5));
    // The two key states move at different times: the asynchronous one changes when the input
    // arrives, the other when the key message is taken from the queue.
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_SHIFT) & 0x8000) << "not yet retrieved";
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(VK_SHIFT));
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    EXPECT_EQ(m.wParam, MK_LBUTTON | MK_SHIFT);
}

TEST_F(WinInputTest, TheSecondPressOfADoubleClickIsTheDoubleClick) {
    HWND w = MakeTop(0, 0, 100, 100);
    Drain();
    QWidget* widget = qwin_Widget(w);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Qt delivers the second press and then the double click.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    std::vector<UINT> messages;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        messages.push_back(m.message);
    // The second press and the double click that follows it must merge into one WM_LBUTTONDBLCLK.
    // An extra WM_LBUTTONDOWN in third place would make a program see three presses.
    EXPECT_EQ(messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

TEST_F(WinInputTest, TheNumberPadsOperatorsAreKeysOfTheirOwn) {
    HWND w = MakeTop(0, 0, 100, 100);
    Drain();
    // The last row repeats Key_Plus without the keypad modifier: the same Qt key gives VK_ADD with
    // it and VK_OEM_PLUS without, so the modifier has to be part of the lookup.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int vk;
    } cases[] = {
        {Qt::Key_Plus, Qt::KeypadModifier, VK_ADD},          {Qt::Key_Minus, Qt::KeypadModifier, VK_SUBTRACT},
        {Qt::Key_Asterisk, Qt::KeypadModifier, VK_MULTIPLY}, {Qt::Key_Slash, Qt::KeypadModifier, VK_DIVIDE},
        {Qt::Key_Period, Qt::KeypadModifier, VK_DECIMAL},    {Qt::Key_Plus, Qt::NoModifier, VK_OEM_PLUS}};
    for (const Case& c : cases) {
        // Drops what the key release at the end of the previous round queued; otherwise the first
        // message taken would be that one and not the new key press.
        qwin_ClearQueue();
        QTest::keyPress(qwin_Widget(w), c.key, c.mods);
        MSG m;
        ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, WM_KEYDOWN);
        EXPECT_EQ(m.wParam, static_cast<WPARAM>(c.vk));
        QTest::keyRelease(qwin_Widget(w), c.key, c.mods);
    }
}

TEST_F(WinInputTest, TypingReachesTheEditOnlyWhenDispatchedAndNotifiesItsParent) {
    HWND parent = MakeTop(0, 0, 200, 100);
    // For a child window the menu argument is its control id; 42 comes back in the low word of
    // WM_COMMAND's wParam.
    HWND edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, parent, 42, nullptr);
    ASSERT_TRUE(edit);
    Drain();
    Seen().clear();
    auto* le = qobject_cast<QLineEdit*>(qwin_Widget(edit));
    ASSERT_TRUE(le);
    SetFocus(edit);
    // There is no Drain between SetFocus and this check: the notification is sent straight to the
    // parent and does not wait in the queue.
    EXPECT_EQ(SeenOf(parent, WM_COMMAND).size(), 1u) << "EN_SETFOCUS";
    QTest::keyClicks(le, "Ab");
    EXPECT_EQ(le->text(), QString()) << "held back";
    Drain();
    EXPECT_EQ(le->text(), QString("Ab"));
    int changes = 0;
    // WM_COMMAND carries the notification code in the high word, the id in the low word and the
    // control in lParam. The code must be tested because the EN_SETFOCUS from above is in the same
    // record. Two characters typed make two EN_CHANGE.
    for (const SeenMessage& s : SeenOf(parent, WM_COMMAND))
        if (HIWORD(s.wParam) == EN_CHANGE && LOWORD(s.wParam) == 42 &&
            reinterpret_cast<HWND>(s.lParam) == edit)
            ++changes;
    EXPECT_EQ(changes, 2);
    char buf[16];
    GetWindowText(edit, buf, sizeof buf);
    EXPECT_STREQ(buf, "Ab");
    // Backspace and arrows go to the control with their key press.
    QTest::keyClick(le, Qt::Key_Left);
    // The order of the two keys decides the result: Left moves the caret from the end of "Ab" to
    // between the letters, so Backspace removes the "A" and leaves "b". Without the Left it would
    // leave "A".
    QTest::keyClick(le, Qt::Key_Backspace);
    Drain();
    EXPECT_EQ(le->text(), QString("b"));
}

TEST_F(WinInputTest, AButtonClickIsReportedWhenTheReleaseIsDispatched) {
    HWND parent = MakeTop(0, 0, 200, 100);
    HWND button =
        CreateWindowEx(0, "Button", "OK", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, parent, 1, nullptr);
    Drain();
    Seen().clear();
    QTest::mouseClick(qwin_Widget(button), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Neither press nor release has been dispatched yet, so the native button knows nothing of the
    // click and has nothing to report.
    EXPECT_TRUE(SeenOf(parent, WM_COMMAND).empty());
    Drain();
    ASSERT_EQ(SeenOf(parent, WM_COMMAND).size(), 1u);
    EXPECT_EQ(SeenOf(parent, WM_COMMAND)[0].wParam, MAKEWPARAM(1, BN_CLICKED));
    // A message made by the program drives the control the same way.
    Seen().clear();
    // Both points lie inside the button, since a release outside it would not count as a click. No
    // Qt mouse event is involved here, which shows that the control reacts to the messages
    // themselves.
    PostMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Drain();
    EXPECT_EQ(SeenOf(parent, WM_COMMAND).size(), 1u);
}

// A window whose procedure runs the handler on a button's click, as a dialog
// does that opens another dialog with a loop of its own.
std::function<void()>& OnClicked() {
    // A window procedure is a plain function and cannot capture anything, so the test hands it the
    // handler through this shared static. Whoever sets it must clear it again before the locals it
    // refers to go away.
    static std::function<void()> handler;
    return handler;
}

// The handler runs inside the dispatch of the button's release, before the click is recorded. The
// notification code is checked so that an EN_SETFOCUS raised by the handler's own SetFocus does
// not start it a second time, and an empty handler is skipped because calling one throws.
LRESULT ClickHandlingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND && HIWORD(w) == BN_CLICKED && OnClicked())
        OnClicked()();
    return RecordingProc(h, m, w, l);
}

TEST_F(WinInputTest, InputArrivingInALoopRunByAButtonsClickIsQueuedLikeAnyOther) {
    WNDCLASS wc;
    wc.lpfnWndProc = ClickHandlingProc;
    wc.lpszClassName = "Test Click Handling";
    RegisterClass(wc);
    HWND parent = CreateWindowEx(0, "Test Click Handling", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr,
                                 0, nullptr);
    made_.push_back(parent);
    HWND button =
        CreateWindowEx(0, "Button", "Edit", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, parent, 1, nullptr);
    HWND first = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 100, 10, 80, 20, parent, 2, nullptr);
    HWND second = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 190, 10, 80, 20, parent, 3, nullptr);
    Drain();
    auto* secondEdit = qobject_cast<QLineEdit*>(qwin_Widget(second));
    ASSERT_TRUE(secondEdit);
    // The loop: the first field has the focus, the user clicks the second
    // one and types; what the waits take from the queue is kept.
    std::vector<MSG> taken;
    // The lambda refers to locals of the test. It runs later, in the Drain after the click, as a
    // loop nested in the outer dispatch.
    OnClicked() = [&] {
        SetFocus(first);
        const QPointF at(5, 5);
        const QPointF global = secondEdit->mapToGlobal(at);
        // Posted, not sent, so that the events arrive while the nested loop is waiting, as a
        // user's input would. Qt owns and deletes posted events, hence the plain new.
        QCoreApplication::postEvent(
            secondEdit, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                                        Qt::NoModifier));
        QCoreApplication::postEvent(
            secondEdit, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                                        Qt::NoModifier));
        QCoreApplication::postEvent(secondEdit,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, "6"));
        QCoreApplication::postEvent(secondEdit,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_6, Qt::NoModifier, "6"));
        MSG m;
        // Each pass ends when the queue is empty; the further passes give input that shows up
        // after that another chance to be taken.
        for (int round = 0; round < 3; ++round)
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
                taken.push_back(m);
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
    };
    // This only queues the press and release on the button; the Drain that follows dispatches them
    // and thereby runs the handler.
    QTest::mouseClick(qwin_Widget(button), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    Drain();
    OnClicked() = nullptr;
    // Right text in the field would not be enough: an event handed directly to the widget would
    // also produce it. The message has to appear among those the nested loop took.
    auto took = [&](HWND h, UINT message) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const MSG& m) { return m.hwnd == h && m.message == message; });
    };
    EXPECT_TRUE(took(second, WM_LBUTTONDOWN)) << "the click went past the queue";
    EXPECT_TRUE(took(second, WM_KEYDOWN)) << "the key went past the queue";
    EXPECT_EQ(GetFocus(), second) << "the clicked field did not take the focus";
    char text[16];
    GetWindowText(second, text, sizeof text);
    EXPECT_STREQ(text, "6");
    // The first field had the focus when the loop began, so the "6" would land here if the click
    // had not moved the focus before the key was dispatched.
    GetWindowText(first, text, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST_F(WinInputTest, ClosingATopLevelWindowAsksItsProcedure) {
    // Answers WM_CLOSE with 0 and keeps it from DefWindowProc, which would destroy the window;
    // everything else gets the default treatment.
    struct Refuse {
        static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            Seen().push_back({h, m, w, l});
            return m == WM_CLOSE ? 0 : DefWindowProc(h, m, w, l);
        }
    };
    WNDCLASS wc;
    wc.lpfnWndProc = Refuse::Proc;
    wc.lpszClassName = "Test Refuse";
    RegisterClass(wc);
    HWND w = CreateWindowEx(0, "Test Refuse", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 50, 50, nullptr, 0,
                            nullptr);
    made_.push_back(w);
    // No Drain follows: the procedure is asked during close() itself, and its refusal has to be
    // known before Qt would hide the widget.
    qwin_OuterWidget(w)->close();
    EXPECT_EQ(SeenOf(w, WM_CLOSE).size(), 1u);
    EXPECT_TRUE(IsWindowVisible(w));
    // The default closes by destroying.
    HWND d = MakeTop(0, 0, 20, 20, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    qwin_OuterWidget(d)->close();
    EXPECT_FALSE(IsWindow(d));
}

TEST_F(WinInputTest, MdiChildrenHearOfTheirActivation) {
    HWND frame = MakeTop(0, 0, 500, 400, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    CLIENTCREATESTRUCT ccs;
    HWND client = CreateWindowEx(0, "mdiclient", "", WS_CHILD | WS_VISIBLE, 0, 0, 500, 400, frame, 0, &ccs);
    ASSERT_TRUE(client);
    MDICREATESTRUCT mc;
    mc.szClass = kRecordingClass;
    mc.szTitle = "one";
    mc.x = 0;
    mc.y = 0;
    mc.cx = 200;
    mc.cy = 150;
    auto one = reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
    mc.szTitle = "two";
    auto two = reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
    ASSERT_TRUE(one && two);
    // Creating a child activates it, so the second one is active and the switch back to the first
    // is a real change.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), two);
    EXPECT_EQ(qwin_WindowAt(qwin_Widget(one)), one);
    Seen().clear();
    // Sent to the client, the message names the child to activate in wParam. What the children
    // receive is laid out differently: wParam is the child losing the activation and lParam the
    // one gaining it, with the loser told as well.
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(one), 0);
    auto acts = SeenOf(one, WM_MDIACTIVATE);
    ASSERT_EQ(acts.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HWND>(acts[0].lParam), one);
    EXPECT_EQ(reinterpret_cast<HWND>(acts[0].wParam), two);
    EXPECT_EQ(SeenOf(two, WM_MDIACTIVATE).size(), 1u);
    RECT r;
    GetClientRect(one, &r);
    EXPECT_GT(r.right, 0);
}

TEST_F(WinInputTest, DroppedFilesArriveAsOneMessageWithTheirPaths) {
    HWND w = MakeTop(0, 0, 100, 100);
    DragAcceptFiles(w, true);
    Drain();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/a.tx"), QUrl::fromLocalFile("/tmp/b.tx")});
    // The events are built by hand and sent straight to the widget, so the enter must come first
    // as in a real drag. It is accepted because the window asked for files with DragAcceptFiles.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::NoButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(qwin_Widget(w), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::NoButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(qwin_Widget(w), &drop);
    MSG m;
    // The range limits the search to WM_DROPFILES, so other queued messages, such as one for the
    // Shift key, do not get in the way.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
    auto hdrop = reinterpret_cast<HDROP>(m.wParam);
    // The index 0xFFFFFFFF asks for the number of files; real indices start at 0, so index 1 below
    // is the second path.
    EXPECT_EQ(DragQueryFile(hdrop, 0xFFFFFFFF, nullptr, 0), 2u);
    char buf[64];
    DragQueryFile(hdrop, 1, buf, sizeof buf);
    EXPECT_STREQ(buf, "/tmp/b.tx");
    // Releases the handle, so it has to come after the last query.
    DragFinish(hdrop);
    // WM_DROPFILES has no field for modifier keys; a program that wants to know about Shift asks
    // the key state, which must therefore follow the drop event's modifiers.
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
}

}  // namespace
}  // namespace torvex::test
