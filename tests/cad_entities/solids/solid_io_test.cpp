// The solid record: round trips at the current level and at level 2, a record
// of an unknown version, and kernel data that cannot be read.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "modeling/acis/booleans/boolean_bodies.h"
#include "modeling/acis/session/link.h"
#include "modeling/acis/sweeps/extrude.h"
#include "modeling/base/fio.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid_io.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/files/doc_factory.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/primitives.h"
#include "tests/cad_entities/solids/solid_record_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

class SolidRecord : public SolidRecordFixture {
  protected:
    // Writes the solid's record and a sentinel; `patch` may change the bytes.
    void Write(SolidClass& s, int level, signed char mode = FIO_MODE_BINARY_DOC) {
        WriteFramed(mode, [&](FILE* out) {
            WriteBinaryHeader(out, mode, &s, level);
            ASSERT_EQ(s.WriteData(out, mode, level), ENT_READ_OK);
        });
    }
    // Reads it back through the factory: the result, the solid and whether the sentinel follows.
    int Read(std::unique_ptr<EntData>* read, bool* aligned, signed char mode = FIO_MODE_BINARY_DOC) {
        return ReadEntity(mode, read, aligned);
    }
};

TEST_F(SolidRecord, VersionFollowsTheSaveLevel) {
    const int expected[] = {3, 4, 6, 9, 10, 10, 11, 11, 11, 17, 17};
    for (int level = 0; level <= 10; ++level)
        EXPECT_EQ(Solid_RecordVersionFor(level), expected[level]) << level;
}

TEST_F(SolidRecord, CompactFilesKeepOnlyBodiesThatCannotBeRebuilt) {
    BlockClass block(Pt3D(), 1, 1, 1);
    SolidClass plain;
    plain.SetSubType(solidsub::plain);
    const struct {
        bool compact;
        SolidClass* solid;
        int level;
        bool saved;
    } rows[] = {
        {true, &block, 10, false}, {true, &block, 0, true},   {false, &block, 10, true},
        {true, &plain, 10, true},  {false, &plain, 10, true},
    };
    for (const auto& row : rows) {
        acis_.compact = row.compact;
        EXPECT_EQ(Solid_ShouldSaveBody(*row.solid, row.level), row.saved);
    }
    acis_.compact = true;
    block.SuppressState() = SOLID_FAILED;
    EXPECT_TRUE(Solid_ShouldSaveBody(block, 10));
}

// What a walk through a written record, field by field as the layout lays them
// out for the save level, finds.
struct Walked {
    int version = -1;
    int32_t counts[3] = {-1, -1, -1};
    uint32_t key = 0xFFFFFFFF;
    int bodyFlag = -1;      // -1: the level writes none
    bool complete = false;  // the walk ended exactly at the block's end
};

Walked WalkRecord(const std::string& path, int level) {
    Walked w;
    const signed char mode = FIO_MODE_BINARY_DOC;
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    if (in == nullptr)
        return w;
    SolidClass header;
    ReadBinaryHeader(in, mode, &header);
    const long start = std::ftell(in);
    const int32_t length = FIO_ReadLong(in, mode);
    w.version = FIO_ReadShort(in, mode);
    for (int32_t& c : w.counts)
        c = FIO_ReadLong(in, mode);
    auto skip = [&](int longs, int shorts, int doubles, int chars) {
        for (int i = 0; i < longs; ++i)
            FIO_ReadLong(in, mode);
        for (int i = 0; i < shorts; ++i)
            FIO_ReadShort(in, mode);
        for (int i = 0; i < doubles; ++i)
            FIO_ReadDouble(in, mode);
        for (int i = 0; i < chars; ++i)
            FIO_ReadChar(in, mode);
    };
    auto skipList = [&]() {
        const int32_t n = FIO_ReadLong(in, mode);
        skip(n, 0, 0, 0);
    };
    skip(2, 4, 6, 0);  // RefFace2, RefFace1, S1..S4, XAxis, YAxis
    if (w.version >= 13) {
        skip(0, 0, 12, 0);                               // P1..P4
        skip(2, 2, 0, 0);                                // S5, S6, L1, L2
        skip(0, 1, 3, 3);                                // the render weights
        const int32_t colours = FIO_ReadLong(in, mode);  // none in these solids
        EXPECT_EQ(colours, 0);
        skip(0, 0, 5, 0);  // D8..D10, I1, I2
    }
    skip(0, 0, 7, 3);  // D1..D7, FlipNormals, Silhouette, FacetState
    if (level >= 3)
        EXPECT_EQ(FIO_ReadHex(in, mode), 0u);  // no facet list
    w.key = FIO_ReadHex(in, mode);
    EXPECT_EQ(FIO_ReadLong(in, mode), 0);  // no edge records
    skip(0, 2, 0, 0);                      // IsoU, IsoV
    if (level >= 1) {
        skipList();  // edge ids
        skipList();  // face ids
    }
    if (level >= 2) {
        skip(0, 0, 0, 1);                      // SuppressState
        EXPECT_EQ(FIO_ReadLong(in, mode), 0);  // no feature references
    }
    if (level >= 3)
        skip(2, 0, 0, 0);  // no catalogue strings
    if (level >= 4)
        skip(0, 1, 1, 0);  // MaterialIndex, Density
    if (level >= 6)
        w.bodyFlag = FIO_ReadShort(in, mode);
    const long end = std::ftell(in);
    w.complete = !FIO_Failed(in) && (w.bodyFlag == 1 ? end < start + length : end == start + length);
    FIO_Close(in, mode);
    return w;
}

TEST_F(SolidRecord, TheLayoutFollowsTheLevelAndCompactFile) {
    const struct {
        int level;
        bool compact;
        bool plain;  // a subtype-16 solid, else a block
        int version;
        uint32_t key;
        int bodyFlag;
    } rows[] = {
        {10, true, false, 17, 0, 0},  {10, false, false, 17, 1, 1}, {10, true, true, 17, 1, 1},
        {10, false, true, 17, 1, 1},  {7, true, false, 11, 0, 0},   {7, false, false, 11, 1, 1},
        {5, false, false, 10, 1, -1}, {5, true, false, 10, 0, -1},  {2, false, false, 6, 1, -1},
        {2, true, false, 6, 0, -1},   {2, true, true, 6, 1, -1},    {1, false, false, 4, 1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level) + (row.compact ? " compact" : "") +
                     (row.plain ? " plain" : " block"));
        acis_.compact = row.compact;
        BlockClass block(Pt3D(), 1, 2, 3);
        SolidClass plain;
        plain.SetSubType(solidsub::plain);
        GEI_CopyBodyTo(&block, &plain, false);
        Write(row.plain ? static_cast<SolidClass&>(plain) : block, row.level);
        const Walked w = WalkRecord(path_, row.level);
        EXPECT_EQ(w.version, row.version);
        for (int32_t c : w.counts)
            EXPECT_EQ(c, 0);
        EXPECT_EQ(w.key, row.key);
        EXPECT_EQ(w.bodyFlag, row.bodyFlag);
        EXPECT_TRUE(w.complete);
    }
}

TEST_F(SolidRecord, RoundTripsAtTheCurrentLevelAndAtLevelTwo) {
    for (bool compact : {false, true}) {
        for (int level : {10, 2}) {
            for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
                SCOPED_TRACE(std::to_string(level) + (compact ? " compact" : "") + " mode " +
                             std::to_string(mode));
                acis_.compact = compact;
                CylinderClass s(Pt3D(1, 2, 3), 1, 1, 2);
                s.data.FaceColors[s.FaceIds()[0]] = Color8(10, 20, 30);
                s.SetEdgeValue(1, s.data.EdgeIds[0], 0, 0.25);
                s.SetEdgeValue(14, s.data.EdgeIds[0], 0, 0.5);
                s.data.PartKey = "key";
                s.data.D8 = 8;
                s.data.I1 = 11;
                Write(s, level, mode);
                std::unique_ptr<EntData> e;
                bool aligned = false;
                ASSERT_EQ(Read(&e, &aligned, mode), ENT_READ_OK);
                EXPECT_TRUE(aligned);
                SolidClass* r = solid_Of(e.get());
                ASSERT_NE(r, nullptr);
                EXPECT_EQ(r->IsSubType(), 140);
                EXPECT_EQ(r->data.D1, 1);
                EXPECT_EQ(r->data.D4, 2);
                EXPECT_EQ(r->FaceIds(), s.FaceIds());
                EXPECT_EQ(r->data.EdgeIds, s.data.EdgeIds);
                ASSERT_TRUE(r->data.BlendEdges.has_value());
                EXPECT_EQ(r->data.BlendEdges->front().Value1, 0.25);
                const bool current = level == 10;
                EXPECT_EQ(r->data.BlendEdges->front().Value4, current ? 0.5 : 0.0);
                EXPECT_EQ(r->data.FaceColors.size(), current ? 1u : 0u);
                EXPECT_EQ(r->data.PartKey.has_value(), current);
                EXPECT_EQ(r->data.D8, current ? 8 : 0);
                EXPECT_EQ(r->data.I1, current ? 11 : -1);
                // The body travels only in current records and only when it cannot be rebuilt.
                EXPECT_EQ(static_cast<bool>(r->Body()), current && !compact);
                // An older record names a body that the document's kernel section brings.
                EXPECT_EQ(r->expectsDocumentBody, !current && !compact);
                // Whatever was stored, the rebuild gives the same body with the same ids.
                ASSERT_EQ(r->Update(), 1);
                EXPECT_EQ(r->Body()->faceIds(), s.Body()->faceIds());
            }
        }
    }
}

// A solid whose body a feature builder made (a plate less two holes, a profile extruded)
// keeps its body, its face and edge ids and its volume through a save and a reopen, in
// compact and full files and in either encoding.
TEST_F(SolidRecord, FeatureBodiesKeepTheirIdsAndVolume) {
    auto volumeOf = [](const SolidClass& s) {
        double v = 0;
        EXPECT_TRUE(s.Body() && tvk::preciseVolume(*s.Body(), v).ok());
        return v;
    };
    BlockClass plate(Pt3D(), 10, 10, 1);
    CylinderClass hole1(Pt3D(-2, 0, -1), 1, 1, 4), hole2(Pt3D(2, 0, -1), 1, 1, 4);
    kelList tools;
    tools.Add(&hole1);
    tools.Add(&hole2);
    SolidClass subtracted;
    subtracted.SetSubType(solidsub::plain);
    ASSERT_EQ(GEI_BuildSubtract(&plate, &tools, &subtracted), 1);
    const Pt3D corners[] = {Pt3D(0, 0, 0), Pt3D(3, 0, 0), Pt3D(3, 2, 0), Pt3D(1, 3, 0), Pt3D(0, 0, 0)};
    LineClass profile;
    profile.AssignPts(corners, 5);
    SolidClass extruded;
    extruded.SetSubType(solidsub::sweep);
    extruded.data.D1 = 4;
    ASSERT_EQ(GEI_BuildExtrude(&profile, nullptr, &extruded), 1);
    for (SolidClass* s : {&subtracted, &extruded}) {
        ASSERT_TRUE(s->Body());
        const std::vector<tvk::Id> faces = s->Body()->faceIds(), edges = s->Body()->edgeIds();
        const double volume = volumeOf(*s);
        EXPECT_GT(volume, 0);
        for (bool compact : {false, true}) {
            for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
                SCOPED_TRACE(std::to_string(s->IsSubType()) + (compact ? " compact" : " full") + " mode " +
                             std::to_string(mode));
                acis_.compact = compact;
                Write(*s, 10, mode);
                std::unique_ptr<EntData> e;
                bool aligned = false;
                ASSERT_EQ(Read(&e, &aligned, mode), ENT_READ_OK);
                EXPECT_TRUE(aligned);
                SolidClass* r = solid_Of(e.get());
                ASSERT_NE(r, nullptr);
                ASSERT_TRUE(r->Body());
                EXPECT_EQ(r->Body()->faceIds(), faces);
                EXPECT_EQ(r->Body()->edgeIds(), edges);
                EXPECT_NEAR(volumeOf(*r), volume, 1e-9 * volume);
                EXPECT_TRUE(tvk::isValid(*r->Body()));
            }
        }
    }
}

TEST_F(SolidRecord, OldRecordsOfTheDocumentsKernelSectionExpectTheirBody) {
    acis_.compact = false;
    BlockClass s(Pt3D(), 1, 1, 1);
    Write(s, 5);
    std::unique_ptr<EntData> e;
    bool aligned = false;
    ASSERT_EQ(Read(&e, &aligned), ENT_READ_OK);
    EXPECT_TRUE(aligned);
    EXPECT_TRUE(solid_Of(e.get())->expectsDocumentBody);
    EXPECT_FALSE(solid_Of(e.get())->Body());
}

TEST_F(SolidRecord, SweepAndHoleRecordsAreMendedOnReading) {
    // A sweep's S2 outside 1..3 reads back as 1; anything but 0 is logged.
    const struct {
        int16_t stored, read;
        bool logged;
    } sweeps[] = {{0, 1, false}, {7, 1, true}, {-1, 1, true}, {2, 2, false}, {3, 3, false}};
    for (const auto& row : sweeps) {
        SCOPED_TRACE("S2 " + std::to_string(row.stored));
        SolidClass s;
        s.SetSubType(solidsub::sweep);
        s.data.S2 = row.stored;
        Write(s, 10);
        LogCapture log;
        std::unique_ptr<EntData> e;
        bool aligned = false;
        ASSERT_EQ(Read(&e, &aligned), ENT_READ_OK);
        EXPECT_TRUE(aligned);
        EXPECT_EQ(solid_Of(e.get())->data.S2, row.read);
        EXPECT_EQ(log.Contains("data.S2 == 0"), row.logged);
    }
    // Holes made before creation version 83.19 take option A 2 and the new version.
    const struct {
        uint8_t sub;
        double created;
        int16_t optionA;
        double version;
    } holes[] = {
        {solidsub::holePlain, 83.1, 2, ENT_FORMAT_VERSION_NEW},
        {solidsub::holeCone, 80.0, 2, ENT_FORMAT_VERSION_NEW},
        {solidsub::holeStep, 83.19, 1, double(83.19f)},
        {solidsub::block, 83.1, 1, double(83.1f)},  // not a hole: left alone
    };
    for (const auto& row : holes) {
        SCOPED_TRACE("subtype " + std::to_string(row.sub) + " created " + std::to_string(row.created));
        SolidClass s;
        s.SetSubType(row.sub);
        s.data.S3 = 1;
        s.SetFormatVersion(row.created);
        Write(s, 10);
        std::unique_ptr<EntData> e;
        bool aligned = false;
        ASSERT_EQ(Read(&e, &aligned), ENT_READ_OK);
        EXPECT_TRUE(aligned);
        EXPECT_EQ(solid_Of(e.get())->data.S3, row.optionA);
        EXPECT_DOUBLE_EQ(e->FormatVersion(), row.version);
    }
}

// The version short follows the block's length slot (long) in the binary form.
void PatchVersion(const std::string& path, long at, int16_t version) {
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, at, SEEK_SET);
    const unsigned char bytes[2] = {static_cast<unsigned char>(version >> 8),
                                    static_cast<unsigned char>(version)};
    std::fwrite(bytes, 1, 2, f);
    std::fclose(f);
}

long FindBytes(const std::string& path, const std::string& needle) {
    FILE* f = std::fopen(path.c_str(), "rb");
    std::string all;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        all.append(buffer, n);
    std::fclose(f);
    const std::size_t at = all.rfind(needle);
    return at == std::string::npos ? -1 : static_cast<long>(at);
}

// Writes a double, big-endian as the binary form keeps it, at the offset.
void PatchDouble(const std::string& path, long at, double value) {
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, at, SEEK_SET);
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    std::fwrite(bytes, 1, 8, f);
    std::fclose(f);
}

// The big-endian bytes of a double, to find a field by its value.
std::string DoubleBytes(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    std::string bytes(8, '\0');
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
    return bytes;
}

// The integer parameters I1 and I2 travel as doubles in a version-17 record: a
// value that is not a whole number within the 32-bit range (whose conversion
// would be undefined) refuses the record with a message naming the solid; the
// ends of the range read back as they are.
TEST_F(SolidRecord, IntegerParametersOutsideTheirRangeRefuseTheRecord) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        bool second;  // I2, else I1
        double stored;
        bool read;
    } rows[] = {
        {false, nan, false},          {false, inf, false},          {false, -inf, false},
        {false, 1e300, false},        {false, 2147483648.0, false}, {false, -2147483649.0, false},
        {false, 2.5, false},          {true, nan, false},           {true, -1e20, false},
        {false, -2147483648.0, true}, {true, 2147483647.0, true},   {true, -1.0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.second ? "I2 " : "I1 ") + std::to_string(row.stored));
        BlockClass s(Pt3D(), 1, 1, 1);
        s.data.I1 = 0x1717;  // markers to find the fields by
        s.data.I2 = 0x2727;
        s.Flags().entityId = 41;
        Write(s, 10);
        const long at = FindBytes(path_, DoubleBytes(row.second ? 0x2727 : 0x1717));
        ASSERT_GT(at, 0);
        PatchDouble(path_, at, row.stored);
        (void)DOC_TakeEntityReadError();
        std::unique_ptr<EntData> e;
        bool aligned = false;
        if (!row.read) {
            EXPECT_EQ(Read(&e, &aligned), ENT_READ_FAILED);
            const std::string why = DOC_TakeEntityReadError();
            EXPECT_NE(why.find("solid 41"), std::string::npos) << why;
            EXPECT_NE(why.find(row.second ? "I2" : "I1"), std::string::npos) << why;
            continue;
        }
        ASSERT_EQ(Read(&e, &aligned), ENT_READ_OK);
        EXPECT_TRUE(aligned);
        const SolidClass* r = solid_Of(e.get());
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(row.second ? r->data.I2 : r->data.I1, static_cast<int32_t>(row.stored));
    }
}

// A prism or pyramid record asking for more sides than the kernel builds is
// refused when it is read, with a message naming the solid; the most sides read.
TEST_F(SolidRecord, PolygonSolidsOfTooManySidesAreRefused) {
    const struct {
        uint8_t sub;
        int16_t sides;
        bool read;
    } rows[] = {
        {solidsub::pyramid, 30000, false},
        {solidsub::pyramidBox, tvk::kMaxPolygonSides + 1, false},
        {solidsub::prismAxis, tvk::kMaxPolygonSides + 1, false},
        {solidsub::prism, tvk::kMaxPolygonSides, true},
        {solidsub::pyramidAxis, 5, true},
        // Other solids keep other values in S1.
        {solidsub::sweep, 30000, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("subtype " + std::to_string(row.sub) + ", " + std::to_string(row.sides) + " sides");
        SolidClass s;
        s.SetSubType(row.sub);
        s.data.S1 = row.sides;
        s.Flags().entityId = 52;
        Write(s, 10);
        (void)DOC_TakeEntityReadError();
        std::unique_ptr<EntData> e;
        bool aligned = false;
        if (!row.read) {
            EXPECT_EQ(Read(&e, &aligned), ENT_READ_FAILED);
            const std::string why = DOC_TakeEntityReadError();
            EXPECT_NE(why.find("solid 52"), std::string::npos) << why;
            EXPECT_NE(why.find(std::to_string(row.sides) + " sides"), std::string::npos) << why;
            continue;
        }
        ASSERT_EQ(Read(&e, &aligned), ENT_READ_OK);
        EXPECT_TRUE(aligned);
        EXPECT_EQ(solid_Of(e.get())->data.S1, row.sides);
    }
}

// A solid record holding a point, a size or a blend radius that is not a number
// within the model's range is refused with a message naming the solid, before
// anything of it reaches the kernel; the range itself is read.
TEST_F(SolidRecord, ValuesBeyondTheModelRangeRefuseTheRecord) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        std::function<void(SolidClass&)> spoil;
        bool read;
    } rows[] = {
        {"height", [](SolidClass& s) { s.data.D1 = 1e300; }, false},
        {"ratio", [&](SolidClass& s) { s.data.D3 = nan; }, false},
        {"parameter point", [](SolidClass& s) { s.data.P2 = Pt3D(0, -2.7e154, 0); }, false},
        {"defining point",
         [](SolidClass& s) {
             const Pt3D far(2e15, 0, 0);
             s.AssignPts(&far, 1);
         },
         false},
        {"blend radius", [](SolidClass& s) { s.SetEdgeValue(1, 7, 0, 3e15); }, false},
        {"the range", [](SolidClass& s) { s.data.D1 = -1e15; }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SolidClass s;
        s.SetSubType(solidsub::prism);
        s.Flags().entityId = 63;
        row.spoil(s);
        Write(s, 10);
        (void)DOC_TakeEntityReadError();
        std::unique_ptr<EntData> e;
        bool aligned = false;
        if (!row.read) {
            EXPECT_EQ(Read(&e, &aligned), ENT_READ_FAILED);
            const std::string why = DOC_TakeEntityReadError();
            EXPECT_NE(why.find("entity 63"), std::string::npos) << why;
            EXPECT_NE(why.find("model's range"), std::string::npos) << why;
            continue;
        }
        EXPECT_EQ(Read(&e, &aligned), ENT_READ_OK);
        EXPECT_TRUE(aligned);
    }
}

TEST_F(SolidRecord, UnknownVersionsAndDamagedBodies) {
    acis_.compact = false;
    BlockClass s(Pt3D(), 1, 1, 1);
    s.data.S1 = 0x1717;  // a marker to find the record's fields by
    Write(s, 10);
    const long marker = FindBytes(path_, std::string("\x17\x17", 2));
    ASSERT_GT(marker, 0);
    // The version short sits 12 + 8 bytes before S1: three counts and two longs.
    const long versionAt = marker - 2 - 20;
    PatchVersion(path_, versionAt, 18);
    std::unique_ptr<EntData> e;
    bool aligned = false;
    // Declined by the solid, the record is kept whole as a generic entity.
    EXPECT_EQ(Read(&e, &aligned), ENT_READ_OK);
    EXPECT_TRUE(aligned);
    EXPECT_EQ(solid_Of(e.get()), nullptr);

    // A kernel block whose payload is damaged: the solid is kept without a body, marked
    // to be built again and noted for the read's report, not failed in silence.
    Write(s, 10);
    FILE* f = std::fopen(path_.c_str(), "r+b");
    std::fseek(f, -40, SEEK_END);
    const char junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::fwrite(junk, 1, sizeof junk, f);
    std::fclose(f);
    (void)DOC_TakeKernelDataLost();
    ASSERT_EQ(Read(&e, &aligned), ENT_READ_OK);
    EXPECT_TRUE(aligned);
    SolidClass* r = solid_Of(e.get());
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->Body());
    EXPECT_NE(r->SuppressState(), SOLID_FAILED);
    EXPECT_EQ(r->Flags().NeedsRegen(), 1);
    EXPECT_EQ(DOC_TakeKernelDataLost(), std::vector<EntData*>{r});
    // Rebuilt from its defining data, it has its body again.
    const SolidRebuildCount count = Solid_RebuildLostBodies({r});
    EXPECT_EQ(count.rebuilt, 1);
    EXPECT_EQ(count.kept, 0);
    ASSERT_TRUE(r->Body());
    double volume = 0;
    ASSERT_TRUE(tvk::preciseVolume(*r->Body(), volume).ok());
    EXPECT_NEAR(volume, 1.0, 1e-9);
}

}  // namespace
}  // namespace torvex::test
