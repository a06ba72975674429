// Wires the work-plane commands (see program_workplane.h).
#include "modeling/main/program_workplane.h"

#include <memory>

#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/files/doc_factory.h"
#include "modeling/shell/app_menu.h"
#include "modeling/workplanecmds/cp_commands.h"

namespace {

void RunWorkPlaneRow(int16_t, int16_t item) {
    cp_DoCommand(item);
}

// A stored plane read from a document: its definition points (the icon
// outline) come from the record, as the active plane's do.
std::unique_ptr<EntData> MakeStoredPlane(int subType) {
    auto plane = std::make_unique<CPClass>(static_cast<uint8_t>(subType));
    plane->AssignPts(nullptr, 0);
    return plane;
}

}  // namespace

void program_InstallWorkPlane() {
    DOC_RegisterEntityKind(ENT_CP, {MakeStoredPlane, {}});
    app_SetMenuHandler(CP_MENU, RunWorkPlaneRow);
}

void program_RemoveWorkPlane() {
    app_SetMenuHandler(CP_MENU, nullptr);
    DOC_RegisterEntityKind(ENT_CP, {});
}
