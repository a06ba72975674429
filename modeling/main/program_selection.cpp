// Wires the selection set (see program_selection.h).
#include "modeling/main/program_selection.h"

#include <cstring>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/selection_port.h"
#include "modeling/clipboard/del_delete.h"
#include "modeling/clipboard/edit_menu.h"
#include "modeling/dialogs/Equations.h"
#include "modeling/dialogs/SelectMask.h"
#include "modeling/dialogs/drafting/attbom_dialog.h"
#include "modeling/dialogs/modeling/featuretree/DEObjectsCtlPg.h"
#include "modeling/display/colortable/colortable.h"
#include "modeling/drafting/hatching/hatch_commands.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/main/program_mainbar.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/ports/crosshatch_port.h"
#include "modeling/ports/designexplorer_port.h"
#include "modeling/selection/hittest/handles.h"
#include "modeling/selection/selection.h"
#include "modeling/selection/selection_answer.h"
#include "modeling/selection/selection_hooks.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/circle_bar.h"
#include "modeling/tools/draw/line_bar.h"
#include "modeling/tools/info/solinfo.h"
#include "modeling/tools/select/select_answer.h"
#include "modeling/tools/select/select_palette.h"

namespace {

class ProgramSelectionHost : public SelectionHost, public SelectionRefresh {
  public:
    bool DrawingWindowCurrent() const override { return globals != nullptr && globals->CurDrawWindow >= 0; }
    void ActivateDrawingWindow() override { program_wiring::ActivateCurrentDrawWindow(); }
    void SetLeaveTool(uint8_t value) override { gLeaveTool = value; }
    // The entity's selection handles in the current view.
    void HighlightEntity(EntData& entity, int mode) override { hittest_HighlightEntity(entity, mode); }
    // A colour of the named-colour table answers its entry; every other
    // colour answers the mask's last colour byte, the one the selection mask
    // window lists for colours outside the table.
    int NamedColorIndex(const Color8& color) const override {
        if (gColorTable == nullptr)
            return 0;
        const int found = gColorTable->FindRGB(color, -1, 0);
        return found >= 0 && found < SELMASK_OTHER_COLOR_ROW ? found : SELMASK_OTHER_COLOR_ROW;
    }
    void ResetSnap(int mode) override {
        if (gSCData != nullptr)
            gSCData->Reset(static_cast<int16_t>(mode));
    }
    void SetCursor(int16_t mode, int16_t cursor) override {
        input_SetCursorMode(mode, cursor, globals != nullptr ? globals->CurDrawWindow : -1);
    }
    // The Design Explorer's Feature Tree shows the selected entities.
    void DesignExplorer() override { designexplorer_Port().RefreshTree(0); }
    // The equations window highlights the row of the selected dimension.
    void EquationsWindow(int mode) override { equations_Refresh(static_cast<int16_t>(mode)); }
    // The Edit menu and its neighbours, and the Information menu, follow the selection.
    void Menus() override {
        menu_UpdateEditStates(1);
        solinfo_UpdateMenu();
    }
    // The Pen menu's Hatch item and the Cross Hatch window follow the selection.
    void CrossHatch() override {
        CrossHatch_UpdateMenu(1);
        crosshatch_DialogPort().CrossHatch_Refresh();
    }
    // The pen menus and the colour and pattern palettes follow the selection.
    void AttributePalettes() override { penui_Refresh(true); }
    // The bill-of-materials window shows the selected part's attribute.
    void BillOfMaterials() override { AttBom_Refresh(); }
    // A line or circle the user selects alone with the select tool shows its values in
    // the edit bar, where typed values change it. Other tools select entities
    // for their own work (picks, their bars' entities) and keep their bars;
    // the bar's own selection of the entity it is given comes back here and is
    // not taken again.
    void SingleSelection(EntData& entity) override {
        const bool selecting =
            globals != nullptr && globals->CurrentTool == APP_TOOL_SELECT && globals->CurrentSubTool == 0;
        const bool barred = entity.Type() == ENT_LINE || entity.Type() == ENT_CIRCLE;
        if (attaching_ || !selecting || !barred || EditBar_GetEntity(false) == &entity)
            return;
        attaching_ = true;
        if (entity.Type() == ENT_CIRCLE)
            circle_AttachToBar(&entity);
        else
            line_AttachToBar(&entity);
        attaching_ = false;
    }
    // The bar is set up afresh from the entity it holds, so that it shows the
    // values the entity now has.
    void SingleSelectionChanged(EntData& entity) override {
        if (attaching_ || EditBar_GetEntity(false) != &entity)
            return;
        EditBar_Setup(nullptr, true);
        SingleSelection(entity);
    }

  private:
    bool attaching_ = false;
};

// The selection set's answers, with the Edit menu's Delete and the Delete
// key, and the selection mask window.
class ProgramSelectionAnswer : public SelectToolAnswer {
  public:
    void DeleteSelection() override { del_DeleteSelection(0); }
    void SelectMask_Show(int flags) override { ::SelectMask_Show(flags); }
    void SelectMask_Run() override { SelectMask_Toggle(gSelect); }
    void SelectMask_Refresh() override { SelectMask_Idle(0); }
    void SelectMask_Close() override { SelectMask_Toggle(nullptr); }
    // The Feature Tree's rows stop naming an entity that is freed.
    void ForgetEntity(const EntData& entity) override {
        SelectToolAnswer::ForgetEntity(entity);
        FeatureTree_ForgetEntity(&entity);
    }
};

ProgramSelectionHost g_host;
ProgramSelectionAnswer g_answer;

}  // namespace

void program_InstallSelection() {
    selection_SetHost(&g_host);
    selection_SetRefresh(&g_host);
    selection_SetPort(&g_answer);
    select_Register();
}

void program_RemoveSelection() {
    select_Unregister();
    selection_SetPort(nullptr);
    selection_SetRefresh(nullptr);
    selection_SetHost(nullptr);
}
