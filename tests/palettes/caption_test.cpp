// Small-caption palette windows on real frames: the caption's geometry and
// hit test, its painting, and presses on it played from journals through the
// getter: the close box closes only when released inside it, the extra
// button sends the option command, and a drag of the caption moves the
// window by a snapping outline.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <vector>

#include "modeling/palettes/caption.h"
#include "modeling/windows/wintablewin.h"
#include "tests/palettes/palette_fixture.h"
#include "tests/support/harness/journal_builder.h"
#include "tests/support/harness/script_journal.h"

namespace torvex::test {
namespace {

// Records what the getter takes, for a replay.
class RecordingJournal : public JournalBackend {
  public:
    bool IsPlaying() override { return false; }
    bool IsRecording(int32_t) override { return true; }
    bool ReadEvent(JournalEvent*) override { return false; }
    void WriteEvent(const JournalEvent& event) override {
        if (event.message != 0)
            events.push_back(event);
    }
    std::vector<JournalEvent> events;
};

// The drag outline as it stands on the screen while the snapping runs: the
// corner the snapping gave and a picture of the overlay.
class OutlineWatch : public BevelServices {
  public:
    void SnapOutline(int16_t popupId, int32_t* left, int32_t* top, int32_t width, int32_t height) override {
        BevelServices::SnapOutline(popupId, left, top, width, height);
        ++snaps;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->width() == width && w->height() == height &&
                w->mask().isEmpty() == false)
                overlay = w->grab().toImage();
    }
    int snaps = 0;
    QImage overlay;
};

// The program's palette procedure.
class CaptionServices : public PortServices {
  public:
    LRESULT PaletteWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        return ib_WndProc(hwnd, message, wParam, lParam);
    }
};

class Captions : public PaletteTest {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        win_SetServices(&captions_);
        win_SetFrameMarginsHook(ib_FrameMargins);
    }
    void TearDown() override {
        script_.Stop();
        Journal::SetBackend(nullptr);
        ib_SetCaptionHeight(IB_CAPTION_HEIGHT);
        win_SetFrameMarginsHook(nullptr);
        PaletteTest::TearDown();
    }

    // A shown palette with a 100 x 50 client area at (300, 200): two cells of
    // 96 x 23 and the padding.
    PopUpClass* Palette(int16_t id, int16_t orientation) {
        auto* p = new PopUpClass(orientation, POPUP_PICTURES, 0, 1, 300, 200);
        p->SetGrid(1, 2, 96, 23);
        p->AddCustomItem(PopupCustomItem{});
        p->AddCustomItem(PopupCustomItem{});
        p->SetMenuId(id);
        EXPECT_EQ(p->Open(0), 1);
        popup_ManageWindows(id, -1, -1, POPUP_OP_SHOW);
        return p;
    }
    static HWND Window(const PopUpClass* p) { return win_TableWindow(p->GetWindowId()); }
    static LRESULT Hit(const PopUpClass* p, int x, int y) {
        return SendMessage(Window(p), WM_NCHITTEST, 0, MAKELPARAM(x, y));
    }

    // Plays the journal through the getter until it runs out.
    void Play(const JournalBuilder& journal) {
        Journal::SetBackend(&script_);
        script_.Start(journal.Events());
        for (int guard = 0; guard < 1000 && !script_.RanOut(); ++guard)
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_WAIT);
        script_.Stop();
        Journal::SetBackend(nullptr);
    }

    // A press on the caption's margin at a screen point, as the window layer records it.
    static JournalEvent MarginPress(const PopUpClass* p, int hit, int x, int y, int32_t time) {
        JournalEvent e;
        e.window = p->GetWindowId();
        e.message = static_cast<int32_t>(WM_NCLBUTTONDOWN);
        e.wParam = hit;
        e.lParam = static_cast<int32_t>(MAKELPARAM(x, y));
        e.time = time;
        e.x = x - 300;
        e.y = y - 200;
        return e;
    }

    // Pointer input on the window's outer widget (its frame), as the user gives it.
    static QWidget* Frame(const PopUpClass* p) { return qwin_OuterWidget(Window(p)); }
    static QPoint Local(const PopUpClass* p, int x, int y) {
        RECT outer;
        GetWindowRect(Window(p), &outer);
        return QPoint(x - outer.left, y - outer.top);
    }
    // Runs the getter until the queue is empty, then for one more round of
    // waits while the actions (user input given during a tracking loop) run.
    void Pump(std::vector<std::function<void()>> during = {}) {
        if (!during.empty()) {
            // Each action runs once the loop waits with the capture taken.
            auto* timer = new QTimer;
            size_t next = 0;
            QObject::connect(timer, &QTimer::timeout, [&, timer] {
                if (GetCapture() == nullptr || next >= during.size())
                    return;
                during[next++]();
            });
            timer->start(1);
            for (int guard = 0; guard < 200 && next < during.size(); ++guard)
                win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_WAIT);
            delete timer;
        }
        for (int i = 0; i < 200 && qwin_QueueLength() != 0; ++i)
            win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, WIN_IDLE);
    }

    CaptionServices captions_;
    ScriptJournal script_;
};

TEST_F(Captions, ATopCaptionOfHeight18IsTenPixelsOutsideTheClientArea) {
    EXPECT_EQ(ib_CaptionSize(), 10);
    PopUpClass* p = Palette(130, POPUP_VERTICAL);
    RECT outer;
    ASSERT_TRUE(GetWindowRect(Window(p), &outer));
    EXPECT_EQ(outer.right - outer.left, 102);
    EXPECT_EQ(outer.bottom - outer.top, 62);
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    win_GetWindowRect(p->GetWindowId(), &left, &top, &right, &bottom);
    EXPECT_EQ(left, 300);
    EXPECT_EQ(top, 200);
    EXPECT_EQ(right - left, 100);
    EXPECT_EQ(bottom - top, 50);
    EXPECT_EQ(outer.left, 299);
    EXPECT_EQ(outer.top, 189);
    EXPECT_EQ(ib_GetCaptionSize(Window(p)), 11);
    RECT r{300, 200, 400, 250};
    ib_ClientToWindowRect(Window(p), &r);
    EXPECT_EQ(r.right - r.left, 102);
    EXPECT_EQ(r.bottom - r.top, 62);

    RECT caption, close;
    ASSERT_TRUE(ib_GetCaptionRect(Window(p), &caption));
    EXPECT_EQ(caption.left, 300);
    EXPECT_EQ(caption.top, 190);
    EXPECT_EQ(caption.right, 400);
    EXPECT_EQ(caption.bottom, 200);
    ASSERT_TRUE(ib_GetCloseBoxRect(Window(p), &close));
    EXPECT_EQ(close.right, 309);
    EXPECT_EQ(close.bottom, 199);
    EXPECT_FALSE(ib_GetExtraButtonRect(Window(p), &r));

    struct Case {
        int x, y;
        LRESULT hit;
    };
    for (const Case c : {Case{350, 195, HTCAPTION}, Case{302, 192, HTSYSMENU}, Case{309, 199, HTSYSMENU},
                         Case{310, 199, HTCAPTION}, Case{299, 220, HTNOWHERE}})
        EXPECT_EQ(Hit(p, c.x, c.y), c.hit) << c.x << "," << c.y;

    // A taller caption: s = 20.
    ib_SetCaptionHeight(38);
    EXPECT_EQ(ib_CaptionSize(), 20);
}

TEST_F(Captions, LeftCaptionsAndTheExtraButtonTakeTheirSides) {
    PopUpClass* bar = Palette(201, POPUP_HORIZONTAL);
    RECT outer, caption, close;
    GetWindowRect(Window(bar), &outer);
    EXPECT_EQ(outer.right - outer.left, 112) << "down the left side";
    EXPECT_EQ(outer.bottom - outer.top, 52);
    ib_GetCaptionRect(Window(bar), &caption);
    EXPECT_EQ(caption.left, 290);
    EXPECT_EQ(caption.right, 300);
    ib_GetCloseBoxRect(Window(bar), &close);
    EXPECT_EQ(close.top, 200) << "at the top end";

    PopUpClass* custom = Palette(250, POPUP_FREE_GRID);
    RECT extra;
    ASSERT_TRUE(ib_GetExtraButtonRect(Window(custom), &extra));
    EXPECT_EQ(extra.left, 391);
    EXPECT_EQ(extra.right, 400);
    EXPECT_EQ(extra.top, 190);
    EXPECT_EQ(Hit(custom, 395, 195), HTMAXBUTTON);
}

TEST_F(Captions, TheStripTheCloseBoxAndTheExtraButtonArePainted) {
    PopUpClass* p = Palette(250, POPUP_FREE_GRID);
    SetWindowText(Window(p), "Colours");
    RECT outer, caption;
    GetWindowRect(Window(p), &outer);
    ib_GetCaptionRect(Window(p), &caption);
    QImage image(outer.right - outer.left, outer.bottom - outer.top, QImage::Format_ARGB32);
    image.fill(Qt::black);
    HDC dc = qwin_CreateImageDC(&image);
    const RECT inWindow{caption.left - outer.left, caption.top - outer.top, caption.right - outer.left,
                        caption.bottom - outer.top};
    ib_PaintCaption(dc, Window(p), inWindow);
    // The close box at (1, 1): white top-left edge, dark grey bottom-right, grey face.
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(image.pixel(8, 8)), QColor(128, 128, 128));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(192, 192, 192));
    const QColor strip = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(QColor(image.pixel(15, 2)), strip) << "the strip's colour where no title lies";
    // The title's letters stand on the strip, which shows between them.
    int onStrip = 0, letters = 0;
    const QColor text = QGuiApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
    for (int y = inWindow.top; y < inWindow.bottom; ++y)
        for (int x = inWindow.left + 10; x < inWindow.right - 10; ++x) {
            onStrip += QColor(image.pixel(x, y)) == strip ? 1 : 0;
            letters += QColor(image.pixel(x, y)) == text ? 1 : 0;
        }
    EXPECT_GT(letters, 10);
    for (int x = inWindow.left + 10; x < inWindow.right - 10; ++x)
        for (int y : {inWindow.top, inWindow.bottom - 1})
            EXPECT_EQ(QColor(image.pixel(x, y)), strip)
                << "letters without descenders fit the strip: " << x << "," << y;
    EXPECT_GT(onStrip, (inWindow.right - inWindow.left - 20) * (inWindow.bottom - inWindow.top) * 2 / 3);
    int black = 0;
    for (int y = inWindow.top; y < inWindow.bottom; ++y)
        for (int x = inWindow.right - 10; x < inWindow.right; ++x)
            black += QColor(image.pixel(x, y)) == QColor(0, 0, 0) ? 1 : 0;
    EXPECT_GT(black, 3) << "the extra button's triangle";
    ib_PaintCloseBox(dc, Window(p), true);
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(128, 128, 128)) << "pressed: the edges swap";
    EXPECT_EQ(QColor(image.pixel(8, 8)), QColor(255, 255, 255));
    DeleteDC(dc);
}

TEST_F(Captions, TheCloseBoxClosesOnlyWhenReleasedInsideIt) {
    PopUpClass* p = Palette(130, POPUP_VERTICAL);
    JournalBuilder away(p->GetWindowId());
    away.Record(MarginPress(p, HTSYSMENU, 304, 194, 1000));
    away.At(1010).Move(50, 20, 1).Release(50, 20);
    Play(away);
    EXPECT_TRUE(p->IsShown()) << "released outside the box";
    EXPECT_TRUE(IsWindowVisible(Window(p)));
    EXPECT_EQ(GetCapture(), nullptr);

    JournalBuilder back(p->GetWindowId());
    back.Record(MarginPress(p, HTSYSMENU, 304, 194, 2000));
    back.At(2010).Move(50, 20, 1).Move(4, -5, 1).Release(4, -5);
    Play(back);
    EXPECT_FALSE(p->IsShown()) << "moved back in before the release";
    EXPECT_FALSE(IsWindowVisible(Window(p)));
}

TEST_F(Captions, TheExtraButtonSendsTheOptionCommand) {
    PopUpClass* p = Palette(250, POPUP_FREE_GRID);
    int options = 0;
    p->optionCallback = [&](PopUpClass*) { ++options; };
    JournalBuilder outside(p->GetWindowId());
    outside.Record(MarginPress(p, HTMAXBUTTON, 395, 195, 1000));
    outside.At(1010).Release(20, 20);
    Play(outside);
    EXPECT_EQ(options, 0);
    JournalBuilder inside(p->GetWindowId());
    inside.Record(MarginPress(p, HTMAXBUTTON, 395, 195, 2000));
    inside.At(2010).Release(96, -4);
    Play(inside);
    EXPECT_EQ(options, 1);
}

TEST_F(Captions, DraggingTheCaptionMovesTheWindowWhereTheSnappedOutlineDrops) {
    PopUpClass* p = Palette(130, POPUP_VERTICAL);
    // Grabbed 50 right of the window's left edge and 5 below its top.
    JournalBuilder drag(p->GetWindowId());
    drag.Record(MarginPress(p, HTCAPTION, 349, 194, 1000));
    drag.At(1010).Move(-100, 150, 1).Move(-244, 250, 1).Release(-244, 250);
    Play(drag);
    RECT outer;
    GetWindowRect(Window(p), &outer);
    EXPECT_EQ(outer.left, 0) << "dropped 5 from the left edge: snapped to it";
    EXPECT_EQ(outer.top, 200 + 250 - 5);
    EXPECT_EQ(p->GetX(), 1) << "the palette keeps its client corner";
    EXPECT_EQ(p->GetY(), outer.top + 11);
}

// A quick click on the close box: press, moves and release all wait in the
// queue before the press is taken, so the release reaches the margin.
TEST_F(Captions, QuickClicksOnTheFrameCloseOnlyWhenReleasedInTheBox) {
    PopUpClass* p = Palette(130, POPUP_VERTICAL);
    QWidget* frame = Frame(p);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame, qwin_Widget(Window(p))) << "the caption lies outside the client widget";
    QTest::mousePress(frame, Qt::LeftButton, Qt::NoModifier, Local(p, 304, 194));
    QTest::mouseMove(frame, Local(p, 350, 194));
    QTest::mouseRelease(frame, Qt::LeftButton, Qt::NoModifier, Local(p, 350, 194));
    Pump();
    EXPECT_TRUE(p->IsShown()) << "released on the strip beside the box";
    EXPECT_EQ(GetCapture(), nullptr);

    QTest::mousePress(frame, Qt::LeftButton, Qt::NoModifier, Local(p, 304, 194));
    QTest::mouseRelease(frame, Qt::LeftButton, Qt::NoModifier, Local(p, 305, 195));
    Pump();
    EXPECT_FALSE(p->IsShown());
    EXPECT_FALSE(IsWindowVisible(Window(p)));
}

// The extra button pressed by the user: the release comes while the button
// is tracked, through the capture; the command reaches the palette.
TEST_F(Captions, TheFramesExtraButtonSendsTheCommandWhileTracked) {
    PopUpClass* p = Palette(250, POPUP_FREE_GRID);
    int options = 0;
    p->optionCallback = [&](PopUpClass*) { ++options; };
    QWidget* frame = Frame(p);
    QTest::mousePress(frame, Qt::LeftButton, Qt::NoModifier, Local(p, 395, 195));
    bool drawnPressed = false;
    Pump({[&] {
              // The button is drawn pressed while held.
              const QImage margin = frame->grab().toImage();
              const QPoint edge = Local(p, 391, 190);
              drawnPressed = QColor(margin.pixel(edge)) == QColor(128, 128, 128);
              QTest::mouseMove(frame, Local(p, 395, 220));
          },
          [&] { QTest::mouseMove(frame, Local(p, 396, 196)); },
          [&] { QTest::mouseRelease(frame, Qt::LeftButton, Qt::NoModifier, Local(p, 396, 196)); }});
    EXPECT_TRUE(drawnPressed);
    EXPECT_EQ(options, 1) << "moved out and back in before the release";
    EXPECT_EQ(GetCapture(), nullptr);
}

// A drag by the user shows the grey dash-dot-dot outline, snaps it to the
// work area's edge and moves the window there; the journal recorded meanwhile
// replays the same drag on a palette back at its first place.
TEST_F(Captions, AUsersDragShowsTheOutlineAndReplaysFromItsJournal) {
    OutlineWatch watch;
    win2d_SetServices(&watch);
    RecordingJournal recording;
    Journal::SetBackend(&recording);
    PopUpClass* p = Palette(130, POPUP_VERTICAL);
    QWidget* frame = Frame(p);
    QTest::mousePress(frame, Qt::LeftButton, Qt::NoModifier, Local(p, 349, 194));
    Pump({[&] { QTest::mouseMove(frame, Local(p, 250, 344)); },
          [&] { QTest::mouseMove(frame, Local(p, 55, 444)); },
          [&] { QTest::mouseRelease(frame, Qt::LeftButton, Qt::NoModifier, Local(p, 55, 444)); }});
    Journal::SetBackend(nullptr);
    RECT outer;
    GetWindowRect(Window(p), &outer);
    EXPECT_EQ(outer.left, 0) << "dropped 5 from the left edge: snapped to it";
    EXPECT_EQ(outer.top, 444 - 5);
    EXPECT_EQ(watch.snaps, 2);
    ASSERT_FALSE(watch.overlay.isNull()) << "an outline was on the screen";
    EXPECT_EQ(QColor(watch.overlay.pixel(1, 1)), QColor(112, 112, 112)) << "grey 112, three pixels wide";
    int grey = 0, white = 0;
    for (int x = 0; x < watch.overlay.width(); ++x) {
        const QColor c(watch.overlay.pixel(x, 1));
        grey += c == QColor(112, 112, 112) ? 1 : 0;
        white += c == QColor(255, 255, 255) ? 1 : 0;
    }
    EXPECT_GT(grey, 10);
    EXPECT_GT(white, 5) << "dashed, with gaps";

    ASSERT_FALSE(recording.events.empty());
    EXPECT_EQ(recording.events.front().message, static_cast<int32_t>(WM_NCLBUTTONDOWN)) << "the press first";
    MoveWindow(Window(p), 299, 189, outer.right - outer.left, outer.bottom - outer.top, true);
    JournalBuilder replay(p->GetWindowId());
    for (const JournalEvent& e : recording.events)
        replay.Record(e);
    Play(replay);
    GetWindowRect(Window(p), &outer);
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 444 - 5);
    win2d_SetServices(&bevel_);
}

}  // namespace
}  // namespace torvex::test
