// Window classes, dialog windows and the window operations: class styles,
// dialog styles from flags, rectangles, centring, the modal stack, message
// boxes answered by an injected handler, mouse flags with swapped buttons and
// the cursor table.
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include "modeling/windows/winops.h"
#include "tests/windows/windows_fixture.h"

namespace torvex::test {
namespace {

// The tests call the window operations on a live frame and dialogs and read the results back
// through the Win32-style calls, so each checks the effect on a window as well as the value
// returned. Dialogs made through the helper are handed to the fixture in extra_. Several
// operations depend on settings that outlive a single call: the message box handler, the screen
// override, the button swap, the class registration and the services object. The first three are
// put back in TearDown; a test that changes either of the others restores it at the end of its own
// body.
class ClassesTest : public WindowsTest {
  protected:
    void TearDown() override {
        win_SetMessageBoxHandler(nullptr);
        qwin_SetScreenOverride(nullptr, nullptr);
        qwin_SetButtonsSwapped(false);
        WindowsTest::TearDown();
    }
    // The rectangle makes a dialog 100 wide and 50 high. The handle goes into extra_ even when
    // creation gave null, as it does once the frame is destroyed.
    HWND Dialog(uint32_t flags, HWND owner = nullptr) {
        HWND d = win_CreateDialogWindow(owner, "dlg", RECT{10, 10, 110, 60}, flags);
        extra_.push_back(d);
        return d;
    }
};

TEST_F(ClassesTest, TheDialogClassSavesBitsOnlyWithBackingStore) {
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(WIN_CLASS_DIALOG, &wc));
    EXPECT_EQ(wc.style, CS_OWNDC | CS_SAVEBITS);
    EXPECT_EQ(wc.cbWndExtra, 34);
    EXPECT_TRUE(win_DialogFont());
    EXPECT_TRUE(win_FixedFont());
    EXPECT_EQ(win_UnregisterDialogClasses(), 1);
    EXPECT_FALSE(GetClassInfo(WIN_CLASS_DIALOG, nullptr));
    EXPECT_TRUE(GetClassInfo(WIN_CLASS_OWNERDRAW, nullptr)) << "the owner-drawn class stays";
    // Registering with false leaves CS_SAVEBITS out, so the class style is now CS_OWNDC alone.
    ASSERT_TRUE(win_RegisterDialogClasses(false));
    GetClassInfo(WIN_CLASS_DIALOG, &wc);
    EXPECT_EQ(wc.style, CS_OWNDC);
    // Leaves the dialog class as the test found it, with CS_SAVEBITS.
    win_UnregisterDialogClasses();
    win_RegisterDialogClasses(true);
}

TEST_F(ClassesTest, DialogFlagsGiveTheirStyles) {
    struct Case {
        uint32_t flags;
        uint32_t style;
        uint32_t exStyle;
    };
    // Some flags replace a default instead of adding to it: in the second row WS_BORDER takes the
    // place of WS_CAPTION, and in the third WS_EX_TOOLWINDOW takes the place of
    // WS_EX_DLGMODALFRAME.
    const Case cases[] = {
        {0, WS_POPUP | WS_CAPTION, WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME},
        {DLG_BORDER | DLG_SIZABLE, WS_POPUP | WS_BORDER | WS_THICKFRAME,
         WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE},
        {DLG_TOOLWINDOW | DLG_SYSMENU | DLG_VISIBLE | DLG_DISABLED,
         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_DISABLED,
         WS_EX_CONTROLPARENT | WS_EX_TOOLWINDOW},
    };
    for (const Case& c : cases) {
        uint32_t style = 0, exStyle = 0;
        win_DialogStyles(c.flags, &style, &exStyle);
        EXPECT_EQ(style, c.style) << std::hex << c.flags;
        EXPECT_EQ(exStyle, c.exStyle) << std::hex << c.flags;
    }
    // The table checked only the computed words; from here on, a created window must carry them
    // too.
    HWND d = Dialog(DLG_BORDER | DLG_SIZABLE);
    ASSERT_TRUE(d);
    EXPECT_TRUE(win_IsDialogWindow(d));
    // For a popup window GetParent gives the owner. No owner was passed, so the frame was filled
    // in.
    EXPECT_EQ(GetParent(d), frame_) << "owned by the frame";
    EXPECT_EQ(static_cast<uint32_t>(GetWindowLongPtr(d, GWL_EXSTYLE)),
              WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE);
    HWND child = Dialog(0, d);
    EXPECT_EQ(GetParent(child), d) << "a dialog owner is kept";
    EXPECT_EQ(GetParent(Dialog(DLG_NO_OWNER, d)), nullptr);
    // This has to come last, because the dialogs above need the frame as their default owner.
    DestroyWindow(frame_);
    EXPECT_FALSE(Dialog(0)) << "no owner to be found";
}

TEST_F(ClassesTest, WindowRectanglesAreInclusiveAndCheckedFirst) {
    HWND d = Dialog(DLG_VISIBLE);
    // Right edge 40 lies left of left edge 50, so the rectangle is refused.
    EXPECT_EQ(win_SetWindowRect(d, WinRect{50, 20, 40, 69}, false), 0);
    // Both edges count as part of the window: 109 - 10 + 1 = 100 wide and 69 - 20 + 1 = 50 high.
    EXPECT_EQ(win_SetWindowRect(d, WinRect{10, 20, 109, 69}, false), 1);
    RECT r;
    GetWindowRect(d, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 50);
    // Reading and setting are not symmetric. Passing the read right edge of 110 straight back
    // would give 110 - 10 + 1 = 101, one pixel wider.
    WinRect in;
    ASSERT_EQ(win_GetWindowRectIn(d, &in, false), 1);
    EXPECT_EQ(in.right, 110) << "read rectangles keep the exclusive edge";
    EXPECT_EQ(win_SetWindowRect(nullptr, WinRect{0, 0, 5, 5}, false), 0);
}

TEST_F(ClassesTest, CentringKeepsTheWindowOnTheScreen) {
    RECT screen{0, 0, 800, 600};
    RECT work{0, 0, 800, 570};
    qwin_SetScreenOverride(&screen, &work);
    SetWindowPos(frame_, nullptr, 100, 50, 400, 300, SWP_NOZORDER);
    HWND d = Dialog(DLG_VISIBLE);
    SetWindowPos(d, nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER);
    // With a null first argument the dialog is centred over its owner, the frame: left is 100 +
    // (400 - 200) / 2 = 200 and top is 50 + (300 - 100) / 2 = 150.
    EXPECT_EQ(win_CenterWindow(nullptr, d), 1);
    RECT r;
    GetWindowRect(d, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    // Centring a width of 1000 would put left at 100 + (400 - 1000) / 2 = -200. It is held at 0,
    // so a window too wide for the screen keeps its left edge visible.
    SetWindowPos(d, nullptr, 0, 0, 1000, 100, SWP_NOMOVE | SWP_NOZORDER);
    win_CenterWindow(nullptr, d);
    GetWindowRect(d, &r);
    EXPECT_EQ(r.left, 0);
}

TEST_F(ClassesTest, TheModalStackDisablesAndEnablesTheOwner) {
    int object = 0;
    HWND a = Dialog(DLG_VISIBLE);
    HWND b = Dialog(DLG_VISIBLE);
    win_SetDialogObject(a, &object);
    win_SetDialogObject(b, &object);
    void* read = nullptr;
    EXPECT_EQ(win_GetDialogObject(a, &read), 1);
    EXPECT_EQ(read, &object);
    win_BeginModal(a);
    EXPECT_FALSE(IsWindowEnabled(frame_));
    EXPECT_TRUE(IsWindowEnabled(a)) << "the owned dialog stays usable";
    win_BeginModal(b);
    EXPECT_EQ(win_ModalDepth(), 2u);
    // The call returns 1 although it takes nothing off the stack, so the return value does not
    // tell whether the modal state ended. The owner comes back only after b and then a are ended.
    EXPECT_EQ(win_EndModal(a), 1);
    EXPECT_FALSE(IsWindowEnabled(frame_)) << "a is not on top";
    EXPECT_EQ(win_ModalDepth(), 2u);
    win_EndModal(b);
    win_EndModal(a);
    EXPECT_TRUE(IsWindowEnabled(frame_));
    EXPECT_EQ(win_ModalDepth(), 0u);
    // Flag 16 keeps the owner enabled.
    services_.dialogFlags = DLG_NO_DISABLE_OWNER;
    // The same dialog disabled the frame earlier, so the flags are asked of the services when the
    // modal state begins, not fixed at creation.
    win_BeginModal(a);
    EXPECT_TRUE(IsWindowEnabled(frame_));
    win_EndModal(a);
}

// Answer is a free function and cannot see a test's locals, so these globals carry the reply in
// and the requested box type out.
int gAnswer = IDOK;
UINT gType = 0;
int Answer(HWND, const char*, const char*, UINT type) {
    gType = type;
    return gAnswer;
}

TEST_F(ClassesTest, MessageBoxKindsMapTheAnswers) {
    win_SetMessageBoxHandler(Answer);
    HWND d = Dialog(DLG_VISIBLE);
    struct Case {
        int16_t kind;
        int answer;
        UINT type;
        int16_t result;
    };
    // Kinds 1, 2 and 4 translate the button into a program code, such as IDNO to 92 for kind 4.
    // Kind 3 hands the button's own id back unchanged.
    const Case cases[] = {
        {1, IDOK, MB_ICONINFORMATION, 98},
        {2, IDOK, MB_OKCANCEL | MB_ICONEXCLAMATION, 98},
        {2, IDCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION, 99},
        {4, IDYES, MB_YESNO | MB_ICONQUESTION, 93},
        {4, IDNO, MB_YESNO | MB_ICONQUESTION, 92},
        {3, IDCANCEL, MB_ICONEXCLAMATION, IDCANCEL},
    };
    for (const Case& c : cases) {
        gAnswer = c.answer;
        EXPECT_EQ(win_DialogMessageBox(d, c.kind, "text", "caption"), c.result) << c.kind << " " << c.answer;
        EXPECT_EQ(gType, c.type);
    }
    EXPECT_EQ(win_DialogMessageBox(frame_, 1, "text", "caption"), 0) << "only in dialog windows";
    EXPECT_EQ(win_DialogMessageBox(d, 1, nullptr, "caption"), 0);
}

// A message box with a short text is as wide as its title needs, so that the
// window manager cuts none of it (a title ends in the document's name); a
// short title keeps the box its text's width.
TEST_F(ClassesTest, AMessageBoxIsWideEnoughForItsWholeTitle) {
    struct Seen {
        int width = 0;
        int room = 0;
    };
    // MessageBox blocks until the box is closed, so a timer started beforehand does the work from
    // inside the box's own event loop: it finds the visible box, measures it and closes it.
    // Without the done call MessageBox would not return.
    auto shown = [](const char* title) {
        Seen seen;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
                    seen.width = box->width();
                    seen.room = win_MessageBoxTitleRoom(box->windowTitle(), box->font());
                    box->done(QMessageBox::Ok);
                }
        });
        poll.start(50);
        MessageBox(nullptr, "Done.", title, MB_OK | MB_ICONINFORMATION);
        return seen;
    };
    const Seen longTitle = shown("Regenerate failed - Mounting Bracket Assembly Rev C.tx");
    // Without this check a box that never appeared would pass the next line as 0 >= 0.
    ASSERT_GT(longTitle.width, 0) << "the box never showed";
    EXPECT_GE(longTitle.width, longTitle.room);
    const Seen shortTitle = shown("Torvex");
    EXPECT_LT(shortTitle.width, longTitle.width) << "a short title widened its box";
    EXPECT_GT(win_MessageBoxTitleRoom(QStringLiteral("Regenerate - a.tx"), QFont()),
              win_MessageBoxTitleRoom(QStringLiteral("a.tx"), QFont()));
    EXPECT_EQ(win_MessageBoxTitleRoom(QString(300, QChar('x')), QFont()), 800) << "no wider than 800";
}

TEST_F(ClassesTest, MouseFlagsFollowThePhysicalButtonsThroughTheSwap) {
    qwin_SetButtonsSwapped(true);
    // With the buttons swapped, the right button's key code counts as the primary button.
    qwin_SetKeyDown(VK_RBUTTON, true);
    EXPECT_EQ(win_GetMouseButtons(), WIN_MOUSE_PRIMARY_DOWN | WIN_MOUSE_SECONDARY_UP | WIN_MOUSE_MIDDLE_UP);
    qwin_SetKeyDown(VK_RBUTTON, false);
    qwin_SetKeyDown(VK_SHIFT, true);
    qwin_SetKeyDown(VK_CONTROL, true);
    EXPECT_EQ(win_GetMouseButtons(), WIN_MOUSE_PRIMARY_UP | WIN_MOUSE_SECONDARY_UP | WIN_MOUSE_MIDDLE_UP |
                                         WIN_MOUSE_SHIFT | WIN_MOUSE_CONTROL);
}

TEST_F(ClassesTest, TheCursorTable) {
    struct Cursors : FakeServices {
        // Only resource 134 gives a cross, so the shape seen on the widget shows which resource a
        // cursor id led to.
        bool CursorResource(int id, QCursor* out) override {
            *out = QCursor(id == 134 ? Qt::CrossCursor : Qt::IBeamCursor);
            return true;
        }
    } cursors;
    win_SetServices(&cursors);
    HWND w = AddDrawingWindow(0);
    Drain();
    QTest::mouseMove(qwin_Widget(w), QPoint(5, 5));  // the pointer's window gets the cursors
    win_SetCursorTracking(true);
    // Id -3 applies the last cursor again; further down it keeps the vertical size cursor set by
    // 118.
    EXPECT_EQ(win_ApplyCursor(-3), 1) << "before any: the arrow";
    EXPECT_EQ(qwin_Widget(w)->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(win_ApplyCursor(-1), 1);
    EXPECT_EQ(win_ApplyCursor(19), 1) << "slot 19 shares slot 8 (resource 134)";
    EXPECT_EQ(qwin_Widget(w)->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(win_ApplyCursor(118), 1);
    EXPECT_EQ(qwin_Widget(w)->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_EQ(win_ApplyCursor(-3), 1);
    EXPECT_EQ(qwin_Widget(w)->cursor().shape(), Qt::SizeVerCursor);
    // Ids 130 and -4 are outside the table. They return 0 and leave the last cursor id at 118, as
    // the check below shows.
    EXPECT_EQ(win_ApplyCursor(130), 0);
    EXPECT_EQ(win_ApplyCursor(-4), 0);
    win_SetCursorTracking(false);
    // With tracking off a valid id still returns 1, but it is not recorded as the last cursor.
    EXPECT_EQ(win_ApplyCursor(0), 1);
    EXPECT_EQ(win_LastCursorId(), 118) << "nothing applied while the pointer is outside client areas";
    EXPECT_EQ(win_ApplyCursor(-2), 1);
    // The local services object dies with this test, so the fixture's own must be back in place
    // before it goes.
    win_SetServices(&services_);
}

}  // namespace
}  // namespace torvex::test
