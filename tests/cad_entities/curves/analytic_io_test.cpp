// The saved forms and undo records of circles, conics and ellipses: the records in both encodings
// inside saved documents, older versions read and brought up to date, records
// of a later version stepped over with the next record read where it starts, and
// undo giving back each kind's own fields exactly.
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modeling/base/filetypes.h"
#include "modeling/base/fio.h"
#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/curves/conic.h"
#include "modeling/cad_entities/curves/curve_doc.h"
#include "modeling/cad_entities/curves/ellipse.h"
#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/layers/layer.h"
#include "modeling/files/doc_open.h"
#include "modeling/files/doc_save.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "tests/cad_entities/curves/curve_doc_fixture.h"
#include "tests/cad_entities/curves/curve_fakes.h"
#include "tests/cad_entities/curves/record_round_trip.h"
#include "tests/files/doc_test_support.h"

namespace torvex::test {
namespace {

// Seventeen significant digits are enough to give a double back exactly, so two finite values
// print alike only when they are the same double. That lets the tests compare curves as strings
// and still catch a change in the last bit. The trailing space keeps neighbouring numbers apart.
std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g ", v);
    return buf;
}

// Brackets keep the three coordinates together in a failure message: (1, 2, 0) prints as "(1 2 0
// )".
std::string Num(const Pt3D& p) {
    return "(" + Num(p.x) + Num(p.y) + Num(p.z) + ")";
}

// Everything a circle, conic or ellipse keeps, as text.
std::string Describe(EntData& e) {
    // Type and subtype come first, then the def points, then a "|" and the fields of the one kind
    // whose cast succeeds. An entity of another kind gives just the first part. A field added to
    // one of the data structs must be added here too, or the tests built on this text will not
    // notice when it is lost.
    std::string s = "t" + std::to_string(e.Type()) + " st" + std::to_string(e.IsSubType()) + " ";
    for (int32_t i = 0; i < e.AllocatedPts(); ++i)
        s += Num(e.RefPts(i));
    if (auto* c = dynamic_cast<CircleClass*>(&e)) {
        const CircleData& d = c->Data();
        s += "| " + Num(d.angle) + Num(d.xAxis) + Num(d.normal) + Num(d.radius) + Num(d.center) +
             std::to_string(d.reverseNormals) + " " + Num(d.startAngle) + Num(d.endAngle);
    }
    if (auto* c = dynamic_cast<ConicClass*>(&e)) {
        const ConicData& d = c->Data();
        s += "| " + Num(d.rho) + Num(d.slopeControl) + Num(d.shoulder) + Num(d.xAxis);
    }
    if (auto* c = dynamic_cast<EllipseClass*>(&e)) {
        const EllipseData& d = c->Data();
        s += "| " + Num(d.xRadius) + Num(d.yRadius) + Num(d.startAngle) + Num(d.endAngle) + Num(d.center) +
             Num(d.xAxis) + Num(d.yAxis) + std::to_string(d.flipNormal);
    }
    return s;
}

using AnalyticDocumentTest = CurveDocFixture;

// Takes the model's description once, then saves and opens it in each encoding and compares. The
// text pass saves what the binary pass opened, so a loss in the first would carry into the second.
// The inputs are chosen to be hard to keep: 1/3, 0.1 and 1/7 have no exact binary or short decimal
// form, and some angles run past a full turn.
TEST_F(AnalyticDocumentTest, CurvesReopenWithEveryField) {
    Add(new CircleClass());  // no def points, default fields
    Add(new CircleClass(Pt3D(1.0 / 3.0, -2, 7), 2.5, Pt3D(0, 1, 1)));
    CircleArcRecord arc;
    arc.center = Pt3D(1, 1, 0);
    arc.radius = 0.1;
    // From 350 to 10 the arc passes through zero, so its end angle is less than its start; both
    // have to come back as given, not reordered or raised to 370.
    arc.startAngle = 350;
    arc.endAngle = 10;
    auto* angles = Add(new CircleClass(arc));
    angles->SetReverseNormals(1);
    // Conics and ellipses keep their fields as written: reading does not update them.
    auto* conic = Add(new ConicClass());
    conic->SetSubType(CONIC_FOUR_POINTS);
    const Pt3D four[4] = {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 0.4, 0}};
    conic->AssignPts(four, 4);
    conic->SetData({0.6, {1, 1, 0}, {1.0 / 3.0, 0.5, 0}, {0, 1, 0}});
    auto* ellipse = Add(new EllipseClass());
    ellipse->SetSubType(ELLIPSE_FIELDS);
    ellipse->AssignPts(&four[2], 1);
    EllipseData fields;
    fields.xRadius = 2.5;
    fields.yRadius = 1.0 / 7.0;
    fields.startAngle = 10;
    // An end angle above 360 must stay 370.5; a reader that wrapped it to 10.5 would leave an arc
    // of half a degree from the start at 10.
    fields.endAngle = 370.5;
    fields.center = Pt3D(1, 1, 0);
    fields.xAxis = Pt3D(0, 1, 0);
    fields.yAxis = Pt3D(-1, 0, 0);
    fields.flipNormal = 1;
    ellipse->SetData(fields);
    const std::vector<std::string> before = Model(Describe);
    ASSERT_EQ(before.size(), 5u);
    for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
        const std::string name = type == FILETYPE_NATIVE ? "arcs.tx" : "arcs.asc";
        ASSERT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE), 1);
        ASSERT_EQ(DOC_ImportNative(Spec(name), type, DOC_READ_OPEN), 1);
        EXPECT_EQ(Model(Describe), before) << name;
    }
    EXPECT_TRUE(messages.empty());
    // The comparison above would also pass if writer and reader agreed on a wrong label, so the
    // labels are looked up in the text file itself.
    const std::string text = ReadFileBytes(dir.file("arcs.asc"));
    for (const char* label :
         {"Circle", "XAxis", "ReverseNormals", "StartAngle", "EndAngle", "Conic", "Rho", "Slope Control",
          "Should", "Ellipse", "Major/Minor Radius", "Start/End Angle", "Y-Axis"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
}

// The text the text encoding gives a number.
std::string TextOf(double value) {
    // The number goes through the real writer, so the search text has the same digits and format
    // as the saved file. The rewind is required between writing and reading one stream, and the
    // temporary file disappears when it is closed.
    FILE* f = std::tmpfile();
    FIO_WriteDouble(f, FIO_MODE_TEXT_DOC, value);
    std::rewind(f);
    std::string text;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

// The document with every number `marker` in place replaced by `value`: its
// eight bytes in the binary encoding, its whole token in the text one.
std::string ReplacedOnce(std::string file, short type, double marker, double value) {
    // Most significant byte first, whatever the machine's own order: i = 0 shifts by 56 and takes
    // the sign and upper exponent bits. For 271828.125 the bytes are 41 10 97 50 80 00 00 00.
    const auto bytesOf = [](double v) {
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        std::string out(8, '\0');
        for (int i = 0; i < 8; ++i)
            out[static_cast<size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
        return out;
    };
    const std::string from = type == FILETYPE_NATIVE ? bytesOf(marker) : TextOf(marker);
    const std::string to = type == FILETYPE_NATIVE ? bytesOf(value) : TextOf(value);
    const auto partOfNumber = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+';
    };
    // The search goes on one character after the start of each hit, so it runs through the whole
    // file and does not stop at the first match.
    for (size_t at = file.find(from); at != std::string::npos; at = file.find(from, at + 1)) {
        // In text a match must be a whole number, not a piece of one. Searching for 271828.125
        // passes over -271828.125 because of the sign before it, which leaves that token for the
        // search with the negative marker. Binary needs no such check, as the sign is part of the
        // eight bytes.
        if (type != FILETYPE_NATIVE &&
            ((at > 0 && partOfNumber(file[at - 1])) ||
             (at + from.size() < file.size() && partOfNumber(file[at + from.size()]))))
            continue;
        file.replace(at, from.size(), to);
    }
    return file;
}

// The same for `marker` and its negative (a record may keep a value turned).
std::string Replaced(const std::string& file, short type, double marker, double value) {
    // The two passes do not disturb each other: the first turns 271828.125 into the value, the
    // second turns -271828.125 into the negated value, so a turned number keeps its sign relative
    // to the original.
    return ReplacedOnce(ReplacedOnce(file, type, marker, value), type, -marker, -value);
}

// A coordinate, radius or length beyond the model's range (the bound the kernel
// keeps to) refuses the document with a message naming the entity, in either
// encoding, so that it never reaches the kernel: the profile circle of a damaged
// sweep, centred at (7.3e-304, -2.7e154, 0), had a regeneration run for minutes.
// The range itself is read. (The writer leaves such an entity out, so the file
// is saved with a marker in the value's place, which is then replaced.)
TEST_F(AnalyticDocumentTest, ValuesBeyondTheModelRangeRefuseTheDocument) {
    const double far = 2e15;
    // Lies well inside the range, so the entity is saved, and its fraction is an eighth, so a
    // double holds it exactly. It also differs from the other numbers the cases put into their
    // entities, which the replacement must leave alone.
    const double marker = 271828.125;
    struct Case {
        const char* what;
        std::function<EntData*(double)> make;  // the entity with the value given in place
        double value;
        bool read;
    };
    const Case cases[] = {
        {"circle centre", [](double v) { return new CircleClass(Pt3D(7.3e-304, v, 0), 1, Pt3D(0, 0, 1)); },
         -2.7e154, false},
        {"circle radius",
         [](double v) {
             auto* c = new CircleClass(Pt3D(0, 0, 0), 1, Pt3D(0, 0, 1));
             CircleData d = c->Data();
             d.radius = v;
             c->SetData(d);
             return c;
         },
         far, false},
        {"ellipse radius",
         [](double v) {
             auto* e = new EllipseClass();
             EllipseData d;
             d.xRadius = v;
             d.yRadius = 1;
             e->SetData(d);
             return e;
         },
         far, false},
        {"conic shoulder",
         [](double v) {
             auto* c = new ConicClass();
             // The shoulder's z is given as -v, so the file holds the negative marker and the
             // second pass of Replaced does the work, giving -2e15: the range has to hold on the
             // negative side as well.
             c->SetData({0.6, {1, 1, 0}, {0, 0, -v}, {0, 1, 0}});
             return c;
         },
         far, false},
        {"line end",
         [](double v) {
             const Pt3D ends[2] = {Pt3D(0, 0, 0), Pt3D(v, 0, 0)};
             return new LineClass(&ends[0], &ends[1]);
         },
         far, false},
        {"circle near the range",
         [](double v) { return new CircleClass(Pt3D(v, 0, -9e14), 1, Pt3D(0, 0, 1)); }, 9e14, true},
    };
    for (const Case& c : cases) {
        for (short type : {FILETYPE_NATIVE, FILETYPE_NATIVE_TEXT}) {
            SCOPED_TRACE(std::string(c.what) + (type == FILETYPE_NATIVE ? ", binary" : ", text"));
            // One entity at a time, so the single message expected below can only name this one.
            document->model->Clear(1);
            // A case that should be read is saved with its real value and not edited afterwards;
            // only the refused ones carry the marker.
            EntData* e = Add(c.make(c.read ? c.value : marker));
            const int32_t id = e->GetId();
            const std::string name = "far.tx";
            ASSERT_EQ(DOC_SaveNative(Spec(name), type, DOC_SAVE), 1);
            if (!c.read) {
                const std::string saved = ReadFileBytes(dir.file(name));
                const std::string damaged = Replaced(saved, type, marker, c.value);
                // Without this check a marker that was never found would leave a sound file, and
                // the failure would look like a missing range check.
                ASSERT_NE(damaged, saved) << "the marker is in the file";
                WriteFileBytes(dir.file(name), damaged);
            }
            // Messages from saving, or from the case before, must not count towards the one
            // expected from the import.
            messages.clear();
            const bool read = DOC_ImportNative(Spec(name), type, DOC_READ_OPEN) == 1;
            EXPECT_EQ(read, c.read);
            if (!c.read) {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_NE(messages[0].find("entity " + std::to_string(id)), std::string::npos) << messages[0];
                EXPECT_NE(messages[0].find("model's range"), std::string::npos) << messages[0];
            }
        }
    }
}

// The record written here stops at ReverseNormals, with no start or end angle, so the reader has
// to work them out from the def points. These run over the unit circle from (1, 0, 0) through (0,
// 1, 0) to (-1, 0, 0), which about +Z means 0 to 180 degrees, in agreement with the stored sweep
// of 180.
TEST(AnalyticRecords, FirstCircleVersionHasNoAnglesAndArcsDeriveThem) {
    TempDir dir;
    for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
        CircleClass read;
        read.SetSubType(CIRCLE_ARC_THREE_POINTS);
        const Pt3D pts[3] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
        read.AssignPts(pts, 3);  // the header brings them before the record
        RecordRoundTrip(
            dir.file("v1"), mode,
            [&](FILE* f) {
                // The position returned here must go back to FIO_EndBlock, and the version is the
                // first thing inside the block. The fields after it carry no numbering, so their
                // order is the format.
                const long start = FIO_BeginBlock(f, mode);
                FIO_WriteShort(f, mode, 1);
                // Wraps a single value in its own labelled record; points bring their own wrapping
                // through WriteRecord.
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
        EXPECT_NEAR(read.GetStartAngle(), 0.0, 1e-12);
        EXPECT_NEAR(read.GetEndAngle(), 180.0, 1e-12);
    }
}

// The contents after the version are deliberately foreign, a lone number and a nested record of
// unknown name, so a reader that went on regardless would take in wrong values. It must decline
// and leave the entity as it was built.
TEST(AnalyticRecords, ALaterVersionIsSteppedOver) {
    TempDir dir;
    struct Kind {
        std::function<std::unique_ptr<EntData>()> make;
        const char* record;
        // One above the newest version each reader accepts. When a kind gains a version, its
        // number here has to rise with it, or the test would hand foreign contents to a reader
        // that now knows the version.
        int16_t version;  // the first version this reader does not know
    };
    const Kind kinds[] = {
        {[] { return std::make_unique<CircleClass>(); }, "Circle", 3},
        {[] { return std::make_unique<ConicClass>(); }, "Conic", 2},
        {[] { return std::make_unique<EllipseClass>(); }, "Ellipse", 2},
    };
    for (const Kind& kind : kinds) {
        for (signed char mode : {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC}) {
            std::unique_ptr<EntData> read = kind.make();
            const std::string before = Describe(*read);
            RecordRoundTrip(
                dir.file("later"), mode,
                [&](FILE* f) {
                    const long start = FIO_BeginBlock(f, mode);
                    FIO_WriteShort(f, mode, kind.version);
                    FIO_WriteRecordStart(f, mode, kind.record);
                    FIO_WriteDouble(f, mode, 12.0);
                    FIO_WriteRecordStart(f, mode, "Something new");
                    FIO_WriteLong(f, mode, 99);
                    FIO_WriteRecordEnd(f, mode);
                    FIO_WriteRecordEnd(f, mode);
                    FIO_EndBlock(f, mode, start);
                },
                [&](FILE* f) { EXPECT_EQ(read->ReadData(f, mode), ENT_READ_DECLINED) << kind.record; });
            EXPECT_EQ(Describe(*read), before);
        }
        // Stream mode 4 reads nothing.
        EXPECT_EQ(kind.make()->ReadData(nullptr, FIO_MODE_PLAIN), ENT_READ_DECLINED);
    }
}

// Makes the fixture's own list the current undo list for the length of a test, so that the
// entities' Undo calls record into it.
class AnalyticUndoTest : public CurveFixture {
  protected:
    void SetUp() override {
        CurveFixture::SetUp();
        undo_SetCurrent(&history);
    }
    // Set-up in reverse: the list stops being current before it is emptied, and it is emptied
    // before the base fixture takes down what its records may refer to.
    void TearDown() override {
        undo_SetCurrent(nullptr);
        history.Clear();
        CurveFixture::TearDown();
    }
    UndoList history;
};

// Each entity records its state into an open list, is changed, and is then compared after undo and
// after redo. The descriptions are read through the same three pointers throughout, so undo has to
// restore the objects in place, not swap in new ones.
TEST_F(AnalyticUndoTest, UndoGivesBackEachKindsFieldsExactly) {
    auto* circle = new CircleClass(Pt3D(1, 2, 3), 4.0);
    auto* conic = new ConicClass();
    auto* ellipse = new EllipseClass();
    EntData* const all[3] = {circle, conic, ellipse};
    auto describeAll = [&] {
        std::vector<std::string> out;
        for (EntData* e : all)
            out.push_back(Describe(*e));
        return out;
    };
    // Appended before the list is opened, so the undo step covers only the changes of fields and
    // the entities remain in the model after it.
    for (EntData* e : all)
        model_.Append(e);
    const std::vector<std::string> before = describeAll();
    ASSERT_EQ(history.InitList("change", 1), 1);
    // The state has to be recorded before the first setter runs; recorded later, undo would give
    // back values already changed.
    for (EntData* e : all)
        EXPECT_EQ(e->Undo(UNDO_MISC_DATA, 0), 1);
    circle->SetRadiusConcentric(7.25);
    circle->SetReverseNormals(1);
    conic->SetData({0.9, {1, 2, 3}, {4, 5, 6}, {0, 0, 1}});
    ellipse->SetXRadius(3);
    ellipse->SetFlipNormal(1);
    // Six numbers in a row, the X axis (0, 1, 0) and then the Y axis (-1, 0, 0), a quarter turn.
    // The temporary vector lives until the call ends, so the pointer is good only within it.
    ellipse->SetAxes(std::vector<double>{0, 1, 0, -1, 0, 0}.data());
    history.CloseList();
    const std::vector<std::string> after = describeAll();
    history.PerformUndo(0);
    EXPECT_EQ(describeAll(), before);
    history.PerformRedo();
    EXPECT_EQ(describeAll(), after);

    // Each restore checks the kind of what it restores.
    LineClass line;
    const CircleData circleBlock;
    const ConicData conicBlock;
    const EllipseData ellipseBlock;
    // A wrong kind, a null entity and null data each return 0. Each wrong entity is a real curve
    // of another kind, so the check has to look at the type and not merely for null.
    EXPECT_EQ(circle_RestoreUndoData(&line, &circleBlock), 0);
    EXPECT_EQ(conic_RestoreData(circle, &conicBlock), 0);
    EXPECT_EQ(ellipse_RestoreData(conic, &ellipseBlock), 0);
    EXPECT_EQ(circle_RestoreUndoData(nullptr, &circleBlock), 0);
    EXPECT_EQ(conic_RestoreData(conic, nullptr), 0);
    // The matching pair returns 1, and the comparison after it shows that the block was really
    // stored, replacing the values that redo had put back.
    EXPECT_EQ(ellipse_RestoreData(ellipse, &ellipseBlock), 1);
    EXPECT_TRUE(ellipse->Data() == ellipseBlock);
}

}  // namespace
}  // namespace torvex::test
