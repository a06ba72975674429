// Wires the Information menu (see program_solinfo.h).
#include "modeling/main/program_solinfo.h"

#include "modeling/dialogs/properties/enteditdisplay.h"
#include "modeling/display/redraw/analysis_overlay.h"
#include "modeling/files/xlat/iges.h"
#include "modeling/main/program_analysis.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/info/solinfo.h"
#include "modeling/tools/info/solinfo_services.h"

namespace {

void RunInformationRow(int16_t, int16_t item) {
    solinfo_RunCommand(item);
}

// Information > Display Modes: the zebra, curvature, draft-angle and
// environment-map analyses of the selected solids and surfaces.
void RunDisplayModeRow(int16_t, int16_t item) {
    render_AnalysisMenu(item);
}

}  // namespace

void program_InstallSolInfo() {
    app_SetMenuHandler(SOLINFO_MENU, RunInformationRow);
    app_SetMenuHandler(ANALYSIS_MENU, RunDisplayModeRow);
    solinfo_SetDialogs(&program_AnalysisDialogs());
    entedit_SetDisplayDialogs(&program_PlotDialogs());
    iges_SetResultsPort(&program_IgesResults());
}

void program_RemoveSolInfo() {
    iges_SetResultsPort(nullptr);
    entedit_SetDisplayDialogs(nullptr);
    solinfo_SetDialogs(nullptr);
    app_SetMenuHandler(ANALYSIS_MENU, nullptr);
    app_SetMenuHandler(SOLINFO_MENU, nullptr);
}
