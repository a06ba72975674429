// The 3 Nodes and 4 Nodes tools (see meshtools.h).
#include <vector>

#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/input/input_track.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/mesh/meshtools.h"
#include "modeling/tools/mesh/meshtools_internal.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"

using namespace meshtool_detail;

// Each pass of the loop picks points, builds one mesh from them, adds it to the model, draws it,
// records its creation and selects it, until gLeaveTool is set or a mesh cannot be allocated. An
// argument other than 4 counts as 3.
void meshtool_Nodes(int16_t nodes) {
    const int16_t wanted = nodes == 4 ? 4 : 3;
    while (gLeaveTool == 0) {
        Prompt(wanted == 3 ? MESHTOOL_PROMPT_THREE_NODES : MESHTOOL_PROMPT_FOUR_NODES);
        // Each pass asks again for up to the full count; Enter ends a pass early.
        std::vector<Pt3D> points;
        int32_t count = wanted;
        input_PickPoints(&count, points, 1, nullptr, 0, nullptr);
        // A four-node pass ended after three points still makes a three-node mesh; with fewer, the
        // prompt returns. The size test keeps NewNodesMesh from reading past the vector.
        if (gLeaveTool != 0 || count < 3 || static_cast<int32_t>(points.size()) < count)
            continue;
        MeshClass* mesh = NewNodesMesh(points.data(), count);
        if (mesh == nullptr)
            return;
        if (!AddToModel(mesh)) {
            delete mesh;
            continue;
        }
        mesh->DrawAs(1);
        {
            UndoCommandScope command(app_Text(MESHTOOL_UNDO_NODES).c_str());
            mesh->Undo(UNDO_REMOVE, 0);
        }
        selection_Port().Select(mesh, true, 1, true);
    }
}
