// Wires the preferences (see program_preferences.h).
#include "modeling/main/program_preferences.h"

#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/display/view/view_list.h"
#include "modeling/display/view/view_services.h"
#include "modeling/preferences/prefs_manager.h"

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

void program_InstallPrefs() {
    PREFS_Init();
    if (kelGeneralPrefsGroup* g = General())
        g->standardViewsChanged = [](bool aerospace) { view_RedefineStandardViews(aerospace ? 1 : 0); };
    prefs_SetPort(&g_prefs);
}

void program_RemovePrefs() {
    prefs_SetPort(nullptr);
    PREFS_Shutdown();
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
