// Driving and reference dimensions on the desktop: a document of the suite's
// own writer with a sketch whose lower line a blue driving dimension measures,
// opened by Ctrl+O. A real secondary click on the dimension's text opens its
// menu, whose last row is Driving (checked): a click on it turns the
// dimension into a reference dimension, drawn black with its text in
// parentheses, so the blue goes; the same row, from a secondary click on the
// dimension's line, turns it back to driving and blue. Edit > Undo takes back
// each step in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kEditMenu = 1;

bool Blue(QRgb p) {
    return qBlue(p) > 160 && qRed(p) < 90 && qGreen(p) < 90;
}
// The stroke text is drawn lighter than the lines.
bool Bluish(QRgb p) {
    return qBlue(p) > 150 && qBlue(p) - qRed(p) > 60 && qBlue(p) - qGreen(p) > 60;
}

bool Dark(QRgb p) {
    return qRed(p) < 90 && qGreen(p) < 90 && qBlue(p) < 90;
}

// The break of the dimension line around its text: the longest run without
// ink on the line's row between its ends. "(#)" is wider than "30".
int Break(const QImage& image, int row, int from, int to, bool (*ink)(QRgb)) {
    int longest = 0, run = 0;
    for (int x = from; x <= to; ++x) {
        run = ink(image.pixel(x, row)) ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

class DrivingDimensions : public DesktopTest {
  protected:
    QImage Parked() {
        const WindowInfo frame = Frame();
        desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
        desktop_->Settle(1000);
        return Still();
    }
    static int BlueIn(const QImage& image, const Rect& r) {
        int n = 0;
        for (int y = std::max(0, r.y); y < std::min(image.height(), r.y + r.h); ++y)
            for (int x = std::max(0, r.x); x < std::min(image.width(), r.x + r.w); ++x)
                n += Blue(image.pixel(x, y)) ? 1 : 0;
        return n;
    }
    // A real click on the last row of the dimension's menu (Driving).
    void ToggleDriving(int x, int y) {
        const WindowInfo menu = RightClickMenu(x, y);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the dimension";
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_FALSE(rows.empty());
        ASSERT_TRUE(rows.back().enabled) << "the Driving row is greyed";
        desktop_->Click(rows.back().rect.x + 30, rows.back().rect.CentreY());
        desktop_->Settle(1500);
    }
    void Undo() {
        const WindowInfo edit = OpenMenu(kEditMenu);
        ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
        const std::vector<MenuRow> rows = RowsOf(edit);
        ASSERT_FALSE(rows.empty());
        desktop_->Click(rows[0].rect.x + 20, rows[0].rect.CentreY());
        desktop_->Settle(1500);
    }
};

TEST_F(DrivingDimensions, TheMenusDrivingRowTurnsADimensionToReferenceAndBackAndUndoTakesEachBack) {
    const std::string path = Scratch() + "/sketchdim.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "sketchdim", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    const QImage shown = Parked();
    KeepPicture(shown, "driving-shown.png");

    // The dimension is the only blue in the drawing (the palettes and the
    // status bar aside): its box, and its line the row with the most blue.
    int x0 = shown.width(), y0 = shown.height(), x1 = -1, y1 = -1;
    for (int y = 120; y < shown.height() - 80; ++y)
        for (int x = 60; x < shown.width(); ++x)
            if (Blue(shown.pixel(x, y))) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    ASSERT_GT(x1 - x0, 40) << "the driving dimension does not show in blue";
    const Rect box{x0 - 4, y0 - 4, x1 - x0 + 9, y1 - y0 + 9};
    const int blue = BlueIn(shown, box);
    int lineRow = y0, longest = 0;
    for (int y = y0; y <= y1; ++y) {
        int run = 0;
        for (int x = x0; x <= x1; ++x)
            run += Blue(shown.pixel(x, y)) ? 1 : 0;
        if (run > longest)
            longest = run, lineRow = y;
    }
    // A blue pixel of the text in the break of the line, off the line's row.
    int textX = -1, textY = -1;
    const int mid = (x0 + x1) / 2;
    for (int dy = 2; dy <= 14 && textX < 0; ++dy)
        for (int y : {lineRow - dy, lineRow + dy})
            for (int x = mid - 30; x <= mid + 30 && textX < 0; ++x)
                if (Bluish(shown.pixel(x, y)))
                    textX = x, textY = y;
    ASSERT_GE(textX, 0) << "the dimension's text does not show";

    // Reference: the dimension turns black with its text in parentheses.
    ASSERT_NO_FATAL_FAILURE(ToggleDriving(textX, textY));
    const QImage reference = Parked();
    KeepPicture(reference, "driving-reference.png");
    EXPECT_LT(BlueIn(reference, box), blue / 10) << "the dimension is still drawn blue";
    EXPECT_GT(DifferingPixels(shown, reference, box), 50) << "the dimension did not change";
    const int drivingBreak = Break(shown, lineRow, x0 + 4, x1 - 4, Blue);
    EXPECT_GT(Break(reference, lineRow, x0 + 4, x1 - 4, Dark), drivingBreak)
        << "the text did not turn into (#): its break in the line is no wider";

    // Driving again, from the dimension's line half way to its first end: blue once more.
    ASSERT_NO_FATAL_FAILURE(ToggleDriving((x0 + mid) / 2, lineRow));
    const QImage driving = Parked();
    KeepPicture(driving, "driving-again.png");
    EXPECT_GT(BlueIn(driving, box), blue / 2) << "the dimension did not turn driving (blue) again";

    // Edit > Undo takes back the Driving step, then the Reference step.
    ASSERT_NO_FATAL_FAILURE(Undo());
    const QImage undoneOnce = Parked();
    KeepPicture(undoneOnce, "driving-undone-once.png");
    EXPECT_LT(BlueIn(undoneOnce, box), blue / 10) << "Undo did not bring the reference dimension back";
    ASSERT_NO_FATAL_FAILURE(Undo());
    const QImage undoneTwice = Parked();
    KeepPicture(undoneTwice, "driving-undone-twice.png");
    EXPECT_GT(BlueIn(undoneTwice, box), blue / 2) << "Undo did not bring the driving dimension back";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
