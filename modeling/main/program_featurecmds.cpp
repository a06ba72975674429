// Installs the Feature Tree's commands in its menu (see program_featurecmds.h).
#include "modeling/main/program_featurecmds.h"

#include "modeling/cad_entities/solids/solid_history.h"
#include "modeling/dialogs/modeling/featurecmds/FeatureHistoryCmds.h"
#include "modeling/dialogs/modeling/featurecmds/FeatureInputCmds.h"
#include "modeling/dialogs/modeling/featuretree/FeatureTreeMenu.h"

namespace {

// Pairs command codes with small adapters that forward to the feature functions, and registers the
// pairs with the Feature Tree's menu. Installing and removing walk the same table, so a new
// command needs one row and no other change here. The adapters give functions of different
// parameters one common signature and pass their result back unchanged.
struct Installed {
    int16_t command;
    FeatureTreeCommandFn function;
};

// The lambdas capture nothing, so a row carries no state of its own. The tree item goes unused in
// every row; the second entity, named above, reaches just the profile replacement and the section
// removal.
constexpr Installed kCommands[] = {
    {FT_CMD_REGENERATE, [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_Regenerate(e); }},
    {FT_CMD_SUPPRESS, [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_ToggleSuppress(e); }},
    {FT_CMD_DELETE, [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_Delete(e); }},
    {FT_CMD_MOVE_FEATURE,
     [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_MoveFeature(e); }},
    {FT_CMD_MOVE_HOLE,
     [](kelDEObjsTreeItem*, EntData* e, EntData*) {
         // The owner is looked up from the entity when the command runs, since the common
         // signature has no place for it.
         return FeatureTree_MoveHole(e, Solid_FindFeatureOwner(e, false, false));
     }},
    {FT_CMD_REPLACE_PROFILE,
     [](kelDEObjsTreeItem*, EntData* e, EntData* above) { return FeatureTree_ReplaceProfile(e, above); }},
    {FT_CMD_INSERT_SECTION,
     [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_InsertSection(e); }},
    {FT_CMD_REMOVE_SECTION,
     [](kelDEObjsTreeItem*, EntData* e, EntData* above) { return FeatureTree_RemoveSection(e, above); }},
    {FT_CMD_ADD_CURVES, [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_AddCurves(e); }},
    {FT_CMD_REPLACE_CURVES,
     [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_ReplaceCurves(e); }},
    {FT_CMD_ADD_HOLE_POINTS,
     [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_AddHolePoints(e); }},
    {FT_CMD_REMOVE_HOLE_POINT,
     [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_RemoveHolePoint(e); }},
    {FT_CMD_REPLACE_HOLE_POINT,
     [](kelDEObjsTreeItem*, EntData* e, EntData*) { return FeatureTree_ReplaceHolePoint(e); }},
};

}  // namespace

void program_InstallFeatureCmds() {
    for (const Installed& c : kCommands)
        FeatureTree_SetCommand(c.command, c.function);
}

// Puts a null function under each command code that was installed.
void program_RemoveFeatureCmds() {
    for (const Installed& c : kCommands)
        FeatureTree_SetCommand(c.command, nullptr);
}
