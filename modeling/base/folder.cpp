// Folder file lists: the directory lister, the single-directory and merged
// lists, and the kelFolder facade with its lookup by name.
#include "modeling/base/folder.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "modeling/base/filemgr_lists.h"
#include "modeling/base/msglog.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSource = "folder_c";

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Folded(const std::string& s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), Upper);
    return out;
}

bool Hidden(const std::string& name) {
    return name.empty() || name[0] == '.';
}

// The text before the last '.'; the whole text when it has none.
std::string WithoutExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void ListInto(const fs::path& dir, const std::string& prefix, const std::string& glob,
              std::vector<std::string>& names, bool includeSubfolders) {
    std::error_code ec;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (Hidden(name)) {
            continue;
        }
        // The entry's own type comes with the listing on most file systems:
        // only a link (or an entry of unknown type) is looked up, so a large
        // folder is listed without a status call per file.
        std::error_code sec;
        const bool link = it->is_symlink(sec);
        if (sec) {
            continue;
        }
        if (!link && it->is_directory(sec)) {
            folders.push_back(name);
            continue;
        }
        // A link is listed when it leads to a file; links to folders are not
        // followed, so a link loop cannot make the listing endless.
        if (!sec && it->is_regular_file(sec) && !sec &&
            fnmatch(glob.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
            files.push_back(name);
        }
    }
    auto byName = [](const std::string& a, const std::string& b) { return FOLDER_CompareNoCase(a, b) < 0; };
    if (includeSubfolders) {
        std::sort(folders.begin(), folders.end(), byName);
        for (const std::string& sub : folders) {
            ListInto(dir / sub, prefix + sub + "/", glob, names, true);
        }
    }
    std::sort(files.begin(), files.end(), byName);
    for (const std::string& name : files) {
        names.push_back(prefix + name);
    }
}

// The selection sort both lists use: ascending takes the last of the smallest
// names at each step, descending the first of the largest.
template <typename Entry, typename NameOf>
void SelectionSort(std::vector<Entry>& entries, short ascending, NameOf nameOf) {
    if (entries.size() < 2) {
        return;
    }
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        std::size_t m = i;
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            const int cmp = FOLDER_CompareNoCase(nameOf(entries[j]), nameOf(entries[m]));
            if (ascending ? cmp <= 0 : cmp > 0) {
                m = j;
            }
        }
        std::swap(entries[i], entries[m]);
    }
}

std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

}  // namespace

int FOLDER_CompareNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(Upper(a[i]));
        const auto cb = static_cast<unsigned char>(Upper(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool FILE_ListFolderFiles(const std::string& directory, const std::string& pattern,
                          std::vector<std::string>& names, bool includeSubfolders) {
    if (directory.empty()) {
        return false;
    }
    const std::size_t before = names.size();
    ListInto(fs::path(directory), std::string(), "*" + pattern, names, includeSubfolders);
    return names.size() > before;
}

// ---- _kelSingleFolder ---------------------------------------------------------------

_kelSingleFolder::_kelSingleFolder(const std::string& path, const std::string& pattern, short refreshNow,
                                   bool includeSubfolders)
    : includeSubfolders_(includeSubfolders) {
    SetPath(path, 0);
    SetPattern(pattern, refreshNow);
}

short _kelSingleFolder::SetPath(const std::string& path, short refreshNow) {
    if (path.empty()) {
        LOGGER_Error("Path.length()>0", kSource, 122);
    }
    path_ = WithSlash(path);
    needsRefresh_ = 1;
    return refreshNow ? Refresh(0) : 1;
}

short _kelSingleFolder::SetPattern(const std::string& pattern, short refreshNow) {
    if (FOLDER_CompareNoCase(pattern, pattern_) != 0) {
        pattern_ = pattern;
        needsRefresh_ = 1;
    }
    return refreshNow ? Refresh(0) : 1;
}

short _kelSingleFolder::Refresh(short force) {
    if (!force && !needsRefresh_) {
        return 1;
    }
    entries_.clear();
    // Files of sub-folders count even when the directory holds none of its own.
    const bool found = FILE_ListFolderFiles(path_, pattern_, entries_, includeSubfolders_);
    needsRefresh_ = found ? 0 : 1;
    return found ? 1 : 0;
}

void _kelSingleFolder::Sort(short ascending) {
    sortedAscending_ = ascending;
    sortedDescending_ = ascending ? 0 : 1;
    SelectionSort(entries_, ascending, [](const std::string& e) -> const std::string& { return e; });
}

short _kelSingleFolder::GetFullPath(int index, std::string& path) const {
    std::string name;
    if (GetName(index, name)) {
        path = path_ + name;
        return 1;
    }
    path.clear();
    return 0;
}

short _kelSingleFolder::GetName(int index, std::string& name) const {
    const std::string* stored = NameAt(index);
    name = stored ? *stored : std::string();
    return stored ? 1 : 0;
}

short _kelSingleFolder::GetPath(std::string& path) const {
    path = path_;
    return path_.empty() ? 0 : 1;
}

const std::string* _kelSingleFolder::NameAt(int index) const {
    return index >= 0 && index < GetCount() ? &entries_[static_cast<std::size_t>(index)] : nullptr;
}

// ---- _kelMultiFolder ----------------------------------------------------------------

_kelMultiFolder::_kelMultiFolder(const std::vector<std::string>& paths, const std::string& pattern,
                                 short /*option*/) {
    folders_.reserve(paths.size());
    for (const std::string& path : paths) {
        folders_.emplace_back(path, pattern, 1, false);
    }
    Refresh(0);
}

bool _kelMultiFolder::HasName(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const FolderEntry& e) { return FOLDER_CompareNoCase(e.name, name) == 0; });
}

short _kelMultiFolder::SetPattern(const std::string& pattern, short refreshNow) {
    needsRefresh_ = 1;
    for (auto& folder : folders_) {
        folder.SetPattern(pattern, 0);
    }
    return refreshNow ? Refresh(0) : 1;
}

short _kelMultiFolder::Refresh(short force) {
    if (!force && !needsRefresh_) {
        return 1;
    }
    entries_.clear();
    short result = 0;
    std::unordered_set<std::string> seen;  // folded names already merged
    for (std::size_t f = 0; f < folders_.size(); ++f) {
        // Every folder is listed, also after one has found files.
        result = static_cast<short>(folders_[f].Refresh(force) | result);
        for (const std::string& name : folders_[f].Entries()) {
            if (seen.insert(Folded(name)).second) {
                entries_.push_back({name, f});
            }
        }
    }
    needsRefresh_ = result ? 0 : 1;
    return result;
}

void _kelMultiFolder::Sort(short ascending) {
    sortedAscending_ = ascending;
    sortedDescending_ = ascending ? 0 : 1;
    SelectionSort(entries_, ascending, [](const FolderEntry& e) -> const std::string& { return e.name; });
}

short _kelMultiFolder::GetFullPath(int index, std::string& path) const {
    if (index < 0) {
        LOGGER_Error("Ndx>=0", kSource, 380);
    }
    if (index >= 0 && index < GetCount()) {
        const FolderEntry& e = entries_[static_cast<std::size_t>(index)];
        std::string dir;
        folders_[e.folder].GetPath(dir);
        path = dir + e.name;
        return 1;
    }
    path.clear();
    return 0;
}

short _kelMultiFolder::GetName(int index, std::string& name) const {
    const std::string* stored = NameAt(index);
    name = stored ? *stored : std::string();
    return stored ? 1 : 0;
}

short _kelMultiFolder::GetPath(std::string& path) const {
    path.clear();
    if (folders_.empty()) {
        return 0;
    }
    folders_.front().GetPath(path);
    return 1;
}

const std::string* _kelMultiFolder::NameAt(int index) const {
    return index >= 0 && index < GetCount() ? &entries_[static_cast<std::size_t>(index)].name : nullptr;
}

// ---- kelFolder ------------------------------------------------------------------------

kelFolder::kelFolder(short folderId, const std::string& subFolder, const std::string& pattern, short option,
                     short sources)
    : list_(FILE_GetFolderList(folderId, subFolder, pattern, option, sources)) {}

kelFolder::kelFolder(const std::string& directory, const std::string& pattern, bool includeSubfolders)
    : list_(std::make_shared<_kelSingleFolder>(directory, pattern, 1, includeSubfolders)) {}

kelFolder::kelFolder(std::shared_ptr<_kelIFolder> list) : list_(std::move(list)) {}

short kelFolder::SetPattern(const std::string& pattern, short refreshNow) {
    return list_ ? list_->SetPattern(pattern, refreshNow) : 0;
}
short kelFolder::Refresh(short force) {
    return list_ ? list_->Refresh(force) : 0;
}
void kelFolder::Sort(short ascending) {
    if (list_) {
        list_->Sort(ascending);
    }
}
short kelFolder::GetFullPath(int index, std::string& path) const {
    if (list_) {
        return list_->GetFullPath(index, path);
    }
    path.clear();
    return 0;
}
short kelFolder::GetName(int index, std::string& name) const {
    if (list_) {
        return list_->GetName(index, name);
    }
    name.clear();
    return 0;
}
int kelFolder::GetCount() const {
    return list_ ? list_->GetCount() : 0;
}
short kelFolder::GetPath(std::string& path) const {
    if (list_) {
        return list_->GetPath(path);
    }
    path.clear();
    return 0;
}
short kelFolder::IsSortedAscending() const {
    return list_ ? list_->IsSortedAscending() : 0;
}
short kelFolder::IsSortedDescending() const {
    return list_ ? list_->IsSortedDescending() : 0;
}
const std::string* kelFolder::NameAt(int index) const {
    return list_ ? list_->NameAt(index) : nullptr;
}

const char* kelFolder::GetNameCStr(int index) const {
    const std::string* name = NameAt(index);
    return name ? name->c_str() : nullptr;
}

bool kelFolder::Find(const std::string& name, std::string& fullPath) const {
    const int count = GetCount();
    const bool ascending = IsSortedAscending() != 0;
    if (ascending || IsSortedDescending()) {
        // A binary search in the list's own (case-ignoring) order, then an exact
        // match among the names equal to it without regard to case.
        int lo = 0;
        int hi = count;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            const int cmp = FOLDER_CompareNoCase(*NameAt(mid), name);
            if (ascending ? cmp < 0 : cmp > 0) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        for (int i = lo; i < count && FOLDER_CompareNoCase(*NameAt(i), name) == 0; ++i) {
            if (*NameAt(i) == name) {
                return GetFullPath(i, fullPath) != 0;
            }
        }
    }
    const std::string bare = WithoutExtension(name);
    for (int i = 0; i < count; ++i) {
        const std::string& entry = *NameAt(i);
        if (FOLDER_CompareNoCase(entry, name) == 0 || FOLDER_CompareNoCase(entry, bare) == 0 ||
            FOLDER_CompareNoCase(WithoutExtension(entry), name) == 0) {
            return GetFullPath(i, fullPath) != 0;
        }
    }
    return false;
}

short kelFolder::GetEntryPath(const std::string& name, std::string& path) const {
    const short result = GetPath(path);
    path += name;
    return result;
}
