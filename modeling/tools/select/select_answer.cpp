// The select tool's answers of the selection port (see select_answer.h).
#include "modeling/tools/select/select_answer.h"

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/tools/select/select_commands.h"

// select_SelectConnected itself returns true even when it adds nothing, so false here means there
// is no selection set.
bool SelectToolAnswer::SelectConnected() {
    return gSelect != nullptr && select_SelectConnected(*gSelect);
}

EntData* SelectToolAnswer::DragPickAt(int16_t h, int16_t v, int16_t aperture) {
    return gSelect != nullptr ? select_DragPickAt(*gSelect, h, v, aperture) : nullptr;
}

// Accepts the null that DragPickAt gives for a miss. The state is set before the redraw, which has
// to show it.
void SelectToolAnswer::ShowPicked(EntData* entity, bool highlighted) {
    if (entity == nullptr)
        return;
    SetEntitySelected(*entity, highlighted);
    selection_Host().RedrawEntity(*entity, 5);
}
