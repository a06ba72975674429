// The named dimension standards: the nine built-in standards (with the
// overrides of "SysDimen.ini"), the system standards of "SysDimen.ini" and
// the user's standards of "StdDimen.ini", in that order.
//
// The program builds one list at start-up and frees it at exit (dim_Standards
// reaches it, null while there is none), so documents, menus and dialogs find
// every standard by name or code whenever they run. Both files have the same
// form: a section "Index" with one key per standard (value "dbg") and a
// section per standard, named by the standard, with the keys of WriteStandard.
// Built-in standards read their overrides from their fixed section
// ("ANSI", "DIN", ... "Fraction") whatever their shown name is; the system
// file is only read, never written. Codes above 9 go to the further standards
// in the order they are added, so they are not stable from one run to the
// next: files name standards by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modeling/cad_entities/dimensions/dim_style.h"

class IniFile;

struct DimStdEntry {
    int16_t Editable = 0;
    DimStyleRecord Record;

    // Editable 0 and every field of the record zero.
    void Clear();
};

class DimStdDefs {
  public:
    // Builds the list from the program's files (the preferences file for the
    // tools' tolerance mode, then "SysDimen.ini" and "StdDimen.ini").
    DimStdDefs();
    // An empty list that loads nothing.
    struct Empty {};
    explicit DimStdDefs(Empty) {}
    virtual ~DimStdDefs() = default;

    int GetCount() const { return static_cast<int>(entries_.size()); }
    // The entry at index, or null outside the list.
    DimStdEntry* GetAt(int index);
    const DimStdEntry* GetAt(int index) const;
    // The first entry whose name equals name ignoring case, or null; its index when asked.
    const DimStdEntry* FindByName(const char* name, int* index) const;
    // The first entry with that code, or null; its index when asked.
    const DimStdEntry* FindByCode(uint16_t code, int* index) const;
    // Appends a copy; false when an entry of the same name exists.
    bool Add(const DimStdEntry& entry);
    // As Add, giving the copy the code NextFreeCode first.
    bool AddNew(const DimStdEntry& entry);
    // The smallest code from the number of entries + 1 up that no entry holds.
    uint16_t NextFreeCode() const;
    // Overwrites the entry at index and saves it; true when both succeeded.
    bool ReplaceAt(int index, const DimStdEntry& entry);
    // Writes the entry into "StdDimen.ini" with its "Index" line. False (and
    // nothing written) for a name that a settings file cannot hold: empty, or
    // with brackets, '=', or line breaks.
    bool Save(const DimStdEntry& entry);
    // Removes the standard from "StdDimen.ini" and from the list; true when
    // an entry was removed.
    bool RemoveAt(int index);
    bool RemoveByCode(uint16_t code);

    // One standard from an open file: the record's name becomes displayName
    // (section when null) and every key is read from section, each key's
    // default being the field's present value. False when the file has no
    // such section; nothing is read then.
    bool ReadStandard(IniFile& file, const char* section, DimStdEntry* entry, const char* displayName);
    // Every key of the entry, in their fixed order, into the section named by its name.
    void WriteStandard(IniFile& file, const DimStdEntry& entry);
    // A built-in standard: its defaults, the file's overrides from its fixed
    // section, never editable, appended.
    void LoadBuiltIn(IniFile& file, uint16_t code, const char* displayName, const char* section);
    // Every standard the file's "Index" names, each from the ISO defaults, as
    // a new code; read-only makes them not editable. An "Index" line without
    // its section is dropped from a file that is not read-only. count is the
    // number added.
    bool LoadFromIni(IniFile& file, bool readOnly, int* count);

  private:
    std::vector<DimStdEntry> entries_;
};

// The program's list, or null while there is none.
DimStdDefs* dim_Standards();
// Replaces the program's list (null frees it).
void dim_SetStandards(std::unique_ptr<DimStdDefs> list);

// The fixed section of a built-in standard code 1..9 in "SysDimen.ini", null for other codes.
const char* dim_BuiltinStandardSection(uint16_t code);

// The text placement names: 0 "<unknown>", 1 "Horizontal", 2 "Break In",
// 3 "Over", 4 "Under". The name is copied into out (at most length - 1
// characters) and out answered; with no buffer the name itself. Codes without
// a name give "" (an empty out).
const char* dim_GetTextPlacementName(int code, char* out, std::size_t length);
// The code of a name, ignoring case; 0 for any other text.
uint8_t dim_TextPlacementFromName(const char* name);
