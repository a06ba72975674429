// The IGES conversion mode and the CAM hand-off (see iges_mode.h).
#include "modeling/shell/iges_mode.h"

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/filetypes.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/files/doc_layout.h"
#include "modeling/files/filters/ffltrIGS.h"
#include "modeling/shell/shell_services.h"

namespace {

// Copies IGES options between INI files, exports the open model as IGES through the shell services
// and can start the CAM program on the result. A conversion loads its option files, opens the
// source and then exports, in that order. cam_ExportIges does the writing for both the conversion
// and the hand-off, and an empty name selects the hand-off. The CAM settings are read anew at each
// call, so an edited INI file counts from the next call on.
constexpr const char* kSource = "KEL-MAIN";
constexpr short kFileSprutCam = 15;
constexpr const char* kIges = "IGES";

// The folder keeps its slash, so folder + name gives the path back: /out/part.igs splits into
// /out/ and part.igs.
void SplitAtLastSlash(const std::string& path, std::string* folder, std::string* name) {
    const size_t slash = path.rfind('/');
    *folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    *name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// A value of the CAM section: the user's file first, then the all-users one.
std::string CamValue(const char* key) {
    const std::string user = FILE_GetFilePath(FOLDERID_ENVIRON, kFileSprutCam);
    const std::string machine =
        _QueryDataFolderPath(_QueryAllUsersRoot(), FOLDERID_ENVIRON) + FILE_GetIniFileName(kFileSprutCam);
    // A file that is missing or has no text for the key falls through to the next one. The search
    // runs per key, so the command may come from the user's file and the folder from the all-users
    // one.
    for (const std::string& path : {user, machine}) {
        if (path.empty() || !FILE_Exists(path))
            continue;
        IniFile file(path, false);
        std::string value = file.GetText(CAM_SECTION, key, "");
        if (value.size() > 260)
            value.resize(260);
        if (!value.empty())
            return value;
    }
    return std::string();
}

}  // namespace

void iges_LoadExportPrefs(const std::string& path) {
    IniFile in(path, false);
    // A key absent from the source file takes the default given here and still overwrites the
    // stored setting: a file that holds only Units=2 also sets AutoHeal to 1 and FlavorExport to
    // 0.
    const int32_t flavorImport = in.GetINT32(kIges, "FlavorImport", 0);
    const int16_t autoHeal = in.GetShort(kIges, "AutoHeal", 1);
    const int32_t trimCurves = in.GetINT32(kIges, "TrimCrvOpt", -1);
    const int32_t flavorExport = in.GetINT32(kIges, "FlavorExport", 0);
    const int16_t msbo = in.GetShort(kIges, "WriteMSBO", 1);
    const int16_t curves2d = in.GetShort(kIges, "Write2dCurves", 1);
    const int16_t silhouette = in.GetShort(kIges, "WriteSilhouette", 0);
    const int16_t trimmedAsNurbs = in.GetShort(kIges, "WriteTrimmedSurfacesAsNurbs", 1);
    const int16_t units = in.GetShort(kIges, "Units", 0);
    const int16_t enableSprut = in.GetShort(kIges, "EnableSprut", 0);
    {
        // The section of the preferences and the one the IGES filter reads.
        IniFile dialogs(FILE_GetFilePath(FOLDERID_ENVIRON, FILEID_DIALOGS), true);
        for (const char* section : {kIges, IGES_FILTER_SECTION}) {
            dialogs.WriteINT32(section, "FlavorImport", flavorImport);
            // Such flags are stored as 0 or 1, so an AutoHeal of 5 arrives as 1, while the
            // flavours, TrimCrvOpt, Write2dCurves and Units pass through as read.
            dialogs.WriteShort(section, "AutoHeal", autoHeal ? 1 : 0);
            dialogs.WriteINT32(section, "TrimCrvOpt", trimCurves);
            dialogs.WriteINT32(section, "FlavorExport", flavorExport);
            dialogs.WriteShort(section, "WriteMSBO", msbo ? 1 : 0);
            dialogs.WriteShort(section, "Write2dCurves", curves2d);
            dialogs.WriteShort(section, "WriteSilhouette", silhouette ? 1 : 0);
            dialogs.WriteShort(section, "WriteTrimmedSurfacesAsNurbs", trimmedAsNurbs ? 1 : 0);
            dialogs.WriteShort(section, "Units", units);
        }
    }
    IniFile sprut(FILE_GetFilePath(FOLDERID_ENVIRON, kFileSprutCam), true);
    // This flag goes into section IGES of the CAM file, not into the section that CamValue reads.
    sprut.WriteShort(kIges, "EnableSprut", enableSprut);
}

CamSettings cam_ReadSettings() {
    CamSettings settings;
    settings.command = CamValue("ExecuteCommand");
    settings.folder = CamValue("ExecutablePath");
    // Callers append a file name directly, hence the slash. An empty folder must stay empty,
    // because the tests for an installed CAM program rely on it.
    if (!settings.folder.empty() && settings.folder.back() != '/')
        settings.folder += '/';
    return settings;
}

bool cam_IsInstalled() {
    const CamSettings settings = cam_ReadSettings();
    return !settings.command.empty() && !settings.folder.empty();
}

std::vector<std::string> cam_Arguments(const std::string& exchangePath) {
    return {"-ExtImport",       "-POSTFIX",          "Torvex",    "-HOST", "Torvex", "-DOCTITLE",
            CAM_DOCUMENT_TITLE, "-DELETEIMPORTFILE", exchangePath};
}

bool cam_ExportIges(const std::string& folder, const std::string& name, bool start) {
    const CamSettings settings = cam_ReadSettings();
    FileSpec target;
    if (!name.empty()) {
        if (folder.size() > 255 || name.size() > 255) {
            LOGGER_Error(("IGES export: the path is too long: " + folder + name).c_str(), kSource, __LINE__);
            return false;
        }
        target.SetFolderAndName(folder, name);
    } else {
        // Without a name the folder argument is ignored and the target lies in the CAM program's
        // folder, so both settings are needed even when nothing is to be started.
        if (settings.command.empty() || settings.folder.empty()) {
            LOGGER_Error("CAM hand-off: the CAM program is not installed", kSource, __LINE__);
            return false;
        }
        target.SetFolderAndName(settings.folder, CAM_EXCHANGE_NAME);
    }
    ShellServices& s = shell_Services();
    const bool written = s.IgesExport(target);
    if (!written)
        LOGGER_Error(("IGES export failed: " + target.FullPath()).c_str(), kSource, __LINE__);
    // A failed start is logged but does not change the result, which tells only whether the file
    // was written.
    if (start && !s.StartProgram(settings.command, cam_Arguments(target.FullPath())))
        LOGGER_Error(("CAM hand-off: cannot start " + settings.command).c_str(), kSource, __LINE__);
    return written;
}

bool cmdline_RunIgesConversion(const AppCommandLine& commandLine) {
    const IgesConversionRequest request = cmdline_ParseIgesConversion(commandLine);
    // Options are stored before the export that reads them. Each file writes the full set, so the
    // last one decides: Units=2 in the first file and no Units in the second ends as 0. They are
    // stored even if the source or target then proves to be missing.
    for (const std::string& file : request.optionFiles)
        iges_LoadExportPrefs(file);
    if (request.source.empty() || request.target.empty()) {
        LOGGER_Error("Conversion: no source and target were given", kSource, __LINE__);
        return false;
    }
    FileSpec source;
    source.SetPath(request.source);
    // The export is given only a target and writes the open model, so the source has to be open
    // first.
    if (!shell_Services().OpenByType(source, FILETYPE_NATIVE, DOC_READ_OPEN_PATH)) {
        LOGGER_Error(("Conversion: cannot open " + request.source).c_str(), kSource, __LINE__);
        return false;
    }
    std::string folder, name;
    SplitAtLastSlash(request.target, &folder, &name);
    // With start false the file is written and no CAM program is launched.
    if (!cam_ExportIges(folder, name, false))
        return false;
    LOGGER_Info(("Conversion: wrote " + request.target).c_str(), kSource, __LINE__);
    return true;
}
