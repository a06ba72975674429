// The "XForm:" palette, its tool loop and the objects/faces bar (see xform_palette.h).
#include "modeling/tools/xform/xform_palette.h"

#include <array>
#include <utility>

#include "modeling/base/istring.h"
#include "modeling/input/input_cursor.h"
#include "modeling/palettes/palette_services.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/tool_dispatch.h"
#include "modeling/tools/xform/xform_align.h"
#include "modeling/tools/xform/xform_mirror.h"
#include "modeling/tools/xform/xform_rotate.h"
#include "modeling/tools/xform/xform_scale.h"
#include "modeling/tools/xform/xform_translate.h"
#include "modeling/xform/xform_state.h"

namespace {

constexpr XFormPaletteItem kItems[XFORM_ITEM_COUNT] = {
    {1451, 1005, 1006, "Translate"},
    {1501, 1007, 1008, "Rotate"},
    {222, 1009, 1010, "Scale"},
    {1503, 1011, 1012, "Mirror"},
    {1454, 4445, 968, "Path"},
    {1453, 969, 4446, "Linear duplicate"},
    {1553, 991, 4447, "Polar Duplicate"},
    {990, 5503, 5504, "Spherical"},
    {991, 5505, 5506, "Cylindrical"},
    {291, 0, 0, "Align"},
};

// The palette is built like every tool palette: skinned buttons of 30 x 24
// in one row, a tool palette.
constexpr int16_t kOrientation = 2;
constexpr int kKind = 6;
constexpr int kSizeClass = 3;
constexpr int16_t kButtonWidth = 30;
constexpr int16_t kButtonHeight = 24;
// The leave-current-tool value of a tool-ending bar field.
constexpr uint8_t kBarEndedTool = 2;

std::array<std::function<void()>, XFORM_ITEM_COUNT>& ItemTools() {
    static std::array<std::function<void()>, XFORM_ITEM_COUNT> tools = [] {
        std::array<std::function<void()>, XFORM_ITEM_COUNT> t;
        t[XFORM_ITEM_TRANSLATE] = xform_TranslateTool;
        t[XFORM_ITEM_ROTATE] = xform_RotateTool;
        t[XFORM_ITEM_SCALE] = xform_ScaleTool;
        t[XFORM_ITEM_MIRROR] = xform_MirrorTool;
        t[XFORM_ITEM_ALIGN] = xform_AlignTool;
        return t;
    }();
    return tools;
}

// The items that get the objects/faces buttons before their tool runs.
bool ShowsObjectsFacesBar(int16_t item) {
    switch (item) {
        case XFORM_ITEM_TRANSLATE:
        case XFORM_ITEM_SCALE:
        case XFORM_ITEM_MIRROR:
        case XFORM_ITEM_PATH:
        case XFORM_ITEM_SPHERICAL:
        case XFORM_ITEM_CYLINDRICAL:
            return true;
        default:
            return false;
    }
}

void RunEntry(int16_t) {
    xform_ToolLoop();
}

}  // namespace

const XFormPaletteItem* xform_PaletteItems() {
    return kItems;
}

PopUpClass* xform_Palette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(XFORM_PALETTE_ID, &palette) ? palette : nullptr;
}

bool xform_BuildPalette() {
    if (xform_Palette() != nullptr)
        return true;
    auto* palette = new PopUpClass(kOrientation, kKind, kSizeClass, 1, 100, 100);
    palette->SetButtonSize(1, kButtonWidth, kButtonHeight);
    palette->SetParent(POPUP_ID_MAIN_TOOLS, XFORM_TOOLS_ITEM, XFORM_PALETTE_ID);
    // Without the Tools palette the palette stands on its own under its id.
    if (palette->GetParentId() != POPUP_ID_MAIN_TOOLS)
        palette->SetMenuId(XFORM_PALETTE_ID);
    for (const XFormPaletteItem& item : kItems) {
        const std::string name = item.name != 0 ? IString_Text(item.name) : item.key;
        const std::string tip = item.tooltip != 0 ? IString_Text(item.tooltip) : item.key;
        palette->AddCustomItem(PopupCustomItem{item.picture, name.c_str(), tip.c_str(), item.key});
    }
    if (palette->Open(0) == 0) {
        delete palette;
        return false;
    }
    palette->SetName(IString_Text(XFORM_TEXT_PALETTE_TITLE));
    palette->SetKey(XFORM_PALETTE_KEY);
    return true;
}

void xform_SetItemTool(int16_t item, std::function<void()> tool) {
    if (item < 0 || item >= XFORM_ITEM_COUNT)
        return;
    ItemTools()[static_cast<std::size_t>(item)] = std::move(tool);
}

void xform_ShowObjectsFacesBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    bar->clickedField = static_cast<uint8_t>(gXForm.facesMode != 0 ? XFORM_BAR_FACES : XFORM_BAR_OBJECTS);
    const std::string objectsHelp = IString_Text(XFORM_TEXT_OBJECTS_HELP);
    const std::string facesHelp = IString_Text(XFORM_TEXT_FACES_HELP);
    bar->SetField(ENTRYBAR_PICTURE, XFORM_BAR_OBJECTS, 1, XFORM_PICTURE_OBJECTS, 0, "", objectsHelp.c_str());
    bar->SetField(ENTRYBAR_PICTURE, XFORM_BAR_FACES, 1, XFORM_PICTURE_FACES, 0, "", facesHelp.c_str());
    bar->ClearFocus();
    bar->Draw();
}

void xform_ReadObjectsFacesBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    if (bar->clickedField == XFORM_BAR_OBJECTS || bar->clickedField == XFORM_BAR_FACES)
        gXForm.facesMode = bar->clickedField;
    bar->Close();
}

void xform_ToolLoop() {
    PopUpClass* palette = xform_Palette();
    gXForm.currentItem = palette != nullptr ? palette->GetSelection() : XFORM_ITEM_TRANSLATE;
    xform_ResetFaceState();
    if (gSelect != nullptr && gSelect->CountSelected(true) > 0)
        gXForm.facesMode = gSelect->deFeatureFacesInUse != 0 ? 1 : 0;
    const int16_t item = gXForm.currentItem;
    if (ShowsObjectsFacesBar(item))
        xform_ShowObjectsFacesBar();
    const std::function<void()>* tool =
        item >= 0 && item < XFORM_ITEM_COUNT ? &ItemTools()[static_cast<std::size_t>(item)] : nullptr;
    if (tool != nullptr && *tool)
        (*tool)();
    else
        input_WaitForClick();
    // A click on a tool-ending bar field left 2: the palette goes on, with the
    // mode of the objects or faces button when one of them was clicked.
    if (gLeaveTool == kBarEndedTool)
        gLeaveTool = 0;
    xform_ReadObjectsFacesBar();
    // Face picks are no selection to keep for the next tool.
    if (gXForm.facesMode == 1 && gSelect != nullptr)
        gSelect->DeselectAll(true);
    // The next use, and the next run of the program, start in this mode.
    xform_WriteOptions();
}

void xform_RegisterTools() {
    palette_SetBuilder(PALETTE_STEP_XFORM_FLYOUT, PaletteBuilder{[] { xform_BuildPalette(); }, {}});
    tool_SetEntry(TOOL_MAIN, XFORM_TOOLS_ITEM, RunEntry);
    app_SetMenuHandler(XFORM_MENU_ALIGN, xform_AlignMenuCommand);
}

void xform_UnregisterTools() {
    app_SetMenuHandler(XFORM_MENU_ALIGN, {});
    tool_SetEntry(TOOL_MAIN, XFORM_TOOLS_ITEM, {});
    palette_SetBuilder(PALETTE_STEP_XFORM_FLYOUT, PaletteBuilder{});
}

void xform_ReadOptions() {
    // Anything but the faces mode starts in objects mode.
    gXForm.facesMode = gCopyType == 1 ? 1 : 0;
}

void xform_WriteOptions() {
    gCopyType = gXForm.facesMode;
}
