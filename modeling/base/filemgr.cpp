// Known files and folders: the two tables, the roots of this platform, and the
// resolution of a name into the path of the copy to use.
#include "modeling/base/filemgr.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "modeling/base/filemgr_merge.h"
#include "modeling/base/folder.h"
#include "modeling/base/istring.h"
#include "modeling/base/msglog.h"
#include "platform/filesys/tempbeside.h"

#ifndef TORVEX_BUILD_DATA_DIR
// Being relative, this default is resolved against the current folder at the moment the roots are
// first computed; ProgramDataFolder turns it into an absolute path then.
#define TORVEX_BUILD_DATA_DIR "data"
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* kSource = "filemgr";

// One row of kKnownFiles. copyToUser is what FILE_GetFilePath hands to FILE_ResolveFile, so it
// decides whether a caller gets a copy in the first candidate folder or the file where it already
// lies.
struct KnownFile {
    const char* name;  // null for a reserved id
    bool copyToUser;
};

// The position of a row is its file id, so rows must not be moved or removed; a dropped id keeps
// its place as a null row. Missing rows at the end would also have a null name and be refused like
// reserved ids.
constexpr KnownFile kKnownFiles[FILEID_LAST + 1] = {
    {"txPrefs.ini", true},
    {"txDialogs.ini", true},
    {"txFactoryPrefs.ini", false},
    {"RGB.txt", true},
    {"Keys.def", false},
    {"Materials.ini", true},
    {"DrawSize.ini", false},
    {"Render.ini", true},
    {"RenderFix.ini", false},
    {"gdt.ini", false},
    {"StdDim.ini", true},
    {"XHatch.ini", false},
    {"Shortcuts.ini", true},
    {"templates.ini", false},
    {"PenStyles.ini", true},
    {"SprutCAM.ini", true},
    {"Skin.ini", true},
    {nullptr, false},
    {"StartUP.dat", false},
    {"Strings.ini", true},
    {"adinit.dat", false},
    {"StdDimen.ini", true},
    {"SysDimen.ini", true},
    {"UserMacros.ini", true},
    {"help.ini", false},
    {"FilePaths.ini", true},
    {"Web.ini", false},
    {nullptr, false},
    {"voda.lin", true},
    {"cities.ini", false},
    {"StrSysIds.ini", false},
    {"PageSizes.ini", false},
    {"RenderPresets.ini", true},
    {"TicketSupport.ini", false},
    {"Tutorials.ini", false},
    {"MessageBox.ini", true},
};

// Where the user's copy of a "user" folder lives: settings or data.
enum class UserRoot { None, Settings, Data };

// One row of kFolders. user selects the root that can hold the user's version, and None limits the
// search to the installation.
struct KnownFolder {
    // Either empty or ending in a slash, because roots, language names and file names are joined
    // to it without adding a separator.
    const char* subPath;
    UserRoot user;
    // True only permits a language subfolder; FILE_ResolveFile uses it when the installation
    // really has the wanted file there.
    bool lang;
};

// Indexed by folder id, as the numbers beside the rows show, so the order is fixed. An empty
// subPath (5 and 28) makes the folder the root itself.
constexpr KnownFolder kFolders[FOLDERID_LAST + 1] = {
    {"Airfoil/", UserRoot::None, false},                      // 0
    {"Layouts/", UserRoot::Data, true},                       // 1
    {"Environ/", UserRoot::Settings, true},                   // 2
    {"Texture/", UserRoot::None, false},                      // 3
    {"Help/", UserRoot::None, true},                          // 4
    {"", UserRoot::None, false},                              // 5: the data root itself
    {"Backup/", UserRoot::None, false},                       // 6
    {"Example/", UserRoot::None, false},                      // 7
    {"DXF/", UserRoot::None, false},                          // 8
    {"Strings/", UserRoot::Settings, false},                  // 9
    {"PhotoRender/", UserRoot::Data, false},                  // 10
    {"PhotoRender/Materials/", UserRoot::Data, false},        // 11
    {"PhotoRender/Textures/", UserRoot::Data, false},         // 12
    {"PhotoRender/Backgrounds/", UserRoot::Data, false},      // 13
    {"PhotoRender/Foregrounds/", UserRoot::Data, false},      // 14
    {"PhotoRender/Decals/", UserRoot::Data, false},           // 15
    {"PhotoRender/Posts/", UserRoot::Data, false},            // 16
    {"IGES/", UserRoot::None, false},                         // 17
    {"Step/", UserRoot::None, false},                         // 18
    {"Dialogs/", UserRoot::None, true},                       // 19
    {"JournalDemos/", UserRoot::None, false},                 // 20
    {"ZiziVed/", UserRoot::None, false},                      // 21
    {"Granite/", UserRoot::None, false},                      // 22
    {"Web/", UserRoot::None, false},                          // 23
    {"Web/Viewpoint/", UserRoot::None, false},                // 24
    {"Web/Macromedia/", UserRoot::None, false},               // 25
    {"BOM/", UserRoot::Data, true},                           // 26
    {"Environ/Skins/", UserRoot::Settings, false},            // 27
    {"", UserRoot::None, false},                              // 28: the folder of the data folders
    {"PhotoRender/Textures/EnvMap/", UserRoot::Data, false},  // 29
    {"PhotoRender/EnvMaps/", UserRoot::Data, false},          // 30
    {"Environ/Skins/Default/", UserRoot::None, false},        // 31
    {"Environ+/", UserRoot::Settings, true},                  // 32
    {"Tutorials/", UserRoot::None, false},                    // 33
    {"PhotoRender/Textures/RT_BG/", UserRoot::Data, false},   // 34
};

bool ValidDataFolder(short id) {
    return id >= 0 && id <= FOLDERID_LAST;
}

// An empty path stays empty; adding a slash would turn "no folder" into the root of the file
// system.
std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

// An unset variable and one set to nothing both come back empty, so callers need only one test.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The line comes in as a parameter because __LINE__ has to expand where the problem is found, not
// here.
void LogError(const std::string& message, int line) {
    LOGGER_Error(message.c_str(), kSource, line);
}

// The user's home folder, never a relative path. Problems are noted in
// warnings, logged once the roots are kept (a log that finds its own folder
// through these roots must not re-enter their computation).
std::string HomeFolder(std::vector<std::string>& warnings) {
    const std::string home = Env("HOME");
    if (!home.empty() && home[0] == '/') {
        return WithSlash(home);
    }
    // getpwuid returns a pointer to storage it reuses, so the folder is copied into a string at
    // once. The leading slash is required here as it is for HOME.
    if (const passwd* pw = getpwuid(getuid());
        pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/') {
        return WithSlash(pw->pw_dir);
    }
    // The user's number in the name keeps the fallback folders of different users apart.
    const std::string fallback = "/tmp/torvex-" + std::to_string(getuid()) + "/";
    warnings.push_back("The home folder cannot be read; using " + fallback);
    return fallback;
}

// An XDG base folder followed by "torvex/". A value that is set but not an
// absolute path cannot be used (it would make the root relative to the current
// folder): it is noted and the home-based default is taken instead.
std::string XdgRoot(const char* variable, const char* homeRelative, std::vector<std::string>& warnings) {
    const std::string value = Env(variable);
    if (!value.empty() && value[0] == '/') {
        // With XDG_CONFIG_HOME set to "/home/ann/cfg" this gives "/home/ann/cfg/torvex/".
        return WithSlash(value) + _QueryProductSubPath();
    }
    // HomeFolder ends in a slash, so "/home/ann/" and ".config" give "/home/ann/.config/torvex/".
    const std::string fallback = HomeFolder(warnings) + homeRelative + "/" + _QueryProductSubPath();
    // An unset variable is the normal case and gives no warning; only a value that had to be
    // ignored does.
    if (!value.empty()) {
        warnings.push_back(std::string(variable) + " is not an absolute folder; using " + fallback);
    }
    return fallback;
}

// Joins the path to the current folder and removes "." and ".." by text alone, without following
// links: in "/work", "data/../share" becomes "/work/share/". If the current folder cannot be read,
// the path is returned as given, with its slash.
std::string Absolute(const std::string& path) {
    std::error_code ec;
    const fs::path abs = fs::absolute(path, ec);
    return WithSlash(ec ? path : abs.lexically_normal().string());
}

std::string ProgramDataFolder() {
    const std::string env = Env("TORVEX_DATA_DIR");
    // An explicit setting wins over both other places and is not tested for existence, so a
    // mistyped folder shows up later as missing files.
    if (!env.empty()) {
        return Absolute(env);
    }
    // An installed program finds its data beside its bin folder.
    std::error_code ec;
    // The link names the running program, so "/opt/tv/bin/app" leads to "/opt/tv/share/torvex".
    // When the link cannot be read, the build's data folder is used.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path shared = exe.parent_path().parent_path() / "share" / "torvex";
        if (fs::is_directory(shared, ec)) {
            return Absolute(shared.string());
        }
    }
    return Absolute(TORVEX_BUILD_DATA_DIR);
}

// The roots, computed on the first resolution and kept until the program ends.
struct Roots {
    // False until TheRoots has filled the other fields; FILE_ResetFolderRoots makes it false again
    // by assigning a fresh object.
    bool computed = false;
    std::string programData;
    std::string userData;
    std::string userSettings;
    std::string userState;
    std::string userCache;
    std::string allUsers;
    // Kept among the roots so that a reset also forgets the demo folder, which is derived from
    // programData.
    bool journalDemosKnown = false;
    std::string journalDemos;
};

// Returns the same object each time. A reset assigns into it, so a reference held across a reset
// stays valid but its strings change.
Roots& TheRoots() {
    static Roots roots;
    if (!roots.computed) {
        // Filled aside and assigned in one step, so that the shared object is complete before
        // anything below can ask for it again.
        Roots fresh;
        std::vector<std::string> warnings;
        fresh.programData = ProgramDataFolder();
        fresh.userData = XdgRoot("XDG_DATA_HOME", ".local/share", warnings);
        fresh.userSettings = XdgRoot("XDG_CONFIG_HOME", ".config", warnings);
        fresh.userState = XdgRoot("XDG_STATE_HOME", ".local/state", warnings);
        fresh.userCache = XdgRoot("XDG_CACHE_HOME", ".cache", warnings);
        const std::string allUsers = Env("TORVEX_ALLUSERS_DIR");
        // Without the override both roots are the same folder, and FILE_ResolveFile then has to
        // deal with a duplicate candidate.
        fresh.allUsers = allUsers.empty() ? fresh.programData : Absolute(allUsers);
        fresh.computed = true;
        roots = fresh;
        // Must follow the assignment: logging may call FILE_GetLogFilePath, which comes back into
        // TheRoots and then finds computed already true.
        for (const std::string& warning : warnings) {
            LogError(warning, __LINE__);
        }
    }
    return roots;
}

// The defaults let path resolution work before the program installs its own callbacks: no custom
// folder, the "Default" skin and icons, and message boxes written to the log.
FileManagerServices& Services() {
    static FileManagerServices services{
        [] { return std::string(); },
        [] { return std::string("Default"); },
        [] { return std::string("Default"); },
        [](const std::string& text, const std::string& title, int) {
            LOGGER_Error((title + ": " + text).c_str(), kSource, -1);
        },
        [] { return IString_GetCurrentLanguage(); },
    };
    return services;
}

// The current language name, when it can stand in a path.
std::string LanguageName() {
    // The name becomes a folder in a path, so one that is not fit for that is dropped; the empty
    // result makes FILE_ResolveFile go without a language folder.
    const std::string name = Services().languageName();
    return IStringTable::IsSafeLanguageName(name) ? name : std::string();
}

// A name inside a folder: Windows separators taken as '/', one leading separator
// dropped. A name that would leave its folder gives false.
bool NormaliseName(const std::string& in, std::string& out) {
    // out is changed even when the answer is false, so callers may use it only after true.
    out = in;
    for (char& c : out) {
        if (c == '\\') {
            c = '/';
        }
    }
    // Just one separator goes: "\Skins\a.ini" becomes "Skins/a.ini", while "//etc/x" still starts
    // with a slash afterwards and is refused below.
    if (!out.empty() && out[0] == '/') {
        out.erase(0, 1);
    }
    if (!out.empty() && out[0] == '/') {
        return false;
    }
    // Compares whole parts between slashes, so "a..b" passes. For "a/.." the first part is "a" (0
    // to 1), the next starts at 2, is ".." and fails the name. The last part ends at the string's
    // size, which sets start to size + 1 and stops the loop.
    std::size_t start = 0;
    while (start <= out.size()) {
        const std::size_t end = std::min(out.find('/', start), out.size());
        if (out.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

// ---- Tables ---------------------------------------------------------------------------

const char* FILE_GetIniFileName(short fileId) {
    // A reserved id passes this test and gives null too, but without a log line, so callers must
    // check the result. The text belongs to the table and must not be freed.
    if (!IS_VALID_FILEID(fileId)) {
        LogError("FILE_GetIniFileName, !IS_VALID_FILEID (FileID)", __LINE__);
        return nullptr;
    }
    return kKnownFiles[fileId].name;
}

bool FILE_IsCopyToUser(short fileId) {
    return IS_VALID_FILEID(fileId) && kKnownFiles[fileId].copyToUser;
}

std::string _QueryFolderSubPath(short folderId) {
    // After an invalid id the empty result, joined to a root by _QueryDataFolderPath, would name
    // the root itself; ids should be checked before that.
    if (!ValidDataFolder(folderId)) {
        LogError("_QueryFolderSubPath() - invalid FolderId", __LINE__);
        return std::string();
    }
    return kFolders[folderId].subPath;
}

// An id outside the table simply has no user folders and is not logged, so FILE_ResolveFile can
// ask this for the program and Windows folder ids as well.
bool _HasUserFolders(short folderId) {
    return ValidDataFolder(folderId) && kFolders[folderId].user != UserRoot::None;
}

bool _HasLanguageFolders(short folderId) {
    return ValidDataFolder(folderId) && kFolders[folderId].lang;
}

// ---- Roots ----------------------------------------------------------------------------

std::string _QueryProductSubPath() {
    return "torvex/";
}
std::string _QueryUserRoot() {
    return TheRoots().userData;
}
std::string _QueryUserSettingsRoot() {
    return TheRoots().userSettings;
}
std::string _QueryUserStateRoot() {
    return TheRoots().userState;
}
std::string _QueryUserCacheRoot() {
    return TheRoots().userCache;
}
std::string _QueryAllUsersRoot() {
    return TheRoots().allUsers;
}
std::string FILE_GetProgramDataFolder() {
    return TheRoots().programData;
}

std::string FILE_ShownPath(const std::string& path) {
    const std::string& data = TheRoots().programData;
    // The data root ends in a slash, so a neighbour such as "/opt/tv2/" does not match "/opt/tv/".
    // With that root "/opt/tv/Environ/gdt.ini" is shown as "Environ/gdt.ini". The longer-than test
    // keeps the root itself from being shown as an empty text.
    if (!data.empty() && path.size() > data.size() && path.compare(0, data.size(), data) == 0)
        return path.substr(data.size());
    return path;
}

std::string _QueryCustomRoot() {
    // A custom folder that is not an absolute path would be taken relative to
    // the current folder: it counts as none.
    const std::string custom = Services().customFolder();
    // Asked from the service on each call instead of being kept in Roots, so a changed custom
    // folder counts from the next resolution on without a reset.
    return custom.empty() || custom[0] != '/' ? std::string() : WithSlash(custom) + _QueryProductSubPath();
}

std::string _QueryUserRootFor(short folderId) {
    if (!ValidDataFolder(folderId)) {
        return std::string();
    }
    // There is no default case, which lets the compiler warn when UserRoot gains a value that is
    // not handled here. None leads to the empty string, meaning that the folder has no user
    // version.
    switch (kFolders[folderId].user) {
        case UserRoot::Settings:
            return _QueryUserSettingsRoot();
        case UserRoot::Data:
            return _QueryUserRoot();
        case UserRoot::None:
            break;
    }
    return std::string();
}

std::string _QueryDataFolderPath(const std::string& root, short folderId) {
    // root has to end in a slash already; the queried roots do, since each is built with WithSlash
    // or ends in the product subfolder.
    return root + _QueryFolderSubPath(folderId);
}

// The program folder, the folder of the data folders and the data root are one
// folder here: what the program kept beside its program file is data.
std::string _QueryAppFolderPath(short folderId) {
    const std::string& data = TheRoots().programData;
    // This id and the next are answered before the table check, which would refuse any id that has
    // no row.
    if (folderId == FOLDERID_PROGRAM) {
        return data;
    }
    if (folderId == FOLDERID_WINDOWS) {
        return data + "Windows/";
    }
    if (!ValidDataFolder(folderId)) {
        LogError("_QueryAppFolderPath() - invalid FolderId", __LINE__);
        return std::string();
    }
    return data + kFolders[folderId].subPath;
}

void FILE_ResetFolderRoots() {
    // The next query reads the environment again, for example after a test has changed HOME or
    // TORVEX_DATA_DIR. Paths handed out earlier are copies and keep their old text.
    TheRoots() = Roots();
}

FileManagerServices FILE_SetServices(const FileManagerServices& services) {
    // Copied before any change, with every callback in place, so passing the returned value back
    // in restores the former state.
    FileManagerServices previous = Services();
    FileManagerServices& current = Services();
    // An empty callback means "leave as it is", so a caller can replace one service without
    // knowing the others.
    if (services.customFolder) {
        current.customFolder = services.customFolder;
    }
    if (services.skinName) {
        current.skinName = services.skinName;
    }
    if (services.iconsName) {
        current.iconsName = services.iconsName;
    }
    if (services.messageBox) {
        current.messageBox = services.messageBox;
    }
    if (services.languageName) {
        current.languageName = services.languageName;
    }
    return previous;
}

const FileManagerServices& FILE_GetServices() {
    return Services();
}

// ---- Resolution -----------------------------------------------------------------------

std::string FILE_ResolveFile(short folderId, const std::string& rawName, bool copyToUser, bool merge) {
    // An invalid folder has no path: a bare name would be taken relative to
    // whatever the current folder happens to be.
    if (!IS_VALID_FOLDERID(folderId)) {
        LogError("IS_VALID_FOLDERID (FolderID)", __LINE__);
        return std::string();
    }
    std::string name;
    // An empty name passes, and the resolution then yields the folder itself.
    if (!NormaliseName(rawName, name)) {
        LogError("FILE_ResolveFile: the name leaves its folder: " + rawName, __LINE__);
        return std::string();
    }
    const Roots& roots = TheRoots();
    const std::string appFolder = _QueryAppFolderPath(folderId);

    const std::string language = LanguageName();
    // The installation alone decides about the language folder, and the decision holds for all
    // candidates. If "Environ/German/x.ini" is not installed but "Environ/x.ini" is, the user's
    // copy is also looked for and made without "German/".
    const bool useLanguage = !language.empty() && _HasLanguageFolders(folderId) &&
                             !FILE_FindNoCase(appFolder + language + "/" + name).empty();
    const std::string variant = useLanguage ? language + "/" : std::string();

    // Holds the search order: the front is the place for the user's copy and the back is the
    // installation. Both ends are used by position below.
    std::vector<std::string> candidates;
    std::vector<std::string> toCreate;
    auto add = [&](const std::string& folder) {
        // Roots may coincide, and a folder listed once is enough; it also means the removal of the
        // installation below has at most one entry to find.
        for (const std::string& c : candidates) {
            if (c == folder) {
                return;
            }
        }
        candidates.push_back(folder);
    };
    if (_HasUserFolders(folderId)) {
        const std::string userRoot = _QueryUserRootFor(folderId);
        const std::string customRoot = _QueryCustomRoot();
        for (const std::string& root : {userRoot, roots.allUsers, customRoot}) {
            // The custom root is empty when no custom folder is set; joined anyway, it would give
            // a path relative to the current folder.
            if (!root.empty()) {
                add(_QueryDataFolderPath(root, folderId) + variant);
            }
        }
        // Folders are made where the user may write: the user's and the custom
        // root. The installation and the all-users folder are read-only places.
        toCreate.push_back(_QueryDataFolderPath(userRoot, folderId) + variant);
        if (!customRoot.empty()) {
            toCreate.push_back(_QueryDataFolderPath(customRoot, folderId) + variant);
        }
    }
    // The installation is always the last candidate, also when an all-users
    // folder is the same folder.
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
        // With the all-users root equal to the data root, the list user, installation, custom
        // becomes user, custom, installation once it is added again below. The loop has to stop
        // after the erase, which invalidates the iterator.
        if (*it == appFolder + variant) {
            candidates.erase(it);
            break;
        }
    }
    // From here on the list has at least one entry, so front and back are valid. For a folder
    // without a user root both are the installation.
    candidates.push_back(appFolder + variant);
    // The result is not needed: if a folder could not be made, the copy into it fails below and is
    // logged.
    FILE_CreateFolders(toCreate);

    // Without copyToUser the installed file is tried first and the other folders serve only when
    // it is missing. With copyToUser the user's copy comes first and hides the installed one.
    std::string target = (copyToUser ? candidates.front() : candidates.back()) + name;
    if (const std::string existing = FILE_FindNoCase(target); !existing.empty()) {
        target = existing;
        if (copyToUser && merge) {
            // Only a copy that existed before is merged; a fresh one made below is already equal
            // to its source. The comparison keeps a file from being merged into itself when user
            // folder and installation are the same.
            const std::string installed = FILE_FindNoCase(candidates.back() + name);
            if (!installed.empty() && installed != target) {
                FILE_MergeIniSections(target, installed);
            }
        }
        return target;
    }
    // The target is known to be missing here, so the first folder in search order that has the
    // file supplies it.
    for (const std::string& folder : candidates) {
        const std::string found = FILE_FindNoCase(folder + name);
        if (found.empty()) {
            continue;
        }
        if (!copyToUser) {
            return found;
        }
        if (!FILE_CopyFile(found, target, true)) {
            // The target is returned even so, and may then not exist; the caller sees that when
            // opening it.
            LogError("Cannot copy " + found + " to " + target, __LINE__);
        }
        return target;
    }
    // Found nowhere: the answer is the path where the file would belong, not an empty string.
    // Callers must test for existence, and those that write can create the file there.
    return target;
}

std::string FILE_GetFilePath(short folderId, short fileId) {
    // The reserved ids are caught here because a std::string must not be built from their null
    // name.
    if (!IS_VALID_FILEID(fileId) || kKnownFiles[fileId].name == nullptr) {
        LogError("IS_VALID_FILEID (FileID)", __LINE__);
        return std::string();
    }
    // Merging is always requested, but it takes effect only for files whose row has copyToUser
    // set.
    return FILE_ResolveFile(folderId, kKnownFiles[fileId].name, kKnownFiles[fileId].copyToUser, true);
}

void FILE_GetFilePath(std::string& path, short folderId, short fileId) {
    // An invalid id empties path, so an earlier value does not survive a failure.
    path = FILE_GetFilePath(folderId, fileId);
}

std::string FILE_GetFolderPathEx(short folderId, const std::string& name) {
    // Nothing is copied or merged, so an installed file is preferred over a user's one of the same
    // name.
    return FILE_ResolveFile(folderId, name, false, false);
}

// ---- Special folders ------------------------------------------------------------------

std::string FILE_GetTempFolder() {
    // Only builds the path; FILE_GetTempFilePath is what creates the folder.
    return _QueryUserRoot() + "temp/";
}

std::string FILE_GetTempFilePath(const std::string& rawName) {
    std::string name;
    if (!NormaliseName(rawName, name)) {
        LogError("FILE_GetTempFilePath: the name leaves its folder: " + rawName, __LINE__);
        return std::string();
    }
    const std::string folder = FILE_GetTempFolder();
    // Makes the temp folder itself only. For a name like "a/b.txt" the caller has to create "a".
    FILE_CreateFolder(folder);
    return folder + name;
}

std::string FILE_GetLogFilePath(const std::string& rawName) {
    std::string name;
    if (!NormaliseName(rawName, name)) {
        LogError("FILE_GetLogFilePath: the name leaves its folder: " + rawName, __LINE__);
        return std::string();
    }
    const std::string folder = _QueryUserStateRoot();
    FILE_CreateFolder(folder);
    return folder + name;
}

std::string FILE_GetCacheFolder() {
    return _QueryUserCacheRoot();
}

std::string FILE_GetBackupFilePath(const std::string& rawName) {
    std::string name;
    if (!NormaliseName(rawName, name)) {
        LogError("FILE_GetBackupFilePath: the name leaves its folder: " + rawName, __LINE__);
        return std::string();
    }
    // The table gives the backup folder no user root, so FILE_ResolveFile would lead into the
    // installation. Backups are written, hence the path is built on the user's data root directly.
    const std::string folder = _QueryDataFolderPath(_QueryUserRoot(), FOLDERID_BACKUP);
    FILE_CreateFolder(folder);
    return folder + name;
}

std::string FILE_GetInstallIniPath() {
    return _QueryAllUsersRoot() + "installinit.ini";
}

std::string FILE_GetJournalDemosFolder() {
    Roots& roots = TheRoots();
    // Computed on the first call and kept until FILE_ResetFolderRoots.
    if (!roots.journalDemosKnown) {
        roots.journalDemos = _QueryAppFolderPath(FOLDERID_JOURNALDEMOS);
        roots.journalDemosKnown = true;
    }
    return roots.journalDemos;
}

// ---- File operations ------------------------------------------------------------------

bool FILE_Exists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link whose target is gone counts as missing. Folders count as
    // existing, and a path ending in a slash matches folders only.
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

std::string FILE_FindNoCase(const std::string& path) {
    if (path.empty()) {
        return std::string();
    }
    // The exact spelling wins and saves reading any folder.
    if (FILE_Exists(path)) {
        return path;
    }
    const bool trailing = path.back() == '/';
    // A relative path starts from an empty string, for which the current folder is read below.
    std::string current = path[0] == '/' ? "/" : "";
    std::size_t start = path[0] == '/' ? 1 : 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            continue;
        }
        std::string next = current + part;
        // Each level prefers the exact spelling and reads the folder only when that is missing.
        // Looking for "/opt/Data/RGB.txt" where the disk has "/opt/data/rgb.txt", both lower
        // levels are replaced by the names on disk. If several names differ only in case, the
        // first one readdir delivers is taken, in no defined order.
        if (!FILE_Exists(next)) {
            next.clear();
            DIR* dir = opendir(current.empty() ? "." : current.c_str());
            // A folder that cannot be read is treated like one without the entry.
            if (dir == nullptr) {
                return std::string();
            }
            while (const dirent* entry = readdir(dir)) {
                if (FOLDER_CompareNoCase(entry->d_name, part) == 0) {
                    next = current + entry->d_name;
                    break;
                }
            }
            closedir(dir);
            if (next.empty()) {
                return std::string();
            }
        }
        current = next + "/";
    }
    // Each level was given a slash above; the last one goes unless the caller's path had it too.
    // The size test keeps "/" from becoming empty.
    if (!trailing && !current.empty() && current.back() == '/' && current.size() > 1) {
        current.pop_back();
    }
    return current;
}

bool FILE_CreateFolder(const std::string& rawPath) {
    std::string path = rawPath;
    if (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    // Reached for an empty path and for "/" alone, where there is nothing to create.
    if (path.empty()) {
        return true;
    }
    // Walk up to the first level that exists, then create the missing ones
    // from the outermost in.
    std::vector<std::string> missing;
    std::string level = path;
    // The added slash makes the test succeed for folders only. If just "/home/ann" exists,
    // "/home/ann/.local/share" puts "share" and then ".local" on the list, which the loop below
    // walks backwards.
    while (!level.empty() && !FILE_Exists(level + "/")) {
        missing.push_back(level);
        const auto sep = level.rfind('/');
        // The outermost part of a relative path; its parent is the current folder, so the walk
        // ends.
        if (sep == std::string::npos) {
            break;
        }
        level.resize(sep);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // Another process may create the same level between the test and this call, so an existing
        // one is no failure. The process's umask narrows the 0777.
        if (mkdir(it->c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

bool FILE_CreateFolders(const std::vector<std::string>& paths) {
    bool ok = true;
    for (const std::string& path : paths) {
        if (!FILE_Exists(path)) {
            // The call stands before "&& ok" so that later folders are still created after one has
            // failed.
            ok = FILE_CreateFolder(path) && ok;
        }
    }
    return ok;
}

bool FILE_CopyFile(const std::string& from, const std::string& to, bool overwrite) {
    if (!overwrite && FILE_Exists(to)) {
        return false;
    }
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    struct stat st {};
    // Folders and devices are refused; only regular files are copied.
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(in);
        return false;
    }
    TempBeside temp(to);
    // Each return before Commit leaves the new contents uncommitted, so Commit is reached only
    // after a complete copy.
    if (!temp.IsOpen()) {
        close(in);
        return false;
    }
    const int out = temp.Fd();
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        // A signal interrupted the read before it delivered data; the same read is repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // Zero is the end of the file, a negative value a read error.
            ok = got == 0;
            break;
        }
        // write may take less than it is offered: of 65536 bytes it may accept 40000, and the next
        // round offers the remaining 25536 starting at buffer + 40000.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                ok = false;
                break;
            }
            done += put;
        }
        if (!ok) {
            break;
        }
    }
    close(in);
    // The copy is the user's: writable by its owner whatever the source was.
    ok = fchmod(out, (st.st_mode & 0777) | S_IWUSR) == 0 && ok;
    // overwrite is passed on because a file can appear at the target after the test at the top.
    return ok && temp.Commit(overwrite);
}

bool FILE_RenameFile(const std::string& from, const std::string& to) {
    return FILE_RenameNoReplace(from, to);
}

bool FILE_DeleteFolderTree(const std::string& path) {
    // Refused outright, so that a path that failed to resolve is not reported as deleted.
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    fs::remove_all(path, ec);
    // A tree that was not there in the first place counts as success, since remove_all reports no
    // error for it. Links inside the tree are removed without touching what they point to.
    return !ec && !FILE_Exists(path);
}
