// The Work-plane menu, and the Pen menu with its value sub-menus.
#include "modeling/menus/menu_bars.h"
#include "modeling/menus/menu_rows.h"

using namespace menu_rows;

namespace {
// Builds the Work-plane menu and the Pen menu, the latter largely from builders that each return
// one value sub-menu. Sub-menus are added in the same pass as the plain rows, so the order of the
// calls is the order on screen. Several value lists come from shared row helpers, given a menu
// number and the numbers of their texts.
constexpr uint8_t kCtrl = KEL_MENU_CONTROL;
constexpr int16_t kPenStyleMenu = 187;
constexpr int16_t kPenColorMenu = 188;
constexpr int16_t kPenWeightMenu = 189;
constexpr int16_t kPatternMenu = 190;
constexpr int16_t kArrowMenu = 191;
constexpr int16_t kFillPatternMenu = 147;
constexpr int16_t kFillColorMenu = 192;
}  // namespace

kelMenu* menu_BuildWorkPlaneMenu() {
    const int16_t m = MENUID_WORKPLANE;
    kelMenu* menu = NewMenu(m, 1771);
    Item(menu, m, 1, 4547);
    Items(menu, m, 2, 9, 1772);
    Separator(menu);
    Item(menu, m, 11, 4548);
    // The lists of work planes, filled by the work-plane tools.
    Sub(menu, NewMenu(12, 4549));
    // Menu numbers 12 to 14 equal the places these three lists take, after row 11 and before the
    // separator at 15.
    Sub(menu, NewMenu(13, 4550));
    Sub(menu, NewMenu(14, 4665));
    Separator(menu);
    Item(menu, m, 16, 1744);
    Item(menu, m, 17, 1736, 'G', kCtrl);
    Item(menu, m, 18, 1781);
    Item(menu, m, 19, 4705);
    // The quarter turns of the work plane about its own axes.
    Separator(menu);
    // Numbers jump from 19 to 30 here, so for these three rows the number is not the position in
    // the menu.
    Literal(menu, m, 30, "Turn About X Axis");
    Literal(menu, m, 31, "Turn About Y Axis");
    Literal(menu, m, 32, "Turn About Normal");
    return menu;
}

kelMenu* menu_BuildPenMenu() {
    const int16_t m = MENUID_PEN;
    kelMenu* menu = NewMenu(m, 1784);
    Sub(menu, menu_BuildPenStyleMenu());
    Sub(menu, menu_BuildPenColorMenu());
    Sub(menu, menu_BuildPenWeightMenu());
    Sub(menu, menu_BuildPatternMenu());
    Separator(menu);
    Sub(menu, menu_BuildArrowMenu());
    Items(menu, m, 6, 8, 1785);
    Separator(menu);
    Sub(menu, menu_BuildFillPatternMenu());
    Sub(menu, menu_BuildFillColorMenu());
    Direct(menu, m, 12, 3158, MenuDirect::CrossHatch, 0, 0);
    Direct(menu, m, 13, 3159, MenuDirect::CrossHatch, 1, 0);
    return menu;
}

kelMenu* menu_BuildPenStyleMenu() {
    const int16_t m = kPenStyleMenu;
    kelMenu* menu = NewMenu(m, 5202);
    Item(menu, m, 1, 3594);
    // Two lists that stay empty.
    Sub(menu, NewMenu(207, 5200));
    Sub(menu, NewMenu(208, 5201));
    // Rows 2 and 3 are the two empty sub-menus added just above, after row 1; they are disabled,
    // as there is nothing to choose in them.
    menu->EnableItem(2, false);
    menu->EnableItem(3, false);
    Separator(menu);
    Items(menu, m, 5, 13, 4781);
    Separator(menu);
    return menu;
}

kelMenu* menu_BuildPenColorMenu() {
    return ColorMenu(kPenColorMenu, 1911, kColorRowNames, 1920);
}

kelMenu* menu_BuildPenWeightMenu() {
    return WeightMenu(kPenWeightMenu, 1896, 1897);
}

kelMenu* menu_BuildPatternMenu() {
    // Eleven rows use texts 1883 to 1893, the separator takes place 12, and the last row is
    // therefore 13 with text 1894.
    kelMenu* menu = ListMenu(kPatternMenu, 1882, 11, 1883);
    Separator(menu);
    Item(menu, kPatternMenu, 13, 1894);
    return menu;
}

kelMenu* menu_BuildArrowMenu() {
    return ArrowMenu(kArrowMenu, 1880);
}

kelMenu* menu_BuildFillPatternMenu() {
    kelMenu* menu = NewMenu(kFillPatternMenu, 1876);
    Item(menu, kFillPatternMenu, 1, 1877);
    // The bitmap number follows from the row: row 2 shows 10102 and row 9 shows 10109.
    for (int16_t item = 2; item <= 9; ++item)
        Bitmap(menu, kFillPatternMenu, item, 10100 + item);
    Separator(menu);
    Item(menu, kFillPatternMenu, 11, 1878);
    return menu;
}

kelMenu* menu_BuildFillColorMenu() {
    return ColorMenu(kFillColorMenu, 1865, kColorRowNames, 1874);
}

kelMenu* menu_BuildDimArrowMenu() {
    return ArrowMenu(163, 1951);
}
