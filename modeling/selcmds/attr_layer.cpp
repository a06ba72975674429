// Change Layer and the move of the selection to a layer (see attributes.h).
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/cad_entities/layers/layer_commands.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/ports/editobject_port.h"
#include "modeling/selcmds/attributes.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/undo/undolist.h"

namespace {

// Moves entities to another layer as one undo step, taking either the selection or a list from the
// caller. The two dialog commands stop when layer changes are locked, propose a layer taken from
// the selection and ask the user. The layer must exist in the current table before anything is
// changed, and both paths end in the same refresh. The selection path also skips entities already
// on the layer and deselects those going to a hidden one; the list path does neither.
constexpr uint32_t kTextMoveToLayer = 2121;
constexpr uint32_t kTextChangeLayerTitle = 3465;

bool Locked() {
    return globals != nullptr && globals->LayerChangeLocked != 0;
}

// The refreshes after entities changed layers. No entity becomes visible by
// moving (the moved ones were shown and either stay shown or were erased and
// deselected already), so nothing is tessellated again and no extents are
// recomputed: the model box is marked stale, the layer table's dependants
// refreshed, and the window drawn again.
void AfterMove() {
    SelCmdServices& s = selcmd_Services();
    if (globals != nullptr)
        globals->ModelBoxValid = 0;
    LayerCommandServices& layers = layer_CommandServices();
    editobject_Port().Refresh(0);
    selection_Port().SelectMask_Show(7);
    layers.MarkDocumentChanged();
    if (CurrentLayerTable != nullptr)
        layer_RedrawStatus(*CurrentLayerTable);
    s.DeactivateDrawingViews();
    s.RedrawActive();
    designexplorer_Port().RefreshLayers(0);
}

// The parameter is both the proposal and the answer. The dialog writes to a local copy, so the
// caller's value is untouched when it returns false.
bool AskLayer(int16_t* layer) {
    SelCmdServices& s = selcmd_Services();
    int16_t chosen = *layer;
    if (!layer_CommandServices().ChangeLayerDialog(s.Text(kTextChangeLayerTitle), *layer, &chosen))
        return false;
    *layer = chosen;
    return true;
}

}  // namespace

int16_t layer_DefaultForSelection() {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (e->GetEntity() != nullptr && e->GetEntity()->Flags().selected != 0)
            return e->GetEntity()->GetLayer();
    return CurrentLayerTable != nullptr ? CurrentLayerTable->GetCurrentIndex() : 0;
}

int32_t layer_MoveSelectionToLayer(int16_t layer) {
    LayerClass* table = CurrentLayerTable;
    // These checks come before BeginEndUpdate(1), so an early return leaves no update open.
    if (ModelList == nullptr || table == nullptr || table->HasLayer(layer) == 0)
        return 0;
    SelCmdServices& s = selcmd_Services();
    const bool hidden = table->IsVisible(layer) == 0;
    SelectionPort& selection = selection_Port();
    selection.BeginEndUpdate(1);
    s.ActivateDrawWindow();
    UndoList* history = undo_GetCurrent();
    int32_t count = 0;
    for (EntData* e : selcmd_Selected()) {
        if (e->GetLayer() == layer)
            continue;
        // The undo list opens at the first entity that really moves. With three selected and two
        // already on the layer, InitList runs once and the count ends at 1; with all three there
        // it never runs.
        if (count++ == 0 && history != nullptr)
            history->InitList(s.Text(kTextMoveToLayer).c_str(), 1);
        if (hidden) {
            // Deselecting and erasing happen before SetLayer, while the entity is still on the
            // layer it was drawn on.
            selection.SetEntitySelected(*e, false);
            e->DrawAs(0);
        }
        if (e->Undo(UNDO_FLAGS, 0) == 0)
            undo_SaveHeader(e);
        e->SetLayer(layer, nullptr);
    }
    if (count > 0) {
        if (history != nullptr)
            history->CloseList();
        AfterMove();
    }
    // Closes the update begun above, and is reached even when no entity moved.
    selection.BeginEndUpdate(2);
    return count;
}

void layer_ChangeLayerCommand() {
    if (!selcmd_AnySelected() || Locked())
        return;
    int16_t layer = layer_DefaultForSelection();
    if (AskLayer(&layer))
        layer_MoveSelectionToLayer(layer);
}

void layer_ChangeLayerOfList(std::vector<EntData*> entities) {
    if (entities.empty() || Locked())
        return;
    int16_t layer = layer_DefaultForSelection();
    // The layer is checked here because this path does not go through layer_MoveSelectionToLayer,
    // which makes the same check itself.
    if (!AskLayer(&layer) || CurrentLayerTable == nullptr || CurrentLayerTable->HasLayer(layer) == 0)
        return;
    SelCmdServices& s = selcmd_Services();
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(s.Text(kTextMoveToLayer).c_str(), 1);
    s.ActivateDrawWindow();
    // Entities already on the chosen layer are recorded and set again like the rest; only null
    // entries are passed over.
    for (EntData* e : entities) {
        if (e == nullptr)
            continue;
        if (e->Undo(UNDO_FLAGS, 0) == 0)
            undo_SaveHeader(e);
        e->SetLayer(layer, nullptr);
    }
    if (history != nullptr)
        history->CloseList();
    AfterMove();
}
