// The work-plane commands' access to the pick loop and the selection.
#include "modeling/workplanecmds/cp_pick.h"

#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"

namespace {

// Connects the work-plane commands to the global selection through one replaceable picker object,
// which cp_Picker looks up anew on each call.
CPPicker* g_installed = nullptr;

CPPicker& Defaults() {
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static CPPicker defaults;
    return defaults;
}

}  // namespace

bool CPPicker::PickEntities(std::vector<CPPickItem>* items) {
    if (items == nullptr || gSelect == nullptr)
        return false;
    // Emptied after the null checks: without a selection set the caller's list keeps its old
    // contents.
    items->clear();
    // The selection mask, with faces of solids and surfaces pickable.
    PickRequest request = gSelect->SelectionMask;
    // Changes a copy of the mask, so the selection's own setting does not gain faces.
    request.subElements = PICK_SUB_FACES;
    if (!pick_PickEntities(*gSelect, request, false) || gLeaveTool != 0)
        return false;
    for (const PickResult& record : gSelect->SelList()) {
        CPPickItem item;
        item.entity = record.entity;
        item.faceId = record.FirstId();
        item.point = record.Point(0);
        item.u = record.parameters[0];
        item.v = record.parameters[1];
        items->push_back(item);
    }
    return !items->empty();
}

int32_t CPPicker::SelectedCount() const {
    return gSelect != nullptr ? gSelect->Count() : 0;
}

void CPPicker::ClearSelection() {
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
}

CPPicker& cp_Picker() {
    return g_installed != nullptr ? *g_installed : Defaults();
}

void cp_SetPicker(CPPicker* picker) {
    g_installed = picker;
}
