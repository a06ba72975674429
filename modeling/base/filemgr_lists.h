// Folder lists of application folders. The files of one application folder may
// lie in several places (the user's, the all-users, the custom folder and the
// installation, and their language variants); this builds the list of
// directories to merge for a folder id, a sub-folder and a pattern, and makes the
// merged list over them. While a large dialog builds many controls over the same
// folders, equal requests can share one list through a cache.
#pragma once

#include <memory>
#include <string>
#include <vector>

class _kelIFolder;
class kelFolder;

// Source bits of a folder list.
inline constexpr short FOLDER_SOURCE_USER = 1;
inline constexpr short FOLDER_SOURCE_ALLUSERS = 2;
inline constexpr short FOLDER_SOURCE_CUSTOM = 4;
inline constexpr short FOLDER_SOURCE_INSTALL = 8;
inline constexpr short FOLDER_SOURCE_ALL = 15;

// The merged list for a folder, a sub-folder ("win/" or "", Windows '\' taken as
// '/') and a pattern; option goes to the list unchanged. With caching on, equal
// requests (folder, sub-folder and pattern, compared exactly) share one list,
// sorted ascending.
std::shared_ptr<_kelIFolder> FILE_GetFolderList(short folderId, const std::string& subFolder,
                                                const std::string& pattern, short option, short sources);

// The directories a request merges, in search order (for tests and pickers).
std::vector<std::string> FILE_GetFolderListDirectories(short folderId, const std::string& subFolder,
                                                       short sources);

// Sets the caching switch (off at start) and gives its previous value.
bool FILE_SetFolderListCaching(bool on);
// Empties the cache; lists still held by a kelFolder stay valid for it.
void FILE_ClearFolderListCache();

// Copies every entry of the list from into the folder of the list to; without
// overwrite, names that to already has are skipped. Adds 1 to count for each file
// copied. After a failed copy it shows the error message and stops: 1; else 0.
int FILE_CopyFolderFiles(const kelFolder& from, const kelFolder& to, bool overwrite, int& count);
