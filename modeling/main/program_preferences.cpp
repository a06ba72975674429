// Wires the preferences (see program_preferences.h).
#include "modeling/main/program_preferences.h"

#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/dialogs/preferences/prefs_dialog.h"
#include "modeling/dialogs/preferences/prefs_unitspage.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_services.h"
#include "modeling/preferences/prefs_manager.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"

namespace {

kelGeneralPrefsGroup* General() {
    return gPrefsMgr != nullptr ? gPrefsMgr->general : nullptr;
}

// The preference values the lower layers read, from the groups that exist.
class ProgramPrefs : public PrefsPort {
  public:
    double NudgeDistance() const override {
        const kelGeneralPrefsGroup* g = General();
        return g != nullptr ? g->current.nudgeDistance : PrefsPort::NudgeDistance();
    }
    bool SaveLastToolsOption() const override {
        const kelGeneralPrefsGroup* g = General();
        return g != nullptr ? g->current.saveLastToolsOption != 0 : PrefsPort::SaveLastToolsOption();
    }
    int SelectMode() const override {
        return gPrefsMgr != nullptr ? gPrefsMgr->selectMode : PrefsPort::SelectMode();
    }
};

ProgramPrefs g_prefs;

}  // namespace

void program_CreatePrefs() {
    PREFS_Init();
    if (kelGeneralPrefsGroup* g = General())
        g->standardViewsChanged = [](bool aerospace) { view_RedefineStandardViews(aerospace ? 1 : 0); };
}

void program_InstallPrefs() {
    PrefsHooks hooks;
    hooks.runDialog = prefsdlg_Run;
    hooks.loadToolOptions = [] { toolopt_Load(); };
    hooks.saveToolOptions = [] { toolopt_Save(); };
    hooks.setToolOptionDefaults = toolopt_SetDefaults;
    hooks.statusMessage = [](const std::string& text) { ui_ShowStatus(4, 0, text.c_str()); };
    PREFS_SetHooks(std::move(hooks));
    prefsdlg_RegisterPages();
    // The manager is made again at start-up, once the language is known.
    program_CreatePrefs();
    prefs_SetPort(&g_prefs);
}

void program_RemovePrefs() {
    prefs_SetPort(nullptr);
    PREFS_Shutdown();
    prefsdlg_UnregisterPages();
    PREFS_SetHooks(PrefsHooks{});
}

int16_t program_PrefsDialog() {
    return gPrefsMgr != nullptr ? gPrefsMgr->ShowDialog() : 0;
}

double program_ModelStartScale() {
    return gPrefsMgr != nullptr ? gPrefsMgr->modelStartScale : 1.0;
}

bool program_AxesShown() {
    const kelGeneralPrefsGroup* g = General();
    return g != nullptr && g->axisShown != 0;
}

void program_SetAxesShown(int16_t shown, bool withMenu) {
    kelGeneralPrefsGroup* g = General();
    if (g == nullptr)
        return;
    if (withMenu)
        g->SetAxisShown(shown);
    else
        g->axisShown = shown;
}

void program_ToggleAxes() {
    kelGeneralPrefsGroup* g = General();
    if (g == nullptr)
        return;
    g->SetAxisShown(g->axisShown != 0 ? 0 : 1);
    view_RedrawCurrentView();
}

void program_CheckAxesItem() {
    if (kelGeneralPrefsGroup* g = General())
        g->SetAxisShown(g->axisShown);
}

bool program_AutoRegen() {
    const kelGeneralPrefsGroup* g = General();
    return g != nullptr && g->current.autoRegen != 0;
}
