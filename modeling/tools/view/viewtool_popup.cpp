// The "ViewTools:" palette on the palette layer: its start-up build and the
// view tools' view of it (see viewtools.h and viewtool_services.h).
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/view/viewtool_common.h"
#include "modeling/tools/view/viewtool_services.h"
#include "modeling/tools/view/viewtools.h"

using viewtool_detail::Text;

namespace {

// One button: its picture, the texts of its catalogue row and tooltip, and
// its catalogue name.
struct ViewToolButton {
    int16_t picture;
    uint32_t commandText;
    uint32_t tooltipText;
    const char* name;
};

constexpr ViewToolButton kButtons[VIEWTOOL_ITEM_COUNT] = {
    {192, 588, 589, "Zoom Up"},       {190, 592, 593, "Dyn Pan"},     {191, 594, 595, "Dyn Zoom"},
    {194, 596, 597, "Dyn Rotate"},    {278, 4464, 4469, "Wireframe"}, {280, 4465, 4470, "Hidden with Dimmed"},
    {279, 4466, 4471, "Hidden"},      {281, 4467, 4472, "Shaded"},    {6148, 5534, 5534, "Use EnvMap"},
    {282, 4468, 4473, "Perspective"},
};

constexpr int16_t kPaletteX = 90;
// Below the bottom edge of the Tools palette.
constexpr int16_t kGapBelowTools = 3;
constexpr int16_t kButtonWidth = 30;
constexpr int16_t kButtonHeight = 24;
constexpr int kSkinSizeClass = 3;
constexpr uint32_t kTitleText = 4463;
constexpr const char* kPaletteKey = "ViewTools:";
// The application state's palette slot of the view palette.
constexpr int kPaletteSlot = 5;

// The open palette of id 115, looked up at each call: the palette layer
// owns it and deletes it at shut-down.
PopUpClass* OpenPalette() {
    PopUpClass* palette = nullptr;
    return popup_FindById(VIEWTOOL_TOOL_ID, &palette) ? palette : nullptr;
}

// The tools' view of the palette: the selection, the double-click flag
// (the palette's selection value), the pressed state of an item as its
// value, and its drawing.
class PopUpViewToolPalette : public ViewToolPalette {
  public:
    int16_t SelectedItem() const override {
        PopUpClass* p = OpenPalette();
        return p != nullptr ? p->GetSelection() : -1;
    }
    bool DoubleClicked() const override {
        PopUpClass* p = OpenPalette();
        return p != nullptr && p->GetSelectionValue() != 0;
    }
    void ClearDoubleClick() override {
        if (PopUpClass* p = OpenPalette())
            p->SetSelectionValue(0);
    }
    void Select(int16_t item) override {
        if (PopUpClass* p = OpenPalette())
            p->SelectItem(item, 0);
    }
    void SetValue(int16_t item, double value) override {
        if (PopUpClass* p = OpenPalette())
            p->SetValue(item, value);
    }
    void DrawItem(int16_t item, bool pressed) override {
        if (PopUpClass* p = OpenPalette(); p != nullptr && p->IsShown())
            p->DrawItem(pressed ? 1 : 0, item);
    }
};

PopUpViewToolPalette g_palette;

}  // namespace

int16_t viewtool_BuildPalette() {
    if (PopUpClass* existing = OpenPalette())
        return existing->GetWindowId();
    auto* palette = new PopUpClass(POPUP_HORIZONTAL, POPUP_SKINNED, kSkinSizeClass, 1, kPaletteX,
                                   static_cast<int16_t>(gToolPaletteBottom + kGapBelowTools));
    palette->SetButtonSize(1, kButtonWidth, kButtonHeight);
    palette->SetMenuId(VIEWTOOL_TOOL_ID);
    for (const ViewToolButton& b : kButtons) {
        const std::string command = Text(b.commandText);
        const std::string tooltip = Text(b.tooltipText);
        palette->AddCustomItem(PopupCustomItem{b.picture, command.c_str(), tooltip.c_str(), b.name});
    }
    palette->highlightCallback = [](PopUpClass*, int on) {
        viewtool_OnPaletteSelect(static_cast<int16_t>(on));
    };
    palette->afterDrawCallback = [](PopUpClass*) { viewtool_DrawPaletteItems(); };
    if (palette->Open(-1) == 0) {
        // Not in the table of open palettes: nothing else would delete it.
        delete palette;
        return 0;
    }
    palette->SetName(Text(kTitleText));
    palette->SetKey(kPaletteKey);
    viewtool_SetPalette(&g_palette);
    if (globals != nullptr)
        globals->SetPaletteId(kPaletteSlot, palette->GetWindowId());
    return palette->GetWindowId();
}

void viewtool_ReleasePalette() {
    if (viewtool_Palette() == &g_palette)
        viewtool_SetPalette(nullptr);
}
