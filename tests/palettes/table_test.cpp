// Open palettes and their windows: opening and closing, the full table, the
// show and hide operations, turning a bar, flyout parents and the snapping
// of a dragged palette window.
#include <gtest/gtest.h>

#include "modeling/display/window/window_table.h"
#include "modeling/windows/wintablewin.h"
#include "tests/palettes/palette_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// Asks the window itself, whereas IsShown reads the palette's flag. The two differ during a
// temporary hide, so the tests check both.
bool Visible(const PopUpClass* p) {
    return IsWindowVisible(win_TableWindow(p->GetWindowId()));
}

using PaletteTable = PaletteTest;

TEST_F(PaletteTable, ATextListOpensAsOneColumnOfLines) {
    PopUpClass* list = OpenPalette(114, POPUP_VERTICAL, POPUP_STRS, 7);
    ASSERT_NE(list, nullptr);
    list->SetGridCounts(3, 3);  // whatever was set before, opening makes one column
    list->Close();
    // A closed palette carries window id 0. Looking up 0 must still find nothing, or the closed
    // palette would be taken for the owner of a window.
    ASSERT_EQ(list->GetWindowId(), 0);
    EXPECT_EQ(popup_FindByWindow(0), nullptr);
    ASSERT_EQ(list->Open(2), 1);
    int16_t width = 0, height = 0;
    win_GetWindowSize(list->GetWindowId(), &width, &height);
    // A text list has no border: the width is the line's 130 and the height 7 lines of 16, which
    // is 112. Opened at y = 200, its bottom is therefore 312.
    EXPECT_EQ(width, 130);
    EXPECT_EQ(height, 112);
    EXPECT_EQ(list->GetSelection(), 2);
    TableWindowRecord* record = nullptr;
    ASSERT_TRUE(win_FindWindow(list->GetWindowId(), &record));
    // The window record's kind holds the palette's orientation, not POPUP_STRS.
    EXPECT_EQ(record->kind, POPUP_VERTICAL);
    EXPECT_EQ(record->owner, list);
    EXPECT_EQ(record->left, 300);
    EXPECT_EQ(record->bottom, 312);
}

TEST_F(PaletteTable, AFullTableRefusesTheNextPaletteAndLeavesNoWindow) {
    // Slots are filled in order, so the palette with id 300 + i sits in slot i. That is why id 344
    // is expected in slot 44 further down.
    for (int16_t i = 0; i < POPUP_TABLE_SIZE; ++i)
        ASSERT_NE(OpenPalette(static_cast<int16_t>(300 + i), POPUP_VERTICAL, POPUP_PICTURES, 2), nullptr);
    // Counted before the attempt, because Open creates its window first and only then finds that
    // no slot is free.
    const int16_t windows = gWindows.count;
    // The table never takes over a refused palette, so popup_DeleteAll would not free it. The
    // unique_ptr keeps ownership in the test.
    auto extra = std::make_unique<PopUpClass>(POPUP_VERTICAL, POPUP_PICTURES, 0, 1, 50, 50);
    extra->SetButtonSize(0, 30, 24);
    extra->AddCustomItem(PopupCustomItem{});
    extra->SetMenuId(999);
    EXPECT_EQ(extra->Open(0), 0);
    ASSERT_EQ(windowServices_.messages.size(), 1u);
    EXPECT_EQ(windowServices_.messages[0], "1 Popup Array FULL! / Internal Error");
    EXPECT_EQ(gWindows.count, windows) << "the new window was closed again";
    EXPECT_EQ(extra->GetWindowId(), 0);
    EXPECT_FALSE(popup_FindById(999, nullptr));

    // The registered ones still answer by id and by window.
    PopUpClass* last = nullptr;
    int slot = -1;
    ASSERT_TRUE(popup_FindById(344, &last, &slot));
    EXPECT_EQ(slot, 44);
    // Passing -1 for both coordinates shows the palette without moving it.
    popup_ManageWindows(344, -1, -1, POPUP_OP_SHOW);
    EXPECT_TRUE(Visible(last));
    EXPECT_EQ(popup_FindByWindow(last->GetWindowId()), last);
}

TEST_F(PaletteTable, ATemporaryHideIsUndoneForExactlyTheShownPalettes) {
    PopUpClass* tools = OpenPalette(100, POPUP_VERTICAL, POPUP_PICTURES, 3, 0, 72);
    PopUpClass* shown = OpenPalette(120, POPUP_VERTICAL, POPUP_PICTURES, 3, 100, 72);
    PopUpClass* hidden = OpenPalette(130, POPUP_VERTICAL, POPUP_PICTURES, 3, 200, 72);
    popup_ManageWindows(100, -1, -1, POPUP_OP_SHOW);
    popup_ManageWindows(120, -1, -1, POPUP_OP_SHOW);
    tools->SetSelection(2);
    // The current tool is matched against palette ids. It equals the id of the first palette, so a
    // restore highlights item 2 there and leaves palette 120 plain.
    globals->CurrentTool = 100;

    // An id of -1 addresses all palettes at once.
    popup_ManageWindows(-1, -1, -1, POPUP_OP_TEMP_HIDE);
    EXPECT_FALSE(Visible(tools));
    EXPECT_FALSE(Visible(shown));
    EXPECT_TRUE(tools->IsShown()) << "a temporary hide keeps the shown flag";

    popup_ManageWindows(-1, -1, -1, POPUP_OP_RESTORE);
    EXPECT_TRUE(Visible(tools));
    EXPECT_TRUE(Visible(shown));
    // Restoring goes by the shown flag. This palette was opened but never shown, so it has no flag
    // and must not appear now.
    EXPECT_FALSE(Visible(hidden));
    EXPECT_TRUE(tools->IsHighlighted()) << "the current tool's item is highlighted again";
    EXPECT_FALSE(shown->IsHighlighted());

    // Operations by window, and a hide that clears the flag.
    popup_ManageWindows(shown->GetWindowId(), -1, -1, POPUP_OP_HIDE_WINDOW);
    // For the _WINDOW operations the first argument is a window id instead of a palette id.
    EXPECT_FALSE(Visible(shown));
    EXPECT_FALSE(shown->IsShown());
    popup_ManageWindows(hidden->GetWindowId(), -1, -1, POPUP_OP_SHOW_WINDOW);
    EXPECT_TRUE(Visible(hidden));
    EXPECT_TRUE(hidden->IsShown());
    // Unlike the temporary hide, this one clears the flags, so a later restore would have nothing
    // to bring back.
    popup_ManageWindows(-1, -1, -1, POPUP_OP_HIDE);
    EXPECT_FALSE(tools->IsShown());
    EXPECT_FALSE(hidden->IsShown());
    EXPECT_EQ(popup_ManageWindows(555, -1, -1, POPUP_OP_SHOW), 0) << "an unknown id does nothing";
}

TEST_F(PaletteTable, ClosingByIdReportsThroughTheCloseCallback) {
    PopUpClass* flyout = OpenPalette(8, POPUP_HORIZONTAL, POPUP_PICTURES, 4);
    int16_t seen = -1;
    // The callback receives the closing palette with its selection intact, so it sees 3. Its
    // return value is passed out by popup_ManageWindows, which is how 77 reaches the caller.
    flyout->closeCallback = [&](PopUpClass* p) {
        seen = p->GetSelection();
        return static_cast<int16_t>(77);
    };
    flyout->SetSelection(3);
    // Real coordinates move the palette from its opening place at (300, 200) before it is shown.
    popup_ManageWindows(8, 400, 300, POPUP_OP_SHOW);
    EXPECT_EQ(flyout->GetX(), 400);
    // Set by hand so that the check below proves that closing clears the highlight, not merely
    // that it was never on.
    flyout->SetHighlighted(true);
    EXPECT_EQ(popup_ManageWindows(8, -1, -1, POPUP_OP_CLOSE), 77);
    EXPECT_EQ(seen, 3);
    EXPECT_FALSE(flyout->IsShown());
    EXPECT_FALSE(flyout->IsHighlighted());
    EXPECT_FALSE(Visible(flyout));
}

TEST_F(PaletteTable, TurningABarKeepsItsSelectionInANewWindow) {
    PopUpClass* bar = OpenPalette(201, POPUP_HORIZONTAL, POPUP_PICTURES, 6);
    bar->SetSelection(4);
    TableWindowRecord* record = nullptr;
    ASSERT_TRUE(win_FindWindow(bar->GetWindowId(), &record));
    // Four different values make it possible to follow where each edge goes when the bar is
    // turned.
    record->collapseEdges = {1, 2, 3, 4};
    bar->SetOrientation(POPUP_VERTICAL);
    EXPECT_EQ(bar->GetOrientation(), POPUP_VERTICAL);
    EXPECT_EQ(bar->GetNumCols(), 1);
    EXPECT_EQ(bar->GetNumRows(), 6);
    EXPECT_EQ(bar->GetSelection(), 4);
    // Turning replaces the window, so the record has to be looked up again; the pointer from
    // before belongs to the old window.
    ASSERT_TRUE(win_FindWindow(bar->GetWindowId(), &record));
    EXPECT_EQ(record->kind, POPUP_VERTICAL);
    // The first edge takes the old fourth value, the second the old third, the third the old first
    // and the fourth the old second. Repeating that step would give {2, 1, 4, 3}, so turning back
    // has to apply the inverse, as the later check demands.
    EXPECT_EQ(record->collapseEdges, (std::array<int16_t, 4>{4, 3, 1, 2}));
    int16_t width = 0, height = 0;
    win_GetWindowSize(bar->GetWindowId(), &width, &height);
    // Picture palettes have 4 pixels on top of their buttons in each direction: 30 + 4 = 34 wide
    // and 6 * 24 + 4 = 148 high.
    EXPECT_EQ(width, 34);
    EXPECT_EQ(height, 6 * 24 + 4);
    bar->SetOrientation(POPUP_HORIZONTAL);
    ASSERT_TRUE(win_FindWindow(bar->GetWindowId(), &record));
    EXPECT_EQ(record->collapseEdges, (std::array<int16_t, 4>{1, 2, 3, 4})) << "and back";
    bar->SetOrientation(POPUP_FREE_GRID);
    EXPECT_EQ(bar->GetOrientation(), POPUP_HORIZONTAL) << "only 2 and 3 are accepted";
}

TEST_F(PaletteTable, FlyoutsHangUnderAnOpenParentsItem) {
    PopUpClass* tools = OpenPalette(100, POPUP_VERTICAL, POPUP_PICTURES, 13);
    // A palette on the stack is fine here because it is never opened: it does not enter the table,
    // and popup_DeleteAll will not try to delete it.
    PopUpClass dimen(POPUP_HORIZONTAL, POPUP_PICTURES, 0, 1, 0, 0);
    // The arguments are the parent's id, the item in the parent and the flyout's own id. The call
    // writes both ends of the link, which the next three checks confirm.
    dimen.SetParent(100, 8, 8);
    EXPECT_EQ(dimen.GetParentId(), 100);
    EXPECT_EQ(dimen.GetMenuId(), 8);
    EXPECT_EQ(tools->GetChildId(8), 8);

    // Capturing starts after the first, regular link, so the logged check can only come from the
    // second one on the same item.
    LogCapture log;
    PopUpClass second(POPUP_HORIZONTAL, POPUP_PICTURES, 0, 1, 0, 0);
    second.SetParent(100, 8, 42);
    EXPECT_TRUE(log.Contains("-1==parent->ChildId[i_parent_item_id]"));
    EXPECT_EQ(tools->GetChildId(8), 42) << "logged and still overwritten";
    // A palette that already has a parent got its id through SetParent, and setting it separately
    // is logged.
    second.SetMenuId(5);
    EXPECT_TRUE(log.Contains("-1==ParentId"));
}

TEST_F(PaletteTable, DraggedWindowsSnapToTheWorkAreaAndToOtherPalettes) {
    // The work area is 1280 x 1000: its right edge 1279, bottom 999.
    struct Case {
        int16_t x, y, width, height, wantX, wantY;
        const char* what;
    };
    // The work area attracts within 8 pixels, inclusive, on either side of an edge. A window 40
    // wide at 1231 ends 8 short of 1279 and moves to 1239, while at 1230 it is 9 short and stays.
    const Case alone[] = {
        {5, 300, 40, 50, 0, 300, "5 from the left edge"},
        {-8, 300, 40, 50, 0, 300, "8 beyond the left edge"},
        {9, 300, 40, 50, 9, 300, "9 from the left edge"},
        {1279 - 40 - 8, 300, 40, 50, 1239, 300, "8 short of the right edge"},
        {1279 - 40 - 9, 300, 40, 50, 1230, 300, "9 short of the right edge"},
        {500, 999 - 50 - 8, 40, 50, 500, 949, "8 short of the bottom"},
    };
    for (const Case& c : alone) {
        int16_t x = c.x, y = c.y;
        // The window id -1 stands for no existing window. No palette is open yet, so only the work
        // area can attract.
        popup_SnapWindow(-1, &x, &y, c.width, c.height);
        EXPECT_EQ(x, c.wantX) << c.what;
        EXPECT_EQ(y, c.wantY) << c.what;
    }

    PopUpClass* other = OpenPalette(120, POPUP_VERTICAL, POPUP_PICTURES, 3, 300, 200);
    popup_ManageWindows(120, -1, -1, POPUP_OP_SHOW);
    WinScreenRect r;
    win_GetScreenRect(other->GetWindowId(), &r);
    ASSERT_EQ(r.left, 300);
    // Between palettes the reach is shorter: 5 pixels snap and 6 do not. The window must also lie
    // alongside: the palette is only 3 * 24 + 4 = 76 high from y = 200, so at y = 600 nothing
    // happens.
    const Case beside[] = {
        {static_cast<int16_t>(r.right + 5), 210, 40, 50, r.right, 210, "5 right of its right edge"},
        {static_cast<int16_t>(r.right + 6), 210, 40, 50, static_cast<int16_t>(r.right + 6), 210,
         "6 right of it"},
        {static_cast<int16_t>(r.right + 5), 600, 40, 50, static_cast<int16_t>(r.right + 5), 600,
         "5 right but far below"},
        {310, static_cast<int16_t>(r.bottom + 3), 40, 50, 310, r.bottom, "3 below its bottom"},
    };
    for (const Case& c : beside) {
        int16_t x = c.x, y = c.y;
        popup_SnapWindow(-1, &x, &y, c.width, c.height);
        EXPECT_EQ(x, c.wantX) << c.what;
        EXPECT_EQ(y, c.wantY) << c.what;
    }
    // The moving window itself is no candidate.
    int16_t x = static_cast<int16_t>(r.right + 5), y = 210;
    // Passing the palette's own window id takes it out of the comparison. Otherwise a dragged
    // palette would be caught by its own old position, since the same 5 pixels snapped above.
    popup_SnapWindow(other->GetWindowId(), &x, &y, 40, 50);
    EXPECT_EQ(x, r.right + 5);
}

}  // namespace
}  // namespace torvex::test
