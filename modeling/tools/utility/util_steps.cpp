// The utility tools' shared steps (see util_steps.h).
#include "modeling/tools/utility/util_steps.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"

namespace utiltool {

// Starts from a copy of the selection's own mask, so settings not written here carry over. Callers
// widen the filter afterwards, as thickentool_Run does for solids and texts.
PickRequest Request(int type, int16_t least, int16_t most) {
    PickRequest request = gSelect != nullptr ? gSelect->SelectionMask : PickRequest();
    SelectFilter::Set(request, type, SELFILTER_ONLY);
    request.minimumCount = least;
    request.maximumCount = most;
    request.shiftHint = most > 1 ? 1 : 0;
    return request;
}

bool Pick(PickRequest& request, uint32_t prompt) {
    drawtool_Status(1, prompt);
    // The null test comes first, and the leave flag and count are read after the pick because the
    // pick can change both.
    return gSelect != nullptr && pick_PickEntities(*gSelect, request, false) && gLeaveTool == 0 &&
           gSelect->Count() > 0;
}

void ClearSelection() {
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
}

SolidClass* Attached(uint8_t subType) {
    SolidClass* feature = soltool_AttachedFeature();
    return feature != nullptr && feature->IsSubType() == subType ? feature : nullptr;
}

// The subtype test stops a write meant for one kind, such as the thicken tool's D1, from reaching
// an attached feature of another.
bool Change(uint8_t subType, int16_t live, uint32_t undoText, const SolFeatureWrite& write) {
    return Attached(subType) != nullptr && soltool_ChangeFeature(live, undoText, write);
}

// Clears the hook instead of restoring an earlier one, and leaves it alone when Install never set
// it.
ControlHook::~ControlHook() {
    if (installed_ && globals != nullptr)
        globals->SetControlKeyHook(nullptr);
}

void ControlHook::Install(int16_t (*hook)(int16_t)) {
    if (globals == nullptr)
        return;
    globals->SetControlKeyHook(hook);
    installed_ = true;
}

}  // namespace utiltool
