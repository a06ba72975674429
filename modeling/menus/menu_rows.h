// The row helpers every menu builder uses: a menu from its id and title
// string, and rows appended in table order (ordinary items, items with a
// literal text, direct items, bitmap items, separators, sub-menus). An
// ordinary row's handler is menu_CommandHandler with (menu, item).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "modeling/menus/menu_services.h"
#include "modeling/ui/dialog/menu.h"

namespace menu_rows {

// A menu with the id menu x 256, titled by the text of a string id.
kelMenu* NewMenu(int16_t menu, uint32_t titleId);
// Ordinary rows: item of menu, its text from a string id.
void Item(kelMenu* parent, int16_t menu, int16_t item, uint32_t textId, uint8_t key = 0,
          uint8_t modifiers = 0);
// Consecutive ordinary rows first..last with consecutive string ids from firstTextId.
void Items(kelMenu* parent, int16_t menu, int16_t first, int16_t last, uint32_t firstTextId);
// Consecutive ordinary rows from first, one a string id of the list.
void Items(kelMenu* parent, int16_t menu, int16_t first, std::initializer_list<uint32_t> textIds);
// An ordinary row with a literal text.
void Literal(kelMenu* parent, int16_t menu, int16_t item, const char* text);
// A direct row: the function is called with the two values.
void Direct(kelMenu* parent, int16_t menu, int16_t item, uint32_t textId, MenuDirect function, int32_t value1,
            int32_t value2);
// A bitmap row showing the program's bitmap resource.
void Bitmap(kelMenu* parent, int16_t menu, int16_t item, int32_t bitmapId);
void Separator(kelMenu* parent);
// Appends a built sub-menu; a null one is left out.
void Sub(kelMenu* parent, kelMenu* menu);
// Enables or greys out, checks or clears row item of menu (found by its
// command id); nothing when there is no such row.
void EnableRow(kelMenu* parent, int16_t menu, int16_t item, bool on);
void CheckRow(kelMenu* parent, int16_t menu, int16_t item, bool on);

// The value menus that several menus share in form, their texts consecutive
// string ids from firstText:
// a plain list: rows 1 to count;
kelMenu* ListMenu(int16_t menu, uint32_t titleId, int16_t count, uint32_t firstText);
// a named-colour menu: rows 1 to 8, a separator, row 10 (another colour)
// named by otherText;
kelMenu* ColorMenu(int16_t menu, uint32_t titleId, uint32_t firstText, uint32_t otherText);
// The names of rows 1 to 8 of the colour menus, in the order of the colours
// those rows give (penui_MenuColor, the entity menu's fixed colours): black,
// white, red, yellow, green, cyan, blue, magenta.
inline constexpr uint32_t kColorRowNames = 1969;
// a weight menu: rows 1 to 8, a separator, rows 10 to 13, a separator, row 15;
kelMenu* WeightMenu(int16_t menu, uint32_t titleId, uint32_t firstText);
// a text size menu: rows 1 to 9, a separator, rows 11 to 15, a separator, row 17.
kelMenu* SizeMenu(int16_t menu, uint32_t titleId, uint32_t firstText);
// An arrowhead menu: rows 1 to 11 showing the arrowhead bitmaps.
kelMenu* ArrowMenu(int16_t menu, uint32_t titleId);

}  // namespace menu_rows
