// The symbol tools: the "Symbols:" palette (tool 140) with its one-point and
// two-point placements, and definition editing.
//
// New and Edit put the drawing window into definition editing: only the two
// symbol layers show, what the user draws lands on the construction layer,
// the document's undo history is set aside for a list of the editing's own,
// and items 1 to 4 of menu 131 are off. The exit button in the window's
// lower right corner ends it: what was drawn becomes the definition's
// members, which are hidden again. The whole editing is one command of the
// document's history (opened before the history is set aside and closed when
// it comes back), so one Undo takes a new definition, or an edit, back, and
// no Undo reaches the single steps of the editing.
//
// New definition starts from the selected entities, which become members;
// with nothing selected it says so and changes nothing. Deleting a
// definition is one undoable command too.
#pragma once

#include "modeling/math/pt3d.h"

#include <cstdint>
#include <functional>
#include <string>

class SymbolClass;

inline constexpr int16_t SYMBOL_PALETTE_ID = 140;
inline constexpr int16_t SYMBOL_PALETTE_SLOT_ITEMS = 2;
// The palette's pictures (30 x 24), one per item.
inline constexpr int SYMBOL_PICTURE_ONE = 158;
inline constexpr int SYMBOL_PICTURE_TWO = 159;
// The palette table's slot of the palette (Window menu item 7).
inline constexpr int SYMBOL_PALETTE_SLOT = 7;
// Sub-tools of tool 140 that the Symbol Manager runs.
inline constexpr int16_t SYMBOL_SUBTOOL_NEW = 20;
inline constexpr int16_t SYMBOL_SUBTOOL_EDIT = 21;
inline constexpr int16_t SYMBOL_SUBTOOL_DELETE = 22;
// The menu whose items 1 to 4 are off while a definition is edited.
inline constexpr int16_t SYMBOL_EDIT_MENU = 131;
inline constexpr int16_t SYMBOL_EXIT_BUTTON_SIZE = 89;

// Texts.
inline constexpr uint32_t SYMBOL_STR_EDIT_PROMPT = 600;
inline constexpr uint32_t SYMBOL_STR_CONTROL_NOTICE = 688;
inline constexpr uint32_t SYMBOL_STR_PROMPT_ONE = 689;
inline constexpr uint32_t SYMBOL_STR_PROMPT_TWO = 690;
inline constexpr uint32_t SYMBOL_STR_PROMPT_END = 691;
inline constexpr uint32_t SYMBOL_STR_SELF = 692;
inline constexpr uint32_t SYMBOL_STR_TITLE = 693;
inline constexpr uint32_t SYMBOL_STR_PLACE_UNDO = 694;
inline constexpr uint32_t SYMBOL_STR_NO_DEFINITION = 695;
inline constexpr uint32_t SYMBOL_STR_DELETE_ASK = 698;
inline constexpr uint32_t SYMBOL_STR_DELETE_TITLE = 699;
inline constexpr uint32_t SYMBOL_STR_PALETTE_TITLE = 700;
inline constexpr uint32_t SYMBOL_STR_ITEM_ONE = 701;
inline constexpr uint32_t SYMBOL_STR_ITEM_ONE_TIP = 702;
inline constexpr uint32_t SYMBOL_STR_ITEM_TWO = 703;
inline constexpr uint32_t SYMBOL_STR_ITEM_TWO_TIP = 704;
inline constexpr uint32_t SYMBOL_STR_NOTHING_SELECTED = 6368;
inline constexpr uint32_t SYMBOL_STR_NEW_UNDO = 6369;
inline constexpr uint32_t SYMBOL_STR_EDIT_UNDO = 6370;
inline constexpr uint32_t SYMBOL_STR_DELETE_UNDO = 6371;
inline constexpr uint32_t SYMBOL_STR_NESTS = 6372;
inline constexpr uint32_t SYMBOL_STR_MAKE_FROM_SELECTION = 6491;

// What the tools need of the program above them; the defaults do nothing
// (tests install scripted ones).
class SymbolToolPort {
  public:
    virtual ~SymbolToolPort() = default;
    virtual void Message(uint32_t /*textId*/, uint32_t /*titleId*/) {}
    // A yes-or-no question; true for yes.
    virtual bool Ask(uint32_t /*textId*/, uint32_t /*titleId*/) { return true; }
    virtual void Status(int16_t /*kind*/, const std::string& /*text*/) {}
    virtual void EnableMenuItem(int16_t /*menu*/, int16_t /*item*/, bool /*on*/) {}
    // The current window's record takes the current undo list, its menus refreshed.
    virtual void UndoListChanged() {}
    // The view fitted to the drawing's extents (view command 25), after the
    // standard view of menu code 5 when `standard` is set.
    virtual void FitView(bool /*standard*/) {}
    virtual void Redraw() {}
    // The Symbol Manager, modal: the user chooses the current definition.
    virtual void RunManager() {}
    // The current drawing window's client size; false without one.
    virtual bool ClientSize(int16_t* /*w*/, int16_t* /*h*/) { return false; }
    virtual void DrawExitButton(int16_t /*left*/, int16_t /*top*/, int16_t /*right*/, int16_t /*bottom*/) {}
    // Waits until no mouse button is down, then returns to the saved tool.
    virtual void AfterExitClick() {}
};
SymbolToolPort& symtool_Port();
void symtool_SetPort(SymbolToolPort* port);

// Builds the "Symbols:" palette; false when its window cannot open.
bool symbol_BuildPalette();
// 20 new definition, 21 edit, 22 delete; any other value runs the palette.
void symbol_Tool(int16_t subTool);
void symbol_PaletteLoop(int16_t subTool);
// With no symbol definition and a selection: asks whether to make a definition of the
// selected entities and, on yes, starts it as New Definition does; the tool is left
// either way. False (nothing asked) when there is a definition or nothing is selected.
bool symbol_OfferDefinition();
// One placement of the current definition by one or two points.
void symbol_PlaceTool(int count);
// The same with the points given (the placement's steps after the point input).
bool symbol_PlaceAt(int count, const Pt3D* points);
int16_t symbol_ControlKeyHook(int16_t event);
// Enter definition editing; false when nothing changed.
bool symbol_NewDefinitionTool();
bool symbol_EditDefinitionTool();
// Leaves definition editing (the exit button, and a window or document that
// goes away under it); nothing outside editing.
void symbol_EndEdit();
void symbol_DeleteDefinition();
// Draws the exit button (draw true) or tests a click at client (x, y)
// against its visible part, ending the editing on a hit.
bool symbol_ExitButton(int16_t x, int16_t y, bool draw);
// Adds members to a definition in one step of a command the caller has open:
// the definition and its members show on the symbol display layer, the
// construction layer is current and only the two symbol layers show while
// `add` runs; what is then live on the construction layer joins the
// definition's members, all of which are hidden again, and the layers, their
// visibility and the current layer come back as they were. Every entity
// change is recorded in the open command. False, `add` not run, while a
// definition is edited or without a layer table.
bool symbol_AddMembersWith(SymbolClass& definition, const std::function<void()>& add);
// The definition under editing, or null.
SymbolClass* symbol_EditedDefinition();
// The editing's own history while a definition is edited, else null.
class UndoList;
UndoList* symbol_EditingUndoList();
UndoList* symbol_SavedUndoList();

void symtool_Register();
void symtool_Unregister();
