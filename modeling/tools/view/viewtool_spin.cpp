// The automatic spin after a document opens, and the perspective switch.
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_camera.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/math/matrix3d.h"
#include "modeling/math/xform_build.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/view/viewtool_common.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/windows/winevents.h"

using namespace viewtool_detail;

namespace {

// The spin's settings: -5 degrees a step about the world Z axis through the
// centre of the model's box; shown in Gouraud while it turns.
constexpr double kSpinDegrees = -5.0;
constexpr uint8_t kSpinMode = RENDER_GOURAUD;

// One step: the camera turns about the axis through the model's centre.
void SpinStep(ViewClass& view) {
    Pt3D centre, min, max;
    entlist_GetModelBox(MODELBOX_WORLD, &centre, &min, &max);
    Matrix3D turn;
    Matrix3D_RotationAboutAxis(centre, Pt3D(0, 0, 1), kSpinDegrees, &turn);
    const ViewData& d = view.Data();
    Pt3D eye, reference, up = d.up;
    Matrix3D_TransformPoint(&eye, d.eye, turn);
    Matrix3D_TransformPoint(&reference, d.reference, turn);
    Pt3D_TransformDirections(1, &up, turn);
    view.SetEyeAndTarget(eye, reference, up);
    ActivateCurrentWindow();
    view_Redraw(&view, DynamicMode(), 1, 1, nullptr);
}

}  // namespace

void viewtool_Spin() {
    if (globals == nullptr || gRenderOptions == nullptr)
        return;
    gLeaveTool = 0;
    // The spin shows its own dynamic mode; the user's comes back at its end,
    // so the settings saved at exit are the user's.
    const uint8_t keptDynamic = gRenderOptions->dynamicMode;
    gRenderOptions->dynamicMode = kSpinMode;
    ViewClass* view = viewtool_UseCustomView();
    WaitButtonsUp();
    int16_t buttons = 0;
    while (view != nullptr && gLeaveTool == 0 && buttons == 0) {
        // User input first: a step only once the queue has run empty.
        do {
            int16_t x = 0, y = 0, window = -1;
            uint8_t key = WIN_KEY_NONE;
            win_GetNextEvent(&x, &y, &key, &buttons, &window, WIN_IDLE);
        } while (globals->EventReady == 0 && gLeaveTool == 0 && buttons == 0);
        globals->EventReady = 0;
        if (gLeaveTool != 0 || buttons != 0)
            break;
        if (gCurView != view)
            view = viewtool_UseCustomView();
        if (view != nullptr)
            SpinStep(*view);
    }
    gRenderOptions->dynamicMode = keptDynamic;
}

void viewtool_TogglePerspective() {
    if (gWindowView != nullptr)
        view_SetCurrentPerspective(gWindowView->IsPerspective() ? 0 : 1);
}
