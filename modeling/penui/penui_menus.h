// The pen and fill menu commands: pen style, pen colour, pen weight, line
// pattern, arrowhead style, the arrowhead items of the attributes menu, fill
// colour and fill pattern. A choice changes the suitable selected entities as
// one undoable command or, with none selected, changes the default and writes
// its key to the preferences file at once. The check marks show the value of
// the first suitable selected entity, or the default; the pen-style menu
// lists the user's pen styles and is rebuilt each time the marks are set.
#pragma once

#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"

inline constexpr int16_t PENUI_MENU_ATTRIBUTES = 134;
inline constexpr int16_t PENUI_MENU_FILL_PATTERN = 147;
inline constexpr int16_t PENUI_MENU_STYLE = 187;
inline constexpr int16_t PENUI_MENU_COLOR = 188;
inline constexpr int16_t PENUI_MENU_WEIGHT = 189;
inline constexpr int16_t PENUI_MENU_PATTERN = 190;
inline constexpr int16_t PENUI_MENU_ARROWHEAD = 191;
inline constexpr int16_t PENUI_MENU_FILL_COLOR = 192;
inline constexpr int16_t PENUI_MENU_DELETE_STYLE = 207;
inline constexpr int16_t PENUI_MENU_EDIT_STYLE = 208;

// The palettes the menus show.
inline constexpr int16_t PENUI_PALETTE_FILL_COLOR = 250;
inline constexpr int16_t PENUI_PALETTE_PEN_COLOR = 251;
inline constexpr int16_t PENUI_PALETTE_FILL_PATTERN = 252;

// The colour of items 1-8 of the colour menus (item 1 = index 0).
Color8 penui_MenuColor(int16_t item);
// The fill pattern code of items 1-9 of the fill-pattern menu; -1 for other items.
int penui_FillPatternOfItem(int16_t item);

// The dispatcher's entry for menus 134, 147, 187-192, 207 and 208.
void penui_MenuCommand(int16_t menu, int16_t item);
// Registers penui_MenuCommand with the menu-command dispatcher for its menus
// (and the unit-change step that reloads the weight table); Unregister removes them.
void penui_RegisterMenus();
void penui_UnregisterMenus();

void penui_ArrowMenu(int16_t item);
void penui_FillPatternMenu(int16_t item);
void penui_PenStyleMenu(int16_t item);
void penui_PenColorMenu(int16_t item);
void penui_WeightMenu(int16_t item);
void penui_PatternMenu(int16_t item);
void penui_ArrowheadMenu(int16_t item);
void penui_FillColorMenu(int16_t item);
void penui_DeleteStyleMenu(int16_t item);
void penui_EditStyleMenu(int16_t item);
void penui_ArrowSizeCommand();
// Applies pen style n + 1.
void penui_ApplyPenStyle(uint8_t n);

// The selection paths shared with the colour and pattern palettes: one undo
// command of that name over the suitable selected entities; false (nothing
// changed, no command) when none is selected.
bool penui_ApplyPenColor(const Color8& color, uint32_t undoName);
bool penui_ApplyFillColor(const Color8& color, uint32_t undoName);

// How the colour paths hand a colour to the selection once the commands on
// the selection are installed (attr_ApplyPenToSelection: what 0 the pen's
// colour, 3 the fill colour; the number of entities changed). Without one
// the pen commands apply it themselves. Null removes it.
using PenApplyToSelectionFn = int32_t (*)(int16_t what, const LineFont& pen, const Color8& fill,
                                          uint32_t undoName);
void penui_SetApplyToSelection(PenApplyToSelectionFn apply);
bool penui_ApplyFillPattern(uint8_t code, uint32_t undoName);

// Sets the check marks of the groups (PenAttrGroup bits); a null pen, fill
// colour or pattern means the default. A group whose bit is in `mixed`
// checks none of its items. The pen-style menu is rebuilt on every call.
void penui_UpdateMenus(const LineFont* pen, const Color8* fillColor, const uint8_t* fillPattern,
                       uint32_t groups, uint32_t mixed);
void penui_ShowPenInMenus(LineFont pen);
// All marks for the current attributes, then the shown colour and pattern
// palettes: re-selected (when asked) and redrawn.
void penui_Refresh(bool reselect);
// The handler of the user pen-style items: passes (menu, item) to the dispatcher.
int16_t penui_StyleItemHandler(int32_t menu, int32_t item);
// Items first.. of the menu get the line patterns' "name preview" texts;
// the remaining of the 11 read "unused" and are disabled.
void penui_SetPatternMenuTexts(int16_t menu, int16_t firstItem);
