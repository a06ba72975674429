// Wires the commands on the selection (see program_selcmds.h).
#include "modeling/main/program_selcmds.h"

#include "modeling/acis/booleans/healing.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/dialogs/EyeDropperFilters.h"
#include "modeling/dialogs/display/object_resolution.h"
#include "modeling/display/window/window_record.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_model.h"
#include "modeling/main/program_dimensions.h"
#include "modeling/main/program_drawingviews.h"
#include "modeling/main/program_preferences.h"
#include "modeling/main/program_text.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/selcmds/attributes.h"
#include "modeling/selcmds/eyedrop.h"
#include "modeling/selcmds/order.h"
#include "modeling/selcmds/reverse.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/selcmds/simplify.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/hook/undo_types.h"

#include <memory>

namespace {

// The one eye-dropper filter window, made on its first showing.
std::unique_ptr<kelEyeDropperFiltersDlgC> g_filterWindow;

class ProgramSelCmdServices : public SelCmdServices {
  public:
    // Selection commands regenerate the dependents as the General preferences ask.
    bool AutoRegen() override { return program_AutoRegen(); }
    // Layer commands end the active drawing view (program_drawingviews.cpp).
    void DeactivateDrawingViews() override { program_drawingviews::DeactivateAll(); }
    // The eye dropper's material.
    void CopyRenderProps(const EntData& source, EntData& destination) override {
        rend_CopyRenderProps(const_cast<EntData*>(&source), &destination, 1);
    }
    // The eye dropper's text font (program_text.cpp).
    bool CopyTextFont(const EntData& source, EntData& destination) override {
        return program_text::CopyTextFont(source, destination);
    }
    // The eye dropper's dimension style (program_dimensions.cpp).
    bool CopyDimStyle(const EntData& source, EntData& destination) override {
        return program_CopyDimStyle(source, destination);
    }
    // Simplify's copy of a solid or kernel surface gets the kernel's
    // simplified body; the counts are the faces of other kinds than plane,
    // cylinder, cone, sphere and torus, and of those kinds, before and after.
    bool SimplifyBody(EntData& copy, SimplifyFaces* faces) override {
        int32_t counts[4] = {0, 0, 0, 0};
        const bool simplified = GEI_SimplifyBody(&copy, counts) != 0;
        if (faces != nullptr)
            *faces = {counts[0], counts[1], counts[2], counts[3]};
        return simplified;
    }
    // The resolution of a solid or kernel surface: its U and V isoline
    // counts, its silhouette setting without the fine-facet offset, and that
    // offset as the lock. Setting it records the entity's data first, so
    // that Undo gives the old values back.
    bool Resolution(EntData& entity, ResolutionValues* values) override {
        if (const SolidClass* solid = solid_Of(&entity)) {
            *values = {solid->data.IsoU, solid->data.IsoV, solid->GetSilhouetteMode(),
                       solid->UsesFineFacets()};
            return true;
        }
        if (const ASurfClass* surface = asurf_Of(&entity)) {
            *values = {surface->fields.IsoU, surface->fields.IsoV, surface->GetState(), surface->IsLocked()};
            return true;
        }
        return false;
    }
    void SetResolution(EntData& entity, const ResolutionValues& values) override {
        if (SolidClass* solid = solid_Of(&entity)) {
            solid->Undo(UNDO_MISC_DATA, 0);
            solid->data.IsoU = values.first;
            solid->data.IsoV = values.second;
            solid->SetFineFacets(values.locked);
            solid->SetSilhouetteMode(values.state);
        } else if (ASurfClass* surface = asurf_Of(&entity)) {
            surface->Undo(UNDO_MISC_DATA, 0);
            surface->fields.IsoU = values.first;
            surface->fields.IsoV = values.second;
            surface->SetLocked(values.locked);
            surface->SetState(values.state);
        }
    }

    // The Object Resolution dialog over the selected objects.
    bool ObjectResolutionDialog(const std::vector<ResolutionObject>& objects,
                                ResolutionResult* result) override {
        return objres_Run(objects, result);
    }

    bool FilterDialogExists() override { return g_filterWindow != nullptr; }
    bool ShowFilterDialog(int16_t* flags) override {
        if (flags == nullptr)
            return false;
        if (!g_filterWindow)
            g_filterWindow = std::make_unique<kelEyeDropperFiltersDlgC>(flags, 0, EYEDROPDLG_FLAGS);
        if (g_filterWindow->GetHwnd() == nullptr) {
            g_filterWindow.reset();
            return false;
        }
        if (!g_filterWindow->IsOpen())
            g_filterWindow->DoModal();
        return true;
    }
    void CloseFilterDialog() override {
        if (!g_filterWindow)
            return;
        if (g_filterWindow->IsOpen())
            g_filterWindow->Close();
        g_filterWindow.reset();
    }
    // The eye dropper's Control key shows the filter window.
    void ControlKeyHook(bool install) override {
        if (globals == nullptr)
            return;
        if (install)
            globals->SetControlKeyHook(eyedrop_OnControlKey);
        else if (globals->GetControlKeyHook() == eyedrop_OnControlKey)
            globals->SetControlKeyHook(nullptr);
    }

    void ActivateDrawWindow() override {
        if (globals != nullptr && globals->CurDrawWindow >= 0)
            win_ActivateWindow(globals->CurDrawWindow, 0);
    }
    bool DocumentOpen(const EntListClass* list) override {
        if (list == nullptr)
            return false;
        for (int16_t i = 0; i < gWindows.count; ++i) {
            const TableWindowRecord* record = gWindows.records[static_cast<std::size_t>(i)];
            if (record != nullptr && record->IsDrawingWindow() && record->document != nullptr &&
                record->document->model.get() == list)
                return true;
        }
        return false;
    }
    void MenuCheck(int16_t menu, int16_t item, bool on) override {
        if (gMainMenuBar != nullptr)
            gMainMenuBar->CheckItem(menu, item, on);
    }
};

ProgramSelCmdServices g_services;

// The pen and fill commands' colour goes to the selection through the
// selection's attribute command.
int32_t ApplyPenToSelection(int16_t what, const LineFont& pen, const Color8& fill, uint32_t undoName) {
    AttrValues values;
    values.pen = pen;
    values.fill = fill;
    values.undoName = undoName;
    return attr_ApplyPenToSelection(what, nullptr, values);
}

}  // namespace

void program_InstallSelCmds() {
    selcmd_SetServices(&g_services);
    penui_SetApplyToSelection(ApplyPenToSelection);
}

void program_RemoveSelCmds() {
    g_services.CloseFilterDialog();
    penui_SetApplyToSelection(nullptr);
    selcmd_SetServices(nullptr);
}

bool program_SelCmdsModelCommand(int16_t code) {
    switch (code) {
        case 900:
            rev_ReverseCommand();
            return true;
        case 899:
            res_ObjectResolutionCommand();
            return true;
        case 3464:
            layer_ChangeLayerCommand();
            return true;
        case 3237:
            defpts_ToggleCommand();
            return true;
        default:
            return false;
    }
}

void program_SelCmdsReport() {
    simp_SimplifyCommand();
}

void program_SelCmdsOrder(int16_t item) {
    if (const int16_t mode = order_ModeOfItem(item); mode != 0)
        order_Command(mode);
}
