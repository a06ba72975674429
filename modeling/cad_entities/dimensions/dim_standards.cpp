// The list of dimension standards: loading it from the two standards files,
// finding, adding, saving and removing standards, and the program's one list.
#include "modeling/cad_entities/dimensions/dim_standards.h"

#include <cctype>
#include <cstring>
#include <list>
#include <string>
#include <type_traits>

#include "modeling/appstate/appstate.h"
#include "modeling/base/filemgr.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/istring.h"
#include "modeling/base/log.h"
#include "modeling/base/txt.h"
#include "modeling/display/draw/arrowheads.h"

namespace {

constexpr short kFileStdDimen = 21;  // "StdDimen.ini", the user's standards
constexpr short kFileSysDimen = 22;  // "SysDimen.ini", the built-in overrides and system standards
constexpr const char* kIndex = "Index";
constexpr const char* kIndexValue = "dbg";
// Names of arrowheads, placements and fonts are read up to this length.
constexpr std::size_t kNameText = 128;

struct BuiltinName {
    const char* section;
    uint32_t nameId;
};
constexpr BuiltinName kBuiltinNames[DIM_STD_BUILTIN_LAST] = {
    {"ANSI", 4117},         {"DIN", 4118},       {"ISO", 4119},          {"JIS", 4120},
    {"Architecture", 4121}, {"Dual Side", 4122}, {"Dual Stacked", 4123}, {"Stacked Fraction", 4124},
    {"Fraction", 5101},
};

constexpr const char* kPlacementNames[] = {"<unknown>", "Horizontal", "Break In", "Over", "Under"};

std::unique_ptr<DimStdDefs>& TheList() {
    static std::unique_ptr<DimStdDefs> list;
    return list;
}

std::string SettingsPath(short fileId) {
    return FILE_GetFilePath(FOLDERID_ENVIRON, fileId);
}

// A text of decimal digits only, as written for codes that have no name.
bool ReadCode(const char* text, unsigned* code) {
    if (text == nullptr || *text == '\0' || std::strlen(text) > 5) {
        return false;
    }
    unsigned value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (!std::isdigit(static_cast<unsigned char>(*c))) {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(*c - '0');
    }
    *code = value;
    return true;
}

// A standard's name becomes a section name and an "Index" key: it must not
// be able to end the one or the other early, or start a new line.
bool FitsSettingsFile(const char* name) {
    return name != nullptr && *name != '\0' && std::strpbrk(name, "[]=\r\n") == nullptr && name[0] != ';' &&
           name[0] != ' ';
}

bool ReadFlag(IniFile& file, const char* section, const char* key, int16_t present) {
    return file.GetBool(section, key, present != 0);
}

}  // namespace

void DimStdEntry::Clear() {
    static_assert(std::is_trivially_copyable_v<DimStyleRecord>, "the record is plain data");
    Editable = 0;
    std::memset(static_cast<void*>(&Record), 0, sizeof Record);
}

DimStdDefs::DimStdDefs() {
    entries_.reserve(16);
    {
        // The built-in lower tolerance follows the tools' tolerance mode.
        IniFile prefs(SettingsPath(FILEID_PREFS), false);
        DefaultDimStyle.ToleranceMode = static_cast<int16_t>(prefs.GetUShort(
            "DefaultDim", "DimLinearTextTol", static_cast<uint16_t>(DefaultDimStyle.ToleranceMode)));
    }
    {
        // The system file is the installation's: it is read, never written.
        IniFile system(SettingsPath(kFileSysDimen), false);
        for (uint16_t code = 1; code <= DIM_STD_BUILTIN_LAST; ++code) {
            const BuiltinName& b = kBuiltinNames[code - 1];
            // Without a language text the fixed name stands in: an empty name
            // would make every later built-in collapse into the first.
            const std::string name = IString_Text(b.nameId, b.section);
            LoadBuiltIn(system, code, name.empty() ? b.section : name.c_str(), b.section);
        }
        LoadFromIni(system, true, nullptr);
    }
    IniFile user(SettingsPath(kFileStdDimen), true);
    LoadFromIni(user, false, nullptr);
}

DimStdEntry* DimStdDefs::GetAt(int index) {
    return index >= 0 && index < GetCount() ? &entries_[static_cast<std::size_t>(index)] : nullptr;
}

const DimStdEntry* DimStdDefs::GetAt(int index) const {
    return index >= 0 && index < GetCount() ? &entries_[static_cast<std::size_t>(index)] : nullptr;
}

const DimStdEntry* DimStdDefs::FindByName(const char* name, int* index) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < GetCount(); ++i) {
        if (STR_EqualNoCase(entries_[static_cast<std::size_t>(i)].Record.Name, name, -1)) {
            if (index != nullptr) {
                *index = i;
            }
            return &entries_[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

const DimStdEntry* DimStdDefs::FindByCode(uint16_t code, int* index) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (entries_[static_cast<std::size_t>(i)].Record.StandardCode == code) {
            if (index != nullptr) {
                *index = i;
            }
            return &entries_[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

bool DimStdDefs::Add(const DimStdEntry& entry) {
    if (FindByName(entry.Record.Name, nullptr) != nullptr) {
        return false;
    }
    entries_.push_back(entry);
    return true;
}

bool DimStdDefs::AddNew(const DimStdEntry& entry) {
    if (FindByName(entry.Record.Name, nullptr) != nullptr) {
        return false;
    }
    DimStdEntry copy = entry;
    copy.Record.SetStandardCode(NextFreeCode());
    return Add(copy);
}

uint16_t DimStdDefs::NextFreeCode() const {
    uint32_t code = static_cast<uint32_t>(GetCount()) + 1;
    // Code 0xFFFF marks a standard the list does not hold; it is never given out.
    while (code < DIM_STD_UNLISTED && FindByCode(static_cast<uint16_t>(code), nullptr) != nullptr) {
        ++code;
    }
    return static_cast<uint16_t>(code);
}

bool DimStdDefs::ReplaceAt(int index, const DimStdEntry& entry) {
    DimStdEntry* slot = GetAt(index);
    if (slot == nullptr) {
        return false;
    }
    *slot = entry;
    return Save(*slot);
}

bool DimStdDefs::Save(const DimStdEntry& entry) {
    if (!FitsSettingsFile(entry.Record.Name)) {
        return false;
    }
    IniFile user(SettingsPath(kFileStdDimen), true);
    WriteStandard(user, entry);
    user.WriteString(kIndex, entry.Record.Name, kIndexValue);
    return true;
}

bool DimStdDefs::RemoveAt(int index) {
    const DimStdEntry* entry = GetAt(index);
    if (entry == nullptr) {
        return false;
    }
    if (FitsSettingsFile(entry->Record.Name)) {
        IniFile user(SettingsPath(kFileStdDimen), true);
        user.DeleteEntry(kIndex, entry->Record.Name);
        user.DeleteSection(entry->Record.Name);
    }
    entries_.erase(entries_.begin() + index);
    return true;
}

bool DimStdDefs::RemoveByCode(uint16_t code) {
    int index = -1;
    return FindByCode(code, &index) != nullptr && RemoveAt(index);
}

bool DimStdDefs::ReadStandard(IniFile& file, const char* section, DimStdEntry* entry,
                              const char* displayName) {
    if (entry == nullptr || section == nullptr) {
        return false;
    }
    DimStyleRecord& r = entry->Record;
    r.SetName(displayName != nullptr ? displayName : section);
    if (!file.HasSection(section)) {
        return false;
    }
    const char* s = section;
    entry->Editable = file.GetBool(s, "Editable", true) ? 1 : 0;
    r.TextOffset = file.GetDFLOAT(s, "TextOffset", r.TextOffset);
    r.ExtensionOver = file.GetDFLOAT(s, "ExtensionOver", r.ExtensionOver);
    r.NextOffset = file.GetDFLOAT(s, "NextOffset", r.NextOffset);
    r.FirstOffset = file.GetDFLOAT(s, "FirstOffset", r.FirstOffset);
    r.ArrowLeader = file.GetDFLOAT(s, "ArrowLeader", r.ArrowLeader);
    r.ExtensionGap = file.GetDFLOAT(s, "ExtensionGap", r.ExtensionGap);
    r.DimLeadingZeros = ReadFlag(file, s, "DimLeadingZeros", r.DimLeadingZeros) ? 1 : 0;
    r.DimTrailingZeros = ReadFlag(file, s, "DimTrailingZeros", r.DimTrailingZeros) ? 1 : 0;
    r.TolLeadingZeros = ReadFlag(file, s, "TolLeadingZeros", r.TolLeadingZeros) ? 1 : 0;
    r.TolTrailingZeros = ReadFlag(file, s, "TolTrailingZeros", r.TolTrailingZeros) ? 1 : 0;
    r.DimLineInside = ReadFlag(file, s, "DimLineInside", r.DimLineInside) ? 1 : 0;
    r.TolTextSizePct = file.GetDFLOAT(s, "TolTextSizePct", r.TolTextSizePct);

    char text[kNameText];
    bool absent = true;
    unsigned code = 0;
    file.GetString(s, "ArrowType", "", text, sizeof text, &absent);
    if (!absent) {
        // Styles without a name are kept as their number.
        r.ArrowType = ReadCode(text, &code) ? static_cast<uint16_t>(code & 0xFF)
                                            : static_cast<uint16_t>(dim_GetArrowTypeCode(text));
    }
    r.ArrowHeight = file.GetDFLOAT(s, "ArrowHeight", r.ArrowHeight);
    r.ArrowLength = file.GetDFLOAT(s, "ArrowLength", r.ArrowLength);
    r.UpperTolerance = file.GetDFLOAT(s, "UpperTolerance", r.UpperTolerance);
    r.LowerTolerance = file.GetDFLOAT(s, "LowerTolerance", r.LowerTolerance);
    file.GetString(s, "TextPlacement", "", text, sizeof text, &absent);
    if (!absent) {
        r.TextPlacement =
            ReadCode(text, &code) ? static_cast<uint8_t>(code & 0xFF) : dim_TextPlacementFromName(text);
    }
    r.WitnessStart = ReadFlag(file, s, "WitnessStart", r.WitnessStart) ? 1 : 0;
    r.WitnessEnd = ReadFlag(file, s, "WitnessEnd", r.WitnessEnd) ? 1 : 0;
    file.GetString(s, "FontName", "", text, sizeof text, &absent);
    if (!absent) {
        r.FontIndex = app_Services().font_Find(text);
    }
    r.FontStyle = static_cast<uint8_t>(file.GetUShort(s, "FontStyle", r.FontStyle) & 0xFF);
    r.FontHeight = file.GetDFLOAT(s, "FontHeight", r.FontHeight);
    r.DimFlags = file.GetUShort(s, "DimFlags", r.DimFlags);
    r.LeaderPresent = file.GetBool(s, "LeaderPresent", false) ? 1 : 0;
    return true;
}

void DimStdDefs::WriteStandard(IniFile& file, const DimStdEntry& entry) {
    const DimStyleRecord& r = entry.Record;
    const char* s = r.Name;
    file.WriteBool(s, "Editable", entry.Editable != 0);
    file.WriteDFLOAT(s, "TextOffset", r.TextOffset);
    file.WriteDFLOAT(s, "ExtensionOver", r.ExtensionOver);
    file.WriteDFLOAT(s, "NextOffset", r.NextOffset);
    file.WriteDFLOAT(s, "FirstOffset", r.FirstOffset);
    file.WriteDFLOAT(s, "ArrowLeader", r.ArrowLeader);
    file.WriteDFLOAT(s, "ExtensionGap", r.ExtensionGap);
    file.WriteBool(s, "DimLeadingZeros", r.DimLeadingZeros != 0);
    file.WriteBool(s, "DimTrailingZeros", r.DimTrailingZeros != 0);
    file.WriteBool(s, "TolLeadingZeros", r.TolLeadingZeros != 0);
    file.WriteBool(s, "TolTrailingZeros", r.TolTrailingZeros != 0);
    file.WriteBool(s, "DimLineInside", r.DimLineInside != 0);
    file.WriteDFLOAT(s, "TolTextSizePct", r.TolTextSizePct);
    // A style or placement without a name is written as its number, which
    // reads back as the same code.
    const char* arrow = dim_GetArrowTypeName(static_cast<int16_t>(r.ArrowType), nullptr, 0);
    file.WriteString(s, "ArrowType", arrow != nullptr ? arrow : std::to_string(r.ArrowType).c_str());
    file.WriteDFLOAT(s, "ArrowHeight", r.ArrowHeight);
    file.WriteDFLOAT(s, "ArrowLength", r.ArrowLength);
    file.WriteDFLOAT(s, "UpperTolerance", r.UpperTolerance);
    file.WriteDFLOAT(s, "LowerTolerance", r.LowerTolerance);
    const char* placement = dim_GetTextPlacementName(r.TextPlacement, nullptr, 0);
    file.WriteString(s, "TextPlacement",
                     *placement != '\0' ? placement : std::to_string(r.TextPlacement).c_str());
    file.WriteBool(s, "WitnessStart", r.WitnessStart != 0);
    file.WriteBool(s, "WitnessEnd", r.WitnessEnd != 0);
    std::string font = app_Services().font_GetName(r.FontIndex);
    if (font.size() > 63) {
        font.resize(63);
    }
    file.WriteString(s, "FontName", font.c_str());
    file.WriteUShort(s, "FontStyle", r.FontStyle);
    file.WriteDFLOAT(s, "FontHeight", r.FontHeight);
    file.WriteUShort(s, "DimFlags", r.DimFlags);
    file.WriteBool(s, "LeaderPresent", r.LeaderPresent != 0);
}

void DimStdDefs::LoadBuiltIn(IniFile& file, uint16_t code, const char* displayName, const char* section) {
    DimStdEntry entry;
    entry.Clear();
    dim_InitStyleRecord(&entry.Record, code);
    ReadStandard(file, section, &entry, displayName);
    entry.Editable = 0;
    Add(entry);
}

bool DimStdDefs::LoadFromIni(IniFile& file, bool readOnly, int* count) {
    std::list<std::string> names;
    file.GetEntryNames(kIndex, names);
    int added = 0;
    int skipped = 0;
    for (const std::string& name : names) {
        DimStdEntry entry;
        entry.Clear();
        dim_InitStyleRecord(&entry.Record, DIM_STD_ISO);
        if (ReadStandard(file, name.c_str(), &entry, nullptr)) {
            if (readOnly) {
                entry.Editable = 0;
            }
            if (AddNew(entry)) {
                ++added;
            } else {
                ++skipped;
            }
        } else {
            ++skipped;
            if (!readOnly) {
                file.DeleteEntry(kIndex, name.c_str());
            }
        }
    }
    // A damaged file lists what it can; one line says how much it could not.
    if (skipped > 0) {
        const char* path = file.GetFileName();
        Log::Warning(std::string(path != nullptr ? path : "") + ": " + std::to_string(skipped) +
                     " dimension standards skipped (no section, or a name already listed)");
    }
    if (count != nullptr) {
        *count = added;
    }
    return true;
}

DimStdDefs* dim_Standards() {
    return TheList().get();
}

void dim_SetStandards(std::unique_ptr<DimStdDefs> list) {
    TheList() = std::move(list);
}

const char* dim_BuiltinStandardSection(uint16_t code) {
    return code >= 1 && code <= DIM_STD_BUILTIN_LAST ? kBuiltinNames[code - 1].section : nullptr;
}

const char* dim_GetTextPlacementName(int code, char* out, std::size_t length) {
    const char* name = code >= 0 && code <= DIM_PLACE_UNDER ? kPlacementNames[code] : "";
    if (out == nullptr) {
        return name;
    }
    if (length > 0) {
        STR_CopyN(out, name, length);
    }
    return out;
}

uint8_t dim_TextPlacementFromName(const char* name) {
    if (name == nullptr) {
        return DIM_PLACE_UNKNOWN;
    }
    for (uint8_t code = 0; code <= DIM_PLACE_UNDER; ++code) {
        if (STR_EqualNoCase(kPlacementNames[code], name, -1)) {
            return code;
        }
    }
    return DIM_PLACE_UNKNOWN;
}
