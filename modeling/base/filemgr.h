// Known files and folders. Every settings file, data file, language file, log
// and template the program opens is found here: a table of known files (FileID
// 0..35) and a table of folders (FolderID -2..34), turned into one full path.
//
// A file may exist in up to four places, searched in this order: the user's own
// folder, the folder shared by all users, a custom folder chosen in the
// preferences, and the installation; a "lang" folder may hold a variant in a
// sub-folder named after the current language. A settings file the user may
// change is copied into the user's folder on first use and later topped up with
// the sections and keys that a newer installation added, never overwriting the
// user's values.
//
// On this platform the roots are:
//   installation  the program data folder: $TORVEX_DATA_DIR, else
//                 <program>/../share/torvex, else the build tree's data/ folder;
//   user          $XDG_CONFIG_HOME/torvex for the settings folders (Environ,
//                 Strings, skins) and $XDG_DATA_HOME/torvex for the others, the
//                 temp and the backup folder; $XDG_STATE_HOME/torvex for the
//                 logs and $XDG_CACHE_HOME/torvex for files the program makes
//                 again when they are gone, such as the compiled language files
//                 (home-based defaults when unset);
//   all users     $TORVEX_ALLUSERS_DIR, else the program data folder;
//   custom        the preferences' custom folder followed by "torvex/".
// Paths use '/', folder paths end with '/', and Windows-style sub-paths in names
// ("win\") are taken with '/'. A name that does not exist as spelled is also
// looked up without regard to letter case.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Known files (a few by name; the table holds them all).
inline constexpr short FILEID_PREFS = 0;        // "txPrefs.ini"
inline constexpr short FILEID_DIALOGS = 1;      // "txDialogs.ini"
inline constexpr short FILEID_STARTUP = 18;     // "StartUP.dat"
inline constexpr short FILEID_STRINGS = 19;     // "Strings.ini"
inline constexpr short FILEID_USERMACROS = 23;  // "UserMacros.ini"
inline constexpr short FILEID_FILEPATHS = 25;   // "FilePaths.ini"
inline constexpr short FILEID_STRSYSIDS = 30;   // "StrSysIds.ini"
inline constexpr short FILEID_MESSAGEBOX = 35;  // "MessageBox.ini"
inline constexpr short FILEID_LAST = 35;

// Folders (a few by name).
inline constexpr short FOLDERID_WINDOWS = -2;
inline constexpr short FOLDERID_PROGRAM = -1;
inline constexpr short FOLDERID_ENVIRON = 2;
inline constexpr short FOLDERID_HELP = 4;
inline constexpr short FOLDERID_DATAROOT = 5;
inline constexpr short FOLDERID_BACKUP = 6;
inline constexpr short FOLDERID_STRINGS = 9;
inline constexpr short FOLDERID_JOURNALDEMOS = 20;
inline constexpr short FOLDERID_SKINS = 27;
inline constexpr short FOLDERID_LAST = 34;

inline bool IS_VALID_FILEID(int id) {
    return id >= 0 && id <= FILEID_LAST;
}
inline bool IS_VALID_FOLDERID(int id) {
    return id >= -2 && id <= FOLDERID_LAST;
}

// The bare file name of a known file; null for an invalid id (logged) and for
// the reserved ids 17 and 27.
const char* FILE_GetIniFileName(short fileId);
// Whether a known file is one of the user's writable settings files.
bool FILE_IsCopyToUser(short fileId);

// The full path of a known file: FILE_ResolveFile with the file's name, its
// copy-to-user flag and merging on. An invalid file id is logged and gives "".
std::string FILE_GetFilePath(short folderId, short fileId);
void FILE_GetFilePath(std::string& path, short folderId, short fileId);

// The full path of any name in a folder, without copying or merging. The name may
// begin with a sub-folder ("win/English.lng"); a sub-folder alone ("win/") gives
// that folder's path ending with '/'.
std::string FILE_GetFolderPathEx(short folderId, const std::string& name);

// Resolves a name in a folder (see the file comment); always yields a path,
// existing or not, except for an invalid folder id or a name that climbs out of
// its folder ("..", an absolute path), which are logged and give "".
std::string FILE_ResolveFile(short folderId, const std::string& name, bool copyToUser, bool merge);

// The installation's path of a folder; "" for an invalid id (logged).
std::string _QueryAppFolderPath(short folderId);
// The sub-path of a data folder 0..34 ("Environ/"); "" otherwise (logged).
std::string _QueryFolderSubPath(short folderId);
// Folders that also exist in the user, all-users and custom roots.
bool _HasUserFolders(short folderId);
// Folders that can hold a variant in a sub-folder named after the language.
bool _HasLanguageFolders(short folderId);

// The roots, each ending with '/' ("" for no custom folder).
std::string _QueryProductSubPath();
std::string _QueryUserRoot();          // per-user data
std::string _QueryUserSettingsRoot();  // per-user settings
std::string _QueryUserStateRoot();     // per-user state: the logs
std::string _QueryUserCacheRoot();     // per-user cache
std::string _QueryAllUsersRoot();
std::string _QueryCustomRoot();
// The root of the user's copy of a "user" folder: settings or data.
std::string _QueryUserRootFor(short folderId);
// A data folder under a root: the root followed by the folder's sub-path.
std::string _QueryDataFolderPath(const std::string& root, short folderId);
// The program data folder (the installation's data root), ending with '/'.
std::string FILE_GetProgramDataFolder();
// A path as the logs show it: a file of the program data folder by its path
// inside that folder ("Strings/win/..."), so that no log names the folder the
// program was built or installed in; any other path as it is.
std::string FILE_ShownPath(const std::string& path);

// The user's temp folder (user root + "temp/"), and a name in it (the folder is
// created when missing).
std::string FILE_GetTempFolder();
std::string FILE_GetTempFilePath(const std::string& name);
// A log file in the user's state folder (created when missing).
std::string FILE_GetLogFilePath(const std::string& name);
// The user's cache folder, ending with '/' (not created here).
std::string FILE_GetCacheFolder();
// A name in the user's backup folder (created when missing).
std::string FILE_GetBackupFilePath(const std::string& name);
// The installation marker read by the first-run language choice.
std::string FILE_GetInstallIniPath();
// The installation's journal demos folder, computed on the first call and kept.
std::string FILE_GetJournalDemosFolder();

// Creates a folder and every missing parent; true when every creation succeeded
// (a level made meanwhile by someone else counts as success).
bool FILE_CreateFolder(const std::string& path);
// Creates each folder of the list that does not exist; true when all exist after.
bool FILE_CreateFolders(const std::vector<std::string>& paths);

// Whether a file or folder exists, exactly as spelled.
bool FILE_Exists(const std::string& path);
// The path as it exists on disk: as spelled when it exists, else each missing
// component matched without regard to letter case. "" when there is no match.
std::string FILE_FindNoCase(const std::string& path);

// Copies a file, the copy writable by its owner. The copy is written beside the
// target under a temporary name and renamed over it, so a failed copy never
// leaves a partial target. Without overwrite an existing target is kept (false).
bool FILE_CopyFile(const std::string& from, const std::string& to, bool overwrite);
// Renames a file or folder. A rename that would replace an existing file is
// refused (false), as the Windows file system refuses it.
bool FILE_RenameFile(const std::string& from, const std::string& to);
// Deletes a folder with everything in it; true when it is gone (also when it
// was not there).
bool FILE_DeleteFolderTree(const std::string& path);

// Services that later modules install; the defaults give no custom folder, the
// "Default" skin and icon set, and log the message box text.
struct FileManagerServices {
    // The custom folder when the preferences' "CustomIsChecked" is set, else "".
    std::function<std::string()> customFolder;
    // The Skins group's "SkinName" and "IconsName".
    std::function<std::string()> skinName;
    std::function<std::string()> iconsName;
    // Shows a message box (text, title, button code).
    std::function<void(const std::string&, const std::string&, int)> messageBox;
    // The current language name; by default the string table's.
    std::function<std::string()> languageName;
};
// Installs the services (empty members keep their defaults) and returns the
// previous set.
FileManagerServices FILE_SetServices(const FileManagerServices& services);
const FileManagerServices& FILE_GetServices();

// Forgets the roots kept since the first resolution, so that the next one reads
// the environment again (tests; a real run keeps them until it ends).
void FILE_ResetFolderRoots();
