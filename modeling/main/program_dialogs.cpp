// Wires the general dialogs (see program_dialogs.h).
#include "modeling/main/program_dialogs.h"

#include "modeling/cad_entities/workplane/cp_services.h"
#include "modeling/dialogs/InputString.h"
#include "modeling/dialogs/WorkPlane.h"
#include "modeling/ui/controls/control_services.h"

namespace {

class ProgramControlServices : public ControlServices {
  public:
    bool PromptValue(const char* prompt, double* value) override { return prompt_Value(prompt, value) == 1; }
};

ProgramControlServices g_controlServices;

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

void program_InstallDialogs() {
    ctl_SetServices(&g_controlServices);
}

void program_RemoveDialogs() {
    ctl_SetServices(nullptr);
}
