// The rows of the menus that have nothing behind them yet (see program_menu_rows.h).
#include "modeling/main/program_menu_rows.h"

#include "modeling/menus/menu_bars.h"
#include "modeling/shell/app_menu.h"
#include "modeling/tools/view/viewtools.h"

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
    {MENU_FILE, 12, "the parts catalogue"},
    {MENU_EDIT, 23, "the link-graph commands"},
    {MENU_LAYER, 11, "the line commands"},
    {MENU_LAYER, 13, "title blocks"},
    {MENU_VIEW, 35, "the render settings"},
    // Window palette rows whose palette has no builder yet (the Tools, view
    // tools, Surfaces, mesh, light, trackball, Show, Symbols, Sheet Tools and Assembly palettes have theirs).
    {MENU_WINDOW, 19, "the layer palette"},
    // The Movie menu's camera-path movies (new, open, record, play, the path
    // and its settings): the movie writer is there, the camera paths are not.
    {MENUID_MOVIE, 1, "the camera-path movies"},
    {MENUID_MOVIE, 2, "the camera-path movies"},
    {MENUID_MOVIE, 3, "the camera-path movies"},
    {MENUID_MOVIE, 4, "the camera-path movies"},
    {MENUID_MOVIE, 5, "the camera-path movies"},
    {MENUID_MOVIE, 14, "the camera-path movies"},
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
    // The Render menu's wireframe, hidden-line and shaded rows draw the window
    // in the interactive display mode of their render mode; the render
    // dialogs, the photorender engine (the photorealistic and preview rows),
    // the cross-hatch dialog have not landed. The Pen menu's Crosshatch
    // Selection row hatches the selection; the Wireframe Settings row opens
    // the wireframe geometry settings; Sun Light, Environment Map and Ambient
    // Light run their settings dialogs; the Window menu's row shows the
    // Render Library window.
    if (function == MenuDirect::SunLight || function == MenuDirect::EnvironmentMap ||
        function == MenuDirect::AmbientLight || function == MenuDirect::RenderLibraryWindow)
        return true;
    if (function == MenuDirect::CrossHatch)
        return value1 == 0 || value1 == 1;
    if (function == MenuDirect::WireframeSettings)
        return true;
    return function == MenuDirect::RenderView && viewtool_RenderRowDisplayMode(value1) != 0;
}
