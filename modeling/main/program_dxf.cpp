#include "modeling/main/program_dxf.h"

#include "modeling/files/dxfexport/dxf_export.h"
#include "modeling/files/dxfimport/dbdumper.h"
#include "modeling/files/dxfimport/dwgin_converters.h"
#include "modeling/files/dxfimport/dxf_import.h"
#include "modeling/files/dxfpart/dxfin_reader.h"
#include "modeling/win2d/win2d_system.h"

namespace {

DxfExchangePort g_port;
DwgExchangePort* g_previous = nullptr;
// The import's own converters, in place of the part reader's for the classes they convert.
ExProtocolExtension g_converters;

}  // namespace

void program_InstallDxf() {
    dbdump_RegisterDefaultConverters();
    DXFIN_RegisterWalkerConverters();
    g_converters.Initialize();
    DxfReader::SetLogOpener([](const std::string& path) { win_OpenDocument(path); });
    g_previous = dwg_SetPort(&g_port);
}

void program_RemoveDxf() {
    dwg_SetPort(g_previous);
    g_previous = nullptr;
    DxfReader::SetLogOpener(nullptr);
    g_converters.Uninitialize();
    dbdump_ClearConverters();
    dbdump_SetWalkStartHook(nullptr);
}
