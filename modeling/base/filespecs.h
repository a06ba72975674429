// FileSpec: the record by which the program names a file everywhere (open and
// save, the native reader, import filters and export writers, pictures, render
// libraries). It keeps a file's folder and name apart and carries the open stream
// of a native read and two flags of the document commands. It is a plain value,
// copied freely and owning nothing.
//
// Folder and name are held whole, however long: a path is never cut, so a long
// path can never turn into the name of a different file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class FileSpec {
  public:
    FileSpec() = default;
    // Same as SetFromPath on a fresh record; a null path leaves the reset record.
    explicit FileSpec(const char* fullPath);

    // Resets every field, then splits the path at its last '/': the part up to and
    // including it is the folder, the rest the name. A path without '/' is all
    // name. A null path leaves the reset record.
    void SetFromPath(const char* fullPath);
    void SetPath(const std::string& fullPath) { SetFromPath(fullPath.c_str()); }

    // Resets, then takes the folder and the name, adding a '/' to a non-empty
    // folder that lacks one. A name holding a '/' leaves the reset record.
    void SetFolderAndName(const std::string& folder, const std::string& name);

    FileSpec& Assign(const FileSpec& other) { return *this = other; }
    FileSpec& CopyFrom(const FileSpec& other) { return *this = other; }

    // The folder followed by the name.
    std::string FullPath() const { return folder + name; }
    // The full path written into the buffer when it is shorter than size, else
    // nothing and null. Without a buffer (or size below 2) the text is kept in a
    // program-wide string, valid until the next such call, and returned.
    const char* GetFullPath(char* buffer = nullptr, std::size_t size = 0) const;

    // The folder copied into the buffer (cut to size - 1 and terminated) and the
    // buffer returned; without a buffer the record's own text.
    const char* GetFolder(char* buffer = nullptr, std::size_t size = 0) const;
    // The name, in the same way; an empty name yields the default document name
    // (the text of string 605, ".", and the native extension "tx").
    const char* GetName(char* buffer = nullptr, std::size_t size = 0) const;

    // Sets volume and directory to 0: the folder is used as a path here.
    bool ResolveFolder();

    std::string name;    // file name without folder
    std::string folder;  // ends with '/' when not empty
    std::string extra;   // a text copied with the record, not used here
    short volume = -255;
    int directory = -255;
    short reserved = 0;
    FILE* stream = nullptr;    // the open stream while a native document is read
    short openedReadOnly = 0;  // the user agreed to open a read-only file
    short untitled = 1;        // the record names no saved file yet

  private:
    void Reset() { *this = FileSpec(); }
};

// The default document name shown for a record without a name. The text of
// string 605 comes from the string table when one is installed.
std::string FileSpec_DefaultDocumentName();

// The folder followed by the name.
std::string FileSpec_ToFullPath(const FileSpec& spec);
// The same into a caller's buffer, as FileSpec::GetFullPath: written when it fits
// (shorter than size), else nothing and null; without a buffer the shared text.
const char* FileSpec_FormatFullPath(const FileSpec& spec, char* buffer, std::size_t size);

// True when the full path names an existing file that is not a folder; reports
// whether it is read-only (the user may not write it) through readOnly when given.
bool FileSpec_Exists(const FileSpec& spec, bool* readOnly = nullptr);

// True only when the file exists, its read-only state differed from the flag and
// was changed; false when it is missing, already in that state, or the change
// failed. Callers that only want the state must not take false as an error.
bool FileSpec_SetReadOnly(const FileSpec& spec, bool readOnly);
