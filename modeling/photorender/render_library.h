// kelRenderSpecDB: the render library of one folder. Load scans the folder,
// makes an item of every file (NewSpec, which the kinds override), lists a
// file it cannot read as a damaged item named after the file, drops
// duplicates (same category and name ignoring case; the first file in the
// folder's order wins), and keeps the items
// sorted by category then name in byte order, with the sorted list of the
// categories that occur (each once, ignoring case). The library owns its
// items.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/photorender/render_item.h"

class kelRenderSpecDB {
  public:
    kelRenderSpecDB(int16_t folderId, const char* libraryName, uint32_t kindsMask, int loadNow);
    kelRenderSpecDB(const kelRenderSpecDB&) = delete;
    kelRenderSpecDB& operator=(const kelRenderSpecDB&) = delete;
    virtual ~kelRenderSpecDB();

    // Scans the library's own folder; 1 when any item was added.
    int Load(int clearFirst, int16_t folderId);
    // A new item for the file; the base makes a plain item of the program
    // folder with the section "Info".
    virtual kelRenderSpec* NewSpec(const char* path);

    // Takes ownership and sorts again; 0 for no item.
    int AddSpec(kelRenderSpec* item);
    // Takes the item out (not deleted); its category goes with its last item.
    int RemoveSpec(kelRenderSpec* item);
    kelRenderSpec* FindSpec(const char* category, const char* name, int* index = nullptr) const;
    kelRenderSpec* FindDuplicate(const kelRenderSpec* item, int* index = nullptr) const;
    void RemoveAll();

    int AddCategory(const char* text);
    int RemoveCategory(const char* text);
    int HasCategory(const char* text) const;
    // Categories in sorted order; a null cursor is the library's own. Null
    // past the last one (the cursor stays past the end).
    const char* GetFirstCategory(char* buffer, std::size_t length, int32_t* cursor = nullptr);
    const char* GetNextCategory(char* buffer, std::size_t length, int32_t* cursor = nullptr);
    const char* GetLibraryName(char* buffer = nullptr, std::size_t length = 0) const;
    // all: every bit of bits is served; else any.
    int HasKinds(uint32_t bits, int all) const;

    int GetCount() const { return static_cast<int>(items_.size()); }
    kelRenderSpec* GetAt(int index) const;
    int16_t GetFolderId() const { return folderId_; }

  private:
    void Sort();

    std::string libraryName_;
    int16_t folderId_;
    int32_t categoryCursor_ = -1;
    std::vector<std::string> categories_;
    uint32_t kindsMask_;
    std::vector<std::unique_ptr<kelRenderSpec>> items_;
};
