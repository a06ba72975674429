// The rows of the menus that have nothing behind them yet (see program_menu_rows.h).
#include "modeling/main/program_menu_rows.h"

#include "modeling/menus/menu_bars.h"
#include "modeling/shell/app_menu.h"

namespace {

// A row of the shell's menus and what it waits for.
struct PendingRow {
    int16_t menu;
    int16_t item;
    const char* waitsFor;
};

// Rows of the shell's own menus (File 129, Edit 130, Layout 131, View 132,
// Window 138, Order 183) and of the Pen menus whose command reaches a service
// the program does not provide yet. Take a row out when its
// subsystem lands.
constexpr PendingRow kPending[] = {
    {MENU_EDIT, 23, "the link-graph commands"},
    {MENU_LAYER, 11, "the line commands"},
    {MENU_LAYER, 13, "title blocks"},
    // Window palette rows whose palette has no builder yet (the Tools, view
    // tools, Surfaces, mesh, light, trackball, Show, Symbols, Sheet Tools and Assembly palettes have theirs).
    {MENU_WINDOW, 19, "the layer palette"},
    // The Movie menu's panorama and object movies: the movie writer makes no
    // panoramas.
    {MENUID_MOVIE, 4, "a panorama movie writer"},
    {MENUID_MOVIE, 5, "a panorama movie writer"},
};

}  // namespace

bool program_MenuRowAvailable(int16_t menu, int16_t item) {
    // A menu that no handler serves: its commands go nowhere.
    if (!app_HasMenuHandler(menu))
        return false;
    for (const PendingRow& row : kPending)
        if (row.menu == menu && row.item == item)
            return false;
    return true;
}

bool program_MenuDirectAvailable(MenuDirect function, int32_t value1) {
    // The Render menu's rows render, save, switch and edit through the
    // photorender commands (render modes 1 to 6 and the user's, -1); the
    // Pen menu's Crosshatch Selection row hatches the selection; the
    // Wireframe Settings row opens the wireframe geometry settings; Sun Light,
    // Environment Map and Ambient Light run their settings dialogs; Render
    // Settings its window; the Window menu's row shows the Render Library
    // window; the Pen menu's Cross Hatch row opens the Cross Hatch window.
    switch (function) {
        case MenuDirect::RenderView:
            return value1 == -1 || (value1 >= 1 && value1 <= 6);
        case MenuDirect::RenderToFile:
        case MenuDirect::RenderDriverCommand:
        case MenuDirect::SaveLastImage:
        case MenuDirect::RenderToggleSun:
        case MenuDirect::RenderToggleEnvironment:
        case MenuDirect::RenderToggleWireframe:
        case MenuDirect::RenderEditForeground:
        case MenuDirect::RenderEditBackground:
        case MenuDirect::RenderShowProgress:
        case MenuDirect::SunLight:
        case MenuDirect::EnvironmentMap:
        case MenuDirect::AmbientLight:
        case MenuDirect::RenderLibraryWindow:
        case MenuDirect::RenderSettings:
        case MenuDirect::WireframeSettings:
            return true;
        case MenuDirect::CrossHatch:
            return value1 == 0 || value1 == 1;
        default:
            return false;
    }
}
