// Wires the render dialogs (see program_renderdialogs.h).
#include "modeling/main/program_renderdialogs.h"

#include "modeling/dialogs/render/library/AddToLibrary.h"
#include "modeling/dialogs/render/library/RenderLibraryDlg.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/ports/render_dialog_port.h"

namespace {

// The render dialogs as the render data, the pipeline and the menus ask them.
class ProgramRenderDialogs : public RenderDialogPort {
  public:
};

ProgramRenderDialogs g_renderDialogs;
// The render utilities' add-material question, answered by the material prompt.
RenderLibAddMaterialPrompt g_addMaterialPrompt;

}  // namespace

void program_InstallRenderDialogs() {
    renderdialog_SetPort(&g_renderDialogs);
    renu_SetAddMaterialPrompt(&g_addMaterialPrompt);
}

void program_RemoveRenderDialogs() {
    renu_SetAddMaterialPrompt(nullptr);
    renderlib_CloseOnExit(0);
    renderdialog_SetPort(nullptr);
}
