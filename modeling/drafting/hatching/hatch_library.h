// The hatch pattern library: the standards, groups and patterns of
// "XHatch.ini" read into a tree of levels (ItemList), and the current pattern
// that hatches made without the Cross Hatch window take.
//
// The file's top listing is "Standards" (standards -> groups -> patterns),
// else "UserStandard" (groups -> patterns), else "UserHatch" (patterns). A
// listing entry names the section of the next level down; its value is the
// display name. A pattern section names its families in "HatchLayers"; a
// family section holds one HLayer. A family that cannot be drawn is dropped,
// a pattern without families, and a level with nothing below it, are not
// listed. Dropped families are logged once per reading.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/hatches/hatch_def.h"

class IniFile;
struct HatchLibItem;

// One level of the library tree: the items of one listing section.
class ItemList {
  public:
    explicit ItemList(ItemList* parent = nullptr, int32_t indexInParent = -1, std::string name = "");
    virtual ~ItemList();
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    // Reads a listing section into this level (depth 1: patterns, 2: groups
    // of patterns, 3: standards of groups); an entry whose name equals an
    // item's already here, ignoring case, is skipped. True when an item was added.
    bool ReadSection(const std::string& section, IniFile& file, int depth);
    // The first item named so, ignoring case, and its index.
    bool FindByName(const std::string& name, int32_t* index) const;
    // Deletes every item with what it owns.
    void Clear();

    int32_t Count() const;
    const HatchLibItem& Item(int32_t index) const;
    HatchLibItem& Item(int32_t index);

    std::string name;          // the section the level was read from
    int32_t currentIndex = 0;  // the item last chosen in the Cross Hatch window
    ItemList* parent = nullptr;
    int32_t indexInParent = -1;

  private:
    std::vector<HatchLibItem> items_;
};

// One entry of a level: a standard or group (children) or a pattern.
struct HatchLibItem {
    ItemList* owner = nullptr;  // the level that holds the item
    std::string name;           // the section that describes it
    std::string displayName;
    std::unique_ptr<ItemList> children;
    std::unique_ptr<HatchDef> pattern;
};

// Defined once the item is complete: the level's vector needs its size.
inline int32_t ItemList::Count() const {
    return static_cast<int32_t>(items_.size());
}
inline const HatchLibItem& ItemList::Item(int32_t index) const {
    return items_[static_cast<std::size_t>(index)];
}
inline HatchLibItem& ItemList::Item(int32_t index) {
    return items_[static_cast<std::size_t>(index)];
}

// The library (empty until first loaded) and the current pattern (no name
// until HatchLib_EnsureCurrentPattern). The current pattern's scale is in
// inches, like every hatch's; only the window's field shows it converted.
extern ItemList gHatchLibrary;
extern HatchDef gCurHatchPattern;

// The section of the current pattern.
inline constexpr const char* HATCH_CURRENT_PATTERN = "ISOIron";

// The path of "XHatch.ini" in the settings folders (asked on every reading,
// so that a change of the folders is followed).
std::string HatchLib_Path();
// Reads the file's top listing into the level (null: gHatchLibrary) from the
// path (null: HatchLib_Path()); unless `keep`, the level is emptied first.
// True when anything was read.
bool HatchLib_Load(ItemList* level, const char* path, bool keep);
// Reads a pattern section: its families are appended; only when one was
// accepted do the scale, the rotation and the name (the section) follow.
// Null path: HatchLib_Path(). True when a family was appended.
bool HatchLib_ReadPattern(HatchDef* pattern, const char* section, const char* path);
// Appends one family per accepted family section named in the pattern
// section's "HatchLayers"; true when one was appended.
bool HatchLib_ReadLayers(HatchDef* pattern, const char* section, IniFile& file);
// Depth-first search for a pattern item by name, ignoring case; items with
// children are searched through, not compared.
bool HatchLib_FindPattern(const ItemList* level, const std::string& name, const HatchLibItem** item);
// Reads gCurHatchPattern from "ISOIron" while it has no name; it stays
// without one when that section yields no family.
void HatchLib_EnsureCurrentPattern();
