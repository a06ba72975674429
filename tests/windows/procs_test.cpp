// The frame, MDI client, drawing-window and palette procedures, driven by Qt
// input and posted messages through the real getter: double clicks, scrolling,
// close requests, dropped files, the hand-off message, the edit-field keys,
// the built-in Control shortcuts and the MDI client's place.
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QTest>

#include "modeling/windows/winhandoff.h"
#include "tests/windows/windows_fixture.h"

namespace torvex::test {
namespace {

// Tests share one pattern: build windows, Drain() to use up what their creation queued, clear
// Calls(), give the input, Drain() again, then compare the log. Posted messages and most Qt input
// show their effect only after that second Drain(), while SendMessage has run its procedure by the
// time it returns.
class ProcsTest : public WindowsTest {
  protected:
    // Matches at position 0 only, because rfind with a start of 0 cannot look further along. A
    // short prefix such as "double" therefore counts the calls of that name whatever their
    // arguments.
    int CountCalls(const std::string& prefix) {
        int n = 0;
        for (const std::string& c : Calls())
            if (c.rfind(prefix, 0) == 0)
                ++n;
        return n;
    }
    // Sets the clock before the click, so tests choose the time between presses instead of
    // depending on how fast they run. One call is a press and a release, hence two events for the
    // getter.
    void Click(HWND w, Qt::MouseButton b, QPoint p, int64_t atMs) {
        qwin_ClockFollow(atMs);
        QTest::mouseClick(qwin_Widget(w), b, Qt::NoModifier, p);
    }
    // A key event made by hand, so that a held modifier stays held.
    static void Key(HWND w, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                    const QString& text = {}) {
        QKeyEvent ev(type, key, mods, text);
        QCoreApplication::sendEvent(qwin_Widget(w), &ev);
    }
};

// Writes to the same log as the other callbacks, so a test can check the order of bar calls among
// them.
struct EditBarLog : WinEditBar {
    void NextField() override { Call("bar next field"); }
    void Commit(int16_t live) override { Call("bar commit " + std::to_string(live)); }
};

TEST_F(ProcsTest, TwoQuickNearPressesMakeOneDoubleClick) {
    HWND w = AddDrawingWindow(2);
    Drain();
    Calls().clear();
    Click(w, Qt::LeftButton, QPoint(10, 10), 10000);
    // 300 ms after the first press and 3 pixels from it, which is near enough in both time and
    // place to pair.
    Click(w, Qt::LeftButton, QPoint(13, 10), 10300);
    std::vector<GotEvent> events = Drain();
    EXPECT_EQ(CountCalls("double 2 1 13,10"), 1);
    // The second press reports no button: the double click took it.
    std::vector<int16_t> presses;
    for (const GotEvent& e : events)
        if (e.window == 2)
            presses.push_back(e.buttons);
    // In order: first press, its release, second press, its release. Only the first entry carries
    // button 1.
    EXPECT_EQ(presses, (std::vector<int16_t>{1, 0, 0, 0}));
    // A third quick press starts a new pair.
    Click(w, Qt::LeftButton, QPoint(13, 10), 10500);
    Drain();
    // The log was not cleared after the first pair, so a count still at 1 shows that the third
    // press, only 200 ms after the second, made no double click.
    EXPECT_EQ(CountCalls("double"), 1);

    Calls().clear();
    Click(w, Qt::LeftButton, QPoint(50, 50), 20000);
    Click(w, Qt::RightButton, QPoint(50, 50), 20100);
    Click(w, Qt::LeftButton, QPoint(90, 50), 20200);
    // This press has the same button and place as the one before it, so only the 600 ms gap keeps
    // the two apart. The press before it lies 40 pixels from the earlier ones, and the right press
    // differs by its button.
    Click(w, Qt::LeftButton, QPoint(90, 50), 20800);
    Drain();
    EXPECT_EQ(CountCalls("double"), 0) << "other button, too far, too late";
}

// The low word of wParam is the scroll code and the high word the thumb position, here 250. Five
// messages are posted but three calls expected: SB_ENDSCROLL and the code 9 must move nothing.
TEST_F(ProcsTest, ScrollBarsMoveTheCurrentView) {
    HWND w = AddDrawingWindow(0);
    Drain();
    Calls().clear();
    PostMessage(w, WM_VSCROLL, SB_LINEDOWN, 0);
    PostMessage(w, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 250), 0);
    PostMessage(w, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 250), 0);
    PostMessage(w, WM_VSCROLL, SB_ENDSCROLL, 0);
    PostMessage(w, WM_VSCROLL, 9, 0);
    Drain();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"scroll v -202.000000", "scroll v 1250.000000",
                                                 "scroll h 2.500000"}));
}

TEST_F(ProcsTest, TheWheelZoomsThroughTheViewMenu) {
    HWND w = AddDrawingWindow(0);
    Drain();
    Calls().clear();
    // An angle delta of 120 is one notch of an ordinary wheel. Each notch must give exactly one
    // menu call, with item 65 for up and 66 for down.
    QWheelEvent up(QPointF(5, 5), qwin_Widget(w)->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(qwin_Widget(w), &up);
    QWheelEvent down(QPointF(5, 5), qwin_Widget(w)->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(qwin_Widget(w), &down);
    Drain();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"menu 132 65", "menu 132 66"}));
}

TEST_F(ProcsTest, ClosingTheFrameAsksToQuitAndKeepsIt) {
    // Closing goes through the outer widget, as the window system would do it. The close must be
    // turned into a request for the main program, so the window handle has to stay valid
    // afterwards.
    qwin_OuterWidget(frame_)->close();
    EXPECT_TRUE(IsWindow(frame_));
    EXPECT_EQ(globals->WindowRequest, APP_REQUEST_QUIT);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"close help", "leave tool"}));
}

TEST_F(ProcsTest, ASecondCloseOfADrawingWindowIsIgnored) {
    HWND w = AddDrawingWindow(4);
    Drain();
    // The window being closed is made the current drawing window first, matching the index 4 it
    // was added with.
    globals->CurDrawWindow = 4;
    Calls().clear();
    EXPECT_EQ(SendMessage(w, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(SendMessage(w, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(globals->WindowRequest, APP_REQUEST_CLOSE_WINDOW);
    EXPECT_EQ(CountCalls("leave tool"), 1);
    // The closing mark in the record is what outlasts the first WM_CLOSE. The window itself still
    // exists until the request is carried out, so further closes can reach it, and the count of
    // "leave tool" shows they start nothing.
    EXPECT_EQ(RecordOf(w)->closing, 1);
    EXPECT_TRUE(IsWindow(w));
    // The close box of the MDI child asks the same way.
    qwin_OuterWidget(w)->close();
    EXPECT_EQ(CountCalls("leave tool"), 1);
}

TEST_F(ProcsTest, ShiftDroppingThreeFilesOpensThemInOneNewWindowThatKeepsItsName) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/data/a.tx"), QUrl::fromLocalFile("/data/b.tx"),
                  QUrl::fromLocalFile("/data/c.tx")});
    QWidget* target = qwin_Widget(frame_);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::NoButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &enter);
    // Events are sent straight to the widget, enter before drop as in a real drag. The Shift
    // modifier travels in the events, so no key press is needed here.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::NoButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &drop);
    Drain();
    // The name is remembered before the first open and restored after the last, so none of the
    // three opens can leave its own name on window 10. The trailing 1 on each open marks the
    // shared window; a file with its own window gets 0.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"new window 10", "remember name 10", "open /data/a.tx 1",
                                        "open /data/b.tx 1", "open /data/c.tx 1", "restore name 10"}));
    // Without Shift each file gets a window of its own.
    Calls().clear();
    const char* paths[] = {"/data/d.tx"};
    // WM_DROPFILES carries no modifiers, so the Shift state has to be set explicitly for a message
    // sent by hand.
    qwin_SetKeyDown(VK_SHIFT, false);
    SendMessage(frame_, WM_DROPFILES, reinterpret_cast<WPARAM>(qwin_MakeDrop(paths, 1)), 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"new window 11", "open /data/d.tx 0"}));
}

TEST_F(ProcsTest, HandOffsOpenOnlyExistingFilesAndConverterReportsOnlyFromTheConverter) {
    QTemporaryDir dir;
    QFile f(dir.filePath("model.tx"));
    // Opening for writing creates the file. It stays empty, since the cases depend on its
    // existence and not on its contents.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    std::string folder = QFile::encodeName(dir.path()).toStdString();
    struct Case {
        std::string folder;
        std::string name;
        LPARAM source;
        std::vector<std::string> calls;
    };
    // An expected empty list means the hand-off is dropped without a call. The first two rows give
    // the same path, so a separator is added only when the folder lacks one. The "/" row joins to
    // the temporary directory itself, which exists but is no file. The busy text appears with both
    // sources to show that the source, not the text alone, decides whether it counts as a report.
    const Case cases[] = {
        {folder, "model.tx", WIN_HANDOFF_FROM_INSTANCE, {"open " + folder + "/model.tx 0"}},
        {folder + "/", "model.tx", WIN_HANDOFF_FROM_INSTANCE, {"open " + folder + "/model.tx 0"}},
        {folder, "missing.tx", WIN_HANDOFF_FROM_INSTANCE, {}},
        {"relative/dir", "model.tx", WIN_HANDOFF_FROM_INSTANCE, {}},
        {"/",
         QFile::encodeName(dir.path()).toStdString().substr(1),
         WIN_HANDOFF_FROM_INSTANCE,
         {}},  // a folder
        {folder, "../model.tx", WIN_HANDOFF_FROM_INSTANCE, {}},
        {WIN_CONVERTER_BUSY, "42%", WIN_HANDOFF_FROM_INSTANCE, {}},
        {WIN_CONVERTER_BUSY, "42%", WIN_HANDOFF_FROM_CONVERTER, {"converter progress 42%"}},
        {WIN_CONVERTER_DONE, "ok", WIN_HANDOFF_FROM_CONVERTER, {"converter done ok"}},
        {folder, "model.tx", WIN_HANDOFF_FROM_CONVERTER, {}},
    };
    for (const Case& c : cases) {
        Calls().clear();
        ASSERT_TRUE(win_PostHandOff(c.folder.c_str(), c.name.c_str(), c.source));
        Drain();
        EXPECT_EQ(Calls(), c.calls) << c.folder << " | " << c.name << " | " << c.source;
    }
    // Texts that fill their fields without an end are cut inside them.
    Calls().clear();
    // Both arrays are filled to their last byte, so neither holds a terminating zero and a plain
    // string read would run past its field. The cut texts name no existing file, hence no open
    // call.
    auto* block = new WinHandOff;
    std::memset(block->folder, '/', sizeof block->folder);
    std::memset(block->name, 'x', sizeof block->name);
    PostMessage(frame_, WIN_MSG_HANDOFF, reinterpret_cast<WPARAM>(block), WIN_HANDOFF_FROM_INSTANCE);
    Drain();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ProcsTest, TabAndReturnInAFieldBecomeBarCommandsWithoutCharacters) {
    // Static because a window procedure is a plain function pointer and cannot capture a local. It
    // is set to zero separately, since the initializer runs once even if the test is repeated in
    // one process.
    static int chars = 0;
    chars = 0;
    struct CountChars {
        // A local class may not have static data members, so the previous procedure is kept in a
        // function's static variable instead.
        static WNDPROC& Kept() {
            static WNDPROC kept = nullptr;
            return kept;
        }
        static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            if (m == WM_CHAR)
                ++chars;
            // Passes each message on to the procedure it replaced, so the field still behaves as
            // an edit control while being counted.
            return CallWindowProc(Kept(), h, m, w, l);
        }
    };
    EditBarLog bar;
    win_SetEditBar(&bar);
    HWND drawing = AddDrawingWindow(0);
    globals->CurDrawWindow = 0;
    HWND barWindow = AddMenuWindow(5, WIN_KIND_EDITBAR, 0, 300, 300, 42);
    HWND field =
        CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, barWindow, 10500, nullptr);
    // Installed before any key is sent, so the kept procedure is set by the time a key message
    // needs forwarding.
    CountChars::Kept() = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(field, GWLP_WNDPROC, reinterpret_cast<intptr_t>(&CountChars::Proc)));
    Drain();
    Calls().clear();
    SetFocus(field);
    // The key events carry their text, "\t" and "\r", as real ones do, so a count of zero means
    // the characters were held back and not merely absent from the input.
    Key(field, QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    Key(field, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    Drain();
    EXPECT_EQ(chars, 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"bar next field", "bar commit 0"}));
    EXPECT_EQ(GetFocus(), drawing) << "Return gives the drawing window the focus";

    // Tab elsewhere is key 9, and moves the bar's field once.
    Calls().clear();
    Key(drawing, QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    std::vector<uint8_t> keys;
    for (const GotEvent& e : Drain())
        keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<uint8_t>{WIN_KEY_TAB}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"bar next field"}));
}

// Returns 0 for argument 0 and 5 otherwise. The 5 is just a recognizable nonzero value: the test
// finds it again in ControlTaken, which shows that the hook's result is what gets stored.
int16_t ControlHook(int16_t arg) {
    Call("control hook " + std::to_string(arg));
    return arg ? 5 : 0;
}

TEST_F(ProcsTest, ControlF4IsTheCloseWindowCommandAndControlStaysTaken) {
    HWND w = AddDrawingWindow(0);
    globals->CurDrawWindow = 0;
    globals->SetControlKeyHook(ControlHook);
    Drain();
    SetFocus(w);
    Calls().clear();
    Key(w, QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    Key(w, QEvent::KeyPress, Qt::Key_F4, Qt::ControlModifier);
    Drain();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"control hook 0", "control hook 1", "invoke 33028"}));
    EXPECT_EQ(win_EventState().ControlTaken, 5);
    EXPECT_EQ(globals->KeyState(KEY_CONTROL_STATE), 0);
    // Holding Control longer reports nothing new.
    Calls().clear();
    // An unrelated message gives the getter another pass while Control is still down. With
    // ControlTaken already set, that pass must not call the hook again.
    PostMessage(w, WM_USER + 5, 0, 0);
    Drain();
    EXPECT_TRUE(Calls().empty());
    Key(w, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    Drain();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(win_EventState().ControlTaken, 0);
    // Takes the hook out of the shared globals again. The checks above are EXPECT and not ASSERT,
    // so this line is reached even when one of them fails.
    globals->SetControlKeyHook(nullptr);
}

TEST_F(ProcsTest, TheMdiClientSitsBetweenTheBars) {
    // The resize makes the frame lay out its client again, so the checks below concern this size
    // and not the one the fixture began with.
    SetWindowPos(frame_, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    RECT frameClient, client;
    GetClientRect(frame_, &frameClient);
    GetClientRect(win_MdiClient(), &client);
    POINT origin{0, 0};
    MapWindowPoints(win_MdiClient(), frame_, &origin, 1);
    EXPECT_EQ(origin.y, 41);
    // The 83 rows taken from the frame's height are the 41 above the client, checked just before,
    // plus 42 below it. In width the client gives up nothing.
    EXPECT_EQ(client.bottom, frameClient.bottom - 83);
    EXPECT_EQ(client.right, frameClient.right);
}

TEST_F(ProcsTest, PalettesRepaintThroughTheirRecordAndNeverKeepTheActivation) {
    HWND palette = AddMenuWindow(7, 2, 20, 20, 60, 120);
    Drain();
    Calls().clear();
    InvalidateRect(palette, nullptr, false);
    Drain();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"repaint 7"}));
    EXPECT_EQ(SendMessage(palette, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
    // For WA_ACTIVE, lParam names the window losing the activation. Here that is the frame, and
    // the palette must hand the activation back to it.
    SendMessage(palette, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(frame_));
    EXPECT_EQ(GetActiveWindow(), frame_);
    Calls().clear();
    // Both messages must reach the callbacks under the palette's table index, 7.
    SendMessage(palette, WM_COMMAND, 1025, 0);
    SendMessage(palette, WM_CLOSE, 0, 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"command 7", "close 7"}));
}

TEST_F(ProcsTest, APaletteHandsTheActivationOnlyToAWindowThatKeepsIt) {
    HWND first = AddMenuWindow(7, 2, 20, 20, 60, 120);
    HWND second = AddMenuWindow(8, 2, 100, 20, 60, 120);
    ShowWindow(frame_, SW_SHOW);
    // A window that was active goes (the splash closing): the next palette
    // activated has no window to hand back to and keeps the activation.
    HWND splash = CreateWindowEx(0, WIN_CLASS_TOOLTIP, "splash", WS_POPUP, 0, 0, 10, 10, nullptr, 0, nullptr);
    ASSERT_TRUE(splash);
    SetActiveWindow(splash);
    DestroyWindow(splash);
    SetActiveWindow(second);
    // An ASSERT because the rest depends on this starting state: a palette holding the activation
    // when another palette is activated.
    ASSERT_EQ(GetActiveWindow(), second);
    // The other palette activated now would hand it to this one, which would
    // hand it straight back until the stack ran out.
    SetActiveWindow(first);
    // Neither palette may end up active: the previous window is itself a palette, so the
    // activation goes to the frame instead.
    EXPECT_EQ(GetActiveWindow(), frame_);
    // Handed back to the frame, it stays there.
    SendMessage(second, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(GetActiveWindow(), frame_);
}

TEST_F(ProcsTest, SwitchingToTheProgramUpdatesPasteAndActivatesTheFrame) {
    services_.clipboardPicture = true;
    // Leaving is simulated first so that the return is a real change of state. The log is cleared
    // in between, so only what the return causes is compared.
    QApplicationStateChangeEvent away(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &away);
    Calls().clear();
    QApplicationStateChangeEvent back(Qt::ApplicationActive);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &back);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"enable 130 7 1"}));
    EXPECT_EQ(GetActiveWindow(), frame_);
}

TEST_F(ProcsTest, TheTooltipShowsTextNearThePointer) {
    // The first argument selects the action: 2 creates the window, 1 shows text at a point, and 3
    // destroys it. Creation comes first here, as the window handle is fetched right after it.
    ASSERT_EQ(win_ToolTip(2, 0, 0, nullptr), 1);
    HWND tip = win_ToolTipWindow();
    ASSERT_TRUE(tip);
    // An empty text returns 0 and leaves the tip hidden.
    EXPECT_EQ(win_ToolTip(1, 100, 100, ""), 0);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(win_ToolTip(1, 100, 100, "Line"), 1);
    EXPECT_TRUE(IsWindowVisible(tip));
    RECT r;
    GetWindowRect(tip, &r);
    // The tip is offset from the given point by 6 across and 16 down: 100 + 6 = 106 and 100 + 16 =
    // 116.
    EXPECT_EQ(r.left, 106);
    EXPECT_EQ(r.top, 116);
    EXPECT_GT(r.right - r.left, 10);
    SendMessage(win_MdiClient(), WM_SETFOCUS, 0, 0);
    EXPECT_FALSE(IsWindowVisible(tip)) << "focus changes hide it";
    win_ToolTip(3, 0, 0, nullptr);
    EXPECT_FALSE(win_ToolTipWindow());
}

}  // namespace
}  // namespace torvex::test
