// The palette object without windows: grid sizes, item order, hit tests,
// the transposed colour order, names and keys, and the preconditions that are
// logged while the operation goes on.
#include <gtest/gtest.h>

#include <memory>

#include "modeling/palettes/popup.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// Palettes are built in memory and never opened, so the tests check pure arithmetic and stored
// state. Items are added after the cell size and grid counts are set, and the derived column or
// row count, the size, item positions and hit tests then follow from the number of items. Whether
// a grid has more rows than columns decides its item order, which positions, hit tests and
// transposed indexes all depend on. The last tests turn to names, cleared items and bad arguments,
// where a LogCapture made beforehand collects the text of the failed conditions.
PopupCustomItem Picture(int picture) {
    return PopupCustomItem{picture, "name", "tip", "key"};
}

// A picture palette of `count` items in a grid of the given counts (-1 derived).
std::unique_ptr<PopUpClass> Grid(int count, int16_t columns, int16_t rows) {
    // A free grid is used because bars shift their hit test by one pixel. SetGridCounts follows
    // SetGrid and settles the shape; a count of -1 is worked out from the number of items.
    auto p = std::make_unique<PopUpClass>(POPUP_FREE_GRID, POPUP_PICTURES, 0, 1, 0, 0);
    p->SetGrid(1, 1, 30, 24);
    p->SetGridCounts(columns, rows);
    for (int i = 0; i < count; ++i)
        p->AddCustomItem(Picture(100 + i));
    return p;
}

TEST(PaletteGeometry, SizesOfBarsGridsAndCustomPalettes) {
    PopUpClass bar(POPUP_HORIZONTAL, POPUP_PICTURES, 0, 1, 0, 0);
    bar.SetButtonSize(1, 30, 24);
    for (int i = 0; i < 7; ++i)
        bar.AddCustomItem(Picture(i + 2));
    EXPECT_EQ(bar.GetNumCols(), 7);
    EXPECT_EQ(bar.GetNumRows(), 1);
    // Seven buttons of 30 make 210, and picture palettes add 4 for padding, giving 214; the height
    // is 24 + 4 = 28.
    EXPECT_EQ(bar.GetWidth(), 214);
    EXPECT_EQ(bar.GetHeight(), 28);

    // The Tools column: 13 buttons of 24 pixels in a skinned palette.
    PopUpClass column(POPUP_VERTICAL, POPUP_SKINNED, 3, 1, 0, 72);
    column.SetButtonSize(0, 30, 24);
    for (int i = 0; i < 13; ++i)
        column.AddCustomItem(Picture(i + 2));
    // 13 x 24 + 4 = 316, so a skinned palette gets the same padding as a picture palette.
    EXPECT_EQ(column.GetHeight(), 316);
    EXPECT_EQ(column.GetWidth(), 34);

    // A custom palette adds its margins and no padding: 5 items in 2 columns.
    PopUpClass custom(POPUP_FREE_GRID, POPUP_CUSTOM, 3, 0, 200, 100);
    custom.SetGrid(2, 1, 30, 24);
    custom.SetGridCounts(2, -1);
    custom.topMargin = 3;
    custom.bottomMargin = 5;
    custom.leftMargin = 2;
    custom.rightMargin = 1;
    for (int i = 0; i < 5; ++i)
        custom.AddBlankItem();
    // Five items in two columns need three rows: 3 x 24 = 72 plus margins 3 and 5 is 80. The width
    // is 2 x 30 plus margins 2 and 1, or 63.
    EXPECT_EQ(custom.GetHeight(), 80);
    EXPECT_EQ(custom.GetWidth(), 63);
    int16_t x = 0, y = 0;
    custom.GetItemPos(3, &x, &y);
    EXPECT_EQ(x, 32) << "column 1 (2 columns, 3 rows: column by column) after the left margin";
    EXPECT_EQ(y, 3) << "row 0 after the top margin";

    // A text list adds nothing.
    PopUpClass list(POPUP_VERTICAL, POPUP_STRS, 3, 1, 100, 100);
    list.SetButtonSize(0, 130, 16);
    list.AddStringItem(PopupStringItem{"Line", 0.0, "", "", ""});
    EXPECT_EQ(list.GetWidth(), 130);
    EXPECT_EQ(list.GetHeight(), 16);
}

TEST(PaletteGeometry, TallGridsFillColumnByColumnAndWideOnesRowByRow) {
    // Ten items in four rows need three columns, the last of them holding only items 8 and 9.
    const auto tall = Grid(10, -1, 4);
    ASSERT_EQ(tall->GetNumCols(), 3);
    ASSERT_EQ(tall->GetNumRows(), 4);
    struct Case {
        int16_t item, column, row;
    };
    // In a tall grid the column is item / 4 and the row item % 4, so item 9 lands in column 2, row
    // 1.
    for (const Case c : {Case{0, 0, 0}, Case{3, 0, 3}, Case{4, 1, 0}, Case{5, 1, 1}, Case{9, 2, 1}}) {
        int16_t x = -1, y = -1;
        tall->GetItemPos(c.item, &x, &y);
        EXPECT_EQ(x, c.column * 30) << "item " << c.item;
        EXPECT_EQ(y, c.row * 24) << "item " << c.item;
    }
    const auto wide = Grid(10, 5, -1);
    ASSERT_EQ(wide->GetNumRows(), 2);
    int16_t x = -1, y = -1;
    // In a wide grid the division is by the 5 columns: item 7 is in row 1, column 2.
    wide->GetItemPos(7, &x, &y);
    EXPECT_EQ(x, 2 * 30);
    EXPECT_EQ(y, 1 * 24);
}

TEST(PaletteGeometry, HitTestFindsItemsEmptyCellsAndPointsBeyond) {
    auto tall = Grid(10, -1, 4);  // free grid: no one-pixel shift
    // A selection of 6 differs from every item hit below and from -1, so the cases that fall back
    // to the selection can be told apart.
    tall->SetSelection(6);
    struct Case {
        int16_t x, y, item;
        const char* what;
    };
    // The padded size is 3 x 30 + 4 = 94 by 4 x 24 + 4 = 100. Points past the right or bottom edge
    // answer with the selection, while a point left of the grid answers -1. An empty cell has an
    // index past the last item: (65, 55) is column 2, row 2, index 10 of 10 items.
    const Case cases[] = {
        {5, 5, 0, "first cell"},
        {35, 30, 5, "column 1, row 1"},
        {65, 30, 9, "last item"},
        {65, 55, -1, "empty cell of the last column"},
        {65, 80, -1, "empty cell in the padding row"},
        {95, 10, 6, "right of the padded width: the selection"},
        {10, 101, 6, "below the padded height: the selection"},
        {-40, 5, -1, "left of the grid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tall->HitTest(c.x, c.y), c.item) << c.what;

    // A vertical bar measures from one pixel down, a horizontal bar from one pixel right.
    PopUpClass column(POPUP_VERTICAL, POPUP_PICTURES, 0, 1, 0, 0);
    column.SetButtonSize(0, 30, 24);
    for (int i = 0; i < 3; ++i)
        column.AddCustomItem(Picture(i + 2));
    // One pixel is taken off y before dividing: 24 - 1 = 23 is still cell 0, and 25 - 1 = 24
    // starts cell 1.
    EXPECT_EQ(column.HitTest(5, 24), 0);
    EXPECT_EQ(column.HitTest(5, 25), 1);
    PopUpClass row(POPUP_HORIZONTAL, POPUP_PICTURES, 0, 1, 0, 0);
    row.SetButtonSize(1, 30, 24);
    for (int i = 0; i < 3; ++i)
        row.AddCustomItem(Picture(i + 2));
    // The same shift applied to x: 30 gives 29, in cell 0, and 31 gives 30, in cell 1.
    EXPECT_EQ(row.HitTest(30, 5), 0);
    EXPECT_EQ(row.HitTest(31, 5), 1);
}

TEST(PaletteGeometry, TransposedOrderRoundTripsInEveryShape) {
    const auto wide = Grid(10, 5, 2);
    // Item 7 is in row 1, column 2 of the 5 x 2 grid; counted column by column that is 2 x 2 + 1 =
    // 5.
    EXPECT_EQ(wide->TransposeIndex(7), 5);
    EXPECT_EQ(wide->UntransposeIndex(5), 7);
    int16_t out = -1;
    // This overload returns 1 and writes the index through the pointer. A null pointer gives 0 and
    // a log entry, as checked below.
    EXPECT_EQ(wide->TransposeIndex(7, &out), 1);
    EXPECT_EQ(out, 5);
    for (int16_t i = 0; i < 10; ++i)
        EXPECT_EQ(wide->UntransposeIndex(wide->TransposeIndex(i)), i) << "wide " << i;
    // The grids are full, so each index has a cell in both orders.
    const auto tall = Grid(12, 3, 4);
    const auto square = Grid(9, 3, 3);
    for (int16_t i = 0; i < 12; ++i)
        EXPECT_EQ(tall->UntransposeIndex(tall->TransposeIndex(i)), i) << "tall " << i;
    for (int16_t i = 0; i < 9; ++i)
        EXPECT_EQ(square->TransposeIndex(i), i);

    LogCapture log;
    EXPECT_EQ(wide->TransposeIndex(7, nullptr), 0);
    EXPECT_TRUE(log.Contains("0!=newItem"));
}

TEST(PaletteGeometry, NamesKeysAndClearedItems) {
    PopUpClass p(POPUP_HORIZONTAL, POPUP_PICTURES, 0, 1, 0, 0);
    p.SetName("Dimen:");
    EXPECT_EQ(p.GetTitle(), "Dimen:");
    EXPECT_EQ(p.GetKey(), "Dimen:");
    p.SetName("Dimensions");
    // The first name sets both title and key; later ones change the title alone, so lookups by key
    // survive a renaming.
    EXPECT_EQ(p.GetTitle(), "Dimensions");
    EXPECT_EQ(p.GetKey(), "Dimen:") << "a later name leaves the key";

    p.SetButtonSize(1, 30, 24);
    p.AddCustomItem(PopupCustomItem{400, "Line", "Draws lines", "Line"});
    // Set so that the new item 0 below would show a leftover flyout if clearing kept it.
    p.SetFlyout(0, 3);
    p.SetSelection(0);
    p.ClearItems();
    EXPECT_EQ(p.GetNumItems(), 0);
    EXPECT_EQ(p.GetSelection(), -1);
    // Null strings are read back as empty ones, and the unset flyout and child id as -1.
    p.AddCustomItem(PopupCustomItem{401, nullptr, nullptr, nullptr});
    EXPECT_EQ(p.GetCommandKey(0), "");
    EXPECT_EQ(p.GetDisplayName(0), "");
    EXPECT_EQ(p.GetFlyout(0), -1);
    EXPECT_EQ(p.GetChildId(0), -1);
    EXPECT_EQ(p.GetPicture(0), 401);
    EXPECT_EQ(p.GetValue(0), 0.0);
}

TEST(PaletteGeometry, BrokenPreconditionsAreLoggedAndTheOperationGoesOn) {
    // Made before the first bad call; it keeps collecting, so each check looks for the text of a
    // different condition.
    LogCapture log;
    PopUpClass pictures(POPUP_HORIZONTAL, POPUP_PICTURES, 0, 1, 0, 0);
    pictures.SetButtonSize(1, 0, 24);
    EXPECT_TRUE(log.Contains("i_bw > 0"));
    pictures.AddStringItem(PopupStringItem{"Line", 1.0, "", "", ""});
    EXPECT_TRUE(log.Contains("kind == POPUP_STRS"));
    EXPECT_EQ(pictures.GetNumItems(), 1) << "the add still appends";
    // The line kind takes the place of a picture number, even in a palette of the wrong kind.
    EXPECT_EQ(pictures.GetPicture(0), POPUP_LINE_PLAIN);

    PopUpClass list(POPUP_VERTICAL, POPUP_STRS, 0, 1, 0, 0);
    list.AddCustomItem(Picture(5));
    EXPECT_TRUE(log.Contains("kind != POPUP_STRS"));
    list.AddBlankItem();
    EXPECT_TRUE(log.Contains("kind == POPUP_CUSTOM"));

    // Item accessors beyond the count read and write nothing.
    EXPECT_EQ(list.GetTooltip(7), "");
    list.SetValue(7, 3.0);
    list.SetFlyout(9, 2);
    EXPECT_TRUE(log.Contains("i_id<GetNumItems()"));
    EXPECT_TRUE(log.Contains("i_item<GetNumItems()"));
    // The custom and the blank item were both appended despite their log entries, and the writes
    // to 7 and 9 did not lengthen the list.
    EXPECT_EQ(list.GetNumItems(), 2);

    // -1 is the valid value for no selection, so -2 is the first one refused.
    list.SetSelection(-2);
    EXPECT_TRUE(log.Contains("(i_sel >= 0)||(i_sel == -1)"));
    list.SetMenuId(-1);
    EXPECT_TRUE(log.Contains("-1!=i_MenuId"));

    // A parent that is not open leaves the palette without a parent.
    PopUpClass flyout(POPUP_HORIZONTAL, POPUP_PICTURES, 0, 1, 0, 0);
    flyout.SetParent(100, 8, 8);
    EXPECT_TRUE(log.Contains("0!=parent"));
    EXPECT_EQ(flyout.GetParentId(), -1);
    EXPECT_EQ(flyout.GetMenuId(), 0);
}

TEST(PaletteGeometry, APaletteWithoutGridHasNoCellsAndHitsNothing) {
    PopUpClass bare(POPUP_FREE_GRID, POPUP_PICTURES, 0, 1, 0, 0);
    // With no cells only the padding of 4 is left.
    EXPECT_EQ(bare.GetWidth(), 4);
    EXPECT_EQ(bare.GetHeight(), 4);
    EXPECT_EQ(bare.HitTest(2, 2), -1);
    // Without rows or columns there is nothing to reorder, and the index comes back unchanged.
    EXPECT_EQ(bare.TransposeIndex(3), 3);
}

}  // namespace
}  // namespace torvex::test
