// The "Symbols:" palette, its loop and the placement tools (see symtool.h).
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_track.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/symbols/symtool.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/undo/undolist.h"

namespace {

// Builds a palette with a one-point and a two-point item and runs the loop that places symbols
// from it. The tool dispatcher calls symbol_Tool, which starts a definition command or enters the
// loop; the loop maps the chosen item to a point count, symbol_PlaceTool collects the points, and
// symbol_PlaceAt checks them against the definitions and appends the instance under undo. Setting
// gLeaveTool to nonzero ends the loop. Messages, questions and status text go through a
// replaceable port.
SymbolToolPort g_defaultPort;
SymbolToolPort* g_port = &g_defaultPort;
// Holds the last placement prompt, so the control-key hook can show it again after its own notice
// has replaced it.
std::string g_prompt;

PopUpClass* Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(SYMBOL_PALETTE_ID, &palette) ? palette : nullptr;
}

}  // namespace

SymbolToolPort& symtool_Port() {
    return *g_port;
}

// Stores the pointer without taking ownership, so the port must outlive its use here; null brings
// back the built-in one.
void symtool_SetPort(SymbolToolPort* port) {
    g_port = port != nullptr ? port : &g_defaultPort;
}

bool symbol_BuildPalette() {
    auto* palette = new PopUpClass(3, 6, 3, 1, 100, 100);
    palette->SetButtonSize(0, 30, 24);
    palette->SetMenuId(SYMBOL_PALETTE_ID);
    const std::string one = app_Text(SYMBOL_STR_ITEM_ONE);
    const std::string oneTip = app_Text(SYMBOL_STR_ITEM_ONE_TIP);
    const std::string two = app_Text(SYMBOL_STR_ITEM_TWO);
    const std::string twoTip = app_Text(SYMBOL_STR_ITEM_TWO_TIP);
    palette->AddCustomItem(PopupCustomItem{SYMBOL_PICTURE_ONE, one.c_str(), oneTip.c_str(), "Symbol 1 Pt"});
    palette->AddCustomItem(PopupCustomItem{SYMBOL_PICTURE_TWO, two.c_str(), twoTip.c_str(), "Symbol 2 Pt"});
    palette->SetName(app_Text(SYMBOL_STR_PALETTE_TITLE));
    palette->SetKey("Symbols:");
    // A result of 0 means the window did not open, and the palette is deleted here. After success
    // the object stays alive and is found again by its id.
    if (palette->Open(0) == 0) {
        delete palette;
        return false;
    }
    // Window > Symbols shows and hides it.
    if (globals != nullptr)
        globals->SetPaletteId(SYMBOL_PALETTE_SLOT, palette->GetWindowId());
    return true;
}

// Answers 1 for an event it leaves alone and 0 for one it has handled. It is installed only while
// symbol_PlaceTool picks points.
int16_t symbol_ControlKeyHook(int16_t event) {
    if (event != 0 || globals == nullptr)
        return 1;
    SymbolToolPort& port = symtool_Port();
    // The hook is taken out while the manager runs, so another control key cannot enter it a
    // second time.
    globals->SetControlKeyHook(nullptr);
    port.Status(4, app_Text(SYMBOL_STR_CONTROL_NOTICE));
    if (!symbol_EditingOn())
        port.RunManager();
    globals->SetControlKeyHook(symbol_ControlKeyHook);
    port.Status(5, g_prompt);
    // Makes symbol_PlaceTool drop the points picked so far and symbol_PaletteLoop stop.
    gLeaveTool = 1;
    return 0;
}

bool symbol_PlaceAt(int count, const Pt3D* points) {
    SymbolToolPort& port = symtool_Port();
    SymbolClass* definition = nullptr;
    if (!symbol_GetCurrentDefinition(&definition)) {
        port.Message(SYMBOL_STR_NO_DEFINITION, SYMBOL_STR_TITLE);
        return false;
    }
    // No definition is ever placed inside itself, nor inside one it holds.
    if (SymbolClass* edited = symbol_EditedDefinition()) {
        if (edited == definition) {
            port.Message(SYMBOL_STR_SELF, SYMBOL_STR_TITLE);
            return false;
        }
        // Catches the indirect case: if B already holds A, placing B while A is being edited would
        // make A contain itself.
        if (symbol_WouldNest(definition, edited)) {
            port.Message(SYMBOL_STR_NESTS, SYMBOL_STR_TITLE);
            return false;
        }
    }
    if (ModelList == nullptr)
        return false;
    SymbolClass* instance = symbol_NewInstance(definition, count, points, 0, Pt3D(1, 1, 1), Pt3D(0, 0, 0));
    if (instance == nullptr)
        return false;
    UndoList* history = undo_GetCurrent();
    // The list is opened before the instance is recorded and closed after the last change, so the
    // whole placement belongs to one undo list. Without a current list the symbol is still placed.
    if (history != nullptr)
        history->InitList(app_Text(SYMBOL_STR_PLACE_UNDO).c_str(), 1);
    instance->Undo(3, 0);
    ModelList->Append(instance);
    if (symbol_EditingOn())
        instance->SetLayer(symbol_GetConLayer(), nullptr);
    instance->Update();
    instance->Draw(1);
    if (history != nullptr)
        history->CloseList();
    return true;
}

// True tells the caller to stop, even if the user declined the offer; false lets placement go on.
bool symbol_OfferDefinition() {
    SymbolClass* definition = nullptr;
    if (symbol_EditingOn() || symbol_GetCurrentDefinition(&definition) ||
        selection_Port().CountSelected(false) == 0)
        return false;
    // Nothing to place yet, but something to make it of: the selection becomes the new
    // definition when the user agrees.
    if (symtool_Port().Ask(SYMBOL_STR_MAKE_FROM_SELECTION, SYMBOL_STR_TITLE))
        symbol_NewDefinitionTool();
    gLeaveTool = 1;
    return true;
}

void symbol_PlaceTool(int count) {
    if (symbol_OfferDefinition())
        return;
    std::string prompt = app_Text(count == 1 ? SYMBOL_STR_PROMPT_ONE : SYMBOL_STR_PROMPT_TWO);
    if (symbol_EditingOn()) {
        prompt = app_Text(SYMBOL_STR_EDIT_PROMPT);
        // Selects the last definition, index 3 of four, before the lookup below puts its name in
        // the prompt.
        symbol_SetCurrentIndex(symbol_CountDefinitions() - 1);
    }
    SymbolClass* definition = nullptr;
    if (symbol_GetCurrentDefinition(&definition))
        prompt += " ( " + definition->SymbolName() + " ) ";
    prompt += app_Text(SYMBOL_STR_PROMPT_END);
    g_prompt = prompt;
    symtool_Port().Status(1, prompt);

    if (globals != nullptr)
        globals->SetControlKeyHook(symbol_ControlKeyHook);
    int32_t wanted = count;
    std::vector<Pt3D> points;
    int16_t button = 0;
    input_PickPoints(&wanted, points, 1, &button, 0, nullptr);
    if (globals != nullptr)
        globals->SetControlKeyHook(nullptr);
    // Both the returned count and the vector must reach the request, since symbol_PlaceAt receives
    // a bare pointer: one point picked for a two-point symbol places nothing.
    if (gLeaveTool != 0 || wanted < count || static_cast<int>(points.size()) < count)
        return;
    symbol_PlaceAt(count, points.data());
}

void symbol_PaletteLoop(int16_t /*subTool*/) {
    while (gLeaveTool == 0) {
        PopUpClass* palette = Palette();
        // Items 0 and 1 follow the order of the AddCustomItem calls. A missing palette gives -1,
        // which waits for a click.
        const int16_t item = palette != nullptr ? palette->GetSelection() : -1;
        if (item == 0)
            symbol_PlaceTool(1);
        else if (item == 1)
            symbol_PlaceTool(2);
        else
            input_WaitForClick();
        // Looked up afresh because the palette may have been closed while the tool or the wait
        // ran, leaving the earlier pointer stale.
        palette = Palette();
        if (palette == nullptr)
            break;
        palette->ContinueToolLoop();
    }
}

void symbol_Tool(int16_t subTool) {
    switch (subTool) {
        case SYMBOL_SUBTOOL_NEW:
            symbol_NewDefinitionTool();
            gLeaveTool = 1;
            break;
        case SYMBOL_SUBTOOL_EDIT:
            symbol_EditDefinitionTool();
            gLeaveTool = 1;
            break;
        case SYMBOL_SUBTOOL_DELETE:
            // Unlike the two cases above, this one leaves gLeaveTool as it is.
            symbol_DeleteDefinition();
            break;
        default:
            symbol_PaletteLoop(subTool);
            break;
    }
}

void symtool_Register() {
    palette_SetBuilder(PALETTE_STEP_SYMBOLS, PaletteBuilder{[] { symbol_BuildPalette(); }, {}});
    tool_SetEntry(TOOL_SYMBOLS, TOOL_ANY_SUBTOOL, symbol_Tool);
}

void symtool_Unregister() {
    tool_SetEntry(TOOL_SYMBOLS, TOOL_ANY_SUBTOOL, {});
    palette_SetBuilder(PALETTE_STEP_SYMBOLS, PaletteBuilder{});
}
