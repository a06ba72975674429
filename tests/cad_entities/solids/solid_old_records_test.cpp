// Solid records of older generations, made field by field here as the releases
// that wrote them laid them out (never through our writer, which cannot make
// them): version 6 with the old facet layout and no catalogue strings, material
// or body; version 12 with the four points and two shorts but not the two longs
// that follow them in version 13; and version 13, without and with the facet
// list a release stored when it had drawn the solid. Each is read in the binary
// encoding (the bytes spelled out big-endian here) and in the text encoding,
// then rebuilt. Damaged counts and lengths stop the read instead of running
// past the record.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/files/doc_factory.h"
#include "platform/kernel/bodies/query.h"
#include "tests/cad_entities/solids/solid_record_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// The fields of a record body in order, spelled either as big-endian bytes (the
// binary encoding, with the block's 4-byte length slot in front) or through the
// field stream's text writers (the text encoding).
class HandRecord {
  public:
    HandRecord& Char(uint8_t v) { return Add(Kind::character, v); }
    HandRecord& Short(int16_t v) { return Add(Kind::shortInt, static_cast<uint16_t>(v)); }
    HandRecord& Long(int32_t v) { return Add(Kind::longInt, static_cast<uint32_t>(v)); }
    HandRecord& Hex(uint32_t v) { return Add(Kind::hex, v); }
    HandRecord& Float(float v) { return Add(Kind::single, std::bit_cast<uint32_t>(v)); }
    HandRecord& Double(double v) { return Add(Kind::real, std::bit_cast<uint64_t>(v)); }
    HandRecord& Point(double x, double y, double z) { return Double(x).Double(y).Double(z); }
    HandRecord& Raw(const std::string& bytes) {
        fields_.push_back({Kind::raw, 0, bytes});
        return *this;
    }
    // A labelled record's start and end: in the text encoding only.
    HandRecord& Start(const std::string& label) {
        fields_.push_back({Kind::start, 0, label});
        return *this;
    }
    HandRecord& End() { return Add(Kind::end, 0); }

    void Write(FILE* out, signed char mode) const {
        if (mode == FIO_MODE_BINARY_DOC) {
            std::string bytes;
            for (const Field& f : fields_)
                AppendBigEndian(f, &bytes);
            std::string slot;
            Put(&slot, 4 + bytes.size(), 4);
            FIO_WriteRaw(out, mode, slot.data(), slot.size());
            FIO_WriteRaw(out, mode, bytes.data(), bytes.size());
            return;
        }
        const long start = FIO_BeginBlock(out, mode);
        for (const Field& f : fields_) {
            switch (f.kind) {
                case Kind::character:
                    FIO_WriteChar(out, mode, static_cast<uint8_t>(f.bits));
                    break;
                case Kind::shortInt:
                    FIO_WriteShort(out, mode, static_cast<int16_t>(f.bits));
                    break;
                case Kind::longInt:
                    FIO_WriteLong(out, mode, static_cast<int32_t>(f.bits));
                    break;
                case Kind::hex:
                    FIO_WriteHex(out, mode, static_cast<uint32_t>(f.bits));
                    break;
                case Kind::single:
                    FIO_WriteFloat(out, mode, std::bit_cast<float>(static_cast<uint32_t>(f.bits)));
                    break;
                case Kind::real:
                    FIO_WriteDouble(out, mode, std::bit_cast<double>(f.bits));
                    break;
                case Kind::raw:
                    FIO_WriteRaw(out, mode, f.raw.data(), f.raw.size());
                    break;
                case Kind::start:
                    FIO_WriteRecordStart(out, mode, f.raw.c_str());
                    break;
                case Kind::end:
                    FIO_WriteRecordEnd(out, mode);
                    break;
            }
        }
        FIO_EndBlock(out, mode, start);
    }

  private:
    enum class Kind { character, shortInt, longInt, hex, single, real, raw, start, end };
    struct Field {
        Kind kind;
        uint64_t bits;
        std::string raw;
    };
    HandRecord& Add(Kind kind, uint64_t bits) {
        fields_.push_back({kind, bits, {}});
        return *this;
    }
    static void Put(std::string* out, uint64_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    static void AppendBigEndian(const Field& f, std::string* out) {
        switch (f.kind) {
            case Kind::character:
                Put(out, f.bits, 1);
                break;
            case Kind::shortInt:
                Put(out, f.bits, 2);
                break;
            case Kind::longInt:
            case Kind::hex:
            case Kind::single:
                Put(out, f.bits, 4);
                break;
            case Kind::real:
                Put(out, f.bits, 8);
                break;
            case Kind::raw:
                out->append(f.raw);
                break;
            case Kind::start:
            case Kind::end:
                break;
        }
    }
    std::vector<Field> fields_;
};

// What varies between the hand-made records of one test.
struct OldRecord {
    int version;
    int32_t oldVertices = 0, oldNormals = 0, oldFacets = 0;  // the old facet layout (versions up to 6)
    uint32_t bodyKey = 0;
    int32_t partKeyLength = 4;  // "abc" and its terminating zero
    int32_t blendCount = 1;
    bool facetList = false;  // versions from 7: a stored facet list of two faces
    int16_t facetListVersion = 1;
};

// The facet list a release stored: a face with one triangle (its colour, three
// points, one normal, one facet) and a face whose arrays are absent.
void AddFacetList(HandRecord& r, int16_t version) {
    r.Hex(1).Start("FaceListClass").Short(version).Hex(1).Long(2);
    r.Start("PerFaceInfo").Short(1).Long(901);
    r.Start("RGB8").Char(200).Char(100).Char(50).End();
    r.Hex(1).Hex(1).Hex(1).Hex(0);
    r.Long(3);
    for (int i = 0; i < 3; ++i)
        r.Float(float(i)).Float(0.5f).Float(4.0f);
    r.Long(1).Float(0).Float(0).Float(1);
    r.Long(1).Long(0).Long(1).Long(2).Long(-1).Long(0).Long(0).Long(0).Long(-1);
    r.End();
    r.Start("PerFaceInfo").Short(1).Long(902);
    r.Start("RGB8").Char(1).Char(2).Char(3).End();
    r.Hex(0).Hex(0).Hex(0).Hex(0);
    r.End();
    r.End();
}

// A block (subtype 120, 2 x 3 x 4) with one edge record, three edge ids and six
// face ids, as a release writing record version `o.version` laid it out.
HandRecord MakeRecord(const OldRecord& o) {
    const int v = o.version;
    HandRecord r;
    r.Short(static_cast<int16_t>(v));
    r.Long(o.oldVertices).Long(o.oldNormals).Long(o.oldFacets);
    r.Long(22).Long(11);                    // RefFace2, RefFace1
    r.Short(1).Short(2).Short(3).Short(4);  // S1..S4
    r.Point(1, 0, 0).Point(0, 1, 0);        // XAxis, YAxis
    if (v >= 12) {
        r.Point(1, 1, 1).Point(2, 2, 2).Point(3, 3, 3).Point(4, 4, 4);  // P1..P4
        r.Short(5).Short(6);                                            // S5, S6
        if (v >= 13)
            r.Long(71).Long(72);  // L1, L2
    }
    for (double d : {2.0, 3.0, 4.0, 0.0, 0.0, 0.0, 7.5})  // D1..D7
        r.Double(d);
    r.Char(0).Char(3).Char(0);  // FlipNormals, Silhouette, FacetState (current)
    if (v <= 6) {
        // Counts too large for any block are damage: their arrays are not written.
        const bool arrays = int64_t{o.oldVertices} + o.oldNormals + o.oldFacets <= 1000;
        for (int32_t i = 0; arrays && i < o.oldVertices + o.oldNormals; ++i)
            r.Float(0.5f).Float(1.5f).Float(2.5f);
        for (int32_t i = 0; arrays && i < o.oldFacets; ++i)
            r.Long(0).Long(1).Long(2).Long(-1).Long(0).Long(0).Long(0).Long(-1);
    } else if (o.facetList) {
        AddFacetList(r, o.facetListVersion);
    } else {
        r.Hex(0);  // no facet list
    }
    r.Hex(o.bodyKey);
    r.Long(o.blendCount);
    if (o.blendCount == 1) {
        r.Double(0.25).Double(0.5).Double(0.75);      // Value1..3
        r.Long(801).Long(1).Long(2).Long(3).Long(4);  // EdgeId, Ref1..4
        r.Char(7).Char(1);                            // Kind, Option
        if (v >= 9)
            r.Double(1.25).Double(1.5);  // Value4, Value5
    }
    r.Short(3).Short(4);  // IsoU, IsoV
    r.Long(3).Long(801).Long(802).Long(803);
    r.Long(6);
    for (int32_t id = 901; id <= 906; ++id)
        r.Long(id);
    r.Char(0);  // SuppressState
    r.Long(0);  // no feature references
    if (v >= 8) {
        r.Long(o.partKeyLength).Raw(std::string("abc\0", 4));
        r.Long(0);  // no part text
    }
    if (v >= 10)
        r.Short(5).Double(7.85);  // MaterialIndex, Density
    if (v >= 11)
        r.Short(0);  // no body in the record
    return r;
}

class SolidOldRecords : public SolidRecordFixture {
  protected:
    // The common header of a 2 x 3 x 4 block, the hand-made record and a sentinel.
    void Write(const HandRecord& record, signed char mode, int generation) {
        WriteFile(mode, generation, [&](FILE* out) { record.Write(out, mode); });
    }
};

TEST_F(SolidOldRecords, VersionsSixTwelveAndThirteenReadInBothEncodings) {
    const struct {
        OldRecord record;
        int generation;  // of the common header before it
    } rows[] = {
        {{6, 3, 1, 2, 1}, 2},
        {{12}, 10},
        {{13}, 10},
        {{13, 0, 0, 0, 0, 4, 1, true}, 10},
    };
    for (const auto& row : rows) {
        for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
            const int v = row.record.version;
            SCOPED_TRACE("version " + std::to_string(v) + (row.record.facetList ? " with facets" : "") +
                         " mode " + std::to_string(mode));
            Write(MakeRecord(row.record), mode, row.generation);
            std::unique_ptr<SolidClass> s;
            bool aligned = false;
            ASSERT_EQ(Read(mode, &s, &aligned), ENT_READ_OK);
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(aligned);
            EXPECT_EQ(s->IsSubType(), solidsub::block);
            EXPECT_EQ(s->RefFace1(), 11);
            EXPECT_EQ(s->RefFace2(), 22);
            EXPECT_EQ(s->data.S4, 4);
            EXPECT_EQ(s->data.P1, v >= 12 ? Pt3D(1, 1, 1) : Pt3D());
            EXPECT_EQ(s->data.P4, v >= 12 ? Pt3D(4, 4, 4) : Pt3D());
            EXPECT_EQ(s->data.S6, v >= 12 ? 6 : 0);
            EXPECT_EQ(s->data.L1, v >= 13 ? 71 : 0);
            EXPECT_EQ(s->data.L2, v >= 13 ? 72 : 0);
            EXPECT_EQ(s->data.D3, 4);
            EXPECT_EQ(s->data.D7, 7.5);
            EXPECT_EQ(s->data.Silhouette, 3);
            // Stored facets are dropped and marked to be made again from the body.
            const bool hadFacets = row.record.oldVertices > 0 || row.record.facetList;
            EXPECT_EQ(s->data.FacetState, hadFacets ? 1 : 0);
            EXPECT_EQ(s->data.IsoV, 4);
            ASSERT_TRUE(s->data.BlendEdges.has_value());
            ASSERT_EQ(s->data.BlendEdges->size(), 1u);
            const BlendEdgeRec& edge = s->data.BlendEdges->front();
            EXPECT_EQ(edge.EdgeId, 801);
            EXPECT_EQ(edge.Ref4, 4);
            EXPECT_EQ(edge.Kind, 7);
            EXPECT_EQ(edge.Option, 1);
            EXPECT_EQ(edge.Value5, v >= 9 ? 1.5 : 0.0);
            EXPECT_EQ(s->data.EdgeIds, (std::vector<int32_t>{801, 802, 803}));
            EXPECT_EQ(s->FaceIds(), (std::vector<int32_t>{901, 902, 903, 904, 905, 906}));
            EXPECT_EQ(s->data.PartKey, v >= 8 ? std::optional<std::string>("abc") : std::nullopt);
            EXPECT_EQ(s->data.MaterialIndex, v >= 10 ? 5 : -1);
            EXPECT_EQ(s->data.Density, v >= 10 ? 7.85 : 0.0);
            // The body of a version-6 record comes from the document's kernel section.
            EXPECT_EQ(s->expectsDocumentBody, v <= 10 && row.record.bodyKey != 0);
            EXPECT_FALSE(s->Body());

            // Rebuilt from what was read, with the stored face ids in the kernel's order.
            ASSERT_EQ(s->Update(), 1);
            double volume = 0;
            ASSERT_TRUE(tvk::preciseVolume(*s->Body(), volume).ok());
            EXPECT_NEAR(volume, 24, 24e-9);
            EXPECT_EQ(s->Body()->faceIds(), (std::vector<tvk::Id>{901, 902, 903, 904, 905, 906}));
        }
    }
}

TEST_F(SolidOldRecords, CountsAndLengthsBeyondTheBlockStopTheRead) {
    const struct {
        const char* what;
        OldRecord record;
    } rows[] = {
        {"old facet count", {6, 0, 0, 0x10000000}},
        {"old vertex count", {6, 0x7FFFFFFF}},
        {"negative old normal count", {6, 0, -5}},
        {"catalogue string length", {13, 0, 0, 0, 0, 0x40000000}},
        {"negative catalogue string length", {13, 0, 0, 0, 0, -2}},
        {"edge record count", {13, 0, 0, 0, 0, 4, 2000000}},
        {"facet list of another version", {13, 0, 0, 0, 0, 4, 1, true, 2}},
    };
    for (const auto& row : rows) {
        for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
            SCOPED_TRACE(std::string(row.what) + " mode " + std::to_string(mode));
            Write(MakeRecord(row.record), mode, 10);
            std::unique_ptr<SolidClass> s;
            bool aligned = false;
            EXPECT_EQ(Read(mode, &s, &aligned), ENT_READ_FAILED);
        }
    }
}

// The old layout's facet stream is read through the facet stream's reader:
// facets that index past the stored points, or facets stored without normals,
// make the record damaged instead of being stepped over unchecked; a stream
// whose facets fit its arrays reads on to the fields after it.
TEST_F(SolidOldRecords, OldFacetStreamsAreCheckedAgainstTheirArrays) {
    const struct {
        const char* what;
        OldRecord record;
        bool reads;
        const char* logged;  // part of what the log says when the read stops
    } rows[] = {
        {"facets within their points and normal", {6, 3, 1, 2}, true, nullptr},
        {"facets indexing past the points", {6, 2, 1, 2}, false, "a facet indexes outside"},
        {"facets without normals", {6, 3, 0, 2}, false, nullptr},
        {"facets without points", {6, 0, 3, 2}, false, nullptr},
    };
    for (const auto& row : rows) {
        for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
            SCOPED_TRACE(std::string(row.what) + " mode " + std::to_string(mode));
            Write(MakeRecord(row.record), mode, 2);
            (void)DOC_TakeEntityReadError();
            const LogCapture log;
            std::unique_ptr<SolidClass> s;
            bool aligned = false;
            if (row.reads) {
                ASSERT_EQ(Read(mode, &s, &aligned), ENT_READ_OK);
                EXPECT_TRUE(aligned);
                EXPECT_EQ(s->data.FacetState, 1);
                EXPECT_EQ(s->FaceIds(), (std::vector<int32_t>{901, 902, 903, 904, 905, 906}));
                continue;
            }
            EXPECT_EQ(Read(mode, &s, &aligned), ENT_READ_FAILED);
            {
                const std::string error = DOC_TakeEntityReadError();
                EXPECT_EQ(error.rfind("The record of solid ", 0), 0u) << error;
                EXPECT_NE(error.find(" is damaged (facet counts)."), std::string::npos) << error;
            }
            if (row.logged != nullptr) {
                EXPECT_TRUE(log.Contains(row.logged)) << log.Text();
            }
        }
    }
}

}  // namespace
}  // namespace torvex::test
