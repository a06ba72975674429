// Dyn Pan and Dyn Zoom: the view follows the pointer while a button is held,
// redrawn in the dynamic display mode after every event. Started from the
// palette with Shift held, the tool stays alive between drags.
#include <cmath>
#include <cstdlib>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/gl/gl_layer.h"
#include "modeling/display/redraw/redraw_services.h"
#include "modeling/display/redraw/view_drawview.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_host.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_wait.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/view/viewtool_common.h"
#include "modeling/tools/view/viewtool_services.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/windows/winevents.h"

using namespace viewtool_detail;

namespace {

// Each side of the view window moves by this share of its size per event.
constexpr double kZoomStep = 0.025;

struct PointerEvent {
    int16_t x = 0;
    int16_t y = 0;
    int16_t window = -1;
    uint8_t key = WIN_KEY_NONE;
    int16_t buttons = 0;
};

// One step of a drag; answers whether the view changed.
using DragStep = bool (*)(const PointerEvent& event, PointerEvent* anchor, EntData* drawingView);

// Shows the window's view again with new x and y limits, the z limits kept.
void ShowWindow(ViewClass& view, double x0, double y0, double x1, double y1) {
    const ViewData& d = view.Data();
    view.SetViewExtents(x0, y0, d.viewMin.z, x1, y1, d.viewMax.z, 0);
}

bool ZoomStep(const PointerEvent& e, PointerEvent* anchor, EntData*) {
    ViewClass* view = gWindowView;
    const int dx = e.x - anchor->x;
    if (view == nullptr || e.window != CurrentWindow() || dx == 0)
        return false;
    const ViewData& d = view->Data();
    const double w = std::fabs(d.viewMax.x - d.viewMin.x);
    const double h = std::fabs(d.viewMax.y - d.viewMin.y);
    // Left shrinks the window (zoom in), right grows it; the centre stays.
    const double s = dx < 0 ? kZoomStep : -kZoomStep;
    ShowWindow(*view, d.viewMin.x + s * w, d.viewMin.y + s * h, d.viewMax.x - s * w, d.viewMax.y - s * h);
    RedrawWindowView(true);
    *anchor = e;
    return true;
}

bool PanStep(const PointerEvent& e, PointerEvent* anchor, EntData* drawingView) {
    ViewClass* view = gWindowView;
    SetToolCursor(e.buttons != 0 ? kCursorPanning : kCursorPan);
    const int dx = e.x - anchor->x;
    const int dy = e.y - anchor->y;
    if (view == nullptr || e.key != WIN_KEY_NONE || e.window != CurrentWindow() ||
        !(dx != 0 || (dy != 0 && gLeaveTool == 0)))
        return false;
    // The drawing view's own view converts pixels while one is active.
    ViewClass* through = view;
    if (drawingView != nullptr)
        if (ViewClass* own = view_Host().DrawingViewOwnView(drawingView))
            through = own;
    Pt3D p, a;
    through->ScreenToView(e.x, e.y, &p.x, &p.y, &p.z);
    through->ScreenToView(anchor->x, anchor->y, &a.x, &a.y, &a.z);
    const double ddx = a.x - p.x;
    const double ddy = a.y - p.y;
    if (drawingView != nullptr) {
        const ViewData& o = through->Data();
        viewtool_Services().PanDrawingView(drawingView, ddx, ddy, ddx / (o.viewMax.x - o.viewMin.x),
                                           ddy / (o.viewMax.y - o.viewMin.y));
    } else {
        const ViewData& d = view->Data();
        ShowWindow(*view, d.viewMin.x + ddx, d.viewMin.y + ddy, d.viewMax.x + ddx, d.viewMax.y + ddy);
    }
    RedrawWindowView(true);
    *anchor = e;
    return true;
}

// The drag: events while a button is held. In mode 2, with Shift held, the
// button may be released and pressed again: the anchor then moves to the
// pointer without changing the view, and the loop goes on.
void DragLoop(int16_t mode, PointerEvent anchor, DragStep step, EntData* drawingView) {
    bool moved = false;
    bool down = anchor.buttons != 0;
    while (down && gLeaveTool == 0) {
        PointerEvent e;
        win_GetNextEvent(&e.x, &e.y, &e.key, &e.buttons, &e.window, WIN_WAIT);
        if (e.buttons == 0 && moved && mode == VIEWTOOL_FROM_COMMAND && ShiftHeld())
            anchor = e;
        else if (e.buttons != 0 && step(e, &anchor, drawingView))
            moved = true;
        down = e.buttons != 0 || (mode == VIEWTOOL_FROM_COMMAND && ShiftHeld());
    }
}

// What Dyn Pan and Dyn Zoom share around their drag.
void DragFrame(int16_t mode, bool pan, const PointerEvent* given, DragStep step) {
    if (globals == nullptr || gWindowView == nullptr)
        return;
    // The active drawing view is read before the window's own view becomes current.
    EntData* drawingView = pan ? globals->ActiveDrawingView : nullptr;
    const AppSettings::KeyHook keptShift = globals->GetShiftKeyHook();
    globals->SetShiftKeyHook(nullptr);
    const bool startsDown = mode == VIEWTOOL_BUTTON_DOWN || (pan && mode == VIEWTOOL_EVENT_GIVEN);
    if (!startsDown)
        WaitButtonsUp();
    view_DrawingViewContext(3);
    const std::string keptPrompt = redraw_Services().PromptText();
    ShowPrompt(4, Text(pan ? kPromptDynPan : kPromptDynZoom));
    ActivateCurrentWindow();
    InputServices& input = input_Services();
    const int16_t keptSnap = input.SnapOption();
    input.SetSnapOption(0);
    SetToolCursor(pan ? kCursorPan : kCursorZoom);
    PointerEvent first;
    if (given != nullptr) {
        first = *given;
        first.buttons = 1;
    } else {
        input.EditBarSetMode(0);
        input_GetEvent(&first.x, &first.y, &first.key, &first.buttons, INPUT_WAIT_BUTTON, &first.window);
        input.EditBarSetMode(1);
    }
    win2d_SetPort(CurrentWindow());
    if (gLeaveTool == 0) {
        ViewDrawView frameView(gWindowView);
        gl_Frame(4, &frameView, DynamicMode());
        DragLoop(mode, first, step, drawingView);
        gl_Frame(5, &frameView, DynamicMode());
    }
    redraw_Services().DrawWindowCornerMarkers();
    input.SetSnapOption(keptSnap);
    SetToolCursor(pan ? kCursorPan : kCursorZoom);
    ShowPrompt(5, keptPrompt);
    view_DrawingViewContext(4);
    globals->SetShiftKeyHook(keptShift);
}

}  // namespace

void viewtool_DynZoom(int16_t mode) {
    DragFrame(mode, false, nullptr, ZoomStep);
}

void viewtool_DynPan(int16_t mode, int16_t x, int16_t y, int16_t window, uint8_t key) {
    if (mode == VIEWTOOL_EVENT_GIVEN) {
        PointerEvent given;
        given.x = x;
        given.y = y;
        given.window = window;
        given.key = key;
        DragFrame(mode, true, &given, PanStep);
    } else {
        DragFrame(mode, true, nullptr, PanStep);
    }
}
