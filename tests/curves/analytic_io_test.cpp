// The saved forms and undo records of circles: the records in both encodings
// inside saved documents, older versions read and brought up to date, records
// of a later version stepped over with the next record read where it starts, and
// undo giving back each kind's own fields exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/core/layer.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/curve_doc.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/undo/undo.h"
#include "modeling/undo/undolist.h"
#include "tests/curves/curve_fakes.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

// Written directly behind each record. A reader that takes too little or too much of the record
// then reads something else in its place.
constexpr int32_t kSentinel = 0x5EED;

// Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
// values. Even 0 and -0 print differently, which makes comparing these texts stricter than
// comparing the numbers.
std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g ", v);
    return buf;
}

std::string Num(const Pt3D& p) {
    return "(" + Num(p.x) + Num(p.y) + Num(p.z) + ")";
}

// Everything a circle keeps, as text.
std::string Describe(EntData& e) {
    std::string s = "t" + std::to_string(e.Type()) + " st" + std::to_string(e.IsSubType()) + " ";
    // A circle without definition points adds nothing here, so gaining or losing points in a save
    // changes the text too.
    for (int32_t i = 0; i < e.AllocatedPts(); ++i)
        s += Num(e.RefPts(i));
    if (auto* c = dynamic_cast<CircleClass*>(&e)) {
        const CircleData& d = c->Data();
        s += "| " + Num(d.angle) + Num(d.xAxis) + Num(d.normal) + Num(d.radius) + Num(d.center) +
             std::to_string(d.reverseNormals) + " " + Num(d.startAngle) + Num(d.endAngle);
    }
    return s;
}

// Writes with `write`, then the sentinel; reads back with `read`; the sentinel
// must follow.
void RoundTrip(const std::string& path, signed char mode, const std::function<void(FILE*)>& write,
               const std::function<void(FILE*)>& read) {
    // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
    // checks still run afterwards.
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    write(out);
    FIO_WriteLong(out, mode, kSentinel);
    ASSERT_TRUE(FIO_Close(out, mode));
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    ASSERT_NE(in, nullptr);
    read(in);
    EXPECT_EQ(FIO_ReadLong(in, mode), kSentinel);
    EXPECT_FALSE(FIO_Failed(in));
    FIO_Close(in, mode);
}

class AnalyticDocumentTest : public DocFixture {
  protected:
    void SetUp() override {
        DocFixture::SetUp();
        // The kinds are reset after the base fixture has run and before the curve kinds are
        // registered, so that the files in these tests are read with the curve classes.
        DOC_ResetEntityKinds();
        curve_RegisterDocumentKinds();
    }
    template <typename T>
    T* Add(T* e) {
        // Gives the entity the current layer before it joins the model, and hands the same pointer
        // back so that a test can go on changing it.
        e->Flags().layer = document->layers->GetCurrentIndex();
        document->model->Append(e);
        return e;
    }
    std::vector<std::string> Model() const {
        std::vector<std::string> out;
        // Follows the model's order, so a comparison also notices entities that were swapped, lost
        // or doubled.
        for (EntData* e : Entities(document->model.get()))
            out.push_back(Describe(*e));
        return out;
    }
};

TEST_F(AnalyticDocumentTest, CurvesReopenWithEveryField) {
    Add(new CircleClass());  // no def points, default fields
    // A third has no finite decimal or binary form, so the text file must carry enough digits to
    // give back the same double.
    Add(new CircleClass(Pt3D(1.0 / 3.0, -2, 7), 2.5, Pt3D(0, 1, 1)));
    CircleArcRecord arc;
    arc.center = Pt3D(1, 1, 0);
    arc.radius = 0.1;
    // This arc runs through zero, with its start greater than its end. Both angles must return as
    // given and not sorted or shifted by a full turn.
    arc.startAngle = 350;
    arc.endAngle = 10;
    auto* angles = Add(new CircleClass(arc));
    angles->SetReverseNormals(1);
    const std::vector<std::string> before = Model();
    ASSERT_EQ(before.size(), 3u);
    // The second pass saves what the first one read, and both are held against the original
    // description, so small losses cannot add up unseen. Opening has to replace the model, or the
    // second list would be longer.
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        const std::string name = type == FILETYPE_NATIVE ? "arcs.tx" : "arcs.asc";
        ASSERT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE), 1);
        ASSERT_EQ(DOC_ImportNative(Spec(name), type, DOC_READ_OPEN), 1);
        EXPECT_EQ(Model(), before) << name;
    }
    EXPECT_TRUE(messages.empty());
    const std::string text = ReadFileBytes(dir.file("arcs.asc"));
    for (const char* label : {"Circle", "XAxis", "ReverseNormals", "StartAngle", "EndAngle"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
}

TEST(AnalyticRecords, FirstCircleVersionHasNoAnglesAndArcsDeriveThem) {
    TempDir dir;
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        CircleClass read;
        read.SetSubType(CIRCLE_ARC_THREE_POINTS);
        // Three points on the unit circle at 0, 90 and 180 degrees. Version 1 stores no start or
        // end angle, so the reader must work out 0 from the first point and 180 from the last.
        const Pt3D pts[3] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
        read.AssignPts(pts, 3);  // the header brings them before the record
        RoundTrip(
            dir.file("v1"), mode,
            [&](FILE* f) {
                const long start = FIO_BeginBlock(f, mode);
                // The version number comes first in the block, which lets a reader decide before
                // it touches any field.
                FIO_WriteShort(f, mode, 1);
                auto record = [&](const char* label, auto write) {
                    FIO_WriteRecordStart(f, mode, label);
                    write();
                    FIO_WriteRecordEnd(f, mode);
                };
                FIO_WriteRecordStart(f, mode, "Circle");
                record("Angle", [&] { FIO_WriteDouble(f, mode, 180.0); });
                Pt3D(1, 0, 0).WriteRecord(f, mode, "XAxis");
                Pt3D(0, 0, 1).WriteRecord(f, mode, "Normal");
                record("Radius", [&] { FIO_WriteDouble(f, mode, 1.0); });
                Pt3D(0, 0, 0).WriteRecord(f, mode, "Center");
                record("ReverseNormals", [&] { FIO_WriteChar(f, mode, 0); });
                FIO_WriteRecordEnd(f, mode);
                FIO_EndBlock(f, mode, start);
            },
            [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), ENT_READ_OK); });
        EXPECT_DOUBLE_EQ(read.GetSweepAngle(), 180.0);
        // The sweep is stored in the record, but these two angles are computed, hence the small
        // tolerance.
        EXPECT_NEAR(read.GetStartAngle(), 0.0, 1e-12);
        EXPECT_NEAR(read.GetEndAngle(), 180.0, 1e-12);
    }
}

TEST(AnalyticRecords, ALaterVersionIsSteppedOver) {
    TempDir dir;
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        CircleClass read;
        const CircleData before = read.Data();
        RoundTrip(
            dir.file("later"), mode,
            [&](FILE* f) {
                const long start = FIO_BeginBlock(f, mode);
                FIO_WriteShort(f, mode, 3);
                // The record opens with the familiar label and a number, so a reader that ignored
                // version 3 would take 12 as the circle's angle and fail the comparison with the
                // earlier data.
                FIO_WriteRecordStart(f, mode, "Circle");
                FIO_WriteDouble(f, mode, 12.0);
                FIO_WriteRecordStart(f, mode, "Something new");
                FIO_WriteLong(f, mode, 99);
                FIO_WriteRecordEnd(f, mode);
                FIO_WriteRecordEnd(f, mode);
                FIO_EndBlock(f, mode, start);
            },
            [&](FILE* f) { EXPECT_EQ(read.ReadData(f, mode), ENT_READ_DECLINED); });
        EXPECT_TRUE(read.Data() == before);
    }
    // Stream mode 4 reads nothing.
    CircleClass plain;
    // The null stream shows that this mode is turned down before the file is used.
    EXPECT_EQ(plain.ReadData(nullptr, FIO_MODE_PLAIN), ENT_READ_DECLINED);
}

class AnalyticUndoTest : public CurveFixture {
  protected:
    void SetUp() override {
        CurveFixture::SetUp();
        undo_SetCurrent(&history);
    }
    void TearDown() override {
        // The history stops being current first and is emptied next, while the entities its
        // records may refer to still exist; the base fixture is torn down last.
        undo_SetCurrent(nullptr);
        history.Clear();
        CurveFixture::TearDown();
    }
    UndoList history;
};

TEST_F(AnalyticUndoTest, UndoGivesBackTheCircleFieldsExactly) {
    auto* circle = new CircleClass(Pt3D(1, 2, 3), 4.0);
    model_.Append(circle);
    const std::string before = Describe(*circle);
    ASSERT_EQ(history.InitList("radius", 1), 1);
    // The fields must be recorded before the setters run, since undo gives back what was captured
    // at this moment. Both changes then fall under one record and are undone together.
    EXPECT_EQ(circle->Undo(UNDO_MISC_DATA, 0), 1);
    circle->SetRadiusConcentric(7.25);
    circle->SetReverseNormals(1);
    history.CloseList();
    const std::string after = Describe(*circle);
    // Without a real difference, the undo and redo checks below would pass even if neither did
    // anything.
    ASSERT_NE(after, before);
    history.PerformUndo(0);
    EXPECT_EQ(Describe(*circle), before);
    history.PerformRedo();
    EXPECT_EQ(Describe(*circle), after);

    // The restore checks the kind of what it restores.
    const CircleData block;
    LineClass line;
    // A line, a missing entity and missing data are each refused with 0. The matching pair answers
    // 1 and takes over the whole block, here the default fields.
    EXPECT_EQ(circle_RestoreUndoData(&line, &block), 0);
    EXPECT_EQ(circle_RestoreUndoData(nullptr, &block), 0);
    EXPECT_EQ(circle_RestoreUndoData(circle, nullptr), 0);
    EXPECT_EQ(circle_RestoreUndoData(circle, &block), 1);
    EXPECT_TRUE(circle->Data() == block);
}

}  // namespace
}  // namespace torvex::test
