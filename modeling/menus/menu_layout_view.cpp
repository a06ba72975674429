// The Layout menu with its Group, Order and Align sub-menus, and the View menu.
#include "modeling/menus/menu_bars.h"
#include "modeling/menus/menu_rows.h"

using namespace menu_rows;

namespace {
// Appends the rows of both menus in display order, each with an item number that is given
// explicitly and so does not depend on where the row stands. The Group, Order and Align sub-menus
// are complete when built, while two sub-menus of the View menu start out empty and greyed.
constexpr uint8_t kCtrl = KEL_MENU_CONTROL;
constexpr uint8_t kAlt = KEL_MENU_ALT;
constexpr int16_t kGroupMenu = 141;
constexpr int16_t kOrderMenu = 183;
constexpr int16_t kAlignMenu = 182;
constexpr int16_t kViewsListMenu = 140;
constexpr int16_t kNamedViewsMenu = 148;
}  // namespace

kelMenu* menu_BuildLayoutMenu() {
    const int16_t m = MENUID_LAYOUT;
    kelMenu* menu = NewMenu(m, 1735);
    Item(menu, m, 1, 1739, '7', kAlt);
    Item(menu, m, 2, 1740, '0', kAlt);
    Item(menu, m, 3, 1741, '9', kAlt);
    Item(menu, m, 4, 1742, 'L', kCtrl);
    Separator(menu);
    Sub(menu, menu_BuildGroupMenu());
    Sub(menu, menu_BuildOrderMenu());
    Separator(menu);
    // Item 10 stands at position 9: four rows, a separator, two sub-menus and a separator take
    // positions 1 to 8. Item 13 is back in step at position 13.
    Item(menu, m, 10, 1746, 'K', kCtrl);
    Item(menu, m, 11, 1747);
    Item(menu, m, 12, 6367);
    Separator(menu);
    Item(menu, m, 13, 1822);
    Separator(menu);
    Sub(menu, menu_BuildAlignMenu());
    return menu;
}

kelMenu* menu_BuildAlignMenu() {
    // The title is text 1839 and rows 1 to 9 take texts 1840 to 1848, so the strings must stay
    // consecutive.
    return ListMenu(kAlignMenu, 1839, 9, 1840);
}

kelMenu* menu_BuildGroupMenu() {
    return ListMenu(kGroupMenu, 1855, 4, 1856);
}

kelMenu* menu_BuildOrderMenu() {
    return ListMenu(kOrderMenu, 1849, 4, 1850);
}

kelMenu* menu_BuildViewMenu() {
    const int16_t m = MENUID_VIEW;
    kelMenu* menu = NewMenu(m, 1754);
    Item(menu, m, 1, 1755, 'R', kCtrl);
    Separator(menu);
    Item(menu, m, 3, 4013, '1', kAlt);
    Item(menu, m, 4, 1757, '2', kAlt);
    Item(menu, m, 5, 1758, '3', kAlt);
    Item(menu, m, 6, 4012);
    Item(menu, m, 7, 4014);
    Item(menu, m, 8, 2139);
    Item(menu, m, 9, 1759);
    Item(menu, m, 10, 1760);
    Separator(menu);
    Item(menu, m, 12, 1769);
    Item(menu, m, 13, 5312);
    Item(menu, m, 14, 4397);
    Item(menu, m, 15, 4398);
    Separator(menu);
    Item(menu, m, 17, 1761);
    // The view lists: filled by the views when there are views to list.
    Sub(menu, NewMenu(kViewsListMenu, 1863));
    Sub(menu, NewMenu(kNamedViewsMenu, 1861));
    Item(menu, m, 20, 4457);
    Separator(menu);
    Item(menu, m, 22, 1762, '[', kAlt);
    Item(menu, m, 23, 1763, ']', kAlt);
    Item(menu, m, 24, 1764);
    Item(menu, m, 25, 1765, 'F', kCtrl);
    Item(menu, m, 26, 1766, '4', kAlt);
    Item(menu, m, 27, 1767, '6', kAlt);
    Item(menu, m, 28, 1768);
    Item(menu, m, 29, 4403);
    Item(menu, m, 30, 4452);
    Separator(menu);
    Item(menu, m, 32, 1743);
    Separator(menu);
    Item(menu, m, 34, 4404, 'T', kCtrl);
    Item(menu, m, 35, 4405);
    // Runs through the menu services instead of the command dispatcher, and stands at position 36
    // in spite of its number.
    Direct(menu, m, 60, 3163, MenuDirect::AmbientLight, 0, 0);
    // 18 and 19 are the positions of the two empty sub-menus, as no row of this menu has those
    // item numbers. A row inserted further up would move them, and these calls would then reach
    // other rows.
    menu->EnableItem(18, false);
    menu->EnableItem(19, false);
    menu->EnableItem(20, true);
    return menu;
}
