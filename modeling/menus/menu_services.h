// What the menu bars ask of the subsystems above them while they are built
// and while their rows run: the texts of the language files, the
// menu-command dispatcher behind every ordinary row, the conditions of the
// conditional rows (the outside CAM program, the parts catalogue), and the
// functions the direct rows call (the Render menu, the ambient light, the
// cross-hatch dialog, the render library window).
//
// The defaults: the string table's texts, no dispatcher, no CAM program, no
// parts catalogue, direct rows that do nothing, every row available. The
// program installs the real answers at start-up; tests install fakes.
#pragma once

#include <cstdint>
#include <string>

// The functions of the direct rows.
enum class MenuDirect {
    RenderView,               // render the current view in the mode of the first value
    RenderToFile,             // the render-to-file dialog
    RenderDriverCommand,      // draw the last render again
    SaveLastImage,            // save the last rendered image
    RenderToggleSun,          // switch the model's sun
    RenderToggleEnvironment,  // ... environment map
    RenderToggleWireframe,    // ... curve and edge rendering
    RenderEditForeground,     // the model's foreground shader in the material dialog
    RenderEditBackground,     // ... background shader
    SunLight,
    EnvironmentMap,
    WireframeSettings,
    RenderSettings,
    RenderShowProgress,   // toggle "ShowProgress" of section "Photorender"
    AmbientLight,         // View item 60
    CrossHatch,           // Pen items 12 and 13
    RenderLibraryWindow,  // Window item 15
};

class MenuServices {
  public:
    virtual ~MenuServices() = default;
    // The text of a string id; empty when the language files have none.
    virtual std::string Text(uint32_t id);
    // app_DoMenuCommand(menu, item).
    virtual void DoMenuCommand(int16_t /*menu*/, int16_t /*item*/) {}
    // cam_IsInstalled: File item 11 exists only then.
    virtual bool CamInstalled() { return false; }
    // The parts-catalogue library was found at start-up: Window item 10 exists only then.
    virtual bool PartsCatalogueFound() { return false; }
    // A direct row was chosen; the row's two values.
    virtual int16_t Direct(MenuDirect /*function*/, int32_t /*value1*/, int32_t /*value2*/) { return 0; }
    // Whether an ordinary row's command, or a direct row's function, has
    // something behind it: a row without is built unavailable (greyed for
    // good) until its subsystem lands.
    // A direct row is asked with its first value (the Render menu's rows
    // differ by it).
    virtual bool RowAvailable(int16_t /*menu*/, int16_t /*item*/) { return true; }
    virtual bool DirectAvailable(MenuDirect /*function*/, int32_t /*value1*/) { return true; }
};

// The installed services (the defaults when none is installed). The caller
// keeps ownership; null restores the defaults.
MenuServices& menu_Services();
void menu_SetServices(MenuServices* services);
