// The defaults of the shell's services (see shell_services.h).
#include "modeling/shell/shell_services.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/msglog.h"
#include "modeling/files/doc_exchange.h"
#include "modeling/files/doc_model.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/files/doc_services.h"
#include "modeling/shell/app_state.h"
#include "modeling/shell/shell_prompts.h"
#include "modeling/windows/winevents.h"

namespace {

constexpr const char* kSource = "KEL-MAIN";

ShellServices gDefault;
// Null selects gDefault. The pointer is not owned, so an installed object must stay alive until
// another one, or null, is set.
ShellServices* gInstalled = nullptr;

// The one document of a program that has no drawing windows yet.
std::unique_ptr<DocModel>& LoneDocument() {
    // Owns the document, while the document layer is only handed its raw pointer; unbind it there
    // before resetting or replacing this one.
    static std::unique_ptr<DocModel> document;
    return document;
}

}  // namespace

ShellServices& shell_Services() {
    return gInstalled ? *gInstalled : gDefault;
}

void shell_SetServices(ShellServices* services) {
    gInstalled = services;
}

std::string ShellServices::DialogSettingsFile() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS);
}

int ShellServices::SelfTest() {
    LOGGER_Info("Self-check: no checks are built into this program", kSource, __LINE__);
    return 0;
}

int16_t ShellServices::CreateDrawingWindow(int16_t) {
    // A document that is already bound is kept, so repeated calls do not discard the user's work.
    if (DOC_CurrentDocument() == nullptr) {
        LoneDocument() = std::make_unique<DocModel>();
        DOC_BindDocument(LoneDocument().get());
    }
    // The answer is -1 even when a document was just made, because no window exists to index.
    return -1;
}

namespace {

std::map<int16_t, ToolHandler>& ToolHandlers() {
    // Built on first use, so a handler may be registered during static initialisation of another
    // source file.
    static std::map<int16_t, ToolHandler> handlers;
    return handlers;
}

}  // namespace

void app_SetToolHandler(int16_t tool, ToolHandler handler) {
    if (handler)
        ToolHandlers()[tool] = std::move(handler);
    else
        ToolHandlers().erase(tool);
}

ToolHandler app_ToolHandler(int16_t tool) {
    auto it = ToolHandlers().find(tool);
    // Hands out a copy, so a handler may replace or remove its own registration while it runs.
    return it == ToolHandlers().end() ? ToolHandler() : it->second;
}

void ShellServices::RunTool(int16_t tool, int16_t subTool) {
    if (ToolHandler handler = app_ToolHandler(tool)) {
        handler(subTool);
        return;
    }
    // The idle tool: reads input until something makes the program leave it.
    while (!gLeaveTool) {
        // The values read are dropped here. The flag is tested only between events: if it is
        // already set, no event is read.
        int16_t x = 0, y = 0, buttons = 0, window = -1;
        uint8_t key = WIN_KEY_NONE;
        win_GetNextEvent(&x, &y, &key, &buttons, &window, WIN_WAIT);
    }
}

bool ShellServices::CloseCurrentDrawingWindow() {
    return DOC_CloseDocument() != 0;
}

void ShellServices::CloseAllDrawingWindows() {
    // Both flags are set before the save prompt. A cancelled prompt (0) takes back only gQuit;
    // gLeaveTool stays 1, so the running tool turn still ends while the program goes on.
    gQuit = 1;
    gLeaveTool = 1;
    if (DOC_CloseDocument() == 0) {
        gQuit = 0;
        return;
    }
}

void ShellServices::DrawingTableFree() {
    // Unbinds before the reset below, which would otherwise leave the document layer pointing at a
    // destroyed object. A different bound document stays bound.
    if (LoneDocument() && DOC_CurrentDocument() == LoneDocument().get())
        DOC_BindDocument(nullptr);
    LoneDocument().reset();
}

void ShellServices::OpenDocumentByName(const std::string& folder, const std::string& name, int) {
    if (name.empty())
        return;
    LOGGER_Info(("Open document: " + folder + name).c_str(), kSource, __LINE__);
    DOC_OpenPath(folder, name, false);
}

bool ShellServices::OpenByType(const FileSpec& spec, short fileType, int mode) {
    return FILE_Import(spec, fileType, mode) != 0;
}

bool ShellServices::ConfirmReopen() {
    return DOC_Services().confirm(DOC_Text(3482, "Open a document in place of the current one?"));
}

void ShellServices::SetCurrentTool(int16_t tool, int16_t subTool) {
    // The new tool is stored before the running one is told to leave; without application state
    // only the leaving happens.
    if (globals) {
        globals->CurrentTool = tool;
        globals->CurrentSubTool = subTool;
    }
    app_LeaveTool();
}

bool ShellServices::IgesExport(const FileSpec& target) {
    const short iges = FILETYPE_IdByExt("igs");
    if (iges < 0) {
        LOGGER_Error("IGES export: the file type is unknown", kSource, __LINE__);
        return false;
    }
    // Only a result of exactly 1 counts as written.
    return DOC_Save(target, iges, DOC_SAVE) == 1;
}

bool ShellServices::StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& a : arguments)
        list << QString::fromStdString(a);
    // Each argument stays one list entry, so blanks inside it do not split it. True means the
    // program started, not that it finished.
    return QProcess::startDetached(QString::fromStdString(program), list);
}

void ShellServices::RegenerateCommand() {
    // Virtual call: an override's false brings up the message, while the base version answers true
    // and stays silent.
    if (!RegenerateDirty())
        app_MessageBox(1, app_Text(868), app_Text(869));
}
