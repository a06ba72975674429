// The render library of one folder (see render_library.h).
#include "modeling/photorender/render_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "modeling/base/filemgr_lists.h"
#include "modeling/base/folder.h"
#include "modeling/base/msglog.h"

namespace {

// Turns the files of one folder into an owned, sorted list of items and a sorted list of their
// categories. Load takes each path through NewSpec, then sorts out damaged files, duplicates and
// items without a category before it stores the rest. Duplicate tests and lookups ignore case,
// while both lists are sorted in byte order. The item list holds the owning pointers, so pointers
// handed out by FindSpec and GetAt stay good until the item is deleted. RemoveSpec hands an item
// back to the caller, while RemoveAll deletes them.
bool EqualNoCase(const char* a, const char* b) {
    return a && b && FOLDER_CompareNoCase(a, b) == 0;
}

// Category and name with the letters a to z taken as A to Z, as the
// duplicate test compares them.
std::string FoldedKey(const kelRenderSpec& item) {
    std::string key = item.GetCategory();
    // The zero keeps the two texts apart: "AB" with "C" and "A" with "BC" would otherwise give the
    // same key. Neither text can hold a zero itself.
    key += '\0';
    key += item.GetName();
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

bool InOrder(const kelFolder& folder) {
    for (int i = 1; i < folder.GetCount(); ++i) {
        // Equal neighbours count as in order, and so does a list of fewer than two names.
        if (FOLDER_CompareNoCase(*folder.NameAt(i - 1), *folder.NameAt(i)) > 0)
            return false;
    }
    return true;
}

const char* Give(const std::string& text, char* buffer, std::size_t length) {
    if (!buffer || length == 0)
        return text.c_str();
    std::snprintf(buffer, length, "%s", text.c_str());
    return buffer;
}

}  // namespace

kelRenderSpecDB::kelRenderSpecDB(int16_t folderId, const char* libraryName, uint32_t kindsMask, int loadNow)
    : libraryName_(libraryName ? std::string(libraryName).substr(0, 31) : std::string()),
      folderId_(folderId),
      kindsMask_(kindsMask) {
    // During construction the virtual NewSpec resolves to this class's version. A derived library
    // that needs its own items has to pass 0 and call Load once it is built.
    if (loadNow)
        Load(0, folderId);
}

kelRenderSpecDB::~kelRenderSpecDB() {
    RemoveAll();
}

kelRenderSpec* kelRenderSpecDB::NewSpec(const char* path) {
    return new kelRenderSpec(-1, path, nullptr);
}

int kelRenderSpecDB::Load(int clearFirst, int16_t) {
    if (clearFirst)
        RemoveAll();
    // The folder is the one given to the constructor; the second parameter is not used.
    kelFolder folder(folderId_, "", "", 1, 31);
    // The folder's own sort is quadratic: a list already in order (as one
    // directory's listing comes) is not sorted again.
    if (!InOrder(folder))
        folder.Sort(1);
    // Every item looks for its picture in the same "tsi" folder: one listing
    // serves the whole scan.
    const bool caching = FILE_SetFolderListCaching(true);
    // One sort after the scan; duplicates are found by their folded names.
    std::unordered_set<std::string> seen;
    // Items already held count too, so a second Load without clearing skips valid files whose
    // category and name are present.
    for (const auto& item : items_)
        seen.insert(FoldedKey(*item));
    int result = 0;
    std::string path;
    for (int i = 0; folder.GetFullPath(i, path); ++i) {
        // The raw pointer goes into a unique_ptr at once, so an item dropped by a later continue
        // is deleted.
        std::unique_ptr<kelRenderSpec> item(NewSpec(path.c_str()));
        if (!item) {
            LOGGER_Error("new kelRenderSpec failed", __FILE__, __LINE__);
            continue;
        }
        if (!item->IsValid()) {
            // Listed all the same, marked, so that the user sees it and is
            // told what is wrong on use.
            LOGGER_Error("Invalid TSM file", __FILE__, __LINE__);
            LOGGER_Error(path.c_str(), __FILE__, __LINE__);
            item->MarkDamaged(path.c_str());
            // Damaged items skip the duplicate test and add no category, but they do count towards
            // a result of 1.
            items_.push_back(std::move(item));
            result = 1;
            continue;
        }
        const std::string key = FoldedKey(*item);
        if (seen.count(key)) {
            char text[160];
            // The longest text fits: 28 characters before the name, up to 31 + 1 + 63 for the name
            // and one bracket make 124, below the 160 of the array.
            std::snprintf(text, sizeof text, "Skipped Duplicate Material (%s)", item->GetDisplayName());
            LOGGER_Warning(path.c_str(), __FILE__, __LINE__);
            LOGGER_Warning(text, __FILE__, __LINE__);
            continue;
        }
        // A named item with category "<None>" is dropped. One with "<None>" for both is kept, but
        // adds no category.
        if (item->IsCategoryNone() && !item->IsNameNone())
            continue;
        if (!item->IsCategoryNone())
            AddCategory(item->GetCategory());
        seen.insert(key);
        items_.push_back(std::move(item));
        result = 1;
    }
    // The listing is cleared along with the switch, so files written after the scan are not missed
    // through an old list.
    if (!caching) {
        FILE_SetFolderListCaching(false);
        FILE_ClearFolderListCache();
    }
    Sort();
    return result;
}

// Byte order puts capitals first: "Zinc" comes before "brass". The stable sort keeps items with
// equal texts in the order they had.
void kelRenderSpecDB::Sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
        const int byCategory = std::strcmp(a->GetCategory(), b->GetCategory());
        if (byCategory != 0)
            return byCategory < 0;
        char name[kelRenderSpec::kNameLength + 1];
        return std::strcmp(a->GetName(name, sizeof name), b->GetName()) < 0;
    });
}

// The item must come from new, as the library will delete it. No duplicate test is made and no
// category is added; FindDuplicate and AddCategory are separate calls.
int kelRenderSpecDB::AddSpec(kelRenderSpec* item) {
    if (!item)
        return 0;
    items_.emplace_back(item);
    Sort();
    return 1;
}

int kelRenderSpecDB::RemoveSpec(kelRenderSpec* item) {
    auto at = std::find_if(items_.begin(), items_.end(), [item](const auto& p) { return p.get() == item; });
    if (!item || at == items_.end())
        return 0;
    // Released before the erase, which would otherwise delete the item. From here on the caller
    // owns it.
    at->release();
    items_.erase(at);
    const std::string category = item->GetCategory();
    // Case is ignored here because the category list holds one spelling for all: with "metal"
    // still in use, "Metal" must stay.
    const bool kept = std::any_of(items_.begin(), items_.end(), [&](const auto& p) {
        return EqualNoCase(p->GetCategory(), category.c_str());
    });
    if (!kept)
        RemoveCategory(category.c_str());
    return 1;
}

kelRenderSpec* kelRenderSpecDB::FindSpec(const char* category, const char* name, int* index) const {
    if (!category || !name)
        return nullptr;
    // Searches from the end, so the last match in sorted order wins. index is written only on a
    // match.
    for (int i = GetCount() - 1; i >= 0; --i) {
        char itemName[kelRenderSpec::kNameLength + 1];
        if (EqualNoCase(items_[i]->GetCategory(), category) &&
            EqualNoCase(items_[i]->GetName(itemName, sizeof itemName), name)) {
            if (index)
                *index = i;
            return items_[i].get();
        }
    }
    return nullptr;
}

// An item that is itself in the library can be returned as its own duplicate, so compare the
// result with the item passed in.
kelRenderSpec* kelRenderSpecDB::FindDuplicate(const kelRenderSpec* item, int* index) const {
    char name[kelRenderSpec::kNameLength + 1];
    return item ? FindSpec(item->GetCategory(), item->GetName(name, sizeof name), index) : nullptr;
}

void kelRenderSpecDB::RemoveAll() {
    while (!items_.empty())
        items_.pop_back();
    categories_.clear();
}

// Returns 0 for null or a category already listed in any case, so Load can call it for every item
// it keeps.
int kelRenderSpecDB::AddCategory(const char* text) {
    if (!text || HasCategory(text))
        return 0;
    categories_.emplace_back(std::string(text).substr(0, kelRenderSpec::kCategoryLength));
    std::sort(categories_.begin(), categories_.end());
    return 1;
}

int kelRenderSpecDB::RemoveCategory(const char* text) {
    for (int i = static_cast<int>(categories_.size()) - 1; text && i >= 0; --i) {
        if (EqualNoCase(categories_[i].c_str(), text)) {
            categories_.erase(categories_.begin() + i);
            return 1;
        }
    }
    return 0;
}

int kelRenderSpecDB::HasCategory(const char* text) const {
    return text && std::any_of(categories_.begin(), categories_.end(),
                               [text](const std::string& c) { return EqualNoCase(c.c_str(), text); });
}

const char* kelRenderSpecDB::GetFirstCategory(char* buffer, std::size_t length, int32_t* cursor) {
    (cursor ? *cursor : categoryCursor_) = -1;
    return GetNextCategory(buffer, length, cursor);
}

const char* kelRenderSpecDB::GetNextCategory(char* buffer, std::size_t length, int32_t* cursor) {
    int32_t& at = cursor ? *cursor : categoryCursor_;
    // With two categories the cursor goes from -1 to 0, 1 and 2; at 2 the answer is null, and
    // further calls leave it there.
    if (at < static_cast<int32_t>(categories_.size()))
        ++at;
    if (at < 0 || at >= static_cast<int32_t>(categories_.size()))
        return nullptr;
    return Give(categories_[at], buffer, length);
}

const char* kelRenderSpecDB::GetLibraryName(char* buffer, std::size_t length) const {
    return Give(libraryName_, buffer, length);
}

// With a mask of 6 and bits of 3 only bit 2 is shared, so "any" is true and "all" is false. Bits
// of 0 give true for "all" and false for "any".
int kelRenderSpecDB::HasKinds(uint32_t bits, int all) const {
    return all ? (kindsMask_ & bits) == bits : (kindsMask_ & bits) != 0;
}

// An index outside the list gives null. The library still owns the item returned, and a sort can
// move it to another index.
kelRenderSpec* kelRenderSpecDB::GetAt(int index) const {
    return index >= 0 && index < GetCount() ? items_[index].get() : nullptr;
}
