// Wires the split, trim, stitch and skinned solid tools (see program_splittools.h).
#include "modeling/main/program_splittools.h"

#include "modeling/tools/solids/solid_palette.h"
#include "modeling/tools/splits/cut_tools.h"
#include "modeling/tools/splits/skin_tool.h"

namespace {

// Each row puts one tool behind an item of a group. Install and removal walk the same table, so a
// row added here is also cleared again on removal.
constexpr struct {
    int16_t group;
    int16_t item;
    SolGroupTool tool;
} kTools[] = {
    {SOLIDS_ITEM_UTILS, SOLMISC_TRIM, soltool_RunTrim},
    {SOLIDS_ITEM_UTILS, SOLMISC_SPLIT, soltool_RunSplit},
    {SOLIDS_ITEM_UTILS, SOLMISC_STITCH, soltool_RunStitch},
    {SOLIDS_ITEM_PROFILES, SOLPROF_SKINNED, soltool_RunSkinnedSolid},
};

}  // namespace

void program_InstallSplitTools() {
    // Both resets come before the loop, so no item is reachable while it still holds settings from
    // an earlier install.
    soltool_ResetSplitTools();
    soltool_ResetSkinOptions();
    for (const auto& entry : kTools)
        soltool_SetGroupTool(entry.group, entry.item, entry.tool);
}

void program_RemoveSplitTools() {
    for (const auto& entry : kTools)
        soltool_SetGroupTool(entry.group, entry.item, nullptr);
    soltool_ResetSplitTools();
}
