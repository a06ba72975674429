// File and folder look-ups of the string table and its builder, expressed in
// the known-files-and-folders layer's folders and known files.
#include "modeling/base/istring_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "modeling/base/filemgr.h"
#include "modeling/base/filemgr_lists.h"
#include "modeling/base/folder.h"
#include "modeling/base/istring.h"

namespace fs = std::filesystem;

namespace {

// Turns the string table's needs into concrete paths, leaving the folder roots to the file layer.
// PlatformFolders sets one search order, which both a language's candidate paths and the list of
// language files follow, so the two agree on where a file may lie. Filesystem errors met here
// count as absence, and no state is kept between calls.
constexpr char kBuildLogName[] = "StringErrors.log";
constexpr char kDebugMarkerName[] = "debugstrings.txt";

void ListFolder(const std::string& folder, std::vector<std::string>* names) {
    std::error_code ec;
    // A folder that cannot be opened sets ec and adds nothing; an error while stepping ends the
    // walk but keeps the names already gathered.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        // The type query has its own error code, so an unreadable entry is skipped without ending
        // the loop, which tests ec.
        if (!it->is_regular_file(typeEc))
            continue;
        std::string name = it->path().filename().string();
        // For a name under four characters size() - 4 would wrap round and substr would throw, so
        // the extension is left empty.
        std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
        if (FOLDER_CompareNoCase(ext, ".lng") != 0)
            continue;
        // A file present in several folders is listed once. The match is exact, so names differing
        // only in case both stay.
        if (std::find(names->begin(), names->end(), name) == names->end())
            names->push_back(name);
    }
}

// The platform sub-folder of the built language files, then of every copy of
// the strings folder, in search order.
std::vector<std::string> PlatformFolders() {
    std::vector<std::string> folders{istr_BuiltStringsFolder() + kIstrPlatformFolder + "/"};
    for (std::string& folder : FILE_GetFolderListDirectories(
             FOLDERID_STRINGS, std::string(kIstrPlatformFolder) + "/", FOLDER_SOURCE_ALL))
        folders.push_back(std::move(folder));
    return folders;
}

}  // namespace

std::string istr_UserStringsFolder() {
    return _QueryDataFolderPath(_QueryUserRootFor(FOLDERID_STRINGS), FOLDERID_STRINGS);
}
std::string istr_ProgramStringsFolder() {
    return _QueryAppFolderPath(FOLDERID_STRINGS);
}
std::string istr_BuiltStringsFolder() {
    return FILE_GetCacheFolder() + _QueryFolderSubPath(FOLDERID_STRINGS);
}

bool istr_FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::string istr_FindInFolder(const std::string& folder, const std::string& name) {
    const std::string exact = folder + name;
    if (istr_FileExists(exact))
        return exact;
    const std::string found = FILE_FindNoCase(exact);
    return istr_FileExists(found) ? found : exact;
}

std::string istr_StringsIniPath() {
    return FILE_GetFilePath(FOLDERID_STRINGS, FILEID_STRINGS);
}

std::string istr_StrSysIdsPath() {
    return FILE_GetFilePath(FOLDERID_STRINGS, FILEID_STRSYSIDS);
}

std::vector<std::string> istr_LanguageFileCandidates(const std::string& language) {
    const std::string name = IStringTable::MakeLanguageFileName(language);
    std::vector<std::string> paths;
    // Each folder gives one path whether or not the file exists, so callers must still test or try
    // them in turn.
    for (const std::string& folder : PlatformFolders())
        paths.push_back(istr_FindInFolder(folder, name));
    return paths;
}

bool istr_DebugStrings() {
    return istr_FileExists(FILE_GetFolderPathEx(FOLDERID_DATAROOT, kDebugMarkerName));
}

std::vector<std::string> istr_ListLanguageFiles() {
    std::vector<std::string> names;
    for (const std::string& folder : PlatformFolders())
        ListFolder(folder, &names);
    std::sort(names.begin(), names.end());
    return names;
}

std::string istr_BuildLogPath() {
    return FILE_GetLogFilePath(kBuildLogName);
}
