// Wires the Boolean tools (see program_booltools.h).
#include "modeling/main/program_booltools.h"

#include "modeling/tools/booleans/booltools.h"
#include "modeling/tools/solids/solid_palette.h"

namespace {

// One table drives both directions: installing registers each row in the Utils group, and removing
// stores null for the same rows, so a row added here is also removed. The state is reset before
// registering and after removing.
constexpr struct {
    int16_t item;
    SolGroupTool tool;
} kTools[] = {
    {SOLMISC_UNION, soltool_RunUnion},
    {SOLMISC_SUBTRACT, soltool_RunSubtract},
    {SOLMISC_INTERSECT, soltool_RunIntersect},
};

}  // namespace

void program_InstallBoolTools() {
    soltool_ResetBoolTools();
    for (const auto& entry : kTools)
        soltool_SetGroupTool(SOLIDS_ITEM_UTILS, entry.item, entry.tool);
}

void program_RemoveBoolTools() {
    for (const auto& entry : kTools)
        soltool_SetGroupTool(SOLIDS_ITEM_UTILS, entry.item, nullptr);
    soltool_ResetBoolTools();
}
