// The shared helpers of the program's wiring (see program_mainbar.h).
#include "modeling/main/program_mainbar.h"

#include <QGuiApplication>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "modeling/appstate/appsettings.h"
#include "modeling/base/mem.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/features/feature_chain.h"
#include "modeling/display/render_modes/render_options.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_saved.h"
#include "modeling/display/window/window_table.h"
#include "modeling/keys/keyset.h"
#include "modeling/menus/menu_bars.h"
#include "modeling/palettes/popup.h"
#include "modeling/palettes/popup_table.h"
#include "modeling/penui/penui_current.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/iges_mode.h"
#include "modeling/tools/light/lighttools.h"
#include "modeling/tools/points/point_tools.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/trackball/trackball.h"
#include "modeling/tools/view/viewtools.h"
#include "modeling/ui/dialog/menu.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winclasses.h"
#include "modeling/winfiles/spacemouse.h"

namespace program_wiring {

// The bar on the frame: the main bar while it is active, else the bar of the
// no-document state when that one is; null when neither is.
kelMenuBar* ActiveMenuBar() {
    if (gMainMenuBar != nullptr && gMainMenuBar->IsActive())
        return gMainMenuBar;
    if (gEmptyMenuBar != nullptr && gEmptyMenuBar->IsActive())
        return gEmptyMenuBar;
    return nullptr;
}

// The lists of a document's named views and work planes are sub-menus of the
// main bar: they follow the document whichever bar is shown.
kelMenu* MainBarSubMenu(int16_t menu) {
    return gMainMenuBar != nullptr ? gMainMenuBar->GetMenu()->FindSubMenu(menu) : nullptr;
}

// Removes a main-bar sub-menu's entries from a position (1 empties it) on.
void MainBarTruncate(int16_t menu, int16_t position) {
    if (gMainMenuBar != nullptr)
        gMainMenuBar->TruncateMenu(menu, position);
}

// An appended row goes to the menu-command dispatcher like the built rows.
void MainBarAppend(int16_t menu, const char* text, int32_t command, bool enabled, bool checked) {
    kelMenu* list = MainBarSubMenu(menu);
    if (list == nullptr)
        return;
    auto* row = new kelMenuItem(text, command, 0, 0, menu_CommandHandler, kel_CommandMenu(command),
                                kel_CommandItem(command));
    if (!list->AppendItem(row))
        return;  // refused rows are deleted by the menu
    row->Enable(enabled);
    row->Check(checked);
}

// A command of the current document's history, opened (1) and closed (0 when
// it recorded nothing and was dropped); 0 without a history.
int16_t HistoryInitList(const char* name) {
    UndoList* history = undo_GetCurrent();
    return history != nullptr ? history->InitList(name, 1) : 0;
}
int16_t HistoryCloseList() {
    UndoList* history = undo_GetCurrent();
    return history != nullptr ? history->CloseList() : 0;
}

// win_ActivateWindow (CurDrawWindow, 0): the current drawing window becomes the port.
void ActivateCurrentDrawWindow() {
    if (globals != nullptr)
        win_ActivateWindow(globals->CurDrawWindow, 0);
}

}  // namespace program_wiring
