// The program-wide dash-pattern table: every pen's line-pattern index selects
// one of its entries (0 is the solid line). It is filled once at start-up from
// the line-pattern file "voda.lin" and grows when documents bring patterns it
// lacks; entries are never removed, so an index stays valid for the run.
//
// A file entry is a header line (name, description) followed by a definition
// line whose first piece is ignored and whose further pieces are the signed
// dash values (a value of zero or more is a dash, a negative one a gap).
// Comments start with ';' in one of the first two columns; lines of four
// characters or fewer are skipped.
#pragma once

#include <cstdint>
#include <string>

// The table's size, the most values a pattern keeps and the longest name and
// description kept (characters, the terminator not counted).
inline constexpr int PATTERN_TABLE_SIZE = 75;
inline constexpr int PATTERN_MAX_VALUES = 9;
inline constexpr int PATTERN_NAME_CHARS = 19;

struct PatternEntry {
    double count = 0;                           // number of values used, 0 to 9
    double values[PATTERN_MAX_VALUES] = {};     // signed dash values
    char name[PATTERN_NAME_CHARS + 1] = {};     // zero-terminated
    char preview[PATTERN_NAME_CHARS + 1] = {};  // the description shown beside the name
    uint8_t mark = 0;                           // scratch of the document writer
};

// Makes the table: entry 0 (string 4152, a line of underscores), then the
// patterns of "voda.lin" (the settings file of the Environ folder), then the
// three standard indices. A line of the file that does not parse is skipped;
// the first one of a load is logged with the number of lines skipped.
void pattern_InitTable();
// The same from a given file (tests, the self-check).
void pattern_InitTableFrom(const std::string& path);
// Frees the table; every look-up fails afterwards.
void pattern_FreeTable();
bool pattern_HasTable();

// The number of entries in use (0 without a table).
int16_t pattern_GetCount();
// Entry `index` (null outside 0 .. count - 1).
const PatternEntry* pattern_Entry(int index);
// The name and description of entry `index`; false outside the table. Either
// output may be null.
bool pattern_GetName(int index, std::string* name, std::string* preview);

// out[0] = the value count of entry `index`, out[1 .. count] = factor x its
// values; an index outside the table uses entry 0. out holds 10 doubles.
void pattern_Scale(int index, double factor, double out[PATTERN_MAX_VALUES + 1]);

// The first entry whose name begins with the text (case-sensitive); -1 for
// none, an empty text or no table.
int16_t pattern_FindByName(const char* text);
// The entry whose whole name equals the text, letter case aside; -1 for none.
int16_t pattern_FindExact(const char* text);

// Appends a pattern (name and description cut to 19 characters, at most 9
// values kept); false when the table is full or missing, there is no value,
// or an entry of exactly that name exists.
bool pattern_Add(const char* name, const char* description, int valueCount, const double* values);

// The standard patterns found by name at start-up (strings 4153, 4154 and
// 4155): -1 when the table has none of that name.
int16_t pattern_SketchPattern();
int16_t pattern_ViewToolPattern();
int16_t pattern_HiddenPattern();
