// A solid record of an older layout that holds the face list a release stored
// when it had drawn the solid, and the solid's body after it: the list is read
// through the face list's own reader and dropped (the facets are made again),
// the fields after it are read on, the stored body is the solid's body, and the
// next record follows. A stored list that fails the reader's checks makes the
// record damaged, with a message naming what failed. Both encodings.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "modeling/acis/documents/record_data.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/files/doc_factory.h"
#include "platform/kernel/bodies/query.h"
#include "tests/cad_entities/entity/facelist_records.h"
#include "tests/cad_entities/solids/solid_record_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// Version 13 of the record of a 2 x 3 x 4 block, field by field, with the
// stored face list and the kernel field of `bodyOwner`.
void WriteRecord(FILE* out, signed char mode, const HandFaceList& list, EntData* bodyOwner) {
    const long start = FIO_BeginBlock(out, mode);
    FIO_WriteShort(out, mode, 13);
    for (int32_t v : {0, 0, 0, 22, 11})  // the old facet counts, RefFace2, RefFace1
        FIO_WriteLong(out, mode, v);
    for (int16_t v : {1, 2, 3, 4})
        FIO_WriteShort(out, mode, v);
    for (const Pt3D& p :
         {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 1), Pt3D(2, 2, 2), Pt3D(3, 3, 3), Pt3D(4, 4, 4)})
        p.Write(out, mode);
    FIO_WriteShort(out, mode, 5);
    FIO_WriteShort(out, mode, 6);
    FIO_WriteLong(out, mode, 71);
    FIO_WriteLong(out, mode, 72);
    for (double d : {2.0, 3.0, 4.0, 0.0, 0.0, 0.0, 7.5})
        FIO_WriteDouble(out, mode, d);
    for (uint8_t c : {0, 3, 0})  // FlipNormals, Silhouette, FacetState
        FIO_WriteChar(out, mode, c);
    FIO_WriteHex(out, mode, 1);
    WriteHandFaceList(out, mode, list);
    FIO_WriteHex(out, mode, 0);   // no body in the kernel section
    FIO_WriteLong(out, mode, 0);  // no edge records
    FIO_WriteShort(out, mode, 3);
    FIO_WriteShort(out, mode, 4);
    for (int32_t v : {3, 801, 802, 803, 6, 901, 902, 903, 904, 905, 906})
        FIO_WriteLong(out, mode, v);
    FIO_WriteChar(out, mode, 0);  // SuppressState
    FIO_WriteLong(out, mode, 0);  // no feature references
    FIO_WriteLong(out, mode, 4);
    FIO_WriteRaw(out, mode, "abc", 4);
    FIO_WriteLong(out, mode, 0);
    FIO_WriteShort(out, mode, 5);
    FIO_WriteDouble(out, mode, 7.85);
    EXPECT_EQ(GEI_WriteKernelField(bodyOwner, out, mode), 1);
    FIO_EndBlock(out, mode, start);
}

class SolidFaceListRecord : public SolidRecordFixture {
  protected:
    void SetUp() override {
        SolidRecordFixture::SetUp();
        ASSERT_EQ(source_.Update(), 1);
    }
    void Write(signed char mode, const HandFaceList& list) {
        WriteFile(mode, 10, [&](FILE* out) { WriteRecord(out, mode, list, &source_); });
    }

    BlockClass source_{Pt3D(), 2, 3, 4};
};

TEST_F(SolidFaceListRecord, TheStoredListIsReadAndTheBodyAfterItKept) {
    for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Write(mode, {});
        std::unique_ptr<SolidClass> s;
        bool aligned = false;
        ASSERT_EQ(Read(mode, &s, &aligned), ENT_READ_OK);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(aligned);
        EXPECT_EQ(s->FaceIds(), (std::vector<int32_t>{901, 902, 903, 904, 905, 906}));
        EXPECT_EQ(s->data.Density, 7.85);
        EXPECT_EQ(s->data.FacetState, 1);  // made again from the body
        ASSERT_TRUE(s->Body());
        double volume = 0;
        ASSERT_TRUE(tvk::preciseVolume(*s->Body(), volume).ok());
        EXPECT_NEAR(volume, 24, 24e-9);
        EXPECT_FALSE(s->expectsDocumentBody);
    }
}

TEST_F(SolidFaceListRecord, AStoredListThatFailsItsChecksDamagesTheRecord) {
    const struct {
        const char* name;
        HandFaceList list;
    } rows[] = {
        {"point count beyond the block", {.pointCount = 0x10000000}},
        {"facet index outside the face", {.facet = {0, 1, 5, -1, 0, 0, 0, -1, 0}}},
        {"face of an unknown version", {.secondFaceVersion = 3}},
    };
    for (const auto& row : rows) {
        for (signed char mode : {FIO_MODE_BINARY_DOC, FIO_MODE_TEXT_DOC}) {
            SCOPED_TRACE(std::string(row.name) + " " + std::to_string(mode));
            Write(mode, row.list);
            (void)DOC_TakeEntityReadError();
            const LogCapture log;
            std::unique_ptr<SolidClass> s;
            bool aligned = false;
            EXPECT_EQ(Read(mode, &s, &aligned), ENT_READ_FAILED);
            {
                const std::string error = DOC_TakeEntityReadError();
                EXPECT_EQ(error.rfind("The record of solid ", 0), 0u) << error;
                EXPECT_NE(error.find(" is damaged (stored facets)."), std::string::npos) << error;
            }
            EXPECT_TRUE(log.Contains("FaceListClass record refused")) << log.Text();
        }
    }
}

}  // namespace
}  // namespace torvex::test
