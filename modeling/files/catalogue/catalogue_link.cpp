// The link to the parts catalogue (see catalogue_link.h).
#include "modeling/files/catalogue/catalogue_link.h"

#include <cstdio>
#include <memory>
#include <new>

#include "modeling/base/iniutils.h"
#include "modeling/files/catalogue/catalogue_library.h"
#include "modeling/shell/shell_services.h"

namespace {

// The one library object of the program, empty until cadis_InitFrom fills it. At exit its
// destructor closes the library but does not log out, so cadis_Shutdown has to run before that.
std::unique_ptr<CInterJetLibrary>& Library() {
    static std::unique_ptr<CInterJetLibrary> library;
    return library;
}

}  // namespace

std::string cadis_Folder(const std::string& settingsFile) {
    if (settingsFile.empty())
        return {};
    IniFile ini(settingsFile, false);
    std::string folder = ini.GetText(CADIS_SETTINGS_SECTION, CADIS_SETTINGS_ENTRY, "");
    // "/srv/shared//" gives "/srv/shared/CAdis". An entry made only of separators ends up empty
    // and counts as none.
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder.empty() ? std::string() : folder + "/CAdis";
}

int cadis_InitFrom(const std::string& folder, const std::string& programName) {
    if (folder.empty())
        return 0;
    // Probe: without the plug-in file no catalogue is installed.
    FILE* probe = std::fopen((folder + "/" + CInterJetLibrary::FileName(false)).c_str(), "rb");
    if (probe == nullptr)
        return 0;
    std::fclose(probe);
    if (!Library()) {
        Library().reset(new (std::nothrow) CInterJetLibrary);
        if (!Library())
            return 0;
    }
    // Load comes first because LoginCad answers 0 without a library. After a refused login the
    // library is still loaded, so cadis_Shutdown also calls its logout before dropping it.
    if (!Library()->Load(folder, false) || Library()->LoginCad(programName.c_str()) == 0) {
        cadis_Shutdown();
        return 0;
    }
    // These results are ignored: once the login is accepted the link stands, even if a setting is
    // not taken.
    Library()->Set2dFileType(2);
    Library()->ReadConfiguration();
    Library()->SetOptions();
    return 1;
}

int cadis_Init(const std::string& programName) {
    return cadis_InitFrom(cadis_Folder(shell_Services().DialogSettingsFile()), programName);
}

void cadis_Shutdown() {
    if (!Library())
        return;
    // The logout runs while the library's code is still mapped; reset closes it.
    if (Library()->IsLoaded())
        Library()->LogoutCad();
    Library().reset();
}

CInterJetLibrary* cadis_Library() {
    return Library().get();
}
