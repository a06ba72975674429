#include "modeling/main/program_dxf.h"

#include <fstream>
#include <string>

#include "modeling/dialogs/logs/dlglog.h"
#include "modeling/files/doc_services.h"
#include "modeling/files/dxfexport/dxf_export.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dwgin_converters.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "modeling/files/dxfpart/dxfin_reader.h"
#include "modeling/win2d/win2d_system.h"

namespace {

DxfExchangePort g_port;
DwgExchangePort* g_previous = nullptr;
// The import's own converters, in place of the part reader's for the classes
// they convert: made by the install and taken down by the removal, never by
// the end of the process, when the walker's registry they leave may be gone.
ExProtocolExtension* g_converters = nullptr;

// The import log with the desktop's handler of text files; where there is
// none, its lines in the program's own message-log window.
void ShowImportLog(const std::string& path) {
    if (win_OpenDocument(path))
        return;
    dlglog_ShowMessageLog();
    kelMsgLogDlgC* window = dlglog_MessageLogWindow();
    if (window == nullptr)
        return;
    window->AddMessage(DOC_Text(DXFR_STR_LOG_TITLE, "DXF Import") + ": " + path);
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            window->AddMessage(line);
    }
    window->Flush();
}

}  // namespace

void program_InstallDxf() {
    dbdump_RegisterDefaultConverters();
    DXFIN_RegisterWalkerConverters();
    if (g_converters == nullptr)
        g_converters = new ExProtocolExtension;
    g_converters->Initialize();
    DxfReader::SetLogOpener(ShowImportLog);
    g_previous = dwg_SetPort(&g_port);
}

void program_RemoveDxf() {
    dwg_SetPort(g_previous);
    g_previous = nullptr;
    DxfReader::SetLogOpener(nullptr);
    delete g_converters;
    g_converters = nullptr;
    dbdump_ClearConverters();
    dbdump_SetWalkStartHook(nullptr);
}
