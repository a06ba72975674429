// Wires the context menus (see program_entmenu.h).
#include "modeling/main/program_entmenu.h"

#include "modeling/entmenu/entmenu.h"
#include "modeling/input/input_context_menu.h"

namespace {

class ProgramContextMenu : public ContextMenuPort {
  public:
    void Open(int16_t h, int16_t v) override { entmenu_Open(h, v); }
};

ProgramContextMenu g_menu;

}  // namespace

void program_InstallEntMenu() {
    input_SetContextMenuPort(&g_menu);
}

void program_RemoveEntMenu() {
    input_SetContextMenuPort(nullptr);
}
