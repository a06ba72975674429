// The two bars, the ordinary rows' handler, and the File and Edit menus.
#include "modeling/menus/menu_bars.h"

#include "modeling/menus/menu_rows.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/windows/winservices.h"

using namespace menu_rows;

namespace {
// Builds two menu bars, one with the full set of menus and one with just a File and a Help menu,
// and passes chosen rows on to the menu services as a menu and item number. Each bar is created
// first and then filled through its top menu, with every submenu coming from its own builder call.
// Rows are known by the explicit numbers given here, so a number must stay in step with whatever
// acts on that command.
constexpr uint8_t kCtrl = KEL_MENU_CONTROL;
}  // namespace

int16_t menu_CommandHandler(int32_t menu, int32_t item) {
    // Both numbers are narrowed to 16 bits, so menu and item numbers must fit in int16_t. The
    // answer is 1 whatever the command does.
    menu_Services().DoMenuCommand(static_cast<int16_t>(menu), static_cast<int16_t>(item));
    return 1;
}

void menu_BuildMenuBars() {
    // Either bar being set ends the call, so a repeat call neither replaces the bars nor adds
    // their menus twice.
    if (gMainMenuBar || gEmptyMenuBar)
        return;
    gMainMenuBar = new kelMenuBar(1);
    menu_BuildMainMenuBar(gMainMenuBar);
    gEmptyMenuBar = new kelMenuBar(2);
    menu_BuildEmptyMenuBar(gEmptyMenuBar);
}

void menu_BuildMainMenuBar(kelMenuBar* bar) {
    kelMenu* top = bar ? bar->GetMenu() : nullptr;
    // Checked before any submenu is built, so none is made without a bar to hold it.
    if (!top)
        return;
    Sub(top, menu_BuildFileMenu());
    Sub(top, menu_BuildEditMenu());
    Sub(top, menu_BuildLayoutMenu());
    Sub(top, menu_BuildViewMenu());
    Sub(top, menu_BuildWorkPlaneMenu());
    Sub(top, menu_BuildPenMenu());
    Sub(top, menu_BuildTextMenu());
    Sub(top, menu_BuildDimensionMenu());
    Sub(top, menu_BuildInfoMenu());
    Sub(top, menu_BuildWindowMenu());
    Sub(top, menu_BuildRenderMenu());
    Sub(top, menu_BuildMovieMenu());
    Sub(top, menu_BuildHelpMenu());
}

void menu_BuildEmptyMenuBar(kelMenuBar* bar) {
    kelMenu* top = bar ? bar->GetMenu() : nullptr;
    if (!top)
        return;
    Sub(top, menu_BuildEmptyFileMenu());
    Sub(top, menu_BuildHelpMenu());
}

kelMenu* menu_BuildFileMenu() {
    const int16_t m = MENUID_FILE;
    kelMenu* menu = NewMenu(m, 1701);
    Item(menu, m, 1, 1702, 'N', kCtrl);
    Item(menu, m, 2, 1703, 'O', kCtrl);
    Separator(menu);
    Item(menu, m, 4, 1704, KEL_MENU_KEY_F4, kCtrl);
    Item(menu, m, 5, 1705, 'S', kCtrl);
    Item(menu, m, 6, 1706);
    Item(menu, m, 7, 1707);
    Separator(menu);
    Item(menu, m, 9, 1708);
    Item(menu, m, 10, 1709);
    // Numbers otherwise run in row order and skip one per separator (2, separator, 4); 101 stands
    // outside that run, so the later rows keep theirs.
    Item(menu, m, 101, 5348);
    // Asked once, while the menu is built. Without row 11 the next row is still 12.
    if (menu_Services().CamInstalled())
        Item(menu, m, 11, 5317);
    Item(menu, m, 12, 4676);
    Separator(menu);
    Item(menu, m, 14, 1710);
    Item(menu, m, 15, 1711);
    Separator(menu);
    Item(menu, m, 17, 4995);
    Item(menu, m, 18, 1712);
    Item(menu, m, 19, 1713, 'P', kCtrl);
    Item(menu, m, 20, 1714);
    Separator(menu);
    Item(menu, m, 22, 1716, 'Q', kCtrl);
    // Revert waits until the document has a file.
    EnableRow(menu, m, 7, false);
    return menu;
}

kelMenu* menu_BuildEmptyFileMenu() {
    const int16_t m = MENUID_FILE;
    kelMenu* menu = NewMenu(m, 1701);
    Item(menu, m, 1, 1702, 'N', kCtrl);
    Item(menu, m, 2, 1703, 'O', kCtrl);
    Separator(menu);
    // Same menu id and row numbers as the full File menu, so 22 means the same command on both
    // bars.
    Item(menu, m, 22, 1716, 'Q', kCtrl);
    return menu;
}

kelMenu* menu_BuildEditMenu() {
    const int16_t m = MENUID_EDIT;
    kelMenu* menu = NewMenu(m, 1718);
    Item(menu, m, 1, 1618, 'Z', kCtrl);
    Item(menu, m, 2, 3984, 'Y', kCtrl);
    Separator(menu);
    Item(menu, m, 4, 1719, 'X', kCtrl);
    Item(menu, m, 5, 1720, 'C', kCtrl);
    Item(menu, m, 6, 1721);
    Item(menu, m, 7, 1722, 'V', kCtrl);
    Separator(menu);
    Item(menu, m, 9, 1723, 'A', kCtrl);
    // No accelerator of a bare '~': a frame-wide accelerator without a
    // modifier would take every tilde typed into a field.
    Item(menu, m, 10, 1725);
    Item(menu, m, 11, 1726);
    Separator(menu);
    Items(menu, m, 13, 16, 1727);
    Item(menu, m, 17, 5199);
    Separator(menu);
    Item(menu, m, 19, 1745, 'D', kCtrl);
    Separator(menu);
    Item(menu, m, 21, 1732);
    Separator(menu);
    Item(menu, m, 23, 1733);
    CheckRow(menu, m, 11, true);
    EnableRow(menu, m, 21, false);
    // Paste starts enabled only when the clipboard holds a picture.
    EnableRow(menu, m, 7, win_Services().ClipboardHasPicture());
    return menu;
}
