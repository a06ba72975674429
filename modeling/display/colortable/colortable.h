// ColorTable: the program's one table of named colours.
//
// 512 entries of an RGB colour and a name of at most 79 characters. An entry
// whose name is empty is free. The table is dense from index 0: a search by
// colour stops at the first free entry, and the add request of Find fills that
// very entry. The regions:
//   0..8      the nine built-in colours (names from the string table);
//   9..255    the user's named colours read from "RGB.txt" (a grey ramp where
//             the file has no line); written back by WriteFile;
//   256..511  colours added at run time by add requests, never written.
//
// "RGB.txt" (file id 3 of the known files): one colour a line, the red, green
// and blue values as decimal numbers separated by spaces, then the name (the
// rest of the line). Lines holding "!" are comments. Written lines read
// "255 128 000 Orange".
//
// The program builds one table at start-up (colortable_Create) and deletes it
// at exit; everybody else reaches it through gColorTable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "modeling/cad_entities/entity/flagdata.h"

inline constexpr int COLORTABLE_ENTRIES = 512;
// Entries below this index are the file's region; from it on, run-time additions.
inline constexpr int COLORTABLE_FILE_END = 256;
// The first entry the file fills after the built-in colours.
inline constexpr int COLORTABLE_FIRST_FILE_ENTRY = 9;
// Name storage of one entry: 79 characters and a terminating zero.
inline constexpr std::size_t COLORTABLE_NAME_SIZE = 80;
// The not-found value of Find that asks for the colour to be added.
inline constexpr int COLORTABLE_ADD = -512;

class ColorTable {
  public:
    // Clears every entry, lays the grey ramp over 0..255, puts the built-in
    // colours into 0..8 and reads "RGB.txt" from entry 9 on.
    ColorTable();
    ~ColorTable() = default;
    ColorTable(const ColorTable&) = delete;
    ColorTable& operator=(const ColorTable&) = delete;

    // Reads "RGB.txt" into entries first..255. Nothing when first >= 256 or the
    // file cannot be opened. Always 1.
    int16_t ReadFile(int first);
    // Writes entries from the first file index to 255 into "RGB.txt" (through a
    // temporary file beside it). 1 when written, 0 when it could not be.
    int16_t WriteFile();

    // The first entry in use, before the first free one, whose three values each
    // lie within the tolerance of the given ones. Not found: notFound, except for
    // the add request (COLORTABLE_ADD), which makes the first free entry that
    // colour named by its colour text and answers its index (-1 when the table is full).
    int Find(uint8_t red, uint8_t green, uint8_t blue, int notFound, uint8_t tolerance);
    int FindRGB(const Color8& color, int notFound, uint8_t tolerance);
    // The first entry whose name equals the given one ignoring case; notFound
    // for a null or empty name or when none does.
    int FindName(const char* name, int notFound) const;
    // The name of the entry matching the colour within the tolerance, at most
    // length - 1 characters; the colour text ("10,20,30") when none matches.
    // Without a destination (or with length 0) a shared 80-character buffer is used.
    char* GetName(const Color8& color, char* destination, std::size_t length, uint8_t tolerance);
    // Entry index's colour and *valid = 1; black and *valid = 0 outside 0..511.
    Color8& GetRGB(Color8* out, int index, int16_t* valid) const;
    // The colour of the entry named name (FindName); black and *valid = 0 when none.
    Color8& GetRGBByName(Color8* out, const char* name, int16_t* valid) const;

    // Sets an entry's colour and name (at most 79 characters); without a name
    // (or with an empty one) the name becomes the colour text. 0 for an index
    // outside 0..511, else 1.
    int16_t SetEntry(int index, uint8_t red, uint8_t green, uint8_t blue, const char* name);
    int16_t SetEntryRGB(int index, const Color8& color, const char* name);
    // Frees entries 256..511.
    void ClearFree();

    // The name of an entry ("" for a free one or an index outside 0..511).
    const char* EntryName(int index) const;
    // The index from which the file was read (0 when it could not be opened).
    int FirstFileIndex() const { return firstFileIndex_; }

    int count = 256;
    int16_t last = -1;

  private:
    // Frees the entry (colour 0, empty name).
    void Clear(int index);
    // Recomputes the end of the dense region after an entry changed.
    void UpdateUsed();
    // FindName among the entries below limit; -1 when none has the name.
    int FindNameBelow(const char* name, int limit) const;

    // The colours as three planes, so that a search compares 16 entries at once.
    alignas(16) uint8_t red_[COLORTABLE_ENTRIES] = {};
    alignas(16) uint8_t green_[COLORTABLE_ENTRIES] = {};
    alignas(16) uint8_t blue_[COLORTABLE_ENTRIES] = {};
    char names_[COLORTABLE_ENTRIES][COLORTABLE_NAME_SIZE] = {};
    // Entries 0..used_-1 are in use; entry used_ is the first free one.
    int used_ = 0;
    int firstFileIndex_ = 0;
};

// The program's table; null before colortable_Create and after colortable_Delete.
extern ColorTable* gColorTable;
// Builds the program's table (reading "RGB.txt"); a second call keeps the first table.
void colortable_Create();
void colortable_Delete();

// destination = prefix, the three values as "r,g,b", suffix, each copied or
// appended within the length. An empty text when the prefix does not fit.
char* colour_FormatName(int16_t red, int16_t green, int16_t blue, char* destination, std::size_t length,
                        const char* prefix, const char* suffix);
char* colour_FormatNameOf(Color8 color, char* destination, std::size_t length, const char* prefix,
                          const char* suffix);
