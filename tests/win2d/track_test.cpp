// Feedback and in-place entry on real windows of the window layer, driven by
// input injected into Qt and read through the central event getter: the
// rubber band, the drag outline, snap marks, the in-place text field (whose
// Return stays in its text with the edit bar up), and window snapshots.
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <string>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_dib.h"
#include "modeling/win2d/win2d_edit.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_records.h"
#include "modeling/win2d/win2d_services.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_snapshot.h"
#include "modeling/win2d/win2d_system.h"
#include "modeling/win2d/win2d_track.h"
#include "tests/support/temp_dir.h"
#include "tests/win2d/win2d_fixture.h"
#include "tests/windows/windows_fixture.h"

namespace torvex::test {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

// The window layer's port requests go to the 2D drawing layer, as the program wires them.
class PortServices : public FakeServices {
  public:
    HDC CurrentPort() override { return win2d_HDCOf(win2d_GetCurrentDC()); }
    void SetCurrentPort(HDC dc) override { win2d_SetCurrentDC(win2d_ContextOf(dc)); }
};

// A drawing window's record whose repaint draws one red pixel at (2, 2)
// through the port with a pen of its own, as a real repaint would.
class PaintingRecord : public FakeRecord {
  public:
    using FakeRecord::FakeRecord;
    void Repaint() override {
        ++paints;
        win2d_SetPenStyle(1, 1, 1);
        win2d_SetColor(Color8(255, 0, 0));
        win2d_DrawLine(2, 2, 2, 2);
    }
    int paints = 0;
};

class TrackTest : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        win_SetServices(&ports_);
        win2d_ResetState();
        window_ = AddDrawingWindow(3, 0, 0, 200, 150);
        record_ = std::make_unique<PaintingRecord>(3);
        win_SetWindowRecord(window_, record_.get());
        Drain();
        dc_ = win2d_WindowDC(window_);
        ASSERT_NE(dc_, nullptr);
        ASSERT_TRUE(dc_->CanDraw());
        win2d_DCImage(*dc_)->fill(kWhite);
        win2d_SetCurrentDC(dc_);
    }
    void TearDown() override {
        win2d_SetCurrentDC(nullptr);
        WindowsTest::TearDown();
    }
    QImage Picture() { return dc_->CanDraw() ? win2d_DCImage(*dc_)->copy() : QImage(); }
    QWidget* Surface() { return qwin_Widget(window_); }
    // Runs fn from the event loop after ms, while a modal loop waits in the getter.
    static void Later(int ms, std::function<void()> fn) { QTimer::singleShot(ms, std::move(fn)); }
    // A primary press at p, taken by the getter so that the button is held.
    void Press(QPoint p) {
        QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, p);
        Get();
        ASSERT_EQ(win_EventState().ButtonState, 1);
    }

    PortServices ports_;
    HWND window_ = nullptr;
    std::unique_ptr<PaintingRecord> record_;
    Win2dDC* dc_ = nullptr;
};

TEST_F(TrackTest, BandWithoutAButtonReturnsAtTheAnchor) {
    win_EventState().ButtonState = 0;
    int16_t x = -1, y = -1;
    win2d_TrackRubberBand(50, 60, &x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    EXPECT_EQ(Picture().pixel(50, 60), kWhite);
    win2d_SetCurrentDC(nullptr);
    x = y = -1;
    win_EventState().ButtonState = 1;
    win2d_TrackRubberBand(50, 60, &x, &y);  // no port: outputs untouched
    EXPECT_EQ(x, -1);
    win_EventState().ButtonState = 0;
}

TEST_F(TrackTest, BandUpAndLeftOfTheAnchorAndRemovedAtTheEnd) {
    const QImage before = Picture();
    Press({100, 80});
    QImage during;
    Later(10, [&] { QTest::mouseMove(Surface(), QPoint(40, 30)); });
    Later(40, [&] {
        during = Picture();
        QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    });
    int16_t x = 0, y = 0;
    win2d_TrackRubberBand(100, 80, &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
    ASSERT_FALSE(during.isNull());
    // The band's corner is the mouse point: its top edge starts dashed at (40, 30).
    EXPECT_EQ(during.pixel(40, 30), kBlack);
    EXPECT_EQ(during.pixel(57, 30), kBlack);
    EXPECT_EQ(during.pixel(58, 30), kWhite);  // the first gap of the dashes
    EXPECT_EQ(during.pixel(39, 30), kWhite);
    EXPECT_EQ(during.pixel(40, 29), kWhite);
    EXPECT_EQ(during.pixel(70, 55), kWhite);  // inside stays
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(dc_->rop2, R2_COPYPEN);
    EXPECT_FALSE(win2d_BandPenValid());
}

TEST_F(TrackTest, PaintDuringTheBandLeavesNoSolidBand) {
    Press({100, 80});
    Later(10, [&] { QTest::mouseMove(Surface(), QPoint(40, 30)); });
    Later(30, [&] { InvalidateRect(window_, nullptr, false); });
    Later(60, [&] {
        QTest::mouseMove(Surface(), QPoint(30, 20));
        QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    });
    win2d_TrackRubberBand(100, 80, nullptr, nullptr);
    EXPECT_GE(record_->paints, 1);
    // Only the repaint's own pixel is left.
    const QImage after = Picture();
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            changed += after.pixel(x, y) != kWhite ? 1 : 0;
    EXPECT_EQ(after.pixel(2, 2), kRed);
    EXPECT_EQ(changed, 1);
}

TEST_F(TrackTest, OutlineDragEndsOnTheLeftReleaseOnly) {
    Press({10, 10});
    QPoint end;
    Later(10, [&] {
        QTest::mouseMove(Surface(), QPoint(60, 70));
        QTest::mousePress(Surface(), Qt::RightButton, Qt::NoModifier, QPoint(60, 70));
        QTest::mouseRelease(Surface(), Qt::RightButton, Qt::NoModifier, QPoint(60, 70));
        QTest::mouseMove(Surface(), QPoint(80, 90));
    });
    Later(40, [&] {
        end = Surface()->mapToGlobal(QPoint(80, 90));
        QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 90));
    });
    int16_t left = 5, top = 6;
    globals->CurDrawWindow = 3;
    win2d_SetCurrentDC(nullptr);
    win2d_DragOutline(1, &left, &top, 50, 40);
    EXPECT_EQ(left, end.x());
    EXPECT_EQ(top, end.y());
    EXPECT_EQ(win_EventState().ButtonState, 0);
    EXPECT_EQ(win2d_GetCurrentDC(), dc_);  // the current drawing window's context is the port again
}

class SnappingServices : public Win2dServices {
  public:
    void SnapOutline(int16_t id, int32_t* left, int32_t* top, int32_t, int32_t) override {
        lastId = id;
        *left = *left / 10 * 10;
        *top = *top / 10 * 10;
    }
    int16_t lastId = 0;
};

TEST_F(TrackTest, OutlineCornerIsSnapped) {
    SnappingServices snapping;
    win2d_SetServices(&snapping);
    Press({10, 10});
    Later(10, [&] {
        QTest::mouseMove(Surface(), QPoint(33, 47));
        QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(33, 47));
    });
    int16_t left = 0, top = 0;
    win2d_DragOutline(9, &left, &top, 50, 40);
    const QPoint p = Surface()->mapToGlobal(QPoint(33, 47));
    EXPECT_EQ(left, p.x() / 10 * 10);
    EXPECT_EQ(top, p.y() / 10 * 10);
    EXPECT_EQ(snapping.lastId, 9);
    win2d_SetServices(nullptr);
}

TEST_F(TrackTest, InPlaceEntryRefusesATooSmallBuffer) {
    char buffer[1] = {'\0'};
    const TextFontSpec font(14, 0, 0, 1.0f);
    EXPECT_EQ(win2d_EditTextInPlace(3, font, 0, 10, 10, 100, 30, buffer, 1, 1), 0);
    EXPECT_EQ(win2d_EditTextInPlace(3, font, 0, 10, 10, 100, 30, nullptr, 10, 1), 0);
    EXPECT_EQ(win2d_EditTextInPlace(55, font, 0, 10, 10, 100, 30, buffer, 10, 1), 0);
    EXPECT_EQ(GetDlgItem(window_, WIN2D_EDIT_FIELD_ID), nullptr);
}

TEST_F(TrackTest, InPlaceEntryEndsOnReturn) {
    char buffer[32] = "";
    HWND field = nullptr;
    Later(10, [&] {
        field = GetDlgItem(window_, WIN2D_EDIT_FIELD_ID);
        ASSERT_NE(field, nullptr);
        QWidget* edit = qwin_Widget(field);
        QTest::keyClicks(edit, "abc");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    const TextFontSpec font(14, 0, 0, 1.0f);
    EXPECT_EQ(win2d_EditTextInPlace(3, font, 0, 10, 10, 100, 30, buffer, sizeof buffer, 1), 1);
    EXPECT_STREQ(buffer, "abc\r\n");
    EXPECT_FALSE(IsWindow(field));  // the field is gone
}

// Escape gives the edit up: the field goes and the buffer keeps its text.
TEST_F(TrackTest, InPlaceEntryGivenUpByEscapeKeepsTheBuffer) {
    char buffer[32] = "before";
    HWND field = nullptr;
    Later(10, [&] {
        field = GetDlgItem(window_, WIN2D_EDIT_FIELD_ID);
        ASSERT_NE(field, nullptr);
        QWidget* edit = qwin_Widget(field);
        QTest::keyClicks(edit, "abc");
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    const TextFontSpec font(14, 0, 0, 1.0f);
    EXPECT_EQ(win2d_EditTextInPlace(3, font, 0, 10, 10, 100, 30, buffer, sizeof buffer, 0), 0);
    EXPECT_STREQ(buffer, "before");
    EXPECT_FALSE(IsWindow(field));
}

TEST_F(TrackTest, InPlaceEntryEndsOnAClickOutsideWhichIsDelivered) {
    char buffer[8] = "hi";
    Later(10, [&] {
        QWidget* edit = qwin_Widget(GetDlgItem(window_, WIN2D_EDIT_FIELD_ID));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(static_cast<QPlainTextEdit*>(edit)->toPlainText(), "hi");
        QTest::keyClicks(edit, "12345678");  // more than the buffer holds
        QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 120));
    });
    const TextFontSpec font(14, 0, 0, 1.0f);
    EXPECT_EQ(win2d_EditTextInPlace(3, font, 2, 10, 10, 100, 30, buffer, sizeof buffer, 0), 1);
    EXPECT_STREQ(buffer, "hi12345");
    EXPECT_EQ(win_EventState().LastMessage.message, WM_LBUTTONDOWN);
    EXPECT_EQ(win_EventState().LastMessage.hwnd, window_);
    EXPECT_EQ(win_EventState().ButtonState, 1);  // the window's procedure took the press
    EXPECT_EQ(GetCapture(), window_);
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 120));
    Drain();
}

// The edit bar's commits, which a Return in one of its own fields makes.
struct CommitLog : WinEditBar {
    void Commit(int16_t) override { ++commits; }
    int commits = 0;
};

// Over the current drawing window, with the edit bar up, Return typed in the
// in-place field breaks the line of its text and never commits the bar: with
// stop-on-Return the field ends on it, otherwise the typing goes on on the
// next line until a click outside.
TEST_F(TrackTest, ReturnInTheInPlaceFieldBreaksTheLineInsteadOfCommittingTheEditBar) {
    globals->CurDrawWindow = 3;
    CommitLog bar;
    win_SetEditBar(&bar);
    struct Case {
        const char* how;
        int16_t stopOnReturn;
        const char* text;
    };
    for (const Case& c : {Case{"typing goes on", 0, "ab\r\ncd"}, Case{"the field ends", 1, "ab\r\n"}}) {
        SCOPED_TRACE(c.how);
        bar.commits = 0;
        char buffer[32] = "";
        bool pressed = false;
        const QPoint outside(150, 120);
        Later(10, [&] {
            QWidget* edit = qwin_Widget(GetDlgItem(window_, WIN2D_EDIT_FIELD_ID));
            ASSERT_NE(edit, nullptr);
            QTest::keyClicks(edit, "ab");
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // The next keys go where the typing focus is by then.
        Later(100, [&] {
            QWidget* focus = qwin_Widget(GetFocus());
            if (c.stopOnReturn == 0 && focus != nullptr)
                QTest::keyClicks(focus, "cd");
        });
        // The click outside that ends a field still open.
        Later(200, [&] {
            if (GetDlgItem(window_, WIN2D_EDIT_FIELD_ID) == nullptr)
                return;
            QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, outside);
            pressed = true;
        });
        const TextFontSpec font(14, 0, 0, 1.0f);
        EXPECT_EQ(win2d_EditTextInPlace(3, font, 0, 10, 10, 100, 30, buffer, sizeof buffer, c.stopOnReturn),
                  1);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(bar.commits, 0) << "the Return went to the edit bar";
        EXPECT_EQ(pressed, c.stopOnReturn == 0) << "the field did not end on Return";
        EXPECT_EQ(GetDlgItem(window_, WIN2D_EDIT_FIELD_ID), nullptr);
        QTest::qWait(250);
        if (pressed)
            QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, outside);
        Drain();
    }
    EXPECT_EQ(bar.commits, 0);
    win_SetEditBar(nullptr);
}

TEST_F(TrackTest, SnapshotFileHoldsTheWindowsPicture) {
    win2d_SetColor(Color8(0, 0, 255));
    win2d_FillRect(2, 10, 10, 60, 40, 0);
    Drain();
    TempDir dir;
    ASSERT_EQ(win_SaveWindowBitmap(dir.file("w.bmp"), window_), 1);
    const std::string bytes = ReadFileBytes(dir.file("w.bmp"));
    ASSERT_GT(bytes.size(), 54u);
    DibFileHeader header;
    ASSERT_TRUE(win2d_ParseDibFileHeader(reinterpret_cast<const uint8_t*>(bytes.data()), &header));
    EXPECT_EQ(header.size, bytes.size());
    EXPECT_EQ(header.offset, 54u);
    Win2dImage back;
    ASSERT_TRUE(win2d_DecodeDib(reinterpret_cast<const uint8_t*>(bytes.data()) + 14, header.offset - 14,
                                reinterpret_cast<const uint8_t*>(bytes.data()) + header.offset,
                                bytes.size() - header.offset, &back));
    EXPECT_EQ(win2d_QImage(back), Picture().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(win_SaveWindowBitmap(dir.file("dead.bmp"), nullptr), 0);
}

TEST_F(TrackTest, PortRequestsOfTheWindowLayerReachTheDrawingLayer) {
    win2d_SetCurrentDC(nullptr);
    {
        WinPortScope scope(GetDC(window_));
        EXPECT_EQ(win2d_GetCurrentDC(), dc_);
        EXPECT_EQ(win_Services().CurrentPort(), GetDC(window_));
    }
    EXPECT_EQ(win2d_GetCurrentDC(), nullptr);
    HDC memory = qwin_CreateOwnedImageDC(8, 8);
    Win2dDC* context = win2d_ContextOf(memory);
    EXPECT_EQ(win2d_ContextOf(memory), context);
    win2d_SetCurrentDC(context);
    win2d_SetColor(Color8(255, 0, 0));
    win2d_FillRect(2, 0, 0, 4, 4, 0);
    EXPECT_EQ(qwin_DCImage(memory)->pixel(3, 3), kRed);
    win2d_ForgetDC(memory);
    EXPECT_EQ(win2d_GetCurrentDC(), nullptr);  // the forgotten context is no longer the port
    DeleteDC(memory);
}

class PlacingPaste : public PasteServices {
  public:
    EntData* MakePicture(const Win2dImage& bitmap, int* w, int* h) override {
        *w = bitmap.Width();
        *h = bitmap.Height();
        return new EntData();
    }
    void PlacePicture(EntData* picture, const Pt3D* corners, int count) override {
        picture->AssignPts(corners, count);
    }
    bool ScreenToWorld(int x, int y, Pt3D* world) override {
        *world = Pt3D(x, y, 0);
        return true;
    }
};

TEST_F(TrackTest, PastePlacesThePictureAtTheNextEventsPoint) {
    PlacingPaste paste;
    win_SetPasteServices(&paste);
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(kRed);
    QGuiApplication::clipboard()->setImage(picture);
    Later(10, [&] { QTest::mousePress(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40)); });
    EntData* out = nullptr;
    EXPECT_EQ(win_PasteClipboardBitmap(0, &out, false), 1);
    std::unique_ptr<EntData> owned(out);
    ASSERT_NE(out, nullptr);
    Pt3D first, far;
    out->GetPts(&first, 0);
    out->GetPts(&far, 1);
    EXPECT_EQ(first, Pt3D(30, 40, 0));
    EXPECT_EQ(far, Pt3D(42, 48, 0));
    QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    Drain();
    win_SetPasteServices(nullptr);
}

TEST_F(TrackTest, FrameTitle) {
    win_SetFrameTitle("Torvex - Part.tx");
    char title[64] = {};
    GetWindowText(frame_, title, sizeof title);
    EXPECT_STREQ(title, "Torvex - Part.tx");
    win_SetFrameTitle(nullptr);
    GetWindowText(frame_, title, sizeof title);
    EXPECT_STREQ(title, "Torvex - Part.tx");
}

TEST_F(TrackTest, ClosedWindowsDrawNothing) {
    HWND other = AddDrawingWindow(4, 10, 10, 80, 60);
    Drain();
    Win2dDC* dc = win2d_WindowDC(other);
    ASSERT_NE(dc, nullptr);
    win2d_SetCurrentDC(dc);
    DestroyWindow(other);
    win_SetTableWindow(4, nullptr);
    win2d_DrawLine(0, 0, 10, 10);  // the window is gone: nothing, no crash
    EXPECT_EQ(win2d_WindowDC(other), nullptr);
}

}  // namespace
}  // namespace torvex::test
