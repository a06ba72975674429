// Where the string table and the language-file builder find their files. They
// all live in the strings folder of the known-files-and-folders layer (folder
// 9, "Strings/"): the user's copy of it holds the language files built at
// start-up and the user's "Strings.ini"; the installation's holds the shipped
// settings, language and master files. File names are matched exactly first and
// then without regard to case, since the names come from a case-insensitive world.
#pragma once

#include <string>
#include <vector>

// The strings folders, ending with '/': the user's (language files built at
// start-up, the user's "Strings.ini") and the installation's (shipped files).
std::string istr_UserStringsFolder();
std::string istr_ProgramStringsFolder();
// The platform sub-folder of this build.
inline constexpr char kIstrPlatformFolder[] = "win";

// The user's "Strings.ini"; made from the installation's copy when the user has
// none, and topped up with the keys a newer installation added.
std::string istr_StringsIniPath();
// The installation's "StrSysIds.ini".
std::string istr_StrSysIdsPath();
// The paths a language's file may have, in the folder search order (the user's
// copy first, the installation's last).
std::vector<std::string> istr_LanguageFileCandidates(const std::string& language);
// Whether "debugstrings.txt" stands in the data root folder (texts then show their ids).
bool istr_DebugStrings();
// The names of the language files (".lng") of every "win" folder, sorted.
std::vector<std::string> istr_ListLanguageFiles();
// The path of the builder's report "StringErrors.log", in the user's temp folder.
std::string istr_BuildLogPath();

bool istr_FileExists(const std::string& path);
// The path of name in folder (ending with '/'): the exact name when it exists,
// else an entry whose name matches ignoring case, else folder + name.
std::string istr_FindInFolder(const std::string& folder, const std::string& name);
