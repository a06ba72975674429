// The two font menus, rebuilt from the font table: text fonts (menu 144,
// inside the Text menu 135) and dimension fonts (menu 178, inside the
// Dimension menu 136).
//
// Each menu lists an item of string 3160 (the font dialog), the fonts in use,
// then the other fonts, then string 3160 again. "NumFontItemsInMenu" (section
// "Fonts" of the preferences, default 250, kept within 1..250 and the size of
// the table) bounds the items; with "OnlyShowTTFonts" only TrueType fonts and
// fonts in use are listed. An item's command number is its place in the menu,
// and a table of the menu maps it to the font's table position, so that a
// table of any size never gives two items one command id: the handler of a
// font item passes the position on, that of either 3160 item passes 255.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr int16_t FONT_MENU_TEXT = 144;
inline constexpr int16_t FONT_MENU_DIMENSION = 178;
inline constexpr int16_t FONT_MENU_TEXT_PARENT = 135;
inline constexpr int16_t FONT_MENU_DIMENSION_PARENT = 136;
// The item number a font item's handler passes for the font dialog.
inline constexpr int16_t FONT_MENU_DIALOG_ITEM = 255;
// The budget's bounds and default.
inline constexpr int FONT_MENU_MAX_ITEMS = 250;

// What the menus ask of the program: the menu-command dispatcher
// (app_DoMenuCommand) and the font that counts as current in a menu (checked).
// Whether a menu's commands reach a handler (its font items are unavailable
// when not) and whether a menu's font dialog exists (its two items likewise).
struct FontMenuPort {
    std::function<void(int16_t menu, int16_t item)> dispatch;
    std::function<int16_t(int16_t menu)> currentFont;
    std::function<bool(int16_t menu)> available;
    std::function<bool(int16_t menu)> dialogAvailable;  // null: the dialog exists
};
void font_SetMenuPort(FontMenuPort port);

// Rebuilds submenu 144 or 178 of the main menu bar; nothing when the bar has
// no such submenu. Answers the number of font items listed.
int font_BuildMenu(int16_t menu);
// The menu text of table position i: its name as stored (the outline marker
// included), then a tab and "TT" for a TrueType font.
std::string font_MenuItemText(int position);
// The handler of every font item: hands (menu, item) to the dispatcher. 1.
int16_t font_MenuItemHandler(int32_t menu, int32_t item);
// The font table position of each command number of a menu (0 for a number
// that is not a font item; 255 for the 3160 items).
const std::vector<int>& font_MenuPositions(int16_t menu);
// The budget the menu was built with (after clamping).
int font_MenuBudget(int16_t menu);
// Marks the fonts in use (font_MarkUsedFonts) and rebuilds each menu whose
// contents would change: the fonts' use, names and kinds, the current font,
// the two preferences, the port's answers, the menu bar, or the menu itself
// changed by someone else since it was built. Closing every undo command
// calls this, so a command that changes none of these rebuilds nothing.
void font_RebuildMenus();
// How many times a menu has been built (font_BuildMenu), for tests.
int font_MenuBuildCount();
