// The dynamic rotation tool: its set-up, its press-drag-release loop, its hooks
// and its end.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/entity/kernel_holder.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_camera.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_text.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_wait.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/viewmanip/viewmanip.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/windows/winevents.h"

namespace {

ViewManipServices* g_services = nullptr;

int StaticMode() {
    // Mode 1 is the fallback when there are no render options, here and in DynamicMode.
    return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->staticMode) : 1;
}
int DynamicMode() {
    return gRenderOptions != nullptr ? render_DrawnMode(gRenderOptions->dynamicMode) : 1;
}

void SetDynamicNow(uint8_t on) {
    if (gRenderOptions != nullptr)
        gRenderOptions->dynamicNow = on;
}

// The window becomes the port and the current view is drawn in the static mode.
void RedrawStatic() {
    ViewHost& host = view_Host();
    if (gCurView == nullptr)
        return;
    // The port is set first so that the redraw goes to the current window.
    host.SetPort(host.CurrentWindow());
    host.Redraw(*gCurView, StaticMode());
}

// The cursor of the drag: applied, leaving the tool's own cursor as it is.
void DragCursor(int16_t button) {
    input_SetCursorMode(INPUT_CURSOR_APPLY, button != 0 ? VIEWMANIP_CURSOR_HELD : VIEWMANIP_CURSOR_FREE, -1);
}

int16_t ClampPixel(int value) {
    // A plain cast of an out-of-range value would wrap: 40000 would become -25536 and throw the
    // pointer to the opposite side. Clamping gives 32767.
    return static_cast<int16_t>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
}

}  // namespace

ViewManipServices& viewmanip_Services() {
    // Built on the first call and kept for the program's life, so callers get a usable object even
    // with nothing installed.
    static ViewManipServices defaults;
    return g_services != nullptr ? *g_services : defaults;
}

void viewmanip_SetServices(ViewManipServices* services) {
    g_services = services;
}

// Gives the pivot in view coordinates, and the trackball's centre and radius in pixels. On a
// return of 0 the three results are not written and must not be used.
int16_t view_RotateSetup(Pt3D* pivot, ScreenPoint* centre, int16_t* radius) {
    viewtool_UseCustomView();
    input_Services().SetSnapOption(0);
    if (DynamicMode() != 1 && !viewmanip_Services().PrepareFacets())
        return 0;
    Pt3D middle, low, high;
    entlist_GetModelBox(MODELBOX_VIEW, &middle, &low, &high);
    Pt3D origin;
    // The box centre is already in view coordinates, but this origin is a world point and has to
    // be converted before it can replace it.
    if (viewmanip_Services().TrackballModelOrigin(&origin) && gCurView != nullptr) {
        middle = origin;
        gCurView->WorldToViewPoints(1, &middle);
    }
    *pivot = middle;
    *centre = ScreenPoint{};
    *radius = 1;
    // Without a view the set-up still succeeds, with the centre at its default and a radius of 1.
    if (gCurView == nullptr)
        return 1;
    const ViewData& v = gCurView->Data();
    // The radius is 0.45 of the view window's width: 90 units for a width of 200. Projecting both
    // ends of that length and taking their distance turns it into pixels, whatever the window's
    // origin on the screen; at 4 pixels a unit it gives 360.
    const double s = 0.45 * (v.viewMax.x - v.viewMin.x);
    gCurView->ViewToScreen(pivot->x, pivot->y, 0.0, &centre->h, &centre->v);
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    gCurView->ViewToScreen(0.0, 0.0, 0.0, &x0, &y0);
    gCurView->ViewToScreen(s, 0.0, 0.0, &x1, &y1);
    const double dx = x1 - x0, dy = y1 - y0;
    const int length = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    *radius = static_cast<int16_t>(length > 0 ? length : 1);
    return 1;
}

void view_ShowAngleBar() {
    const std::vector<std::string> labels = {
        view_Text(VIEWMANIP_STR_ANGLE_X), view_Text(VIEWMANIP_STR_ANGLE_Y), view_Text(VIEWMANIP_STR_ANGLE_Z)};
    // The labels go in the order X, Y, Z, and typed values come back through view_RotateByAngles.
    viewmanip_Services().ShowAngleFields(labels, view_RotateByAngles);
}

int16_t view_RotateMenuHook(int16_t /*command*/, int16_t /*item*/, int16_t flag) {
    viewtool_UseCustomView();
    entlist_RefreshExtents(1);
    if (flag == 0) {
        ViewHost& host = view_Host();
        host.StoreDocumentState();
        host.UpdateTitle(host.CurrentWindow());
    }
    return 1;
}

// Counterpart of view_RotateSetup, which sets the snap option to 0.
void view_RotateEnd() {
    input_Services().SetSnapOption(1);
    win2d_SetPenStyle(1, 1, 1);
}

// Run after the view has turned: solids and surfaces then drop the view kind they hold from the
// earlier direction.
void view_MarkViewDependentStale() {
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        if (entity == nullptr)
            continue;
        const int32_t type = entity->Flags().typeCode;
        if (type != ENT_SOLID && type != ENT_ASURF)
            continue;
        // The type code alone does not prove that the entity is a kernel holder, so the cast is
        // checked.
        if (auto* holder = dynamic_cast<KernelBodyHolder*>(entity))
            holder->ForgetViewKind();
    }
}

// Mode 2 makes one drag and goes on only while RepeatWord is set; other modes repeat until
// gLeaveTool is set. Each pass waits for a press, turns the view until release, then redraws it in
// the static mode if the dynamic one differs.
void view_DynamicRotate(int16_t mode) {
    if (globals == nullptr)
        return;
    AppSettings& g = *globals;
    ViewHost& host = view_Host();
    ViewManipServices& services = viewmanip_Services();
    // The hook is in force only while the tool runs; both later exits clear it.
    g.SetMenuCommandHook(view_RotateMenuHook);
    status_Port().ui_ShowStatus(4, 0, view_Text(VIEWMANIP_STR_STATUS).c_str());

    Pt3D pivot;
    ScreenPoint centre;
    int16_t radius = 1;
    if (view_RotateSetup(&pivot, &centre, &radius) == 0) {
        g.SetMenuCommandHook(nullptr);
        return;
    }
    ViewClass* working = viewtool_UseCustomView();
    host.UpdateTitle(host.CurrentWindow());
    view_ShowAngleBar();
    SetDynamicNow(1);

    bool secondPass = false;
    bool moved = false;
    for (;;) {
        bool keepGoing = mode != 2;
        // Wait for a press (or, when asked for another drag, for the repeat word to drop).
        int16_t h = 0, v = 0, button = 0, window = -1;
        uint8_t key = INPUT_KEY_NONE;
        for (;;) {
            input_GetEvent(&h, &v, &key, &button, INPUT_WAIT_PASS, &window);
            DragCursor(button);
            if (button != 0)
                services.DrawingViewClick(h, v, window, button);
            if (button != 0 || gLeaveTool != 0)
                break;
            // Once RepeatWord drops, mode 2 leaves the wait with no button down. The drag loop is
            // then skipped and keepGoing stays false, so the tool ends below.
            if (secondPass && mode == 2 && g.RepeatWord == 0)
                break;
        }
        if (gLeaveTool != 0)
            break;
        services.DeactivateDrawingViews();
        // Opens the frame that gl_Frame(5) closes. The drag loop has no break or return, so
        // leaving the tool in mid-drag still reaches the closing call.
        gl_Frame(4, nullptr, 0);
        // The drag: every move of the pointer in the current drawing window
        // turns the view, extrapolated five-fold; jitter is ignored.
        while (button != 0 && gLeaveTool == 0) {
            int16_t nh = 0, nv = 0, nwindow = -1;
            uint8_t nkey = WIN_KEY_NONE;
            win_GetNextEvent(&nh, &nv, &nkey, &button, &nwindow, WIN_WAIT);
            DragCursor(button);
            if (nwindow == g.CurDrawWindow && gLeaveTool == 0 && button != 0 &&
                (std::abs(nh - h) > 2 || nv != v)) {
                // Handling events can change the current view, so the working view is set up again
                // before the step.
                if (gCurView != working)
                    working = viewtool_UseCustomView();
                // With a gain of 5, a move from 100 to 110 gives 5 * 110 - 4 * 100 = 150: the
                // start point plus five times the move.
                const ScreenPoint far{ClampPixel(VIEWMANIP_DRAG_GAIN * nh - (VIEWMANIP_DRAG_GAIN - 1) * h),
                                      ClampPixel(VIEWMANIP_DRAG_GAIN * nv - (VIEWMANIP_DRAG_GAIN - 1) * v)};
                if (gCurView != nullptr)
                    view_RotateStep(*gCurView, pivot, ScreenPoint{h, v}, far, centre, radius);
                moved = true;
            }
            // Each step starts where the last event ended, so the turns add up along the pointer's
            // path.
            h = nh;
            v = nv;
        }
        gl_Frame(5, nullptr, 0);
        services.RefreshSketchWindow();
        // A press without a counted move changes nothing in the view, so the menu, trackball and
        // static redraw are skipped.
        if (moved) {
            cp_UpdateMenu(nullptr);
            host.RepaintTrackball();
            moved = false;
            if (render_DynamicDiffers())
                RedrawStatic();
        }
        // Read after the drag, so a RepeatWord set during it still earns another pass.
        if (mode == 2 && g.RepeatWord != 0)
            keepGoing = true;
        secondPass = true;
        if (gLeaveTool != 0 || !keepGoing)
            break;
    }

    g.SetControlKeyHook(nullptr);
    view_RotateEnd();
    // Cleared before the final redraw, so that the last picture is not drawn as part of a drag;
    // the bodies are marked stale before it too.
    SetDynamicNow(0);
    view_MarkViewDependentStale();
    if (render_DynamicDiffers())
        RedrawStatic();
    entlist_RefreshExtents(1);
    input_SetCursorMode(INPUT_CURSOR_TOOL_AGAIN, 0, 0);
    status_Port().ui_ShowStatus(5, 0, nullptr);
    services.ClearEditBar();
    g.SetMenuCommandHook(nullptr);
}
