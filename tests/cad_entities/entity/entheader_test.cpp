// The common entity header on file: golden bytes for the save generations in
// the binary encoding (field by field, big-endian) and the text encoding, the
// read-back of every generation, and damaged headers that must fail cleanly
// instead of allocating what a broken count asks for.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/base/nativetag.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "tests/cad_entities/entity/entity_fakes.h"
#include "tests/support/heap_peak.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using torvex::test::ErrorCapture;
using torvex::test::ReadFileBytes;
using torvex::test::TempDir;
using torvex::test::WriteFileBytes;

namespace {

// Big-endian byte builder: the binary encoding restated field by field.
struct Bytes {
    std::string s;
    Bytes& u8(unsigned v) {
        s.push_back(static_cast<char>(v & 0xFF));
        return *this;
    }
    Bytes& be16(int v) { return u8((v >> 8) & 0xFF).u8(v & 0xFF); }
    Bytes& be32(uint32_t v) { return u8(v >> 24).u8(v >> 16).u8(v >> 8).u8(v); }
    Bytes& f32(float v) { return be32(std::bit_cast<uint32_t>(v)); }
    Bytes& f64(double v) {
        const uint64_t b = std::bit_cast<uint64_t>(v);
        return be32(static_cast<uint32_t>(b >> 32)).be32(static_cast<uint32_t>(b));
    }
    Bytes& raw(const char* p, std::size_t n) {
        s.append(p, n);
        return *this;
    }
};

// An entity of a chosen type that stands for another type code when generic.
class HeaderEntity : public EntData {
  public:
    HeaderEntity(int32_t type, uint8_t subType) {
        SetType(type);
        SetSubType(subType);
    }
    int32_t standsFor = 0;
    int32_t GenericStandsFor() const override { return standsFor; }
};

// A sample point entity: two def points, a 2-byte misc block, a name, a pen
// with a style index, a flag word and a group-draw byte.
std::unique_ptr<HeaderEntity> Sample() {
    auto e = std::make_unique<HeaderEntity>(ENT_POINT, 20);
    const Pt3D pts[2] = {Pt3D(1, 2, 3), Pt3D(-4, 0.5, 6)};
    e->AssignPts(pts, 2);
    e->AssignMiscData(2);
    e->MiscData()[0] = 0xAB;
    e->MiscData()[1] = 0x01;
    e->SetDisplayKind(1);
    e->SetName("A");
    FlagData& f = e->Flags();
    f.entityId = 77;
    f.ownerViewId = 5;
    f.layer = 3;
    f.currentPoint = 1;
    f.hiddenState = 2;
    f.selected = 1;
    f.flags = 0x00000404;
    f.pen.SetColor(Color8(10, 20, 30));
    f.pen.SetPenStyleIndex(4);
    e->SetGroupDraw(9);
    return e;
}

// FlagData and pen of the sample, as written for a FlagData version and generation.
void AppendFlagData(Bytes& b, int version, int generation, uint8_t typeOnFile, uint8_t subOnFile) {
    b.be16(version).u8(typeOnFile).u8(subOnFile).u8(2).u8(0).be32(5);
    b.u8(0).u8(0).u8(2).be32(77).be16(1).be16(3);
    b.u8(1).u8(0).u8(1).u8(1).u8(0);  // shown, delete, selected, redraw mark, spare
    if (generation > 5)
        b.be16(1).u8(4);
    b.u8(0).u8(1).u8(1);  // pattern, start and end arrow
    b.u8(10).u8(20).u8(30);
    b.f32(1.0f).f32(1.0f).f32(0.25f).f32(0.1f);
    b.u8(0);  // display options
    if (version >= 4)
        b.be32(0x00000404);
}

std::string WriteToFile(const TempDir& dir, signed char mode, EntData& e, int generation,
                        int* result = nullptr) {
    const std::string path = dir.file("header.bin");
    FILE* f = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    EXPECT_NE(f, nullptr);
    const int r = WriteBinaryHeader(f, mode, &e, generation);
    if (result != nullptr)
        *result = r;
    EXPECT_TRUE(FIO_Close(f, mode));
    return ReadFileBytes(path);
}

// Reads a header from bytes into a fresh entity; gives ReadBinaryHeader's result.
int ReadFromBytes(const TempDir& dir, signed char mode, const std::string& bytes, EntData& into) {
    const std::string path = dir.file("in.bin");
    WriteFileBytes(path, bytes);
    FILE* f = FIO_Open(mode, FIO_OP_READ, path.c_str());
    EXPECT_NE(f, nullptr);
    const int r = ReadBinaryHeader(f, mode, &into);
    FIO_Close(f, mode);
    return r;
}

class EntHeaderTest : public ::testing::Test {
  protected:
    void SetUp() override { FILE_SetReadVersion(8.41); }
    TempDir dir;
};

TEST_F(EntHeaderTest, HeaderVersionByGeneration) {
    const int expected[] = {2, 2, 3, 3, 3, 3, 4, 4, 4, 6, 6};
    for (int g = 0; g <= 10; ++g)
        EXPECT_EQ(ent_HeaderVersionFor(g), expected[g]) << g;
}

TEST_F(EntHeaderTest, BinaryGoldenBytesCurrentGeneration) {
    auto e = Sample();
    Bytes b;
    b.be16(6).be32(2).be32(2).be16(1);
    AppendFlagData(b, 5, 10, ENT_POINT, 20);
    b.f64(1).f64(2).f64(3).f64(-4).f64(0.5).f64(6);
    b.u8(0xAB).u8(0x01).be32(0).be32(0);
    b.be16(2).raw("A\0", 2);
    b.u8(9).f32(84.1f);
    EXPECT_EQ(WriteToFile(dir, FIO_MODE_BINARY, *e, 10), b.s);
    EXPECT_EQ(e->Flags().selected, 1) << "writing changes nothing in memory";
}

TEST_F(EntHeaderTest, BinaryGoldenBytesOldGenerations) {
    struct Case {
        int generation;
        int header;
        int flagVersion;
    };
    for (const Case c : {Case{1, 2, 3}, Case{4, 3, 4}, Case{7, 4, 5}}) {
        auto e = Sample();
        Bytes b;
        b.be16(c.header).be32(2).be32(2).be16(1);
        AppendFlagData(b, c.flagVersion, c.generation, ENT_POINT, 20);
        b.f64(1).f64(2).f64(3).f64(-4).f64(0.5).f64(6);
        b.u8(0xAB).u8(0x01).be32(0).be32(0);
        b.be16(2).raw("A\0", 2);
        if (c.header >= 4)
            b.u8(9);
        EXPECT_EQ(WriteToFile(dir, FIO_MODE_BINARY, *e, c.generation), b.s) << c.generation;
    }
}

TEST_F(EntHeaderTest, UnnamedEntityWritesZeroNameLength) {
    HeaderEntity e(ENT_POINT, 0);
    const std::string bytes = WriteToFile(dir, FIO_MODE_BINARY, e, 1);
    // Generation 1 ends with the two zero words and the name length.
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(bytes.substr(bytes.size() - 10), std::string("\0\0\0\0\0\0\0\0\0\0", 10));
}

TEST_F(EntHeaderTest, TextGoldenBytes) {
    auto e = Sample();
    e->SetFormatVersion(84.5);
    const std::string text = WriteToFile(dir, FIO_MODE_TEXT, *e, 10);
    const std::string golden =
#include "tests/cad_entities/entity/entheader_text_golden.inc"
        ;
    EXPECT_EQ(text, golden);

    // Generation 1: header version 2, FlagData version 3 without the flag word,
    // a pen without its style index, nothing after the name.
    const std::string old = WriteToFile(dir, FIO_MODE_TEXT, *e, 1);
    const std::string oldGolden =
#include "tests/cad_entities/entity/entheader_text_golden_gen1.inc"
        ;
    EXPECT_EQ(old, oldGolden);
}

TEST_F(EntHeaderTest, RoundTripInBothEncodingsAndEveryGeneration) {
    for (signed char mode : {FIO_MODE_BINARY, FIO_MODE_TEXT}) {
        for (int g = 0; g <= 10; ++g) {
            auto e = Sample();
            const std::string bytes = WriteToFile(dir, mode, *e, g);
            HeaderEntity back(ENT_POINT, 0);
            ASSERT_EQ(ReadFromBytes(dir, mode, bytes, back), 1) << int(mode) << " gen " << g;
            const int h = ent_HeaderVersionFor(g);
            EXPECT_EQ(back.Flags().selected, 0) << "no entity is selected after a read";
            EXPECT_EQ(back.AllocatedPts(), 2);
            EXPECT_EQ(back.RefPts(1), Pt3D(-4, 0.5, 6));
            ASSERT_EQ(back.MiscSize(), 2);
            EXPECT_EQ(back.MiscData()[0], 0xAB);
            EXPECT_STREQ(back.Name(), "A");
            EXPECT_EQ(back.Flags().entityId, 77);
            EXPECT_EQ(back.Flags().layer, 3);
            EXPECT_EQ(back.Flags().ownerViewId, 5);
            EXPECT_EQ(back.Flags().pen.GetColor(), Color8(10, 20, 30));
            EXPECT_EQ(back.Flags().pen.GetPenStyle(), g > 5 ? 4 : 0);
            EXPECT_EQ(back.Flags().flags, g <= 1 ? FLAG_PEN_UNSCALED : 0x00000404u);
            EXPECT_EQ(back.GroupDraw(), h >= 4 ? 9 : 0);
            EXPECT_FLOAT_EQ(static_cast<float>(back.FormatVersion()), h >= 6 ? 84.1f : 8.41f);
        }
    }
}

TEST_F(EntHeaderTest, SpecialPointCountsAndTheLineSubtypeSeven) {
    struct Case {
        int32_t type;
        uint8_t sub;
        int generation;
        int32_t countOnFile;
        uint8_t subOnFile;
    };
    const Case cases[] = {
        {ENT_SURF, 10, 8, 1, 10}, {ENT_SURF, 10, 9, 4, 10}, {ENT_PICT, 0, 7, 2, 0},
        {ENT_PICT, 0, 8, 4, 0},   {ENT_LINE, 7, 8, 4, 1},   {ENT_LINE, 7, 10, 3, 7},
    };
    for (const Case& c : cases) {
        HeaderEntity e(c.type, c.sub);
        e.AssignPts(nullptr, 4);
        const std::string bytes = WriteToFile(dir, FIO_MODE_BINARY, e, c.generation);
        const auto be32 = [&](std::size_t at) {
            return static_cast<int32_t>((uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) |
                                        (uint8_t(bytes[at + 2]) << 8) | uint8_t(bytes[at + 3]));
        };
        EXPECT_EQ(be32(2), c.countOnFile) << c.type << "/" << int(c.sub) << " gen " << c.generation;
        EXPECT_EQ(uint8_t(bytes[15]), c.subOnFile);  // after H, N, M, kind, the FlagData version and type
        EXPECT_EQ(e.IsSubType(255), c.sub) << "the entity in memory keeps its subtype";
    }
}

TEST_F(EntHeaderTest, GenericEntityWritesTheTypeItStandsFor) {
    HeaderEntity e(ENT_GENERIC, 0);
    e.standsFor = 21;
    const std::string bytes = WriteToFile(dir, FIO_MODE_BINARY, e, 10);
    EXPECT_EQ(uint8_t(bytes[14]), 21);
    EXPECT_EQ(e.Type(), ENT_GENERIC);
}

TEST_F(EntHeaderTest, ARecordNamingAnotherTypeKeepsTheClassType) {
    // A line's record read into a work plane (and the reverse): the entity keeps
    // its own class's type code, so nothing downcasts it to the wrong class.
    const struct {
        int32_t written;
        int32_t reader;
    } cases[] = {{ENT_LINE, ENT_CP}, {ENT_CP, ENT_LINE}};
    for (const auto& c : cases) {
        HeaderEntity e(c.written, 0);
        const std::string bytes = WriteToFile(dir, FIO_MODE_BINARY, e, 10);
        HeaderEntity back(c.reader, 0);
        EXPECT_EQ(ReadFromBytes(dir, FIO_MODE_BINARY, bytes, back), 1);
        EXPECT_EQ(back.Type(), c.reader) << c.written << " read as " << c.reader;
    }
    // A generic entity takes the code it stands for from the record.
    HeaderEntity symbol(ENT_SYMBOL, 0);
    HeaderEntity generic(ENT_GENERIC, 0);
    EXPECT_EQ(ReadFromBytes(dir, FIO_MODE_BINARY, WriteToFile(dir, FIO_MODE_BINARY, symbol, 10), generic), 1);
    EXPECT_EQ(generic.Type(), ENT_SYMBOL);
}

TEST_F(EntHeaderTest, PlainModeDeclinesWithoutReading) {
    const std::string path = dir.file("plain.bin");
    WriteFileBytes(path, "\x00\x06 whatever");
    FILE* f = FIO_Open(FIO_MODE_PLAIN, FIO_OP_READ, path.c_str());
    ASSERT_NE(f, nullptr);
    HeaderEntity e(ENT_POINT, 0);
    EXPECT_EQ(ReadBinaryHeader(f, FIO_MODE_PLAIN, &e), ENT_READ_DECLINED);
    EXPECT_EQ(std::ftell(f), 0);
    EXPECT_EQ(e.Read(f, FIO_MODE_PLAIN), ENT_READ_DECLINED);
    FIO_Close(f, FIO_MODE_PLAIN);
}

TEST_F(EntHeaderTest, HeaderVersionFiveReadsLikeFour) {
    auto e = Sample();
    std::string bytes = WriteToFile(dir, FIO_MODE_BINARY, *e, 8);
    bytes[1] = 5;
    HeaderEntity back(ENT_POINT, 0);
    ASSERT_EQ(ReadFromBytes(dir, FIO_MODE_BINARY, bytes, back), 1);
    EXPECT_EQ(back.GroupDraw(), 9);
    EXPECT_STREQ(back.Name(), "A");
}

TEST_F(EntHeaderTest, UnknownVersionsFail) {
    ErrorCapture errors;
    HeaderEntity e(ENT_POINT, 0);
    EXPECT_EQ(ReadFromBytes(dir, FIO_MODE_BINARY, Bytes().be16(7).s, e), 0);
    ASSERT_EQ(errors.lines().size(), 1u);
    EXPECT_NE(errors.lines()[0].find("Incorrect version of ReadBinaryHeader()"), std::string::npos);

    // A FlagData record of version 6 fails without a message; the entity reader gives 102.
    auto sample = Sample();
    std::string bytes = WriteToFile(dir, FIO_MODE_BINARY, *sample, 10);
    bytes[13] = 6;  // low byte of the FlagData version
    const std::string path = dir.file("v6.bin");
    WriteFileBytes(path, bytes);
    FILE* f = FIO_Open(FIO_MODE_BINARY, FIO_OP_READ, path.c_str());
    ASSERT_NE(f, nullptr);
    HeaderEntity back(ENT_POINT, 0);
    EXPECT_EQ(back.Read(f, FIO_MODE_BINARY), ENT_READ_FAILED);
    FIO_Close(f, FIO_MODE_BINARY);
}

TEST_F(EntHeaderTest, DamagedCountsFailBeforeAllocating) {
    auto e = Sample();
    const std::string good = WriteToFile(dir, FIO_MODE_BINARY, *e, 10);
    auto patch32 = [&](std::size_t at, uint32_t v) {
        std::string s = good;
        for (int i = 0; i < 4; ++i)
            s[at + i] = static_cast<char>(v >> (24 - 8 * i));
        return s;
    };
    // Name length sits after H, N, M, kind, FlagData (56 bytes), 48 point bytes, 2 misc, 8 zero.
    const std::size_t nameAt = 12 + 56 + 48 + 2 + 8;
    std::string hugeName = good;
    hugeName[nameAt] = 0x7F;
    std::string negativeName = good;
    negativeName[nameAt] = static_cast<char>(0xFF);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"huge point count", patch32(2, 0x7FFFFFFF)},   {"negative point count", patch32(2, 0xFFFFFFFF)},
        {"huge misc size", patch32(6, 0x40000000)},     {"negative misc size", patch32(6, 0x80000000)},
        {"name longer than the file", hugeName},        {"negative name length", negativeName},
        {"truncated", good.substr(0, good.size() - 3)},
    };
    for (const auto& c : cases) {
        HeaderEntity back(ENT_POINT, 0);
        // Refused before anything is allocated for the count: the read takes no
        // more heap than a small file needs.
        const torvex::test::HeapPeak heap;
        EXPECT_EQ(ReadFromBytes(dir, FIO_MODE_BINARY, c.bytes, back), 0) << c.what;
        EXPECT_LT(heap.Bytes(), std::size_t{1} << 20) << c.what;
        EXPECT_LE(back.AllocatedPts(), 2) << c.what;
    }
}

TEST_F(EntHeaderTest, DamagedCountsFailInTheTextEncodingToo) {
    auto e = Sample();
    const std::string good = WriteToFile(dir, FIO_MODE_TEXT, *e, 10);
    ASSERT_EQ(good.compare(0, 6, "6\r\n2\r\n"), 0);
    for (const char* count : {"2147483647", "-5"}) {
        const std::string bad = "6\r\n" + std::string(count) + good.substr(4);
        HeaderEntity back(ENT_POINT, 0);
        EXPECT_EQ(ReadFromBytes(dir, FIO_MODE_TEXT, bad, back), 0) << count;
        EXPECT_EQ(back.AllocatedPts(), 0) << count;
    }
}

TEST_F(EntHeaderTest, MissingStreamOrEntity) {
    HeaderEntity e(ENT_POINT, 0);
    EXPECT_EQ(WriteBinaryHeader(nullptr, FIO_MODE_BINARY, &e, 10), 0);
    EXPECT_EQ(ReadBinaryHeader(nullptr, FIO_MODE_BINARY, &e), 0);
    EXPECT_EQ(e.Flags().Write(nullptr, FIO_MODE_BINARY, 10), 0);
    EXPECT_EQ(e.Flags().Read(nullptr, FIO_MODE_BINARY), 0);
    EXPECT_FALSE(Color8().Write(nullptr, FIO_MODE_BINARY));
}

}  // namespace
