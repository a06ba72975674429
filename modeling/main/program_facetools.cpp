// Wires the face tools (see program_facetools.h).
#include "modeling/main/program_facetools.h"

#include "modeling/tools/faces/facetools.h"
#include "modeling/tools/solids/solid_palette.h"

namespace {

// Ties each face operation's palette item to the function that runs it, in one table that
// installing and removing both walk, so a tool added here is also taken out again.
constexpr struct {
    int16_t item;
    SolGroupTool tool;
} kTools[] = {
    {SOLLOCAL_DRAFT, soltool_RunDraft},
    {SOLLOCAL_MATCH, soltool_RunMatchFace},
    {SOLLOCAL_MOVE, soltool_RunMoveFaces},
    {SOLLOCAL_OFFSET, soltool_RunOffsetFaces},
    {SOLLOCAL_REMOVE, soltool_RunRemoveFaces},
    {SOLLOCAL_REPLACE, soltool_RunReplaceFace},
    {SOLLOCAL_PARTING_LINE, soltool_RunPartingLine},
    {SOLLOCAL_DEFORM, soltool_RunDeform},
    {SOLLOCAL_STRETCH, soltool_RunStretch},
};

}  // namespace

void program_InstallFaceTools() {
    // The remembered values are put at their defaults before this function makes any of the tools
    // available.
    soltool_ResetFaceTools();
    for (const auto& entry : kTools)
        soltool_SetGroupTool(SOLIDS_ITEM_FACE_OPTS, entry.item, entry.tool);
}

void program_RemoveFaceTools() {
    for (const auto& entry : kTools)
        soltool_SetGroupTool(SOLIDS_ITEM_FACE_OPTS, entry.item, nullptr);
}
