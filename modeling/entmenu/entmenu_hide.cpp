// The list actions of the entity menus that act on whole entities: hiding
// the entities a menu serves, hiding every other shown entity, and making a
// symbol definition out of copies of the selection.
//
// Making a symbol is one undo command from the definition to the stowed
// members, so that one Undo takes the whole symbol back (never a definition
// linked to members that are gone).
#include <unordered_set>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/appstate/appstate.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/entmenu/entmenu.h"
#include "modeling/entmenu/entmenu_internal.h"
#include "modeling/entmenu/entmenu_services.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

using namespace entmenu_detail;

namespace {

constexpr uint32_t kTextHideUndo = 515;
constexpr uint32_t kTextHideOthersUndo = 517;
constexpr uint32_t kTextMakeSymbol = 5770;
// The kinds of layer-tree item that are layers (the walk of the visible ones).
constexpr int kLayerKinds = 2;
constexpr int kAllKinds = 255;
constexpr int kExtentsForSelection = 17;

// One undo command named by a text whose flag records share one compact
// action (hiding may touch every entity of the model).
class HideCommand : public UndoCommandScope {
  public:
    explicit HideCommand(uint32_t name) : UndoCommandScope(Text(name).c_str()) { GroupFlagRecords(); }
};

// Takes the entity out of the selection, its records with it.
void Deselect(EntData* entity) {
    if (gSelect != nullptr)
        gSelect->DeselectEntity(entity, 0, true, false);
    entity->Flags().selected = 0;
}

// The shown byte cleared through its undo record (directly without a history).
void Hide(EntData* entity) {
    if (Record(entity, UNDO_FLAG, UNDO_FLAG_SHOWN_OFF) == 0)
        entity->Flags().shown = 0;
}

// The layers of the table as they were before a symbol was made: the current
// layer and the layers whose own visibility flag was set.
struct LayerState {
    int16_t current = -1;
    std::vector<int16_t> visible;
};

LayerState SaveVisibleLayers(const LayerClass& table) {
    LayerState state;
    state.current = table.GetCurrentIndex();
    for (int16_t id = table.GetFirst(kLayerKinds, 1, -1); id != -1;
         id = table.GetNext(id, kLayerKinds, 1, -1)) {
        int16_t own = 0;
        table.IsVisible(id, &own);
        if (own != 0)
            state.visible.push_back(id);
    }
    return state;
}

void RestoreLayers(LayerClass& table, const LayerState& state) {
    if (state.current >= 0)
        table.SetCurrent(state.current);
    table.ShowAll(0, kAllKinds, 1, -1);
    for (int16_t id : state.visible)
        table.SetVisible(id, 1);
}

// Moves an entity onto the stow layer and hides it (its header recorded first).
void Stow(EntData* entity) {
    Record(entity, UNDO_FLAGS, 0);
    entity->SetLayer(ENTMENU_SYMBOL_STOW_LAYER, nullptr);
    entity->Flags().hiddenState = 1;
}

int StowMember(EntData* member, void*) {
    if (member != nullptr && member->Flags().deleteState == ENT_LIVE)
        Stow(member);
    return 1;
}

// entlist_CopySelection: the shown selected entities, and a copy of each on
// the internal clipboard (which keeps them afterwards, as after any copy).
std::vector<EntData*> CopySelectionToClipboard() {
    std::vector<EntData*> selected;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Flags().selected != 0 && entity->IsVisible())
            selected.push_back(entity);
    }
    if (globals == nullptr || globals->ClipboardList == nullptr)
        return selected;
    globals->ClipboardList->Clear(1);
    const Matrix3D identity;
    for (EntData* entity : selected)
        if (EntData* copy = entity->Clone(identity); copy != nullptr && !globals->ClipboardList->Append(copy))
            delete copy;
    return selected;
}

// The clipboard's copies (the selection's own without a clipboard) pasted in
// place onto a layer, each recorded as new and selected.
void PasteInPlace(const std::vector<EntData*>& selected, int16_t layer) {
    std::vector<EntData*> sources;
    if (globals != nullptr && globals->ClipboardList != nullptr) {
        for (EntListElement* e = EntListClass::GetHead(globals->ClipboardList.get()); e != nullptr;
             e = e->Next())
            sources.push_back(e->GetEntity());
    } else {
        sources = selected;
    }
    if (gSelect != nullptr)
        gSelect->DeselectAll(false);
    const Matrix3D identity;
    for (EntData* source : sources) {
        EntData* copy = source != nullptr ? source->Clone(identity) : nullptr;
        if (copy == nullptr)
            continue;
        copy->SetLayer(layer, nullptr);
        if (!ModelList->Append(copy)) {
            delete copy;
            continue;
        }
        Record(copy, UNDO_REMOVE, 0);
        if (gSelect != nullptr)
            gSelect->Select(copy, false, 1, false);
    }
}

}  // namespace

void entmenu_HideList(const EntRefList& list) {
    HideCommand command(kTextHideUndo);
    for (EntData* e : list) {
        if (e == nullptr)
            continue;
        Deselect(e);
        e->DrawAs(0);
        Hide(e);
    }
}

void entmenu_HideOthers(const EntRefList& list) {
    {
        HideCommand command(kTextHideOthersUndo);
        const std::unordered_set<const EntData*> kept(list.begin(), list.end());
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity == nullptr || kept.count(entity) != 0 || !entity->IsVisible() ||
                !selection_Model().InActiveDrawingView(*entity))
                continue;
            Hide(entity);
            if (entity->Flags().selected != 0)
                Deselect(entity);
        }
    }
    RedrawView();
}

bool entmenu_MakeSymbol() {
    EntMenuServices& s = entmenu_Services();
    if (!s.HasSymbols() || CurrentLayerTable == nullptr || ModelList == nullptr)
        return false;
    UndoList* history = undo_GetCurrent();
    OpenCommand(kTextMakeSymbol);
    EntData* symbol = s.CreateSymbolDefinition();
    if (symbol == nullptr) {
        // Nothing was made: the command goes, and the history is as it was.
        if (history != nullptr)
            history->AbortOpen();
        return false;
    }
    Record(symbol, UNDO_REMOVE, 0);
    LayerClass& table = *CurrentLayerTable;
    const int16_t construction = s.SymbolConstructionLayer();
    symbol->SetLayer(construction, nullptr);
    const LayerState saved = SaveVisibleLayers(table);

    const std::vector<EntData*> selected = CopySelectionToClipboard();
    table.SetCurrent(construction);
    table.ShowAll(0, kAllKinds, 1, -1);
    const int16_t display = s.SymbolDisplayLayer();
    if (display >= 0)
        table.SetVisible(display, 1);
    table.SetVisible(construction, 1);
    const int pageMask = designexplorer_Port().UpdateLayer(0, true);

    PasteInPlace(selected, construction);
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr || entity == symbol || entity->Flags().deleteState != ENT_LIVE ||
            entity->GetLayer() != construction)
            continue;
        undo_SaveLinks(entity);
        undo_SaveLinks(symbol);
        link_Add(entity, symbol, LINK_SYMBOL, 0, 3);
    }
    symbol->ComputeExtents(kExtentsForSelection);
    // The definition and its members are stowed, out of sight and reach.
    if (gSelect != nullptr)
        gSelect->DeselectAll(false);
    Stow(symbol);
    link_ForEachParent(symbol, LINK_SYMBOL, &StowMember, nullptr);

    RestoreLayers(table, saved);
    designexplorer_Port().UpdateLayer(pageMask, true);
    s.SetCurrentSymbol(s.CountSymbolDefinitions() - 1);
    CloseCommand();
    s.RunSymbolManager();
    return true;
}
