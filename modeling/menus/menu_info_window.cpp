// The Information menu with its display-mode sub-menu, the Window menu, the
// Render menu (direct rows only) and the Movie menu in its two forms.
#include "modeling/menus/menu_bars.h"
#include "modeling/menus/menu_rows.h"
#include "modeling/moviecapture/movie_writer.h"

using namespace menu_rows;

namespace {
constexpr uint8_t kCtrl = KEL_MENU_CONTROL;
constexpr int16_t kDisplayModeMenu = 204;
}  // namespace

kelMenu* menu_BuildInfoMenu() {
    const int16_t m = MENUID_INFO;
    kelMenu* menu = NewMenu(m, 1800);
    Items(menu, m, 1, 4, 1801);
    Separator(menu);
    Items(menu, m, 6, 9, 1805);
    Item(menu, m, 10, 3155);
    Separator(menu);
    Item(menu, m, 12, 3475);
    Item(menu, m, 13, 3474);
    Item(menu, m, 14, 4406);
    Separator(menu);
    Items(menu, m, 16, 17, 1811);
    Separator(menu);
    Sub(menu, menu_BuildDisplayModeMenu());
    return menu;
}

kelMenu* menu_BuildDisplayModeMenu() {
    const int16_t m = kDisplayModeMenu;
    kelMenu* menu = NewMenu(m, 3150);
    Item(menu, m, 8, 5519);
    Item(menu, m, 6, 4646);
    Item(menu, m, 7, 5720);
    Item(menu, m, 5, 3153);
    Item(menu, m, 1, 3154);
    return menu;
}

kelMenu* menu_BuildWindowMenu() {
    const int16_t m = MENUID_WINDOW;
    kelMenu* menu = NewMenu(m, 1813);
    Items(menu, m, 1, {1814, 1577, 1815, 1816, 1610, 3162, 1821, 1823, 3156});
    if (menu_Services().PartsCatalogueFound())
        Item(menu, m, 10, 3157);
    Separator(menu);
    Item(menu, m, 12, 1818);
    Item(menu, m, 13, 1819);
    Item(menu, m, 14, 4212);
    Direct(menu, m, 15, 3164, MenuDirect::RenderLibraryWindow, 0, 0);
    // Ctrl+L belongs to Layout item 4 (first in the accelerator table): one
    // shortcut, shown on one row.
    Item(menu, m, 16, 1817);
    Item(menu, m, 18, 1731, 'I', kCtrl);
    Item(menu, m, 17, 1724);
    Item(menu, m, 19, 1820);
    Item(menu, m, 20, 4430);
    Item(menu, m, 21, 5203);
    Item(menu, m, 22, 4706);
    Separator(menu);
    Item(menu, m, 24, 4407);
    Item(menu, m, 123, 5543);
    Separator(menu);
    Item(menu, m, 25, 1824);
    Item(menu, m, 26, 1825);
    Separator(menu);
    Item(menu, m, 28, 1826);
    return menu;
}

kelMenu* menu_BuildRenderMenu() {
    static const uint32_t kModeTexts[6] = {3166, 3167, 3168, 4419, 4420, 3169};
    const int16_t m = MENUID_RENDERING;
    kelMenu* menu = NewMenu(m, 1829);
    for (int16_t mode = 1; mode <= 6; ++mode)
        Direct(menu, m, static_cast<int16_t>(mode + 3), kModeTexts[mode - 1], MenuDirect::RenderView, mode,
               0);
    Direct(menu, m, 26, 5349, MenuDirect::RenderView, -1, 0);
    Direct(menu, m, 10, 3170, MenuDirect::RenderToFile, 0, 0);
    Direct(menu, m, 11, 3171, MenuDirect::RenderDriverCommand, 0, 0);
    Direct(menu, m, 12, 5950, MenuDirect::SaveLastImage, 0, 0);
    Separator(menu);
    Direct(menu, m, 14, 5428, MenuDirect::RenderToggleSun, 0, 0);
    Direct(menu, m, 15, 5455, MenuDirect::RenderToggleEnvironment, 0, 0);
    Direct(menu, m, 16, 5456, MenuDirect::RenderToggleWireframe, 0, 0);
    Separator(menu);
    Direct(menu, m, 17, 3172, MenuDirect::RenderEditForeground, 0, 0);
    Direct(menu, m, 18, 3173, MenuDirect::RenderEditBackground, 0, 0);
    Direct(menu, m, 19, 5429, MenuDirect::SunLight, 0, 0);
    Direct(menu, m, 20, 5433, MenuDirect::EnvironmentMap, 0, 0);
    Direct(menu, m, 21, 5957, MenuDirect::WireframeSettings, 0, 0);
    Direct(menu, m, 22, 3165, MenuDirect::RenderSettings, 0, 0);
    // The progress display of a render can be switched here (the rows of the
    // system version that has it).
    Separator(menu);
    Direct(menu, m, 27, 5970, MenuDirect::RenderShowProgress, 0, 0);
    return menu;
}

kelMenu* menu_BuildMovieMenu() {
    const int16_t m = MENUID_MOVIE;
    kelMenu* menu = NewMenu(m, 2099);
    if (movie_IsAvailable()) {
        Items(menu, m, 1, 3, 2100);
        Item(menu, m, 14, 5430);
        Items(menu, m, 4, 5, 2103);
        Separator(menu);
        Items(menu, m, 7, 9, 4423);
        // Stop capture, item 8, stands at position 9 behind item 14.
        EnableRow(menu, m, 8, false);
    } else {
        Item(menu, m, 1, 4426);
    }
    // The journal commands: record a session, stop, play a journal.
    Separator(menu);
    Literal(menu, m, 11, "Record Journal...");
    Literal(menu, m, 12, "Stop Journal");
    Literal(menu, m, 13, "Play Journal...");
    EnableRow(menu, m, 12, false);
    return menu;
}
