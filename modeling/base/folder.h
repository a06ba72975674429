// Folder file lists. A kelFolder is the list of the files of one kind in an
// application folder, or in a directory: names made from one directory
// (_kelSingleFolder) or merged from several directories searched in order
// (_kelMultiFolder, where a name in an earlier directory hides the same name,
// compared without regard to case, in later ones). Lists can be sorted, an entry
// found by name, and every entry's full path taken.
//
// A kelFolder made for a folder id gets its list from the folder tables
// (FILE_GetFolderList), which decide which directories are searched and may share
// one list among several kelFolders; the list lives as long as its last holder.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Compares two names with the letters a to z taken as A to Z, then byte by byte
// (unsigned): negative, zero or positive.
int FOLDER_CompareNoCase(const std::string& a, const std::string& b);

// Appends to names the files of directory whose names match "*" followed by the
// pattern (letter case ignored), leaving out folders and hidden files; names come
// in case-insensitive name order. With includeSubfolders, every sub-folder (not
// hidden, not a link) is listed first, depth first, its path in front of each
// name ("Sub/Name.ext"). Answers true when any file was listed, also when all of
// them lie in sub-folders.
bool FILE_ListFolderFiles(const std::string& directory, const std::string& pattern,
                          std::vector<std::string>& names, bool includeSubfolders);

// The abstract file list. Results are 16-bit flags (non-zero for true).
class _kelIFolder {
  public:
    virtual ~_kelIFolder() = default;
    // Sets the name pattern (an ending such as ".ext"; empty for every file). A
    // pattern that differs only in letter case is not taken.
    virtual short SetPattern(const std::string& pattern, short refreshNow) = 0;
    // Reads the directory or directories again when needed (force 0) or always;
    // answers whether any file was found.
    virtual short Refresh(short force) = 0;
    // Sorts the entries by name, letter case ignored.
    virtual void Sort(short ascending) = 0;
    virtual short GetFullPath(int index, std::string& path) const = 0;
    virtual short GetName(int index, std::string& name) const = 0;
    virtual int GetCount() const = 0;
    // The list's directory (the first one of a merged list), ending with '/'.
    virtual short GetPath(std::string& path) const = 0;
    virtual short IsSortedAscending() const = 0;
    virtual short IsSortedDescending() const = 0;
    // The stored name of an entry, or null when the index is out of range.
    virtual const std::string* NameAt(int index) const = 0;
};

// The list of one directory.
class _kelSingleFolder : public _kelIFolder {
  public:
    _kelSingleFolder(const std::string& path, const std::string& pattern, short refreshNow,
                     bool includeSubfolders);

    // Takes the directory (a '/' is added when it lacks one); an empty path is
    // reported and kept, and then lists nothing.
    short SetPath(const std::string& path, short refreshNow);

    short SetPattern(const std::string& pattern, short refreshNow) override;
    short Refresh(short force) override;
    void Sort(short ascending) override;
    short GetFullPath(int index, std::string& path) const override;
    short GetName(int index, std::string& name) const override;
    int GetCount() const override { return static_cast<int>(entries_.size()); }
    short GetPath(std::string& path) const override;
    short IsSortedAscending() const override { return sortedAscending_; }
    short IsSortedDescending() const override { return sortedDescending_; }
    const std::string* NameAt(int index) const override;

    const std::vector<std::string>& Entries() const { return entries_; }

  private:
    std::string path_;
    std::vector<std::string> entries_;
    std::string pattern_;
    short needsRefresh_ = 1;
    short sortedAscending_ = 0;
    short sortedDescending_ = 0;
    bool includeSubfolders_ = false;
};

// A list merged from several directories, the first one of highest priority.
class _kelMultiFolder : public _kelIFolder {
  public:
    // Lists every directory and merges at once; option is accepted and not used.
    _kelMultiFolder(const std::vector<std::string>& paths, const std::string& pattern, short option);

    // An entry of this name exists (letter case ignored).
    bool HasName(const std::string& name) const;

    short SetPattern(const std::string& pattern, short refreshNow) override;
    short Refresh(short force) override;
    void Sort(short ascending) override;
    short GetFullPath(int index, std::string& path) const override;
    short GetName(int index, std::string& name) const override;
    int GetCount() const override { return static_cast<int>(entries_.size()); }
    short GetPath(std::string& path) const override;
    short IsSortedAscending() const override { return sortedAscending_; }
    short IsSortedDescending() const override { return sortedDescending_; }
    const std::string* NameAt(int index) const override;

  private:
    struct FolderEntry {
        std::string name;
        std::size_t folder;  // index into folders_ of the directory holding the file
    };
    std::vector<_kelSingleFolder> folders_;
    std::vector<FolderEntry> entries_;
    short needsRefresh_ = 1;
    short sortedAscending_ = 0;
    short sortedDescending_ = 0;
};

// The facade every caller uses.
class kelFolder : public _kelIFolder {
  public:
    // The files of an application folder's sub-folder ("" for the folder itself)
    // matching the pattern, from the sources given by the bits 1 (user), 2 (all
    // users), 4 (custom folder) and 8 (installation).
    kelFolder(short folderId, const std::string& subFolder, const std::string& pattern, short option = 0,
              short sources = 15);
    // The files of one directory, listed at once.
    kelFolder(const std::string& directory, const std::string& pattern, bool includeSubfolders);
    // A facade over a list made elsewhere.
    explicit kelFolder(std::shared_ptr<_kelIFolder> list);

    short SetPattern(const std::string& pattern, short refreshNow) override;
    short Refresh(short force) override;
    void Sort(short ascending) override;
    short GetFullPath(int index, std::string& path) const override;
    short GetName(int index, std::string& name) const override;
    int GetCount() const override;
    short GetPath(std::string& path) const override;
    short IsSortedAscending() const override;
    short IsSortedDescending() const override;
    const std::string* NameAt(int index) const override;

    // The entry's name, sharing the entry's storage (valid until the list
    // changes), or null when the index is out of range.
    const char* GetNameCStr(int index) const;
    // Finds an entry by name: exactly, or with letter case ignored, or with the
    // extension left off either side ("Alpha" finds "Alpha.ext", "Alpha.ext"
    // finds "Alpha"). Gives its full path; false (path unchanged) when none.
    bool Find(const std::string& name, std::string& fullPath) const;
    // The list's directory followed by the name, whether or not such an entry
    // exists (for a merged list, where a new file goes); gives GetPath's result.
    short GetEntryPath(const std::string& name, std::string& path) const;

    const std::shared_ptr<_kelIFolder>& List() const { return list_; }

  private:
    std::shared_ptr<_kelIFolder> list_;
};
