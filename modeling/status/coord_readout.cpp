// The cursor coordinate readout in the edit-bar window (see coord_readout.h).
#include "modeling/status/coord_readout.h"

#include "modeling/appstate/appsettings.h"
#include "modeling/base/txt_prefs.h"
#include "modeling/base/units.h"
#include "modeling/display/window/window_table.h"
#include "modeling/input/input_services.h"
#include "modeling/snap/scdata.h"
#include "modeling/status/status_line.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/wintablewin.h"

namespace {

// The readout's place in the edit-bar window.
constexpr int16_t kAreaLeft = 300;
constexpr int16_t kAreaTop = 26;
constexpr int16_t kFirstLabel = 305;
constexpr int16_t kLabelToBox = 20;
constexpr int16_t kCharWidth = 10;
constexpr int16_t kBoxTop = 27;
constexpr int16_t kBoxBottom = 42;
constexpr int16_t kLabelBaseline = 39;
constexpr int16_t kBoxGap = 3;
constexpr int kWindowTextCode = 3;
// The unit's symbol after each value.
constexpr int16_t kUnitSymbol = 3;

// Start value for the repeat test in ui_ShowCursorCoords: no point has been shown yet, so a first
// point such as (120, 80) differs from it and is drawn.
int16_t gLastX = -1;
int16_t gLastY = -1;

// Makes the drawing window current again once the bar's port has been used, so the edit-bar window
// does not stay active. Does nothing while globals is null.
void ActivateCurrentDrawWindow() {
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

}  // namespace

// The preferences are read on each call, so a changed unit or number of decimals shows with the
// next value drawn.
std::string ui_CoordText(double value) {
    const TXT_DisplayPrefs prefs = TXT_GetDisplayPrefs();
    char text[64] = {};
    UNIT_FormatLengthField(value, prefs.UnitType, kUnitSymbol, prefs.DisplayDecimalDigits, text, sizeof text);
    return text;
}

void ui_DrawCoordLabels() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr || !win_IsValidWindow(gEditBarWindow))
        return;
    ui_BarPort(gEditBarWindow);
    int16_t width = 0, height = 0;
    win_GetWindowSize(gEditBarWindow, &width, &height);
    // Clears up to the window's right and bottom edges, not just the new boxes, so wider boxes
    // from an earlier decimals setting leave nothing behind.
    win2d_FillRect(1, kAreaLeft, kAreaTop, width, height, 0);
    win2d_SetColor(win2d_GetSystemColor(kWindowTextCode, nullptr));
    const int decimals = TXT_GetDisplayPrefs().DisplayDecimalDigits;
    int16_t x = kFirstLabel;
    // The rectangles are written into the bar itself, because ui_ShowCursorCoords later fills and
    // writes at these places. Until this has run they are all zero.
    EntryRect* boxes[3] = {&bar->xBox, &bar->yBox, &bar->zBox};
    const char* labels[3] = {"X=", "Y=", "Z="};
    for (int i = 0; i < 3; ++i) {
        EntryRect& box = *boxes[i];
        box.left = static_cast<int16_t>(x + kLabelToBox);
        // With 3 decimals a box is 90 wide: X= at 305 has its box from 325 to 415, Y= follows at
        // 418 with 438 to 528, and Z= at 531 with 551 to 641.
        box.right = static_cast<int16_t>(box.left + kCharWidth * (decimals + 6));
        box.top = kBoxTop;
        box.bottom = kBoxBottom;
        win2d_DrawText(x, kLabelBaseline, labels[i]);
        x = static_cast<int16_t>(box.right + kBoxGap);
    }
}

void ui_ShowCursorCoords(int16_t mode, int16_t x, int16_t y) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr || !win_IsValidWindow(gEditBarWindow)) {
        ActivateCurrentDrawWindow();
        return;
    }
    // Tested before the port is selected, so a pointer at rest costs no drawing and no change of
    // window.
    if (mode != 2 && x == gLastX && y == gLastY)
        return;
    ui_BarPort(gEditBarWindow);
    if (mode == 2)
        ui_DrawCoordLabels();
    // Must stay below the mode 2 redraw, which is called with (0, 0). The last point is left as it
    // was.
    if (x == 0 && y == 0) {
        ActivateCurrentDrawWindow();
        return;
    }
    gLastX = x;
    gLastY = y;
    Pt3D point;
    // Without a snap state, mode 10 falls through to the plain point under the pointer.
    if (mode == 10 && gSCData != nullptr) {
        gSCData->GetCursorPoint(point);
    } else {
        point = input_PointerToModel(x, y);
    }
    const double values[3] = {point.x, point.y, point.z};
    const EntryRect* boxes[3] = {&bar->xBox, &bar->yBox, &bar->zBox};
    for (int i = 0; i < 3; ++i) {
        const EntryRect& box = *boxes[i];
        // Erases the old value from y 28 to 40, within the box's 27 to 42. The text's baseline at
        // 39 lies inside that strip.
        win2d_FillRect(1, static_cast<int16_t>(box.left + 1), static_cast<int16_t>(box.top + 1), box.right,
                       static_cast<int16_t>(box.bottom - 2), 0);
    }
    win2d_SetColor(win2d_GetSystemColor(kWindowTextCode, nullptr));
    for (int i = 0; i < 3; ++i) {
        const EntryRect& box = *boxes[i];
        win2d_DrawText(static_cast<int16_t>(box.left + 1), static_cast<int16_t>(box.bottom - 3),
                       ui_CoordText(values[i]).c_str());
    }
    ActivateCurrentDrawWindow();
}

void ui_ResetCoordReadout() {
    gLastX = -1;
    gLastY = -1;
}
