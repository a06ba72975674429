// Kernel surface records of the older layouts that hold stored facets: the
// facet stream of the first layout and the face list of the later ones are read
// through their own readers and dropped, and the fields after them are read on
// (the body of a version-3 record, the body marker of a version-2 one), so the
// next record follows, whether the record's length is known or not. Stored
// facets that fail their checks make the record damaged, with a message naming
// what failed. Both encodings.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "modeling/acis/documents/record_data.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/surfaces/asurf.h"
#include "modeling/files/doc_factory.h"
#include "platform/kernel/features/primitives.h"
#include "tests/cad_entities/entity/facelist_records.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr int32_t kSentinel = 0x5EC7;
constexpr signed char kModes[] = {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC};

// What varies between the hand-made records.
struct OldSurface {
    int16_t version = 3;
    bool faceList = true;  // versions 2 and 3: a stored face list
    HandFaceList list;
    // Version 1: the three counts and the facet stream of a square of two
    // triangles (four points, four normals); `badIndex` replaces the second
    // facet's third point when it is not 0.
    int32_t points = 4, normals = 4, facets = 2;
    int32_t badIndex = 0;
};

class ASurfOldRecords : public ::testing::Test {
  protected:
    void SetUp() override { source_.body = KernelObject::OfBody(tvk::makeBlock(tvk::Frame{}, 1, 2, 3).body); }

    void Write(signed char mode, const OldSurface& o) {
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path_.c_str());
        ASSERT_NE(out, nullptr);
        const long start = FIO_BeginBlock(out, mode);
        FIO_WriteShort(out, mode, o.version);
        const bool stream = o.version == 1;
        for (int32_t v : {stream ? o.points : 0, stream ? o.normals : 0, stream ? o.facets : 0})
            FIO_WriteLong(out, mode, v);
        for (int32_t v : {7, -1, 10, 0, 4, 5})  // IntParam1, IntParam2, ShortParam1 and 2, IsoU, IsoV
            FIO_WriteLong(out, mode, v);
        for (double d : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 1e-6})
            FIO_WriteDouble(out, mode, d);
        for (uint8_t c : {0, 2, 0})  // Reversed, Silhouette, FacetState
            FIO_WriteChar(out, mode, c);
        if (o.version >= 2) {
            FIO_WriteHex(out, mode, o.faceList ? 1 : 0);
            if (o.faceList)
                WriteHandFaceList(out, mode, o.list);
        } else if (o.facets > 0) {
            for (int k = 0; k < 8; ++k)
                DPt3D(static_cast<float>(k % 2), static_cast<float>(k / 2 % 2), 0).Write(out, mode);
            const int32_t second[8] = {0, 2, o.badIndex != 0 ? o.badIndex : 3, -1, 0, 2, 3, -1};
            for (int32_t v : {0, 1, 2, -1, 0, 1, 2, -1})
                FIO_WriteLong(out, mode, v);
            for (int32_t v : second)
                FIO_WriteLong(out, mode, v);
        }
        FIO_WriteHex(out, mode, 1);  // a body: here from version 3, in the kernel section before
        if (o.version >= 3) {
            FIO_WriteChar(out, mode, 0);  // FailureState
            EXPECT_EQ(GEI_WriteKernelField(&source_, out, mode), 1);
        }
        FIO_EndBlock(out, mode, start);
        FIO_WriteLong(out, mode, kSentinel);
        ASSERT_TRUE(FIO_Close(out, mode));
    }
    // The reader's answer and whether the sentinel follows the record.
    int Read(signed char mode, ASurfClass* surface, bool* aligned) {
        FILE* in = FIO_Open(mode, FIO_OP_READ, path_.c_str());
        EXPECT_NE(in, nullptr);
        const int result = surface->ReadData(in, mode);
        *aligned = result == ENT_READ_OK && FIO_ReadLong(in, mode) == kSentinel && !FIO_Failed(in);
        FIO_Close(in, mode);
        return result;
    }

    ASurfClass source_;
    TempDir dir_;
    std::string path_ = dir_.file("surface.tx");
};

TEST_F(ASurfOldRecords, StoredFacetsAreReadAndTheFieldsAfterThemKept) {
    // The record's length is not known in the modes without blocks: the stored
    // facets are read all the same, bounded by the file.
    for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC, FIO_MODE_BINARY, FIO_MODE_TEXT}) {
        SCOPED_TRACE(static_cast<int>(mode));
        {
            SCOPED_TRACE("version 3 with a face list: the body after it");
            Write(mode, {});
            ASurfClass s;
            bool aligned = false;
            ASSERT_EQ(Read(mode, &s, &aligned), ENT_READ_OK);
            EXPECT_TRUE(aligned);
            ASSERT_TRUE(s.body);
            EXPECT_EQ(s.body.body->faceCount(), 6);
            EXPECT_EQ(s.fields.IsoV, 5);
            EXPECT_EQ(s.fields.FacetState, 1);
            EXPECT_FALSE(s.expectsDocumentBody);
            EXPECT_EQ(s.Flags().NeedsRegen(), 0);
        }
        {
            SCOPED_TRACE("version 2 with a face list: its body marker");
            Write(mode, {.version = 2});
            ASurfClass s;
            bool aligned = false;
            ASSERT_EQ(Read(mode, &s, &aligned), ENT_READ_OK);
            EXPECT_TRUE(aligned);
            EXPECT_TRUE(s.expectsDocumentBody);
            EXPECT_DOUBLE_EQ(s.fields.Param[0], 0.5);
        }
        for (const OldSurface& o : {OldSurface{.version = 1}, OldSurface{.version = 1, .facets = 0}}) {
            SCOPED_TRACE(o.facets > 0 ? "version 1 with a facet stream" : "version 1 without facets");
            Write(mode, o);
            ASurfClass s;
            bool aligned = false;
            ASSERT_EQ(Read(mode, &s, &aligned), ENT_READ_OK);
            EXPECT_TRUE(aligned);
            EXPECT_TRUE(s.expectsDocumentBody);
            EXPECT_EQ(s.fields.ShortParam1, 10);
        }
    }
}

TEST_F(ASurfOldRecords, StoredFacetsThatFailTheirChecksDamageTheRecord) {
    const struct {
        const char* name;
        OldSurface record;
        const char* reason;
    } rows[] = {
        {"face count beyond the block", {.list = {.faceCount = 5000}}, "stored facets"},
        {"facet index outside its face", {.list = {.facet = {0, 1, 2, 3, 0, 0, 0, 0, 0}}}, "stored facets"},
        {"face of an unknown version", {.version = 2, .list = {.secondFaceVersion = 0}}, "stored facets"},
        {"face list of an unknown version", {.list = {.listVersion = 4}}, "stored facets"},
        {"stream index outside its points", {.version = 1, .badIndex = 4}, "facet counts"},
        {"stream counts beyond the block", {.version = 1, .facets = 0x10000000}, "facet counts"},
        {"stream facets without points", {.version = 1, .points = 0}, "facet counts"},
        {"negative stream count", {.version = 1, .points = 4, .normals = -4, .facets = 0}, "facet counts"},
    };
    for (const auto& row : rows) {
        for (signed char mode : kModes) {
            SCOPED_TRACE(std::string(row.name) + " " + std::to_string(mode));
            Write(mode, row.record);
            (void)DOC_TakeEntityReadError();
            ASurfClass s;
            bool aligned = false;
            EXPECT_EQ(Read(mode, &s, &aligned), ENT_READ_FAILED);
            EXPECT_EQ(DOC_TakeEntityReadError(),
                      std::string("A surface's record is damaged (") + row.reason + ").");
            EXPECT_FALSE(s.body);
        }
    }
}

}  // namespace
}  // namespace torvex::test
