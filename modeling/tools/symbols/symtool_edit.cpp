// Definition editing and deleting definitions (see symtool.h).
#include <memory>
#include <unordered_set>
#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/symbols/symbol.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/sketch/sketch_mode.h"
#include "modeling/sketch/sketch_state.h"
#include "modeling/tools/symbols/symtool.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "modeling/undo/undolist.h"

namespace {

// Saving, hiding and restoring the layers all pass this value, so that they go through the same
// set of layers.
constexpr int kLayerItems = 2;

// The editing's state; everything is reset when the editing ends.
struct EditState {
    // Set during interactive editing and also while symbol_AddMembersWith runs. A non-null value
    // alone thus does not mean that the editing mode is on, which is why symbol_EndEdit also asks
    // symbol_EditingOn.
    SymbolClass* definition = nullptr;
    int16_t savedLayer = 0;
    std::vector<int16_t> savedVisible;
    int savedLayerPage = 0;
    std::unique_ptr<UndoList> editingUndo;
    UndoList* savedUndo = nullptr;
    // The entities the editing began with (the definition and its members),
    // so that those it made are recorded as new when it ends.
    std::unordered_set<const EntData*> entry;
};
EditState g_edit;

template <typename F>
void ForEachMember(SymbolClass& definition, F&& f) {
    // The members are copied out first, so a callback may change links without disturbing the
    // walk. Deleted members are passed on too; a callback that cares has to test for them.
    std::vector<EntData*> members;
    for (LinkRecord* r = definition.LinkHead(); r != nullptr; r = r->next)
        if (r->type == LINK_SYMBOL && r->role == LINK_ROLE_CHILD && r->other != nullptr)
            members.push_back(r->other);
    for (EntData* m : members)
        f(m);
}

void EnableMenus(bool on) {
    for (int16_t item = 1; item <= 4; ++item)
        symtool_Port().EnableMenuItem(SYMBOL_EDIT_MENU, item, on);
}

// Must run before ShowSymbolLayersOnly, which changes both the current layer and the visibility.
// Only visible layers are noted: if layers 1, 2 and 5 exist and 2 is off, the list holds 1 and 5,
// and RestoreLayers hides all of them and turns 1 and 5 on again.
void SaveLayers() {
    g_edit.savedVisible.clear();
    if (CurrentLayerTable == nullptr)
        return;
    LayerClass& table = *CurrentLayerTable;
    g_edit.savedLayer = table.GetCurrentIndex();
    for (int16_t id = table.GetFirst(kLayerItems, 1, -1); id >= 0;
         id = table.GetNext(id, kLayerItems, 1, -1)) {
        int16_t own = 0;
        table.IsVisible(id, &own);
        if (own != 0)
            g_edit.savedVisible.push_back(id);
    }
}

void ShowSymbolLayersOnly() {
    if (CurrentLayerTable == nullptr)
        return;
    LayerClass& table = *CurrentLayerTable;
    const int16_t construction = symbol_GetConLayer();
    const int16_t display = symbol_GetDisLayer();
    table.SetCurrent(construction);
    table.ShowAll(0, kLayerItems, 1, -1);
    table.SetVisible(display, 1);
    table.SetVisible(construction, 1);
}

void RestoreLayers() {
    if (CurrentLayerTable == nullptr)
        return;
    LayerClass& table = *CurrentLayerTable;
    table.SetCurrent(g_edit.savedLayer);
    table.ShowAll(0, kLayerItems, 1, -1);
    for (int16_t id : g_edit.savedVisible)
        table.SetVisible(id, 1);
}

// Moves the definition and its live members together, to the display layer and visible, or to the
// member layer and hidden. It writes the flags without recording them, so callers must have saved
// the headers beforehand.
void ShowMembers(bool show) {
    SymbolClass* d = g_edit.definition;
    if (d == nullptr)
        return;
    const int16_t layer = show ? symbol_GetDisLayer() : SYMBOL_MEMBER_LAYER;
    auto place = [&](EntData* e) {
        e->Flags().layer = layer;
        e->Flags().hiddenState = show ? 0 : 1;
    };
    place(d);
    ForEachMember(*d, [&](EntData* m) {
        if (m->Flags().deleteState == ENT_LIVE)
            place(m);
    });
}

// Records the entity's state in the document's open command before the editing changes it.
void RecordEntry(EntData* e) {
    // The set doubles as the mark for what is already saved: a second call for the same entity
    // returns here, so the state from before the editing is not saved over with a later one.
    if (!g_edit.entry.insert(e).second)
        return;
    undo_SaveHeader(e);
    undo_SaveLinks(e);
}

// Opens the document's command for the whole editing, then sets the
// document's history aside for a list of the editing's own.
void BeginUndoList(uint32_t nameId) {
    g_edit.savedUndo = undo_GetCurrent();
    if (g_edit.savedUndo != nullptr)
        g_edit.savedUndo->InitList(app_Text(nameId).c_str(), 1);
}

void SwapToEditingList() {
    // Everything that belongs in the document's command must be recorded before this point.
    // Afterwards the current list is the editing's own, and the document's command stays open in
    // savedUndo until symbol_EndEdit.
    g_edit.editingUndo = std::make_unique<UndoList>();
    undo_SetCurrent(g_edit.editingUndo.get());
    symtool_Port().UndoListChanged();
}

// The order matters. The definition is set first because ShowMembers reads it from the state, the
// layers are saved before they are changed, and the lists are swapped last among the steps on the
// entities. Callers must have opened the command and recorded the entities already.
void EnterEditing(SymbolClass* definition) {
    g_edit.definition = definition;
    SaveLayers();
    ShowSymbolLayersOnly();
    ShowMembers(true);
    SwapToEditingList();
    g_edit.savedLayerPage = designexplorer_Port().UpdateLayer(0, true);
    symbol_SetEditing(true);
    EnableMenus(false);
    symtool_Port().FitView(true);
    symtool_Port().Redraw();
}

}  // namespace

SymbolClass* symbol_EditedDefinition() {
    return g_edit.definition;
}

UndoList* symbol_EditingUndoList() {
    return g_edit.editingUndo.get();
}

UndoList* symbol_SavedUndoList() {
    return g_edit.editingUndo != nullptr ? g_edit.savedUndo : nullptr;
}

bool symbol_NewDefinitionTool() {
    SymbolToolPort& port = symtool_Port();
    if (symbol_EditingOn() || sketch_ModeOn() != 0 || ModelList == nullptr || CurrentLayerTable == nullptr)
        return false;
    kelList picked;
    selection_Port().CollectSelected(true, &picked);
    std::vector<EntData*> selected;
    for (int32_t i = 0; i < picked.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(picked.GetAt(i));
        // Entities of type ENT_SYMBOL are passed over, so a selection made up only of those counts
        // as nothing selected and brings up the message.
        if (e != nullptr && e->Flags().deleteState == ENT_LIVE && e->Type() != ENT_SYMBOL)
            selected.push_back(e);
    }
    if (selected.empty()) {
        port.Message(SYMBOL_STR_NOTHING_SELECTED, SYMBOL_STR_TITLE);
        return false;
    }
    BeginUndoList(SYMBOL_STR_NEW_UNDO);
    SymbolClass* definition = nullptr;
    if (!symbol_NewDefinition(&definition, Pt3D(0, 0, 0), nullptr)) {
        if (g_edit.savedUndo != nullptr)
            g_edit.savedUndo->AbortOpen();
        g_edit = EditState();
        return false;
    }
    definition->Undo(UNDO_REMOVE, 0);
    g_edit.entry.insert(definition);
    selection_Port().DeselectAll(true);
    // The selected entities are drawn on during the editing: they join the
    // definition when it ends, as everything on the construction layer does.
    const int16_t construction = symbol_GetConLayer();
    for (EntData* e : selected) {
        RecordEntry(e);
        e->Flags().layer = construction;
    }
    EnterEditing(definition);
    // Has to follow EnterEditing, whose ShowMembers call has just put the definition on the
    // display layer. The scan in symbol_EndEdit passes over the definition itself, so it is not
    // recorded there as something drawn.
    definition->Flags().layer = construction;
    return true;
}

bool symbol_EditDefinitionTool() {
    if (symbol_EditingOn() || sketch_ModeOn() != 0 || CurrentLayerTable == nullptr)
        return false;
    SymbolClass* definition = nullptr;
    if (!symbol_GetCurrentDefinition(&definition))
        return false;
    BeginUndoList(SYMBOL_STR_EDIT_UNDO);
    RecordEntry(definition);
    ForEachMember(*definition, [](EntData* m) { RecordEntry(m); });
    EnterEditing(definition);
    return true;
}

// Works in three stages: record in the document's command what is about to change, collect the
// construction layer into the definition and hide it, then take down the editing mode. The saved
// state is reset only near the end, because closing the command, RestoreLayers and the layer page
// still read it.
void symbol_EndEdit() {
    SymbolClass* d = g_edit.definition;
    if (d == nullptr || !symbol_EditingOn())
        return;
    // The document's history comes back first, so that what ending changes is
    // recorded in its open command before it changes.
    undo_SetCurrent(g_edit.savedUndo);
    const int16_t construction = symbol_GetConLayer();
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity == d || entity->Flags().deleteState != ENT_LIVE ||
            entity->GetLayer() != construction)
            continue;
        // An entity unknown to the entry set was made during the editing and is recorded as new,
        // so that Undo removes it. If the editing began with members A and B and the user drew C,
        // C takes this branch. A known entity, such as one selected for a new definition, has its
        // header saved instead.
        if (g_edit.entry.count(entity) == 0) {
            undo_SaveRemove(entity, UNDO_REMOVE_KEEP_DEPENDENTS);
            g_edit.entry.insert(entity);
        } else {
            undo_SaveHeader(entity);
        }
        undo_SaveLinks(entity);
    }
    undo_SaveLinks(d);
    ForEachMember(*d, [](EntData* m) {
        if (g_edit.entry.insert(m).second)
            undo_SaveHeader(m);
    });
    // Collecting comes before hiding: ShowMembers finds the entities through their member links,
    // so the newly joined ones are hidden as well, and it moves them off the construction layer
    // that the collecting goes by.
    symbol_CollectMembers(*d, construction);
    ShowMembers(false);
    gLeaveTool = 1;
    if (g_edit.savedUndo != nullptr && g_edit.savedUndo->IsOpen())
        g_edit.savedUndo->CloseList();
    // Safe to destroy only because the document's list was made current at the top; otherwise the
    // current list would point to freed memory.
    g_edit.editingUndo.reset();
    symtool_Port().UndoListChanged();
    symbol_SetEditing(false);
    EnableMenus(true);
    RestoreLayers();
    symtool_Port().FitView(false);
    designexplorer_Port().UpdateLayer(g_edit.savedLayerPage, true);
    g_edit = EditState();
    symtool_Port().Redraw();
}

bool symbol_AddMembersWith(SymbolClass& definition, const std::function<void()>& add) {
    // Unlike the interactive editing, this swaps no undo list, so all records go to the command
    // the caller has open. Setting the definition in the shared state lets ShowMembers work and
    // makes a nested call from `add` return false here.
    if (symbol_EditingOn() || g_edit.definition != nullptr || CurrentLayerTable == nullptr)
        return false;
    g_edit.definition = &definition;
    RecordEntry(&definition);
    ForEachMember(definition, [](EntData* m) { RecordEntry(m); });
    SaveLayers();
    ShowSymbolLayersOnly();
    ShowMembers(true);
    const int layerPage = designexplorer_Port().UpdateLayer(0, true);
    add();
    // What `add` made is recorded by its own steps; what it found on the
    // construction layer keeps its header and links in the command.
    const int16_t construction = symbol_GetConLayer();
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        // The insert stands last in the condition, so only entities that pass the other tests
        // enter the set, and those saved before `add` ran are not saved twice.
        if (entity != nullptr && entity != &definition && entity->Flags().deleteState == ENT_LIVE &&
            entity->GetLayer() == construction && g_edit.entry.insert(entity).second) {
            undo_SaveHeader(entity);
            undo_SaveLinks(entity);
        }
    }
    symbol_CollectMembers(definition, construction);
    ShowMembers(false);
    RestoreLayers();
    designexplorer_Port().UpdateLayer(layerPage, true);
    g_edit = EditState();
    symtool_Port().Redraw();
    return true;
}

void symbol_DeleteDefinition() {
    SymbolClass* definition = nullptr;
    if (symbol_EditingOn() || !symbol_GetCurrentDefinition(&definition))
        return;
    SymbolToolPort& port = symtool_Port();
    // The question comes up only when instances exist; an unused definition is deleted without
    // asking.
    if (symbol_CountInstances(definition) > 0 && !port.Ask(SYMBOL_STR_DELETE_ASK, SYMBOL_STR_DELETE_TITLE))
        return;
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(app_Text(SYMBOL_STR_DELETE_UNDO).c_str(), 1);
    ForEachMember(*definition, [](EntData* m) {
        // The header is saved while the entity is still live, so Undo brings that state back.
        // Deleting here only sets the flag and frees nothing.
        undo_SaveHeader(m);
        m->Flags().deleteState = ENT_DELETED;
    });
    undo_SaveHeader(definition);
    definition->Flags().deleteState = ENT_DELETED;
    link_DeleteLinked(definition, 1, 1);
    if (history != nullptr)
        history->CloseList();
    port.Redraw();
}

bool symbol_ExitButton(int16_t x, int16_t y, bool draw) {
    if (!symbol_EditingOn())
        return false;
    SymbolToolPort& port = symtool_Port();
    int16_t w = 0, h = 0;
    if (!port.ClientSize(&w, &h))
        return false;
    if (draw) {
        // The button fills the lower right corner: in a client area of 800 by 600 it runs from
        // (711, 511) to (800, 600). Drawing ignores x and y.
        port.DrawExitButton(static_cast<int16_t>(w - SYMBOL_EXIT_BUTTON_SIZE),
                            static_cast<int16_t>(h - SYMBOL_EXIT_BUTTON_SIZE), w, h);
        return true;
    }
    // The button's two transparent steps take no clicks: the same picture and
    // dead zone as the sketch badge.
    if (!sketch_BadgeHit(x, y, w, h))
        return false;
    symbol_EndEdit();
    port.AfterExitClick();
    return true;
}
