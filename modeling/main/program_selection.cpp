// Wires the selection port (see program_selection.h).
#include "modeling/main/program_selection.h"

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/penui/penui_services.h"
#include "modeling/selection/hittest/handles.h"

namespace {

// Selection updates nest in the pen attributes' counter, whose outermost end
// refreshes the pen menus and palettes; the selected entities are those whose
// selected byte is set. Every other question keeps the stand-in until the
// selection set lands.
class ProgramSelectionPort : public SelectionPort {
  public:
    void BeginEndUpdate(int mode) override { penui_SelectionUpdate(mode); }
    // The selection handles of an entity in the current view.
    void HighlightEntity(EntData& entity, int mode) override { hittest_HighlightEntity(entity, mode); }
    // The selected live entities of the model list, in its order.
    void CollectSelected(bool, kelList* out) override {
        for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
            EntData* entity = e->GetEntity();
            if (entity != nullptr && entity->Flags().IsSelected() != 0 &&
                entity->Flags().DeleteState() == ENT_LIVE)
                out->Add(entity);
        }
    }
};

ProgramSelectionPort g_selectionPort;

}  // namespace

void program_InstallSelection() {
    selection_SetPort(&g_selectionPort);
}

void program_RemoveSelection() {
    selection_SetPort(nullptr);
}
