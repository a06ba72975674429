// The window layer's file and folder utilities: where the program, its
// Windows data folder, the temporary folder and the per-user and all-users
// data folders are; whether a file or folder exists; copying, renaming and
// deleting; the read-only state; a file's time stamp as text; the folder
// picker; the user's language code; and the start of the outside Parasolid
// converter.
//
// On this platform the folders are the known folders' roots
// (modeling/base/filemgr.h): the program folder is the program data folder,
// the Windows folder its "Windows/" sub-folder. "Read-only" is the owner's
// write permission. Paths use '/' and folder paths end with '/'. Paths longer
// than the system's limit (PATH_MAX) are refused where a test says "path".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

class FileSpec;

// ---- Folders ----------------------------------------------------------------------------

// The program folder, ending with '/'. With a buffer of more than one byte the
// text is copied into it (cut to size - 1, always terminated) and the buffer is
// returned; otherwise the module's own copy, valid until the next call.
const char* win_GetAppFolder(char* buffer = nullptr, std::size_t size = 0);
// The program file's name, "torvex".
const char* win_GetProgramFileName();
// The Windows data folder ("<program data>/Windows/"); buffer rules as above.
const char* win_GetWindowsFolder(char* buffer = nullptr, std::size_t size = 0);
std::string win_GetWindowsFolderPath();
// The program file's full path; "Unknown" when it cannot be read.
std::string win_GetModulePath();
// The user's temporary folder, made when missing; empty when it cannot be made.
std::string win_GetTempFolder();
// The same into a buffer; false (buffer untouched) when it does not fit or fails.
bool win_GetTempFolderPath(char* buffer, std::size_t size);
// The program's per-user and all-users data folders.
std::string win_GetUserAppDataFolder();
std::string win_GetCommonAppDataFolder();
// The custom data folder of the folder search order: always empty.
std::string win_GetCustomDataFolder();

// The user's two-letter language code from the system locale (LC_ALL, then
// LC_MESSAGES, then LANG).
std::string win_GetLanguageCode();
// The code for a locale name such as "de_DE.UTF-8": "de", "en", "fr", "it",
// "pt", "ru" or "sv" for those languages (the C locale counts as English);
// for any other language the first two letters of its English name ("Sp" for
// Spanish); empty for a name that names no language.
std::string win_LanguageCodeFor(const std::string& localeName);

// ---- Files and folders ------------------------------------------------------------------

// Attribute bits that win_GetFileState hands out.
inline constexpr int32_t WIN_ATTRIBUTE_READONLY = 0x01;
inline constexpr int32_t WIN_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr int32_t WIN_ATTRIBUTE_SYSTEM = 0x04;  // not a plain file or folder (device, pipe, socket)
inline constexpr int32_t WIN_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr int32_t WIN_ATTRIBUTE_NORMAL = 0x80;  // none of the others

// True when the path names an existing plain file (not a folder, not a device,
// pipe or socket); *readOnly (when given) receives its read-only state.
bool win_FileExists(const char* path, bool* readOnly = nullptr);
// The test of win_FileExists, with the path's attributes and read-only state
// handed out; for a missing path the attributes are -1 and readOnly is true.
bool win_GetFileState(const char* path, int32_t* attributes, bool* readOnly);
// True only when folder plus name is an existing read-only file.
bool win_IsReadOnlyInFolder(const std::string& folder, const std::string& name);
// Sets or clears the read-only state of an existing file; true only when it
// changed (false for a missing file or a state that already matched).
bool win_SetReadOnly(const char* path, bool readOnly);
// True when the path is an existing folder. Looks only; the current folder
// of the process is never changed.
bool win_FolderExists(const char* path);
// Makes one folder. Without mustBeNew an existing folder counts as success.
bool win_CreateFolder(const char* path, bool mustBeNew);
// Deletes a folder with everything in it, its path with or without a trailing
// '/'. Refused (false, nothing deleted): an empty path, a link, the root, the
// home folder, and any folder not strictly inside the program's per-user
// data, per-user settings or temporary folder. True when it is gone.
bool win_DeleteFolder(const std::string& folder);
// Copies a file over any existing target; true only when the target then
// exists as a file. The copy keeps the source's read-only state unless
// clearReadOnly is set.
bool win_CopyFile(const std::string& source, const std::string& target, bool clearReadOnly);
// Renames a file (never over an existing one); beeps on failure.
bool win_RenameFile(const char* oldPath, const char* newPath);
// Appends the file's last change as "%d%02d%02d%02d%02d%02d" (year, month,
// day, hour, minute, second) in local time, by the system's rules for that
// date. False for a missing or unreadable file.
bool win_GetFileTimeStamp(const char* path, std::string* text);
// The same for an open file.
bool win_FormatFileTime(FILE* file, std::string* text);
// Opens the FileSpec's file as a native binary document for reading (header
// read) and keeps the stream in the FileSpec; false when it does not open.
bool win_OpenSpecStream(FileSpec* spec);
// Both numbers 0; true.
bool win_ResolveVolume(const char* path, short* volume, int* directory);

// The folder picker over the owner window: the chosen folder ending with '/',
// empty when cancelled. The file-dialog helper shows it as it shows the open
// and save dialogs, so the program's windows go on being served meanwhile and
// a scripted answer answers it too.
std::string win_BrowseForFolder(HWND owner);
// True when the window's class name equals the text.
bool win_HasClassName(HWND window, const char* className);

// ---- The Parasolid converter ------------------------------------------------------------

// The converter's arguments: the file path, the version chosen by the index
// (0 to 9: 70, 71, 80, 90, 91, 100, 101, 110, 111, 120; any other: 110) and
// "1" or "0" for the direction flag.
std::vector<std::string> win_ZiziVedArguments(const std::string& path, int versionIndex, bool flag);
// Starts the converter configured in the preferences ("txPrefs.ini",
// [ExternalPrograms] "ZiziVedCommand": a command line without shell syntax)
// with those arguments, in the converter's own folder. Without a configured
// command it says so and answers false; true when the converter started.
bool win_StartZiziVed(const std::string& path, int versionIndex, bool flag);
