// The "Surfaces:" palette, its sub-palettes and their loops (see surftools.h).
#include <array>
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entservices.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/draw_palette.h"
#include "modeling/tools/surfaces/surftools.h"
#include "modeling/tools/tools_palette.h"

namespace {

// Each item's one text serves as its name and its tooltip.
constexpr DrawPaletteItem kGroup[SURFGROUP_COUNT] = {
    {900, 6191, 6191, "Surface Prims"},     {904, 3611, 3611, "Surface"},
    {1700, 6193, 6193, "Surface Features"}, {1700, 6194, 6194, "Surface Utils"},
    {226, 6195, 6195, "Surface Local"},
};
constexpr DrawPaletteItem kSurface[SURF_ITEM_COUNT] = {
    {904, 6196, 6196, "Net"},    {320, 4707, 4707, "Ruled"},      {903, 3828, 3828, "Skin"},
    {905, 6198, 6198, "NSided"}, {902, 6199, 6199, "Revolution"}, {188, 6200, 6200, "Swept1"},
    {153, 6201, 6201, "Swept2"}, {186, 6202, 6202, "Swept3"},     {906, 6203, 6203, "Tube"},
};
constexpr DrawPaletteItem kUtils[SURFTOOL_UTILS_COUNT] = {
    {1700, 1719, 1719, "Cut"},
    {1701, 6205, 6205, "Project"},
    {1702, 6206, 6206, "Surf/Surf Intersect"},
    {1703, 6207, 6207, "Curve/Surf Intersect"},
    {1705, 6208, 6208, "2DBoolean"},
    {898, 6209, 6209, "Join"},
    {1706, 402, 402, "Trim"},
    {327, 6211, 6211, "Silhouette Curve"},
};
// Every count here must stay within kMostItems, because g_tools gives each group a row of that
// length and InRange tests against these counts alone for all groups except Surface.
constexpr DrawPaletteItem kLocal[SURFTOOL_LOCAL_COUNT] = {
    {5604, 6212, 6212, "Match Surface"},    {5602, 6213, 6213, "Rebuild Surface"},
    {5603, 6214, 6214, "Untrim Surface"},   {5601, 6215, 6215, "Elevate Surface"},
    {5600, 6216, 6216, "Add Knot Surface"},
};
constexpr DrawPaletteItem kFeatures[SURFTOOL_FEATURE_COUNT] = {
    {899, 1551, 1551, "Offset"}, {187, 1159, 1159, "Blend"},          {138, 1030, 1030, "Draft"},
    {161, 1602, 1602, "Fillet"}, {5400, 6220, 6220, "Tangent Cover"},
};

// One row describes what BuildSub needs to open a sub-palette: its buttons, the text number of its
// name and the key it is filed under. A row with no items is never passed to BuildSub; that
// palette comes from the step stored in g_primsBuild.
struct SubPalette {
    const DrawPaletteItem* items;
    int16_t count;
    uint32_t title;
    const char* key;
};
// By group item.
constexpr SubPalette kSubPalettes[SURFGROUP_COUNT] = {
    // Built by the surface primitive tools (surftool_SetPrimsPalette).
    {nullptr, 0, 6191, "SurfPrim:"},
    {kSurface, SURF_ITEM_COUNT, 3611, "Surf:"},
    {kFeatures, SURFTOOL_FEATURE_COUNT, 6193, "SurfFeature:"},
    {kUtils, SURFTOOL_UTILS_COUNT, 6194, "SurfUtls:"},
    {kLocal, SURFTOOL_LOCAL_COUNT, 6195, "SurfLocal:"},
};
// The Surface loop also runs the branched skin (its index 9).
constexpr int16_t kMostItems = 10;

// Tools by group and item, all null at start. A null entry is a normal state: RunItem answers it
// with a status text instead of a call.
std::array<std::array<SurfTool, kMostItems>, SURFGROUP_COUNT> g_tools{};
// Optional hook that surftool_BuildSurfacesPalette runs after the Utils palette and before the
// primitives palette. It has to be set before that build to take effect.
SurfPaletteStep g_meshStep = nullptr;
SurfPaletteStep g_primsBuild = nullptr;
SurfTool g_primsRun = nullptr;
SurfToolDefaults g_defaults;

bool InRange(int16_t group, int16_t item) {
    if (group < 0 || group >= SURFGROUP_COUNT || item < 0)
        return false;
    // Surface accepts one index more than its nine listed buttons, so a tool without a button can
    // be stored at index 9. The primitives row has a count of 0, so no item of that group is ever
    // in range.
    const int16_t count = group == SURFGROUP_SURFACE ? kMostItems : kSubPalettes[group].count;
    return item < count;
}

// The group stands 15 pixels below the Tools bar, at its left edge.
void GroupPosition(int16_t* x, int16_t* y) {
    *x = TOOLS_PALETTE_X;
    *y = TOOLS_PALETTE_Y;
    // If the Tools bar can't be found, the fixed position set above stands. Otherwise, with the
    // bar at y 40 and 200 high, the group lands at y 255.
    PopUpClass* tools = nullptr;
    if (!popup_FindById(100, &tools) || tools == nullptr)
        return;
    *x = tools->GetX();
    *y = static_cast<int16_t>(tools->GetY() + tools->GetHeight() + 15);
}

// Opens one sub-palette as a flyout of the group palette. The group palette must already be
// findable by its id, or nothing is built and the result is false.
bool BuildSub(int16_t group) {
    PopUpClass* parent = surftool_Palette(SURFTOOL_GROUP_ID);
    if (parent == nullptr)
        return false;
    const SubPalette& s = kSubPalettes[group];
    auto* palette = new PopUpClass(POPUP_HORIZONTAL, POPUP_SKINNED, 1, 1, 100, 100);
    palette->SetButtonSize(1, 30, 24);
    // The menu id is the primitives id plus the group number. Selected, RepeatingLoop and the
    // button values set in surftool_BuildSurfacesPalette use the same sum, so the group numbering
    // can't change in one place only.
    const auto id = static_cast<int16_t>(SURFTOOL_PRIMS_ID + group);
    palette->SetParent(SURFTOOL_GROUP_ID, group, id);
    parent->SetFlyout(group, id);
    drawtool_AddPaletteItems(palette, s.items, s.count);
    // A palette that fails to open is still owned here and is deleted. After a successful open it
    // is not deleted here, and later code finds it again by its id.
    if (palette->Open(0) == 0) {
        delete palette;
        return false;
    }
    palette->SetName(IString_Text(s.title));
    palette->SetKey(s.key);
    return true;
}

// Gives -1 when the palette doesn't exist. InRange refuses negative items, so RunItem can take the
// result unchecked.
int16_t Selected(int16_t group) {
    PopUpClass* palette = surftool_Palette(static_cast<int16_t>(SURFTOOL_PRIMS_ID + group));
    return palette != nullptr ? palette->GetSelection() : -1;
}

// Runs the registered tool, or reports that there is none. The wait for a click after the report
// also keeps RepeatingLoop from spinning on an item that has no tool.
void RunItem(int16_t group, int16_t item) {
    if (SurfTool tool = surftool_Tool(group, item)) {
        tool();
        return;
    }
    drawtool_Status(1, SURFTOOL_TEXT_NO_ITEM);
    input_WaitForClick();
}

// The Utils and Local loops stay on their palette while the user does.
// They end when the user leaves the tool (another tool chosen, a menu command,
// quitting); a bar field's restart request (leave flag 2) only ends the
// running pass, and the tool runs again.
void RepeatingLoop(int16_t group) {
    // The selection is cleared once on entry and not between passes, so whatever a tool leaves
    // selected is there for the next pass.
    selection_Port().DeselectAll(true);
    while (gLeaveTool == 0) {
        // The selected item is read again on each pass, so a different button on the same palette
        // takes effect without leaving the loop.
        RunItem(group, Selected(group));
        if (gLeaveTool == 2)
            gLeaveTool = 0;
        // The palette is looked up again after the tool has run, because a pointer taken earlier
        // could be stale if the palette was closed meanwhile. A missing palette ends the loop.
        PopUpClass* palette = surftool_Palette(static_cast<int16_t>(SURFTOOL_PRIMS_ID + group));
        if (palette == nullptr)
            return;
        palette->ContinueToolLoop();
    }
}

}  // namespace

// An index out of range is dropped silently. That includes every primitives item, whose tool is
// set through surftool_SetPrimsPalette instead. Passing null clears an entry.
void surftool_SetTool(int16_t group, int16_t item, SurfTool tool) {
    if (InRange(group, item))
        g_tools[static_cast<size_t>(group)][static_cast<size_t>(item)] = tool;
}

SurfTool surftool_Tool(int16_t group, int16_t item) {
    return InRange(group, item) ? g_tools[static_cast<size_t>(group)][static_cast<size_t>(item)] : nullptr;
}

// Hands out the shared object itself, so a change made through the reference is what every later
// caller sees.
SurfToolDefaults& surftool_Defaults() {
    return g_defaults;
}

void surftool_SetMeshPaletteStep(SurfPaletteStep step) {
    g_meshStep = step;
}

PopUpClass* surftool_Palette(int16_t menuId) {
    PopUpClass* palette = nullptr;
    return popup_FindById(menuId, &palette) ? palette : nullptr;
}

// Takes 5 percent of the view width and rounds it to a whole number only above 1. A width of 64
// gives 3.2 and so 3, while a width of 12 gives 0.6 and stays 0.6, since rounding small values
// could turn them into 0. Without a view the radius is 1.
double surftool_TubeRadiusForViewWidth(double width, bool haveView) {
    if (!haveView)
        return 1.0;
    const double radius = 0.05 * width;
    return radius > 1.0 ? std::floor(radius + 0.5) : radius;
}

// Replaces some defaults with round metric sizes when the document is in millimetres or
// centimetres; with any other unit they stay as they are. The scale keeps the real size equal: the
// tube radius is 20 in millimetres and 2 in centimetres before conversion.
void surftool_SetMetricDefaults() {
    const int16_t unit = UNIT_GetDocumentUnit();
    double s = 0.0;
    if (unit == DRAWTOOL_UNIT_MM)
        s = 1.0;
    else if (unit == DRAWTOOL_UNIT_CM)
        s = 0.1;
    else
        return;
    auto inches = [unit](double v) { return UNIT_FromDisplay(v, unit); };
    g_defaults.tubeRadius = inches(20 * s);
    g_defaults.filletRadius = inches(10 * s);
    g_defaults.offsetDistance = inches(10 * s);
    g_defaults.sweepVector.z = inches(10 * s);
    g_defaults.sweepLength = inches(10 * s);
    g_defaults.draftLength = inches(20 * s);
}

bool surftool_BuildSurfPalette() {
    if (!BuildSub(SURFGROUP_SURFACE))
        return false;
    // The tube radius is set only once the palette has opened, and a width of zero or less counts
    // as having no view.
    const double width = ent_Services().ViewWidth();
    g_defaults.tubeRadius = surftool_TubeRadiusForViewWidth(width, width > 0.0);
    return true;
}

bool surftool_BuildUtilsPalette() {
    return BuildSub(SURFGROUP_UTILS);
}

void surftool_SetPrimsPalette(SurfPaletteStep build, SurfTool run) {
    g_primsBuild = build;
    g_primsRun = run;
}

// Success means that the palette can be found afterwards, not that the build step reported
// anything. Without a build step the result is true only if the palette already exists.
bool surftool_BuildPrimsPalette() {
    if (g_primsBuild != nullptr)
        g_primsBuild();
    return surftool_Palette(SURFTOOL_PRIMS_ID) != nullptr;
}

bool surftool_BuildLocalPalette() {
    return BuildSub(SURFGROUP_LOCAL);
}

bool surftool_BuildFeaturePalette() {
    return BuildSub(SURFGROUP_FEATURES);
}

bool surftool_BuildSurfacesPalette() {
    // A second call does nothing, so defaults the user has changed since the first build are not
    // reset.
    if (surftool_Palette(SURFTOOL_GROUP_ID) != nullptr)
        return true;
    int16_t x = 0, y = 0;
    GroupPosition(&x, &y);
    auto* group = new PopUpClass(POPUP_VERTICAL, POPUP_SKINNED, 1, 1, x, y);
    group->SetButtonSize(0, 30, 24);
    group->SetMenuId(SURFTOOL_GROUP_ID);
    drawtool_AddPaletteItems(group, kGroup, SURFGROUP_COUNT);
    for (int16_t i = 0; i < SURFGROUP_COUNT; ++i)
        group->SetValue(i, SURFTOOL_PRIMS_ID + i);
    // The sub-palettes hang under it, so it is registered first.
    if (group->Open(0) == 0) {
        delete group;
        return false;
    }
    if (globals != nullptr)
        globals->SetPaletteId(SURFTOOL_PALETTE_SLOT, group->GetWindowId());
    group->SetName(IString_Text(SURFTOOL_TEXT_GROUP));
    group->SetKey("Surfaces:");
    // The results of the sub-palette builds are not checked: a sub-palette that fails to open
    // leaves the group and the others in place, and the function still returns true.
    surftool_BuildSurfPalette();
    surftool_BuildUtilsPalette();
    if (g_meshStep != nullptr)
        g_meshStep();
    surftool_BuildPrimsPalette();
    surftool_BuildLocalPalette();
    surftool_BuildFeaturePalette();
    // This must follow surftool_BuildSurfPalette, which sets the tube radius from the view width.
    // In a metric document the value set here replaces it.
    surftool_SetMetricDefaults();
    return true;
}

// A registered run function takes over completely, including what happens to the selection.
// Without one, the fallback can only report a missing item, because the primitives group has no
// items in range.
void surftool_PrimsLoop() {
    if (g_primsRun != nullptr) {
        g_primsRun();
        return;
    }
    selection_Port().DeselectAll(true);
    RunItem(SURFGROUP_PRIMS, Selected(SURFGROUP_PRIMS));
}

void surftool_SurfaceLoop() {
    // The item is read once, so the test for keeping the selection and the tool that runs are
    // about the same button.
    const int16_t item = Selected(SURFGROUP_SURFACE);
    // Swept1 starts from what the user selected.
    if (item != SURF_ITEM_SWEPT1)
        selection_Port().DeselectAll(true);
    RunItem(SURFGROUP_SURFACE, item);
}

void surftool_FeatureLoop() {
    selection_Port().DeselectAll(true);
    RunItem(SURFGROUP_FEATURES, Selected(SURFGROUP_FEATURES));
}

void surftool_UtilsLoop() {
    RepeatingLoop(SURFGROUP_UTILS);
}

void surftool_LocalLoop() {
    RepeatingLoop(SURFGROUP_LOCAL);
}

void surftool_RunGroup(int16_t group) {
    switch (group) {
        case SURFGROUP_PRIMS:
            surftool_PrimsLoop();
            break;
        case SURFGROUP_SURFACE:
            surftool_SurfaceLoop();
            break;
        case SURFGROUP_FEATURES:
            surftool_FeatureLoop();
            break;
        case SURFGROUP_UTILS:
            surftool_UtilsLoop();
            break;
        case SURFGROUP_LOCAL:
            surftool_LocalLoop();
            break;
        default:
            // An item of -1 is never in range, so an unknown group ends in the same message and
            // wait as an item without a tool.
            RunItem(group, -1);
            break;
    }
}
