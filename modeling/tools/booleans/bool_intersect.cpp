// The Solid Intersect tool (see booltools.h): two solids into the feature of
// their common part (subtype 202).
//
// The kernel keeps no empty bodies, so two solids that do not touch have no
// intersection to build: the tool finds that out first and asks the user
// (text 1146) before it tries; "no" leaves everything as it was.
#include <vector>

#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/booleans/bool_steps.h"
#include "modeling/tools/booleans/booltools.h"
#include "modeling/tools/draw/draw_frame.h"

using namespace booltool;

void soltool_RunIntersect() {
    PickRequest request = IntersectRequest();
    if (!Pick(request, BOOL_TEXT_INTERSECT_PICK)) {
        ClearSelection();
        return;
    }
    const std::vector<EntData*> picked = Picked();
    if (picked.size() > 2) {
        // The selection stays, so the user can take the extra solids out.
        app_MessageBox(1, app_Text(BOOL_TEXT_TWO_SOLIDS_ONLY), app_Text(BOOL_TEXT_INTERSECT_TITLE));
        return;
    }
    if (picked.size() < 2) {
        ClearSelection();
        return;
    }
    EntData* a = picked[0];
    EntData* b = picked[1];
    const bool related = link_SolidsRelated(b, a);
    if (Apart(a, b) &&
        !app_MessageBox(2, app_Text(BOOL_TEXT_NOT_TOUCHING), app_Text(BOOL_TEXT_INTERSECT_TITLE))) {
        ClearSelection();
        return;
    }
    SolidClass* result = MakeResult(BOOL_SUBTYPE_INTERSECT, LINK_SOLID_INTERSECT, a,
                                    related ? LINK_STATE_NORMAL : LINK_STATE_HISTORY, {b});
    if (result == nullptr) {
        ClearSelection();
        return;
    }
    a->DrawAs(0);
    b->DrawAs(0);
    DrawCommand command(BOOL_TEXT_INTERSECT_UNDO);
    if (!command.Append(result)) {
        Destroy(result);
        a->DrawAs(1);
        b->DrawAs(1);
        ClearSelection();
        return;
    }
    Ent_CopyAttributes(a, result);
    if (related)
        CopyRenderProps(a, result);
    for (size_t i = related ? 0 : 1; i < picked.size(); ++i)
        soltool_MoveDecals(picked[i], result);
    HideWithUndo(a);
    HideWithUndo(b);
    command.Keep();
    result->DrawAs(1);
    ClearSelection();
}
