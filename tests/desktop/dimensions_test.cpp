// Linear dimensions on the desktop: a document of the suite's own writer with
// a rectangle and its four linear dimensions (horizontal, vertical, oblique,
// parallel) opened by File > Open shows each dimension's line with an
// arrowhead at both ends and its text in a break of the line; a real click
// on a dimension's text selects it (its handles show). The Select palette's
// eye dropper, by real clicks, copies the style of one dimension onto a
// second one whose text is larger, and Edit > Undo brings the larger text back.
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

constexpr size_t kEditMenu = 1;

class DesktopDimensions : public DesktopTest {
  protected:
    // The row between y0 and y1 with the most blue between x0 and x1.
    static int LongestBlueRow(const QImage& image, int x0, int x1, int y0, int y1) {
        int row = -1, longest = 0;
        for (int y = y0; y <= y1; ++y) {
            int run = 0;
            for (int x = x0; x <= x1; ++x)
                run += Blue(image.pixel(x, y)) ? 1 : 0;
            if (run > longest) {
                longest = run;
                row = y;
            }
        }
        return row;
    }
    // The box around every blue pixel; false when there are fewer than 300.
    static bool BlueBox(const QImage& image, int* x0, int* y0, int* x1, int* y1) {
        *x0 = image.width(), *y0 = image.height(), *x1 = -1, *y1 = -1;
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (Blue(image.pixel(x, y))) {
                    ++blue;
                    *x0 = std::min(*x0, x), *y0 = std::min(*y0, y), *x1 = std::max(*x1, x),
                    *y1 = std::max(*y1, y);
                }
        return blue > 300;
    }
    // The middle of the blue run on a row.
    static int MiddleOfRow(const QImage& image, int x0, int x1, int row) {
        int left = x1, right = x0;
        for (int x = x0; x <= x1; ++x)
            if (Blue(image.pixel(x, row))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        return (left + right) / 2;
    }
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
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    const WindowInfo frame = Frame();
    desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
    desktop_->Settle(1000);
    const QImage shown = Still();
    KeepPicture(shown, "dimensions-open.png");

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

TEST_F(DesktopDimensions, TheEyeDropperCopiesOneDimensionsStyleOntoAnotherAndUndoBringsItBack) {
    const std::string path = Scratch() + "/dimensions.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "dimensions", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();

    // The Select palette, dragged off the Tools palette's Select button into
    // the lower left of the drawing, away from where the dimensions will be.
    WindowInfo select;
    ASSERT_NO_FATAL_FAILURE(TearOffSelectPalette(&select));

    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    const QImage shown = Still();
    KeepPicture(shown, "dimensions-eyedrop-before.png");

    int x0, y0, x1, y1;
    ASSERT_TRUE(BlueBox(shown, &x0, &y0, &x1, &y1)) << "the dimensions do not show";
    // The horizontal dimension (the source) below the rectangle, the
    // parallel one with the larger text (the destination) above it.
    const int lowRow = LongestBlueRow(shown, x0, x1, (y0 + y1) / 2, y1);
    const int highRow = LongestBlueRow(shown, x0, x1, y0, (y0 + y1) / 2);
    ASSERT_GT(lowRow, highRow);
    const int lowMiddle = MiddleOfRow(shown, x0, x1, lowRow);
    const int highMiddle = MiddleOfRow(shown, x0, x1, highRow);
    // A text stands in the break of its line: the rows of blue around the
    // middle of the line tell its height, and the blue on the line's own row
    // there tells how far the break reaches.
    const int reach = std::max(20, (x1 - x0) / 14);
    auto textRows = [&](const QImage& image, int middle, int row) {
        int rows = 0;
        for (int y = row - 2 * reach; y <= row + 2 * reach; ++y)
            rows += BlueIn(image, middle - reach * 3 / 2, y, middle + reach * 3 / 2, y) > 0 ? 1 : 0;
        return rows;
    };
    auto lineInBreak = [&](const QImage& image, int middle, int row) {
        return BlueIn(image, middle - reach * 3, row, middle + reach * 3, row);
    };
    auto highText = [&](const QImage& image) { return textRows(image, highMiddle, highRow); };
    auto lowText = [&](const QImage& image) { return textRows(image, lowMiddle, lowRow); };
    const int before = highText(shown);
    const int lineBefore = lineInBreak(shown, highMiddle, highRow);
    ASSERT_GT(before, lowText(shown)) << "the destination's text is not the larger one";

    // The eye dropper: the palette's second button; a click on the source's
    // text, then one on the destination's.
    ASSERT_NO_FATAL_FAILURE(ChooseEyeDropper(&select));
    desktop_->Click(lowMiddle, lowRow);
    desktop_->Settle(1500);
    desktop_->Click(highMiddle, highRow);
    desktop_->Settle(1500);
    const QImage copied = Still();
    KeepPicture(copied, "dimensions-eyedrop-copied.png");
    const int after = highText(copied);
    EXPECT_LT(after, before * 0.85) << "the destination's text kept its size: no style was copied";
    EXPECT_NEAR(after, lowText(shown), 3) << "the destination's text is not the source's size";
    EXPECT_EQ(lowText(copied), lowText(shown)) << "the source changed";
    EXPECT_GT(lineInBreak(copied, highMiddle, highRow), lineBefore) << "the line kept its wide break";

    // Edit > Undo, the menu's first row: the larger text is back.
    const WindowInfo menu = OpenMenu(kEditMenu);
    ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_FALSE(rows.empty());
    desktop_->Click(rows[0].rect.x + 40, rows[0].rect.CentreY());
    desktop_->Settle(1500);
    const QImage undone = Still();
    KeepPicture(undone, "dimensions-eyedrop-undone.png");
    EXPECT_NEAR(highText(undone), before, 2) << "Undo did not bring the larger text back";
    EXPECT_NEAR(lineInBreak(undone, highMiddle, highRow), lineBefore, 2)
        << "after Undo the line runs into the text (its break is the copied style's)";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
