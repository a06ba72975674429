// The font table, font loading and the selection of fonts into the port.
//
// The font table gives every font the program can draw a 16-bit id. It starts
// with two entries of its own, "MS Sans Serif" (the default interface font) and
// "Plotter" (the stroke font, id 32000), followed by every font family of the
// system once: scalable (TrueType) families first, each group in byte order of
// the names, each family's id its position in the table. Entry 0 takes the id of
// the system's own "MS Sans Serif" when there is one, so that it selects that
// family.
//
// The families come from the window system's font list (tests inject a fixed list). Documents and
// settings name Windows fonts ("Arial", "Courier New"); the program ships a table
// of Windows names and the installed families that stand in for them
// ("Fonts/FontSubstitutes.txt" in the program data folder, lines "Windows
// name,family"), and a Windows name whose family is installed is listed as a
// family of its own, drawn with its stand-in. A document font missing on the
// machine is rescued by the substitution files "fonts" (lines "name in
// documents,name to use"): the user's own in the settings folder first, then
// the one the program ships in "Environ/"; both are read once per loading of
// the table. A name neither knows becomes "Arial".
//
// The TrueType flag of a system family is fontconfig's: set when a font file
// of the family is in the TrueType format.
//
// win2d_SetFont selects entry i of the table into the current port at a pixel
// height with style bits 1 bold, 2 italic, 4 underline (0x80 forces the
// selection even when nothing changed).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// One entry of the font table.
struct FontEntry {
    char name[80] = {};  // at most 79 characters; may begin with the outline marker "<O"
    int16_t id = 0;
    int16_t trueType = 0;
    int16_t inUse = 0;

    // A null name gives an empty name; a longer one is cut to 79 characters.
    void Set(const char* text, int16_t fontId, int16_t trueTypeFlag, int16_t inUseFlag);
};

class FontTable {
  public:
    // Leading entries that sorting and the duplicate search leave alone.
    static constexpr int kFixedCount = 2;

    void Add(const char* name, int16_t id, int16_t trueType, int16_t inUse);
    // The first entry named exactly so (case and marker included), from entry 0
    // with fromStart, else from the fixed count; null when none.
    const FontEntry* FindByName(const char* name, bool fromStart) const;
    // Entry i, or a shared empty entry outside the table.
    const FontEntry& GetItem(int i) const;
    int GetCount() const { return static_cast<int>(entries_.size()); }
    void Clear() { entries_.clear(); }
    std::vector<FontEntry>& Entries() { return entries_; }

  private:
    std::vector<FontEntry> entries_;
};

// The program's one font table.
FontTable& font_Table();

// A font family as the system lists it.
struct FontFamilyInfo {
    std::string name;
    bool trueType = false;
};
// Where the loading takes its families from; null restores the window system's list.
using FontFamilySource = std::function<std::vector<FontFamilyInfo>()>;
void font_SetFamilySource(FontFamilySource source);

// Fills the table (see the file comment) and sets the drawing layer's default
// font index to 0. When "fontlog.ini" in the temporary folder says
// [Fonts] LogFontLoading=TRUE, every family is traced into "fonttrace.log" in
// the log folder.
void font_LoadFonts();
// The position of the first entry named exactly so; null looks for "Arial"; 0 when none.
int16_t font_IndexByName(const char* name);
// The position of "Arial".
int16_t font_DefaultIndex();
// The name of a font id ("UNDEFINED" when no entry from position 1 on has it),
// without the outline marker.
std::string font_GetName(int16_t id);
// The id of a font name: an exact match (entries 0 and 1 included), else the
// substitution files, else the id of "Arial" (0 when absent).
int16_t font_Find(const char* name);
// 32000 for position 1, else the id of the entry at the position.
int16_t font_IdOfIndex(int position);
// 1 for id 32000, else the first position from 1 on with that id; 1 when none.
int16_t font_IndexOfId(int16_t id);

// The installed family that draws a table name: its stand-in when the name is a
// Windows name of the shipped table, else the name itself.
std::string font_FamilyOf(const std::string& name);

// Selects entry index at size pixels with the style bits into the current port.
// An index outside the table changes nothing; the same port, index, size and
// style as the last selection do nothing unless style has 0x80.
void win2d_SetFont(int16_t index, int16_t size, uint8_t style);
// The ascent and descent of the port's font; each output may be null.
void win2d_GetFontMetrics(int16_t* ascent, int16_t* descent);
