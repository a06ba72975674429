// Editing the selected solid (see solid_edit.h).
#include "modeling/tools/soledit/solid_edit.h"

#include <unordered_set>

#include "modeling/acis/session/persistent_ids.h"
#include "modeling/cad_entities/links/linkmgr.h"

#include "modeling/cad_entities/solids/solid.h"
#include "modeling/editbar/editbar.h"
#include "modeling/selection/selection.h"
#include "modeling/tools/blends/blend_state.h"
#include "modeling/tools/blends/blendtools.h"
#include "modeling/tools/holes/hole_state.h"
#include "modeling/tools/holes/holetools.h"
#include "modeling/tools/primitives/prim_tools.h"
#include "modeling/tools/profiles/prof_tools.h"
#include "modeling/tools/solids/feature_step.h"

namespace {

// Hole bars take the typing focus on their fourth field, the others on the first.
constexpr int16_t kHoleFocus = 4;

// The feature that made the face the selection's first record picked: down
// the history from the selected solid, the oldest solid whose body still
// has that face. Null when it is the selected solid itself or nothing was
// picked by a face.
SolidClass* FeatureOfPickedFace(SolidClass* solid) {
    if (gSelect == nullptr || gSelect->Count() < 1)
        return nullptr;
    const PickResult& first = gSelect->Record(0);
    const int32_t face = first.FirstId();
    if (first.entity != solid || first.kind != PICK_KIND_FACE || face <= 0)
        return nullptr;
    EntData* maker = solid;
    std::unordered_set<const EntData*> seen{solid};
    for (;;) {
        EntData* parent = nullptr;
        if (!link_FindHistoryParent(maker, 1, &parent) || parent == nullptr || !seen.insert(parent).second ||
            parent->Type() != ENT_SOLID || GEI_HasSubEntityId(face, parent, 1, false) == 0)
            break;
        maker = parent;
    }
    return maker != solid ? dynamic_cast<SolidClass*>(maker) : nullptr;
}

}  // namespace

void soltool_EditSelectedSolid(SolidClass* solid) {
    if (solid == nullptr)
        return;
    if (SolidClass* feature = FeatureOfPickedFace(solid))
        solid = feature;
    const uint8_t sub = solid->IsSubType();
    switch (sub) {
        case PROFTOOL_EXTRUDE_SUBTYPE:
        case PROFTOOL_CUTOUT_SUBTYPE:
        case PROFTOOL_ADDON_SUBTYPE:
            proftool_EditSolid(solid);
            return;
        case solidsub::block:
        case solidsub::blockAxis:
        case solidsub::blockBox:
            blocktool_EditSelected(solid);
            return;
        case CHAMFER_SUB_KINDS:
            // Every chamfer is edited as an equal-distance one, with two fields.
            editedFeature = solid;
            soltool_LoadChamferBar(solid);
            EditBar_Setup(soltool_EqualChamferBarHandler, true);
            EditBar_SetActiveField(0);
            return;
        case HOLE_SUB_PLAIN:
        case HOLE_SUB_COUNTERBORE:
        case HOLE_SUB_COUNTERSINK:
            editedFeature = solid;
            soltool_HoleBarLoader(sub)(solid);
            EditBar_Setup(soltool_HoleBarHandler(sub), true);
            EditBar_SetActiveField(kHoleFocus);
            return;
        case BLEND_SUB_EDGE:
            editedFeature = solid;
            soltool_LoadBlendBar(solid);
            EditBar_Setup(soltool_BlendBarHandler, true);
            EditBar_SetActiveField(0);
            return;
        default:
            return;
    }
}
