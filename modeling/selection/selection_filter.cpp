// The entity filter of the selection set: which entities a request lets a
// pick, a box or Select All take, and the filter cursor (see selection.h).
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"

namespace {

bool TypeAllowed(const PickRequest& request, int32_t type) {
    return type >= 0 && type < PICK_TYPE_ENTRIES && request.typeFilter[static_cast<size_t>(type)] != 0;
}

bool Locked(const EntData& entity) {
    if (entity.Flags().pickLock != 0)
        return true;
    if (CurrentLayerTable != nullptr && CurrentLayerTable->IsLocked(entity.GetLayer()) != 0)
        return true;
    return selection_Model().LockedByGroup(entity);
}

// The layer's own selectable switch (not inherited); every layer is
// selectable while no layer table exists.
bool LayerSelectable(const EntData& entity) {
    return CurrentLayerTable == nullptr || CurrentLayerTable->IsSelectable(entity.GetLayer()) != 0;
}

}  // namespace

bool Selection::PassesFilter(const EntData* entity, const PickRequest& request, bool ignoreLock) const {
    if (entity == nullptr)
        return false;
    if (!ignoreLock && Locked(*entity))
        return false;
    const int32_t type = entity->Type();
    if (request.subtypeFilter != 0)
        return entity->IsSubType() == request.subtypeFilter && TypeAllowed(request, type);
    Color8 color;
    entity->GetColor(&color);
    int index = selection_Host().NamedColorIndex(color);
    // An index outside the filter (a broken colour table) is refused, never read past the array.
    if (index < 0 || index >= PICK_COLOR_ENTRIES)
        return false;
    return TypeAllowed(request, type) && TypeAllowed(SelectionMask, type) &&
           SelectionMask.colorFilter[static_cast<size_t>(index)] != 0 && LayerSelectable(*entity);
}

void Selection::SetCurrentRequest(const PickRequest& request) {
    CurrentRequest = request;
}

void Selection::ShowFilterCursor(const PickRequest& request) {
    if (request.filterIndicator == 0)
        return;
    SelectionHost& host = selection_Host();
    host.SetCursor(1, 0);
    if (!request.AllTypesAllowed())
        host.SetCursor(1, 11);
}
