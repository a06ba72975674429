// Installs the Feature Tree's commands in its menu (see program_featurecmds.h).
#include "modeling/main/program_featurecmds.h"

#include "modeling/dialogs/modeling/featurecmds/FeatureHistoryCmds.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeMenu.h"

namespace {

struct Installed {
    int16_t command;
    FeatureTreeCommandFn function;
};

constexpr Installed kCommands[] = {
    {FT_CMD_REGENERATE, [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_Regenerate(e); }},
    {FT_CMD_SUPPRESS, [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_ToggleSuppress(e); }},
    {FT_CMD_DELETE, [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_Delete(e); }},
    {FT_CMD_MOVE_FEATURE, [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_MoveFeature(e); }},
};

}  // namespace

void program_InstallFeatureCmds() {
    for (const Installed& c : kCommands)
        FeatureTree_SetCommand(c.command, c.function);
}

void program_RemoveFeatureCmds() {
    for (const Installed& c : kCommands)
        FeatureTree_SetCommand(c.command, nullptr);
}
