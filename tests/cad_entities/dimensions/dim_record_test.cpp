// The dimension record: version 12 byte for byte in both encodings (the
// golden files under tests/fixtures/dimensions); every save generation's
// version written and read back with the old numberings and sign rule;
// fixtures of versions 2, 5 and 10 (the last in documents 8.05, without the
// marker style, and 8.41); every kind but the frame through the whole
// entity (header, record, pieces, layout points, edge references, ids) in
// both encodings; damaged records refused, named and stepped over; a frame
// below generation 4 left out whole. With TORVEX_DIM_FIXTURES_WRITE set the
// fixtures are written again from this build.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/dimensions/dim_standards.h"
#include "modeling/cad_entities/dimensions/dimen.h"
#include "modeling/cad_entities/text/text.h"
#include "tests/cad_entities/dimensions/dim_fixture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr int32_t kSentinel = 0x5EED;
constexpr signed char kEncodings[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Spill(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FixturePath(const std::string& name) {
    return std::string(TORVEX_FIXTURES_DIR) + "/dimensions/" + name;
}

// A dimension with something in every field the record holds.
std::unique_ptr<DimenClass> Everything(uint8_t kind) {
    auto d = std::make_unique<DimenClass>(DefaultDimStyle, kind);
    DimStyleRecord& s = d->Style;
    s.ExtensionOver = 0.061;
    s.ExtensionGap = 0.042;
    s.TextOffset = 0.093;
    s.NextOffset = 0.41;
    s.FirstOffset = 0.52;
    s.ToleranceMode = 3;
    s.Precision = 2;
    s.TolPrecision = 4;
    s.TextPlacement = DIM_PLACE_OVER;
    s.DimLeadingZeros = 0;
    s.DimTrailingZeros = 1;
    s.TolLeadingZeros = 1;
    s.TolTrailingZeros = 0;
    s.Units = UNIT_MM;
    s.ArrowType = 4;
    s.ArrowLeader = 0.33;
    s.ArrowHeight = 0.11;
    s.ArrowLength = 0.22;
    s.TolTextSizePct = 0.7;
    s.UpperTolerance = 0.002;
    s.LowerTolerance = -0.001;
    s.DimLineInside = 1;
    s.WitnessStart = 0;
    s.WitnessEnd = 1;
    s.SetPlane(Pt3D(0, 1, 0), Pt3D(-1, 0, 0));
    s.FontIndex = DIM_STROKE_FONT;
    s.FontStyle = 2;
    s.FontHeight = 0.18;
    s.AutoText = 1;
    s.SetName("ISO");
    s.DimFlags = DIMFLAG_PIECES_IN_PLANE | DIMFLAG_SCALE_WITH_TEXT;
    s.MarkerStyle = 3;
    s.LeaderPresent = 1;
    d->Flags().entityId = 40;
    TextClass* value = d->SetPiece(0, "12.5");
    value->Flags().entityId = 41;
    value->SetPts(0, 1, 2, 0);
    d->SetPiece(DIM_PIECE_SUFFIX, " TYP")->Flags().entityId = 42;
    d->SetPiece(30, "far slot")->Flags().entityId = 43;
    for (int g = 0; g < 10; ++g)
        d->LayoutPts[static_cast<std::size_t>(g)] = Pt3D(g, g * 0.5, -g);
    d->EdgeIds = {17, -1};
    d->CurveIndex = {-2, 3};
    d->CurveParam = {0.25, 0.75};
    d->EdgeRefs[0] = std::make_unique<EdgeRef>();
    EdgeRef& e = *d->EdgeRefs[0];
    e.StartPoint = Pt3D(1, 2, 3);
    e.EndPoint = Pt3D(4, 5, 6);
    e.StartTangent = Pt3D(1, 0, 0);
    e.EndTangent = Pt3D(0, 1, 0);
    e.FaceId1 = 101;
    e.FaceId2 = 102;
    e.Length = 5.196;
    e.CurveType = 2;
    e.EdgeId = 17;
    e.EdgeCount = 12;
    return d;
}

class DimRecord : public DimFixture {
  protected:
    void SetUp() override {
        DimFixture::SetUp();
        savedReadVersion_ = FILE_GetReadVersion();
        FILE_SetReadVersion(8.41);
    }
    void TearDown() override {
        FILE_SetReadVersion(savedReadVersion_);
        DimFixture::TearDown();
    }

    // The bytes the record takes in the encoding (without the file's opening).
    std::string RecordBytes(DimenClass& d, signed char mode, int generation, int* result = nullptr) {
        const std::string path = dir_.file("write");
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        EXPECT_NE(out, nullptr);
        const long start = std::ftell(out);
        const int written = d.WriteData(out, mode, generation);
        if (result != nullptr)
            *result = written;
        EXPECT_TRUE(FIO_Close(out, mode));
        return Slurp(path).substr(static_cast<std::size_t>(start));
    }

    // Reads record bytes into d in a file of the encoding, with a sentinel
    // after them that must follow; the reader's result.
    int ReadBytes(DimenClass& d, signed char mode, const std::string& record) {
        const std::string path = dir_.file("read");
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        EXPECT_NE(out, nullptr);
        std::fwrite(record.data(), 1, record.size(), out);
        FIO_WriteLong(out, mode, kSentinel);
        EXPECT_TRUE(FIO_Close(out, mode));
        FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
        EXPECT_NE(in, nullptr);
        const int result = d.ReadData(in, mode);
        EXPECT_EQ(FIO_ReadLong(in, mode), kSentinel);
        EXPECT_FALSE(FIO_Failed(in));
        FIO_Close(in, mode);
        return result;
    }

    TempDir dir_;
    double savedReadVersion_ = 0.0;
};

// Every field, piece, layout point G0-G7 and edge reference of a dimension
// read back equals the one written; G8 and G9 are not saved.
void ExpectSameDimension(const DimenClass& a, const DimenClass& b) {
    ExpectSameStyle(a.Style, b.Style);
    for (int i = 0; i < DIM_PIECE_COUNT; ++i) {
        const TextClass* p = a.GetPiece(i);
        const TextClass* q = b.GetPiece(i);
        ASSERT_EQ(p == nullptr, q == nullptr) << "piece " << i;
        if (p == nullptr)
            continue;
        EXPECT_EQ(p->Text(), q->Text()) << i;
        EXPECT_EQ(p->Font().GetFontId(), q->Font().GetFontId()) << i;
        EXPECT_FLOAT_EQ(p->Font().GetHeight(), q->Font().GetHeight()) << i;
        EXPECT_EQ(p->RefPts(0), q->RefPts(0)) << i;
        EXPECT_EQ(p->GetId(), q->GetId()) << i;
    }
    for (int g = 0; g < 8; ++g)
        EXPECT_EQ(a.LayoutPts[static_cast<std::size_t>(g)], b.LayoutPts[static_cast<std::size_t>(g)]) << g;
    EXPECT_EQ(a.EdgeIds, b.EdgeIds);
    EXPECT_EQ(a.CurveIndex, b.CurveIndex);
    EXPECT_EQ(a.CurveParam, b.CurveParam);
    for (int e = 0; e < 2; ++e) {
        const EdgeRef* p = a.EdgeRefs[static_cast<std::size_t>(e)].get();
        const EdgeRef* q = b.EdgeRefs[static_cast<std::size_t>(e)].get();
        ASSERT_EQ(p == nullptr, q == nullptr) << "edge " << e;
        if (p == nullptr)
            continue;
        EXPECT_EQ(p->StartPoint, q->StartPoint);
        EXPECT_EQ(p->EndPoint, q->EndPoint);
        EXPECT_EQ(p->StartTangent, q->StartTangent);
        EXPECT_EQ(p->EndTangent, q->EndTangent);
        EXPECT_EQ(p->FaceId1, q->FaceId1);
        EXPECT_EQ(p->FaceId2, q->FaceId2);
        EXPECT_EQ(p->Length, q->Length);
        EXPECT_EQ(p->CurveType, q->CurveType);
        EXPECT_EQ(p->EdgeId, q->EdgeId);
        EXPECT_EQ(p->EdgeCount, q->EdgeCount);
    }
}

bool WritingFixtures() {
    const char* flag = std::getenv("TORVEX_DIM_FIXTURES_WRITE");
    return flag != nullptr && *flag != '\0';
}

// Version 12 in both encodings, byte for byte, and read back whole.
TEST_F(DimRecord, VersionTwelveIsWrittenAsItsGoldenBytes) {
    for (signed char mode : kEncodings) {
        const std::string name = mode == FIO_MODE_BINARY_DOC ? "record_v12.bin" : "record_v12.txt";
        auto d = Everything('M');
        const std::string bytes = RecordBytes(*d, mode, FILE_SAVE_GENERATION_CURRENT);
        if (WritingFixtures())
            Spill(FixturePath(name), bytes);
        EXPECT_EQ(bytes, Slurp(FixturePath(name))) << name;
        DimenClass read;
        read.SetKind('M');
        ASSERT_EQ(ReadBytes(read, mode, bytes), ENT_READ_OK);
        ExpectSameDimension(*d, read);
        EXPECT_EQ(read.NeedsLayout, 1);
        EXPECT_EQ(read.LayoutPts[8], Pt3D(0, 0, 0));
        EXPECT_EQ(read.LayoutPts[9], Pt3D(0, 0, 0));
    }
}

// Where the record stands decides how a value ends in text: on a line of its
// own at the document's top, with a blank inside a record. The empty piece
// slots, which go out together, end as every other value there, and the
// record reads back from either place.
TEST_F(DimRecord, EmptySlotsEndAsEveryTextValueWhereTheRecordStands) {
    constexpr signed char kText = FIO_MODE_TEXT_DOC;
    auto d = Everything('M');
    int empty = 0;
    for (int i = 0; i < DIM_PIECE_COUNT; ++i)
        empty += d->GetPiece(i) == nullptr ? 1 : 0;
    ASSERT_GT(empty, 1);
    struct Case {
        const char* name;
        bool nested;
        const char* ending;  // after an empty slot's mark
        const char* never;   // nowhere in the record (null: no such check)
    };
    const Case cases[] = {{"at the top", false, "00000000\r\n", nullptr},
                          {"inside a record", true, "00000000 ", "00000000\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.file(c.nested ? "nested" : "top");
        FILE* out = FIO_Open(kText, FIO_OP_WRITE, path.c_str());
        ASSERT_NE(out, nullptr);
        if (c.nested)
            FIO_WriteRecordStart(out, kText, "Dimension");
        const long start = std::ftell(out);
        ASSERT_EQ(d->WriteData(out, kText, FILE_SAVE_GENERATION_CURRENT), ENT_READ_OK);
        const long end = std::ftell(out);
        if (c.nested)
            FIO_WriteRecordEnd(out, kText);
        FIO_WriteLong(out, kText, kSentinel);
        ASSERT_TRUE(FIO_Close(out, kText));
        const std::string record =
            Slurp(path).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        int marks = 0;
        for (std::size_t at = record.find(c.ending); at != std::string::npos;
             at = record.find(c.ending, at + 1))
            ++marks;
        EXPECT_GE(marks, empty);
        if (c.never != nullptr)
            EXPECT_EQ(record.find(c.never), std::string::npos);

        FILE* in = FIO_Open(kText, FIO_OP_READ, path.c_str());
        ASSERT_NE(in, nullptr);
        if (c.nested)
            FIO_ReadRecordStart(in, kText);
        DimenClass read;
        read.SetKind('M');
        EXPECT_EQ(read.ReadData(in, kText), ENT_READ_OK);
        if (c.nested)
            FIO_ReadRecordEnd(in, kText);
        EXPECT_EQ(FIO_ReadLong(in, kText), kSentinel);
        EXPECT_FALSE(FIO_Failed(in));
        FIO_Close(in, kText);
        ExpectSameDimension(*d, read);
    }
}

// Each save generation writes its version; reading it back gives what that
// version keeps: old tolerance modes and units mapped, the old sign of the
// lower tolerance, zero flags of old records set, no name before 4, no
// layout before 6, no edge references before 8, no marker style before 10,
// no leader flag before 12, seven piece slots in version 2.
TEST_F(DimRecord, EverySaveGenerationReadsBackWhatItsVersionKeeps) {
    auto list = std::make_unique<DimStdDefs>(DimStdDefs::Empty{});
    DimStdEntry iso;
    dim_InitStyleRecord(&iso.Record, DIM_STD_ISO);
    iso.Record.SetName("ISO");
    list->Add(iso);
    dim_SetStandards(std::move(list));
    for (signed char mode : kEncodings) {
        for (int generation = 0; generation <= 10; ++generation) {
            SCOPED_TRACE(std::to_string(generation) + " in " + std::to_string(mode));
            auto d = Everything('N');
            d->Style.SetStandardCode(DIM_STD_ISO);
            d->Style.ToleranceMode = 13;
            int result = 0;
            const std::string bytes = RecordBytes(*d, mode, generation, &result);
            ASSERT_EQ(result, ENT_READ_OK);
            DimenClass read;
            read.SetKind('N');
            ASSERT_EQ(ReadBytes(read, mode, bytes), ENT_READ_OK);
            const int v = generation <= 1   ? 2
                          : generation <= 3 ? 4
                          : generation == 4 ? 5
                          : generation == 5 ? 7
                          : generation <= 7 ? 8
                          : generation == 8 ? 10
                                            : 12;
            const DimStyleRecord& r = read.Style;
            // Mode 13 has no old number: 3, which reads back as 4.
            EXPECT_EQ(r.ToleranceMode, v <= 8 ? 4 : 13);
            EXPECT_EQ(r.Units, UNIT_MM);
            EXPECT_EQ(r.DimLeadingZeros, v <= 5 ? 1 : 0);
            EXPECT_EQ(r.TolTrailingZeros, v <= 5 ? 1 : 0);
            // Mode 4 keeps its sign rule out of it; the value comes back as written.
            EXPECT_DOUBLE_EQ(r.LowerTolerance, v <= 8 ? 0.001 : -0.001);
            EXPECT_EQ(r.StandardCode, v >= 4 ? DIM_STD_ISO : DIM_STD_NONE);
            EXPECT_EQ(r.AutoText, 1);
            EXPECT_EQ(r.DimFlags, v >= 5 ? d->Style.DimFlags : 0);
            EXPECT_EQ(read.LayoutPts[7], v >= 6 ? Pt3D(7, 3.5, -7) : Pt3D(0, 0, 0));
            EXPECT_EQ(read.CurveIndex[0], v >= 6 ? -2 : 0);
            EXPECT_EQ(read.EdgeRefs[0] != nullptr, v >= 8);
            EXPECT_EQ(r.MarkerStyle, v >= 10 ? 3 : 1);
            EXPECT_EQ(r.LeaderPresent, v >= 12 ? 1 : 0);
            EXPECT_EQ(read.GetPiece(30) != nullptr, v >= 3);
            ASSERT_NE(read.GetPiece(0), nullptr);
            EXPECT_EQ(read.GetPiece(0)->Text(), "12.5");
        }
    }
    dim_SetStandards(nullptr);
}

// A piece's own subtype (horizontal, at an angle, in a box) comes back as it was
// saved, in every save generation and both encodings, and stays so when the
// record read is saved again in the current generation and read once more.
// Records below version 5 keep no DimFlags: pieces in the plane under
// Horizontal placement must set the flag that keeps them there, or the current
// record's reader turns them to face the screen.
TEST_F(DimRecord, PieceSubtypesSurviveEveryGenerationAndASecondSave) {
    for (signed char mode : kEncodings) {
        for (int generation = 0; generation <= FILE_SAVE_GENERATION_CURRENT; ++generation) {
            for (uint8_t placement : {DIM_PLACE_HORIZONTAL, DIM_PLACE_OVER}) {
                for (uint8_t subType : {TEXT_HORIZONTAL, TEXT_AT_ANGLE, TEXT_BOX}) {
                    SCOPED_TRACE(std::to_string(generation) + " in " + std::to_string(mode) + ", placement " +
                                 std::to_string(placement) + ", subtype " + std::to_string(subType));
                    auto d = Everything('N');
                    d->Style.TextPlacement = placement;
                    d->GetPiece(0)->SetSubType(subType);
                    d->GetPiece(DIM_PIECE_SUFFIX)->SetSubType(subType);
                    int result = 0;
                    DimenClass read;
                    read.SetKind('N');
                    ASSERT_EQ(ReadBytes(read, mode, RecordBytes(*d, mode, generation, &result)), ENT_READ_OK);
                    ASSERT_EQ(result, ENT_READ_OK);
                    DimenClass again;
                    again.SetKind('N');
                    ASSERT_EQ(ReadBytes(again, mode, RecordBytes(read, mode, FILE_SAVE_GENERATION_CURRENT)),
                              ENT_READ_OK);
                    for (const DimenClass* r : {&read, &again})
                        for (int slot : {0, int(DIM_PIECE_SUFFIX)}) {
                            ASSERT_NE(r->GetPiece(slot), nullptr);
                            EXPECT_EQ(r->GetPiece(slot)->IsSubType(), subType) << slot;
                        }
                }
            }
        }
    }
}

// Version 8's sign rule: a lower tolerance written as a magnitude reads as a
// deviation below the value, but not in mode 4.
TEST_F(DimRecord, VersionEightKeepsTheLowerToleranceAsAMagnitude) {
    struct Case {
        int16_t mode;
        double lower;
        double written;
        double read;
    };
    const Case cases[] = {
        {2, -0.001, 0.001, -0.001},  {2, 0.001, 0.001, -0.001},  {4, 0.001, 0.001, 0.001},
        {4, -0.001, -0.001, -0.001}, {6, -0.003, 0.003, -0.003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.lower));
        auto d = Everything('M');
        d->Style.ToleranceMode = c.mode;
        d->Style.UpperTolerance = 0.002;
        d->Style.LowerTolerance = c.lower;
        const std::string bytes = RecordBytes(*d, FIO_MODE_BINARY_DOC, 6);
        // The lower tolerance is the sixth double of the arrows' run, after
        // the version, five lengths, six shorts and chars, units and arrow type.
        const std::size_t at = 4 + 2 + 5 * 8 + 2 + 2 + 2 + 1 + 4 + 2 + 2 + 5 * 8;
        std::string expected(8, '\0');
        const uint64_t bits = std::bit_cast<uint64_t>(c.written);
        for (int i = 0; i < 8; ++i)
            expected[static_cast<std::size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
        EXPECT_EQ(bytes.substr(at, 8), expected);
        EXPECT_DOUBLE_EQ(d->Style.LowerTolerance, c.lower);  // the dimension keeps its own
        DimenClass read;
        ASSERT_EQ(ReadBytes(read, FIO_MODE_BINARY_DOC, bytes), ENT_READ_OK);
        EXPECT_DOUBLE_EQ(read.Style.LowerTolerance, c.read);
    }
}

// Records of versions 2, 5 and 10 as older releases saved them (the files
// under tests/fixtures/dimensions); version 10 in a document of 8.05 has no
// marker style, in 8.41 it has one.
TEST_F(DimRecord, OlderVersionsReadFromTheirFixtures) {
    if (WritingFixtures()) {
        auto d = Everything('L');
        Spill(FixturePath("record_v2.bin"), RecordBytes(*d, FIO_MODE_BINARY_DOC, 0));
        Spill(FixturePath("record_v5.bin"), RecordBytes(*d, FIO_MODE_BINARY_DOC, 4));
        const std::string v10 = RecordBytes(*d, FIO_MODE_BINARY_DOC, 8);
        Spill(FixturePath("record_v10_841.bin"), v10);
        // The same record without its marker style: two bytes fewer, the
        // length (the block's first four bytes) two less.
        std::string v805 = v10.substr(0, v10.size() - 2);
        v805[3] = static_cast<char>(v805[3] - 2);
        Spill(FixturePath("record_v10_805.bin"), v805);
    }
    struct Case {
        const char* file;
        double document;
        int16_t version;
        int16_t markerStyle;
    };
    const Case cases[] = {
        {"record_v2.bin", 8.41, 2, 1},
        {"record_v5.bin", 8.41, 5, 1},
        {"record_v10_805.bin", 8.05, 10, 0},
        {"record_v10_841.bin", 8.41, 10, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = Slurp(FixturePath(c.file));
        ASSERT_GT(bytes.size(), 100u);
        EXPECT_EQ(bytes[5], static_cast<char>(c.version));
        FILE_SetReadVersion(c.document);
        DimenClass read;
        read.SetKind('L');
        ASSERT_EQ(ReadBytes(read, FIO_MODE_BINARY_DOC, bytes), ENT_READ_OK);
        EXPECT_EQ(read.Style.MarkerStyle, c.markerStyle);
        // Mode 3 has no old number: records up to 8 keep it as 1.
        EXPECT_EQ(read.Style.ToleranceMode, c.version <= 8 ? 1 : 3);
        EXPECT_DOUBLE_EQ(read.Style.FontHeight, 0.18);
        EXPECT_EQ(read.Style.Units, UNIT_MM);
        // Records up to 5 keep no zero flags: all four are set.
        EXPECT_EQ(read.Style.DimLeadingZeros, c.version <= 5 ? 1 : 0);
        ASSERT_NE(read.GetPiece(0), nullptr);
        EXPECT_EQ(read.GetPiece(0)->Text(), "12.5");
        EXPECT_EQ(read.GetPiece(DIM_PIECE_SUFFIX)->Text(), " TYP");
        // Version 2 has seven slots; 5 and 10 keep all 55.
        EXPECT_EQ(read.GetPiece(30) != nullptr, c.version >= 3);
        if (c.version >= 5) {
            EXPECT_EQ(read.Style.DimFlags, DIMFLAG_PIECES_IN_PLANE | DIMFLAG_SCALE_WITH_TEXT);
        }
        EXPECT_EQ(read.EdgeRefs[0] != nullptr, c.version >= 8);
    }
}

// Every kind but the frame, as a whole entity (header and record) in both
// encodings: what is read equals what was written, ids included.
TEST_F(DimRecord, EveryKindButTheFrameRoundTripsAsAWholeEntity) {
    // The documents' encodings, and the field streams without blocks.
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC, FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        for (int kind = 'L'; kind <= 'j'; ++kind) {
            if (kind == DIM_KIND_GDT)
                continue;
            SCOPED_TRACE(std::to_string(kind) + " in " + std::to_string(mode));
            auto d = Everything(static_cast<uint8_t>(kind));
            d->Style.ToleranceMode = static_cast<int16_t>(1 + kind % 13);
            // Some kinds with pieces in many slots, up to the last.
            if (kind % 3 == 0)
                for (int slot : {1, 2, 8, 9, 10, 11, 54})
                    d->SetPiece(slot, std::to_string(slot).c_str());
            // Enough def points for any kind to be taken.
            const Pt3D points[4] = {Pt3D(1, 2, 0), Pt3D(3, 2, 0), Pt3D(2, -1, 0), Pt3D(2, 3, 0)};
            d->AssignPts(points, 4);
            const std::string path = dir_.file("entity");
            FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
            ASSERT_NE(out, nullptr);
            ASSERT_EQ(d->Write(out, mode, FILE_SAVE_GENERATION_CURRENT), ENT_READ_OK);
            FIO_WriteLong(out, mode, kSentinel);
            ASSERT_TRUE(FIO_Close(out, mode));
            FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
            ASSERT_NE(in, nullptr);
            DimenClass read;
            ASSERT_EQ(read.Read(in, mode), ENT_READ_OK);
            EXPECT_EQ(FIO_ReadLong(in, mode), kSentinel);
            FIO_Close(in, mode);
            EXPECT_EQ(read.Kind(), kind);
            EXPECT_EQ(read.GetId(), 40);
            ExpectSameDimension(*d, read);
        }
    }
}

// A record this reader cannot take is refused (100), named in the log, and
// stepped over by its length so the next record reads; the dimension keeps
// what it had.
TEST_F(DimRecord, DamagedRecordsAreRefusedAndSteppedOver) {
    auto good = Everything('M');
    const std::string bytes = RecordBytes(*good, FIO_MODE_BINARY_DOC, FILE_SAVE_GENERATION_CURRENT);
    // Offsets in the binary record: the block length (4), the version (2),
    // the style up to the piece count.
    const std::size_t versionAt = 4;
    const std::size_t countAt = 4 + 2 + 5 * 8 + 2 + 2 + 2 + 1 + 4 + 2 + 2 + 6 * 8 + 3 + 9 * 8 + 2 + 1 + 8;
    ASSERT_EQ(bytes.substr(countAt, 2), std::string("\x00\x37", 2));
    const std::size_t pieceText = bytes.find("12.5");
    ASSERT_NE(pieceText, std::string::npos);
    struct Case {
        const char* what;
        std::size_t at;
        std::string with;
    };
    const Case cases[] = {
        {"version 14", versionAt, std::string("\x00\x0E", 2)},
        {"version 0", versionAt, std::string("\x00\x00", 2)},
        {"piece count 56", countAt, std::string("\x00\x38", 2)},
        {"piece count -1", countAt, std::string("\xFF\xFF", 2)},
        {"a piece of an unknown version", pieceText - 2, std::string("\x00\x09", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = bytes;
        bad.replace(c.at, c.with.size(), c.with);
        DimenClass read;
        read.Style.FontHeight = 9.0;
        read.SetPiece(0, "kept");
        EXPECT_EQ(ReadBytes(read, FIO_MODE_BINARY_DOC, bad), ENT_READ_DECLINED);
        EXPECT_DOUBLE_EQ(read.Style.FontHeight, 9.0);
        ASSERT_NE(read.GetPiece(0), nullptr);
        EXPECT_EQ(read.GetPiece(0)->Text(), "kept");
    }
    DimenClass plain;
    EXPECT_EQ(plain.ReadData(nullptr, FIO_MODE_PLAIN), ENT_READ_DECLINED);
}

// What the document reader refuses, and the writer does not write: a layout
// point, a piece's anchor, an edge reference or a length or plane axis of the
// style beyond the model's range.
TEST_F(DimRecord, ValuesBeyondTheModelRangeAreFound) {
    EXPECT_TRUE(Everything('M')->ModelValuesInRange());
    const struct {
        const char* what;
        std::function<void(DimenClass&)> spoil;
    } cases[] = {
        {"layout point", [](DimenClass& d) { d.LayoutPts[9] = Pt3D(1e16, 0, 0); }},
        {"piece anchor", [](DimenClass& d) { d.GetPiece(0)->SetPts(0, 0, -1e300, 0); }},
        {"edge end", [](DimenClass& d) { d.EdgeRefs[0]->EndPoint.z = std::nan(""); }},
        {"edge length", [](DimenClass& d) { d.EdgeRefs[0]->Length = 1e20; }},
        {"extension gap", [](DimenClass& d) { d.Style.ExtensionGap = 1e199; }},
        {"text offset", [](DimenClass& d) { d.Style.TextOffset = std::nan(""); }},
        {"arrow length", [](DimenClass& d) { d.Style.ArrowLength = -HUGE_VAL; }},
        {"font height", [](DimenClass& d) { d.Style.FontHeight = 1e16; }},
        {"lower tolerance", [](DimenClass& d) { d.Style.LowerTolerance = std::nan(""); }},
        {"plane normal", [](DimenClass& d) { d.Style.PlaneNormal.z = HUGE_VAL; }},
    };
    for (const auto& c : cases) {
        auto d = Everything('M');
        c.spoil(*d);
        EXPECT_FALSE(d->ModelValuesInRange()) << c.what;
        // No writer writes what the reader refuses: nothing of the entity is written.
        for (signed char mode : kEncodings) {
            const std::string path = dir_.file("refused");
            FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
            ASSERT_NE(out, nullptr);
            const long start = std::ftell(out);
            EXPECT_EQ(d->Write(out, mode, FILE_SAVE_GENERATION_CURRENT), 0) << c.what;
            EXPECT_EQ(std::ftell(out), start) << c.what;
            FIO_Close(out, mode);
        }
    }
}

// A frame is not saved below generation 4, not even its header; from 4 its
// record, whose frame block only frames read, is stepped over on reading.
TEST_F(DimRecord, AFrameBelowGenerationFourIsLeftOutWhole) {
    GDTDim frame(DefaultDimStyle);
    EXPECT_FALSE(frame.SavedInGeneration(3));
    EXPECT_TRUE(frame.SavedInGeneration(4));
    int result = 0;
    const std::string nothing = RecordBytes(frame, FIO_MODE_BINARY_DOC, 3, &result);
    EXPECT_EQ(result, ENT_READ_DECLINED);
    EXPECT_TRUE(nothing.empty());
    HVPDim linear(DefaultDimStyle, 'M');
    EXPECT_TRUE(linear.SavedInGeneration(0));

    const std::string bytes = RecordBytes(frame, FIO_MODE_BINARY_DOC, 9, &result);
    EXPECT_EQ(result, ENT_READ_OK);
    DimenClass read;
    read.SetKind(DIM_KIND_GDT);
    const Pt3D points[2] = {Pt3D(0, 0, 0), Pt3D(1, 1, 0)};
    read.AssignPts(points, 2);
    EXPECT_EQ(ReadBytes(read, FIO_MODE_BINARY_DOC, bytes), ENT_READ_OK);
    EXPECT_NE(read.GdtFrame, nullptr);
}

// Standards go by name: a name the list holds gives its code; one it does
// not hold keeps the name (code 0xFFFF) and is written back; no name, code 0.
TEST_F(DimRecord, StandardsGoByName) {
    auto list = std::make_unique<DimStdDefs>(DimStdDefs::Empty{});
    DimStdEntry shop;
    dim_InitStyleRecord(&shop.Record, DIM_STD_ISO);
    shop.Record.SetName("Shop");
    const uint16_t shopCode = 10;
    shop.Record.SetStandardCode(shopCode);
    list->Add(shop);
    dim_SetStandards(std::move(list));
    struct Case {
        uint16_t code;
        const char* name;
        uint16_t readCode;
        const char* readName;
    };
    const Case cases[] = {
        {shopCode, "", shopCode, "Shop"},
        {DIM_STD_UNLISTED, "Elsewhere", DIM_STD_UNLISTED, "Elsewhere"},
        {DIM_STD_ANSI, "", DIM_STD_NONE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readName);
        auto d = Everything('M');
        d->Style.SetStandardCode(c.code);
        d->Style.SetName(c.name);
        DimenClass read;
        ASSERT_EQ(ReadBytes(read, FIO_MODE_TEXT_DOC, RecordBytes(*d, FIO_MODE_TEXT_DOC, 10)), ENT_READ_OK);
        EXPECT_EQ(read.Style.StandardCode, c.readCode);
        EXPECT_STREQ(read.Style.Name, c.readName);
    }
    dim_SetStandards(nullptr);
    // Without a list the built-in standards still go by their names.
    auto d = Everything('M');
    d->Style.SetStandardCode(DIM_STD_JIS);
    DimenClass read;
    ASSERT_EQ(ReadBytes(read, FIO_MODE_BINARY_DOC, RecordBytes(*d, FIO_MODE_BINARY_DOC, 10)), ENT_READ_OK);
    EXPECT_EQ(read.Style.StandardCode, DIM_STD_JIS);
}

}  // namespace
}  // namespace torvex::test
