// The face list's document records "FaceListClass" and "PerFaceInfo": what is
// written reads back the same in the text and the binary encoding; records
// of other versions are refused; and hostile records (counts beyond their
// block, indices outside their arrays, a record cut short, a face of an
// unknown version) fail cleanly, with a message naming the record and nothing
// appended. The hostile cases also run under the sanitizers.
#include <gtest/gtest.h>

#include <string>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/entity/facelist.h"
#include "tests/cad_entities/entity/facelist_records.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

constexpr int32_t kSentinel = 0x5EC7;
constexpr signed char kModes[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC};

std::string ModeName(signed char mode) {
    return mode == FIO_MODE_TEXT_DOC ? "text" : "binary";
}

class FaceListRecords : public ::testing::Test {
  protected:
    // Writes what `body` writes inside a length-prefixed block (or bare, without
    // one), then a sentinel.
    template <typename Body>
    void Write(signed char mode, Body body, bool inBlock = true) {
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path_.c_str());
        ASSERT_NE(out, nullptr);
        const long start = inBlock ? FIO_BeginBlock(out, mode) : 0;
        body(out);
        if (inBlock) {
            FIO_EndBlock(out, mode, start);
            FIO_WriteLong(out, mode, kSentinel);
        }
        FIO_Close(out, mode);
    }
    // Reads the block back into the list: the reader's answer, and whether the
    // sentinel follows the block.
    bool Read(signed char mode, FaceListClass* list, bool inBlock = true, bool* aligned = nullptr) {
        FILE* in = FIO_Open(mode, FIO_OP_READ, path_.c_str());
        EXPECT_NE(in, nullptr);
        if (in == nullptr)
            return false;
        long end = -1;
        if (inBlock) {
            const long start = std::ftell(in);
            end = start + FIO_ReadBlockLength(in, mode);
        }
        const bool read = list->Read(in, mode, end);
        if (aligned != nullptr) {
            FIO_ClearError(in);
            FIO_Seek(in, mode, end);
            *aligned = FIO_ReadLong(in, mode) == kSentinel && !FIO_Failed(in);
        }
        FIO_Close(in, mode);
        return read;
    }

    TempDir dir_;
    std::string path_ = dir_.file("facelist.tx");
};

// A face of four points and two normals holding a quadrilateral and a
// triangle that index the normals on their own.
void AddSampleFace(FaceListClass& list, int32_t id, Color8 color) {
    PerFaceInfo* face = list.FaceAt(list.AddFaceRecord(id, 4, 2, 2));
    face->color = color;
    for (int k = 0; k < 4; ++k)
        face->AddVertex(DPt3D(0.1f * k, -2.5f * k, 1e6f + k));
    face->AddNormal(DPt3D(0, 0, 1));
    face->AddNormal(DPt3D(0, -0.6f, 0.8f));
    face->AddFacet(FacetRec{0, 1, 2, 3, 0, 0, 1, 1, id});
    face->AddFacet(FacetRec{3, 2, 1, -1, 1, 1, 0, -1, id});
}

TEST_F(FaceListRecords, ListsReadBackAsWritten) {
    FaceListClass list;
    AddSampleFace(list, 12, Color8(1, 2, 3));
    // A face whose facets marker is 0, and one without any array.
    AddSampleFace(list, -3, Color8(255, 255, 255));
    list.FaceAt(1)->facets.reset();
    list.AppendFace(std::make_unique<PerFaceInfo>());
    AddSampleFace(list, 12, Color8(9, 8, 7));  // a second face of id 12
    for (signed char mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        Write(mode, [&](FILE* out) { EXPECT_TRUE(list.Write(out, mode)); });
        FaceListClass read;
        bool aligned = false;
        ASSERT_TRUE(Read(mode, &read, true, &aligned));
        EXPECT_TRUE(aligned);
        ASSERT_EQ(read.GetCount(), list.GetCount());
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            SCOPED_TRACE(i);
            const PerFaceInfo& a = *list.FaceAt(i);
            const PerFaceInfo& b = *read.FaceAt(i);
            EXPECT_EQ(b.Id(), a.Id());
            EXPECT_TRUE(b.color.Equal(a.color));
            EXPECT_EQ(b.points.has_value(), a.points.has_value());
            EXPECT_EQ(b.normals.has_value(), a.normals.has_value());
            EXPECT_EQ(b.facets.has_value(), a.facets.has_value());
            ASSERT_EQ(b.VertexCount(), a.VertexCount());
            ASSERT_EQ(b.NormalCount(), a.NormalCount());
            ASSERT_EQ(b.FacetCount(), a.FacetCount());
            for (int32_t k = 0; k < a.VertexCount(); ++k) {
                EXPECT_EQ(b.points->Items()[k].x, a.points->Items()[k].x);
                EXPECT_EQ(b.points->Items()[k].y, a.points->Items()[k].y);
                EXPECT_EQ(b.points->Items()[k].z, a.points->Items()[k].z);
            }
            for (int32_t k = 0; k < a.NormalCount(); ++k)
                EXPECT_EQ(b.normals->Items()[k].y, a.normals->Items()[k].y);
            for (int32_t k = 0; k < a.FacetCount(); ++k) {
                const FacetRec& x = a.facets->Items()[k];
                const FacetRec& y = b.facets->Items()[k];
                EXPECT_EQ((std::vector<int32_t>{y.point0, y.point1, y.point2, y.point3, y.normal0, y.normal1,
                                                y.normal2, y.normal3}),
                          (std::vector<int32_t>{x.point0, x.point1, x.point2, x.point3, x.normal0, x.normal1,
                                                x.normal2, x.normal3}));
                EXPECT_EQ(y.faceId, 0);
            }
        }
        // The face without a facet array reads back without one.
        EXPECT_EQ(read.GetFacetsAt(1), nullptr);
        EXPECT_EQ(read.GetFacetCountAt(1), 0);
        EXPECT_EQ(read.GetVertexCountAt(1), 4);
        // By id, the first of the two faces of id 12.
        EXPECT_TRUE(read.FindFace(12)->color.Equal(Color8(1, 2, 3)));
    }
}

TEST_F(FaceListRecords, ARecordMadeByHandReadsAfterTheFacesHeld) {
    for (signed char mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        Write(mode, [&](FILE* out) { WriteHandFaceList(out, mode, {}); });
        FaceListClass read;
        ASSERT_TRUE(Read(mode, &read));
        ExpectHandFaceList(read);
        // A list that holds faces already keeps them first.
        FaceListClass held;
        held.AddFace(5, 0, 0, 0);
        ASSERT_TRUE(Read(mode, &held));
        ASSERT_EQ(held.GetCount(), 3);
        EXPECT_EQ(held.GetFaceId(0), 5);
        EXPECT_EQ(held.FindFace(902), held.FaceAt(2));
    }
}

TEST_F(FaceListRecords, HostileRecordsFailCleanlyAndAppendNothing) {
    const struct {
        const char* name;
        HandFaceList list;
        const char* message;  // part of what the log says
    } rows[] = {
        {"list of version 2", {.listVersion = 2}, "FaceListClass record refused: its version 2"},
        {"negative face count", {.faceCount = -1}, "-1 faces do not fit"},
        {"huge face count", {.faceCount = 0x7FFFFFFF}, "faces do not fit"},
        {"negative point count", {.pointCount = -4}, "-4 points do not fit"},
        {"huge point count", {.pointCount = 0x10000000}, "points do not fit"},
        {"huge normal count", {.normalCount = 0x7FFFFFF0}, "normals do not fit"},
        {"huge facet count", {.facetCount = 0x08000000}, "facets do not fit"},
        {"point index past the points", {.facet = {0, 1, 3, -1, 0, 0, 0, -1, 0}}, "a facet indexes outside"},
        {"negative point index", {.facet = {0, -7, 2, -1, 0, 0, 0, -1, 0}}, "a facet indexes outside"},
        {"normal index past the normals",
         {.facet = {0, 1, 2, -1, 0, 1, 0, -1, 0}},
         "a facet indexes outside"},
        {"-1 in a first normal slot", {.facet = {0, 1, 2, -1, -1, 0, 0, -1, 0}}, "a facet indexes outside"},
        {"quadrilateral corner past the points",
         {.facet = {0, 1, 2, 3, 0, 0, 0, 0, 0}},
         "a facet indexes outside"},
        {"face of an unknown version",
         {.secondFaceVersion = 7},
         "face 2 of 2: PerFaceInfo record: its version 7"},
    };
    for (const auto& row : rows) {
        for (signed char mode : kModes) {
            SCOPED_TRACE(std::string(row.name) + ", " + ModeName(mode));
            Write(mode, [&](FILE* out) { WriteHandFaceList(out, mode, row.list); });
            FaceListClass read;
            read.AddFace(5, 0, 0, 0);
            const LogCapture log;
            EXPECT_FALSE(Read(mode, &read));
            EXPECT_EQ(read.GetCount(), 1);
            EXPECT_TRUE(log.Contains("FaceListClass record refused")) << log.Text();
            EXPECT_TRUE(log.Contains(row.message)) << log.Text();
        }
    }
}

// A stream that ends inside a record: in the binary encoding the counts no
// longer fit what is left of the file; in the text encoding they may, and the
// read runs into the end.
TEST_F(FaceListRecords, ARecordCutShortFails) {
    for (signed char mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        Write(
            mode, [&](FILE* out) { WriteHandFaceList(out, mode, {.cutShort = true}); }, false);
        FaceListClass read;
        const LogCapture log;
        EXPECT_FALSE(Read(mode, &read, false));
        EXPECT_EQ(read.GetCount(), 0);
        EXPECT_TRUE(log.Contains(mode == FIO_MODE_TEXT_DOC ? "the record ends inside its points"
                                                           : "do not fit in the record"))
            << log.Text();
    }
}

TEST_F(FaceListRecords, AFaceRecordOfAnotherVersionStaysAsCreated) {
    for (signed char mode : kModes) {
        SCOPED_TRACE(ModeName(mode));
        Write(mode, [&](FILE* out) {
            FIO_WriteRecordStart(out, mode, "PerFaceInfo");
            FIO_WriteShort(out, mode, 2);
            FIO_WriteLong(out, mode, 77);
            FIO_WriteRecordEnd(out, mode);
        });
        FILE* in = FIO_Open(mode, FIO_OP_READ, path_.c_str());
        ASSERT_NE(in, nullptr);
        const long start = std::ftell(in);
        const long end = start + FIO_ReadBlockLength(in, mode);
        PerFaceInfo face;
        const LogCapture log;
        EXPECT_FALSE(face.Read(in, mode, end));
        FIO_Close(in, mode);
        EXPECT_EQ(face.Id(), -1);
        EXPECT_TRUE(face.color.Equal(Color8(255, 255, 255)));
        EXPECT_FALSE(face.points || face.normals || face.facets);
        EXPECT_TRUE(log.Contains("PerFaceInfo record refused: its version 2")) << log.Text();
    }
    FaceListClass list;
    EXPECT_FALSE(list.Write(nullptr, FIO_MODE_BINARY_DOC));
    EXPECT_FALSE(list.Read(nullptr, FIO_MODE_BINARY_DOC));
    EXPECT_FALSE(PerFaceInfo().Write(nullptr, FIO_MODE_TEXT_DOC));
}

}  // namespace
}  // namespace torvex::test
