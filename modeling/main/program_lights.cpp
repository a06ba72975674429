// Wires the light tools to the subsystems that exist (see program_lights.h).
#include "modeling/main/program_lights.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/dialogs/render/LightSourceProps.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/windows/winevents.h"

namespace {

// The subtype of a pipe solid.
constexpr uint8_t kPipeSolid = 217;

// The emitter material keeps its default: line and area lights are placed without
// a material of their own, and the renderer shows a luminous light's shape in the
// default material in the light's colour. The emitter pipe is a pipe solid of the
// outer size without a bore, faceted finely; the tool links it to the light, and
// its rebuild runs along the light's path.
class ProgramLightToolServices : public LightToolServices {
  public:
    // View > Ambient Light's settings: the ambient light dialog on the values.
    bool AmbientDialog(Color8* colour, double* intensity) override {
        kelLightSourcePropsDlgC dialog(colour, intensity, 0, DLG_MODAL);
        return dialog.DoModal() == 1;
    }
    EntData* MakeEmitterPipe(LightClass& /*light*/, double outerSize) override {
        auto* pipe = new SolidClass();
        pipe->SetSubType(kPipeSolid);
        pipe->data.D1 = outerSize / 2;
        pipe->data.D2 = 0;
        pipe->SetFineFacets(true);
        return pipe;
    }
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
