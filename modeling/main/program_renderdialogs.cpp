// Wires the render dialogs (see program_renderdialogs.h).
#include "modeling/main/program_renderdialogs.h"

#include "modeling/ports/render_dialog_port.h"

namespace {

// The render dialogs as the render data, the pipeline and the menus ask them.
class ProgramRenderDialogs : public RenderDialogPort {
  public:
};

ProgramRenderDialogs g_renderDialogs;

}  // namespace

void program_InstallRenderDialogs() {
    renderdialog_SetPort(&g_renderDialogs);
}

void program_RemoveRenderDialogs() {
    renderdialog_SetPort(nullptr);
}
