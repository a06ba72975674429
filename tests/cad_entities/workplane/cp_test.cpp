// The work plane entity: construction, the effective frame, the orientation
// kinds, the saved block in both encodings (and skipping a block of another
// version), the active plane's document record, undo and transform.
#include "modeling/cad_entities/workplane/cp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "modeling/base/fio.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/undo/hook/undo.h"
#include "tests/cad_entities/workplane/cp_fakes.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using torvex::test::ExpectPt;
using torvex::test::FakeView;
using torvex::test::PlaneFixture;

namespace {

// A plane with an unusual frame, matrices and showAxes.
void Customise(CPClass* p) {
    // The frame is right-handed, (0,1,0) ^ (0,0,1) = (1,0,0), and no axis matches the world frame.
    // The origin's coordinates have exact binary values and short decimal forms, so neither
    // encoding has to round them.
    p->SetAxes(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(1.5, -2.25, 3.125));
    // The two matrices get different contents, so swapping them on the way through a file would be
    // noticed.
    p->MatrixA().Translate(4, 5, 6);
    p->MatrixB().Scale(2, 3, 4);
    p->SetShowAxes(1);
}

// Compares the defining frame, both matrices and the showAxes flag. Id, name and subtype are left
// out, so a test that cares about them checks them itself.
void ExpectSamePlane(const CPClass& a, const CPClass& b) {
    ExpectPt(a.XAxis(), b.XAxis());
    ExpectPt(a.YAxis(), b.YAxis());
    ExpectPt(a.Normal(), b.Normal());
    ExpectPt(a.Origin(), b.Origin());
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Matrix elements are compared exactly, without a tolerance. This works because the
            // matrices hold small whole numbers that both encodings keep unchanged.
            EXPECT_EQ(a.MatrixA().m[r][c], b.MatrixA().m[r][c]);
            EXPECT_EQ(a.MatrixB().m[r][c], b.MatrixB().m[r][c]);
        }
    }
    EXPECT_EQ(a.GetFlag(), b.GetFlag());
}

// Both document encodings wrap a plane's data in a block with a length. The plain binary mode used
// in one test below has no such length, which changes how an unknown version ends.
constexpr signed char kModes[] = {FIO_MODE_TEXT_DOC, FIO_MODE_BINARY_DOC};
// Written directly behind a record and read back after it. Getting this value proves that the
// reader consumed exactly the record, neither more nor less.
constexpr int16_t kMarker = 4321;

}  // namespace

TEST(CPClassTest, NewPlaneIsHiddenWorldFrameWithIconOutline) {
    PlaneFixture f;
    CPClass p(CP_SUBTYPE_CURRENT);
    EXPECT_EQ(p.Type(), ENT_CP);
    EXPECT_EQ(p.Flags().hiddenState, 1);
    ExpectPt(p.Origin(), Pt3D(0, 0, 0));
    ExpectPt(p.XAxis(), Pt3D(1, 0, 0));
    ExpectPt(p.YAxis(), Pt3D(0, 1, 0));
    ExpectPt(p.Normal(), Pt3D(0, 0, 1));
    // The Get accessors return the effective frame and the plain ones the defining frame. Without
    // a view the two agree from construction on.
    ExpectPt(p.GetXAxis(), p.XAxis());
    ExpectPt(p.GetNormal(), p.Normal());
    // The count is asserted because the points with index 3 and 9 are read next.
    ASSERT_EQ(p.NumDefPts(), CP_ICON_POINTS);
    ExpectPt(p.RefPts(3), Pt3D(8, 0, 0));  // X arrow tip
    ExpectPt(p.RefPts(9), Pt3D(0, 5, 0));  // Y arrow tip
}

TEST(CPClassTest, SetFlagChangesPlanesMadeLaterOnly) {
    PlaneFixture f;
    CPClass first(CP_SUBTYPE_CURRENT);
    // SetFlag changes the object and also the default that later constructors pick up.
    first.SetFlag(1);
    CPClass later(CP_SUBTYPE_CURRENT);
    EXPECT_EQ(later.GetFlag(), 1);
    // This moves the default back to 0 through another object. The first plane keeps its own 1, so
    // the value is copied at construction and not shared afterwards.
    later.SetFlag(0);
    EXPECT_EQ(first.GetFlag(), 1);
    EXPECT_EQ(CPClass(CP_SUBTYPE_CURRENT).GetFlag(), 0);
}

TEST(CPClassTest, TransformLeavesPlaneAndIconUnchanged) {
    PlaneFixture f;
    CPClass p(CP_SUBTYPE_NAMED);
    Customise(&p);
    Matrix3D move;
    // If the matrix were applied, both the origin and the icon points would move, so the unchanged
    // values below prove that Transform ignores it.
    move.Translate(10, 20, 30);
    move.ScaleUniform(3);
    p.Transform(2, move);
    ExpectPt(p.Origin(), Pt3D(1.5, -2.25, 3.125));
    ExpectPt(p.RefPts(3), Pt3D(8, 0, 0));
}

TEST(CPClassTest, EffectiveFrameFollowsDefiningFrameUnlessSeenEdgeOn) {
    PlaneFixture f;
    CPClass p(CP_SUBTYPE_CURRENT);
    // No view: the effective frame is the defining one.
    p.SetAxes(Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(2, 3, 4));
    // The effective frame is a computed result, so it is brought up to date after the axes or the
    // current view change.
    p.UpdateDisplayAxes();
    ExpectPt(p.GetNormal(), Pt3D(1, 0, 0));
    ExpectPt(p.GetOrigin(), Pt3D(2, 3, 4));

    // Seen along its normal: unchanged.
    FakeView along = FakeView::Looking(Pt3D(1, 0, 0));
    f.services.current = &along;
    p.UpdateDisplayAxes();
    ExpectPt(p.GetXAxis(), Pt3D(0, 1, 0));
    ExpectPt(p.GetNormal(), Pt3D(1, 0, 0));

    // Seen along its X axis (edge-on): the normal turns to the viewer and X to
    // the view's horizontal; the frame stays right-handed and the origin stays.
    FakeView edge = FakeView::Looking(Pt3D(0, 1, 0));
    f.services.current = &edge;
    p.UpdateDisplayAxes();
    ExpectPt(p.GetNormal(), edge.ViewDirection());
    ExpectPt(p.GetXAxis(), edge.right);
    // The operator ^ is the cross product. X ^ Y giving the normal is the test for a right-handed
    // frame.
    ExpectPt(p.GetXAxis() ^ p.GetYAxis(), p.GetNormal());
    ExpectPt(p.GetOrigin(), Pt3D(2, 3, 4));
    ExpectPt(p.Normal(), Pt3D(1, 0, 0));  // the defining frame is untouched
}

TEST(CPClassTest, ScreenFrameFollowsThePixelGrid) {
    PlaneFixture f;
    FakeView v = FakeView::Looking(Pt3D(0, -1, 0));
    f.services.current = &v;
    CPClass p(CP_SUBTYPE_CURRENT);
    // This sets the effective frame straight from the screen; no UpdateDisplayAxes call is needed
    // before the accessors are read.
    p.SetDisplayToScreen();
    ExpectPt(p.GetXAxis(), v.right);
    ExpectPt(p.GetYAxis(), v.up);  // rows grow downward, Y points up
    ExpectPt(p.GetNormal(), v.ViewDirection());
}

// A row gives only the normal and the X axis; Y is derived from them. viewMatches decides whether
// a current view with the turned X axis is installed, and kind is the expected result.
struct KindRow {
    const char* label;
    uint8_t subType;
    Pt3D normal;
    Pt3D xAxis;
    bool aerospace;
    bool viewMatches;
    int kind;
};

TEST(CPClassTest, OrientationKindTable) {
    // Named and world planes are decided by subtype before the frame is looked at. For a current
    // plane both the normal and the X axis must fit a standard orientation; aerospace swaps
    // results 2 and 3. A frame that fits none gives 5 if it matches the view, otherwise 12.
    const KindRow rows[] = {
        {"named plane whatever its frame", CP_SUBTYPE_NAMED, {0, 0, 1}, {1, 0, 0}, false, false, 12},
        {"world plane whatever its frame", CP_SUBTYPE_WORLD, {1, 0, 0}, {0, 1, 0}, false, false, 1},
        {"top", CP_SUBTYPE_CURRENT, {0, 0, 1}, {1, 0, 0}, false, false, 4},
        {"right", CP_SUBTYPE_CURRENT, {1, 0, 0}, {0, 1, 0}, false, false, 3},
        {"front", CP_SUBTYPE_CURRENT, {0, -1, 0}, {1, 0, 0}, false, false, 2},
        {"aerospace: front frame is right", CP_SUBTYPE_CURRENT, {0, -1, 0}, {1, 0, 0}, true, false, 3},
        {"aerospace: right frame is front", CP_SUBTYPE_CURRENT, {1, 0, 0}, {0, 1, 0}, true, false, 2},
        {"top normal, turned X", CP_SUBTYPE_CURRENT, {0, 0, 1}, {0, 1, 0}, false, false, 12},
        {"top normal, turned X, matches view", CP_SUBTYPE_CURRENT, {0, 0, 1}, {0, 1, 0}, false, true, 5},
        {"oblique", CP_SUBTYPE_CURRENT, {0, 0.6, 0.8}, {1, 0, 0}, false, false, 12},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.label);
        PlaneFixture f;
        f.services.aerospace = row.aerospace;
        FakeView v;  // looks down Z with screen right along Y when it must match
        // Right and up give (0,1,0) ^ (-1,0,0) = (0,0,1), the same normal and X axis as the row
        // that expects a match.
        v.right = Pt3D(0, 1, 0);
        v.up = Pt3D(-1, 0, 0);
        if (row.viewMatches)
            f.services.current = &v;
        CPClass p(row.subType);
        // Y is completed as normal ^ X, which keeps each frame right-handed. For the front row,
        // (0,-1,0) ^ (1,0,0) = (0,0,1), so Y points up.
        p.SetAxes(row.xAxis, row.normal ^ row.xAxis, row.normal, Pt3D(0, 0, 0));
        p.UpdateDisplayAxes();
        // A null buffer of size 0 is allowed when only the kind number is wanted.
        EXPECT_EQ(p.GetKindName(nullptr, 0), row.kind);
    }
}

TEST(CPClassTest, KindTitleIsBoundedAndTerminated) {
    PlaneFixture f;
    CPClass p(CP_SUBTYPE_WORLD);
    char buffer[8];
    // The fill makes a write beyond the given size visible. With size 4 the title is cut to three
    // characters and a terminator in bytes 0 to 3, and byte 4 must still hold its 'x'.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(p.GetKindName(buffer, 4), CP_KIND_WORLD);
    EXPECT_STREQ(buffer, "GLO");
    EXPECT_EQ(buffer[4], 'x');
}

TEST(CPClassTest, SavedBlockRoundTripsInBothEncodings) {
    for (signed char mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        PlaneFixture f;
        torvex::test::TempDir dir;
        const std::string path = dir.file("plane.dat");
        CPClass written(CP_SUBTYPE_NAMED);
        Customise(&written);
        written.SetName("Bench");
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(written.Write(out, mode, 9), ENT_READ_OK);
        // The marker follows the plane at once, so a reader that stops early or late gets
        // something else in its place.
        FIO_WriteShort(out, mode, kMarker);
        ASSERT_TRUE(FIO_Close(out, mode));

        FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
        ASSERT_NE(in, nullptr);
        // The reading plane starts with a different subtype, an empty transform and the world
        // frame, so every match below must come from the file.
        CPClass read(CP_SUBTYPE_CURRENT);
        EXPECT_EQ(read.Read(in, mode), ENT_READ_OK);
        EXPECT_EQ(FIO_ReadShort(in, mode), kMarker);
        EXPECT_FALSE(FIO_Failed(in));
        FIO_Close(in, mode);
        ExpectSamePlane(read, written);
        EXPECT_EQ(read.IsSubType(ENT_QUERY_VALUE), CP_SUBTYPE_NAMED);
        EXPECT_STREQ(read.Name(), "Bench");
        // The effective frame is recomputed (no view: the defining frame).
        ExpectPt(read.GetNormal(), Pt3D(1, 0, 0));
    }
}

// Writes a plane whose block holds version 2 with a longer body, then the marker.
void WriteFuturePlane(FILE* out, signed char mode) {
    // The layout is the entity header, then a block whose first value is the version, then the
    // body. The header is one that this version can read; only the block's contents are foreign.
    CPClass plane(CP_SUBTYPE_NAMED);
    // An ASSERT leaves only this helper, not the test that called it, and it requires a function
    // returning void.
    ASSERT_EQ(WriteBinaryHeader(out, mode, &plane, 9), 1);
    // The returned position is handed to FIO_EndBlock, so the two calls must enclose the whole
    // body, version included.
    const long start = FIO_BeginBlock(out, mode);
    FIO_WriteShort(out, mode, 2);
    for (int i = 0; i < 40; ++i)
        FIO_WriteDouble(out, mode, 1000.0 + i);
    FIO_WriteString(out, mode, "a field of a later version");
    FIO_EndBlock(out, mode, start);
    // This lies outside the block. A reader that jumps by the block's length arrives exactly here.
    FIO_WriteShort(out, mode, kMarker);
}

TEST(CPClassTest, BlockOfAnotherVersionIsSkippedByItsLength) {
    for (signed char mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        PlaneFixture f;
        torvex::test::TempDir dir;
        const std::string path = dir.file("future.dat");
        FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
        ASSERT_NE(out, nullptr);
        WriteFuturePlane(out, mode);
        ASSERT_TRUE(FIO_Close(out, mode));

        FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
        ASSERT_NE(in, nullptr);
        CPClass read(CP_SUBTYPE_CURRENT);
        // Declined is not the same as failed: the plane's contents were not taken, but the stream
        // stands behind the block and reading can go on.
        EXPECT_EQ(read.Read(in, mode), ENT_READ_DECLINED);
        EXPECT_EQ(FIO_ReadShort(in, mode), kMarker);  // the next record is where it should be
        EXPECT_FALSE(FIO_Failed(in));
        FIO_Close(in, mode);
        ExpectPt(read.Normal(), Pt3D(0, 0, 1));  // still the world frame
    }
}

TEST(CPClassTest, UnknownVersionWithoutBlockLengthFails) {
    PlaneFixture f;
    torvex::test::TempDir dir;
    const std::string path = dir.file("plain.dat");
    // This mode stores no length around the data, so a reader that does not know the version
    // cannot tell where the data ends.
    const signed char mode = FIO_MODE_BINARY;
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    FIO_WriteShort(out, mode, 7);
    FIO_Close(out, mode);
    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    CPClass read(CP_SUBTYPE_CURRENT);
    // With nothing to skip by, the position of the next record is lost. The result is therefore
    // failure and not the decline seen with a block length.
    EXPECT_EQ(read.ReadData(in, mode), ENT_READ_FAILED);
    FIO_Close(in, mode);
    // A null stream in plain mode holds no plane data to read, and that counts as declined, not as
    // an error.
    EXPECT_EQ(read.ReadData(nullptr, FIO_MODE_PLAIN), ENT_READ_DECLINED);
}

TEST(CPClassTest, DamagedBlockFailsAndLeavesThePlane) {
    PlaneFixture f;
    torvex::test::TempDir dir;
    const std::string path = dir.file("cut.dat");
    const signed char mode = FIO_MODE_BINARY_DOC;
    CPClass written(CP_SUBTYPE_NAMED);
    Customise(&written);
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
    ASSERT_NE(out, nullptr);
    written.Write(out, mode, 9);
    FIO_Close(out, mode);
    std::string bytes = torvex::test::ReadFileBytes(path);
    // The cut takes the last 60 bytes, so the record begins normally and ends too early. The file
    // has to be longer than that for the subtraction to hold.
    torvex::test::WriteFileBytes(path, bytes.substr(0, bytes.size() - 60));

    FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
    ASSERT_NE(in, nullptr);
    CPClass read(CP_SUBTYPE_CURRENT);
    EXPECT_EQ(read.Read(in, mode), ENT_READ_FAILED);
    FIO_Close(in, mode);
    // The written normal was (1,0,0). The world normal still being there shows that a failed read
    // does not leave a half-read frame behind.
    ExpectPt(read.Normal(), Pt3D(0, 0, 1));
}

TEST(CPDocumentRecordTest, ActivePlaneRoundTripsThroughTheDocumentRecord) {
    for (signed char mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The directory is created outside the inner scope, so the file outlives the fixture that
        // wrote it.
        torvex::test::TempDir dir;
        const std::string path = dir.file("doc.dat");
        int32_t writtenId = 0;
        {
            // The writing fixture ends with this scope. The reading side then starts with an
            // active plane of its own, and only the id is carried over for comparison.
            PlaneFixture f;
            Customise(&f.active);
            f.active.SetSubType(CP_SUBTYPE_NAMED);
            writtenId = f.active.GetId();
            FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(cp_WriteActivePlane(out, mode, 9), 1);
            FIO_WriteShort(out, mode, kMarker);
            ASSERT_TRUE(FIO_Close(out, mode));
        }
        PlaneFixture f;
        // The written plane had showAxes 1. Starting from 0 here makes it visible if the file's
        // value were taken over.
        f.active.SetShowAxes(0);
        FILE* in = FIO_Open(mode, FIO_OP_READ, path.c_str());
        ASSERT_NE(in, nullptr);
        // Reading only sets the plane aside, and the active plane is not yet changed.
        // cp_ApplyReadPlane later copies it over and clears it, which is why cp_HasReadPlane turns
        // from true to false.
        EXPECT_EQ(cp_ReadPlane(in, mode), 1);
        EXPECT_EQ(FIO_ReadShort(in, mode), kMarker);
        FIO_Close(in, mode);
        EXPECT_TRUE(cp_HasReadPlane());
        cp_ApplyReadPlane();
        EXPECT_FALSE(cp_HasReadPlane());
        ExpectPt(f.active.Origin(), Pt3D(1.5, -2.25, 3.125));
        ExpectPt(f.active.GetNormal(), Pt3D(1, 0, 0));
        EXPECT_EQ(f.active.GetId(), writtenId);
        EXPECT_EQ(f.active.IsSubType(ENT_QUERY_VALUE), CP_SUBTYPE_NAMED);
        EXPECT_EQ(f.active.GetFlag(), 0);  // the window keeps its own showAxes
        EXPECT_EQ(f.services.refreshes, 1);
    }
}

// Without an active plane the world plane stands in. Writing it must not move
// the entity id counter, so saving the same model twice gives the same bytes;
// it carries the stored world plane's id when the model has one.
TEST(CPDocumentRecordTest, StandInPlaneIsTheSameOnEverySave) {
    for (signed char mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        torvex::test::TempDir dir;
        PlaneFixture f;
        ActivePlane = nullptr;
        // The checks inside are EXPECTs because the lambda returns a value, which an ASSERT does
        // not allow.
        auto save = [&](const char* name) {
            const std::string path = dir.file(name);
            FILE* out = FIO_Open(mode, FIO_OP_WRITE, path.c_str());
            EXPECT_NE(out, nullptr);
            EXPECT_EQ(cp_WriteActivePlane(out, mode, 9), 1);
            EXPECT_TRUE(FIO_Close(out, mode));
            return torvex::test::ReadFileBytes(path);
        };
        const int32_t next = ent_GetNextEntityId();
        const std::string first = save("a.dat");
        EXPECT_EQ(ent_GetNextEntityId(), next);
        EXPECT_EQ(save("b.dat"), first);

        CPClass* world = cp_GetGlobalPlane(true);
        ASSERT_NE(world, nullptr);
        const std::string withWorld = save("c.dat");
        EXPECT_EQ(save("d.dat"), withWorld);
        FILE* in = FIO_Open(mode, FIO_OP_READ, dir.file("c.dat").c_str());
        ASSERT_NE(in, nullptr);
        ASSERT_EQ(cp_ReadPlane(in, mode), 1);
        FIO_Close(in, mode);
        // Applying writes into the active plane, so the global has to point at one again before
        // the call.
        ActivePlane = &f.active;
        cp_ApplyReadPlane();
        EXPECT_EQ(f.active.GetId(), world->GetId());
        EXPECT_EQ(f.active.IsSubType(ENT_QUERY_VALUE), CP_SUBTYPE_WORLD);
    }
}

TEST(CPDocumentRecordTest, FailuresPropagate) {
    const signed char mode = FIO_MODE_BINARY_DOC;
    torvex::test::TempDir dir;
    PlaneFixture f;

    // Another record where the plane should be: status message, failure.
    const std::string wrong = dir.file("wrong.dat");
    FILE* out = FIO_Open(mode, FIO_OP_WRITE, wrong.c_str());
    // The plane's record opens with its entity type as a short, so another number there is
    // recognised before any plane data is read.
    FIO_WriteShort(out, mode, 23);
    FIO_Close(out, mode);
    FILE* in = FIO_Open(mode, FIO_OP_READ, wrong.c_str());
    EXPECT_EQ(cp_ReadPlane(in, mode), 0);
    FIO_Close(in, mode);
    EXPECT_EQ(f.services.status.size(), 1u);
    EXPECT_FALSE(cp_HasReadPlane());

    // A plane record cut short: failure, no read plane.
    const std::string cut = dir.file("cut.dat");
    out = FIO_Open(mode, FIO_OP_WRITE, cut.c_str());
    cp_WriteActivePlane(out, mode, 9);
    FIO_Close(out, mode);
    std::string bytes = torvex::test::ReadFileBytes(cut);
    // The type and the start of the plane remain, so this failure arises inside the plane's data
    // and not at the type check.
    torvex::test::WriteFileBytes(cut, bytes.substr(0, bytes.size() - 40));
    in = FIO_Open(mode, FIO_OP_READ, cut.c_str());
    EXPECT_EQ(cp_ReadPlane(in, mode), 0);
    FIO_Close(in, mode);
    EXPECT_FALSE(cp_HasReadPlane());

    // A plane of a later version: read on past it; the window keeps its plane.
    const std::string future = dir.file("future.dat");
    out = FIO_Open(mode, FIO_OP_WRITE, future.c_str());
    // The document record is the type short followed by the plane as the entity writes it, so the
    // helper's output only needs this value in front.
    FIO_WriteShort(out, mode, ENT_CP);
    WriteFuturePlane(out, mode);
    FIO_Close(out, mode);
    in = FIO_Open(mode, FIO_OP_READ, future.c_str());
    // The result is 1 although no plane was taken: the stream is in order behind the block, and
    // the rest of the document can still be read.
    EXPECT_EQ(cp_ReadPlane(in, mode), 1);
    EXPECT_EQ(FIO_ReadShort(in, mode), kMarker);
    FIO_Close(in, mode);
    EXPECT_FALSE(cp_HasReadPlane());

    // The null stream has a result of its own, different from both 0 for failure and 1 for
    // success.
    EXPECT_EQ(cp_ReadPlane(nullptr, FIO_MODE_PLAIN), 100);
}

TEST(CPClassTest, UndoRecordsByActionType) {
    PlaneFixture f;
    CPClass p(CP_SUBTYPE_NAMED);
    auto& actions = f.services.recorder.actions;
    // Nothing is recorded outside a command.
    EXPECT_EQ(p.Undo(UNDO_PTS, 0), 0);
    f.services.recorder.open = true;
    // An answer of 1 goes with exactly one recorded action, 0 with none. UNDO_MISC_DATA is
    // recorded as UNDO_PTS, so the recorded type can differ from the requested one.
    const struct Row {
        int type;
        int16_t answer;
        int recordedAs;  // 0: nothing recorded
    } rows[] = {{UNDO_PTS, 1, UNDO_PTS},     {UNDO_MISC_DATA, 1, UNDO_PTS},
                {UNDO_FLAGS, 1, UNDO_FLAGS}, {UNDO_REMOVE, 1, UNDO_REMOVE},
                {UNDO_FLAG, 1, UNDO_FLAG},   {UNDO_XFORM, 0, 0},
                {UNDO_LINKS, 0, 0},          {UNDO_ACURVE_COPY, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // Clearing before each call lets every row count its own actions only.
        actions.clear();
        EXPECT_EQ(p.Undo(row.type, 7), row.answer);
        if (row.recordedAs == 0) {
            EXPECT_TRUE(actions.empty());
        } else {
            ASSERT_EQ(actions.size(), 1u);
            EXPECT_EQ(actions[0].type, row.recordedAs);
            EXPECT_EQ(actions[0].entity, &p);
            // For these two types the caller's second argument has to reach the recorder
            // unchanged. The other rows make no statement about it.
            if (row.type == UNDO_REMOVE || row.type == UNDO_FLAG) {
                EXPECT_EQ(actions[0].datum, 7);
            }
        }
    }

    actions.clear();
    // The capture starts after the table, so the two lines counted below come from the two calls
    // that follow.
    torvex::test::ErrorCapture errors;
    // Both limits are exclusive, so 0 and 16 are rejected although the recorder is open. Each call
    // answers 0, records nothing and logs one line with the violated condition.
    EXPECT_EQ(p.Undo(0, 0), 0);
    EXPECT_EQ(p.Undo(16, 0), 0);
    EXPECT_TRUE(actions.empty());
    ASSERT_EQ(errors.lines().size(), 2u);
    EXPECT_NE(errors.lines()[0].find("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"),
              std::string::npos);
}
