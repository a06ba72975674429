// The Feature Tree's history commands on the desktop, as a user meets them: a
// drilled plate with a rounded edge opened, shaded and selected, Window >
// Design Explorer clicked. A right click on the round's row and Suppress
// Feature take the round's faces away from the drawing (probed against the
// picture before, the solid unselected), Ctrl+Z brings them back; Move
// Feature on the hole's row with a click on the row of the chain's first
// solid, which the hole follows already, shows the refusal and leaves the
// drawing as it was; moving the hole after the round by a click on the
// round's row changes the order the tree shows, not the plate. Move Hole on
// the hole's row and a click on the plate's middle take the three holes away
// to one there (the picture changes), and Ctrl+Z brings them back.
#include <gtest/gtest.h>

#include <string>

#include "tests/desktop/desktop_fixture.h"

namespace torvex::desktop {
namespace {

constexpr size_t kExplorerRow = 13;
constexpr size_t kEditMenu = 1;
constexpr size_t kSelectAllRow = 6;
constexpr int kTreeTop = 33;
constexpr int kRowPitch = 22;
constexpr int kLabelX = 80;
// The rows: the chain's result, then its features newest first.
constexpr int kTopRow = 0, kRoundRow = 1, kHoleRow = 2;
// The popup's rows without separators: Open, Rename, Edit Object, Suppress
// Feature, Move Feature, Delete Feature, Regenerate.
constexpr size_t kSuppressRow = 3, kMoveRow = 4;
// The hole's popup goes on with Move Hole after Delete Feature.
constexpr size_t kMoveHoleRow = 6;

class DesktopFeatureCommands : public DesktopTest {
  protected:
    bool Shown(const std::string& name, WindowInfo* window) {
        return desktop_->FindWindow(name, false, window);
    }
    static int RowY(const WindowInfo& w, int row) {
        return w.rect.y + kTreeTop + row * kRowPitch + kRowPitch / 2;
    }
    // A click left of the plate clears the selection, so that a picture
    // shows the solid unselected.
    void Deselect() {
        const WindowInfo frame = Frame();
        desktop_->Click(frame.rect.x + frame.rect.w / 10, frame.rect.y + frame.rect.h / 2);
        desktop_->Settle(2000);
    }
    // Edit > Select All, and `settle` ms for the program.
    void SelectAll(int settle) {
        ASSERT_TRUE(ChooseMenuRow(kEditMenu, kSelectAllRow)) << "no enabled Select All row";
        desktop_->Settle(settle);
    }
    // Everything selected, then Window > Design Explorer: its window, once
    // it shows, activated by a click on its top left.
    void SelectAllAndOpenExplorer(WindowInfo* explorer) {
        ASSERT_NO_FATAL_FAILURE(SelectAll(1000));
        ASSERT_TRUE(ChooseMenuRow(kWindowMenu, kExplorerRow)) << "no enabled Design Explorer row";
        ASSERT_TRUE(WaitUntil([&] { return Shown("Design Explorer", explorer); }, 10000)) << "no window";
        desktop_->Settle(1500);
        desktop_->Click(explorer->rect.x + 30, explorer->rect.y + 14);
        desktop_->Settle(1500);
    }
    // A right click on a row and a click on one entry of the menu it opens.
    bool ChooseFromRow(const WindowInfo& explorer, int row, size_t entry) {
        const WindowInfo menu = RightClickMenu(explorer.rect.x + kLabelX, RowY(explorer, row));
        if (menu.id == XCB_WINDOW_NONE)
            return false;
        const std::vector<MenuRow> rows = RowsOf(menu);
        if (rows.size() <= entry || !rows[entry].enabled) {
            CloseMenus();
            return false;
        }
        desktop_->Click(rows[entry].rect.x + 40, rows[entry].rect.CentreY());
        return true;
    }
};

TEST_F(DesktopFeatureCommands, SuppressTakesTheRoundAwayUndoBringsItBackAndARefusedMoveChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene("blendedblock", "rounded.tx"));
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    const WindowInfo frame = Frame();
    // The plate's lower half, where the round along its edge shows from the top.
    const Rect drawing{frame.rect.x + frame.rect.w / 4, frame.rect.y + frame.rect.h / 2, frame.rect.w / 2,
                       frame.rect.h * 2 / 5};
    Deselect();
    const QImage rounded = desktop_->Capture(drawing);
    KeepPicture(desktop_->Capture(), "feature-commands-rounded.png");

    WindowInfo explorer;
    ASSERT_NO_FATAL_FAILURE(SelectAllAndOpenExplorer(&explorer));
    ASSERT_TRUE(ChooseFromRow(explorer, kRoundRow, kSuppressRow)) << "no Suppress Feature entry";
    desktop_->Settle(3000);
    KeepPicture(desktop_->Capture(), "feature-commands-suppressed-tree.png");
    Deselect();
    const QImage suppressed = desktop_->Capture(drawing);
    KeepPicture(desktop_->Capture(), "feature-commands-suppressed.png");
    EXPECT_GT(DifferingPixels(rounded, suppressed), 2000) << "the round's faces are still drawn";

    desktop_->Key("ctrl+z");
    desktop_->Settle(3000);
    Deselect();
    const QImage undone = desktop_->Capture(drawing);
    KeepPicture(desktop_->Capture(), "feature-commands-undone.png");
    EXPECT_LT(DifferingPixels(rounded, undone), DifferingPixels(rounded, suppressed) / 4)
        << "Ctrl+Z did not bring the round back";

    // The hole is to follow the chain's first solid, which it follows
    // already: the move is refused with its message.
    ASSERT_NO_FATAL_FAILURE(SelectAll(2000));
    ASSERT_TRUE(ChooseFromRow(explorer, kHoleRow, kMoveRow)) << "no Move Feature entry";
    desktop_->Settle(1500);
    desktop_->Click(explorer.rect.x + kLabelX - 20, RowY(explorer, kTopRow));
    WindowInfo box;
    EXPECT_TRUE(WaitUntil([&] { return Shown("Regeneration Error", &box); }, 10000)) << "no refusal shown";
    KeepPicture(desktop_->Capture(), "feature-commands-refused.png");
    desktop_->Key("Return");
    desktop_->Settle(2000);
    Deselect();
    KeepPicture(desktop_->Capture(), "feature-commands-after-refusal.png");
    EXPECT_LT(DifferingPixels(rounded, desktop_->Capture(drawing)), DifferingPixels(rounded, suppressed) / 4)
        << "the refused move changed the drawing";

    // The hole moved after the round by a click on the round's row: the tree
    // shows the new order, the drawing the same plate.
    ASSERT_NO_FATAL_FAILURE(SelectAll(2000));
    const Rect tree{explorer.rect.x, explorer.rect.y + kTreeTop, explorer.rect.w, 6 * kRowPitch};
    const QImage orderBefore = desktop_->Capture(tree);
    ASSERT_TRUE(ChooseFromRow(explorer, kHoleRow, kMoveRow)) << "no Move Feature entry";
    desktop_->Settle(1500);
    desktop_->Click(explorer.rect.x + kLabelX, RowY(explorer, kRoundRow));
    desktop_->Settle(4000);
    ASSERT_NO_FATAL_FAILURE(SelectAll(2000));
    KeepPicture(desktop_->Capture(), "feature-commands-moved.png");
    EXPECT_GT(DifferingPixels(orderBefore, desktop_->Capture(tree)), 100) << "the tree shows the old order";
    EXPECT_FALSE(Shown("Regeneration Error", &box)) << "the move was refused";
    Deselect();
    EXPECT_LT(DifferingPixels(rounded, desktop_->Capture(drawing)), DifferingPixels(rounded, suppressed) / 4)
        << "the moved hole changed what the plate looks like";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

TEST_F(DesktopFeatureCommands, MoveHoleTakesTheHolesToTheClickedPointAndUndoBringsThemBack) {
    ASSERT_NO_FATAL_FAILURE(StartWithWrittenScene("blendedblock", "drilled.tx"));
    ASSERT_NO_FATAL_FAILURE(ShowShaded());
    const WindowInfo frame = Frame();
    const Rect drawing{frame.rect.x + frame.rect.w / 4, frame.rect.y + frame.rect.h / 4, frame.rect.w / 2,
                       frame.rect.h * 3 / 5};
    Deselect();
    const QImage drilled = desktop_->Capture(drawing);

    WindowInfo explorer;
    ASSERT_NO_FATAL_FAILURE(SelectAllAndOpenExplorer(&explorer));
    ASSERT_TRUE(ChooseFromRow(explorer, kHoleRow, kMoveHoleRow)) << "no Move Hole entry";
    desktop_->Settle(1500);
    // The plate's middle, two units from the nearest hole. The click meets
    // the top and the bottom face: the chooser asks, and its first row, the
    // face nearest the eye, is taken.
    desktop_->Click(frame.rect.x + frame.rect.w / 2, frame.rect.y + frame.rect.h / 2);
    desktop_->Settle(1500);
    WindowInfo chooser;
    ASSERT_TRUE(WaitForChooser(&chooser, 5000)) << "no chooser for the two faces under the click";
    const std::vector<std::pair<int, int>> faces = ChooserRows(desktop_->Capture(chooser.rect));
    ASSERT_FALSE(faces.empty()) << "the chooser shows no row";
    ASSERT_TRUE(ChooseRow(chooser, faces.front())) << "the chooser stayed after its row was clicked";
    desktop_->Settle(4000);
    WindowInfo box;
    EXPECT_FALSE(Shown("Regeneration Error", &box)) << "the move failed";
    Deselect();
    const QImage moved = desktop_->Capture(drawing);
    KeepPicture(desktop_->Capture(), "feature-commands-hole-moved.png");
    EXPECT_GT(DifferingPixels(drilled, moved), 500) << "the holes are where they were";

    desktop_->Key("ctrl+z");
    desktop_->Settle(3000);
    Deselect();
    const QImage undone = desktop_->Capture(drawing);
    KeepPicture(desktop_->Capture(), "feature-commands-hole-undone.png");
    EXPECT_LT(DifferingPixels(drilled, undone), DifferingPixels(drilled, moved) / 4)
        << "Ctrl+Z did not bring the holes back";
    for (const std::string& fault : WindowFaults())
        ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace torvex::desktop
