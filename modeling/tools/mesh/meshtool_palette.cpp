// The "Mesh:" palette, tool 110 and what the tools share (see meshtools.h).
#include <clocale>
#include <cstdlib>
#include <new>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/cad_entities/links/linktypes.h"
#include "modeling/cad_entities/mesh/mesh.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/ports/status_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/tools/mesh/meshtools.h"
#include "modeling/tools/mesh/meshtools_internal.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/windows/wintablewin.h"

namespace {

// Connects the "Mesh:" palette to the tool dispatcher and holds the state and helpers that the
// mesh tools share. meshtool_Register installs meshtool_Run for TOOL_MESH; a run reads the
// palette's selected item and calls the matching tool, which keeps control until its own loop
// ends. Those tools call back into meshtool_detail to allocate meshes, append them to ModelList,
// parse typed numbers and list the selection. The settings are one static object, so a vector or
// point count set in one run is still there in the next.
MeshToolSettings g_settings;
// While set, NewMesh and NewNodesMesh return null, so the callers' out-of-memory paths can be run
// without exhausting memory.
bool g_failAllocations = false;

struct MeshItem {
    int16_t command;  // also the button picture
    uint32_t text;
    uint32_t tooltip;
    const char* key;
};

// There is no command 802.
const MeshItem kItems[MESH_ITEM_COUNT] = {
    {800, 1400, 1401, "3 Nodes"},
    {801, 1402, 1403, "4 Nodes"},
    {803, 1404, 1405, "From Curves"},
    {804, 1406, 1407, "Extrude"},
};

// A palette window of skinned buttons at (100, 100), one column of 30 x 24.
constexpr int kSkinSizeClass = 0;

}  // namespace

namespace meshtool_detail {

void Prompt(uint32_t id) {
    status_Port().ui_ShowStatus(1, 0, app_Text(id).c_str());
}

MeshClass* NewMesh() {
    if (g_failAllocations)
        return nullptr;
    try {
        return new MeshClass();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

MeshClass* NewNodesMesh(const Pt3D* nodes, int count) {
    if (g_failAllocations)
        return nullptr;
    try {
        return new MeshClass(nodes, count);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// On false the entity still belongs to the caller, which has to delete it.
bool AddToModel(EntData* entity) {
    return ModelList != nullptr && entity != nullptr && ModelList->Append(entity);
}

double ReadNumber(const std::string& text) {
    // strtod_l with the C locale: a decimal point whatever the user's locale.
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (cLocale == static_cast<locale_t>(nullptr))
        return 0.0;
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale);
    // Text that does not start with a number reads as 0, and whatever follows the number is
    // ignored: "2.5 in" gives 2.5, "abc" gives 0.
    return end == text.c_str() ? 0.0 : value;
}

std::vector<EntData*> SelectedInOrder() {
    std::vector<EntData*> out;
    if (gSelect == nullptr)
        return out;
    for (const PickResult& record : gSelect->SelList()) {
        EntData* entity = record.entity;
        if (entity == nullptr || entity->Flags().DeleteState() != ENT_LIVE)
            continue;
        // An entity can have several pick records; the first one fixes its place, so records A, B,
        // A give A, B. The order matters to meshtool_FromCurves, which links the curves in it.
        bool seen = false;
        for (EntData* e : out)
            seen = seen || e == entity;
        if (!seen)
            out.push_back(entity);
    }
    return out;
}

}  // namespace meshtool_detail

MeshToolSettings& meshtool_Settings() {
    return g_settings;
}

void meshtool_FailAllocationsForTest(bool fail) {
    g_failAllocations = fail;
}

PopUpClass* meshtool_Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(MESH_PALETTE_ID, &palette) ? palette : nullptr;
}

PopUpClass* meshtool_BuildPalette() {
    // A palette that is already registered is returned as it is, so calling this again does not
    // build a second window.
    if (PopUpClass* built = meshtool_Palette())
        return built;
    auto* palette = new PopUpClass(POPUP_VERTICAL, POPUP_SKINNED, kSkinSizeClass, 1, 100, 100);
    palette->SetButtonSize(0, 30, 24);
    palette->SetMenuId(MESH_PALETTE_ID);
    palette->SetName(app_Text(MESHTOOL_TEXT_TITLE));
    palette->SetKey("Mesh:");
    for (const MeshItem& item : kItems) {
        const std::string text = app_Text(item.text);
        const std::string tip = app_Text(item.tooltip);
        palette->AddCustomItem(PopupCustomItem{item.command, text.c_str(), tip.c_str(), item.key});
    }
    if (palette->Open(0) == 0) {
        // Not registered: nothing else would delete it.
        delete palette;
        return nullptr;
    }
    win_SetWindowTitle(palette->GetWindowId(), app_Text(MESHTOOL_TEXT_TITLE).c_str());
    return palette;
}

void meshtool_Run() {
    MeshToolSettings& s = g_settings;
    // The starting x extrusion is adapted to the document unit once: 10 mm in a millimetre
    // document, 1 cm in a centimetre one, unchanged for other units. Clearing the flag keeps later
    // runs from overwriting the user's vector.
    if (s.firstRun) {
        s.firstRun = false;
        const int16_t unit = UNIT_GetDocumentUnit();
        if (unit == UNIT_MM)
            s.extrusion[0] = UNIT_FromDisplay(10.0, UNIT_MM);
        else if (unit == UNIT_CM)
            s.extrusion[0] = UNIT_FromDisplay(1.0, UNIT_CM);
    }
    const PopUpClass* palette = meshtool_Palette();
    // Without a palette the item is -1, which takes the default branch and waits for a click.
    const int16_t item = palette != nullptr ? palette->GetSelection() : -1;
    selection_Port().DeselectAll(true);
    switch (item) {
        case MESH_ITEM_THREE_NODES:
            meshtool_Nodes(3);
            break;
        case MESH_ITEM_FOUR_NODES:
            meshtool_Nodes(4);
            break;
        case MESH_ITEM_FROM_CURVES:
            meshtool_FromCurves();
            break;
        case MESH_ITEM_EXTRUDE:
            meshtool_Extrude();
            break;
        default:
            input_WaitForClick();
            break;
    }
}

int32_t meshtool_LinkCurves(const std::vector<EntData*>& curves, MeshClass* mesh) {
    if (mesh == nullptr)
        return 0;
    for (EntData* curve : curves)
        link_Add(curve, mesh, LINK_CMESH, 0, 1);
    // The answer is the length of the list, or 0 when there is no mesh to link to.
    return static_cast<int32_t>(curves.size());
}

void meshtool_Register() {
    tool_SetEntry(TOOL_MESH, TOOL_ANY_SUBTOOL, [](int16_t) { meshtool_Run(); });
}

void meshtool_Unregister() {
    // Replaces the handler with an empty one under the same tool and subtool key that
    // meshtool_Register used.
    tool_SetEntry(TOOL_MESH, TOOL_ANY_SUBTOOL, {});
}
