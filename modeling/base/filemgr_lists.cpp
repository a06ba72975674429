// Folder lists of application folders: the directories of a request, the
// optional cache of shared lists, and the copy of one list's files into another.
#include "modeling/base/filemgr_lists.h"

#include <map>
#include <tuple>
#include <vector>

#include "modeling/base/filemgr.h"
#include "modeling/base/folder.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"

namespace {

struct FolderListKey {
    short folderId;
    std::string subFolder;
    std::string pattern;
    bool operator<(const FolderListKey& o) const {
        return std::tie(folderId, subFolder, pattern) < std::tie(o.folderId, o.subFolder, o.pattern);
    }
};

struct FolderListCache {
    bool on = false;
    std::map<FolderListKey, std::shared_ptr<_kelIFolder>> lists;
};

FolderListCache& Cache() {
    static FolderListCache cache;
    return cache;
}

std::string Slashes(std::string text) {
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    return text;
}

std::string Language() {
    const std::string name = FILE_GetServices().languageName();
    return IStringTable::IsSafeLanguageName(name) ? name : std::string();
}

std::string Text(uint32_t id) {
    return IString_Text(id);
}

}  // namespace

std::vector<std::string> FILE_GetFolderListDirectories(short folderId, const std::string& rawSubFolder,
                                                       short sources) {
    std::string subFolder = Slashes(rawSubFolder);
    // A sub-folder must stay inside its folder.
    if (subFolder.find("..") != std::string::npos || (!subFolder.empty() && subFolder[0] == '/')) {
        subFolder.clear();
    }
    if (!subFolder.empty() && subFolder.back() != '/') {
        subFolder.push_back('/');
    }
    const std::string installed = _QueryAppFolderPath(folderId) + subFolder;
    const std::string language = _HasLanguageFolders(folderId) ? Language() : std::string();

    std::vector<std::string> dirs;
    auto add = [&dirs](const std::string& dir) {
        for (const std::string& d : dirs) {
            if (d == dir) {
                return;
            }
        }
        dirs.push_back(dir);
    };
    if (_HasUserFolders(folderId)) {
        const std::string roots[] = {_QueryUserRootFor(folderId), _QueryAllUsersRoot(), _QueryCustomRoot()};
        const short bits[] = {FOLDER_SOURCE_USER, FOLDER_SOURCE_ALLUSERS, FOLDER_SOURCE_CUSTOM};
        for (int i = 0; i < 3; ++i) {
            if ((sources & bits[i]) == 0 || roots[i].empty()) {
                continue;
            }
            const std::string data = _QueryDataFolderPath(roots[i], folderId);
            // For the roots the language precedes the sub-folder.
            if (!language.empty()) {
                add(data + language + "/" + subFolder);
            }
            add(data + subFolder);
        }
    }
    // An invalid folder (logged) has no installation path to list.
    if ((sources & FOLDER_SOURCE_INSTALL) && IS_VALID_FOLDERID(folderId)) {
        // For the installation the language follows the sub-folder.
        if (!language.empty()) {
            add(installed + language + "/");
        }
        add(installed);
    }
    return dirs;
}

std::shared_ptr<_kelIFolder> FILE_GetFolderList(short folderId, const std::string& subFolder,
                                                const std::string& pattern, short option, short sources) {
    FolderListCache& cache = Cache();
    const FolderListKey key{folderId, subFolder, pattern};
    if (cache.on) {
        if (auto it = cache.lists.find(key); it != cache.lists.end() && it->second) {
            return it->second;
        }
    }
    const std::vector<std::string> dirs = FILE_GetFolderListDirectories(folderId, subFolder, sources);
    // Directories are made where the user may write; the installation and the
    // all-users folder are read-only places.
    std::vector<std::string> writable;
    const std::string userRoot = _QueryUserRootFor(folderId);
    const std::string customRoot = _QueryCustomRoot();
    for (const std::string& dir : dirs) {
        if ((!userRoot.empty() && dir.compare(0, userRoot.size(), userRoot) == 0) ||
            (!customRoot.empty() && dir.compare(0, customRoot.size(), customRoot) == 0)) {
            writable.push_back(dir);
        }
    }
    FILE_CreateFolders(writable);
    auto list = std::make_shared<_kelMultiFolder>(dirs, pattern, option);
    if (cache.on) {
        list->Sort(1);
        cache.lists[key] = list;
    }
    return list;
}

bool FILE_SetFolderListCaching(bool on) {
    const bool previous = Cache().on;
    Cache().on = on;
    return previous;
}

void FILE_ClearFolderListCache() {
    Cache().lists.clear();
}

int FILE_CopyFolderFiles(const kelFolder& from, const kelFolder& to, bool overwrite, int& count) {
    for (int i = 0; i < from.GetCount(); ++i) {
        std::string source;
        std::string name;
        from.GetFullPath(i, source);
        from.GetName(i, name);
        // An entry names one file of the folder: a name that would lead out
        // of the destination folder is not copied.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
            const std::string text =
                "A listed file \"" + name + "\" is not a plain file name; it is not copied";
            LOGGER_Warning(text.c_str(), "filemgr_lists.cpp", __LINE__);
            continue;
        }
        std::string existing;
        if (!overwrite && to.Find(name, existing)) {
            continue;
        }
        std::string target;
        to.GetEntryPath(name, target);
        if (!FILE_CopyFile(source, target, true)) {
            FILE_GetServices().messageBox(Text(5577) + "\n" + Text(5576), "Error", 1);
            return 1;
        }
        ++count;
    }
    return 0;
}
