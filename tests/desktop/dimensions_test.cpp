// Linear dimensions on the desktop: a document of the suite's own writer with
// a rectangle and its four linear dimensions (horizontal, vertical, oblique,
// parallel) opened by File > Open shows each dimension's line with an
// arrowhead at both ends and its text in a break of the line; a real click
// on a dimension's text selects it (its handles show).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

bool Blue(QRgb p) {
    return qBlue(p) > 160 && qRed(p) < 90 && qGreen(p) < 90;
}

class DesktopDimensions : public DesktopTest {
  protected:
    static int BlueIn(const QImage& image, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = std::max(0, y0); y <= std::min(image.height() - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(image.width() - 1, x1); ++x)
                n += Blue(image.pixel(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(DesktopDimensions, FourLinearDimensionsShowArrowheadsAndTextAndAClickOnTheTextSelects) {
    const std::string path = Scratch() + "/dimensions.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "dimensions", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> ids = WindowIds();
    ASSERT_TRUE(OpenByCtrlO(path, ids)) << "Ctrl+O showed no box";
    desktop_->Key("ctrl+f");
    desktop_->Settle(2000);
    const WindowInfo frame = Frame();
    desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
    desktop_->Settle(1000);
    const QImage shown = Still();
    KeepPicture(shown, "dimensions-open.png");
    for (const std::string& stuck : AnswerNewWindows(ids))
        ADD_FAILURE() << stuck;

    // The dimensions' blue, around the rectangle: wider than high.
    int x0 = shown.width(), y0 = shown.height(), x1 = -1, y1 = -1, blue = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (Blue(shown.pixel(x, y))) {
                ++blue;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    ASSERT_GT(blue, 300) << "the dimensions do not show";
    EXPECT_GT(x1 - x0, y1 - y0) << "the dimensions do not stand around the 2 : 1 rectangle";

    // The horizontal dimension's line: the lower row with the longest run of blue.
    int lineRow = -1, longest = 0;
    for (int y = (y0 + y1) / 2; y <= y1; ++y) {
        int run = 0;
        for (int x = x0; x <= x1; ++x)
            run += Blue(shown.pixel(x, y)) ? 1 : 0;
        if (run > longest) {
            longest = run;
            lineRow = y;
        }
    }
    ASSERT_GT(lineRow, 0);
    int left = x1, right = x0;
    for (int x = x0; x <= x1; ++x)
        if (Blue(shown.pixel(x, lineRow))) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    ASSERT_GT(right - left, 40);
    // An arrowhead at each end: ink above and below the line just inside each tip.
    for (int tip : {left + 4, right - 4}) {
        EXPECT_GT(BlueIn(shown, tip - 3, lineRow - 4, tip + 3, lineRow - 1), 0) << "no arrowhead at " << tip;
        EXPECT_GT(BlueIn(shown, tip - 3, lineRow + 1, tip + 3, lineRow + 4), 0) << "no arrowhead at " << tip;
    }
    // The text in a break of the line at its middle.
    const int middle = (left + right) / 2;
    int gap = 0;
    for (int x = middle - 30; x <= middle + 30; ++x)
        gap += Blue(shown.pixel(x, lineRow)) ? 0 : 1;
    EXPECT_GT(gap, 4) << "the line runs on under the text";
    EXPECT_GT(BlueIn(shown, middle - 20, lineRow - 12, middle + 20, lineRow + 12), 10) << "no text";

    // A click on the text selects the dimension: its look changes.
    desktop_->Click(middle, lineRow);
    desktop_->Settle(1500);
    desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
    desktop_->Settle(1000);
    const QImage picked = Still();
    KeepPicture(picked, "dimensions-picked.png");
    // Handles show at the line's ends, away from the click and the cursor's marks.
    EXPECT_GT(DifferingPixels(shown, picked, Rect{left - 8, lineRow - 8, 16, 30}), 0)
        << "a click on the text selected nothing (no handle at the first end)";
    EXPECT_GT(DifferingPixels(shown, picked, Rect{right - 8, lineRow - 8, 16, 30}), 0)
        << "a click on the text selected nothing (no handle at the second end)";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
