// The frame record, its block in documents and the GD&T symbol table.
#include "modeling/cad_entities/dimensions/gdt_frame.h"

#include <cstring>
#include <string>

#include "modeling/base/filemgr.h"
#include "modeling/base/fio.h"
#include "modeling/base/fio_state.h"
#include "modeling/base/iniutils.h"
#include "modeling/base/msglog.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "modeling/win2d/win2d_fonts.h"

namespace {

// The success status of the frame block's reads and writes; both give 0 when the stream failed.
constexpr int kStatusOk = 101;
constexpr const char* kHeader = "_Header_";

// The position in this list is the symbol index used throughout: LoadSymbols looks each key up in
// the font's section, and gdt_FeatureSymbol holds positions as plain numbers. Inserting or
// reordering a key shifts those numbers, so its table has to change with it.
constexpr const char* kKeys[GDT_SYMBOL_COUNT] = {
    "PlusMinus",   "Between",          "CtrBore",     "Diameter",      "ContRadius",  "ModFreeState",
    "SphDiameter", "SphRadius",        "Radius",      "ModLeastMC",    "ModMaxMC",    "DimOrigin",
    "ProjTolZone", "RegardlessFS",     "StatTol",     "TangentPln",    "NumTimes",    "AllAround",
    "DepthDeep",   "CtrSink",          "Flatness",    "Straightness",  "Circularity", "Cylindricity",
    "Angularity",  "Perpendicularity", "Parallelism", "Position",      "ProfileSurf", "ProfileLine",
    "CircRunout",  "TotRunout",        "Symmetry",    "Concentricity", "Square",      "ConicalTaper",
    "Slope"};

struct SymbolEntry {
    // -1 stands until LoadSymbols has run; a key absent from the section gives 0 instead, which
    // counts as no character.
    int code = -1;
    char text[2] = {};
    bool drawnBySet = false;
    bool missingLogged = false;
};

struct SymbolState {
    SymbolEntry entries[GDT_SYMBOL_COUNT];
    // Set once the table was read: a file whose PlusMinus code is -1 would
    // otherwise be read again for every symbol asked for.
    bool loaded = false;
    // Both the font's name and the ini section holding its symbol codes. Non-empty also means that
    // LoadFontName has done its work.
    std::string fontName;
    bool fontIsGlyphSet = false;
    // 0 means not looked up yet, so gdt_GetFontIndex asks again as long as the lookup itself
    // answers 0.
    int16_t fontIndex = 0;
    int missingLogs = 0;
    int loads = 0;
};

SymbolState& State() {
    // Built on the first call, so it does not depend on the order in which static objects of other
    // sources are initialised.
    static SymbolState state;
    return state;
}

std::string GdtIniPath() {
    return FILE_GetFilePath(FOLDERID_ENVIRON, 9);
}

void LoadFontName() {
    SymbolState& s = State();
    // A known name ends the call here, so until gdt_ResetSymbols the glyph file is added at most
    // once and its failure logged at most once.
    if (!s.fontName.empty())
        return;
    IniFile ini(GdtIniPath(), false);
    char name[64] = {};
    ini.GetString(kHeader, "FontName", GDT_DEFAULT_FONT, name, sizeof name);
    s.fontName = name[0] != '\0' ? name : GDT_DEFAULT_FONT;
    // Our own glyph set: its glyphs join the stroke font's table.
    const std::string glyphFile = ini.GetText(kHeader, "GlyphFile", "");
    s.fontIsGlyphSet = false;
    if (!glyphFile.empty()) {
        const std::string path = FILE_ResolveFile(FOLDERID_ENVIRON, glyphFile, false, false);
        if (!path.empty() && plotter_AddGlyphFile(path) >= 0)
            s.fontIsGlyphSet = true;
        else
            LOGGER_Error(("The GD&T glyph set \"" + glyphFile +
                          "\" cannot be read; the symbols use the font " + GDT_DEFAULT_FONT + ".")
                             .c_str(),
                         __FILE__, __LINE__);
    }
}

void LoadSymbols() {
    SymbolState& s = State();
    // Has to come first: the loop needs the font's name as its section, and the glyph set must
    // already be in the stroke font's table for plotter_Glyph to find its strokes.
    LoadFontName();
    IniFile ini(GdtIniPath(), false);
    for (int i = 0; i < GDT_SYMBOL_COUNT; ++i) {
        SymbolEntry& e = s.entries[i];
        e.code = ini.GetShort(s.fontName.c_str(), kKeys[i], 0);
        // Only the low byte is kept: a code of 0x141 becomes 0x41, the text "A". A code of 0
        // leaves an empty text.
        e.text[0] = static_cast<char>(e.code & 0xFF);
        e.text[1] = '\0';
        const unsigned char c = static_cast<unsigned char>(e.code & 0xFF);
        const StrokeGlyph* glyph = plotter_Glyph(c);
        // A glyph in the table is not enough, because the stroke font may have it without any
        // glyph set loaded. The set must be active, the character non-zero and the glyph must have
        // strokes; otherwise gdt_SymbolFontId picks an outline font.
        e.drawnBySet = s.fontIsGlyphSet && c != 0 && glyph != nullptr && !glyph->strokes.empty();
    }
    s.loaded = true;
    ++s.loads;
}

void EnsureLoaded() {
    if (!State().loaded)
        LoadSymbols();
}

}  // namespace

// ---- the symbol table -----------------------------------------------------------------

const char* gdt_SymbolKey(int index) {
    return index >= 0 && index < GDT_SYMBOL_COUNT ? kKeys[index] : nullptr;
}

// The pointer leads into the shared table, so the caller neither frees nor keeps it:
// gdt_ResetSymbols clears the text behind it. Null for an index out of range, an empty text for a
// symbol without a code.
const char* gdt_SymbolText(int index) {
    if (index < 0 || index >= GDT_SYMBOL_COUNT)
        return nullptr;
    EnsureLoaded();
    return State().entries[index].text;
}

int gdt_SymbolCode(int index) {
    if (index < 0 || index >= GDT_SYMBOL_COUNT)
        return -1;
    // Does not load the table: before gdt_SymbolText or gdt_SymbolFontId has run, the answer is
    // -1, the same as for an index out of range.
    return State().entries[index].code;
}

// Chooses the font per symbol, so one frame can mix fonts: the stroke font where the glyph set
// draws the symbol, the default font where the set lacks it, and the font named in the ini file
// when no set is loaded.
int16_t gdt_SymbolFontId(int index) {
    EnsureLoaded();
    SymbolState& s = State();
    if (index >= 0 && index < GDT_SYMBOL_COUNT && s.entries[index].drawnBySet)
        return TEXT_STROKE_FONT;
    if (index >= 0 && index < GDT_SYMBOL_COUNT && s.fontIsGlyphSet && !s.entries[index].missingLogged &&
        s.entries[index].code != 0) {
        // Marked per symbol, so that repeated drawing logs a missing glyph once and not at each
        // redraw.
        s.entries[index].missingLogged = true;
        ++s.missingLogs;
        LOGGER_Error(("The GD&T glyph set " + s.fontName + " has no glyph for the symbol " + kKeys[index] +
                      "; it is drawn in the font " + GDT_DEFAULT_FONT + ".")
                         .c_str(),
                     __FILE__, __LINE__);
    }
    // With a glyph set loaded, fontName names that set, so the fallback looks up the default font
    // by its own name.
    if (s.fontIsGlyphSet)
        return font_Find(GDT_DEFAULT_FONT);
    return font_IdOfIndex(gdt_GetFontIndex());
}

// The buffer receives a copy cut to length - 1 characters (a name of 10 characters and a length of
// 8 give 7 and the terminator). The answer is the full name in the shared state, not the buffer,
// and does not outlive gdt_ResetSymbols.
const char* gdt_GetFontName(char* buffer, int length) {
    LoadFontName();
    const std::string& name = State().fontName;
    if (buffer != nullptr && length > 0) {
        const std::size_t n = std::min(name.size(), static_cast<std::size_t>(length - 1));
        std::memcpy(buffer, name.data(), n);
        buffer[n] = '\0';
    }
    return name.c_str();
}

int16_t gdt_GetFontIndex() {
    SymbolState& s = State();
    LoadFontName();
    if (s.fontIsGlyphSet)
        return font_IndexOfId(TEXT_STROKE_FONT);
    if (s.fontIndex == 0)
        s.fontIndex = font_IndexByName(s.fontName.c_str());
    return s.fontIndex;
}

// The next request reads the ini file again. Both counters and the logged marks start over too, so
// a missing glyph can be logged once more; glyphs already added to the stroke font are not removed
// here.
void gdt_ResetSymbols() {
    State() = SymbolState();
}

int gdt_MissingGlyphLogCount() {
    return State().missingLogs;
}

int gdt_SymbolTableLoads() {
    return State().loads;
}

int gdt_IsDatumText(const char* text) {
    if (text == nullptr || *text == '\0')
        return 0;
    // Capitals without I, O and Q are accepted, in any number: "AB" gives 1, while "a", "A1" and
    // "I" give 0.
    for (const char* p = text; *p != '\0'; ++p)
        if (std::strchr("ABCDEFGHJKLMNPRSTUVWXYZ", *p) == nullptr)
            return 0;
    return 1;
}

int gdt_RowCount(const GdtFrameRecord& record, int* composite) {
    int c = 0;
    int rows = 0;
    switch (record.FrameKind) {
        case 1:
            rows = 1;
            break;
        case 2:
            rows = 2;
            break;
        case 3:
            rows = 2;
            c = 1;
            break;
        default:
            rows = 0;
    }
    // -1 marks a row without a characteristic. An empty first row empties the frame, even a
    // composite one. An empty second row reduces FrameKind 2 to one row, but a composite
    // (FrameKind 3) keeps both, since its second row may have no characteristic of its own.
    if (record.Rows[0].GeomCharac == -1) {
        rows = 0;
        c = 0;
    } else if (c == 0 && record.Rows[1].GeomCharac == -1) {
        rows = 1;
    }
    if (composite != nullptr)
        *composite = c;
    return rows;
}

int gdt_FeatureSymbol(int feature) {
    // Indices into kKeys; features count from 1, so slot 0 is a filler. Feature 6, for example,
    // gives 34, the key "Square".
    static constexpr int kSymbols[12] = {-1, 3, 6, 8, 4, 7, 34, 2, 19, 18, 36, 35};
    return feature >= 1 && feature <= 11 ? kSymbols[feature] : -1;
}

// ---- the frame block ------------------------------------------------------------------

namespace {

void WriteDatum(FILE* f, signed char mode, const GdtDatumRef& d) {
    // ReadDatum reads this leading number and drops it. The fields carry no tags, so the two
    // functions must keep the same order and types.
    FIO_WriteShort(f, mode, 1);
    FIO_WriteShort(f, mode, d.RefKind);
    FIO_WriteString(f, mode, d.Datum);
    FIO_WriteString(f, mode, d.Datum2);
    FIO_WriteShort(f, mode, d.MatCond);
    FIO_WriteShort(f, mode, d.MatCond2);
}

void ReadDatum(FILE* f, signed char mode, GdtDatumRef* d) {
    FIO_ReadShort(f, mode);
    d->RefKind = FIO_ReadShort(f, mode);
    // The letters of a longer text in a file are cut to three.
    FIO_ReadString(f, mode, d->Datum, sizeof d->Datum);
    FIO_ReadString(f, mode, d->Datum2, sizeof d->Datum2);
    d->MatCond = FIO_ReadShort(f, mode);
    d->MatCond2 = FIO_ReadShort(f, mode);
}

void WriteRow(FILE* f, signed char mode, const GdtFrameRow& r) {
    FIO_WriteShort(f, mode, 1);
    FIO_WriteShort(f, mode, r.GeomCharac);
    FIO_WriteShort(f, mode, r.TolShape);
    FIO_WriteDouble(f, mode, r.Tolerance);
    FIO_WriteShort(f, mode, r.TolModMatCond);
    FIO_WriteShort(f, mode, r.TolModOther);
    FIO_WriteShort(f, mode, r.ProjTolZone);
    FIO_WriteDouble(f, mode, r.ProjHeight);
    // A second leading number, before the unit basis; ReadRow skips it at the same place.
    FIO_WriteShort(f, mode, 1);
    FIO_WriteShort(f, mode, r.UnitBasis.BasisKind);
    FIO_WriteDouble(f, mode, r.UnitBasis.BasisLength);
    FIO_WriteDouble(f, mode, r.UnitBasis.BasisWidth);
    // The number of datums is not written: the array's size fixes the layout, and changing it
    // would shift everything after it in existing documents.
    for (const GdtDatumRef& d : r.Datums)
        WriteDatum(f, mode, d);
}

void ReadRow(FILE* f, signed char mode, GdtFrameRow* r) {
    FIO_ReadShort(f, mode);
    r->GeomCharac = FIO_ReadShort(f, mode);
    r->TolShape = FIO_ReadShort(f, mode);
    r->Tolerance = FIO_ReadDouble(f, mode);
    r->TolModMatCond = FIO_ReadShort(f, mode);
    r->TolModOther = FIO_ReadShort(f, mode);
    r->ProjTolZone = FIO_ReadShort(f, mode);
    r->ProjHeight = FIO_ReadDouble(f, mode);
    FIO_ReadShort(f, mode);
    r->UnitBasis.BasisKind = FIO_ReadShort(f, mode);
    r->UnitBasis.BasisLength = FIO_ReadDouble(f, mode);
    r->UnitBasis.BasisWidth = FIO_ReadDouble(f, mode);
    for (GdtDatumRef& d : r->Datums)
        ReadDatum(f, mode, &d);
}

}  // namespace

int GdtFrameRecord::Write(FILE* f, signed char mode) const {
    FIO_WriteShort(f, mode, 1);
    FIO_WriteShort(f, mode, 1);
    // Flags are saved as booleans, so any non-zero value comes back as 1.
    FIO_WriteBool(f, mode, Leader != 0);
    FIO_WriteBool(f, mode, NoSizeCallout != 0);
    FIO_WriteShort(f, mode, TolType);
    FIO_WriteShort(f, mode, FeatureCount);
    FIO_WriteShort(f, mode, Feature);
    FIO_WriteDouble(f, mode, SizeValue);
    FIO_WriteDouble(f, mode, UpperTol);
    FIO_WriteDouble(f, mode, LowerTol);
    FIO_WriteShort(f, mode, MinMaxAvg);
    FIO_WriteShort(f, mode, SizeModifier);
    FIO_WriteBool(f, mode, Reference != 0);
    FIO_WriteShort(f, mode, FrameKind);
    FIO_WriteBool(f, mode, AllAround != 0);
    for (const GdtFrameRow& r : Rows)
        WriteRow(f, mode, r);
    // The stream's state is asked once, after the last field; a failed write may leave part of the
    // block behind.
    return FIO_Failed(f) ? 0 : kStatusOk;
}

int GdtFrameRecord::Read(FILE* f, signed char mode) {
    // Everything is read into a local record and copied over only when the stream held up, so a
    // failed read leaves this record unchanged.
    GdtFrameRecord r;
    FIO_ReadShort(f, mode);
    FIO_ReadShort(f, mode);
    r.Leader = FIO_ReadBool(f, mode) ? 1 : 0;
    r.NoSizeCallout = FIO_ReadBool(f, mode) ? 1 : 0;
    r.TolType = FIO_ReadShort(f, mode);
    r.FeatureCount = FIO_ReadShort(f, mode);
    r.Feature = FIO_ReadShort(f, mode);
    r.SizeValue = FIO_ReadDouble(f, mode);
    r.UpperTol = FIO_ReadDouble(f, mode);
    r.LowerTol = FIO_ReadDouble(f, mode);
    r.MinMaxAvg = FIO_ReadShort(f, mode);
    r.SizeModifier = FIO_ReadShort(f, mode);
    r.Reference = FIO_ReadBool(f, mode) ? 1 : 0;
    r.FrameKind = FIO_ReadShort(f, mode);
    r.AllAround = FIO_ReadBool(f, mode) ? 1 : 0;
    for (GdtFrameRow& row : r.Rows)
        ReadRow(f, mode, &row);
    if (FIO_Failed(f))
        return 0;
    *this = r;
    return kStatusOk;
}

int gdt_WriteFrame(const DimenClass& dim, FILE* stream, signed char mode) {
    // A frame without a record of its own saves the defaults, so that its
    // block is always whole.
    const GdtFrameRecord defaults;
    return (dim.GdtFrame ? *dim.GdtFrame : defaults).Write(stream, mode);
}

int gdt_ReadFrame(DimenClass& dim, FILE* stream, signed char mode) {
    auto record = std::make_unique<GdtFrameRecord>();
    const int status = record->Read(stream, mode);
    if (status != kStatusOk)
        return status;
    // Replaces the dimension's frame only after a whole read; on failure the earlier frame, or
    // none, stays.
    dim.GdtFrame = std::move(record);
    return status;
}
