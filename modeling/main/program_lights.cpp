// Wires the light tools to the subsystems that exist (see program_lights.h).
#include "modeling/main/program_lights.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/display/lighttools/lighttools.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/windows/winevents.h"

namespace {

// The ambient light dialog, the emitter material and the emitter pipe keep
// their defaults until the render dialogs, the photorender data and the solid
// entities exist: the ambient command then changes nothing, and line and area
// lights are placed without material and pipe.
class ProgramLightToolServices : public LightToolServices {
  public:
    void RedrawView(int16_t passMode) override {
        if (gWindowView != nullptr)
            view_Host().Redraw(*gWindowView, passMode);
    }
};

ProgramLightToolServices g_lightToolServices;

}  // namespace

void program_InstallLightTools() {
    lighttool_SetServices(&g_lightToolServices);
    lighttool_Register();
}

void program_RemoveLightTools() {
    lighttool_Unregister();
    lighttool_SetServices(nullptr);
}
