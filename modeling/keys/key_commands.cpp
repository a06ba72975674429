// The keyboard-only commands of menu 166 (key_commands.h).
#include "modeling/keys/key_commands.h"

#include <cstdio>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/window/page_setup.h"
#include "modeling/keys/key_services.h"
#include "modeling/ports/status_port.h"
#include "modeling/shell/app_menu.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/windows/winevents.h"

namespace {

// The two parts of the fitted-scale message.
constexpr uint32_t kTextScale = 872;
constexpr uint32_t kTextScaleFit = 873;
// The page settings' switches: the first layout flag shows the sheet, the
// second says the layout spans more than one sheet.
constexpr std::size_t kShowPageFlag = 0;
constexpr std::size_t kSeveralSheetsFlag = 1;
// The status kinds of a message and of clearing it.
constexpr int16_t kStatusMessage = 4;
constexpr int16_t kStatusClear = 5;

// Null when the settings do not exist yet or hold no page. ShowPage and SinglePage test for that
// and hand back the item number unchanged.
PageSetup* CurrentPage() {
    return globals != nullptr ? globals->CurrentPageSetup : nullptr;
}

void RedrawCurrentView() {
    if (gCurView != nullptr)
        gCurView->DoCommand(VIEW_CMD_REDRAW_MENU);
}

// Wireframe turns into the item's shading mode, anything else into wireframe;
// the analysis colours stay.
int16_t ToggleShading(uint8_t mode) {
    // Both early exits return 0 and change nothing, so neither the view nor the palette marks are
    // refreshed.
    if (gRenderOptions == nullptr || gRenderOptions->staticMode == RENDER_ANALYSIS_COLORS)
        return 0;
    // Leaving any shaded mode always passes through wireframe, whichever item is used. With
    // RENDER_GOURAUD active, item 26 first gives RENDER_WIREFRAME, and only a second use gives
    // RENDER_PHONG.
    gRenderOptions->staticMode = gRenderOptions->staticMode == RENDER_WIREFRAME ? mode : RENDER_WIREFRAME;
    RedrawCurrentView();
    key_Services().RefreshViewTools();
    return gRenderOptions->staticMode;
}

int16_t ShowPage(int16_t item) {
    PageSetup* page = CurrentPage();
    if (page == nullptr)
        return item;
    // Any nonzero flag counts as shown and becomes 0. The result is therefore the new state, 0 or
    // 1, whereas without a page it is the item number, 10.
    page->layoutFlags[kShowPageFlag] = page->layoutFlags[kShowPageFlag] != 0 ? 0 : 1;
    RedrawCurrentView();
    return page->layoutFlags[kShowPageFlag];
}

// The page becomes one printable sheet at the scale that fits the model; the
// scale is shown for a second at least while the view redraws.
int16_t SinglePage(int16_t item) {
    PageSetup* page = CurrentPage();
    KeyServices& services = key_Services();
    double width = 0.0;
    double height = 0.0;
    // The page is tested before the service is called, and nothing is written to the page until
    // both have succeeded. A missing printer thus leaves the layout as it was.
    if (page == nullptr || !services.FitSingleSheet(&width, &height))
        return item;
    page->layoutFlags[kSeveralSheetsFlag] = 0;
    page->SetWidth(-width);
    page->SetHeight(-height);
    page->layoutFlags[kShowPageFlag] = 1;
    // FitScale reads the page itself, so the single-sheet flag and the new size must be set before
    // this point. The page's present scale is the starting value, and 1.0 replaces it when no fit
    // is found.
    double scale = page->GetScale();
    if (!services.FitScale(*page, &scale))
        scale = 1.0;
    page->SetScale(scale);
    const std::string label = app_Text(kTextScale) + " (" + app_Text(kTextScaleFit);
    char text[512];
    // The format's closing bracket matches the one opened in the label. The scale prints with six
    // decimals, so 0.5 ends the text as "= 0.500000)". A label too long for the buffer is cut,
    // still terminated.
    std::snprintf(text, sizeof text, "%s = %lf)", label.c_str(), scale);
    status_Port().ui_ShowStatus(kStatusMessage, 0, text);
    win_Beep();
    const int64_t start = win_GetTicks();
    RedrawCurrentView();
    // The redraw time counts towards the second, which is 60 ticks. A redraw of 25 ticks is
    // followed by a delay of 35, and one of 60 or more by none.
    const int64_t elapsed = win_GetTicks() - start;
    if (elapsed < 60)
        win_Delay(static_cast<int32_t>(60 - elapsed));
    status_Port().ui_ShowStatus(kStatusClear, 0, nullptr);
    return 1;
}

}  // namespace

int16_t app_DoKeyCommand(int16_t item) {
    KeyServices& s = key_Services();
    switch (item) {
        case 2:
        case 3:
            return s.AxisLineTool(item);
        case 4:
            s.ToggleSnapFilter(20);
            return item;
        case 5:
            s.ToggleSnapFilter(5);
            return item;
        case 6:
            s.ToggleSnapFilter(18);
            return item;
        case 7:
            s.ToggleSnapFilter(8);
            return item;
        case 8:
            s.ToggleSnapFilter(4);
            return item;
        case 9:
            s.ToggleCursorOption(1);
            return item;
        case 10:
            return ShowPage(item);
        case 12:
            return SinglePage(item);
        case 13:
            return ToggleShading(RENDER_GOURAUD_EDGES);
        case 14:
            return ToggleShading(RENDER_PHONG_EDGES);
        case 15:
            s.ToggleSnapFilter(2);
            return item;
        case 16:
            s.ToggleSnapFilter(1);
            return item;
        case 17:
            s.ToggleSnapFilter(3);
            return item;
        case 18:
            // The two filters are inverted independently, not set to a common state. If 11 is on
            // and 12 is off, the command leaves 11 off and 12 on.
            s.ToggleSnapFilter(11);
            s.ToggleSnapFilter(12);
            return item;
        case 19:
            s.SetWorkPlaneSnap(s.WorkPlaneSnap() == 0 ? 1 : 0);
            return item;
        case 24:
            s.ToggleSnapFilter(9);
            return item;
        case 25:
            return ToggleShading(RENDER_GOURAUD);
        case 26:
            return ToggleShading(RENDER_PHONG);
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:
        case 32:
            // Items 27 to 32 map onto shadow modes 1 to 6: 27 - 26 = 1 and 32 - 26 = 6.
            return s.SetAreaShadows(static_cast<int16_t>(item - 26), 1);
        default:
            return item;
    }
}

void key_RegisterCommands() {
    // The handler is registered for this one menu, so the menu argument can be ignored. The
    // command's result is dropped here; only direct callers of app_DoKeyCommand see it.
    app_SetMenuHandler(KEY_COMMAND_MENU, [](int16_t, int16_t item) { app_DoKeyCommand(item); });
}

void key_UnregisterCommands() {
    app_SetMenuHandler(KEY_COMMAND_MENU, MenuHandler());
}
