// The hatch pattern library (see hatch_library.h).
#include "modeling/drafting/hatching/hatch_library.h"

#include <list>
#include <sstream>
#include <utility>

#include "modeling/base/filemgr.h"
#include "modeling/base/ini_document.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"

// Turns the sections of the hatch file into a tree of levels and patterns and finds patterns in
// it. HatchLib_Load tries the top listings through ItemList::ReadSection, which calls itself one
// level down until depth 1, where ReadPatternFrom and HatchLib_ReadLayers build a HatchDef from
// the families that ReadFamily accepts. The entry points that open the file themselves hold a
// ReadingScope meanwhile, so that refused families end in one log line. The loaded tree and the
// current pattern are globals, and a null level stands for the global tree.
ItemList gHatchLibrary;
HatchDef gCurHatchPattern;

namespace {

constexpr short kHatchFile = 11;  // "XHatch.ini"
constexpr std::size_t kNameChars = HATCH_NAME_CHARS;
constexpr std::size_t kLayerListChars = 511;
constexpr std::size_t kSpecChars = 127;

std::string Clip(std::string text, std::size_t chars) {
    if (text.size() > chars)
        text.resize(chars);
    return text;
}

// The families dropped during one reading: the first is named, the rest
// counted, and one line goes to the log when the outermost reading ends, so
// that a damaged file does not flood it.
struct DropLog {
    // Number of ReadingScope objects alive; only the step from 0 to 1 resets the record and only
    // the step back to 0 reports it.
    int depth = 0;
    int dropped = 0;
    std::string first;
    std::string file;
};

DropLog& Drops() {
    static DropLog log;
    return log;
}

class ReadingScope {
  public:
    explicit ReadingScope(const std::string& file) {
        DropLog& log = Drops();
        // An inner scope leaves the file name and the counts of the outer one alone, so its drops
        // are reported under the outer file.
        if (log.depth++ == 0) {
            log.dropped = 0;
            log.first.clear();
            log.file = file;
        }
    }
    ~ReadingScope() {
        DropLog& log = Drops();
        if (--log.depth == 0 && log.dropped > 0)
            LOGGER_Error(
                (FILE_ShownPath(log.file) + ": hatch family \"" + log.first + "\" cannot be drawn; " +
                 std::to_string(log.dropped) + " family section(s) left out")
                    .c_str(),
                __FILE__, __LINE__);
    }
    ReadingScope(const ReadingScope&) = delete;
    ReadingScope& operator=(const ReadingScope&) = delete;
};

void NoteDropped(const std::string& section) {
    DropLog& log = Drops();
    if (log.dropped++ == 0)
        log.first = section;
}

// One family section; false when it is to be dropped.
bool ReadFamily(IniFile& file, const char* section, HLayer* layer) {
    layer->LayerHeight = file.GetDFLOAT(section, "LayerHeight", 0);
    layer->OrigXOffset = file.GetDFLOAT(section, "OrigXOffset", 0);
    layer->OrigYOffset = file.GetDFLOAT(section, "OrigYOffset", 0);
    layer->LayerRotation = file.GetDFLOAT(section, "LayerRotation", 0);
    layer->LineCnt = file.GetUShort(section, "LineCnt", 1);
    // Written as a negated comparison so that a NaN height is refused as well as zero and negative
    // ones.
    if (!(layer->LayerHeight > 0))
        return false;
    // The spacing matters only between lines of one family, so with LineCnt 1 the key is not read
    // and a missing one does not drop the family.
    if (layer->LineCnt > 1) {
        layer->LineSpacing = file.GetDFLOAT(section, "LineSpacing", 0);
        if (!(layer->LineSpacing > 0))
            return false;
    }
    const std::string spec = Clip(file.GetText(section, "PatternSpec", "SOLID"), kSpecChars);
    return layer->SetDashSpec(spec.c_str()) && layer->IsUsable();
}

// Layers come first: when none is accepted the function returns before scale, rotation and name
// are touched.
bool ReadPatternFrom(HatchDef* pattern, const char* section, IniFile& file) {
    if (!HatchLib_ReadLayers(pattern, section, file))
        return false;
    pattern->scale = file.GetDFLOAT(section, "DefHatchScale", 1.0);
    pattern->rotation = file.GetDFLOAT(section, "DefHatchRotation", 0.0);
    pattern->name = Clip(section, kNameChars);
    return true;
}

}  // namespace

ItemList::ItemList(ItemList* parentLevel, int32_t index, std::string levelName)
    : name(std::move(levelName)), parent(parentLevel), indexInParent(index) {
    // Only a first allocation. Growth beyond it moves the items, so a HatchLibItem pointer does
    // not outlive a later addition to its level; child levels sit behind unique_ptr and keep their
    // address, which keeps their parent and owner pointers valid.
    items_.reserve(5);
}

ItemList::~ItemList() = default;

void ItemList::Clear() {
    items_.clear();
}

// *index is written only on a match; a caller must not read it after false.
bool ItemList::FindByName(const std::string& wanted, int32_t* index) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (Ini::EqualNoCase(items_[i].name, wanted)) {
            if (index != nullptr)
                *index = static_cast<int32_t>(i);
            return true;
        }
    return false;
}

bool ItemList::ReadSection(const std::string& section, IniFile& file, int depth) {
    // Set before anything can fail, so a level carries the name of the last listing tried even
    // when that one added nothing.
    name = Clip(section, kNameChars);
    if (depth < 1 || depth > 3)
        return false;
    std::list<std::string> entries;
    file.GetEntryNames(section.c_str(), entries);
    bool added = false;
    for (const std::string& raw : entries) {
        const std::string entry = Clip(raw, kNameChars);
        // Compared after clipping: two entries that differ only beyond kNameChars count as one,
        // and the first listed wins.
        if (entry.empty() || FindByName(entry, nullptr))
            continue;
        HatchLibItem item;
        item.owner = this;
        item.name = entry;
        // The value is looked up under the uncut key, since that is how the file spells it; the
        // clipped entry serves as the section name further down.
        const std::string listed = Clip(file.GetText(section.c_str(), raw.c_str(), ""), kNameChars);
        if (depth == 1) {
            item.displayName = Clip(file.GetText(entry.c_str(), "Name", ""), kNameChars);
            // A pattern's own "Name" goes before the value in the listing; groups and standards
            // have only the listed value.
            if (item.displayName.empty())
                item.displayName = listed;
            auto pattern = std::make_unique<HatchDef>();
            if (!ReadPatternFrom(pattern.get(), entry.c_str(), file))
                continue;
            item.pattern = std::move(pattern);
        } else {
            item.displayName = listed;
            // The position the item will get: nothing is pushed between here and push_back, so a
            // level that turns out empty uses up no index.
            const auto index = static_cast<int32_t>(items_.size());
            auto level = std::make_unique<ItemList>(this, index);
            // Depth falls by one per level: 3 reads standards, 2 their groups, 1 the patterns. On
            // failure the unique_ptr frees the level and the item is never added.
            if (!level->ReadSection(entry, file, depth - 1))
                continue;
            item.children = std::move(level);
        }
        items_.push_back(std::move(item));
        added = true;
    }
    // Tells about this call only. With items kept from before, a listing of nothing but duplicates
    // gives false, and HatchLib_Load then goes on to the next listing.
    return added;
}

std::string HatchLib_Path() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, kHatchFile);
}

bool HatchLib_Load(ItemList* level, const char* path, bool keep) {
    ItemList& target = level != nullptr ? *level : gHatchLibrary;
    if (!keep)
        target.Clear();
    const std::string file = path != nullptr ? path : HatchLib_Path();
    ReadingScope scope(file);
    IniFile ini(file, false);
    // The || stops at the first listing that adds an item, so the listings are alternatives and
    // are not merged within one load.
    return target.ReadSection("Standards", ini, 3) || target.ReadSection("UserStandard", ini, 2) ||
           target.ReadSection("UserHatch", ini, 1);
}

bool HatchLib_ReadPattern(HatchDef* pattern, const char* section, const char* path) {
    if (pattern == nullptr || section == nullptr)
        return false;
    const std::string file = path != nullptr ? path : HatchLib_Path();
    ReadingScope scope(file);
    IniFile ini(file, false);
    return ReadPatternFrom(pattern, section, ini);
}

bool HatchLib_ReadLayers(HatchDef* pattern, const char* section, IniFile& file) {
    const std::string names = Clip(file.GetText(section, "HatchLayers", ""), kLayerListChars);
    std::stringstream list(names);
    std::string element;
    bool added = false;
    // Blank names are passed over: "A, B,,C" gives the sections A, B and C.
    while (std::getline(list, element, ',')) {
        const std::string layerSection = Ini::Trim(element);
        if (layerSection.empty())
            continue;
        HLayer layer;
        if (!ReadFamily(file, layerSection.c_str(), &layer)) {
            NoteDropped(layerSection);
            continue;
        }
        // Appended behind families the pattern already has; a caller that wants only the new ones
        // passes an empty HatchDef.
        pattern->layers.push_back(layer);
        added = true;
    }
    return added;
}

bool HatchLib_FindPattern(const ItemList* level, const std::string& wanted, const HatchLibItem** item) {
    const ItemList& from = level != nullptr ? *level : gHatchLibrary;
    for (int32_t i = 0; i < from.Count(); ++i) {
        const HatchLibItem& candidate = from.Item(i);
        if (candidate.children != nullptr) {
            if (HatchLib_FindPattern(candidate.children.get(), wanted, item))
                return true;
        } else if (Ini::EqualNoCase(candidate.name, wanted)) {
            // The item stays owned by its level, so the pointer is good only until that level is
            // cleared or grows.
            if (item != nullptr)
                *item = &candidate;
            return true;
        }
    }
    return false;
}

void HatchLib_EnsureCurrentPattern() {
    if (!gCurHatchPattern.name.empty())
        return;
    // Read into a local because reading appends families; the global is replaced as a whole or not
    // at all. After a failure its name is still empty, so the next call tries again.
    HatchDef read;
    if (HatchLib_ReadPattern(&read, HATCH_CURRENT_PATTERN, nullptr))
        gCurHatchPattern = std::move(read);
}
