// Wires the transform tools (see program_xform.h).
#include "modeling/main/program_xform.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/xform/tools/xform_palette.h"
#include "modeling/xform/xform_state.h"

void program_InstallXForm() {
    xform_ResetState();
    xform_RegisterTools();
    xform_ReadOptions(app_Services().PreferencesPath());
}

void program_RemoveXForm() {
    xform_WriteOptions(app_Services().PreferencesPath());
    xform_UnregisterTools();
}
