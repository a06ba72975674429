// Wires the surface tools (see program_surftools.h).
#include "modeling/main/program_surftools.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/main/program_meshtools.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/tools/surfaces/surftool_combine.h"
#include "modeling/tools/surfaces/surftool_cut.h"
#include "modeling/tools/surfaces/surftool_features.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/tools/tool_dispatch.h"

namespace {

// One row of the table below: the sub-palette's group, the item within it and the function that
// item runs.
struct Wired {
    int16_t group;
    int16_t item;
    SurfTool tool;
};
// Install registers these rows and removal clears the same ones, so a tool needs only its row
// here. Group and item together form the key: two rows with the same pair would leave only the
// later tool in place, as the rows are set in order.
constexpr Wired kTools[] = {
    {SURFGROUP_SURFACE, SURF_ITEM_NET, surftool_Net},
    {SURFGROUP_SURFACE, SURF_ITEM_RULED, surftool_Ruled},
    {SURFGROUP_SURFACE, SURF_ITEM_SKIN, surftool_Skin},
    {SURFGROUP_SURFACE, SURF_ITEM_NSIDED, surftool_NSided},
    {SURFGROUP_SURFACE, SURF_ITEM_REVOLUTION, surftool_Revolution},
    {SURFGROUP_SURFACE, SURF_ITEM_SWEPT1, surftool_Swept1},
    {SURFGROUP_SURFACE, SURF_ITEM_SWEPT2, surftool_Swept2},
    {SURFGROUP_SURFACE, SURF_ITEM_SWEPT3, surftool_Swept3},
    {SURFGROUP_SURFACE, SURF_ITEM_TUBE, surftool_Tube},
    {SURFGROUP_SURFACE, SURF_ITEM_BRANCHED, surftool_Branched},
    {SURFGROUP_LOCAL, SURF_LOCAL_MATCH, surftool_Match},
    {SURFGROUP_LOCAL, SURF_LOCAL_REBUILD, surftool_Rebuild},
    {SURFGROUP_LOCAL, SURF_LOCAL_UNTRIM, surftool_Untrim},
    {SURFGROUP_LOCAL, SURF_LOCAL_ELEVATE, surftool_Elevate},
    {SURFGROUP_LOCAL, SURF_LOCAL_ADD_KNOT, surftool_AddKnot},
    {SURFGROUP_UTILS, SURF_UTILS_TRIM, surftool_Trim},
    {SURFGROUP_UTILS, SURF_UTILS_PROJECT, surftool_Project},
    // The sectioning tools of "SurfUtls:".
    {SURFGROUP_UTILS, SURF_UTILS_CUT, surftool_Cut},
    {SURFGROUP_UTILS, SURF_UTILS_SURF_INTERSECT, surftool_SurfSurfIntersect},
    {SURFGROUP_UTILS, SURF_UTILS_CURVE_INTERSECT, surftool_CurveSurfIntersect},
    // The tools that combine whole surfaces.
    {SURFGROUP_UTILS, SURF_UTILS_BOOLEAN, surftool_2DBoolean},
    {SURFGROUP_UTILS, SURF_UTILS_JOIN, surftool_Join},
    {SURFGROUP_UTILS, SURF_UTILS_SILHOUETTE, surftool_Silhouette},
    // "SurfFeature:".
    {SURFGROUP_FEATURES, SURF_FEATURE_OFFSET, surftool_Offset},
    {SURFGROUP_FEATURES, SURF_FEATURE_BLEND, surftool_Blend},
    {SURFGROUP_FEATURES, SURF_FEATURE_DRAFT, surftool_Draft},
    {SURFGROUP_FEATURES, SURF_FEATURE_FILLET, surftool_Fillet},
    {SURFGROUP_FEATURES, SURF_FEATURE_TANGENT_COVER, surftool_TangentCover},
};

// Hiding is skipped when the palette was not built, and also when there are no globals, since the
// call goes through that pointer.
void BuildSurfacesPalettes() {
    if (!surftool_BuildSurfacesPalette() || globals == nullptr)
        return;
    // Built hidden: the Window menu's row shows it.
    globals->SetPaletteShown(SURFTOOL_PALETTE_SLOT, false);
}

// One function serves all the groups. Install enters it under item numbers equal to the group
// numbers, so the number it is handed as the chosen item is already the group to run.
void RunGroup(int16_t group) {
    surftool_RunGroup(group);
}

}  // namespace

// Registers callbacks only; the palettes themselves are built later, when the start-up step calls
// the builder. The mesh step is set first, so it is in place by the time that builder can run.
void program_InstallSurfTools() {
    surftool_SetMeshPaletteStep(program_BuildMeshPalette);
    palette_SetBuilder(PALETTE_STEP_SURFACES, PaletteBuilder{BuildSurfacesPalettes, {}});
    for (int16_t group = 0; group < SURFGROUP_COUNT; ++group)
        tool_SetEntry(TOOL_SURFACES, group, RunGroup);
    for (const Wired& w : kTools)
        surftool_SetTool(w.group, w.item, w.tool);
}

// Undoes the install from the inside out: the tools behind the items, then the group loops, then
// the builder and its mesh step. The same table and the same group count are used, so nothing
// registered above is left behind.
void program_RemoveSurfTools() {
    for (const Wired& w : kTools)
        surftool_SetTool(w.group, w.item, nullptr);
    for (int16_t group = 0; group < SURFGROUP_COUNT; ++group)
        tool_SetEntry(TOOL_SURFACES, group, {});
    palette_SetBuilder(PALETTE_STEP_SURFACES, PaletteBuilder{});
    surftool_SetMeshPaletteStep(nullptr);
}
