// The snap feedback in a real drawing window of the program (Qt offscreen, the
// window's backing image): markers, hints and alignment lines drawn with
// self-erasing pens give every pixel back when drawn again; a point outside
// the view shows its hint only; alignment angles pick their texts; a line of
// zero length draws nothing; and the feedback a repaint wiped comes back with
// the redraw's reset.
#include <gtest/gtest.h>

#include <QImage>

#include "modeling/base/istring.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/shell/shell_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/snap/snap_feedback.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_qt.h"
#include "modeling/win2d/win2d_text.h"
#include "platform/win/winpaint.h"
#include "tests/main/program_windows_fixture.h"

namespace torvex::test {
namespace {

class SnapFeedback : public ProgramWindowsFixture {
  protected:
    void WriteTexts() override { WriteProgramTexts(dir_.file("share"), TORVEX_SOURCE_DATA_DIR); }
    void SetUp() override {
        ProgramWindowsFixture::SetUp();
        window_ = shell_Services().CreateDrawingWindow(1);
        ASSERT_GE(window_, 0);
        ASSERT_NE(gCurView, nullptr);
        ASSERT_NE(gSCData, nullptr);
        gCurView->SetEyeAndTarget(Pt3D(0, 0, 100), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
        gCurView->SetViewWindow(-50, -50, -100, 50, 50, 100);
        Redraw();
        s_ = gSCData;
        s_->Reset(2);
    }
    void TearDown() override {
        if (gSCData != nullptr)
            gSCData->Reset(2);
        ProgramWindowsFixture::TearDown();
    }

    void Redraw() { view_Host().Redraw(*gCurView, RENDER_WIREFRAME); }
    QImage Picture() const { return qwin_WindowImage(win_TableWindow(window_))->copy(); }
    // The snap at a world point, as tracking leaves it.
    void SnapAt(const Pt3D& p, SnapKind kind) {
        s_->snap.point = p;
        s_->snap.kind = kind;
        gCurView->PointToScreen(p, &s_->snap.screenX, &s_->snap.screenY);
    }
    // An alignment line in a slot.
    void Line(int slot, const Pt3D& base, const Pt3D& point, SnapKind kind, double angle) {
        const auto k = static_cast<std::size_t>(slot);
        s_->lineBase[k] = base;
        s_->linePoint[k] = point;
        s_->lineKind[k] = kind;
        s_->lineAngle[k] = angle;
        s_->lineCount = static_cast<int16_t>(std::max<int>(s_->lineCount, slot + 1));
    }
    static int Differences(const QImage& a, const QImage& b, int x0 = 0, int x1 = 1 << 20) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = std::max(0, x0); x < std::min(a.width(), x1); ++x)
                n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return n;
    }

    int16_t window_ = -1;
    SCData* s_ = nullptr;
};

TEST_F(SnapFeedback, DrawnTwiceEveryPixelIsBack) {
    const QImage before = Picture();
    SnapAt(Pt3D(10, 12, 0), SNAP_ENDPOINT);
    s_->snap.onFace = 1;
    Line(0, Pt3D(-20, -20, 0), Pt3D(-10, 17.32, 0), ALIGN_ANGLE, 75.0);
    Line(1, Pt3D(30, -30, 0), Pt3D(30, 10, 0), ALIGN_NORMAL, 0.0);
    Line(2, Pt3D(0, 20, 0), Pt3D(5, 11.34, 0), ALIGN_ANGLE, 300.0);
    s_->lineCrossing = 1;

    s_->EraseOrDrawFeedback(1);
    const QImage drawn = Picture();
    EXPECT_GT(Differences(before, drawn), 200);
    // The cross's ends are inverted.
    const int x = s_->snap.screenX, y = s_->snap.screenY;
    EXPECT_NE(drawn.pixel(x - 3, y - 3), before.pixel(x - 3, y - 3));
    EXPECT_NE(drawn.pixel(x + 3, y + 3), before.pixel(x + 3, y + 3));
    EXPECT_NE(drawn.pixel(x + 3, y - 3), before.pixel(x + 3, y - 3));
    EXPECT_EQ(s_->drawnLineCount, 3);
    EXPECT_EQ(s_->crossingHintShown, 1);

    s_->EraseOrDrawFeedback(0);
    EXPECT_EQ(Picture(), before) << "erasing repeats the drawing";
    EXPECT_EQ(s_->drawnLineCount, 0);
    EXPECT_EQ(s_->drawnSnap.screenX, -1);

    // The same drawing twice without an erase takes it off the screen too.
    s_->crossingHintShown = 0;
    s_->lineCrossing = 0;
    s_->EraseOrDrawFeedback(1);
    s_->EraseOrDrawFeedback(1);
    EXPECT_EQ(Picture(), before);
}

TEST_F(SnapFeedback, APointOutsideTheViewHasItsHintOnly) {
    const QImage before = Picture();
    const EntRect view = gCurView->ScreenRect();
    // The view's left edge is outside: no marker there, the hint right of it.
    const Pt3D edge = gCurView->ScreenToWorld(view.left, 200);
    SnapAt(edge, SNAP_CENTER);
    s_->EraseOrDrawFeedback(1);
    const QImage drawn = Picture();
    EXPECT_EQ(Differences(before, drawn, view.left, view.left + 4), 0) << "no marker";
    EXPECT_GT(Differences(before, drawn, view.left + 5), 0) << "the hint";
    s_->EraseOrDrawFeedback(0);
    EXPECT_EQ(Picture(), before);

    // Without markers an end point shows its bold text alone, where a label of
    // that text is drawn 5 pixels right of and above the point.
    const Pt3D inside(5, 5, 0);
    SnapAt(inside, SNAP_ENDPOINT);
    s_->drawMarkers = 0;
    s_->EraseOrDrawFeedback(1);
    QImage expected = before.convertToFormat(QImage::Format_ARGB32);
    {
        Win2dImageDC dc(&expected);
        win2d_PortGuard port(&dc);
        win2d_DrawLabel(static_cast<int16_t>(s_->snap.screenX + 5),
                        static_cast<int16_t>(s_->snap.screenY - 5), IString_Text(3124).c_str(), 1);
    }
    EXPECT_EQ(Picture().convertToFormat(QImage::Format_ARGB32), expected);
    s_->EraseOrDrawFeedback(0);
    s_->drawMarkers = 1;
    EXPECT_EQ(Picture(), before);
}

TEST_F(SnapFeedback, AlignmentAnglesPickTheirTexts) {
    struct Case {
        SnapKind kind;
        double angle;
        std::string text;
        bool bold;
    };
    const Case cases[] = {
        {ALIGN_ANGLE, 75.0, "align  75", false},
        {ALIGN_ANGLE, 300.0, IString_Text(3140), false},
        {ALIGN_ANGLE, -60.0, IString_Text(3140), false},
        {ALIGN_ANGLE, 7.4, "align   7", false},
        {ALIGN_ANGLE, 90.0, IString_Text(3141), false},
        {SNAP_ENDPOINT, 0.0, IString_Text(3124), true},
        {SNAP_TANGENT, 0.0, IString_Text(3132), false},
        {ALIGN_TANGENT, 0.0, IString_Text(3132), false},
        {SNAP_ALIGNMENT, 0.0, "", false},
        {SNAP_NONE, 0.0, "", false},
    };
    for (const Case& c : cases) {
        bool bold = !c.bold;
        EXPECT_EQ(snap_HintText(c.kind, c.angle, &bold), c.text) << c.kind << " " << c.angle;
        EXPECT_EQ(bold, c.bold) << c.kind;
    }
    EXPECT_FALSE(IString_Text(3140).empty());
    // Line styles by the direction in the view plane.
    EXPECT_EQ(snap_LineStyle(0, 5), 1000);
    EXPECT_EQ(snap_LineStyle(3, 0), 1001);
    EXPECT_EQ(snap_LineStyle(3, 1), 1002);
    EXPECT_EQ(snap_LineStyle(1, -3), 1003);
}

TEST_F(SnapFeedback, ALineOfZeroLengthIsNotDrawn) {
    const QImage before = Picture();
    win2d_SetPort(window_);
    s_->DrawAlignmentLine(Pt3D(3, 3, 0), Pt3D(3, 3, 0), 1, 2);
    s_->DrawAlignmentLine(Pt3D(3, 3, 0), Pt3D(3, 3, 40), 1, 2);  // along the view direction
    EXPECT_EQ(Picture(), before);
    s_->DrawAlignmentLine(Pt3D(3, 3, 0), Pt3D(3, 8, 0), 1, 2);
    const QImage vertical = Picture();
    int16_t x = 0, y = 0;
    gCurView->PointToScreen(Pt3D(3, 3, 0), &x, &y);
    // Extended across the view: it reaches both edges of the column.
    int changed = 0;
    for (int row = 0; row < vertical.height(); ++row)
        changed += vertical.pixel(x, row) != before.pixel(x, row) ? 1 : 0;
    EXPECT_GT(changed, vertical.height() / 3) << "dotted, over the whole height";
    EXPECT_EQ(Differences(before, vertical), changed) << "one column only";
    s_->DrawAlignmentLine(Pt3D(3, 3, 0), Pt3D(3, 8, 0), 1, 2);
    EXPECT_EQ(Picture(), before);
}

TEST_F(SnapFeedback, TheRedrawsResetDrawsTheFeedbackAgain) {
    const QImage clean = Picture();
    SnapAt(Pt3D(-25, 20, 0), SNAP_MIDPOINT);
    Line(0, Pt3D(-30, -30, 0), Pt3D(-10, -30, 0), ALIGN_ANGLE, 0.0);
    s_->EraseOrDrawFeedback(1);
    const QImage shown = Picture();
    ASSERT_NE(shown, clean);
    // A repaint wipes the feedback and the reset after it draws it again.
    Redraw();
    EXPECT_EQ(Picture(), shown);
    s_->EraseOrDrawFeedback(0);
    EXPECT_EQ(Picture(), clean);

    // Forgotten feedback is not drawn by the next erase.
    s_->EraseOrDrawFeedback(1);
    s_->Reset(2);
    Redraw();
    EXPECT_EQ(Picture(), clean);
    s_->EraseOrDrawFeedback(0);
    EXPECT_EQ(Picture(), clean);
}

TEST_F(SnapFeedback, TrackingPutsTheCursorOnTheWorkPlaneAndDrawsNothingWithoutASnap) {
    // Nothing to snap to: an empty model and no grid snapping.
    s_->SetSnapFilter(9, 0, 0);
    const QImage before = Picture();
    int16_t x = 0, y = 0;
    gCurView->PointToScreen(Pt3D(12, -7, 0), &x, &y);
    s_->Track(x, y, 0, 126);
    Pt3D p;
    s_->GetCursorPoint(p);
    EXPECT_NEAR(p.x, 12, 0.3);
    EXPECT_NEAR(p.y, -7, 0.3);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_NONE);
    EXPECT_EQ(Picture(), before);
    // The same position again computes nothing until it is forgotten.
    s_->snap.point = Pt3D(99, 99, 99);
    s_->Track(x, y, 0, 126);
    EXPECT_EQ(s_->snap.point.x, 99);
    s_->ForgetCursorPosition();
    s_->Track(x, y, 0, 126);
    EXPECT_NEAR(s_->snap.point.x, 12, 0.3);
}

}  // namespace
}  // namespace torvex::test
