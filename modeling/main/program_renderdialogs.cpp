// Wires the render dialogs (see program_renderdialogs.h).
#include "modeling/main/program_renderdialogs.h"

#include "modeling/dialogs/render/library/AddToLibrary.h"
#include "modeling/dialogs/render/library/RenderLibraryDlg.h"
#include "modeling/dialogs/render/material/rendermaterialdlg.h"
#include "modeling/dialogs/render/tofile/render_file_commands.h"
#include "modeling/photorender/utils/render_utils.h"
#include "modeling/ports/render_dialog_port.h"

namespace {

// The render dialogs as the render data, the pipeline and the menus ask them.
class ProgramRenderDialogs : public RenderDialogPort {
  public:
    // The render material dialog's two faces.
    int16_t RunMaterialFace(kelRenderMaterial* material, EntData* entity, uint32_t help,
                            uint32_t flags) override {
        kelRenderMaterialDlgC dialog(material, entity, nullptr, static_cast<int32_t>(help), flags);
        return dialog.DoModal() == 1 ? 1 : 0;
    }
    int16_t RunShaderFace(kelShader* shader, uint32_t help, uint32_t flags) override {
        kelRenderMaterialDlgC dialog(shader, nullptr, static_cast<int32_t>(help), flags);
        return dialog.DoModal() == 1 ? 1 : 0;
    }
    // Render to File, then the save request for the chosen type.
    bool RunRenderToFile(RenderToFileChoice* choice) override { return RenderToFile_Run(choice); }
    // Save Last Image, then the save request: the path ends in the chosen
    // format's extension, which names the format to write.
    bool RunSaveLastImage(std::string* path) override { return SaveLastImage_Run(path); }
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
