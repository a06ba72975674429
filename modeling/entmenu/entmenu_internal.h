// Helpers the context-menu files share: texts, items, check marks by
// position, undo commands and the records of the entities a menu served.
#pragma once

#include <cstdint>
#include <string>

#include "modeling/entmenu/entmenu.h"

class PopupMenu;
class kelMenu;

namespace entmenu_detail {

// The text of a string id.
std::string Text(uint32_t id);
// Appends an item with the id base x 256 + number; false when refused.
bool AddItem(kelMenu* menu, int32_t base, int32_t number, const std::string& text);
// A submenu (title, id base x 256) whose item numbers start at 1.
kelMenu* NewSubMenu(int32_t base, uint32_t titleId);
// Check mark and enabled state of the entry at a 1-based position (items,
// separators and submenus counted); nothing when there is none.
void CheckAt(kelMenu* menu, int32_t position, bool on);
void EnableAt(kelMenu* menu, int32_t position, bool on);
// Shows a built popup over the current drawing window; item and base, 0 and
// 0 when dismissed.
int32_t Track(PopupMenu& menu, int16_t x, int16_t y, int32_t* base);
// Records a change of an entity in the open undo command (its own undo
// operation, else the history's usual mapping); 1 when recorded.
int16_t Record(EntData* entity, int32_t type, int32_t value);
// Opens and closes one undo command named by a string id (nothing without a history).
void OpenCommand(uint32_t nameId);
void CloseCommand();
// Every entity of the list whose selected byte is still set, but which holds
// no record of the selection set, gets a real record (value 1), in one
// update; so the set and the bytes agree once a menu has closed.
void KeepServedSelected(const EntRefList& list);
// Deselects everything: every entity the selection set holds a record of and
// every hit of the last pick (the preview bytes of the menus' own click pick),
// the records and the hit list emptied. The set keeps a record for every
// entity it selects, so this costs what is selected, not what the model
// holds; the update bracket only when asked.
void DeselectEverything(bool bracket);
// Whether a symbol definition is being edited.
bool EditingSymbol();
// The current window's view redrawn (view command 1).
void RedrawView();

}  // namespace entmenu_detail
