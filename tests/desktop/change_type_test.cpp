// Change Type on the desktop, as a user meets it: a circle drawn with the
// Tools palette's Circle button, selected by Edit > Select All, then
// Edit > Change Type... by real clicks; the dialog opens with Lines chosen
// and OK (Return) turns the circle into segments. The outline is still
// drawn, and File > Save As writes lines only. The circle's popup menu
// offers Change Type too and opens the same dialog.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/desktop/change_type_desktop.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kSelectButton = 0;
// The entity popup's Change Type row, separators left out: Hide, Show Only,
// the display, pen, colour, weight, pattern and layer submenus, Edit Object.
constexpr size_t kPopupChangeTypeRow = 9;

class DesktopChangeType : public ChangeTypeDesktopTest {};

TEST_F(DesktopChangeType, ACircleTurnedIntoLinesFromTheEditMenuAndThePopupOpensTheDialog) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() + 150, cy = frame.rect.CentreY();
    constexpr int kRadius = 40;

    WindowInfo tools;
    std::vector<Rect> cells;
    ASSERT_NO_FATAL_FAILURE(DrawCircleFromTools(cx, cy, kRadius, 700, &tools, &cells));
    desktop_->Click(tools.rect.x + cells[kSelectButton].CentreX(),
                    tools.rect.y + cells[kSelectButton].CentreY());
    desktop_->Settle(1000);
    const QImage drawn = Still();
    const int drawnInk = DrawingInkPixels(drawn);
    // The circle's rim where the screen shows it, right of the centre.
    int rimX = -1;
    for (int x = cx + kRadius / 2; x < cx + 2 * kRadius && rimX < 0; ++x)
        if (drawn.valid(x, cy) && qGray(drawn.pixel(x, cy)) < 90)
            rimX = x;
    ASSERT_GE(rimX, 0) << "the drawn circle does not show";

    // The popup's Change Type opens the dialog; Escape leaves it unchanged.
    {
        const std::set<xcb_window_t> before = WindowIds();
        const WindowInfo menu = RightClickMenu(rimX, cy);
        ASSERT_NE(menu.id, XCB_WINDOW_NONE) << "no menu opened on the circle";
        const std::vector<MenuRow> rows = RowsOf(menu);
        KeepPicture(desktop_->Capture(menu.rect), "change-type-popup-menu.png");
        ASSERT_GT(rows.size(), kPopupChangeTypeRow);
        ASSERT_TRUE(rows[kPopupChangeTypeRow].enabled) << "the popup's Change Type is greyed";
        desktop_->Click(rows[kPopupChangeTypeRow].rect.x + 30, rows[kPopupChangeTypeRow].rect.CentreY());
        WindowInfo dialog;
        ASSERT_TRUE(WaitForDialog(before, &dialog)) << "the popup's row opened no dialog";
        desktop_->Settle(800);
        KeepPicture(desktop_->Capture(dialog.rect), "change-type-popup.png");
        desktop_->Key("Escape");
        EXPECT_TRUE(WaitUntil([&] { return !desktop_->FindWindow(dialog.name, false, nullptr); }, 5000));
        desktop_->Settle(800);
    }

    ASSERT_NO_FATAL_FAILURE(ConvertAllWithReturn("change-type-dialog.png"));
    desktop_->Settle(1500);
    const QImage converted = Still();
    KeepPicture(converted, "change-type-converted.png");
    EXPECT_GT(DrawingInkPixels(converted), drawnInk / 3) << "the outline is no longer drawn";

    const std::string path = Scratch() + "/lines.tx";
    ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
    std::vector<SavedEntity> saved;
    std::string why;
    ASSERT_TRUE(ReadSavedDocument(path, Scratch(), &saved, &why)) << why;
    ASSERT_GT(saved.size(), 8u) << Describe(saved);
    for (const SavedEntity& e : saved)
        EXPECT_EQ(e.type, kSavedLine) << Describe(saved);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
