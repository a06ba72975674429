// Wires the transform tools (see program_xform.h).
#include "modeling/main/program_xform.h"

#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/tools/xform/xform_palette.h"
#include "modeling/xform/instances/instances.h"
#include "modeling/xform/xform_state.h"

namespace {

// An instance solid is named by the kind of its transform ("Translation", ...).
std::string InstanceName(const SolidClass& solid) {
    std::string name;
    inst_GetKindName(const_cast<SolidClass*>(&solid), &name);
    return name;
}

// An instance in a solid's chain places what follows it by its transform.
bool InstancePlacement(EntData* member, Matrix3D* out) {
    return inst_IsInstance(member) && Instance_GetTransform(member, out, nullptr) != 0;
}

}  // namespace

void program_InstallXForm() {
    solid_SetInstanceNameSource(&InstanceName);
    solid_SetPlacementSource(&InstancePlacement);
    xform_ResetState();
    xform_RegisterTools();
    xform_ReadOptions();
}

void program_RemoveXForm() {
    xform_WriteOptions();
    xform_UnregisterTools();
    solid_SetPlacementSource(nullptr);
    solid_SetInstanceNameSource(nullptr);
}
