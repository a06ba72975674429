// The "CURVE" record and the saved forms of points and lines: the record on
// its own in both encodings (a record of another version is stepped over, and
// the next record is read where it starts), and whole documents of points and
// lines saved and opened again.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_doc.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/curves/point.h"
#include "modeling/files/doc_generic.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "tests/cad_entities/curves/curve_doc_fixture.h"
#include "tests/cad_entities/curves/record_round_trip.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

TEST(CurveRecord, RoundTripsInBothEncodings) {
    TempDir dir;
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC, FIO_MODE_TEXT, FIO_MODE_BINARY}) {
        for (int32_t id : {-1, 0, 123456}) {
            LineClass written;
            written.SetEdgeId(id);
            LineClass read;
            read.SetEdgeId(77);
            RecordRoundTrip(
                dir.file("record"), mode, [&](FILE* f) { EXPECT_EQ(written.WriteEdgeId(f, mode), 101); },
                [&](FILE* f) { EXPECT_EQ(read.ReadEdgeId(f, mode), 101); });
            EXPECT_EQ(read.EdgeId(), id) << int(mode);
        }
    }
}

TEST(CurveRecord, BinaryBlockHoldsLengthVersionAndIdOnly) {
    TempDir dir;
    LineClass line;
    line.SetEdgeId(-1);
    FILE* out = FIO_Open(FIO_MODE_BINARY, FIO_OP_WRITE, dir.file("b").c_str());
    line.WriteEdgeId(out, FIO_MODE_BINARY);
    FIO_Close(out, FIO_MODE_BINARY);
    // Mode 11 has no blocks: the version and the id, big-endian.
    EXPECT_EQ(ReadFileBytes(dir.file("b")), std::string("\x00\x01\xff\xff\xff\xff", 6));
}

TEST(CurveRecord, AnotherVersionIsSteppedOver) {
    TempDir dir;
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        LineClass read;
        read.SetEdgeId(5);
        RecordRoundTrip(
            dir.file("v2"), mode,
            [&](FILE* f) {
                // A later version with more in it than this reader knows.
                const long start = FIO_BeginBlock(f, mode);
                FIO_WriteShort(f, mode, 2);
                FIO_WriteRecordStart(f, mode, "CURVE");
                FIO_WriteLong(f, mode, 99);
                FIO_WriteDouble(f, mode, 1.5);
                FIO_WriteRecordEnd(f, mode);
                FIO_EndBlock(f, mode, start);
            },
            [&](FILE* f) { EXPECT_EQ(read.ReadEdgeId(f, mode), 100); });
        EXPECT_EQ(read.EdgeId(), 5);
    }
}

// Everything a point or line keeps, as text.
std::string Describe(EntData& e) {
    char buf[200];
    const FlagData& f = e.Flags();
    std::snprintf(buf, sizeof buf, "t%d st%d aux%d hid%d lay%d shown%d mode%d style%d opt%d ", f.typeCode,
                  f.subType, f.auxIndex, f.hiddenState, f.layer, f.shown, f.displayMode,
                  f.pen.GetArrowStartStyle(), f.displayOptions);
    std::string s = buf;
    if (auto* c = dynamic_cast<CurveClass*>(&e))
        s += "edge" + std::to_string(c->EdgeId()) + " ";
    for (int32_t i = 0; i < e.AllocatedPts(); ++i) {
        const Pt3D& p = e.AccessPts(ENT_PTS_START)[i];
        std::snprintf(buf, sizeof buf, "(%.17g %.17g %.17g)", p.x, p.y, p.z);
        s += buf;
    }
    return s + (e.HasName() ? std::string(" ") + e.Name() : "");
}

// Points and lines saved in a document open again identical.
using CurveDocumentTest = CurveDocFixture;

TEST_F(CurveDocumentTest, PointsAndLinesReopenIdentical) {
    auto* plain = Add(std::make_unique<PointClass>(Pt3D(1.25, -2, 1e-9)));
    plain->Pen().SetArrowStartStyle(13);
    auto* button = Add(std::make_unique<PointClass>(Pt3D(0.1, 0.2, 0.3)));
    button->SetSubType(POINT_PREVIOUS_LAYER_BUTTON);
    auto* generator = Add(std::make_unique<PointClass>(Pt3D(0, 0, 0)));
    generator->SetSubType(POINT_ALONG_CURVE_GENERATOR);
    generator->Flags().auxIndex = 5;
    generator->Flags().hiddenState = 1;
    const Pt3D poly[3] = {{0, 0, 0}, {1.0 / 3.0, 2, 0}, {4, 4, -1}};
    auto* line = Add(std::make_unique<LineClass>(poly, 3));
    line->SetEdgeId(-1);
    line->SetName("rail");
    const Pt3D two[2] = {{-1, 0, 0}, {3, 0, 0}};
    auto* mid = Add(std::make_unique<LineClass>(two, 2));
    mid->SetSubType(LINE_MIDPOINT);
    mid->SetEdgeId(42);
    mid->Update();
    auto* construction = Add(std::make_unique<LineClass>(two, 2));
    construction->MakeConstruction();
    const std::vector<std::string> before = Model(Describe);

    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        const std::string name = type == FILETYPE_NATIVE ? "curves.tx" : "curves.asc";
        ASSERT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE), 1);
        ASSERT_EQ(DOC_ImportNative(Spec(name), type, DOC_READ_OPEN), 1);
        EXPECT_EQ(Model(Describe), before) << name;
        for (EntData* e : Entities(document->model.get()))
            EXPECT_NE(dynamic_cast<CurveClass*>(e), nullptr);
    }
    EXPECT_TRUE(messages.empty());
    // Every line carries its curve record; points have none.
    const std::string text = ReadFileBytes(dir.file("curves.asc"));
    std::size_t records = 0;
    for (std::size_t at = text.find("Edge Id"); at != std::string::npos; at = text.find("Edge Id", at + 1))
        ++records;
    EXPECT_EQ(records, 3u);
}

// A circle of a later record version than this reader knows, in the writer's encoding.
class LaterCircle : public CircleClass {
  public:
    LaterCircle() : CircleClass(Pt3D(1, 2, 3), 4.0) {}
    int WriteData(FILE* f, signed char mode, int) override {
        const long start = FIO_BeginBlock(f, mode);
        FIO_WriteShort(f, mode, 9);
        FIO_WriteRecordStart(f, mode, "Circle");
        FIO_WriteDouble(f, mode, 2.5);
        FIO_WriteLong(f, mode, 7);
        FIO_WriteRecordEnd(f, mode);
        FIO_EndBlock(f, mode, start);
        return FIO_Failed(f) ? 0 : ENT_READ_OK;
    }
};

// A curve record of an unknown version is stepped over by its length and kept
// (its edge-id record too); the records after it read, and the kept record is
// written back so that the document opens again the same.
TEST_F(CurveDocumentTest, ACurveRecordOfAnUnknownVersionIsKept) {
    const Pt3D two[2] = {{-1, 0, 0}, {3, 0, 0}};
    Add(std::make_unique<LineClass>(two, 2))->SetName("before");
    Add(std::make_unique<LaterCircle>())->SetEdgeId(17);
    Add(std::make_unique<LineClass>(two, 2))->SetName("after");
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        SCOPED_TRACE(type);
        const std::string first = type == FILETYPE_NATIVE ? "later.tx" : "later.asc";
        const std::string second = "again-" + first;
        ASSERT_EQ(DOC_SaveNative(Spec(first), type, DOC_SAVE_AS), 1);
        std::vector<std::string> model;
        for (const std::string& name : {first, second}) {
            document->model->Clear(1);
            ASSERT_EQ(DOC_ImportNative(Spec(name), type, DOC_READ_OPEN), 1)
                << name << ": " << (messages.empty() ? "" : messages[0]);
            const std::vector<EntData*> read = Entities(document->model.get());
            ASSERT_EQ(read.size(), 3u);
            EXPECT_STREQ(read[0]->Name(), "before");
            EXPECT_STREQ(read[2]->Name(), "after");
            const auto* kept = dynamic_cast<const GenericClass*>(read[1]);
            ASSERT_NE(kept, nullptr);
            EXPECT_EQ(kept->RememberedType(), ENT_CIRCLE);
            EXPECT_EQ(kept->EdgeId(), 17);
            if (model.empty())
                model = Model(Describe);
            EXPECT_EQ(Model(Describe), model);
            if (name == first)
                ASSERT_EQ(DOC_SaveNative(Spec(second), type, DOC_SAVE_AS), 1);
        }
        document->model->Clear(1);
        Add(std::make_unique<LineClass>(two, 2))->SetName("before");
        Add(std::make_unique<LaterCircle>())->SetEdgeId(17);
        Add(std::make_unique<LineClass>(two, 2))->SetName("after");
    }
}

}  // namespace
}  // namespace torvex::test
