// Existence, read-only state, copy, rename, delete and time stamps of files
// and folders.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "modeling/base/filemgr.h"
#include "modeling/base/filespecs.h"
#include "modeling/base/fio.h"
#include "modeling/base/msglog.h"
#include "modeling/filedialogs/winfutls.h"
#include "modeling/windows/winevents.h"

namespace fs = std::filesystem;

namespace {

// Looks up, copies, renames, deletes and dates files and folders for the file dialogs. Lookups go
// through stat or FileSpec, changes through the FILE_ helpers, and a path text is first put to
// UsablePath. Deletion has the strictest path: win_DeleteFolder turns away links and non-folders,
// then InsideOwnFolders compares canonical paths before the tree goes. Failures come back as
// false. No state is kept between calls.
constexpr char kSource[] = "filedialogs/winfutls";

// PATH_MAX counts the terminating zero, so with a limit of 4096 the longest usable path has 4095
// characters.
bool UsablePath(const char* path) {
    return path != nullptr && *path != '\0' && std::strlen(path) < PATH_MAX;
}

// The path as it really is (links and ".." resolved), ending with '/'; empty
// when it does not exist.
std::string Canonical(const std::string& path) {
    // With an error code a missing path is reported here; the other form of fs::canonical would
    // throw.
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec) {
        return std::string();
    }
    std::string text = real.string();
    // The closing '/' lets InsideOwnFolders compare whole folder names: "/tmp/app/" is no prefix
    // of "/tmp/application/". The root already ends with one.
    if (text.back() != '/') {
        text += '/';
    }
    return text;
}

// Whether the program may delete this folder: strictly inside one of its own
// per-user folders. Both sides are compared as they really are, so neither a
// ".." nor a link leads out of them.
bool InsideOwnFolders(const std::string& real) {
    // Without HOME this is empty. An empty real path, from a folder that could not be resolved,
    // never gets past the size test below either.
    const std::string home = Canonical(std::getenv("HOME") != nullptr ? std::getenv("HOME") : "");
    if (real == "/" || real == home) {
        return false;
    }
    for (const std::string& root : {_QueryUserRoot(), _QueryUserSettingsRoot(), FILE_GetTempFolder()}) {
        const std::string own = Canonical(root);
        // The size test rules out the root folder itself: with own "/tmp/app/", "/tmp/app/x/"
        // passes and "/tmp/app/" does not. A root that resolves to "/" or to the home folder is
        // skipped, since it would open everything below it to deletion.
        if (!own.empty() && own != "/" && own != home && real.size() > own.size() &&
            real.compare(0, own.size(), own) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool win_FileExists(const char* path, bool* readOnly) {
    return UsablePath(path) && FileSpec_Exists(FileSpec(path), readOnly);
}

// For a folder the outputs are filled in although the answer is false. stat follows links, so a
// link is described by its target. A read-only file ".cfg" gives 0x01 | 0x02 = 0x03.
bool win_GetFileState(const char* path, int32_t* attributes, bool* readOnly) {
    struct stat st {};
    if (!UsablePath(path) || stat(path, &st) != 0) {
        if (attributes != nullptr) {
            *attributes = -1;
        }
        if (readOnly != nullptr) {
            *readOnly = true;
        }
        return false;
    }
    int32_t bits = 0;
    if (S_ISDIR(st.st_mode)) {
        bits |= WIN_ATTRIBUTE_DIRECTORY;
    } else if (!S_ISREG(st.st_mode)) {
        bits |= WIN_ATTRIBUTE_SYSTEM;
    }
    if ((st.st_mode & S_IWUSR) == 0) {
        bits |= WIN_ATTRIBUTE_READONLY;
    }
    const char* slash = std::strrchr(path, '/');
    if ((slash != nullptr ? slash[1] : path[0]) == '.') {
        bits |= WIN_ATTRIBUTE_HIDDEN;
    }
    if (attributes != nullptr) {
        *attributes = bits != 0 ? bits : WIN_ATTRIBUTE_NORMAL;
    }
    if (readOnly != nullptr) {
        *readOnly = (bits & WIN_ATTRIBUTE_READONLY) != 0;
    }
    return S_ISREG(st.st_mode);
}

bool win_IsReadOnlyInFolder(const std::string& folder, const std::string& name) {
    FileSpec spec;
    spec.SetFolderAndName(folder, name);
    bool readOnly = false;
    // An empty name would leave only the folder to test, so it answers false at once.
    return !spec.name.empty() && FileSpec_Exists(spec, &readOnly) && readOnly;
}

bool win_SetReadOnly(const char* path, bool readOnly) {
    return UsablePath(path) && FileSpec_SetReadOnly(FileSpec(path), readOnly);
}

bool win_FolderExists(const char* path) {
    struct stat st {};
    return UsablePath(path) && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool win_CreateFolder(const char* path, bool mustBeNew) {
    if (!UsablePath(path)) {
        return false;
    }
    // The process's umask still takes bits away from 0777.
    if (mkdir(path, 0777) == 0) {
        return true;
    }
    // errno is read first, because the stat in win_FolderExists may overwrite it. EEXIST is also
    // reported for a plain file of that name, which that second test tells apart.
    return errno == EEXIST && !mustBeNew && win_FolderExists(path);
}

bool win_DeleteFolder(const std::string& folder) {
    std::string path = folder;
    // With a trailing '/' lstat would look through a link at its target; without it the link
    // itself is seen and refused. The size test keeps "/" from becoming empty.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    struct stat st {};
    if (!UsablePath(path.c_str()) || lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return false;
    }
    if (!InsideOwnFolders(Canonical(path))) {
        LOGGER_Warning(
            ("Refused to delete the folder " + folder + ": it is not one of the program's own").c_str(),
            kSource, __LINE__);
        return false;
    }
    return FILE_DeleteFolderTree(path);
}

bool win_CopyFile(const std::string& source, const std::string& target, bool clearReadOnly) {
    bool sourceReadOnly = false;
    if (!win_FileExists(source.c_str(), &sourceReadOnly) || !FILE_CopyFile(source, target, true) ||
        !win_FileExists(target.c_str())) {
        return false;
    }
    // The copy is made writable; it takes the source's read-only state back
    // unless the caller wants a writable copy.
    if (sourceReadOnly && !clearReadOnly) {
        win_SetReadOnly(target.c_str(), true);
    }
    return true;
}

bool win_RenameFile(const char* oldPath, const char* newPath) {
    if (!UsablePath(oldPath) || !UsablePath(newPath)) {
        return false;
    }
    if (FILE_RenameFile(oldPath, newPath)) {
        return true;
    }
    // The beep belongs to a rename that was tried; an unusable path has returned before it.
    win_Beep();
    return false;
}

// Appends to the text and leaves it alone on failure. The time is read from the open stream, so a
// rename meanwhile does not matter.
bool win_FormatFileTime(FILE* file, std::string* text) {
    struct stat st {};
    std::tm local{};
    if (file == nullptr || text == nullptr || fstat(fileno(file), &st) != 0 ||
        localtime_r(&st.st_mtime, &local) == nullptr) {
        return false;
    }
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0: 124 and 2 come out as "202403".
    std::snprintf(stamp, sizeof stamp, "%d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    text->append(stamp);
    return true;
}

bool win_GetFileTimeStamp(const char* path, std::string* text) {
    if (!UsablePath(path)) {
        return false;
    }
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    const bool ok = win_FormatFileTime(file, text);
    std::fclose(file);
    return ok;
}

bool win_OpenSpecStream(FileSpec* spec) {
    if (spec == nullptr) {
        return false;
    }
    win_ApplyCursor(0);
    // The result is stored even when it is null, so after a failure the FileSpec holds no stream.
    spec->stream = FIO_Open(FIO_MODE_BINARY_DOC, FIO_OP_READ, spec->FullPath().c_str());
    return spec->stream != nullptr;
}

// The path plays no part; either output pointer may be null.
bool win_ResolveVolume(const char*, short* volume, int* directory) {
    if (volume != nullptr) {
        *volume = 0;
    }
    if (directory != nullptr) {
        *directory = 0;
    }
    return true;
}
