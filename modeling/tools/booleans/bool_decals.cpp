// The group bodies and the render decals of the Boolean tools (see booltools.h).
//
// Decals belong to a feature history: they hang on the history's root solid
// as its LINK_RENDER_DECAL dependents. A tool body consumed by a union or an
// intersection hands its decals over to the result's history; one consumed
// by a subtraction loses them.
#include "modeling/base/kellist.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/cad_entities/solids/solid_inputs.h"
#include "modeling/tools/booleans/booltools.h"
#include "modeling/undo/hook/undo.h"

int32_t soltool_CollectGroupBodies(EntData* group, kelList* list) {
    return Solid_CollectGroupSolids(list, group, true);
}

void soltool_MoveDecals(EntData* from, EntData* to) {
    if (from == nullptr) {
        LOGGER_Error("pSolidFrom", __FILE__, __LINE__);
        return;
    }
    if (to == nullptr) {
        LOGGER_Error("pSolidTo", __FILE__, __LINE__);
        return;
    }
    EntData* fromRoot = Solid_GetRootSolid(from, false);
    EntData* toRoot = Solid_GetRootSolid(to, false);
    if (toRoot == nullptr) {
        LOGGER_Error("pContTo", __FILE__, __LINE__);
        return;
    }
    if (fromRoot == nullptr || fromRoot == toRoot)
        return;
    kelList decals;
    if (link_CollectOfType(&decals, fromRoot, LINK_ROLE_PARENT, LINK_RENDER_DECAL) == 0)
        return;
    undo_SaveLinks(fromRoot);
    undo_SaveLinks(toRoot);
    for (int32_t i = 0; i < decals.GetCount(); ++i) {
        auto* decal = static_cast<EntData*>(decals.GetAt(i));
        undo_SaveLinks(decal);
        link_Unlink(fromRoot, decal);
        link_Add(toRoot, decal, LINK_RENDER_DECAL, 0, LINK_STATE_ATTACHED);
    }
}

void soltool_DropDecals(EntData* toolBody) {
    if (toolBody == nullptr) {
        LOGGER_Error("pSolidFrom", __FILE__, __LINE__);
        return;
    }
    EntData* root = Solid_GetRootSolid(toolBody, false);
    if (root == nullptr)
        return;
    kelList decals;
    link_CollectOfType(&decals, root, LINK_ROLE_PARENT, LINK_RENDER_DECAL);
    for (int32_t i = 0; i < decals.GetCount(); ++i) {
        auto* decal = static_cast<EntData*>(decals.GetAt(i));
        undo_SaveHeader(decal);
        decal->Flags().SetDeleteState(ENT_TEMPORARY);
    }
}
