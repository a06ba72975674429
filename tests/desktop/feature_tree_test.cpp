// The Feature Tree on the desktop, as a user meets it: a drilled plate opened,
// shaded and selected, Window > Design Explorer clicked, the Feature Tree tab in
// front. A click on the hole's row draws the hole highlighted (the drawing
// probed against its picture with nothing selected); a click on the plate's
// row, which made no faces of the result, draws it plain again; a double
// click on the hole's label opens the Edit Object window.
#include <gtest/gtest.h>

#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

// Window > Design Explorer (item 16), separators left out.
constexpr size_t kExplorerRow = 13;
constexpr size_t kEditMenu = 1;
constexpr size_t kSelectAllRow = 6;
// The tree in the window's client area: the first row's top and the row
// pitch; a point on the labels of the rows one level down.
constexpr int kTreeTop = 33;
constexpr int kRowPitch = 22;
constexpr int kLabelX = 80;
// The rows: the plate standing for the chain's holder, the hole below it.
constexpr int kPlateRow = 0, kHoleRow = 1;

class DesktopFeatureTree : public DesktopTest {
  protected:
    bool Shown(const std::string& name, WindowInfo* window) {
        return desktop_->FindWindow(name, false, window);
    }
    static int RowY(const WindowInfo& w, int row) {
        return w.rect.y + kTreeTop + row * kRowPitch + kRowPitch / 2;
    }
};

TEST_F(DesktopFeatureTree, ClickingTheHolesRowHighlightsItAndADoubleClickOpensEditObject) {
    ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene("drilledblock", "drilled.tx"));
    // Selected solids show their highlight in the shaded modes.
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    const WindowInfo frame = Frame();
    const Rect drawing{frame.rect.x + frame.rect.w / 4, frame.rect.y + frame.rect.h / 4, frame.rect.w / 2,
                       frame.rect.h / 2};
    const QImage plain = desktop_->Capture(drawing);
    KeepPicture(plain, "feature-tree-plain.png");

    ASSERT_TRUE(ChooseMenuRow(kEditMenu, kSelectAllRow)) << "no enabled Select All row";
    desktop_->Settle(1000);
    ASSERT_TRUE(ChooseMenuRow(kWindowMenu, kExplorerRow)) << "no enabled Design Explorer row";
    WindowInfo window;
    ASSERT_TRUE(WaitUntil([&] { return Shown("Design Explorer", &window); }, 10000)) << "no window";
    desktop_->Settle(1500);
    // The first tab is the Feature Tree.
    desktop_->Click(window.rect.x + 30, window.rect.y + 14);
    desktop_->Settle(1500);
    KeepPicture(desktop_->Capture(), "feature-tree-open.png");

    desktop_->Click(window.rect.x + kLabelX, RowY(window, kHoleRow));
    desktop_->Settle(2000);
    const QImage hole = desktop_->Capture(drawing);
    KeepPicture(desktop_->Capture(), "feature-tree-hole.png");
    EXPECT_GT(DifferingPixels(plain, hole), 200) << "the hole is not drawn highlighted";

    desktop_->Click(window.rect.x + kLabelX - 20, RowY(window, kPlateRow));
    desktop_->Settle(2000);
    const QImage plate = desktop_->Capture(drawing);
    KeepPicture(plate, "feature-tree-plate.png");
    EXPECT_LT(DifferingPixels(plain, plate), DifferingPixels(plain, hole) / 4)
        << "the plate's row left the hole highlighted";

    WindowInfo edit;
    ASSERT_FALSE(Shown("Edit Object", &edit));
    desktop_->MultiClick(window.rect.x + kLabelX, RowY(window, kHoleRow), 2);
    EXPECT_TRUE(WaitUntil([&] { return Shown("Edit Object", &edit); }, 10000))
        << "a double click on the hole's label opened no Edit Object window";
    desktop_->Settle(1000);
    KeepPicture(desktop_->Capture(), "feature-tree-edit-object.png");
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
