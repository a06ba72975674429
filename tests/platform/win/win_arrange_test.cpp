// How the window layer presents windows to the window system and arranges
// MDI children: owned windows are dialogs of their owner, a disabled owner
// is not brought forward, a window restored from its icon comes back
// maximised when it was, children made without a rectangle get a usable
// one, the two tilings differ, and a press on a child's caption activates it.
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>
#include <QtTest/QTest>

#include "platform/win/winmdi.h"
#include "tests/platform/win/win_fixture.h"

namespace torvex::test {
namespace {

constexpr int kUseDefault = static_cast<int>(0x80000000u);

class WinArrangeTest : public WinTest {
  protected:
    // A frame holding an MDI client of the given size.
    HWND MakeMdiClient(int width, int height) {
        HWND frame = MakeTop(0, 0, width, height, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        CLIENTCREATESTRUCT ccs;
        HWND client =
            CreateWindowEx(0, "mdiclient", "", WS_CHILD | WS_VISIBLE, 0, 0, width, height, frame, 0, &ccs);
        QCoreApplication::processEvents();
        return client;
    }
    HWND MakeChild(HWND client, const char* title, int x, int y, int cx, int cy) {
        MDICREATESTRUCT mc;
        mc.szClass = kRecordingClass;
        mc.szTitle = title;
        mc.x = x;
        mc.y = y;
        mc.cx = cx;
        mc.cy = cy;
        return reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mc)));
    }
    static QRect ChildRect(HWND child) { return qwin_OuterWidget(child)->geometry(); }
    static QSize ClientSize(HWND client) {
        return static_cast<QMdiArea*>(qwin_Widget(client))->viewport()->size();
    }
    // Pumps Qt until the condition holds (at most a second).
    template <typename Condition>
    static bool WaitFor(Condition done) {
        for (int i = 0; i < 100 && !done(); ++i)
            QTest::qWait(10);
        return done();
    }
};

TEST_F(WinArrangeTest, OwnedTopLevelWindowsAreDialogsOfTheirOwner) {
    HWND owner = MakeTop(0, 0, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    struct Case {
        const char* what;
        uint32_t exStyle;
        bool owned;
        Qt::WindowType type;
    };
    const Case cases[] = {
        {"an owned captioned window", 0, true, Qt::Dialog},
        {"an owned tool window", WS_EX_TOOLWINDOW, true, Qt::Tool},
        {"a window without owner", 0, false, Qt::Window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND h = CreateWindowEx(c.exStyle, kRecordingClass, c.what, WS_POPUP | WS_CAPTION | WS_VISIBLE, 50,
                                50, 200, 100, c.owned ? owner : nullptr, 0, nullptr);
        ASSERT_TRUE(h);
        made_.push_back(h);
        QWidget* w = qwin_OuterWidget(h);
        EXPECT_EQ(w->windowType(), c.type);
        ASSERT_TRUE(w->windowHandle());
        // The window system keeps a window with a transient parent above it.
        QWindow* expected = c.owned ? qwin_OuterWidget(owner)->windowHandle() : nullptr;
        EXPECT_EQ(w->windowHandle()->transientParent(), expected);
    }
}

// A top-level window made without a place of its own (CW_USEDEFAULT) opens with its frame
// centred on its owner's frame, or on the work area without an owner, and never reaches
// out of the work area; one made at a place keeps it. Left to the window system, it opened
// at the screen's corner, over the main window's title and menu bars.
TEST_F(WinArrangeTest, ATopLevelWindowWithoutAPlaceOpensCentredOnItsOwner) {
    const RECT screen{0, 0, 1600, 1000}, work{0, 20, 1600, 1000};
    qwin_SetScreenOverride(&screen, &work);
    struct Case {
        const char* what;
        QRect owner;  // empty: no owner
        int x, y, w, h;
        QPoint corner;
    };
    const Case cases[] = {
        {"centred on its owner", QRect(100, 100, 800, 600), CW_USEDEFAULT, CW_USEDEFAULT, 200, 100,
         QPoint(400, 350)},
        {"kept inside the work area", QRect(0, 20, 300, 200), CW_USEDEFAULT, CW_USEDEFAULT, 500, 400,
         QPoint(0, 20)},
        {"centred on the work area without an owner", QRect(), CW_USEDEFAULT, CW_USEDEFAULT, 400, 200,
         QPoint(600, 410)},
        {"made at a place", QRect(100, 100, 800, 600), 30, 40, 200, 100, QPoint(30, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND owner = nullptr;
        if (!c.owner.isEmpty())
            owner = MakeTop(c.owner.x(), c.owner.y(), c.owner.width(), c.owner.height(),
                            WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        HWND h = CreateWindowEx(0, kRecordingClass, c.what, WS_POPUP | WS_CAPTION, c.x, c.y, c.w, c.h, owner,
                                0, nullptr);
        ASSERT_TRUE(h);
        made_.push_back(h);
        RECT r{};
        ASSERT_TRUE(GetWindowRect(h, &r));
        EXPECT_EQ(QPoint(r.left, r.top), c.corner);
        EXPECT_EQ(r.right - r.left, c.w);
        EXPECT_EQ(r.bottom - r.top, c.h);
    }
    qwin_SetScreenOverride(nullptr, nullptr);
}

TEST_F(WinArrangeTest, ADisabledOwnerIsNotBroughtForwardOverItsDialog) {
    HWND owner = MakeTop(0, 0, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND dialog = CreateWindowEx(0, kRecordingClass, "dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50,
                                 200, 100, owner, 0, nullptr);
    made_.push_back(dialog);
    QWindow* dialogWindow = qwin_OuterWidget(dialog)->windowHandle();
    QWindow* ownerWindow = qwin_OuterWidget(owner)->windowHandle();
    SetActiveWindow(owner);
    ASSERT_TRUE(WaitFor([&] { return QGuiApplication::focusWindow() == ownerWindow; }));
    // The dialog runs modal: its owner is disabled and the dialog active.
    EnableWindow(owner, false);
    SetActiveWindow(dialog);
    ASSERT_TRUE(WaitFor([&] { return QGuiApplication::focusWindow() == dialogWindow; }));
    // The program makes its drawing window current again meanwhile.
    SetActiveWindow(owner);
    QTest::qWait(50);
    EXPECT_EQ(QGuiApplication::focusWindow(), dialogWindow);
    EnableWindow(owner, true);
}

TEST_F(WinArrangeTest, RestoringAMinimisedWindowBringsBackItsMaximisedState) {
    HWND frame = MakeTop(0, 0, 400, 300, WS_OVERLAPPEDWINDOW);
    QWidget* w = qwin_OuterWidget(frame);
    ShowWindow(frame, SW_MAXIMIZE);
    ASSERT_TRUE(w->isMaximized());
    ShowWindow(frame, SW_MINIMIZE);
    ASSERT_TRUE(w->isMinimized());
    ShowWindow(frame, SW_RESTORE);
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->isMaximized());
    // Restoring the maximised window makes it normal.
    ShowWindow(frame, SW_RESTORE);
    EXPECT_FALSE(w->isMaximized());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(WinArrangeTest, ChildrenWithoutARectangleGetAUsableCascadedOne) {
    HWND client = MakeMdiClient(800, 600);
    ASSERT_TRUE(client);
    const QSize area = ClientSize(client);
    HWND first = MakeChild(client, "first", 0, 0, 500, 400);
    HWND second = MakeChild(client, "second", kUseDefault, kUseDefault, kUseDefault, kUseDefault);
    HWND third = MakeChild(client, "third", kUseDefault, kUseDefault, kUseDefault, kUseDefault);
    ASSERT_TRUE(first && second && third);
    const QRect a = ChildRect(second);
    const QRect b = ChildRect(third);
    // Three quarters of the area, each inside it, one cascade step apart.
    EXPECT_GE(a.width(), area.width() * 3 / 4 - 2) << a.width() << " of " << area.width();
    EXPECT_GE(a.height(), area.height() * 3 / 4 - 2) << a.height() << " of " << area.height();
    EXPECT_EQ(b.size(), a.size());
    EXPECT_GT(b.x(), a.x());
    EXPECT_GT(b.y(), a.y());
    for (const QRect& r : {a, b})
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(r))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

// The cascade goes on from the previous child, wherever it stands (a first
// window kept clear of a palette over the area's left edge), and starts over
// at the top left where the step would leave the area.
TEST_F(WinArrangeTest, AChildWithoutARectangleCascadesFromThePreviousOne) {
    HWND client = MakeMdiClient(800, 600);
    ASSERT_TRUE(client);
    HWND first = MakeChild(client, "first", 40, 10, 300, 200);
    HWND second = MakeChild(client, "second", kUseDefault, kUseDefault, kUseDefault, kUseDefault);
    ASSERT_TRUE(first && second);
    const QRect a = ChildRect(first);
    const QRect b = ChildRect(second);
    EXPECT_EQ(b.x() - a.x(), 24);
    EXPECT_EQ(b.y() - a.y(), 24);
    // A child near the far corner: the next one starts over at the top left.
    HWND far = MakeChild(client, "far", 700, 500, 80, 80);
    HWND next = MakeChild(client, "next", kUseDefault, kUseDefault, kUseDefault, kUseDefault);
    ASSERT_TRUE(far && next);
    EXPECT_EQ(ChildRect(next).topLeft(), QPoint(0, 0));
}

TEST_F(WinArrangeTest, TilingVerticallyMakesColumnsAndHorizontallyRows) {
    HWND client = MakeMdiClient(800, 600);
    ASSERT_TRUE(client);
    const QSize area = ClientSize(client);
    HWND one = MakeChild(client, "one", 10, 10, 300, 200);
    HWND two = MakeChild(client, "two", 40, 40, 300, 200);
    ASSERT_TRUE(one && two);

    SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0);
    QRect a = ChildRect(one), b = ChildRect(two);
    // Side by side, each as tall as the area and half as wide.
    EXPECT_EQ(a.top(), 0);
    EXPECT_EQ(b.top(), 0);
    EXPECT_EQ(a.height(), area.height());
    EXPECT_EQ(b.height(), area.height());
    EXPECT_EQ(a.width() + b.width(), area.width());
    EXPECT_FALSE(a.intersects(b));

    SendMessage(client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
    a = ChildRect(one);
    b = ChildRect(two);
    // One above the other, each as wide as the area and half as tall.
    EXPECT_EQ(a.left(), 0);
    EXPECT_EQ(b.left(), 0);
    EXPECT_EQ(a.width(), area.width());
    EXPECT_EQ(b.width(), area.width());
    EXPECT_EQ(a.height() + b.height(), area.height());
    EXPECT_FALSE(a.intersects(b));
}

TEST_F(WinArrangeTest, APressOnAnInactiveChildsCaptionActivatesIt) {
    HWND client = MakeMdiClient(800, 600);
    ASSERT_TRUE(client);
    HWND one = MakeChild(client, "one", 0, 0, 300, 200);
    HWND two = MakeChild(client, "two", 350, 0, 300, 200);
    ASSERT_TRUE(one && two);
    ASSERT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), two);
    Seen().clear();
    auto* sub = qobject_cast<QMdiSubWindow*>(qwin_OuterWidget(one));
    ASSERT_TRUE(sub);
    // The middle of the caption, above the child's client area.
    const QPoint caption(sub->width() / 2, qwin_Widget(one)->mapTo(sub, QPoint(0, 0)).y() / 2);
    ASSERT_GT(caption.y(), 0);
    QTest::mousePress(sub, Qt::LeftButton, Qt::NoModifier, caption);
    QTest::mouseRelease(sub, Qt::LeftButton, Qt::NoModifier, caption);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), one);
    auto acts = SeenOf(one, WM_MDIACTIVATE);
    ASSERT_FALSE(acts.empty());
    EXPECT_EQ(reinterpret_cast<HWND>(acts.back().lParam), one);
}

}  // namespace
}  // namespace torvex::test
