// Detail views on the desktop: on the suite's sheet with a red block and a framed front
// view of it, the Sheet Tools palette's Detail button by a real click, the view picked by
// a click inside its frame, a detail circle about the front's top-right corner by two
// clicks and the new view placed by a third. The screen then shows the detail's red
// curves, enlarged, where it was placed and, about the corner, the circle of its mark;
// Edit > Undo takes both away again.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/desktop/drawing_view_sheet.h"

namespace torvex::desktop {
namespace {

// Pixels in the box that differ between two pictures.
int Changed(const QImage& a, const QImage& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(a.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(a.width() - 1, x1); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

// Red pixels in the box of `now` that were not red in `before`.
int NewRed(const QImage& before, const QImage& now, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(now.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(now.width() - 1, x1); ++x)
            n += Red(now.pixel(x, y)) && !Red(before.pixel(x, y)) ? 1 : 0;
    return n;
}

constexpr size_t kEditMenu = 1;
constexpr size_t kDetailButton = 4;

class DesktopDetailViews : public DrawingViewSheetTest {};

TEST_F(DesktopDetailViews, TheDetailButtonMakesAnEnlargedViewOfACircleAndUndoTakesItAway) {
    DrawingViewSheet sheet;
    ASSERT_NO_FATAL_FAILURE(OpenSheetWithTools("detailview-before.png", &sheet));
    const WindowInfo frame = sheet.frame;
    WindowInfo palette = sheet.palette;
    const std::vector<Rect> cells = sheet.cells;
    const QImage before = sheet.before;
    const PixelBox view = sheet.view;
    std::set<xcb_window_t> ids = sheet.ids;
    const auto park = [&] { return ParkInFrame(frame); };
    const int cx = (view.x0 + view.x1) / 2, cy = (view.y0 + view.y1) / 2;

    // Detail: the view picked, the circle about its top-right corner, the view placed
    // below the sheet's middle.
    // The tool shows its bar (label and scale) along the frame's bottom once it runs.
    const Rect bar{frame.rect.x, frame.rect.y + frame.rect.h - 70, frame.rect.w / 2, 70};
    desktop_->Click(palette.rect.x + cells[kDetailButton].CentreX(),
                    palette.rect.y + cells[kDetailButton].CentreY());
    EXPECT_TRUE(WaitUntil([&] { return DifferingPixels(before, desktop_->Capture(), bar) > 0; }, 8000))
        << "the Detail button showed no bar";
    desktop_->Settle(1500);
    ids = WindowIds();
    desktop_->Click(cx, cy);
    desktop_->Settle(1500);
    EXPECT_TRUE(WindowIds() == ids) << "the click on the view opened a window";
    const int r = std::max(8, (view.y1 - view.y0) / 3);
    desktop_->Move(view.x1, view.y0);
    desktop_->Settle(300);
    desktop_->Click(view.x1, view.y0);
    desktop_->Settle(500);
    desktop_->Move(view.x1 + r / 2, view.y0);
    desktop_->Move(view.x1 + r, view.y0);
    desktop_->Settle(500);
    desktop_->Click(view.x1 + r, view.y0);
    const auto ringShows = [&] {
        return DifferingPixels(before, desktop_->Capture(),
                               Rect{view.x1 - r - 3, view.y0 - r - 3, 2 * r + 7, 2 * r + 7}) > 0;
    };
    EXPECT_TRUE(WaitUntil(ringShows, 8000)) << "the second click drew no circle";
    desktop_->Settle(1500);
    const int px = std::min(frame.rect.x + frame.rect.w - 120, view.x1 + 60);
    const int py = std::min(frame.rect.y + frame.rect.h - 120, view.y1 + 140);
    desktop_->Move((view.x1 + px) / 2, (view.y0 + py) / 2);
    desktop_->Settle(300);
    desktop_->Move(px, py);
    desktop_->Settle(500);
    desktop_->Click(px, py);
    WaitUntil(
        [&] {
            return NewRed(before, desktop_->Capture(), px - 110, std::max(view.y1 + 4, py - 110), px + 110,
                          py + 110) > 30;
        },
        8000);
    desktop_->Settle(2500);
    desktop_->Key("Escape");
    const QImage made = park();
    KeepPicture(made, "detailview-made.png");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;

    // The detail's red curves about where it was placed, clear of the parent view.
    const int reach = 110;
    const int detailInk =
        NewRed(before, made, px - reach, std::max(view.y1 + 4, py - reach), px + reach, py + reach);
    EXPECT_GT(detailInk, 30) << "no detail curves where the view was placed";
    // The mark's circle about the corner: changed pixels on the ring, not only at its centre.
    const int ring =
        Changed(before, made, view.x1 - r - 3, view.y0 - r - 3, view.x1 + r + 3, view.y0 + r + 3) -
        Changed(before, made, view.x1 - r / 2, view.y0 - r / 2, view.x1 + r / 2, view.y0 + r / 2);
    EXPECT_GT(ring, 2 * r) << "no detail circle about the corner";

    // Edit > Undo: the detail and its circle go.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> editRows = RowsOf(edit);
    ASSERT_FALSE(editRows.empty());
    desktop_->Click(editRows[0].rect.x + 40, editRows[0].rect.CentreY());
    desktop_->Settle(1500);
    const QImage undone = park();
    KeepPicture(undone, "detailview-undone.png");
    EXPECT_LT(NewRed(before, undone, px - reach, std::max(view.y1 + 4, py - reach), px + reach, py + reach),
              detailInk / 4)
        << "Undo left the detail's curves";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
    ASSERT_TRUE(program_->Running()) << "the program ended";
    const std::string logs = program_->Logs();
    EXPECT_EQ(logs.find("no text for string id"), std::string::npos) << logs;
}

}  // namespace
}  // namespace torvex::desktop
