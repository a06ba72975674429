// Where the string table and the language-file builder find their files. The
// settings and master files live in the strings folder of the
// known-files-and-folders layer (folder 9, "Strings/"): the user's copy of it
// holds the user's "Strings.ini" (and may hold a master file of the user's own);
// the installation's holds the shipped settings, language and master files. The
// language files built at start-up go into "Strings/" of the user's cache
// folder, since the program makes them again when they are gone. File names are
// matched exactly first and then without regard to case, since the names come
// from a case-insensitive world.
#pragma once

#include <string>
#include <vector>

// The strings folders, ending with '/': the user's (the user's "Strings.ini"),
// the installation's (shipped files) and the cache's (language files built at
// start-up).
std::string istr_UserStringsFolder();
std::string istr_ProgramStringsFolder();
std::string istr_BuiltStringsFolder();
// The platform sub-folder of this build.
inline constexpr char kIstrPlatformFolder[] = "win";

// The user's "Strings.ini"; made from the installation's copy when the user has
// none, and topped up with the keys a newer installation added.
std::string istr_StringsIniPath();
// The installation's "StrSysIds.ini".
std::string istr_StrSysIdsPath();
// The paths a language's file may have, in the search order: the built one in
// the cache first, then the folder search order (the user's copy first, the
// installation's last).
std::vector<std::string> istr_LanguageFileCandidates(const std::string& language);
// Whether "debugstrings.txt" stands in the data root folder (texts then show their ids).
bool istr_DebugStrings();
// The names of the language files (".lng") of every "win" folder (the cache's
// included), sorted.
std::vector<std::string> istr_ListLanguageFiles();
// The path of the builder's report "StringErrors.log", in the user's log folder.
std::string istr_BuildLogPath();

bool istr_FileExists(const std::string& path);
// The path of name in folder (ending with '/'): the exact name when it exists,
// else an entry whose name matches ignoring case, else folder + name.
std::string istr_FindInFolder(const std::string& folder, const std::string& name);
