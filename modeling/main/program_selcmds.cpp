// Wires the commands on the selection (see program_selcmds.h).
#include "modeling/main/program_selcmds.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/display/window/window_record.h"
#include "modeling/display/window/window_table.h"
#include "modeling/files/doc_model.h"
#include "modeling/penui/penui_menus.h"
#include "modeling/selcmds/attributes.h"
#include "modeling/selcmds/order.h"
#include "modeling/selcmds/reverse.h"
#include "modeling/selcmds/selcmd_services.h"
#include "modeling/selcmds/simplify.h"
#include "modeling/ui/dialog/menu.h"

namespace {

class ProgramSelCmdServices : public SelCmdServices {
  public:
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
