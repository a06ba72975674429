// The Solids palettes and their group loops (see solid_palette.h).
#include "modeling/tools/solids/solid_palette.h"

#include <array>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/draw_palette.h"
#include "modeling/tools/solids/feature_step.h"

namespace {

// Row order follows SolidsGroupItem. The row index is the group number that also picks the entry
// of kGroupPalettes, the row of g_tools, the sub-palette's menu id and the loop in
// soltool_GroupLoop, so moving a row means moving it in all of them.
constexpr DrawPaletteItem kGroups[SOLIDS_ITEM_COUNT] = {
    {1050, 1336, 1337, "Primitives"}, {1087, 1338, 1339, "Profiles"},  {1082, 1340, 1341, "Features"},
    {1090, 1342, 1343, "Utils"},      {5500, 4656, 4657, "Face Opts"},
};
// Each item table is sized by its enum's count. A row too many does not compile, but a forgotten
// one does and leaves a zeroed last row, so add the enumerator and the row together.
constexpr DrawPaletteItem kPrimitives[SOLPRIM_COUNT] = {
    {1050, 1276, 1277, "Sphere"},   {1051, 1278, 1279, "Slab"},    {1052, 1280, 1281, "Block"},
    {1053, 1282, 1283, "Cylinder"}, {1054, 1284, 1285, "Cone"},    {1055, 1286, 1287, "Torus"},
    {1056, 1288, 1289, "Prism"},    {1057, 1290, 1291, "Pyramid"}, {3001, 2089, 2090, "Ellipsoid"},
};
constexpr DrawPaletteItem kProfiles[SOLPROF_COUNT] = {
    {1058, 1293, 1294, "Lathe"},         {1059, 1295, 1296, "Extrude"}, {1060, 1297, 1298, "Sweep"},
    {316, 4396, 4687, "Sweep 2 Rail"},   {1087, 1316, 1317, "Cutout"},  {1088, 1318, 1319, "Add"},
    {1061, 1301, 1302, "Skinned Solid"}, {1093, 1299, 1300, "Pipe"},
};
constexpr DrawPaletteItem kFeatures[SOLFEAT_COUNT] = {
    {1083, 1308, 1309, "Blend"}, {1084, 1310, 1311, "Chamfer"}, {1085, 1312, 1313, "Hole"},
    {1086, 1314, 1315, "Boss"},  {1091, 1327, 1328, "Shell"},   {285, 4043, 4044, "Bend"},
    {331, 3822, 5736, "Twist"},
};
constexpr DrawPaletteItem kUtils[SOLMISC_COUNT] = {
    {1080, 1147, 1155, "Solid Union"},
    {1079, 1150, 1156, "Solid Boolean Subtract"},
    {1082, 1153, 1157, "Solid Intersect"},
    {292, 4450, 4451, "Trim solid"},
    {1089, 1323, 1324, "Split"},
    {1094, 1325, 1326, "Stitch"},
    {164, 1333, 1334, "Thicken"},
    {3000, 2059, 2060, "Loft"},
    {283, 4039, 4040, "Rib"},
    {284, 4041, 4042, "Lip"},
};
constexpr DrawPaletteItem kFaceOpts[SOLLOCAL_COUNT] = {
    {5500, 2464, 4408, "Draft"},       {5501, 3841, 4414, "Match"},  {5502, 3836, 4409, "Move"},
    {5503, 3837, 4410, "Offset"},      {5504, 3835, 4411, "Remove"}, {5505, 4412, 4413, "Replace"},
    {1092, 1330, 4416, "PartingLine"}, {176, 3095, 3096, "Deform"},  {329, 3823, 5737, "Stretch"},
};

// One sub-palette: its items, title, key and initial selection.
struct Group {
    // Points at one of the static tables above; nothing is owned or freed.
    const DrawPaletteItem* items;
    // Bounds the rows added to the palette and the item numbers the tool registry accepts.
    int16_t count;
    uint32_t title;
    const char* key;
    // A row of the same table, handed to Open as the item to start with.
    int16_t initial;
};
constexpr Group kGroupPalettes[SOLIDS_ITEM_COUNT] = {
    {kPrimitives, SOLPRIM_COUNT, 1275, "SolPrim:", SOLPRIM_BLOCK},
    {kProfiles, SOLPROF_COUNT, 1292, "SolProf:", SOLPROF_EXTRUDE},
    {kFeatures, SOLFEAT_COUNT, 1307, "SolFeat:", SOLFEAT_BLEND},
    {kUtils, SOLMISC_COUNT, 1320, "SolMisc:", SOLMISC_UNION},
    {kFaceOpts, SOLLOCAL_COUNT, 4415, "SolLocal:", SOLLOCAL_DRAFT},
};

constexpr uint32_t kSolidsTitle = 1335;
// Where the Solids palette goes without a surfaces palette to stand under.
constexpr int16_t kDefaultX = 4, kDefaultY = 420;
constexpr int16_t kSurfacesPaletteId = 120;
// The width of every g_tools row, so it must be the largest of the five counts. That is Utils with
// 10 now; a group that outgrew it would pass the count check and index past its row.
constexpr int16_t kMostItems = SOLMISC_COUNT;

// Starts all null, and does not depend on the palettes, so tools can be registered before or after
// these are built.
std::array<std::array<SolGroupTool, kMostItems>, SOLIDS_ITEM_COUNT> g_tools{};
SolPalettesBuiltStep g_builtStep = nullptr;

bool IsGroup(int16_t group) {
    return group >= 0 && group < SOLIDS_ITEM_COUNT;
}

// The Solids palette's place: under the surfaces palette, 15 pixels below
// its last row and frame.
void SolidsPosition(int16_t* x, int16_t* y) {
    *x = kDefaultX;
    *y = kDefaultY;
    PopUpClass* surfaces = nullptr;
    // The defaults are already written, so leaving here keeps 4, 420. With a surfaces palette at y
    // 60 and 300 high, the result would be y 375 at that palette's own x.
    if (!popup_FindById(kSurfacesPaletteId, &surfaces) || surfaces == nullptr)
        return;
    *x = surfaces->GetX();
    *y = static_cast<int16_t>(surfaces->GetY() + surfaces->GetHeight() + 15);
}

// The group is not checked here and indexes kGroupPalettes directly; the caller passes 0 to
// SOLIDS_ITEM_COUNT - 1.
bool BuildGroupPalette(PopUpClass* solids, int16_t group) {
    const Group& g = kGroupPalettes[group];
    auto* palette = new PopUpClass(POPUP_HORIZONTAL, POPUP_SKINNED, 1, 1, 100, 100);
    palette->SetButtonSize(1, 30, 24);
    // The five sub-palette ids must stay consecutive and in group order: Utils is group 3, so 25 +
    // 3 gives 28, SOLMISC_PALETTE_ID. soltool_GroupPalette finds the palette again by the same
    // sum.
    const auto menuId = static_cast<int16_t>(SOLPRIM_PALETTE_ID + group);
    // The tie is made from both sides, child to parent here and parent item to child next, before
    // the palette opens.
    palette->SetParent(SOLIDS_PALETTE_ID, group, menuId);
    solids->SetFlyout(group, menuId);
    drawtool_AddPaletteItems(palette, g.items, g.count);
    // A palette that did not open is still owned here and is deleted. An opened one is not kept in
    // a variable; later code looks it up by menu id.
    if (palette->Open(g.initial) == 0) {
        delete palette;
        return false;
    }
    palette->SetName(IString_Text(g.title));
    palette->SetKey(g.key);
    return true;
}

// The tool of the group's selected item once, or the wait for a click.
void RunSelected(int16_t group, int16_t item) {
    // Item -1, from a sub-palette that is not open, is out of range for soltool_GroupTool and
    // gives null, so it ends at the prompt like an item without a tool.
    if (SolGroupTool tool = soltool_GroupTool(group, item)) {
        tool();
        return;
    }
    drawtool_Status(1, SOLIDS_TEXT_NO_ITEM);
    input_WaitForClick();
}

int16_t SelectedItem(int16_t group) {
    PopUpClass* palette = soltool_GroupPalette(group);
    return palette != nullptr ? palette->GetSelection() : -1;
}

void ClearSelection() {
    selection_Port().DeselectAll(true);
}

}  // namespace

void soltool_SetGroupTool(int16_t group, int16_t item, SolGroupTool tool) {
    // The group test must come first, since the count is read from kGroupPalettes[group]. The
    // limit is the group's own count, not the row width: Features has 7 items, so item 7 is
    // ignored although its row has 10 slots.
    if (IsGroup(group) && item >= 0 && item < kGroupPalettes[group].count)
        g_tools[static_cast<size_t>(group)][static_cast<size_t>(item)] = tool;
}

SolGroupTool soltool_GroupTool(int16_t group, int16_t item) {
    if (!IsGroup(group) || item < 0 || item >= kGroupPalettes[group].count)
        return nullptr;
    return g_tools[static_cast<size_t>(group)][static_cast<size_t>(item)];
}

int16_t soltool_GroupItemCount(int16_t group) {
    return IsGroup(group) ? kGroupPalettes[group].count : 0;
}

PopUpClass* soltool_SolidsPalette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(SOLIDS_PALETTE_ID, &palette) ? palette : nullptr;
}

PopUpClass* soltool_GroupPalette(int16_t group) {
    if (!IsGroup(group))
        return nullptr;
    PopUpClass* palette = nullptr;
    return popup_FindById(static_cast<int16_t>(SOLPRIM_PALETTE_ID + group), &palette) ? palette : nullptr;
}

PopUpClass* soltool_PrimitivesPalette() {
    return soltool_GroupPalette(SOLIDS_ITEM_PRIMITIVES);
}

// The first palette that fails to open ends the build with false: the remaining groups are not
// built and the built step does not run, while palettes already open are left open.
bool soltool_BuildPalettes() {
    int16_t x = 0, y = 0;
    SolidsPosition(&x, &y);
    auto* solids = new PopUpClass(POPUP_VERTICAL, POPUP_SKINNED, 1, 1, x, y);
    solids->SetButtonSize(0, 30, 24);
    solids->SetMenuId(SOLIDS_PALETTE_ID);
    drawtool_AddPaletteItems(solids, kGroups, SOLIDS_ITEM_COUNT);
    // Each group item carries the menu id of its sub-palette.
    for (int16_t i = 0; i < SOLIDS_ITEM_COUNT; ++i)
        solids->SetValue(i, SOLPRIM_PALETTE_ID + i);
    // The sub-palettes hang under it, so it is opened first.
    if (solids->Open(SOLIDS_ITEM_PRIMITIVES) == 0) {
        delete solids;
        return false;
    }
    solids->SetName(IString_Text(kSolidsTitle));
    solids->SetKey("Solids:");
    // Without globals only the slot entry is skipped; the build goes on.
    if (globals != nullptr)
        globals->SetPaletteId(SOLIDS_PALETTE_SLOT, solids->GetWindowId());
    for (int16_t group = 0; group < SOLIDS_ITEM_COUNT; ++group)
        if (!BuildGroupPalette(solids, group))
            return false;
    if (g_builtStep != nullptr)
        g_builtStep();
    return true;
}

// Only stored here, so it has to be set before soltool_BuildPalettes runs to have an effect.
void soltool_SetPalettesBuiltStep(SolPalettesBuiltStep step) {
    g_builtStep = step;
}

namespace {

// The convention every group loop follows, for its group.
void RunGroupLoop(int16_t group) {
    // Read once, before the resets below, so the selection rule and the tool that runs agree on
    // the item. The rule relies on enum order: Sweep 2 Rail (3) keeps the user's selection, Cutout
    // (4) clears it. A closed Profiles palette gives -1, which also keeps it.
    const int16_t item = SelectedItem(group);
    if (group == SOLIDS_ITEM_FEATURES)
        editedFeature = nullptr;
    // The lathe, extrude and sweeps take what the user selected before.
    if (group != SOLIDS_ITEM_PROFILES || item >= SOLPROF_CUTOUT)
        ClearSelection();
    // Comes last because the tool runs its whole input loop before returning; the resets above
    // must already be in force when it starts.
    RunSelected(group, item);
}

}  // namespace

// This and the four loops below take no argument so that they fit SolGroupTool and can be handed
// out by soltool_GroupLoop.
void soltool_RunPrimitives() {
    RunGroupLoop(SOLIDS_ITEM_PRIMITIVES);
}

void soltool_RunProfiles() {
    RunGroupLoop(SOLIDS_ITEM_PROFILES);
}

void soltool_RunFeatures() {
    RunGroupLoop(SOLIDS_ITEM_FEATURES);
}

void soltool_RunUtils() {
    RunGroupLoop(SOLIDS_ITEM_UTILS);
}

void soltool_RunFaceOpts() {
    RunGroupLoop(SOLIDS_ITEM_FACE_OPTS);
}

SolGroupTool soltool_GroupLoop(int16_t group) {
    // Indexed by group number, so the order must match SolidsGroupItem.
    static constexpr SolGroupTool kLoops[SOLIDS_ITEM_COUNT] = {soltool_RunPrimitives, soltool_RunProfiles,
                                                               soltool_RunFeatures, soltool_RunUtils,
                                                               soltool_RunFaceOpts};
    return IsGroup(group) ? kLoops[group] : nullptr;
}
