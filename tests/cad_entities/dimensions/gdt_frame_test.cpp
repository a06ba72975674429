// Feature-control frames: the record's defaults, its block byte for byte in
// both encodings (golden files under tests/fixtures/dimensions), datum texts
// cut to three letters, damaged blocks refusing the record, the datum-text
// and row-count rules, the symbol table from gdt.ini (read once, our glyph
// set drawing every symbol it names, a missing glyph falling back to the
// default font with one log line), and the layout and lines of frames with
// the stroke font and our glyph set, exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/dimensions/dim_draw_port.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/dimensions/gdt_frame.h"
#include "modeling/cad_entities/dimensions/gdt_layout.h"
#include "modeling/cad_entities/text/stroke_font.h"
#include "modeling/cad_entities/text/text.h"
#include "tests/cad_entities/dimensions/dim_fixture.h"
#include "tests/support/folder_roots.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr signed char kEncodings[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC};
constexpr int32_t kSentinel = 0x5EED;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Spill(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool WritingFixtures() {
    const char* flag = std::getenv("TORVEX_DIM_FIXTURES_WRITE");
    return flag != nullptr && *flag != '\0';
}

void ExpectSameRecord(const GdtFrameRecord& a, const GdtFrameRecord& b) {
    EXPECT_EQ(a.Leader, b.Leader);
    EXPECT_EQ(a.NoSizeCallout, b.NoSizeCallout);
    EXPECT_EQ(a.TolType, b.TolType);
    EXPECT_EQ(a.FeatureCount, b.FeatureCount);
    EXPECT_EQ(a.Feature, b.Feature);
    EXPECT_EQ(a.SizeValue, b.SizeValue);
    EXPECT_EQ(a.UpperTol, b.UpperTol);
    EXPECT_EQ(a.LowerTol, b.LowerTol);
    EXPECT_EQ(a.MinMaxAvg, b.MinMaxAvg);
    EXPECT_EQ(a.SizeModifier, b.SizeModifier);
    EXPECT_EQ(a.Reference, b.Reference);
    EXPECT_EQ(a.FrameKind, b.FrameKind);
    EXPECT_EQ(a.AllAround, b.AllAround);
    for (std::size_t i = 0; i < 2; ++i) {
        const GdtFrameRow &x = a.Rows[i], &y = b.Rows[i];
        EXPECT_EQ(x.GeomCharac, y.GeomCharac);
        EXPECT_EQ(x.TolShape, y.TolShape);
        EXPECT_EQ(x.Tolerance, y.Tolerance);
        EXPECT_EQ(x.UnitBasis.BasisKind, y.UnitBasis.BasisKind);
        EXPECT_EQ(x.UnitBasis.BasisLength, y.UnitBasis.BasisLength);
        EXPECT_EQ(x.UnitBasis.BasisWidth, y.UnitBasis.BasisWidth);
        EXPECT_EQ(x.TolModMatCond, y.TolModMatCond);
        EXPECT_EQ(x.TolModOther, y.TolModOther);
        EXPECT_EQ(x.ProjTolZone, y.ProjTolZone);
        EXPECT_EQ(x.ProjHeight, y.ProjHeight);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(x.Datums[k].RefKind, y.Datums[k].RefKind);
            EXPECT_STREQ(x.Datums[k].Datum, y.Datums[k].Datum);
            EXPECT_STREQ(x.Datums[k].Datum2, y.Datums[k].Datum2);
            EXPECT_EQ(x.Datums[k].MatCond, y.Datums[k].MatCond);
            EXPECT_EQ(x.Datums[k].MatCond2, y.Datums[k].MatCond2);
        }
    }
}

class GdtFrame : public DimFixture {
  protected:
    void SetUp() override {
        DimFixture::SetUp();
        gdt_ResetSymbols();
        plotter_ForgetGlyphFiles();
        std::filesystem::create_directories(dir_.path() / "share" / "Environ");
        roots_ = std::make_unique<FolderRoots>(dir_.path().string());
    }
    void TearDown() override {
        roots_.reset();
        gdt_ResetSymbols();
        plotter_ForgetGlyphFiles();
        DimFixture::TearDown();
    }
    std::string EnvironFile(const std::string& name) const {
        return (dir_.path() / "share" / "Environ" / name).string();
    }
    // Our shipped gdt.ini and glyph set in the test's data folder.
    void ShipSymbols() const {
        const std::string source = std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/";
        for (const char* name : {"gdt.ini", "TorvexGDT.txt"})
            std::filesystem::copy_file(source + name, EnvironFile(name),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    std::string Bytes(const GdtFrameRecord& r, signed char mode) {
        const std::string path = dir_.file("frame");
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        EXPECT_NE(out, nullptr);
        const long start = std::ftell(out);
        EXPECT_EQ(r.Write(out, mode), 101);
        EXPECT_TRUE(FIO_Close(out, mode));
        return Slurp(path).substr(static_cast<std::size_t>(start));
    }
    // A counted string as the stream writes it inside a record.
    std::string StringForm(const char* text, signed char mode) {
        const std::string path = dir_.file("string");
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        const long start = std::ftell(out);
        FIO_WriteString(out, mode, text);
        FIO_Close(out, mode);
        return Slurp(path).substr(static_cast<std::size_t>(start));
    }
    int Read(GdtFrameRecord* r, signed char mode, const std::string& bytes) {
        const std::string path = dir_.file("frame_in");
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        FIO_Close(out, mode);
        FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
        const int status = r->Read(in, mode);
        FIO_Close(in, mode);
        return status;
    }

    TempDir dir_;
    std::unique_ptr<FolderRoots> roots_;
};

TEST_F(GdtFrame, ANewRecordHoldsItsDefaults) {
    const GdtFrameRecord r;
    EXPECT_EQ(r.Leader, 1);
    EXPECT_EQ(r.NoSizeCallout, 0);
    EXPECT_EQ(r.TolType, 13);
    EXPECT_EQ(r.FeatureCount, 0);
    EXPECT_EQ(r.Feature, -1);
    EXPECT_EQ(r.MinMaxAvg, -1);
    EXPECT_EQ(r.SizeModifier, -1);
    EXPECT_EQ(r.FrameKind, 1);
    EXPECT_EQ(r.AllAround, 0);
    for (const GdtFrameRow& row : r.Rows) {
        EXPECT_EQ(row.GeomCharac, -1);
        EXPECT_EQ(row.TolShape, -1);
        EXPECT_EQ(row.UnitBasis.BasisKind, -1);
        EXPECT_EQ(row.TolModMatCond, -1);
        EXPECT_EQ(row.TolModOther, -1);
        EXPECT_EQ(row.ProjTolZone, -1);
        for (const GdtDatumRef& d : row.Datums) {
            EXPECT_EQ(d.RefKind, -1);
            EXPECT_STREQ(d.Datum, "");
            EXPECT_STREQ(d.Datum2, "");
            EXPECT_EQ(d.MatCond, -1);
            EXPECT_EQ(d.MatCond2, -1);
        }
    }
    // A new frame owns a record of its own; a copy of a given one stays apart from it.
    GdtFrameRecord given = FilledGdtFrame();
    GDTDim frame(DefaultDimStyle, &given);
    ASSERT_NE(frame.GdtFrame, nullptr);
    given.FrameKind = 1;
    EXPECT_EQ(frame.GdtFrame->FrameKind, 3);
    EXPECT_EQ(GDTDim(DefaultDimStyle).GdtFrame->FrameKind, 1);
}

TEST_F(GdtFrame, TheBlockIsWrittenAsItsGoldenBytesAndReadBackWhole) {
    for (signed char mode : kEncodings) {
        const std::string name = mode == FIO_MODE_BINARY_DOC ? "gdt_frame.bin" : "gdt_frame.txt";
        const std::string bytes = Bytes(FilledGdtFrame(), mode);
        const std::string path = std::string(TORVEX_FIXTURES_DIR) + "/dimensions/" + name;
        if (WritingFixtures())
            Spill(path, bytes);
        EXPECT_EQ(bytes, Slurp(path)) << name;
        GdtFrameRecord read;
        ASSERT_EQ(Read(&read, mode, bytes), 101);
        ExpectSameRecord(FilledGdtFrame(), read);
    }
    // The binary block opens with the two versions, the flags as 'F'/'T' and TolType.
    const std::string bin = Bytes(FilledGdtFrame(), FIO_MODE_BINARY_DOC);
    ASSERT_GE(bin.size(), 8u);
    EXPECT_EQ(bin.substr(0, 8), std::string("\x00\x01\x00\x01"
                                            "FT\x00\x05",
                                            8));
}

TEST_F(GdtFrame, ADatumOfFiveLettersInAFileReadsAsThree) {
    for (signed char mode : kEncodings) {
        GdtFrameRecord r = FilledGdtFrame();
        std::strncpy(r.Rows[0].Datums[0].Datum, "XYZ", 4);
        std::string bytes = Bytes(r, mode);
        // The block as another program might write it: five letters there.
        const std::string three = StringForm("XYZ", mode);
        const std::size_t at = bytes.find(three);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, three.size(), StringForm("PQRST", mode));
        GdtFrameRecord read;
        ASSERT_EQ(Read(&read, mode, bytes), 101);
        EXPECT_STREQ(read.Rows[0].Datums[0].Datum, "PQR");
        EXPECT_STREQ(read.Rows[0].Datums[1].Datum, "B");
        EXPECT_EQ(read.Rows[1].Datums[1].MatCond2, 3);
    }
}

// A frame in a dimension record: read back whole in both encodings; a block
// cut short or a text running past the record refuses the record with a
// message, and the reader stands after it.
TEST_F(GdtFrame, TheDimensionRecordCarriesTheFrameAndRefusesADamagedOne) {
    for (signed char mode : kEncodings) {
        const GdtFrameRecord filled = FilledGdtFrame();
        GDTDim frame(DefaultDimStyle, &filled);
        const std::string path = dir_.file("dim");
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        const long start = std::ftell(out);
        ASSERT_EQ(frame.WriteData(out, mode, FILE_SAVE_GENERATION_CURRENT), ENT_READ_OK);
        FIO_Close(out, mode);
        const std::string record = Slurp(path).substr(static_cast<std::size_t>(start));
        const auto readBack = [&](const std::string& bytes, DimenClass* into) {
            const std::string p = dir_.file("dim_in");
            FILE* o = FIO_Open(mode, FIO_OP_WRITE, p.c_str());
            std::fwrite(bytes.data(), 1, bytes.size(), o);
            FIO_WriteLong(o, mode, kSentinel);
            FIO_Close(o, mode);
            FILE* in = FIO_Open(mode, FIO_OP_READ, p.c_str());
            // The def points come with the entity's header, before the record.
            const Pt3D points[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
            into->AssignPts(points, 2);
            const int status = into->ReadData(in, mode);
            const int32_t after = FIO_ReadLong(in, mode);
            FIO_Close(in, mode);
            return std::make_pair(status, after);
        };
        DimenClass read;
        read.SetKind(DIM_KIND_GDT);
        const auto [status, after] = readBack(record, &read);
        ASSERT_EQ(status, ENT_READ_OK);
        EXPECT_EQ(after, kSentinel);
        ASSERT_NE(read.GdtFrame, nullptr);
        ExpectSameRecord(filled, *read.GdtFrame);

        // Row 1's datum pair claims a text far longer than the record.
        const std::string xyz = StringForm("CD", mode);
        std::string damaged = record;
        const std::size_t pos = damaged.rfind(xyz);
        ASSERT_NE(pos, std::string::npos);
        if (mode == FIO_MODE_BINARY_DOC) {
            damaged[pos] = '\x7F';
            damaged[pos + 1] = '\x00';
        } else {
            damaged[pos] = '9';  // the same length: the block keeps its size
        }
        ErrorCapture errors;
        DimenClass refused;
        refused.SetKind(DIM_KIND_GDT);
        const auto [status2, after2] = readBack(damaged, &refused);
        EXPECT_EQ(status2, ENT_READ_DECLINED);
        EXPECT_EQ(after2, kSentinel);
        EXPECT_EQ(refused.GdtFrame, nullptr);
        EXPECT_TRUE(errors.Contains("frame block is damaged"));
    }
}

TEST_F(GdtFrame, DatumTextsAreCapitalsWithoutIOAndQ) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"A", 1},  {"AB", 1}, {"XYZ", 1}, {"", 0},   {nullptr, 0}, {"I", 0},
                 {"AO", 0}, {"Q", 0},  {"a", 0},   {"A1", 0}, {"A B", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(gdt_IsDatumText(c.text), c.expected) << (c.text != nullptr ? c.text : "null");
}

TEST_F(GdtFrame, RowCountFollowsTheFrameKindAndTheEmptyRows) {
    const struct {
        int16_t kind, row0, row1;
        int rows, composite;
    } cases[] = {
        {1, 5, 6, 1, 0},  {2, 5, 6, 2, 0},   {2, 5, -1, 1, 0}, {3, 5, -1, 2, 1},
        {3, -1, 6, 0, 0}, {1, -1, -1, 0, 0}, {0, 5, 6, 0, 0},  {7, 5, -1, 1, 0},
    };
    for (const auto& c : cases) {
        GdtFrameRecord r;
        r.FrameKind = c.kind;
        r.Rows[0].GeomCharac = c.row0;
        r.Rows[1].GeomCharac = c.row1;
        int composite = -5;
        EXPECT_EQ(gdt_RowCount(r, &composite), c.rows) << c.kind << " " << c.row0 << " " << c.row1;
        EXPECT_EQ(composite, c.composite);
    }
}

// Our gdt.ini names a code for every symbol and our glyph set draws each one.
TEST_F(GdtFrame, EverySymbolOfOurTableHasAGlyph) {
    ShipSymbols();
    EXPECT_STREQ(gdt_GetFontName(nullptr, 0), "TorvexGDT");
    for (int i = 0; i < GDT_SYMBOL_COUNT; ++i) {
        const char* text = gdt_SymbolText(i);
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(std::strlen(text), 1u) << gdt_SymbolKey(i);
        const StrokeGlyph* glyph = plotter_Glyph(static_cast<unsigned char>(text[0]));
        ASSERT_NE(glyph, nullptr) << gdt_SymbolKey(i);
        EXPECT_FALSE(glyph->strokes.empty()) << gdt_SymbolKey(i);
        EXPECT_EQ(gdt_SymbolFontId(i), TEXT_STROKE_FONT) << gdt_SymbolKey(i);
    }
    EXPECT_EQ(gdt_SymbolText(-1), nullptr);
    EXPECT_EQ(gdt_SymbolText(37), nullptr);
    EXPECT_EQ(gdt_MissingGlyphLogCount(), 0);
    // The glyphs stay through a new loading of the stroke font.
    plotter_LoadGlyphsFrom(std::string(TORVEX_SOURCE_DATA_DIR) + "/Environ/plotter.txt");
    EXPECT_NE(plotter_Glyph(static_cast<unsigned char>(gdt_SymbolText(27)[0])), nullptr);
}

// A PlusMinus of -1 does not make every request read the file again.
TEST_F(GdtFrame, TheTableIsReadOnceEvenWithPlusMinusMinusOne) {
    Spill(EnvironFile("gdt.ini"), "[_Header_]\nFontName=Shop\n[Shop]\nPlusMinus=-1\nDiameter=65\n");
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < GDT_SYMBOL_COUNT; ++i)
            gdt_SymbolText(i);
    EXPECT_EQ(gdt_SymbolTableLoads(), 1);
    EXPECT_EQ(gdt_SymbolCode(0), -1);
    EXPECT_STREQ(gdt_SymbolText(3), "A");
    // A missing key is code 0 and an empty text.
    EXPECT_STREQ(gdt_SymbolText(20), "");
}

// A gdt.ini naming a code the glyph set lacks: that symbol takes the default
// GD&T font, logged once however often it is asked for.
TEST_F(GdtFrame, AMissingGlyphFallsBackToTheDefaultFontAndLogsOnce) {
    ShipSymbols();
    std::string ini = Slurp(EnvironFile("gdt.ini"));
    const std::size_t at = ini.find("Slope=");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, ini.find('\n', at) - at, "Slope=250");
    Spill(EnvironFile("gdt.ini"), ini);
    ErrorCapture errors;
    const int16_t fallback = font_Find(GDT_DEFAULT_FONT);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gdt_SymbolFontId(36), fallback);
    EXPECT_EQ(gdt_SymbolFontId(35), TEXT_STROKE_FONT);
    EXPECT_EQ(gdt_MissingGlyphLogCount(), 1);
    EXPECT_EQ(errors.ErrorLines().size(), 1u);
    EXPECT_TRUE(errors.Contains("Slope"));
}

// ---- layout ------------------------------------------------------------------------------

class RecordingPort : public DimDrawPort {
  public:
    std::vector<std::vector<Pt3D>> polylines;
    std::vector<int16_t> arrowStyles;
    std::vector<double> arrowSizes;
    void PolyLine(const Pt3D* p, int n, const LineFont&) override { polylines.emplace_back(p, p + n); }
    void DashedLine(const Pt3D&, const Pt3D&) override {}
    void Arrowhead(const Pt3D&, const Pt3D&, const Pt3D&, double length, double, int16_t style,
                   int16_t) override {
        arrowStyles.push_back(style);
        arrowSizes.push_back(length);
    }
};

class GdtLayout : public GdtFrame {
  protected:
    void SetUp() override {
        GdtFrame::SetUp();
        ShipSymbols();
        dim_SetDrawPort(&port_);
    }
    void TearDown() override {
        dim_SetDrawPort(nullptr);
        GdtFrame::TearDown();
    }
    // A frame in the XY plane in the stroke font, leader from (0,0) to p1.
    std::unique_ptr<GDTDim> Make(const GdtFrameRecord& r, Pt3D p1 = Pt3D(1, 1, 0)) {
        DimStyleRecord style = DefaultDimStyle;
        style.FontIndex = DIM_STROKE_FONT;
        style.FontHeight = 0.2;
        style.ArrowLeader = 0.25;
        style.ToleranceMode = r.TolType;
        style.Precision = 2;
        style.DimLeadingZeros = style.DimTrailingZeros = 1;
        style.TolLeadingZeros = style.TolTrailingZeros = 1;
        style.Units = UNIT_INCH;
        style.SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        auto d = std::make_unique<GDTDim>(style, &r);
        const Pt3D points[2] = {Pt3D(0, 0, 0), p1};
        d->AssignPts(points, 2);
        EXPECT_EQ(gdt_Regenerate(*d, true), 1);
        return d;
    }
    // The advance of a text in the stroke font at a height.
    static double Advance(const std::string& text, double h) {
        double w = 0;
        for (unsigned char c : text) {
            const StrokeGlyph* g = plotter_Glyph(c);
            w += h * ((c == ' ' || g == nullptr || g->strokes.empty()) ? 0.7 : g->width);
        }
        return w;
    }
    static GdtFrameRecord OneRow() {
        GdtFrameRecord r;
        r.NoSizeCallout = 1;
        r.Rows[0].GeomCharac = 8;  // position
        r.Rows[0].Tolerance = 0.01;
        r.Rows[0].Datums[0] = {1, "A", "", -1, -1};
        return r;
    }
    RecordingPort port_;
};

TEST_F(GdtLayout, TheCalloutTextsFollowTheToleranceType) {
    struct Case {
        int16_t tolType;
        int16_t count;
        const char* slots[5];
    };
    const std::string pm(1, static_cast<char>(177));
    const Case cases[] = {
        {1, 3, {"3X ", "", "1.25", "", ""}},
        {2, 1, {"", "", "1.25", nullptr, ""}},
        {5, 0, {"", "", "", "0.03", "0.01"}},
        {6, 0, {"", "", "", "0.03", " - 0.01"}},
        {13, 2, {"2X ", "", "1.25", "+0.03", "-0.01"}},
        {4, 0, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        GdtFrameRecord r = OneRow();
        r.NoSizeCallout = 0;
        r.TolType = c.tolType;
        r.FeatureCount = c.count;
        r.SizeValue = 1.25;
        r.UpperTol = 0.03;
        r.LowerTol = 0.01;
        auto d = Make(r);
        for (int k = 0; k < 5; ++k) {
            const std::string expected = c.slots[k] != nullptr ? c.slots[k] : pm + "0.03";
            EXPECT_EQ(PieceText(*d, k), expected) << "type " << c.tolType << " slot " << k;
        }
    }
}

// One row in the stroke font: the columns, the corner and where each piece
// stands, from the glyph widths alone.
TEST_F(GdtLayout, AOneRowFrameLaysOutExactly) {
    auto d = Make(OneRow());
    const GdtFrameRecord& r = *d->GdtFrame;
    // The style's height lays out the columns; the pieces keep theirs in
    // single precision, and their widths follow it.
    const double A = 0.2;  // the stroke font is all ascent
    const double h = d->GetPiece(10)->Height();
    const Pt3D Q(1.25, 1, 0);
    EXPECT_EQ(PieceText(*d, 10), "0.01");
    EXPECT_EQ(PieceText(*d, 15), "A");
    EXPECT_NEAR(r.RowHeight, 2 * A, 1e-12);
    EXPECT_NEAR(r.ColWidth[0], 3 * A, 1e-12);
    EXPECT_NEAR(r.ColWidth[1], A / 2 + Advance("0.01", h), 1e-12);
    EXPECT_NEAR(r.ColWidth[2], A / 4, 1e-12);
    EXPECT_NEAR(r.ColWidth[3], 0.0, 1e-12);
    EXPECT_NEAR(r.ColWidth[4], A + Advance("A", h), 1e-12);
    EXPECT_NEAR(r.ColWidth[5], 0.0, 1e-12);
    EXPECT_NEAR((r.Corner - (Q + Pt3D(0, A, 0))).Length(), 0.0, 1e-12);
    // The symbol, 1.2 times as high, centred in its cell and 0.15 of its ascent up.
    const TextClass* symbol = d->GetPiece(8);
    ASSERT_NE(symbol, nullptr);
    EXPECT_NEAR(symbol->Height(), 1.2 * h, 1e-6);
    const double hs = symbol->Height();
    const std::string glyph = gdt_SymbolText(27);
    const Pt3D S = r.Corner - Pt3D(0, A, 0);
    const Pt3D expectedSymbol = S + Pt3D((3 * A - Advance(glyph, hs)) / 2, -(hs / 2 - 0.15 * hs), 0);
    EXPECT_NEAR((symbol->RefPts(0) - expectedSymbol).Length(), 0.0, 1e-12);
    const Pt3D expectedTol = S + Pt3D(3 * A + A / 4, -h / 2, 0);
    EXPECT_NEAR((d->GetPiece(10)->RefPts(0) - expectedTol).Length(), 0.0, 1e-12);
    const Pt3D datum = S + Pt3D(3 * A + r.ColWidth[1] + r.ColWidth[2] + A / 2, -h / 2, 0);
    EXPECT_NEAR((d->GetPiece(15)->RefPts(0) - datum).Length(), 0.0, 1e-12);

    // Drawn: leader, landing, the outline of five points, the symbol and one datum divider.
    port_.polylines.clear();
    gdt_Draw(*d, 1);
    ASSERT_EQ(port_.polylines.size(), 5u);
    EXPECT_EQ(port_.polylines[2].size(), 5u);
    const double W = 3 * A + r.ColWidth[1] + r.ColWidth[2] + r.ColWidth[4];
    EXPECT_NEAR((port_.polylines[2][2] - (r.Corner + Pt3D(W, 0, 0))).Length(), 0.0, 1e-12);
    EXPECT_TRUE(port_.arrowStyles.size() == 1u);
}

TEST_F(GdtLayout, RowsAndDividersFollowTheRecord) {
    struct Case {
        const char* name;
        int16_t frameKind;
        int16_t row1;
        bool secondDatumEmpty;
        bool datums;
        size_t outline;
        size_t lines;  // polylines drawn
        bool divider;  // a row divider
    };
    const Case cases[] = {
        // leader, landing, outline, symbol divider, datum dividers...
        {"one row", 1, -1, false, true, 5, 5, false},
        {"two rows, the second empty", 2, -1, false, true, 5, 5, false},
        {"composite", 3, -1, false, true, 8, 7, true},
        {"two rows", 2, 4, false, true, 8, 7, true},
        {"no datums", 1, -1, false, false, 5, 4, false},
        {"second datum -1 hides the third", 1, -1, true, true, 5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GdtFrameRecord r = OneRow();
        r.FrameKind = c.frameKind;
        r.Rows[1].GeomCharac = c.row1;
        r.Rows[1].Tolerance = 0.02;
        r.Rows[1].Datums[0] = {1, "B", "", -1, -1};
        if (!c.datums)
            r.Rows[0].Datums[0].RefKind = -1;
        if (c.secondDatumEmpty)
            r.Rows[0].Datums[2] = {1, "C", "", -1, -1};
        auto d = Make(r);
        port_.polylines.clear();
        gdt_Draw(*d, 1);
        ASSERT_EQ(port_.polylines.size(), c.lines);
        EXPECT_EQ(port_.polylines[2].size(), c.outline);
        if (c.secondDatumEmpty) {
            EXPECT_EQ(d->GetPiece(23), nullptr);
            EXPECT_EQ(d->GdtFrame->ColWidth[6], 0.0);
        }
        if (c.frameKind == 3) {
            // The row divider starts after the shared symbol cell; the symbol sits between the rows.
            const GdtFrameRecord& f = *d->GdtFrame;
            EXPECT_NEAR(port_.polylines[3][0].x, f.Corner.x + f.ColWidth[0], 1e-12);
            EXPECT_EQ(d->GetPiece(27), nullptr);
            EXPECT_NE(d->GetPiece(29), nullptr);
        }
        if (c.frameKind == 2 && c.row1 != -1)
            EXPECT_NEAR(port_.polylines[3][0].x, d->GdtFrame->Corner.x, 1e-12);
    }
}

// Deviations stacked on their decimal separators, half a line up and down,
// and the frame dropped below them.
TEST_F(GdtLayout, TheStackedPairLinesUpOnItsDecimalSeparator) {
    GdtFrameRecord r = OneRow();
    r.NoSizeCallout = 0;
    r.TolType = 13;
    r.SizeValue = 1.5;
    r.UpperTol = 10.5;
    r.LowerTol = 0.25;
    auto d = Make(r);
    const TextClass* upper = d->GetPiece(GDT_SLOT_UPPER);
    const TextClass* lower = d->GetPiece(GDT_SLOT_LOWER);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(upper->Text(), "+10.50");
    EXPECT_EQ(lower->Text(), "-0.25");
    const double h = upper->Height(), A = 0.2;
    const double v3 = Advance("+10.", h), v4 = Advance("-0.", h);
    EXPECT_NEAR(upper->RefPts(0).x + v3, lower->RefPts(0).x + v4, 1e-12);
    EXPECT_NEAR(upper->RefPts(0).y - lower->RefPts(0).y, A, 1e-12);
    // The value's centre line is the callout's; the pair sits about it.
    const TextClass* value = d->GetPiece(GDT_SLOT_VALUE);
    EXPECT_NEAR(upper->RefPts(0).y - value->RefPts(0).y, A / 2, 1e-12);
    const Pt3D L = Pt3D(1.25, 1, 0) + Pt3D(A / 3, 0, 0);
    EXPECT_NEAR((d->GdtFrame->Corner - (L - Pt3D(0, A, 0))).Length(), 0.0, 1e-12);
}

// A leader to the left ends the frame at the anchor; a vertical leader counts as to the right.
TEST_F(GdtLayout, ALeaderToTheLeftEndsTheFrameAtTheAnchor) {
    const GdtFrameRecord r = OneRow();
    auto left = Make(r, Pt3D(-1, 1, 0));
    const GdtFrameRecord& f = *left->GdtFrame;
    double W = 0;
    for (double w : f.ColWidth)
        W += w;
    const Pt3D Q(-1.25, 1, 0);
    EXPECT_NEAR(f.Corner.x + W, Q.x, 1e-12);
    auto up = Make(r, Pt3D(0, 1, 0));
    EXPECT_NEAR(up->GdtFrame->Corner.x, 0.25, 1e-12);
}

// The all-around circle: drawn with a leader, never without one, and the
// display lines carry the very points drawn.
TEST_F(GdtLayout, TheAllAroundCircleNeedsTheLeaderAndIsExportedAsDrawn) {
    for (int leader : {1, 0}) {
        SCOPED_TRACE(leader);
        GdtFrameRecord r = OneRow();
        r.AllAround = 1;
        r.Leader = static_cast<int16_t>(leader);
        auto d = Make(r);
        port_.polylines.clear();
        port_.arrowStyles.clear();
        gdt_Draw(*d, 1);
        std::vector<std::unique_ptr<EntData>> lines;
        gdt_GetDisplayLines(*d, &lines);
        const std::vector<Pt3D>* drawnCircle = nullptr;
        for (const std::vector<Pt3D>& p : port_.polylines)
            if (p.size() == GDT_CIRCLE_POINTS)
                drawnCircle = &p;
        const EntData* exportedCircle = nullptr;
        for (const auto& e : lines)
            if (e->NumDefPts() == GDT_CIRCLE_POINTS)
                exportedCircle = e.get();
        // Every line drawn is exported, one entity each.
        EXPECT_EQ(lines.size(), port_.polylines.size());
        if (leader == 0) {
            EXPECT_TRUE(port_.arrowStyles.empty());
            EXPECT_EQ(drawnCircle, nullptr);
            EXPECT_EQ(exportedCircle, nullptr);
            EXPECT_EQ(lines.size(), 3u);  // outline, symbol and datum dividers
            continue;
        }
        EXPECT_EQ(port_.arrowStyles.size(), 1u);
        ASSERT_NE(drawnCircle, nullptr);
        ASSERT_NE(exportedCircle, nullptr);
        const Pt3D elbow = d->RefPts(1);
        for (int i = 0; i < GDT_CIRCLE_POINTS; ++i) {
            EXPECT_NEAR(((*drawnCircle)[static_cast<std::size_t>(i)] - elbow).Length(),
                        d->GdtFrame->RowHeight / 4, 1e-12);
            EXPECT_EQ(exportedCircle->RefPts(i), (*drawnCircle)[static_cast<std::size_t>(i)]);
        }
        // Leader (with its end arrow), landing, circle, outline, symbol and datum dividers.
        EXPECT_EQ(lines.size(), 6u);
        EXPECT_TRUE(lines[0]->Pen().GetArrowEndShow());
    }
}

TEST_F(GdtLayout, AFrameWithoutRecordRegeneratesToNothing) {
    DimenClass d(DefaultDimStyle, DIM_KIND_GDT);
    const Pt3D points[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
    d.AssignPts(points, 2);
    EXPECT_EQ(gdt_Regenerate(d, true), 0);
    std::vector<std::unique_ptr<EntData>> lines;
    gdt_GetDisplayLines(d, &lines);
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace torvex::test
