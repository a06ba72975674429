// The shared show modes of the modeless windows (see modeless.h).
#include "modeling/ui/dialog/modeless.h"

#include "modeling/base/iniutils.h"
#include "modeling/ui/dialog/dialog.h"

// Maps a mode number to an action on the window the caller describes, using the window's state as
// sampled on entry. An absent window counts as not shown, so the toggle and start-up modes go
// through the show callback. Any mode outside the shared four returns false and changes nothing,
// leaving the caller to handle it.
bool DLG_RunModelessMode(int16_t mode, const DlgModelessWindow& modeless) {
    kelDialog* window = modeless.window;
    const bool shown = window != nullptr && window->IsOpen();
    switch (mode) {
        case -2:
            if (shown)
                window->Close();
            else if (modeless.show)
                modeless.show();
            return true;
        case -1:
            if (window != nullptr)
                window->Close();
            return true;
        case 99: {
            IniFile settings(modeless.settingsPath, false);
            if (settings.GetBool(modeless.section, modeless.startupKey, false)) {
                if (modeless.beforeStartupShow)
                    modeless.beforeStartupShow();
                if (modeless.show)
                    modeless.show();
            }
            return true;
        }
        case 100: {
            IniFile settings(modeless.settingsPath, true);
            // A null or closed window stores false here, which makes a later mode 99 leave the
            // window alone.
            settings.WriteBool(modeless.section, modeless.startupKey, shown);
            return true;
        }
        default:
            return false;
    }
}
