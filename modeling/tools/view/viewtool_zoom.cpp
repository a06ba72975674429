// Zoom Up: a rectangle zoom that repeats while Shift is held; Control held
// reverses its direction. A rectangle of 4 pixels or less in either direction
// is a click: the view is centred on the click and zoomed by 2 (or 0.5).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/input/input_cursor.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/view/viewtool_common.h"
#include "modeling/tools/view/viewtool_services.h"
#include "modeling/tools/view/viewtools.h"

using namespace viewtool_detail;

namespace {

// Drags at or below this many pixels in either direction are clicks.
constexpr int kClickPixels = 4;
constexpr int16_t kZoomKindFactor = 3;
constexpr int16_t kZoomKindScale = 4;

int16_t g_direction = 0;     // 0 zoom in, 1 zoom out
int32_t g_lastControl = -1;  // the Control state the hook saw last

void ShowDirection(int16_t kind) {
    if (g_direction == 0) {
        ShowPrompt(kind, Text(kPromptZoomIn));
        SetToolCursor(kCursorZoomIn);
    } else {
        ShowPrompt(kind, Text(kPromptZoomOut));
        SetToolCursor(kCursorZoomOut);
    }
}

// The view-plane point under a pixel of the window's view.
Pt3D ViewPoint(const ViewClass& view, int16_t x, int16_t y) {
    Pt3D p;
    view.ScreenToView(x, y, &p.x, &p.y, &p.z);
    return p;
}

void ShowScale() {
    if (gCurView == nullptr)
        return;
    // The percentage is shown as a plain scale, 50 percent as 0.5. The label's temporary string
    // ends with this statement, so a service that keeps the label must copy it.
    viewtool_Services().ShowScaleField(Text(kScaleLabel).c_str(), gCurView->GetZoomPercent() / 100.0,
                                       viewtool_ZoomUpTypedScale);
}

// One rectangle (or click) of the window's view.
void ZoomTo(ViewClass& view, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t isPoint) {
    const ViewData& d = view.Data();
    // Both sides must exceed the limit: a drag of 200 by 3 pixels still counts as a click, taken
    // at its first corner.
    if (std::abs(x2 - x1) > kClickPixels && std::abs(y2 - y1) > kClickPixels && isPoint == 0) {
        // Sorted so that p1 is the left, top corner and p2 the right, bottom one; the zoom-out
        // sums below rely on this.
        if (x1 > x2)
            std::swap(x1, x2);
        if (y1 > y2)
            std::swap(y1, y2);
        const Pt3D p1 = ViewPoint(view, x1, y1);
        const Pt3D p2 = ViewPoint(view, x2, y2);
        // Zooming in makes the rectangle the new window. Zooming out mirrors it: with a window
        // from 0 to 100 in x and a rectangle from 20 to 70, the new range is -20 to 130. Pixel
        // rows grow downwards, so p1.y pairs with viewMax.y.
        if (g_direction == 0) {
            view.SetViewWindow(p1.x, p1.y, d.viewMin.z, p2.x, p2.y, d.viewMax.z);
        } else {
            // Each side moves out by the distance between the rectangle and that side.
            view.SetViewWindow(2 * d.viewMin.x - p1.x, 2 * d.viewMax.y - p1.y, d.viewMin.z,
                               2 * d.viewMax.x - p2.x, 2 * d.viewMin.y - p2.y, d.viewMax.z);
        }
    } else {
        const Pt3D p = ViewPoint(view, x1, y1);
        // Offset from the window's centre to the click: with x from 0 to 10 and a click at 8, o.x
        // is 3 and the window becomes 3 to 13, centred on 8 before the zoom.
        const Pt3D o(p.x - (d.viewMin.x + d.viewMax.x) / 2, p.y - (d.viewMin.y + d.viewMax.y) / 2, 0);
        view.SetViewWindow(d.viewMin.x + o.x, d.viewMin.y + o.y, 0, d.viewMax.x + o.x, d.viewMax.y + o.y, 0);
        view.Zoom(kZoomKindFactor, g_direction == 0 ? 2.0 : 0.5);
    }
    ActivateCurrentWindow();
    RedrawWindowView(false);
}

}  // namespace

int16_t viewtool_ZoomDirection() {
    return g_direction;
}

int16_t viewtool_ZoomUpShiftHook(int16_t) {
    if (globals != nullptr && globals->KeyState(KEY_SHIFT_STATE) == -1)
        gLeaveTool = VIEWTOOL_END_REPEAT;
    return 1;
}

// Acts on a change of state, not on each call. From direction 0 and g_lastControl -1, a state of 1
// sets direction 1 and returns 2; the same state again returns 0; then -1 flips the direction back
// to 0 and also returns 0.
int16_t viewtool_ZoomUpControlHook(int16_t) {
    if (globals == nullptr)
        return 0;
    const int32_t state = globals->KeyState(KEY_CONTROL_STATE);
    if (state == -1) {
        g_lastControl = 0;
        g_direction = static_cast<int16_t>(1 - g_direction);
        ShowDirection(1);
        return 0;
    }
    if (state != g_lastControl) {
        g_lastControl = state;
        if (g_direction == 0) {
            g_direction = 1;
            ShowPrompt(4, Text(kPromptControlOut));
            SetToolCursor(kCursorZoomOut);
        } else {
            ShowPrompt(4, Text(kPromptControlIn));
            g_direction = 0;
            SetToolCursor(kCursorZoomIn);
        }
        return 2;
    }
    return 0;
}

void viewtool_ZoomUpTypedScale(const char* text) {
    double value = 0.0;
    // Text that is not a number becomes 0 and takes the refusal below, which shows the active
    // view's scale again; "-2" counts as 2.
    if (text == nullptr || std::sscanf(text, "%lf", &value) != 1)
        value = 0.0;
    value = std::fabs(value);
    if (value < 1e-6 || gCurView == nullptr) {
        ShowScale();
        return;
    }
    gCurView->Zoom(kZoomKindScale, value);
}

void viewtool_ZoomUp(int16_t mode) {
    if (globals == nullptr || gWindowView == nullptr)
        return;
    // The previous Shift hook is put back at the end; the Control hook is not kept and ends as
    // null.
    const AppSettings::KeyHook keptShift = globals->GetShiftKeyHook();
    globals->SetShiftKeyHook(viewtool_ZoomUpShiftHook);
    ShowScale();
    view_DrawingViewContext(3);
    g_direction = mode == 1 ? 0 : 1;
    g_lastControl = -1;
    globals->SetControlKeyHook(viewtool_ZoomUpControlHook);
    ShowDirection(4);
    for (bool again = true; again;) {
        int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, isPoint = 0;
        const bool taken = input_TrackRectangle(&x1, &y1, &x2, &y2, 1, &isPoint);
        // Flag values 1 and 2 drop the rectangle. VIEWTOOL_END_REPEAT does not, so a rectangle
        // completed after Shift was released is still applied.
        if (taken && gLeaveTool != 1 && gLeaveTool != 2 && gWindowView != nullptr)
            ZoomTo(*gWindowView, x1, y1, x2, y2, isPoint);
        again = gLeaveTool == 0 && ShiftHeld();
        // This value ends only the repetition, so it is cleared here and does not reach the caller
        // as a request to leave the tool.
        if (gLeaveTool == VIEWTOOL_END_REPEAT) {
            gLeaveTool = 0;
            again = false;
        }
    }
    viewtool_Services().ClearScaleField();
    ShowPrompt(5, std::string());
    SetToolCursor(kCursorDefault);
    globals->SetControlKeyHook(nullptr);
    globals->SetShiftKeyHook(keptShift);
    view_DrawingViewContext(4);
}
