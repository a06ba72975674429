// Wires the view rotation tool to the subsystems that exist (see program_viewmanip.h).
#include "modeling/main/program_viewmanip.h"

#include "modeling/cad_entities/core/layer.h"
#include "modeling/display/trackball/trackball.h"
#include "modeling/display/viewmanip/viewmanip.h"
#include "modeling/display/viewtools/viewtool_services.h"
#include "modeling/display/viewtools/viewtools.h"

namespace {

// The pivot is the trackball panel's fixed centre when the panel uses one;
// the drawing views of a sheet are deactivated before a drag. Facet
// preparation, the sketch window and the edit bar's angle fields keep their
// defaults until their subsystems land.
class ProgramViewManipServices : public ViewManipServices {
  public:
    bool TrackballModelOrigin(Pt3D* origin) const override { return TBALL_GetModelOrigin(origin); }
    void DeactivateDrawingViews() override { layer_Services().auxview_DeactivateAll(); }
};

ProgramViewManipServices g_viewManipServices;

// The view palette's rotation item runs one rotation drag.
class ProgramViewToolServices : public ViewToolServices {
  public:
    bool DynRotate(int16_t mode) override {
        view_DynamicRotate(mode);
        return true;
    }
};

ProgramViewToolServices g_viewToolServices;

}  // namespace

void program_InstallViewManip() {
    viewmanip_SetServices(&g_viewManipServices);
    viewtool_SetServices(&g_viewToolServices);
}

void program_RemoveViewManip() {
    viewtool_SetServices(nullptr);
    viewmanip_SetServices(nullptr);
}
