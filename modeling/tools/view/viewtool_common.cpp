// Pieces the view tools share (see viewtool_common.h).
#include "modeling/tools/view/viewtool_common.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/display/redraw/redraw.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_services.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/windows/winevents.h"

namespace viewtool_detail {

bool ShiftHeld() {
    return globals != nullptr && globals->KeyState(KEY_SHIFT_STATE) > 0;
}

bool ControlHeld() {
    return globals != nullptr && globals->KeyState(KEY_CONTROL_STATE) > 0;
}

// Polls until the buttons are up, but a set gLeaveTool ends the wait early, so callers can get
// control back with a button still down.
void WaitButtonsUp() {
    while (gLeaveTool == 0 && win_PollMouseButton() != 0) {
    }
}

// The characters are copied before the release, since the pointer is not to be used after it. An
// id without text gives an empty string.
std::string Text(uint32_t id) {
    const char* text = IString_GetString(id);
    std::string out = text != nullptr ? text : "";
    IString_ReleaseString(id);
    return out;
}

void ShowPrompt(int16_t kind, const std::string& text) {
    status_Port().ui_ShowStatus(kind, 0, text.c_str());
}

void SetToolCursor(int16_t id) {
    input_SetCursorMode(INPUT_CURSOR_APPLY, id, CurrentWindow());
}

// SetToolCursor and ActivateCurrentWindow pass the -1 on without testing it.
int16_t CurrentWindow() {
    return globals != nullptr ? globals->CurDrawWindow : -1;
}

void ActivateCurrentWindow() {
    win_ActivateWindow(CurrentWindow(), 0);
}

uint8_t DisplayMode() {
    return gRenderOptions != nullptr ? gRenderOptions->staticMode : RENDER_WIREFRAME;
}

uint8_t DynamicMode() {
    return gRenderOptions != nullptr ? gRenderOptions->dynamicMode : RENDER_WIREFRAME;
}

// Works on gWindowView, not gCurView. The drag steps ask for the dynamic mode; the palette loop
// asks for the static one once a drag has ended.
void RedrawWindowView(bool dynamic) {
    if (gWindowView != nullptr)
        view_Redraw(gWindowView, dynamic ? DynamicMode() : DisplayMode(), 1, 1, nullptr);
}

}  // namespace viewtool_detail
