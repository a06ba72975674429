// File > Drawing Size... by real input: the Print Layout dialog opens, a scale
// is typed, the show-pages box ticked with the keyboard and OK taken; the
// drawing window then shows its sheet outline. Opened again with twice the
// scale, the outline shows at half the size from the same corner; Escape
// leaves the sheet as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kFileMenu = 0, kDrawingSizeRow = 12;

// The sheet's outline is drawn in this grey.
bool SheetGrey(QRgb c) {
    return qRed(c) == 100 && qGreen(c) == 100 && qBlue(c) == 100;
}

// The box of the sheet-grey pixels of the area that were not so before.
Rect SheetBox(const QImage& before, const QImage& after, const Rect& area) {
    int left = area.x + area.w, top = area.y + area.h, right = -1, bottom = -1;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x)
            if (SheetGrey(after.pixel(x, y)) && !SheetGrey(before.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

class DesktopPrintLayout : public DesktopTest {
  protected:
    // File > Drawing Size..., the keys typed into the dialog; false when the
    // row or the dialog did not come, or the dialog stayed.
    bool Layout(const std::vector<std::string>& keys) {
        const WindowInfo menu = OpenMenu(kFileMenu);
        if (menu.id == XCB_WINDOW_NONE)
            return false;
        const std::vector<MenuRow> rows = RowsOf(menu);
        EXPECT_GT(rows.size(), kDrawingSizeRow);
        if (rows.size() <= kDrawingSizeRow || !rows[kDrawingSizeRow].enabled)
            return false;
        const std::set<xcb_window_t> ids = WindowIds();
        desktop_->Click(rows[kDrawingSizeRow].rect.x + 40, rows[kDrawingSizeRow].rect.CentreY());
        WindowInfo dialog;
        if (!WaitForDialog(ids, &dialog))
            return false;
        EXPECT_EQ(dialog.name, "Print Layout");
        desktop_->Settle(1000);
        for (const std::string& fault : WindowFaults())
            ADD_FAILURE() << fault;
        for (const std::string& key : keys) {
            if (key.size() > 1)
                desktop_->Key(key);
            else
                desktop_->Type(key);
            desktop_->Settle(200);
        }
        const bool closed =
            WaitUntil([&] { return !desktop_->FindWindow("Print Layout", false, nullptr); }, 5000);
        for (const std::string& stuck : AnswerNewWindows(ids))
            ADD_FAILURE() << stuck;
        return closed;
    }
};

TEST_F(DesktopPrintLayout, AScaleTypedShowsTheSheetAtItsSizeInTheDrawingWindow) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const Rect drawing{frame.rect.x + 10, frame.rect.y + 80, frame.rect.w - 20, frame.rect.h - 130};
    const QImage plain = Still();

    // The scale field has the keyboard; Tab reaches the show-pages box.
    ASSERT_TRUE(Layout({"ctrl+a", "4", "Tab", "space", "Return"})) << "the dialog did not open or close";
    const QImage four = Still();
    KeepPicture(four, "print-layout-scale4.png");
    const Rect large = SheetBox(plain, four, drawing);
    ASSERT_GT(large.w, 20) << "no sheet outline shows after OK";
    ASSERT_GT(large.h, 20);

    ASSERT_TRUE(Layout({"ctrl+a", "8", "Return"}));
    const QImage eight = Still();
    KeepPicture(eight, "print-layout-scale8.png");
    const Rect small = SheetBox(plain, eight, drawing);
    ASSERT_GT(small.w, 5) << "no sheet outline shows at the second scale";
    // Twice the scale: half the sheet, from the same lower-left corner (the
    // paper's edge around it shrinks with it).
    EXPECT_NEAR(static_cast<double>(large.w) / small.w, 2.0, 0.15);
    EXPECT_NEAR(static_cast<double>(large.h) / small.h, 2.0, 0.15);
    const double edge = 3.0 + 0.05 * large.w;
    EXPECT_NEAR(small.x, large.x, edge);
    EXPECT_NEAR(small.y + small.h, large.y + large.h, edge);

    ASSERT_TRUE(Layout({"ctrl+a", "2", "Escape"}));
    EXPECT_EQ(DifferingPixels(eight, Still(), drawing), 0) << "Escape changed the sheet";
    ASSERT_TRUE(program_->Running()) << "the program ended";
}

}  // namespace
}  // namespace torvex::desktop
