// The installed selection port and its stand-in, which keeps the selection as
// the entities' selected bytes.
#include "modeling/cad_entities/entity/selection_port.h"

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"

namespace {
// Selection requests go to the installed port; without one, this object works directly on the
// selected bytes of the entities in ModelList.
SelectionPort g_standIn;
SelectionPort* g_installed = nullptr;
}  // namespace

void SelectionPort::SetEntitySelected(EntData& entity, bool selected) {
    entity.Flags().SetSelected(selected ? 1 : 0);
}

// Clears through the virtual SetEntitySelected, so a derived port's override sees each change.
// Deleted entities are cleared too, as deleteState is not tested here.
void SelectionPort::DeselectAll(bool /*bracket*/) {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity != nullptr && entity->Flags().selected != 0)
            SetEntitySelected(*entity, false);
    }
}

// With all false the walk stops at the first match, so three selected live entities give 1, not 3.
int32_t SelectionPort::CountSelected(bool all) {
    int32_t count = 0;
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        const EntData* ent = e->GetEntity();
        if (ent != nullptr && ent->Flags().deleteState == ENT_LIVE && ent->Flags().selected != 0) {
            ++count;
            if (!all)
                break;
        }
    }
    return count;
}

SelectionPort& selection_Port() {
    return g_installed != nullptr ? *g_installed : g_standIn;
}

// The port is borrowed, never deleted here; it must outlive its installation.
void selection_SetPort(SelectionPort* port) {
    g_installed = port;
}

bool selection_PortInstalled() {
    return g_installed != nullptr;
}
