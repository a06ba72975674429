// Wires the Information menu (see program_solinfo.h).
#include "modeling/main/program_solinfo.h"

#include "modeling/dialogs/properties/enteditdisplay.h"
#include "modeling/main/program_analysis.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/info/solinfo.h"
#include "modeling/tools/info/solinfo_services.h"

namespace {

void RunInformationRow(int16_t, int16_t item) {
    solinfo_RunCommand(item);
}

}  // namespace

void program_InstallSolInfo() {
    app_SetMenuHandler(SOLINFO_MENU, RunInformationRow);
    solinfo_SetDialogs(&program_AnalysisDialogs());
    entedit_SetDisplayDialogs(&program_PlotDialogs());
}

void program_RemoveSolInfo() {
    entedit_SetDisplayDialogs(nullptr);
    solinfo_SetDialogs(nullptr);
    app_SetMenuHandler(SOLINFO_MENU, nullptr);
}
