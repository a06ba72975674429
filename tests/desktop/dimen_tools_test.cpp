// The dimension tools on the desktop, as a user meets them: the Tools
// palette's Dimension button torn off into the "Dimen:" palette, whose
// fourteen buttons show their pictures; a horizontal dimension between two
// real clicks and a third that places it, seen on the screen with ink at both arrowheads and at its text;
// a circle and two lines drawn with the Tools palette, a radius put on the
// circle and an angle between the lines the same way; Edit > Undo by real
// clicks takes the angle away; the document saved and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/desktop/dimen_desktop.h"
#include "tests/desktop/saved_document.h"

namespace torvex::desktop {
namespace {

constexpr size_t kLineButton = 1;
constexpr size_t kCircleButton = 3;
constexpr size_t kEditMenu = 1;
constexpr size_t kHorizontal = 1;
constexpr size_t kRadialIn = 5;
constexpr size_t kAngular = 9;
constexpr int kSavedDimension = 33;

class DesktopDimen : public DimenDesktopTest {};

TEST_F(DesktopDimen, DimensionsByRealClicksShowTheirArrowsAndTextAndUndoTakesTheLast) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    WindowInfo palette;
    ASSERT_TRUE(TearOffDimenPalette(&palette)) << "the Dimension button opened no \"Dimen:\" palette";
    QImage picture;
    std::vector<Rect> cells = ButtonsOf(&palette, &picture);
    KeepPicture(picture, "dimen-palette.png");
    // The running tool's button shows pressed and may fall out of the cells.
    ASSERT_GE(cells.size(), kDimenItems - 1) << "Smart Dimension to GDT Callout";
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_TRUE(CellHasPicture(picture, cells[i])) << "button " << i << " shows no picture";
    ASSERT_EQ(cells.size(), kDimenItems);

    const WindowInfo frame = Frame();
    const int cx = frame.rect.CentreX() - 100;
    const int cy = frame.rect.CentreY() + 80;

    // A horizontal dimension between two clicks.
    ClickTool(palette, cells[kHorizontal]);
    const QImage empty = Away();
    const int x0 = cx - 300, x1 = cx - 60, y = cy + 100;
    ClickAt(x0, y);
    ClickAt(x1, y, 1200);
    // The third click places it: its line runs 60 pixels above the points.
    desktop_->Move((x0 + x1) / 2 + 10, y - 50);
    desktop_->Settle(300);
    ClickAt((x0 + x1) / 2, y - 60, 1200);
    const QImage horizontal = Away();
    KeepPicture(horizontal, "dimen-horizontal.png");
    const Rect drawn = ChangedBox(empty, horizontal, Rect{x0 - 60, y - 200, x1 - x0 + 120, 260});
    ASSERT_FALSE(drawn.Empty()) << "the dimension does not show";
    EXPECT_NEAR(drawn.w, x1 - x0, 60) << "not as wide as the two points";
    // The dimension line's band: arrowheads at both ends are thicker than
    // the line between them, and the text stands over the middle.
    const int top = drawn.y, bottom = drawn.y + drawn.h - 1;
    const int left = drawn.x, right = drawn.x + drawn.w - 1;
    EXPECT_GT(Changed(empty, horizontal, left, top, left + 14, bottom), 20) << "no arrowhead at the left";
    EXPECT_GT(Changed(empty, horizontal, right - 14, top, right, bottom), 20) << "no arrowhead at the right";
    const int middle = (left + right) / 2;
    EXPECT_GT(Changed(empty, horizontal, middle - 30, top, middle + 30, bottom), 30)
        << "no text in the middle";

    // A circle and two lines drawn with the Tools palette.
    ClickToolsButton(kCircleButton);
    const int ccx = cx + 150, ccy = cy - 120, r = 60;
    ClickAt(ccx, ccy);
    ClickAt(ccx + r, ccy, 1000);
    ClickToolsButton(kLineButton);
    const int lx = cx + 180, ly = cy + 150;
    ClickAt(lx - 150, ly);
    ClickAt(lx + 150, ly, 800);
    ClickAt(lx, ly - 150);
    ClickAt(lx, ly + 100, 800);
    desktop_->Key("Escape");
    desktop_->Settle(800);
    const QImage drawing = Away();

    // A radius on the circle: the click on its rim, off its key points.
    ASSERT_TRUE(desktop_->FindWindow("Dimension", false, &palette));
    ClickTool(palette, cells[kRadialIn]);
    ClickAt(ccx + static_cast<int>(r * 0.8), ccy - static_cast<int>(r * 0.6), 1200);
    const QImage radius = Away();
    KeepPicture(radius, "dimen-radius.png");
    EXPECT_GT(Changed(drawing, radius, ccx - r - 80, ccy - r - 80, ccx + r + 80, ccy + r + 80), 40)
        << "the radius does not show";

    // An angle between the two lines.
    ClickTool(palette, cells[kAngular]);
    ClickAt(lx + 90, ly);
    ClickAt(lx, ly - 90, 1500);
    // The third click places it in the quadrant of the two picks.
    desktop_->Move(lx + 50, ly - 50);
    desktop_->Settle(300);
    ClickAt(lx + 60, ly - 60, 1500);
    const QImage angle = Away();
    KeepPicture(angle, "dimen-angle.png");
    const int angleInk = Changed(radius, angle, lx - 10, ly - 160, lx + 160, ly + 10);
    EXPECT_GT(angleInk, 40) << "the angle does not show";

    const std::string path = Scratch() + "/dimensions.tx";
    ASSERT_TRUE(SaveAs(path)) << "File > Save As saved nothing";
    std::string error;
    std::vector<SavedEntity> saved;
    ASSERT_TRUE(ReadSavedDocument(path, Scratch() + "/reader", &saved, &error)) << error;
    std::string kinds;
    for (const SavedEntity& e : saved)
        if (e.type == kSavedDimension)
            kinds += static_cast<char>(e.subType);
    EXPECT_EQ(kinds, "M\\S") << Describe(saved);

    // Edit > Undo: the angle goes, the rest stays.
    const WindowInfo edit = OpenMenu(kEditMenu);
    ASSERT_NE(edit.id, XCB_WINDOW_NONE) << "the Edit menu did not open";
    const std::vector<MenuRow> rows = RowsOf(edit);
    ASSERT_FALSE(rows.empty());
    desktop_->Click(rows[0].rect.x + 40, rows[0].rect.CentreY());
    desktop_->Settle(1500);
    const QImage undone = Away();
    KeepPicture(undone, "dimen-undone.png");
    EXPECT_LT(Changed(radius, undone, lx - 10, ly - 160, lx + 160, ly + 10), angleInk / 4)
        << "the angle is still shown";
    const std::string after = Scratch() + "/undone.tx";
    ASSERT_TRUE(SaveAs(after));
    ASSERT_TRUE(ReadSavedDocument(after, Scratch() + "/reader", &saved, &error)) << error;
    kinds.clear();
    for (const SavedEntity& e : saved)
        if (e.type == kSavedDimension)
            kinds += static_cast<char>(e.subType);
    EXPECT_EQ(kinds, "M\\") << Describe(saved);
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
