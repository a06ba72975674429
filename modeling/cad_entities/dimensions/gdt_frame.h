// Feature-control frames (dimension kind 'h'): the frame record that holds a
// frame's whole content, its block inside the dimension record, and the
// table of GD&T symbols with the font that draws them.
//
// A frame shows an optional size callout line above one or two rows; each row
// holds a characteristic symbol, a tolerance cell with its modifiers and up
// to three datum references. The record is a plain value: the frame dialog,
// the property page, clones and undo snapshots copy it whole.
//
// The 37 symbols are one-character texts. "gdt.ini" names the font in
// [_Header_] FontName and gives one character code per symbol key in the
// section named like the font. The font we ship is a glyph set written in the
// stroke font's file grammar ("GlyphFile" in the header, in the Environ data
// folder); its glyphs join the stroke font's table at the codes gdt.ini gives,
// so symbols measure and draw exactly like stroke text, headless or not. A
// symbol whose code the set does not draw falls back to the default GD&T font
// name and is logged once.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "modeling/math/pt3d.h"

class DimenClass;

struct GdtUnitBasis {
    int16_t BasisKind = -1;  // -1 none, 1 per unit length, 2 per unit area
    double BasisLength = 0;
    double BasisWidth = 0;
};

struct GdtDatumRef {
    int16_t RefKind = -1;  // -1 no reference (ends the row's list), 1 single, 2 a pair
    char Datum[4] = {};    // at most 3 letters
    char Datum2[4] = {};
    int16_t MatCond = -1;  // 1 maximum, 2 least, 3 regardless of feature size
    int16_t MatCond2 = -1;
};

struct GdtFrameRow {
    int16_t GeomCharac = -1;  // -1 empty row, 0 no symbol, 1..14 the symbols 20..33
    int16_t TolShape = -1;    // 1 the diameter symbol before the tolerance
    double Tolerance = 0;
    GdtUnitBasis UnitBasis;
    int16_t TolModMatCond = -1;  // 1 maximum, 2 least, 3 regardless of feature size
    int16_t TolModOther = -1;    // 1 free state, 2 statistical, 3 tangent plane
    int16_t ProjTolZone = -1;    // 1 shows the projected-zone symbol and height
    double ProjHeight = 0;
    std::array<GdtDatumRef, 3> Datums{};
};

struct GdtFrameRecord {
    int16_t Leader = 1;
    int16_t NoSizeCallout = 0;
    int16_t TolType = 13;  // the style record's ToleranceMode codes 1, 2, 5, 6, 13
    int16_t FeatureCount = 0;
    int16_t Feature = -1;  // 1..11, see gdt_FeatureSymbol
    double SizeValue = 0;
    double UpperTol = 0;
    double LowerTol = 0;        // the magnitude of the lower deviation, or the lower limit
    int16_t MinMaxAvg = -1;     // 1 " MIN", 2 " MAX", 3 " AVG", 4 " THRU"
    int16_t SizeModifier = -1;  // 1 free state, 2 statistical
    int16_t Reference = 0;
    int16_t FrameKind = 1;  // 1 one row, 2 two rows, 3 composite
    int16_t AllAround = 0;
    std::array<GdtFrameRow, 2> Rows{};
    // Results of the layout; never saved.
    Pt3D Corner{0, 0, 0};
    std::array<double, 7> ColWidth{};
    double RowHeight = 0;
    // Which piece slots hold symbols (bit k: slot k); set with the texts.
    uint64_t SymbolSlots = 0;

    // The frame block in the native document; 101 when written or read, 0 when
    // the stream failed or (reading) the block is damaged.
    int Write(FILE* stream, signed char mode) const;
    int Read(FILE* stream, signed char mode);
};

// The number of GD&T symbols and the default font name.
inline constexpr int GDT_SYMBOL_COUNT = 37;
inline constexpr const char* GDT_DEFAULT_FONT = "CyberMetricsGDT";

// Symbol indexes the frame uses by name.
inline constexpr int GDT_SYM_PLUSMINUS = 0;
inline constexpr int GDT_SYM_DIAMETER = 3;
inline constexpr int GDT_SYM_FREESTATE = 5;
inline constexpr int GDT_SYM_LEASTMC = 9;
inline constexpr int GDT_SYM_MAXMC = 10;
inline constexpr int GDT_SYM_PROJZONE = 12;
inline constexpr int GDT_SYM_RFS = 13;
inline constexpr int GDT_SYM_STATTOL = 14;
inline constexpr int GDT_SYM_TANGENT = 15;

// The key of a symbol in gdt.ini ("Diameter"); null outside 0..36.
const char* gdt_SymbolKey(int index);
// The one-character text of a symbol, loading the table first when it is not
// loaded; null for an index outside 0..36. A symbol without a code gives "".
const char* gdt_SymbolText(int index);
// The symbol's character code as loaded (-1 before loading).
int gdt_SymbolCode(int index);
// The font id a symbol piece takes: the stroke font when the shipped glyph
// set draws the symbol, else the id of the default GD&T font (logged once per
// symbol).
int16_t gdt_SymbolFontId(int index);
// The GD&T font name, read once from gdt.ini; copied into buffer (at most
// length - 1 characters) when one is given.
const char* gdt_GetFontName(char* buffer, int length);
// The font-table index of the GD&T font: the stroke font's position when the
// font is our glyph set, else its entry by name; 0 when it is not installed.
int16_t gdt_GetFontIndex();
// 1 for a non-empty text of the capitals without I, O and Q, else 0.
int gdt_IsDatumText(const char* text);
// The rows a record shows (0, 1 or 2) and whether they form a composite frame.
int gdt_RowCount(const GdtFrameRecord& record, int* composite);
// The symbol index of a callout feature code 1..11, or -1.
int gdt_FeatureSymbol(int feature);

// The frame block of a dimension's record (record versions 5 on, kind 'h').
// The reader replaces the dimension's frame record only when the whole block
// read; a damaged block gives 0 and leaves it as it was.
int gdt_WriteFrame(const DimenClass& dim, FILE* stream, signed char mode);
int gdt_ReadFrame(DimenClass& dim, FILE* stream, signed char mode);

// Forgets the loaded table, font name and index (tests point gdt.ini elsewhere).
void gdt_ResetSymbols();
// The messages logged so far about symbols the glyph set lacks.
int gdt_MissingGlyphLogCount();
// How often the symbol table was read from gdt.ini since the last reset.
int gdt_SymbolTableLoads();
