// FileSpec: splitting and joining folder and name, and the two file-state
// queries on the named file.
#include "modeling/base/filespecs.h"

#include "modeling/base/istring.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

const char* CopyOut(const std::string& text, char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return text.c_str();
    }
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return buffer;
}

}  // namespace

FileSpec::FileSpec(const char* fullPath) {
    SetFromPath(fullPath);
}

void FileSpec::SetFromPath(const char* fullPath) {
    Reset();
    if (fullPath == nullptr) {
        return;
    }
    const std::string path(fullPath);
    const auto sep = path.rfind('/');
    if (sep == std::string::npos) {
        name = path;
    } else {
        folder = path.substr(0, sep + 1);
        name = path.substr(sep + 1);
    }
    ResolveFolder();
}

void FileSpec::SetFolderAndName(const std::string& newFolder, const std::string& newName) {
    Reset();
    if (newName.find('/') != std::string::npos) {
        return;
    }
    folder = newFolder;
    if (!folder.empty() && folder.back() != '/') {
        folder.push_back('/');
    }
    name = newName;
    ResolveFolder();
}

const char* FileSpec::GetFullPath(char* buffer, std::size_t size) const {
    const std::string full = FullPath();
    if (buffer == nullptr || size < 2) {
        static std::string shared;
        shared = full;
        return shared.c_str();
    }
    if (full.size() >= size) {
        return nullptr;
    }
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    return buffer;
}

const char* FileSpec::GetFolder(char* buffer, std::size_t size) const {
    return CopyOut(folder, buffer, size);
}

const char* FileSpec::GetName(char* buffer, std::size_t size) const {
    if (name.empty()) {
        static std::string defaultName;
        defaultName = FileSpec_DefaultDocumentName();
        return CopyOut(defaultName, buffer, size);
    }
    return CopyOut(name, buffer, size);
}

bool FileSpec::ResolveFolder() {
    volume = 0;
    directory = 0;
    return true;
}

std::string FileSpec_ToFullPath(const FileSpec& spec) {
    return spec.FullPath();
}

const char* FileSpec_FormatFullPath(const FileSpec& spec, char* buffer, std::size_t size) {
    return spec.GetFullPath(buffer, size);
}

bool FileSpec_Exists(const FileSpec& spec, bool* readOnly) {
    struct stat st {};
    const std::string full = spec.FullPath();
    if (full.empty() || stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    if (readOnly != nullptr) {
        *readOnly = (st.st_mode & S_IWUSR) == 0;
    }
    return true;
}

bool FileSpec_SetReadOnly(const FileSpec& spec, bool readOnly) {
    struct stat st {};
    const std::string full = spec.FullPath();
    if (full.empty() || stat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return false;
    }
    const bool isReadOnly = (st.st_mode & S_IWUSR) == 0;
    if (isReadOnly == readOnly) {
        return false;
    }
    // Read-only takes every write permission away, as the Windows attribute
    // does; clearing it gives the owner write permission back.
    const mode_t mode = readOnly ? (st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
    return chmod(full.c_str(), mode & 07777) == 0;
}

std::string FileSpec_DefaultDocumentName() {
    constexpr uint32_t kUntitled = 605;
    const char* text = IString_GetString(kUntitled);
    std::string name = text != nullptr && *text != '\0' ? text : "Untitled";
    IString_ReleaseString(kUntitled);
    return name + ".tx";
}
