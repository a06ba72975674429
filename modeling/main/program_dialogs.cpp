// Wires the general dialogs (see program_dialogs.h).
#include "modeling/main/program_dialogs.h"

#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/dialogs/InputString.h"
#include "modeling/dialogs/PickObject.h"
#include "modeling/dialogs/SelectMask.h"
#include "modeling/dialogs/StitchOptions.h"
#include "modeling/dialogs/WorkPlane.h"
#include "modeling/dialogs/convertfiles/convertfiles.h"
#include "modeling/display/window/window_document.h"
#include "modeling/display/window/window_table.h"
#include "modeling/preferences/layout/toolwin.h"
#include "modeling/tools/splits/cut_tools.h"
#include "modeling/ui/controls/control_services.h"
#include "platform/win/winmessages.h"

namespace {

class ProgramControlServices : public ControlServices {
  public:
    bool PromptValue(const char* prompt, double* value) override { return prompt_Value(prompt, value) == 1; }
    int16_t PromptShort(const char* prompt, int16_t* value) override { return prompt_Short(prompt, value); }
};

ProgramControlServices g_controlServices;

// The Stitch tool's options through the Stitching Options dialog.
class ProgramStitchDialog : public StitchOptionsDialog {
  public:
    bool Run(StitchOptions* options) override {
        kelStitchOptsDlgC dialog(0, DLG_MODAL);
        dialog.SetStitchTol(options->tolerance);
        dialog.SetHealTol(options->secondTolerance);
        dialog.SetSimplify(options->optionA);
        dialog.SetMakeTolerant(options->optionB);
        dialog.SetSolidOption(options->optionC);
        if (dialog.DoModal() != 1)
            return false;
        options->tolerance = dialog.GetStitchTol();
        options->secondTolerance = dialog.GetHealTol();
        options->optionA = dialog.GetSimplify();
        options->optionB = dialog.GetMakeTolerant();
        options->optionC = dialog.GetSolidOption();
        return true;
    }
};

ProgramStitchDialog g_stitchDialog;
PickObjectDialogChooser g_pickChooser;

}  // namespace

int program_RunWorkPlaneDialog(CPDialogRecord* record) {
    if (record == nullptr)
        return 0;
    kelWorkPlnDlgC dialog(static_cast<int16_t>(record->options), DLG_MODAL);
    dialog.SetPlaneName(record->name.c_str());
    dialog.origin = record->origin;
    dialog.xAxis = record->xAxis;
    dialog.yAxis = record->yAxis;
    if (dialog.DoModal() != 1)
        return 0;
    record->name = dialog.GetPlaneName(nullptr, 0);
    record->origin = dialog.origin;
    record->xAxis = dialog.xAxis;
    record->yAxis = dialog.yAxis;
    return 1;
}

void program_CloseConvertedDrawing() {
    TableWindowRecord* record = nullptr;
    if (!win_GetCurrentWindow(&record) || record == nullptr)
        return;
    win_CloseWindow(record);
    delete record;
    // The conversion goes on to the next file without a main-loop pass, where
    // closed windows' widgets are deleted: kept until then, a folder's worth
    // of hidden windows would pile up and slow every later show and activation.
    qwin_FlushDeletes();
}

void program_RunBatchConvert() {
    ConvertServices services;
    services.closeDrawing = program_CloseConvertedDrawing;
    convert_SetServices(services);
    convert_RunDialog();
}

void program_InstallDialogs() {
    ctl_SetServices(&g_controlServices);
    soltool_SetStitchOptionsDialog(&g_stitchDialog);
    // An ambiguous click lists its candidates beside the pointer.
    pick_SetChooser(&g_pickChooser);
    // The saved layout keeps whether the selection mask is open; the
    // palettes' reset hides it.
    toolwin_Register(
        TOOLWIN_SELECTION_MASK, [](int16_t code) { SelectMask_Show(code); },
        [] { SelectMask_ResetWindow(0); }, TOOLWIN_MASK_STORE, TOOLWIN_MASK_STARTUP);
}

void program_RemoveDialogs() {
    toolwin_Unregister(TOOLWIN_SELECTION_MASK);
    pick_SetChooser(nullptr);
    soltool_SetStitchOptionsDialog(nullptr);
    ctl_SetServices(nullptr);
}
