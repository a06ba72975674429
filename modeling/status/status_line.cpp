// The status window and its status line (see status_line.h).
#include "modeling/status/status_line.h"

#include <memory>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/display/window/window_table.h"
#include "modeling/status/coord_readout.h"
#include "modeling/status/status_progress.h"
#include "modeling/win2d/win2d_fonts.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "modeling/win2d/win2d_text.h"
#include "modeling/windows/wintable.h"
#include "modeling/windows/wintablewin.h"

// Keeps the single data-entry bar and paints the status strip of the frame. ui_CreateStatusWindow
// comes first, since it fills gStatusWindow and the face colour that later painting uses;
// ui_CreateDataEntryBar then makes the bar, and ui_LayoutStatusWindow derives its rectangle and
// baseline from the window. ui_ShowStatus relies on that geometry to wipe the text area and draw a
// message, and keeps a kind 1 text in the bar so that kind 5 can bring it back.
DataEntryBar* gDataEntryBar = nullptr;

namespace {

// The system colour index of menus, and the 2D layer's codes of the window
// text colour.
constexpr int kMenuColorIndex = 4;
constexpr int kWindowTextCode = 3;
// The interface font at 10 pixels, plain.
constexpr int16_t kFontSize = 10;

// The lowest byte becomes the first component and the fourth byte is dropped: 0x00C8D0D4 gives
// (0xD4, 0xD0, 0xC8).
Color8 ColorOfRef(uint32_t ref) {
    return Color8(static_cast<uint8_t>(ref & 0xFF), static_cast<uint8_t>(ref >> 8 & 0xFF),
                  static_cast<uint8_t>(ref >> 16 & 0xFF));
}

// The bars' face: black until the status window takes the system's menu colour.
Color8 gStatusColor;

void ActivateCurrentDrawWindow() {
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

}  // namespace

Color8 ui_StatusColor() {
    return gStatusColor;
}

void ui_BarPort(int16_t window) {
    win2d_SetPort(window);
    win2d_SetFont(0, kFontSize, 0);
    win2d_SetPenStyle(1, 1, 1);
    win2d_SetBackColor(nullptr, gStatusColor);
}

void ui_CreateStatusWindow() {
    int16_t width = 0, height = 0;
    win_GetWindowSize(WIN_FRAME_INDEX, &width, &height);
    int16_t id = -1;
    // On failure gStatusWindow and the face colour keep their earlier values, because both are set
    // only after this test.
    if (win_CreateWindow(0, 0, width, STATUS_WINDOW_HEIGHT, WIN_KIND_STATUS, nullptr, &id) == 0)
        return;
    gStatusWindow = id;
    win_ActivateWindow(id, 2);
    gStatusColor = ColorOfRef(win2d_SysColorRef(kMenuColorIndex));
    win2d_SetWindowBackColor(id, gStatusColor);
}

void ui_CreateDataEntryBar() {
    if (gDataEntryBar != nullptr)
        return;
    // The global is set before the layout, which reads it and returns at once when it is null.
    // Layout precedes Draw so that the rectangle and baseline are filled in by then.
    gDataEntryBar = new DataEntryBar();
    ui_LayoutStatusWindow();
    gDataEntryBar->Draw();
}

void ui_LayoutStatusWindow() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    win_GetWindowRect(gStatusWindow, &left, &top, &right, &bottom);
    // The window's rectangle is shifted to start at 0, 0: with top 60 and bottom 101 the bar's
    // bottom is 41 and its baseline 41 / 2 + 2 = 22.
    bar->barRect.left = 0;
    bar->barRect.right = static_cast<int16_t>(right - left);
    bar->barRect.top = 0;
    bar->barRect.bottom = static_cast<int16_t>(bottom - top);
    bar->baseline = static_cast<int16_t>((bottom - top) / 2 + 2);
    ui_BarPort(gStatusWindow);
    win2d_SetPaletteColor(0);
    win2d_DrawLine(0, bar->barRect.bottom, bar->barRect.right, bar->barRect.bottom);
    ui_DrawCoordLabels();
}

void ui_DestroyDataEntryBar() {
    delete gDataEntryBar;
    gDataEntryBar = nullptr;
    // With the bar gone, mode 1 of ui_SpinBusy returns early, so the dialog is not made again
    // until there is a new bar.
    ui_DeleteProgressDialog();
}

std::string ui_StatusLineText(const char* text) {
    if (text == nullptr)
        return std::string();
    std::string line = text;
    const std::string pattern = IString_Text(STATUS_TEXT_PATTERN);
    const std::string replacement = IString_Text(STATUS_TEXT_REPLACEMENT);
    // An empty pattern matches at the start: the replacement goes in front.
    const std::size_t at = line.find(pattern);
    if (at != std::string::npos)
        line.replace(at, pattern.size(), replacement);
    return line;
}

void ui_ShowStatus(int16_t kind, int16_t, const char* text) {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr || globals == nullptr || globals->Printing != 0 || globals->CurDrawWindow == -1)
        return;
    ui_BarPort(gStatusWindow);
    const std::string line = kind == 5 ? std::string() : ui_StatusLineText(text);
    // The text is stored after the replacement, so kind 5 can draw it as it stands. Other kinds
    // leave it alone, and a transient message never overwrites the prompt.
    if (kind == 1)
        bar->statusText = line;
    win2d_SetColor(gStatusColor);
    const EntryRect& r = bar->barRect;
    // Wiping up to the bar's width keeps a shorter message from leaving the tail of a longer one.
    // With a baseline of 22 the text is placed at 24 and the wipe ends at 26.
    win2d_FillRect(2, bar->statusTextLeft, static_cast<int16_t>(r.top + 2),
                   static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(bar->baseline + 4), 0);
    win2d_SetColor(win2d_GetSystemColor(kWindowTextCode, nullptr));
    const std::string& shown = kind == 5 ? bar->statusText : line;
    win2d_DrawText(static_cast<int16_t>(bar->statusTextLeft + 2), static_cast<int16_t>(bar->baseline + 2),
                   shown.c_str());
    win2d_DrawLine(0, r.bottom, r.right, r.bottom);
    ActivateCurrentDrawWindow();
}
