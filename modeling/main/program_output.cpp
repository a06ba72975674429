// Printing, help, the crash handler and the 3D mouse in the program (see
// program_output.h).
#include "modeling/main/program_output.h"

#include "modeling/cad_entities/core/appsettings.h"
#include "modeling/display/window/window_services.h"
#include "modeling/display/window/window_table.h"
#include "modeling/printing/print_services.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

// Palette slots of the trackball panel and of the Design Explorer, hidden
// with the popup palettes while a window's picture is printed.
constexpr int kTrackballSlot = 12;
constexpr int kExplorerSlot = 16;

class ProgramPrintServices : public PrintServices {
  public:
    void HidePopups() override {
        win_WindowServices().ManagePopups(7);
        if (globals != nullptr) {
            win_ActivateWindow(globals->GetPaletteId(kExplorerSlot), 4);
            win_ActivateWindow(globals->GetPaletteId(kTrackballSlot), 4);
        }
    }
    void ShowDialogs(bool show) override { DLG_ShowAllOpen(show); }
};

ProgramPrintServices g_printServices;

}  // namespace

void program_InstallOutput() {
    print_SetServices(&g_printServices);
}

void program_RemoveOutput() {
    print_SetServices(nullptr);
}
