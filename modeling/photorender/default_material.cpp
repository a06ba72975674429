// The name of the default material file.
#include "modeling/photorender/default_material.h"

#include <algorithm>
#include <cstring>

#include "modeling/base/filemgr.h"
#include "modeling/base/folder.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/photorender/kelrendermaterial.h"

namespace {

// Resolves the configured default material name to a full path in two steps: the setting is read
// from the ini file, then a bare name is searched for in the materials folder. The result is
// returned whole and, when the caller gave a usable buffer, is also copied there, cut if need be.
constexpr const char* kSource = "photorender/renderutils";
constexpr std::size_t kMaxName = 255;

void LogError(const std::string& text) {
    LOGGER_Error(text.c_str(), kSource, 0);
}

}  // namespace

std::string RENU_DefaultMaterialFile(char* buffer, int32_t size) {
    if (!buffer)
        LogError("TSMFile");
    else if (size <= 0)
        LogError("Size>0");
    IniFile ini(FILE_GetFilePath(FOLDERID_ENVIRON, 7), false);
    const std::string fallback = FILE_GetFolderPathEx(RENDMAT_FOLDER, "None.tsm");
    std::string value = ini.GetText("PhotoRealRenderSettings", "DefaultTSMFile", fallback.c_str());
    std::string full;
    if (value.size() > kMaxName) {
        // A longer name would have been cut into the name of another file.
        LogError("Render.ini: the default material file name is longer than 255 characters; none is used");
    } else if (value.find_first_of("\\/") != std::string::npos) {
        full = value;
    } else if (!value.empty()) {
        kelFolder folder(RENDMAT_FOLDER, "", "", 1, 31);
        if (!folder.Find(value, full)) {
            LogError("RENU_DefaultMaterialFile: \"" + value + "\" is not in the materials folder");
            full.clear();
        }
    }
    if (buffer && size > 0) {
        // One byte is held back for the terminator: with size 8, a 12-character name is copied as
        // its first 7 characters, while the returned string keeps all 12. An empty result writes
        // just the terminator.
        const std::size_t n = std::min<std::size_t>(full.size(), static_cast<std::size_t>(size) - 1);
        std::memcpy(buffer, full.data(), n);
        buffer[n] = '\0';
    }
    return full;
}
