// The Dimension menu on the desktop: a document of the suite's own writer
// with four linear dimensions opened by File > Open, the horizontal one
// picked by a click on its text, an arrowhead style chosen from Dimension >
// Arrowheads by real clicks on the frame's menu bar: its arrowheads change
// on the screen, and Edit > Undo brings them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kEditMenu = 1;
constexpr size_t kDimensionMenu = 7;
// The Dimension menu's Arrowheads row (separators are no rows) and the
// arrowhead style chosen from it (the fourth).
constexpr size_t kArrowheadsRow = 12;
constexpr size_t kChosenStyleRow = 3;

bool Blue(QRgb p) {
    return qBlue(p) > 160 && qRed(p) < 90 && qGreen(p) < 90;
}

class DesktopDimensionMenu : public DesktopTest {
  protected:
    void ChooseRow(const WindowInfo& menu, size_t row) {
        const std::vector<MenuRow> rows = RowsOf(menu);
        ASSERT_GT(rows.size(), row);
        desktop_->Click(rows[row].rect.x + 20, rows[row].rect.CentreY());
        desktop_->Settle(1500);
    }
    QImage Parked() {
        const WindowInfo frame = Frame();
        desktop_->Move(frame.rect.x + 20, frame.rect.y + frame.rect.h - 20);
        desktop_->Settle(1000);
        return Still();
    }
};

TEST_F(DesktopDimensionMenu, AnArrowStyleFromTheMenuChangesTheSelectedDimensionAndUndoBringsItBack) {
    const std::string path = Scratch() + "/dimensions.tx";
    ASSERT_TRUE(RunDocumentWriter(TORVEX_DOCUMENT_WRITER_PATH, "dimensions", path))
        << "the suite's writer made no document";
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_NO_FATAL_FAILURE(OpenAndFit(path));
    const QImage shown = Parked();

    // The horizontal dimension's line: below the middle of the blue, the row
    // with the most blue; its two ends are the arrowheads' tips.
    int y0 = shown.height(), y1 = -1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (Blue(shown.pixel(x, y))) {
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    ASSERT_GT(y1, y0) << "the dimensions do not show";
    int lineRow = -1, longest = 0;
    for (int y = (y0 + y1) / 2; y <= y1; ++y) {
        int run = 0;
        for (int x = 0; x < shown.width(); ++x)
            run += Blue(shown.pixel(x, y)) ? 1 : 0;
        if (run > longest) {
            longest = run;
            lineRow = y;
        }
    }
    ASSERT_GT(lineRow, 0);
    int left = shown.width(), right = -1;
    for (int x = 0; x < shown.width(); ++x)
        if (Blue(shown.pixel(x, lineRow))) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    ASSERT_GT(right - left, 40);

    // A click on the text in the middle of the line selects the dimension.
    desktop_->Click((left + right) / 2, lineRow);
    desktop_->Settle(1500);
    const QImage picked = Parked();
    KeepPicture(picked, "dimension-menu-picked.png");

    const WindowInfo arrows = OpenMenu(kDimensionMenu, {kArrowheadsRow});
    ASSERT_NE(arrows.id, XCB_WINDOW_NONE) << "Dimension > Arrowheads did not open";
    ASSERT_NO_FATAL_FAILURE(ChooseRow(arrows, kChosenStyleRow));
    const QImage restyled = Parked();
    KeepPicture(restyled, "dimension-menu-restyled.png");
    // The arrowheads: just inside each end of the line, above and below it.
    const Rect tips[] = {Rect{left, lineRow - 8, 16, 17}, Rect{right - 15, lineRow - 8, 16, 17}};
    for (const Rect& tip : tips)
        EXPECT_GT(DifferingPixels(picked, restyled, tip), 3)
            << "the arrowhead at " << tip.x << " did not change";

    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    ASSERT_NO_FATAL_FAILURE(ChooseRow(edit, 0));
    const QImage undone = Parked();
    KeepPicture(undone, "dimension-menu-undone.png");
    for (const Rect& tip : tips)
        EXPECT_LE(DifferingPixels(picked, undone, tip), 2)
            << "Undo did not bring the arrowhead at " << tip.x << " back";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
