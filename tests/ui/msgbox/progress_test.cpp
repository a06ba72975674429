// The progress dialog: the layout of each mode, the bars painted into the
// dialog's image and the strip a change repaints, the lines, and Cancel
// pressed through the event getter.
#include <QImage>
#include <QtTest/QTest>
#include <cmath>

#include "modeling/ui/msgbox/progress.h"
#include "modeling/win2d/win2d_dc.h"
#include "modeling/win2d/win2d_qt.h"
#include "platform/win/wincontrols.h"
#include "tests/ui/controls/controls_fixture.h"

namespace torvex::test {
namespace {

// The tests build a kelProgressDlgC on the stack, change it through its setters, then read back
// its getters, its child controls or the pixels of its window. Pixel and Text are the two ways to
// look behind the object: one reads the image of the window's DC, the other copies a control's
// text. A test that checks pixels or clicks a button calls DoModal and then Drain before it looks,
// because painting and input take effect while messages are pumped.
class ProgressTest : public ControlsFixture {
  protected:
    // A pixel of the dialog's own image (what its paint drew).
    static QRgb Pixel(kelProgressDlgC& d, int x, int y) {
        // The 0 returned without a usable DC has zero alpha, unlike a qRgb value, so the equality
        // checks on bar colours fail when nothing was drawn.
        Win2dDC* dc = win2d_WindowDC(d.GetHwnd());
        if (!dc || !dc->CanDraw())
            return 0;
        return win2d_DCImage(*dc)->pixel(x, y);
    }
    static std::string Text(kelDialog& d, int32_t id) {
        // Longer than the 255 characters a line keeps, so the cut tested in LinesAndCancel cannot
        // come from this buffer.
        char text[300] = {};
        d.GetItemText(id, text, sizeof text);
        return text;
    }
};

TEST_F(ProgressTest, ModesDecideLinesBarsCancelAndHeight) {
    struct Case {
        uint32_t mode;
        // The full height is 152. A missing second line takes off 55 and a missing Cancel 34, so
        // mode 2 gives 152 - 55 = 97 and mode 1 gives 152 - 34 = 118. The second bar adds nothing
        // of its own: modes 1 and 4 are equally high.
        int height;
        bool line2, bar2, cancel;
    } cases[] = {
        {0, 63, false, false, false},  // 55 + 34 shorter
        {1, 118, true, true, false},  {2, 97, false, false, true}, {4, 118, true, false, false},
        {6, 152, true, false, true},  {3, 152, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        kelProgressDlgC d(c.mode, 0, 0);
        ASSERT_TRUE(d.GetHwnd());
        RECT client;
        GetClientRect(d.GetHwnd(), &client);
        EXPECT_EQ(client.right, 281);
        EXPECT_EQ(client.bottom, c.height);
        EXPECT_EQ(d.FindControl(PROGRESS_ID_LINE2) != nullptr, c.line2);
        EXPECT_EQ(d.FindControl(PROGRESS_ID_FRAME2) != nullptr, c.bar2);
        EXPECT_EQ(d.FindControl(KEL_ID_CANCEL) != nullptr, c.cancel);
        EXPECT_FALSE(d.IsModal());
    }
    kelProgressDlgC withCancel(2, 0, 0);
    kelRect cancel;
    ASSERT_TRUE(withCancel.GetItemRect(KEL_ID_CANCEL, &cancel));
    EXPECT_EQ(cancel.left, 201);
    EXPECT_EQ(cancel.top, 64);
    EXPECT_EQ(cancel.Width(), 75);
    EXPECT_EQ(cancel.Height(), 23);
    char text[32] = {};
    withCancel.GetItemText(KEL_ID_CANCEL, text, sizeof text);
    EXPECT_STREQ(text, "Cancel");
    GetWindowText(withCancel.GetHwnd(), text, sizeof text);
    EXPECT_STREQ(text, "Progress");
}

TEST_F(ProgressTest, ABarRepaintsOnlyTheStripItGained) {
    const kelRect area = kelProgressDlgC::Bar1Area();
    struct Case {
        // A full bar is 248 pixels starting at x 15, so 0.5 ends at 15 + 124 = 139 and 1.0 at 15 +
        // 248 = 263. The fraction 0.5001 gives 124.02, still 124 whole pixels.
        double stored, fraction;
        bool repaint;
        kelRect strip;
    } cases[] = {
        {0.0, 0.5, true, kelRect(15, 28, 139, 50)},  // 124 of 248 pixels
        {0.5, 0.5001, false, kelRect()},             // the same pixels
        {0.5, 1.0, true, kelRect(139, 28, 263, 50)},
        {0.5, 0.25, true, area},  // shrinking: the whole bar
    };
    for (const Case& c : cases) {
        kelRect strip;
        EXPECT_EQ(kelProgressDlgC::RepaintStrip(area, c.stored, c.fraction, &strip), c.repaint);
        // Without a repaint just the return value counts; the strip's content is left open.
        if (c.repaint) {
            EXPECT_EQ(strip, c.strip);
        }
    }

    kelProgressDlgC d(PROGRESS_SECOND_BAR, 0, 0);
    d.SetBar1(0.5);
    d.SetBar1(0.5001);
    // Since the stored fraction stays at what was last drawn, many tiny steps still add up until a
    // pixel moves.
    EXPECT_EQ(d.GetBar1(), 0.5) << "no pixel moved: the fraction stays";
    d.SetBar1(2.0);
    EXPECT_EQ(d.GetBar1(), 1.0);
    d.SetBar1(-1.0);
    EXPECT_EQ(d.GetBar1(), 0.0);
    // A nonzero value first, so that the 0.0 below must come from the NaN and not from the initial
    // state.
    d.SetBar2(0.75);
    d.SetBar2(std::nan(""));
    EXPECT_EQ(d.GetBar2(), 0.0);
}

TEST_F(ProgressTest, BarsArePaintedInTheirColours) {
    kelProgressDlgC d(PROGRESS_SECOND_BAR, 0, 0);
    EXPECT_EQ(d.DoModal(), 1) << "modeless: stays open";
    d.SetBar1(0.5);
    d.SetBar2(0.25);
    Drain();
    EXPECT_EQ(Pixel(d, 20, 35), qRgb(0, 0, 255));
    // The fill starts at x 16 and covers 124 pixels, 16 to 139; x 140 is the first one beyond it.
    EXPECT_EQ(Pixel(d, 16 + 123, 49), qRgb(0, 0, 255)) << "the last filled pixel";
    EXPECT_NE(Pixel(d, 16 + 124, 35), qRgb(0, 0, 255));
    EXPECT_EQ(Pixel(d, 20, 90), qRgb(30, 144, 255));
    // A quarter of 248 is 62 pixels, so the second bar's fill ends at x 77.
    EXPECT_NE(Pixel(d, 16 + 62, 90), qRgb(30, 144, 255));

    // Shrinking clears the part it left.
    d.SetBar1(0.1);
    Drain();
    // At 0.1 the fill is about 25 pixels and ends near x 40: 100 was blue at 0.5 and must be
    // cleared, while 20 lies inside both fills.
    EXPECT_NE(Pixel(d, 100, 35), qRgb(0, 0, 255));
    EXPECT_EQ(Pixel(d, 20, 35), qRgb(0, 0, 255));
    d.Close();
}

TEST_F(ProgressTest, LinesAndCancel) {
    kelProgressDlgC d(PROGRESS_CANCEL | PROGRESS_SECOND_LINE, 0, 0);
    d.SetLabel1("Reading the file", 0);
    EXPECT_EQ(Text(d, PROGRESS_ID_LINE1), "Reading the file");
    // Changing the control behind the dialog's back shows whether the next SetLabel1 writes to it:
    // the repeated text is skipped unless the second argument is nonzero.
    d.SetItemText(PROGRESS_ID_LINE1, "changed elsewhere");
    d.SetLabel1("Reading the file", 0);
    EXPECT_EQ(Text(d, PROGRESS_ID_LINE1), "changed elsewhere") << "the same text is not set again";
    d.SetLabel1("Reading the file", 1);
    EXPECT_EQ(Text(d, PROGRESS_ID_LINE1), "Reading the file");
    d.SetLabel2(std::string(300, 'x').c_str(), 0);
    EXPECT_EQ(Text(d, PROGRESS_ID_LINE2).size(), 255u);
    d.SetLabel2(nullptr, 0);
    EXPECT_EQ(Text(d, PROGRESS_ID_LINE2), "");

    EXPECT_EQ(d.GetLabel1Width(), 247);
    d.SetLabel2Width(100);
    EXPECT_EQ(d.GetLabel2Width(), 101) << "the right edge is left + width";
    // A width of 0 hides the line's window.
    d.SetLabel2Width(0);
    EXPECT_FALSE(IsWindowVisible(d.FindControl(PROGRESS_ID_LINE2)->GetHwnd()));
    kelProgressDlgC oneLine(0, 0, 0);
    EXPECT_EQ(oneLine.GetLabel2Width(), 0);

    d.DoModal();
    Drain();
    EXPECT_FALSE(d.IsCancelled());
    QTest::mouseClick(qwin_Widget(d.FindControl(KEL_ID_CANCEL)->GetHwnd()), Qt::LeftButton, Qt::NoModifier,
                      QPoint(10, 10));
    Drain();
    EXPECT_TRUE(d.IsCancelled());
    EXPECT_TRUE(d.IsOpen()) << "the caller decides when to stop";
    d.Close();
}

}  // namespace
}  // namespace torvex::test
