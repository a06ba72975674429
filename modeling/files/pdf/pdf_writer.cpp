// The PDF file writer: objects, streams, fonts, cross references.
#include "modeling/files/pdf/pdf_writer.h"

#include <zlib.h>

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "modeling/files/pdf_state.h"

namespace {

// The object numbering rests on this count. Each font takes two objects, so the fonts fill 322
// numbers, and the fixed offsets 323 to 327 in WriteFonts and PDF_Finish follow from that. Adding
// or removing a font means changing those offsets as well.
constexpr int kFontCount = 161;
// Size in bytes of the read and write buffers, used both for compressing attachments and for
// copying images.
constexpr std::size_t kChunk = 16384;

// What PDF_Finish needs to know about a page whose content was written earlier. The images vector
// holds the object numbers that PDF_PlaceImage used on the page, which become the page's XObject
// resources.
struct PageRecord {
    double width = 0;
    double height = 0;
    std::vector<int32_t> images;
};

// The open file and the tables the state record does not hold. The tables
// grow with the document.
std::FILE* gFile = nullptr;
// Sticky: a failed write, read or attachment sets it, and it stays set until PDF_Reset. The
// drawing calls return nothing, so PDF_Finish folds this flag into its result.
bool gFailed = false;
std::vector<int32_t> gOffsets;  // entry k: the byte offset of object k + 1
// Indexed by the zero-based page number. The entry at state.pageCount is the page being drawn,
// because PDF_EndContent raises that count last.
std::vector<PageRecord> gPages;

// Resource f is entry f - 1, so F1 is Algerian and F161 is ZapfDingbats. The order is fixed by
// kFamilies and WidthsOf, which refer to these fonts by number. Moving a name would silently pair
// the other tables with the wrong face.
const char* const kFontNames[kFontCount] = {"Algerian",
                                            "BookAntiqua-Bold",
                                            "BookAntiqua-BoldItalic",
                                            "BookAntiqua-Italic",
                                            "Arial",
                                            "Arial-Bold",
                                            "Arial-BoldItalic",
                                            "Arial-Italic",
                                            "ArialNarrow",
                                            "ArialNarrow-Bold",
                                            "ArialNarrow-BoldItalic",
                                            "ArialNarrow-Italic",
                                            "ArialUnicodeMS",
                                            "ArialBlack",
                                            "BaskervilleOldFace",
                                            "Bauhaus93",
                                            "BellMT",
                                            "BellMT-Bold",
                                            "BellMT-Italic",
                                            "BernardMTCondensed",
                                            "BookAntiqua",
                                            "BodoniMTPosterCompressed",
                                            "BookmanOldStyle",
                                            "BookmanOldStyle-Bold",
                                            "BookmanOldStyle-BoldItalic",
                                            "BookmanOldStyle-Italic",
                                            "BritannicBold",
                                            "BerlinSansFB-Bold",
                                            "BerlinSansFBDemi-Bold",
                                            "BerlinSansFB",
                                            "Broadway",
                                            "ComicSansMS-Bold",
                                            "CooperBlack",
                                            "CourierNew",
                                            "CourierNew-Bold",
                                            "CourierNew-BoldItalic",
                                            "CourierNew-Italic",
                                            "Courier-Bold",
                                            "Courier-BoldOblique",
                                            "Courier-Oblique",
                                            "Courier",
                                            "EstrangeloEdessa",
                                            "FranklinGothicMedium",
                                            "FranklinGothicMedium-Italic",
                                            "FreestyleScript",
                                            "FootlightMTLight",
                                            "Garamond",
                                            "Garamond-Bold",
                                            "Garamond-Italic",
                                            "Gautami",
                                            "Georgia",
                                            "Georgia-Bold",
                                            "Georgia-Italic",
                                            "Georgia-BoldItalic",
                                            "CenturyGothic",
                                            "CenturyGothic-Bold",
                                            "CenturyGothic-BoldItalic",
                                            "CenturyGothic-Italic",
                                            "HarlowSolidItalic-Italic",
                                            "Harrington",
                                            "Haettenschweiler",
                                            "Helvetica-Bold",
                                            "Kartika",
                                            "KunstlerScript",
                                            "Latha",
                                            "WideLatin",
                                            "LucidaBright",
                                            "LucidaBright-Demibold",
                                            "LucidaBright-DemiboldItalic",
                                            "LucidaBright-Italic",
                                            "LucidaCalligraphy-Italic",
                                            "LucidaFax",
                                            "LucidaFax-Demibold",
                                            "LucidaFax-DemiboldItalic",
                                            "LucidaFax-Italic",
                                            "LucidaHandwriting-Italic",
                                            "LucidaSans",
                                            "LucidaSans-DemiboldRoman",
                                            "LucidaSans-DemiboldItalic",
                                            "LucidaSans-Italic",
                                            "LucidaConsole",
                                            "LucidaSansUnicode",
                                            "Magneto-Bold",
                                            "Mangal",
                                            "Marlett",
                                            "MaturaMTScriptCapitals",
                                            "MicrosoftSansSerif",
                                            "Mistral",
                                            "MonotypeCorsiva",
                                            "MVBoli",
                                            "NiagaraEngraved",
                                            "NiagaraSolid",
                                            "OldEnglishTextMT",
                                            "MSReferenceSansSerif",
                                            "MSReferenceSpecialty",
                                            "ShowcardGothic",
                                            "Shruti",
                                            "SimHei",
                                            "SnapITC",
                                            "Stencil",
                                            "Sylfaen",
                                            "SymbolMT",
                                            "Tahoma",
                                            "Tahoma-Bold",
                                            "TempusSansITC",
                                            "Times-Bold",
                                            "Times-BoldItalic",
                                            "Times-Italic",
                                            "Times-Roman",
                                            "TimesNewRoman",
                                            "TimesNewRoman-Bold",
                                            "TimesNewRoman-BoldItalic",
                                            "TimesNewRoman-Italic",
                                            "TrebuchetMS",
                                            "TrebuchetMS-Bold",
                                            "TrebuchetMS-BoldItalic",
                                            "TrebuchetMS-Italic",
                                            "Tunga",
                                            "Verdana",
                                            "Verdana-Bold",
                                            "Verdana-Italic",
                                            "Verdana-BoldItalic",
                                            "VinerHandITC",
                                            "Vivaldi-Italic",
                                            "BrushScriptMT-Italic",
                                            "BookshelfSymbol7",
                                            "CalifornianFB-Bold",
                                            "CalifornianFB-Italic",
                                            "CalifornianFB",
                                            "Centaur",
                                            "Century",
                                            "Chiller",
                                            "ColonnaMT",
                                            "ComicSansMS",
                                            "Helvetica-BoldOblique",
                                            "Helvetica-Oblique",
                                            "Helvetica",
                                            "HighTowerText",
                                            "HighTowerText-Italic",
                                            "Impact",
                                            "InformalRoman",
                                            "KristenITC",
                                            "Jokerman",
                                            "JuiceITC",
                                            "Onyx",
                                            "PalatinoLinotype",
                                            "PalatinoLinotype-Bold",
                                            "PalatinoLinotype-BoldItalic",
                                            "PalatinoLinotype-Italic",
                                            "Parchment",
                                            "Playbill",
                                            "PoorRichard",
                                            "Raavi",
                                            "Ravie",
                                            "VladimirScript",
                                            "Vrinda",
                                            "Webdings",
                                            "Wingdings",
                                            "Wingdings2",
                                            "Wingdings3",
                                            "ZapfDingbats"};

// One family: its name and the resource numbers of regular, bold, bold
// italic and italic.
struct Family {
    const char* name;
    // Indexed by code % 4 in PDF_FontResource, hence the order regular, bold, bold italic, italic.
    // The values are 1-based resource numbers, not indexes into kFontNames.
    std::array<int16_t, 4> fonts;
};

// For a family with a single face: the four styles share one resource, so asking for bold still
// gives a valid font.
constexpr Family F(const char* name, int16_t all) {
    return {name, {all, all, all, all}};
}
// Families that lack a style repeat a neighbouring one. Garamond has no bold italic face and
// passes 47, 48, 48, 49, so bold italic falls back to bold.
constexpr Family F(const char* name, int16_t r, int16_t b, int16_t bi, int16_t i) {
    return {name, {r, b, bi, i}};
}

// The position in this table is part of the font code: family index times four plus style.
// Inserting or reordering a row changes the meaning of the codes callers pass. The numbers need
// not ascend within a row: Georgia has 54 before 53 because kFontNames lists its italic ahead of
// its bold italic.
const Family kFamilies[100] = {F("Algerian", 1),
                               F("Book Antiqua", 21, 2, 3, 4),
                               F("Arial", 5, 6, 7, 8),
                               F("Arial Narrow", 9, 10, 11, 12),
                               F("ArialUnicodeMS", 13),
                               F("Arial Black", 14),
                               F("BaskervilleOldFace", 15),
                               F("Bauhaus93", 16),
                               F("BellMT", 17, 18, 18, 19),
                               F("BernardMTCondensed", 20),
                               F("BodoniMTPosterCompressed", 22),
                               F("Bookman Old Style", 23, 24, 25, 26),
                               F("BritannicBold", 27),
                               F("BerlinSansFB", 30, 28, 28, 28),
                               F("BerlinSansFBDemi", 29),
                               F("Broadway", 31),
                               F("Comic Sans MS", 134, 32, 32, 32),
                               F("CooperBlack", 33),
                               F("Courier New", 34, 35, 36, 37),
                               F("Courier", 41, 38, 39, 40),
                               F("Estrangelo Edessa", 42),
                               F("Franklin Gothic Medium", 43, 44, 44, 44),
                               F("Freestyle Script", 45),
                               F("Footlight MT Light", 46),
                               F("Garamond", 47, 48, 48, 49),
                               F("Gautami", 50),
                               F("Georgia", 51, 52, 54, 53),
                               F("Century Gothic", 55, 56, 57, 58),
                               F("Harlow Solid Italic", 59),
                               F("Harrington", 60),
                               F("Haettenschweiler", 61),
                               F("Kartika", 63),
                               F("KunstlerScript", 64),
                               F("Latha", 65),
                               F("Wide Latin", 66),
                               F("Lucida Bright", 67, 68, 69, 70),
                               F("Lucida Calligraphy", 71),
                               F("Lucida Fax", 72, 73, 74, 75),
                               F("Lucida Handwriting", 76),
                               F("Lucida Sans", 77, 78, 79, 80),
                               F("Lucida Console", 81),
                               F("Lucida Sans Unicode", 82),
                               F("Magneto", 83),
                               F("Mangal", 84),
                               F("Marlett", 85),
                               F("Matura MT Script Capitals", 86),
                               F("Microsoft Sans Serif", 87),
                               F("Mistral", 88),
                               F("Monotype Corsiva", 89),
                               F("MVBoli", 90),
                               F("Niagara Engraved", 91),
                               F("Niagara Solid", 92),
                               F("Old English Text MT", 93),
                               F("MS Reference Sans Serif", 94),
                               F("MS Reference Specialty", 95),
                               F("Showcard Gothic", 96),
                               F("Shruti", 97),
                               F("Sim Hei", 98),
                               F("Snap ITC", 99),
                               F("Stencil", 100),
                               F("Sylfaen", 101),
                               F("Symbol MT", 102),
                               F("Tahoma", 103, 104, 104, 104),
                               F("Tempus Sans ITC", 105),
                               F("Times", 106, 106, 107, 108),
                               F("Times Roman", 109),
                               F("Times New Roman", 110, 111, 112, 113),
                               F("Trebuchet MS", 114, 115, 116, 117),
                               F("Tunga", 118),
                               F("Verdana", 119, 120, 121, 122),
                               F("Viner Hand ITC", 123),
                               F("Vivaldi", 124),
                               F("Brush Script MT", 125),
                               F("Bookshelf Symbol7", 126),
                               F("Californian FB", 129, 127, 128, 128),
                               F("Centaur", 130),
                               F("Century", 131),
                               F("Chiller", 132),
                               F("Colonna MT", 133),
                               F("Helvetica", 137, 62, 135, 136),
                               F("High Tower Text", 138, 139, 139, 139),
                               F("Impact", 140),
                               F("Informal Roman", 141),
                               F("Kristen ITC", 142),
                               F("Jokerman", 143),
                               F("JuiceITC", 144),
                               F("Onyx", 145),
                               F("Palatino Linotype", 146, 147, 148, 149),
                               F("Parchment", 150),
                               F("Playbill", 151),
                               F("Poor Richard", 152),
                               F("Raavi", 153),
                               F("Ravie", 154),
                               F("Vladimir Script", 155),
                               F("Vrinda", 156),
                               F("Webdings", 157),
                               F("Wingdings", 158),
                               F("Wingdings2", 159),
                               F("Wingdings3", 160),
                               F("ZapfDingbats", 161)};

// Advance widths (thousandths of the size) of the codes 31..255.
constexpr int kFirstChar = 31;
// Both bounds also appear as literal text in the /FirstChar and /LastChar lines of WriteFonts. A
// row holds 225 widths, and the two places must agree or viewers would assign widths to the wrong
// codes.
constexpr int kLastChar = 255;
using WidthRow = std::array<int16_t, kLastChar - kFirstChar + 1>;

WidthRow Filled(int16_t value) {
    WidthRow row;
    row.fill(value);
    return row;
}

// A proportional sans-serif face: code 31, then 32..126 as printed, the rest
// one average width.
WidthRow SansRow() {
    // The 96 values cover codes 31 to 126, so the width of a code sits at index code - 31. For
    // example 'A' is code 65, index 34, width 667.
    static const int16_t kAscii[] = {
        750, 278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278,  333, 278, 278, 556, 556, 556,
        556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667, 611,
        778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667, 611,  722, 667, 944, 667, 667, 611,
        278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278, 556, 556,  222, 222, 500, 222, 833, 556,
        556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260,  334, 584};
    // Filling first gives codes 127 to 255 a width, since the loop below overwrites just the first
    // 96 entries.
    WidthRow row = Filled(556);
    for (std::size_t i = 0; i < std::size(kAscii); ++i)
        row[i] = kAscii[i];
    return row;
}

WidthRow DefaultRow() {
    // Eight widths for the codes 31 to 38; the codes from 39 on keep the filler value of 560.
    static const int16_t kHead[] = {334, 301, 363, 308, 728, 614, 766, 636};
    WidthRow row = Filled(560);
    for (std::size_t i = 0; i < std::size(kHead); ++i)
        row[i] = kHead[i];
    return row;
}

// The widths row of resource f (1-based).
const WidthRow& WidthsOf(int f) {
    // The rows are built on the first call and live until the program ends, so the returned
    // reference stays valid.
    static const WidthRow kDefault = DefaultRow();
    static const WidthRow kSans = SansRow();
    static const WidthRow kMono = Filled(600);
    static const WidthRow kMonoBold = Filled(650);
    static const WidthRow kSymbol = Filled(1000);
    // The numbers are positions in kFontNames: regular and italic Courier New, the two matching
    // Courier faces, and Lucida Console. The bold Courier faces follow in the next test with a
    // wider fixed pitch.
    if (f == 34 || f == 37 || f == 40 || f == 41 || f == 81)
        return kMono;
    if (f == 35 || f == 36 || f == 38 || f == 39)
        return kMonoBold;
    // Resources 157 to 161 are the picture fonts at the end of the name table, from Webdings to
    // ZapfDingbats. A font appended after them would land in this branch too.
    if (f >= 157)
        return kSymbol;
    // Fonts in this list share the sans row, serif faces such as Times included. A number missing
    // both here and in the tests above gets the default row, so the lookup has a result for every
    // f.
    static const int16_t kOwnRows[] = {2,   3,   4,   5,   6,   8,   9,   10,  12,  13,  14,  21,
                                       23,  24,  25,  26,  43,  44,  47,  48,  49,  51,  103, 104,
                                       106, 107, 108, 109, 110, 111, 112, 113, 119, 120, 121, 122};
    for (const int16_t own : kOwnRows)
        if (own == f)
            return kSans;
    return kDefault;
}

// Document bytes pass through here so that byteCount stays equal to the file position; the
// cross-reference offsets and stream lengths are taken from that counter. The compressed data of
// PDF_AttachFile is the one exception, and that function corrects the counter itself. With no file
// open the call does nothing and the counter stands still.
void Write(const char* bytes, std::size_t count) {
    if (gFile == nullptr || count == 0)
        return;
    if (std::fwrite(bytes, 1, count, gFile) != count)
        gFailed = true;
    // The count advances by the full amount even after a short write. The offsets are then no
    // longer reliable, but gFailed already makes PDF_Finish report failure.
    PDF_State().byteCount += static_cast<int32_t>(count);
}

void Line(const std::string& text) {
    // The byte count grows by the text length plus one. PDF_EndContent relies on that single
    // trailing line feed when it works out the stream length.
    Write(text.data(), text.size());
    Write("\n", 1);
}

std::string I(int64_t value) {
    return std::to_string(value);
}

std::string N(double value) {
    // Six decimals in fixed notation, so 0.5 becomes 0.500000.
    return PDF_Number(value, 6);
}

// Notes the current position as the offset of the next object.
void NoteObjectStart() {
    PdfDocumentState& state = PDF_State();
    // objectCount is the number of finished objects, so as a zero-based index it names the object
    // about to start: with 4 objects done, entry 4 receives the offset of object 5.
    const auto index = static_cast<std::size_t>(state.objectCount);
    if (gOffsets.size() <= index)
        gOffsets.resize(index + 1, 0);
    gOffsets[index] = state.byteCount;
}

// Ends an object: counts it and notes where the next one starts.
void EndObject() {
    // The count must rise before the position is noted, or the offset of the object just finished
    // would be overwritten. Since the next start is recorded here, nothing may be written between
    // this call and the next "n 0 obj" line.
    ++PDF_State().objectCount;
    NoteObjectStart();
}

int32_t NextObject() {
    // This reserves nothing: it returns the same number until EndObject runs. Callers may
    // therefore fetch it again in the middle of an object, as PDF_EndContent does.
    return PDF_State().objectCount + 1;
}

// Object numbers by the formulas of the file layout.
int32_t FontBase() {
    // Objects come in a fixed order: four per attachment, two per image, two per page content,
    // then the fonts. With 1 attachment, 2 images and 3 pages the base is 4 + 4 + 6 = 14, so font
    // 1 has its descriptor at 15 and its font object at 16. The formula holds only if callers add
    // attachments first, then images, then pages, and it gives the final value once no more will
    // be added.
    const PdfDocumentState& s = PDF_State();
    return 4 * s.attachmentCount + 2 * s.imageCount + 2 * s.pageCount;
}

void CloseFile() {
    if (gFile != nullptr)
        std::fclose(gFile);
    // Clearing the pointer makes a second call harmless and turns later writes into no-ops.
    gFile = nullptr;
}

void WriteFonts() {
    // Taken before the first font is written, when the next object number is base + 1. The
    // references to the encoding objects point ahead to numbers that are reached after the font
    // loop.
    const int32_t base = FontBase();
    const int32_t selector = PDF_State().fontOption;
    // Selector 1 refers to the Cyrillic encoding object and 2 to the Western one; other values
    // name the predefined Mac Roman encoding, which needs no object. The same string serves all
    // the fonts, so the encoding is a choice for the whole document.
    const std::string encoding = selector == 1   ? "/Encoding " + I(base + 323) + " 0 R"
                                 : selector == 2 ? "/Encoding " + I(base + 324) + " 0 R"
                                                 : "/Encoding /MacRomanEncoding";
    for (int f = 1; f <= kFontCount; ++f) {
        const std::string name = kFontNames[f - 1];
        Line(I(NextObject()) + " 0 obj");
        Line("<< /Type/FontDescriptor");
        Line("/Flags 32");
        Line("/FontBBox [0 0 1000 900]");
        Line("/ItalicAngle 0");
        Line("/FontName/" + name);
        Line(">> endobj");
        // Read before EndObject, while NextObject still returns the descriptor's own number. One
        // line later it would give the number of the font object, and the font would refer to
        // itself.
        const int32_t descriptor = NextObject();
        EndObject();
        Line(I(NextObject()) + " 0 obj");
        Line("<< /Type/Font");
        Line("/Subtype /TrueType");
        Line("/BaseFont/" + name);
        Line("/FirstChar 31");
        Line("/LastChar 255");
        Line("/FontDescriptor " + I(descriptor) + " 0 R");
        std::string widths = "/Widths [";
        for (const int16_t w : WidthsOf(f))
            widths += I(w) + " ";
        // The loop leaves a space after the last width, and the closing bracket replaces it.
        widths.back() = ']';
        Line(widths);
        Line(encoding);
        Line(">>");
        Line("endobj");
        EndObject();
    }
    // The Cyrillic encoding: code page 1251 letters on the standard base.
    Line(I(NextObject()) + " 0 obj");
    Line("<</Type/Encoding");
    Line("/Differences[");
    Line("168/afii10023");
    Line("184/afii10071");
    Line("192/afii10017");
    // In a Differences array a number sets the code, and the names after it take consecutive
    // codes. 192 is given to afii10017, so 10018 to 10022 fall on 193 to 197 and 10024 to 10049 on
    // 198 to 223. Then 10065 to 10070 take 224 to 229, and 10072 to 10097 end exactly at 255.
    // Names 10023 and 10071 are skipped because they already sit at 168 and 184; including them
    // would push the later letters one code too far.
    auto names = [](int from, int to) {
        for (int n = from; n <= to; ++n)
            Line("/afii" + I(n));
    };
    names(10018, 10022);
    names(10024, 10049);
    names(10065, 10070);
    names(10072, 10097);
    Line("176/degree");
    Line("177/plusminus");
    Line("]>>");
    Line("endobj");
    EndObject();
    // The Western encoding: Windows Latin-1 with the usual German and French
    // letters spelled out.
    Line(I(NextObject()) + " 0 obj");
    Line("<</Type/Encoding");
    Line("/BaseEncoding /WinAnsiEncoding");
    // The first entry opens the array and the last closes both it and the dictionary, so new codes
    // belong between them. The codes need not ascend, because each entry carries its own number.
    for (const char* entry :
         {"/Differences[196/Adieresis", "228/adieresis", "201/Eacute", "233/eacute", "214/Odieresis",
          "246/odieresis", "220/Udieresis", "252/udieresis", "223/germandbls", "171/guillemotleft",
          "187/guillemotright", "132/quotedblbase", "147/quotedblleft", "148/quotedblright", "176/degree",
          "128/Euro", "177/plusminus", "216/Oslash", "]>>"})
        Line(entry);
    Line("endobj");
    EndObject();
}

}  // namespace

// Formats in fixed notation without regard to the locale, since PDF numbers allow neither an
// exponent nor a decimal comma. Infinities and NaN are written as zero.
std::string PDF_Number(double value, int decimals) {
    if (!std::isfinite(value))
        value = 0;
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // Reached when the digits do not fit the 64 bytes: 1e60 with six decimals would need 68
    // characters and comes out as 0.
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

// Prepares text for a PDF string in parentheses. The limit counts output bytes, including the
// added backslashes, and text beyond it is dropped.
std::string PDF_EscapeText(const std::string& text, std::size_t limit) {
    std::string out;
    for (const char c : text) {
        const bool escape = c == '(' || c == ')' || c == '\\';
        // The test covers the backslash and its character together, so a pair is never split. With
        // limit 2, "a(b" gives "a": the escaped parenthesis would bring the size to 3. A lone
        // backslash at the end would otherwise escape the closing parenthesis of the string.
        if (out.size() + (escape ? 2 : 1) > limit)
            break;
        if (escape)
            out += '\\';
        out += c;
    }
    return out;
}

// Abandons the current document: an open file is closed as it stands, without fonts or
// cross-reference table. Call PDF_Finish first to keep a usable file.
void PDF_Reset() {
    CloseFile();
    gFailed = false;
    gOffsets.clear();
    gPages.clear();
    PDF_ResetState();
}

int PDF_Open(const std::string& path) {
    PDF_Reset();
    // Binary mode matters: on Windows, text mode would turn each line feed into two bytes and the
    // recorded offsets would fall behind the real ones. An existing file at the path is emptied.
    gFile = std::fopen(path.c_str(), "w+b");
    if (gFile == nullptr)
        return -1;
    Line("%PDF-1.4");
    // Object 1 has no EndObject before it, so its start is noted here, right after the nine bytes
    // of the header line.
    NoteObjectStart();
    return 1;
}

// Lets a caller notice trouble before finishing. The value survives PDF_Finish and is cleared by
// PDF_Reset, and therefore also by PDF_Open.
bool PDF_Failed() {
    return gFailed;
}

// Compresses from the current position of input to its end and writes at the current position of
// output. Both files stay open and belong to the caller. The result is 0 on success, zlib's own
// code if setup fails, and -1 for errors after that. Compressed bytes already written remain in
// the output after a failure, and byteCount is not touched.
int PDF_DeflateFile(std::FILE* input, std::FILE* output, int level) {
    // Zeroed members make zlib use its default allocation functions.
    z_stream stream{};
    const int init = deflateInit(&stream, level);
    if (init != Z_OK)
        return init;
    std::vector<unsigned char> in(kChunk), out(kChunk);
    int flush = Z_NO_FLUSH;
    do {
        stream.avail_in = static_cast<uInt>(std::fread(in.data(), 1, kChunk, input));
        if (std::ferror(input)) {
            deflateEnd(&stream);
            return -1;
        }
        // End of file shows up only when a read comes back short. A source of exactly 16384 bytes
        // is read once in full, then a second read returns 0 bytes, and that pass sends Z_FINISH
        // with no input.
        flush = std::feof(input) ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = in.data();
        // A completely filled output buffer means zlib may hold more, so the loop goes on until
        // some space is left. By then the input chunk has been consumed and in can be refilled.
        do {
            stream.avail_out = static_cast<uInt>(kChunk);
            stream.next_out = out.data();
            // Z_BUF_ERROR is deliberately let through: it means that no progress was possible,
            // which happens when the previous call filled the buffer exactly. That pass produces 0
            // bytes and ends the inner loop.
            if (deflate(&stream, flush) == Z_STREAM_ERROR) {
                deflateEnd(&stream);
                return -1;
            }
            const std::size_t produced = kChunk - stream.avail_out;
            if (std::fwrite(out.data(), 1, produced, output) != produced || std::ferror(output)) {
                deflateEnd(&stream);
                return -1;
            }
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return 0;
}

// Writes four objects: a name tree leaf, the file specification, the compressed stream and the
// stream's length. PDF_Finish finds the leaves at 4k - 3, so attachments must come before images
// and pages. The date and size strings go into the dictionary unchanged, while key and shownName
// are escaped. Returns 0, -1 if the source cannot be opened, or -2 if the data could not be
// written.
int PDF_AttachFile(const std::string& source, const std::string& key, const std::string& shownName,
                   const std::string& date, const std::string& size) {
    std::FILE* in = std::fopen(source.c_str(), "rb");
    // Checked before anything is written or counted, so a missing source leaves the document as it
    // was and further calls can go on.
    if (in == nullptr)
        return -1;
    PdfDocumentState& state = PDF_State();
    ++state.attachmentCount;
    const int32_t n = NextObject();
    const std::string k = PDF_EscapeText(key, 1024);
    Line(I(n) + " 0 obj");
    Line("<<");
    // The leaf holds a single key, so its lower and upper limits are the same string.
    Line("/Limits[(" + k + ")(" + k + ")]");
    Line("/Names[(" + k + ") " + I(n + 1) + " 0 R]>>");
    Line("endobj");
    EndObject();
    Line(I(n + 1) + " 0 obj");
    Line("<<");
    Line("/F(" + PDF_EscapeText(shownName, 1024) + ")");
    Line("/EF<</F " + I(n + 2) + " 0 R>>");
    Line("/Type/Filespec");
    Line(">>");
    Line("endobj");
    EndObject();
    Line(I(n + 2) + " 0 obj");
    // The length is unknown until the data has been compressed, so the dictionary refers to the
    // next object, which is written afterwards.
    Line("<</Length " + I(n + 3) + " 0 R");
    Line("/Filter/FlateDecode");
    Line("/Params<</Size " + size);
    Line("/ModDate (D:" + date + ")>>");
    Line("/Type/EmbeddedFile>>");
    Line("stream");
    state.streamStart = state.byteCount;
    int result = 0;
    if (gFile == nullptr || std::fflush(gFile) != 0) {
        result = -2;
    } else {
        // PDF_DeflateFile writes straight to the file and bypasses Write. The distance between the
        // two positions is added to byteCount; without it, the offsets of the later objects would
        // be too small by the size of the compressed data.
        const long before = std::ftell(gFile);
        if (PDF_DeflateFile(in, gFile, Z_DEFAULT_COMPRESSION) != 0)
            result = -2;
        const long after = std::ftell(gFile);
        if (before < 0 || after < before)
            result = -2;
        else
            state.byteCount += static_cast<int32_t>(after - before);
    }
    std::fclose(in);
    if (result != 0) {
        // The stream object has been started but not ended at this point, so the document cannot
        // be completed properly. The flag makes PDF_Finish return -1 even if the caller ignores
        // this result.
        gFailed = true;
        return result;
    }
    // Taken before the line feed in front of "endstream", which is not part of the data.
    state.streamEnd = state.byteCount;
    Write("\n", 1);
    Line("endstream");
    Line("endobj");
    EndObject();
    Line(I(n + 3) + " 0 obj");
    Line(I(state.streamEnd - state.streamStart));
    Line("endobj");
    EndObject();
    return 0;
}

// Copies the JPEG bytes unchanged into an image object, followed by an object with their length.
// The result is the object number, which PDF_PlaceImage expects as its image argument, or -1 if
// the file cannot be opened. Images must be added after the attachments and before the first page,
// because the page formulas count on that order. Width and height are pixel sizes taken from the
// caller, not read from the file.
int PDF_AddImage(const std::string& jpegPath, int32_t width, int32_t height) {
    std::FILE* in = std::fopen(jpegPath.c_str(), "rb");
    if (in == nullptr)
        return -1;
    PdfDocumentState& state = PDF_State();
    ++state.imageCount;
    const int32_t n = NextObject();
    Line(I(n) + " 0 obj");
    Line("<</Type/XObject");
    Line("/Subtype/Image");
    Line("/Width " + I(width));
    Line("/Height " + I(height));
    Line("/ColorSpace/DeviceRGB");
    Line("/BitsPerComponent 8");
    Line("/Length " + I(n + 1) + " 0 R");
    Line("/Filter/DCTDecode");
    Line(">>");
    Line("stream");
    const int32_t start = state.byteCount;
    std::vector<char> buffer(kChunk);
    std::size_t got = 0;
    // A read error also ends this loop with a count of 0, which is why ferror is asked afterwards.
    // The object is still completed, so the numbering stays intact while gFailed records the
    // problem.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        Write(buffer.data(), got);
    if (std::ferror(in))
        gFailed = true;
    std::fclose(in);
    // Measured from byteCount, and before the line feed that follows, so it covers the image data
    // alone.
    const int32_t length = state.byteCount - start;
    Write("\n", 1);
    Line("endstream");
    Line("endobj");
    EndObject();
    Line(I(n + 1) + " 0 obj");
    Line(I(length));
    Line("endobj");
    EndObject();
    return n;
}

// Opens the content stream of the next page; the drawing functions then append operators to it. No
// other object may be started until PDF_EndContent, as its text would land inside the stream. The
// page object itself comes later, in PDF_Finish, from the record kept here.
void PDF_BeginContent(double width, double height) {
    PdfDocumentState& state = PDF_State();
    const auto index = static_cast<std::size_t>(state.pageCount);
    if (gPages.size() <= index)
        gPages.resize(index + 1);
    // Replacing the whole record also empties the image list.
    gPages[index] = PageRecord{width, height, {}};
    const int32_t n = NextObject();
    Line(I(n) + " 0 obj");
    Line("<< /Length " + I(n + 1) + " 0 R>>");
    Line("stream");
    state.streamStart = state.byteCount;
}

void PDF_EndContent() {
    PdfDocumentState& state = PDF_State();
    // The stream data ends before the line feed that precedes "endstream";
    // every operator line ends with one, so the data keeps its last line feed
    // only when it is empty.
    const int32_t length = std::max(0, state.byteCount - state.streamStart - 1);
    // The stream object has not been ended yet, so this is the number PDF_BeginContent used, and n
    // + 1 is the length object its dictionary refers to. For the three lines q, S and Q the stream
    // holds 6 bytes and the stated length is 5.
    const int32_t n = NextObject();
    if (state.byteCount == state.streamStart)
        Write("\n", 1);
    Line("endstream");
    Line("endobj");
    EndObject();
    Line(I(n + 1) + " 0 obj");
    Line(I(length));
    Line("endobj");
    EndObject();
    // Raised last, because PDF_PlaceImage uses the old value to find the record of the page being
    // drawn.
    ++state.pageCount;
}

// Writes the objects that depend on final counts, then the cross-reference table and trailer, and
// closes the file. The order of the sections has to match the fixed offsets from base: fonts, two
// encodings, catalog at 325, outlines at 326, page tree at 327, then the pages. Returns 0 only if
// nothing failed since the document was opened; without an open file it returns -1.
int PDF_Finish() {
    if (gFile == nullptr)
        return -1;
    const PdfDocumentState& state = PDF_State();
    const int32_t base = FontBase();
    const int32_t attachments = state.attachmentCount;
    const int32_t pages = state.pageCount;
    WriteFonts();

    Line(I(NextObject()) + " 0 obj");
    Line("<< /Type/Catalog");
    Line("/Outlines " + I(base + 326) + " 0 R");
    Line("/Pages " + I(base + 327) + " 0 R");
    Line("/PageLayout/SinglePage");
    if (attachments > 0) {
        Line("/PageMode/UseAttachments");
        Line("/Names <</EmbeddedFiles <</Kids[");
        // Attachment k starts at object 4k - 3, so the leaves are objects 1, 5, 9 and so on.
        for (int k = 1; k <= attachments; ++k)
            Line(I(4 * k - 3) + " 0 R");
        Line("]>>>>");
    }
    Line(">>");
    Line("endobj");
    EndObject();

    Line(I(NextObject()) + " 0 obj");
    Line("<< /Type/Outlines");
    Line("/Count 0");
    Line(">>");
    Line("endobj");
    EndObject();

    Line(I(NextObject()) + " 0 obj");
    Line("<< /Type/Pages");
    Line("/Kids [");
    // The page objects are written after this list, but their numbers are already known. With a
    // base of 14, page 1 is object 342.
    for (int p = 1; p <= pages; ++p)
        Line(I(base + 327 + p) + " 0 R");
    Line("]");
    Line("/Count " + I(pages));
    Line(">>");
    Line("endobj");
    EndObject();

    for (int p = 1; p <= pages; ++p) {
        const PageRecord& page = gPages[static_cast<std::size_t>(p - 1)];
        Line(I(NextObject()) + " 0 obj");
        Line("<</Type/Page");
        Line("/Parent " + I(base + 327) + " 0 R");
        Line("/Resources <</ProcSet [/PDF]");
        // F1 stands apart because it shares the line that opens the dictionary. Font f is at base
        // + 2f, the even one of its pair; base + 2f - 1 is its descriptor. Every page lists the
        // full set, so the names PDF_FontResource returns resolve on any page.
        Line("/Font << /F1 " + I(base + 2) + " 0 R");
        for (int f = 2; f <= kFontCount; ++f)
            Line("/F" + I(f) + " " + I(base + 2 * f) + " 0 R");
        Line(">>");
        if (!page.images.empty()) {
            Line("/XObject <<");
            // The image's object number serves both as its name and as its reference, matching the
            // /Im name that PDF_PlaceImage writes.
            for (const int32_t image : page.images)
                Line("/Im" + I(image) + " " + I(image) + " 0 R");
            Line(">>");
        }
        Line(">>");
        Line("/MediaBox [0 0 " + N(page.width) + " " + N(page.height) + "]");
        // Content streams follow the attachments and images in pairs with their lengths. With 1
        // attachment and 2 images, page 1 has its content in object 9 and page 2 in object 11.
        Line("/Contents " + I(4 * attachments + 2 * state.imageCount + 2 * p - 1) + " 0 R");
        Line(">>");
        Line("endobj");
        EndObject();
    }

    // Both values are taken before the table is written: startxref has to point at the word xref,
    // and the table covers the objects finished so far.
    const int32_t xref = state.byteCount;
    const int32_t objects = state.objectCount;
    Line("xref");
    Line("0 " + I(objects + 1));
    // Entry 0 is the head of the free list, which is why the table and /Size count one more than
    // the objects written.
    Write("0000000000 65535 f \n", 20);
    for (int32_t k = 0; k < objects; ++k) {
        char entry[32];
        // Readers find entries by position, so each must be exactly 20 bytes: ten digits, a space,
        // five digits, a space, the letter, a space and a line feed. An object at offset 9 gives
        // 0000000009 00000 n.
        std::snprintf(entry, sizeof entry, "%010d 00000 n \n", static_cast<int>(gOffsets[k]));
        Write(entry, 20);
    }
    Line("trailer");
    Line("<< /Size " + I(objects + 1));
    Line("/Root " + I(base + 325) + " 0 R");
    Line(">>");
    Line("startxref");
    Line(I(xref));
    // Write does not interpret its text as a format, so both percent signs reach the file.
    Write("%%EOF", 5);
    // Buffered data may fail to reach the disk as late as the flush or the close, so both results
    // count. The close is a separate statement and runs even when the flush failed.
    const bool flushed = std::fflush(gFile) == 0 && std::ferror(gFile) == 0;
    const bool closed = std::fclose(gFile) == 0;
    gFile = nullptr;
    return flushed && closed && !gFailed ? 0 : -1;
}

// Writes nothing to the file: the choice is kept in the state and PDF_Text emits it with each text
// block. It therefore carries over to later pages and is not undone by PDF_Restore.
void PDF_SelectFont(int32_t code, double size) {
    PdfDocumentState& state = PDF_State();
    state.currentFont = PDF_FontResource(code);
    state.fontSize = size;
}

std::string PDF_FontResource(int32_t code) {
    // Codes run from 0 to 399, four styles for each of the 100 families. Anything else falls back
    // to the first font instead of indexing past the table.
    if (code < 0 || code > 399)
        return "F1";
    // Code 10 is family 10 / 4 = 2, Arial, and style 10 % 4 = 2, bold italic, which gives resource
    // 7 and the name F7.
    return "F" + I(kFamilies[code / 4].fonts[static_cast<std::size_t>(code % 4)]);
}

void PDF_SetEncoding(int32_t selector) {
    // WriteFonts reads the selector while the document is being finished, so the last value set
    // before PDF_Finish applies to the whole file, including text already written.
    PDF_State().fontOption = selector;
}

const char* PDF_FamilyName(int32_t index) {
    // An index outside the table gives an empty string, not a null pointer. The strings are
    // constants, so the caller must not free them.
    return index >= 0 && index < 100 ? kFamilies[index].name : "";
}

// This and the drawing functions below append an operator to the open content stream, so they
// belong between PDF_BeginContent and PDF_EndContent. Path calls only build a path; PDF_Stroke or
// PDF_FillStroke paints it and ends it.
void PDF_MoveTo(double x, double y) {
    Line(N(x) + " " + N(y) + " m");
}
void PDF_LineTo(double x, double y) {
    Line(N(x) + " " + N(y) + " l");
}
void PDF_CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    Line(N(x1) + " " + N(y1) + " " + N(x2) + " " + N(y2) + " " + N(x3) + " " + N(y3) + " c");
}
void PDF_Rect(double x, double y, double width, double height) {
    Line(N(x) + " " + N(y) + " " + N(width) + " " + N(height) + " re");
}
void PDF_Stroke() {
    Line("S");
}
void PDF_FillStroke() {
    Line("B");
}
// Calls must be balanced with PDF_Restore within a page. The pair brackets colour, line style and
// the transformations made in between.
void PDF_Save() {
    Line("q");
}
void PDF_Restore() {
    Line("Q");
}
// Sets the stroke and the fill colour together. For a different fill, call PDF_SetFillColor
// afterwards, since this call overwrites it. Components run from 0 to 1.
void PDF_SetColor(double r, double g, double b) {
    Line(N(r) + " " + N(g) + " " + N(b) + " RG");
    PDF_SetFillColor(r, g, b);
}
void PDF_SetFillColor(double r, double g, double b) {
    Line(N(r) + " " + N(g) + " " + N(b) + " rg");
}
void PDF_SetLineWidth(double width) {
    Line(N(width) + " w");
}
// The pattern stays in force until PDF_SetSolid or a PDF_Restore. On 3 and off 2 write "[3 2] 0
// d", where the 0 starts the pattern at its beginning.
void PDF_SetDash(int32_t on, int32_t off) {
    Line("[" + I(on) + " " + I(off) + "] 0 d");
}
void PDF_SetSolid() {
    Line("[] 0 d");
}
void PDF_SetLineCap(int32_t cap) {
    Line(I(cap) + " J");
}
void PDF_SetLineJoin(int32_t join) {
    Line(I(join) + " j");
}
// Multiplies onto the current transformation, so repeated calls add up. PDF_Restore is the way
// back to the earlier position.
void PDF_Translate(double dx, double dy) {
    Line("1 0 0 1 " + N(dx) + " " + N(dy) + " cm");
}
// Takes the cosine and the sine instead of an angle, and their squares must add up to 1 or the
// drawing is scaled as well. With c = 0 and s = 1 the point (1, 0) moves to (0, 1), a quarter turn
// counterclockwise about the current origin.
void PDF_Rotate(double c, double s) {
    Line(N(c) + " " + N(s) + " " + N(-s) + " " + N(c) + " 0 0 cm");
}
// The text goes between the parentheses unchanged, so callers pass it through PDF_EscapeText
// first. A font must have been chosen with PDF_SelectFont. Each call opens its own text block,
// which resets the text position, so x and y are measured from the current origin and not from the
// previous text.
void PDF_Text(const std::string& text, double x, double y) {
    const PdfDocumentState& state = PDF_State();
    Line("BT");
    Line("/" + state.currentFont + " " + N(state.fontSize) + " Tf");
    Line(PDF_Number(x, 3) + " " + PDF_Number(y, 3) + " Td");
    Line("(" + text + ") Tj");
    Line("ET");
}
// An image fills a square of side 1 at the origin, and the matrix stretches it to width by height
// with its lower left corner at (x, y). Saving and restoring around it keeps the scaling away from
// later drawing.
void PDF_PlaceImage(int32_t image, int32_t width, int32_t height, int32_t x, int32_t y) {
    Line("q");
    Line(I(width) + " 0 0 " + I(height) + " " + I(x) + " " + I(y) + " cm");
    Line("/Im" + I(image) + " Do");
    Line("Q");
    // The page's resource dictionary is built from this list in PDF_Finish; an image missing from
    // it would have a name that the page cannot resolve. The bounds test covers a call made when
    // no page has been begun.
    const auto index = static_cast<std::size_t>(PDF_State().pageCount);
    if (index < gPages.size())
        gPages[index].images.push_back(image);
}
