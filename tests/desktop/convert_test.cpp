// File > Batch Convert as a user reaches it: a real click on the File menu's
// row opens the "Convert" window with its two tab sets and lists drawn; the
// output's by-program tab shows its own list, a click on its STL row shows
// the STL options, and a click on Cancel closes the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// The File menu's rows without separators: New, Open, Close, Save, Save As,
// Revert, Import, Export, then Batch Convert.
constexpr size_t kFileMenu = 0, kConvertRow = 8;
// The window's size and its Cancel button's centre in dialog units.
constexpr double kUnitsWide = 419, kUnitsHigh = 505;
constexpr double kCancelX = 361.5, kCancelY = 52.5;

int InkRows(const QImage& shown) {
    int rows = 0;
    for (int y = 0; y < shown.height(); ++y) {
        int ink = 0;
        for (int x = 0; x < shown.width(); ++x)
            ink += qGray(shown.pixel(x, y)) < 100 ? 1 : 0;
        rows += ink > 6 ? 1 : 0;
    }
    return rows;
}

class DesktopConvert : public DesktopTest {};

TEST_F(DesktopConvert, BatchConvertOpensTheConvertWindowAndCancelClosesIt) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::set<xcb_window_t> before = WindowIds();
    const WindowInfo menu = OpenMenu(kFileMenu);
    const std::vector<MenuRow> rows = RowsOf(menu);
    ASSERT_GT(rows.size(), kConvertRow);
    EXPECT_TRUE(rows[kConvertRow].enabled) << "File > Batch Convert is greyed";
    desktop_->Click(rows[kConvertRow].rect.x + 40, rows[kConvertRow].rect.CentreY());
    WindowInfo dialog;
    ASSERT_TRUE(WaitForDialog(before, &dialog)) << "File > Batch Convert opened no window";
    desktop_->Settle(1500);
    EXPECT_EQ(dialog.name, "Convert");
    const QImage shown = desktop_->Capture(dialog.rect);
    KeepPicture(shown, "convert-window.png");
    EXPECT_GT(InkRows(shown), 40) << "the window shows no lists, frames or buttons";

    // Places in the window as fractions of its size: the output tab set's
    // second tab, the "*.STL" row of the output list, the output list and the
    // output option area.
    const Rect& r = dialog.rect;
    auto at = [&](double fx, double fy) {
        desktop_->Click(r.x + static_cast<int>(fx * r.w), r.y + static_cast<int>(fy * r.h));
        desktop_->Settle(1200);
        return desktop_->Capture(dialog.rect);
    };
    auto part = [&](const QImage& image, double x0, double y0, double x1, double y1) {
        return image.copy(static_cast<int>(x0 * r.w), static_cast<int>(y0 * r.h),
                          static_cast<int>((x1 - x0) * r.w), static_cast<int>((y1 - y0) * r.h));
    };
    const QImage byProgram = at(0.18, 0.518);
    KeepPicture(byProgram, "convert-by-program.png");
    EXPECT_NE(part(byProgram, 0.04, 0.57, 0.33, 0.94), part(shown, 0.04, 0.57, 0.33, 0.94))
        << "the by-program tab shows the same list";
    // "3dMAX", the third row of the output list by program, is STL.
    const QImage stl = at(0.06, 0.61);
    KeepPicture(stl, "convert-stl-output.png");
    EXPECT_NE(part(stl, 0.38, 0.56, 0.69, 0.96), part(byProgram, 0.38, 0.56, 0.69, 0.96))
        << "choosing STL changed nothing in the option area";

    // Cancel: the button's place scaled from the window's size in dialog units.
    desktop_->Click(r.x + static_cast<int>(kCancelX * r.w / kUnitsWide),
                    r.y + static_cast<int>(kCancelY * r.h / kUnitsHigh));
    const bool closed = WaitUntil(
        [&] {
            for (xcb_window_t id : WindowIds())
                if (id == dialog.id)
                    return false;
            return true;
        },
        10000);
    KeepPicture(Still(), "convert-cancelled.png");
    EXPECT_TRUE(closed) << "Cancel left the window open";
    EXPECT_TRUE(program_->Running());
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
