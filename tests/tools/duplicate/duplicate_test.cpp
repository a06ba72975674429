// The duplicate tools' helpers and patterns on real lines, a fake solid and
// the real history: the vector helpers as a table, the reference planes and
// their restore, linear arrays (defaults, rows by the row vector's length and
// side, columns along the normal, linked instances, counts below one, the
// question before a very large run and the long-move question asked once),
// polar patterns (steps, orientation kept, rings, grids, coinciding
// positions, a failure part-way that leaves the user's command alone), and
// the cylindrical and spherical tools with scripted dialog answers.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/cad_entities/entity/prefs_port.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/duplicate/dup_dialogs.h"
#include "modeling/tools/duplicate/dup_linear.h"
#include "modeling/tools/duplicate/dup_polar.h"
#include "modeling/tools/duplicate/dup_refplane.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "tests/tools/duplicate/duplicate_fixture.h"

namespace torvex::test {
namespace {

// Runs the duplicate functions on a small in-memory model and judges them by where line starts
// land, how many lines are shown or hidden, and which names stand on the undo list. The usual path
// is to place and select a target, fill a pattern's values, run it, look at the model, and take
// the run back with one undo. The first tests call the pattern functions directly; those on the
// tool fixture go through whole tools, with a scripted object answering the dialogs. Selection,
// active plane, history and leave flag are shared state, so steps within a test reset what the
// next one reads.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

class Duplicate : public DuplicateFixture {};

TEST_F(Duplicate, VectorHelpersAsATable) {
    struct Offset {
        const char* what;
        Pt3D a, b;
        double t;
        Pt3D want;
    };
    // The work plane turned 90 degrees about Z: its X axis is world Y.
    plane_.SetAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0});
    plane_.UpdateDisplayAxes();
    // The last number is a distance, not a fraction of the segment: from (0,0,0) towards (10,0,0)
    // a 2 gives (2,0,0), not (20,0,0). Points too close to give a direction fall back to the
    // plane's X axis, here (0,1,0), less the gap b - a. With a gap of 0.00005 along X and a
    // distance of 1 that is (-0.00005, 1, 0).
    for (const Offset& c :
         {Offset{"along the segment", {0, 0, 0}, {10, 0, 0}, 2, {2, 0, 0}},
          Offset{"backwards", {0, 0, 0}, {0, 5, 0}, -1, {0, -1, 0}},
          Offset{"coincident points: the plane's X axis", {3, 3, 0}, {3, 3, 0}, 2, {0, 2, 0}},
          Offset{"nearly coincident", {0, 0, 0}, {0.00005, 0, 0}, 1, {-0.00005, 1, 0}}}) {
        SCOPED_TRACE(c.what);
        Pt3D offset;
        ASSERT_TRUE(xform_OffsetAlong(&offset, c.a, c.b, c.t));
        ExpectNearPt(offset, c.want);
        Matrix3D m;
        // Starting from a translation of (1,1,1) shows that the offset is added to what the matrix
        // already holds. For the first row the translation, kept in matrix row 3, must end as
        // (3,1,1); a replaced matrix would show (2,0,0).
        m.Translate(1, 1, 1);
        xform_AppendOffsetAlong(&m, c.a, c.b, c.t);
        ExpectNearPt(Pt3D(m.m[3][0], m.m[3][1], m.m[3][2]), c.want + Pt3D(1, 1, 1));
    }
    struct Three {
        Pt3D p0, p1, p2;
        bool collinear;
    };
    // Two equal points count as collinear whatever the third is, since they give no direction. The
    // last row bounds the tolerance from the other side: a third point 0.001 off the line at
    // distance 2 must still span a plane.
    for (const Three& c :
         {Three{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, true}, Three{{0, 0, 0}, {1, 1, 1}, {-3, -3, -3}, true},
          Three{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, false}, Three{{1, 2, 3}, {1, 2, 3}, {5, 5, 5}, true},
          Three{{0, 0, 0}, {1, 0, 0}, {2, 0.001, 0}, false}}) {
        EXPECT_EQ(xform_Collinear(c.p0, c.p1, c.p2), c.collinear);
        // Cleared for each row, so the count below is this row's alone: one message for collinear
        // points, none otherwise.
        user.boxes.clear();
        // A starting value that no row expects, so a call that reports success without writing the
        // normal fails the comparison.
        Pt3D n(9, 9, 9);
        EXPECT_EQ(xform_PlaneNormal3Points(c.p0, c.p1, c.p2, &n), !c.collinear);
        EXPECT_EQ(user.boxes.size(), c.collinear ? 1u : 0u);
        if (!c.collinear)
            ExpectNearPt(n, (c.p1 - c.p0) ^ (c.p2 - c.p0));
    }
    // The order of the points sets the sign: X then Y gives +Z, and swapping the last two would
    // give -Z. The wanted normals in the table are plain cross products, not scaled to length 1.
    ExpectNearPt(
        [] {
            Pt3D n;
            xform_PlaneNormal3Points({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &n);
            return n;
        }(),
        {0, 0, 1});
    // Together the two checks put the tolerance between 0.00009 and 0.0002.
    EXPECT_TRUE(xform_NearlyEqual(1.0, 1.00009));
    EXPECT_FALSE(xform_NearlyEqual(1.0, 1.0002));
}

TEST_F(Duplicate, ReferencePlanesAreMadeActiveAndTheUsersPlaneComesBack) {
    // Both turned and moved off the origin, so a restore that forgot either the axes or the origin
    // would show.
    plane_.SetAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {4, 5, 6});
    plane_.UpdateDisplayAxes();
    struct Case {
        int16_t mode;
        Pt3D normal;
    };
    // The XZ plane's normal is +Y, the opposite sign of X cross Z. Code that takes a side from the
    // normal depends on this.
    for (const Case& c : {Case{DUP_FRAME_WORLD_XY, {0, 0, 1}}, Case{DUP_FRAME_WORLD_XZ, {0, 1, 0}},
                          Case{DUP_FRAME_WORLD_YZ, {1, 0, 0}}}) {
        DupReferencePlane frame = xform_SetReferencePlane(c.mode);
        ASSERT_TRUE(frame.saved);
        ExpectNearPt(ActivePlane->GetNormal(), c.normal);
        ExpectNearPt(ActivePlane->GetOrigin(), {0, 0, 0});
        // Restoring also clears the saved flag, so the frame no longer claims to hold a plane.
        xform_RestoreReferencePlane(&frame);
        EXPECT_FALSE(frame.saved);
        ExpectNearPt(ActivePlane->GetXAxis(), {0, 1, 0});
        ExpectNearPt(ActivePlane->GetOrigin(), {4, 5, 6});
    }
    // Mode 0 keeps the plane and keeps no copy; mode 1 without a selection
    // drops its copy and keeps the plane.
    EXPECT_FALSE(xform_SetReferencePlane(DUP_FRAME_WORK_PLANE).saved);
    EXPECT_FALSE(xform_SetReferencePlane(DUP_FRAME_FACES).saved);
    ExpectNearPt(ActivePlane->GetXAxis(), {0, 1, 0});
    // Leaving the two-point input changes nothing.
    gLeaveTool = 1;
    DupReferencePlane left = xform_SetReferencePlane(DUP_FRAME_TWO_POINTS);
    // The flag is global and must be cleared at once, or it would still be set for whatever reads
    // it next.
    gLeaveTool = 0;
    EXPECT_FALSE(left.hasAxisPoints);
    ExpectNearPt(ActivePlane->GetXAxis(), {0, 1, 0});
    // A frame whose input was left can still be passed to the restore; the user's origin must be
    // in place afterwards.
    xform_RestoreReferencePlane(&left);
    ExpectNearPt(ActivePlane->GetOrigin(), {4, 5, 6});
}

TEST_F(Duplicate, LinearDefaultsMakeFourteenCopiesAsOneCommandThatUndoTakesBackWhole) {
    Target({0, 0, 0}, {1, 0, 0});
    LinearArray array;  // 5 x 3, (2, 0, 0) and (0, 2, 0)
    ASSERT_EQ(xform_LinearArray(array), 1);
    EXPECT_EQ(Lines().size(), 15u);
    // Every grid position is checked, the original's own at i = j = 0 included: 5 x 3 = 15
    // positions, of which 14 are copies. A count of exactly 1 also catches two lines on one spot.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(StartingAt({2.0 * j, 2.0 * i, 0}), 1) << i << ", " << j;
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(DUP_TEXT_LINEAR_UNDO)}));
    EXPECT_EQ(gSelect->CountSelected(true), 14) << "the copies are the selection";
    undo_Undo(0);
    EXPECT_EQ(Lines().size(), 1u);
}

// The column vector fixes the direction of the columns. The row vector gives only how far apart
// the rows are and on which side they lie; the rows themselves run at right angles to the columns.
TEST_F(Duplicate, LinearRowsTakeTheRowVectorsLengthAndSideOnly) {
    struct Case {
        const char* what;
        Pt3D col, row;
        Pt3D secondRow;  // where the original's start lands in row 1, position 0
        Pt3D secondColumn;
    };
    // Length of the slanted row vector (5,-3,0): the root of 25 + 9, about 5.83. With columns
    // along X its rows go straight down to (0,-5.83,0), not to (5,-3,0).
    const double d = std::sqrt(34.0);
    for (const Case& c : {Case{"straight rows", {2, 0, 0}, {0, -3, 0}, {0, -3, 0}, {2, 0, 0}},
                          Case{"a slanted row vector", {2, 0, 0}, {5, -3, 0}, {0, -d, 0}, {2, 0, 0}},
                          Case{"columns along the normal", {0, 0, 2}, {0, -3, 0}, {0, -3, 0}, {0, 0, 2}}}) {
        SCOPED_TRACE(c.what);
        history.Clear();
        gSelect->DeselectAll(false);
        // Taken before the target is added, so the check after the undo asks for exactly one line
        // more.
        const size_t before = Lines().size();
        LineClass* line = Target({0, 0, 0}, {0.5, 0, 0});
        LinearArray array;
        array.cols = 2;
        array.rows = 3;
        array.colDelta = c.col;
        array.rowDelta = c.row;
        ASSERT_EQ(xform_LinearArray(array), 1);
        EXPECT_EQ(StartingAt(c.secondRow), 1);
        // Row 2 lies at twice the offset of row 1, for example (0,-6,0) in the first case, so the
        // spacing does not build up wrongly from row to row.
        EXPECT_EQ(StartingAt(c.secondRow * 2.0), 1);
        EXPECT_EQ(StartingAt(c.secondColumn), 1);
        undo_Undo(0);
        ASSERT_EQ(Lines().size(), before + 1);
        // The survivor must be the very object that was the target, not a copy lying in the same
        // place.
        EXPECT_EQ(Lines().back(), line);
        // The next case's target takes the place.
        line->Flags().deleteState = ENT_DELETED;
    }
}

TEST_F(Duplicate, ALinearArrayLiesInTheChosenFrame) {
    Target({0, 0, 0}, {0, 0.5, 0});
    // The frame has to be active while the array runs, because the rows' direction is found within
    // it: with columns along Y in the YZ plane the rows go along Z. It is put back before the
    // positions are checked.
    DupReferencePlane frame = xform_SetReferencePlane(DUP_FRAME_WORLD_YZ);
    LinearArray array;
    array.cols = 2;
    array.rows = 2;
    array.colDelta = {0, 2, 0};
    array.rowDelta = {0, 0, 3};
    ASSERT_EQ(xform_LinearArray(array), 1);
    xform_RestoreReferencePlane(&frame);
    for (const Pt3D& p : {Pt3D(0, 2, 0), Pt3D(0, 0, 3), Pt3D(0, 2, 3)})
        EXPECT_EQ(StartingAt(p), 1) << p.y << ", " << p.z;
    ExpectNearPt(ActivePlane->GetNormal(), {0, 0, 1});
}

TEST_F(Duplicate, LinearCopiesOfASolidCanBeLinkedInstances) {
    FakeBodySolid* block = ModelBlock({0, 0, 0}, 1, 1, 1);
    gSelect->Select(block, false, 1, true);
    xform_CollectTargets();
    LinearArray array;
    array.cols = 3;
    array.rows = 1;
    array.instances = 1;
    ASSERT_EQ(xform_LinearArray(array), 1);
    int instances = 0;
    for (EntListElement* e = EntListClass::GetHead(&model_); e != nullptr; e = e->Next()) {
        EntData* entity = e->GetEntity();
        // The source block is itself a solid in the model, so it is skipped; the other solids must
        // be the copies.
        if (entity == block || entity->Type() != ENT_SOLID)
            continue;
        ASSERT_TRUE(inst_IsInstance(entity));
        EntData* source = nullptr;
        Matrix3D m;
        ASSERT_NE(Instance_GetTransform(entity, &m, &source), 0);
        // Each instance refers straight to the original block, not to the copy made before it.
        EXPECT_EQ(source, block);
        ++instances;
    }
    // Three positions less the original. The count also keeps the loop from passing without having
    // checked a single solid.
    EXPECT_EQ(instances, 2);
}

TEST_F(Duplicate, CountsBelowOneReadAsOneAndAVeryLargeRunAsksFirst) {
    Target({0, 0, 0}, {1, 0, 0});
    LinearArray none;
    none.cols = 0;
    none.rows = 2;
    ASSERT_EQ(xform_LinearArray(none), 1);
    EXPECT_EQ(Lines().size(), 2u) << "0 positions read as 1: one row above the original";
    undo_Undo(0);
    history.Clear();
    gSelect->Select(Lines()[0], true, 1, true);
    xform_CollectTargets();
    // 1000 x 101 positions: more than 100,000 copies; the recorder answers No.
    LinearArray huge;
    huge.cols = 1000;
    // 1000 x 101 is 101,000 positions; less the original that is 100,999 copies, the number the
    // question must show.
    huge.rows = 101;
    user.boxes.clear();
    EXPECT_EQ(xform_LinearArray(huge), 0);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_NE(user.boxes[0].find("100999"), std::string::npos) << user.boxes[0];
    // After a No there is neither a copy nor an empty command on the history.
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(history.CountUndo(), 0);
}

// The Copying preferences that ask before any move, and an answer hook.
class AskingPrefs : public PrefsPort {
  public:
    bool ConfirmMove() const override { return true; }
    uint32_t MovePercent() const override { return 100; }
    double MinLength() const override { return 0.0; }
};
// Globals, because the answer hook is a plain function and has no object in which to keep its
// count or its reply.
int g_asked = 0;
int16_t g_answer = 0;
int16_t Answer(const char*, const char*, uint16_t) {
    ++g_asked;
    return g_answer;
}

TEST_F(Duplicate, TheLongMoveQuestionComesOncePerRunAndNoMakesNothing) {
    AskingPrefs prefs;
    prefs_SetPort(&prefs);
    msgbox_SetAnswerHook(&Answer);
    Target({0, 0, 0}, {1, 0, 0});
    // No comes first on purpose: it leaves the single target, so the Yes round can expect 15 lines
    // from the same start.
    for (int16_t answer : {0, 1}) {
        SCOPED_TRACE(answer);
        g_asked = 0;
        g_answer = answer;
        LinearArray array;
        array.colDelta = {5, 0, 0};
        array.rowDelta = {0, 5, 0};
        EXPECT_EQ(xform_LinearArray(array), answer);
        EXPECT_EQ(g_asked, 1);
        EXPECT_EQ(Lines().size(), answer != 0 ? 15u : 1u);
        g_asked = 0;
        PolarPattern polar;
        // The centre lies 20 units from the reference, so a 90 degree step moves a copy about 28
        // units.
        polar.centre = {-20, 0, 0};
        polar.reference = {0, 0, 0};
        polar.numCopies = 4;
        polar.angleStep = 90;
        // Counted after the linear run, which leaves 15 lines in the Yes round. The polar run must
        // then add only 3, which shows that it still works on the one collected target and not on
        // the 14 new copies.
        const size_t before = Lines().size();
        xform_PolarDuplicate(polar);
        EXPECT_EQ(g_asked, 1);
        EXPECT_EQ(Lines().size(), before + (answer != 0 ? 3u : 0u)) << "three copies of the one target";
    }
    // Both settings outlive the test, and the port points at a local object, so they must be reset
    // before the function returns.
    msgbox_SetAnswerHook(nullptr);
    prefs_SetPort(nullptr);
}

// The angle of a point about the origin in the XY plane, 0..360.
double AngleOf(const Pt3D& p) {
    const double a = std::atan2(p.y, p.x) / kDeg;
    // The arctangent gives -180 to 180, so (0,-1) turns from -90 into 270. The small margin keeps
    // rounding noise just below 0 from becoming almost 360.
    return a < -1e-9 ? a + 360.0 : a;
}

TEST_F(Duplicate, PolarStepsRotateCopiesOrKeepTheirOrientation) {
    struct Case {
        const char* what;
        double step;
        bool rotate;
    };
    // A full turn is shared among all 10 positions, 36 degrees each, because a last one at 360
    // would fall on the first. Part of a turn has a position at both ends, so 180 degrees are
    // shared among 9 gaps of 20.
    for (const Case& c :
         {Case{"ten over 360", dup_AngleStep(360, true, 10), true},
          Case{"ten over 180", dup_AngleStep(180, true, 10), true}, Case{"orientation kept", 36, false}}) {
        SCOPED_TRACE(c.what);
        history.Clear();
        gSelect->DeselectAll(false);
        LineClass* original = Target({10, 0, 0}, {11, 0, 0});
        PolarPattern p;
        p.numCopies = 10;
        p.angleStep = c.step;
        p.rotateDups = c.rotate;
        p.centre = {0, 0, 0};
        p.reference = {10, 0, 0};
        ASSERT_EQ(xform_PolarDuplicate(p), 1);
        const std::vector<LineClass*> lines = Lines();
        ASSERT_EQ(lines.size(), 10u);
        for (int k = 1; k < 10; ++k) {
            const Pt3D at(10 * std::cos(k * c.step * kDeg), 10 * std::sin(k * c.step * kDeg), 0);
            EXPECT_EQ(StartingAt(at), 1) << k;
        }
        for (LineClass* line : lines) {
            // The target points straight out from the centre, so a rotated copy's direction must
            // have the same angle as its start. The difference is folded into -180 to 180, so that
            // 359.9999999 and 0 count as equal. With the orientation kept, the direction stays
            // (1,0,0).
            Pt3D dir = line->RefPts(1) - line->RefPts(0);
            if (c.rotate)
                EXPECT_NEAR(std::remainder(AngleOf(dir) - AngleOf(line->RefPts(0)), 360.0), 0.0, 1e-7);
            else
                ExpectNearPt(dir, {1, 0, 0});
        }
        EXPECT_EQ(Names(), (std::vector<std::string>{Text(DUP_TEXT_POLAR_UNDO)}));
        undo_Undo(0);
        ASSERT_EQ(Lines().size(), 1u);
        // Marked deleted so that the next case counts its ten lines from an empty model.
        original->Flags().deleteState = ENT_DELETED;
    }
    EXPECT_NEAR(dup_AngleStep(180, true, 10), 20.0, 1e-12);
    // An angle given as a step comes back unchanged whatever the count. The matching total spans
    // the 9 gaps between 10 positions: 9 x 36 = 324.
    EXPECT_NEAR(dup_AngleStep(36, false, 10), 36.0, 1e-12);
    EXPECT_NEAR(dup_TotalAngle(36, false, 10), 324.0, 1e-12);
}

TEST_F(Duplicate, PolarRingsGridsAndCoincidingPositions) {
    Target({10, 0, 0}, {10, 1, 0});
    PolarPattern rings;
    rings.numCopies = 4;
    rings.angleStep = 90;
    // The reference is 10 from the centre and the spacing 5, so ring 1 has a radius of 15.
    rings.reference = {10, 0, 0};
    rings.numRings = 2;
    rings.spacing = 5;
    ASSERT_EQ(xform_PolarDuplicate(rings), 1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(StartingAt({15 * std::cos(k * 90 * kDeg), 15 * std::sin(k * 90 * kDeg), 0}), 1) << k;
    EXPECT_EQ(Lines().size(), 8u) << "3 on ring 0, 4 on ring 1, the original";
    EXPECT_EQ(Lines(false).size(), 12u) << "each ring-1 copy has its hidden twin";
    undo_Undo(0);
    EXPECT_EQ(Lines(false).size(), 1u);

    // Ring 0 is the single centre position and a full ring n has 6n. Over half a turn ring 1 has
    // three steps of 60 degrees and also a position at the closing end, which makes 4.
    EXPECT_EQ(xform_GridRingCount(360, 0, nullptr), 1u);
    EXPECT_EQ(xform_GridRingCount(360, 1, nullptr), 6u);
    EXPECT_EQ(xform_GridRingCount(360, 2, nullptr), 12u);
    double step = 0;
    EXPECT_EQ(xform_GridRingCount(180, 1, &step), 4u);
    EXPECT_NEAR(step, 60.0, 1e-12);

    // A grid of three rings: 1 + 6 + 12 positions, the targets hidden.
    gSelect->Select(Lines()[0], true, 1, true);
    xform_CollectTargets();
    PolarPattern grid;
    grid.centre = {0, 0, 0};
    // In a grid the reference point is carried to each position. The target starts on it, so one
    // copy starts at the centre itself, and with a spacing of 2 ring 2 starts one at (4,0,0).
    grid.reference = {10, 0, 0};
    grid.totalAngle = 360;
    grid.numRings = 3;
    grid.spacing = 2;
    grid.doGrid = true;
    ASSERT_EQ(xform_PolarDuplicate(grid), 1);
    // The 19 counts shown lines: a target left visible would make it 20.
    EXPECT_EQ(Lines().size(), 19u);
    EXPECT_EQ(StartingAt({0, 0, 0}), 1);
    EXPECT_EQ(StartingAt({4, 0, 0}), 1);
    undo_Undo(0);
    EXPECT_EQ(Lines().size(), 1u) << "undo shows the target again";

    // Kept orientation with the reference on the centre: every position of
    // ring 0 lands on the original, so only ring 1 makes copies.
    gSelect->Select(Lines()[0], true, 1, true);
    xform_CollectTargets();
    PolarPattern still;
    still.numCopies = 6;
    still.angleStep = 60;
    still.rotateDups = false;
    still.centre = {10, 0, 0};
    still.reference = {10, 0, 0};
    still.numRings = 2;
    still.spacing = 3;
    ASSERT_EQ(xform_PolarDuplicate(still), 1);
    // The original stays as the only line on the centre and ring 1 adds six, so 7 in all. Without
    // the check for coinciding positions ring 0 would stack five more on the original.
    EXPECT_EQ(Lines().size(), 7u);
    EXPECT_EQ(StartingAt({10, 0, 0}), 1);
}

TEST_F(Duplicate, AFailurePartWayLeavesNothingAndNeverTheUsersCommand) {
    // A command of the user's goes on the history first, so a failed run that undoes one step too
    // many would be noticed.
    UserCommand();
    const Pt3D pts[2] = {{10, 0, 0}, {11, 0, 0}};
    auto* line = new InterruptingLine(pts, 2);
    model_.Append(line);
    line->Update();
    gSelect->Select(line, false, 1, true);
    xform_CollectTargets();
    // Nine copies are needed, so with this limit the run breaks off after some have been made, and
    // those have to be taken out again.
    line->cloneLimit = 3;
    PolarPattern p;
    p.numCopies = 10;
    p.angleStep = 36;
    p.reference = {10, 0, 0};
    EXPECT_EQ(xform_PolarDuplicate(p), 0);
    EXPECT_EQ(line->clones, 4) << "the run stops at the first failed step";
    EXPECT_EQ(Lines().size(), 2u) << "the target and the user's line";
    EXPECT_EQ(Names(), (std::vector<std::string>{"User's line"}));
    // The same for the two-step cylinder.
    line->clones = 0;
    CylindricalPattern c;
    c.numCopies = 4;
    c.angleStep = 90;
    c.numRings = 3;
    c.spacing = 10;
    EXPECT_EQ(xform_CylindricalDuplicate(c), 0);
    // Hidden lines are counted too, because the two-step copy makes hidden twins that a cleanup
    // looking only at shown lines would miss.
    EXPECT_EQ(Lines(false).size(), 2u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"User's line"}));
}

// Dialog answers as the user would give them.
class ScriptedDialogs : public DuplicateDialogs {
  public:
    bool RunCylindrical(CylindricalDupValues* values, bool, bool) override {
        // The call is counted and the tool's proposed values are replaced whole, even when the
        // answer is Cancel. A tool that used the values after a Cancel would therefore make copies
        // and fail.
        ++runs;
        *values = cylindrical;
        return ok;
    }
    bool RunSpherical(SphericalDupValues* values, bool) override {
        ++runs;
        *values = spherical;
        return ok;
    }
    CylindricalDupValues cylindrical;
    SphericalDupValues spherical;
    bool ok = true;
    int runs = 0;
};

class DuplicateTools : public DuplicateFixture {
  protected:
    // The base fixture is set up first and torn down last. In between, the tools hold the address
    // of this object's dialogs, so it has to be withdrawn before the object goes away.
    void SetUp() override {
        DuplicateFixture::SetUp();
        xform_SetDuplicateDialogs(&dialogs);
        cylinDuplicateType = 0;
    }
    void TearDown() override {
        xform_SetDuplicateDialogs(nullptr);
        cylinDuplicateType = 0;
        gLeaveTool = 0;
        DuplicateFixture::TearDown();
    }
    ScriptedDialogs dialogs;
};

TEST_F(DuplicateTools, CylindricalRingsStackAlongTheAxis) {
    Target({10, 0, 0}, {11, 0, 0});
    dialogs.cylindrical.numCopies = 4;
    dialogs.cylindrical.angle = 360;
    dialogs.cylindrical.numRings = 3;
    dialogs.cylindrical.spacing = 10;
    // No target collection is called here, unlike before the direct pattern calls: for a tool run
    // the tests only set the selection.
    xform_CylindricalDuplicateTool();
    // Cleared after each tool run, so that nothing the run left in the flag can reach the next
    // tool.
    gLeaveTool = 0;
    // 4 positions on 3 rings are 12, the original among them. Hidden lines included, it is 11
    // copies, 11 twins and the original: 23.
    EXPECT_EQ(Lines().size(), 12u) << "11 visible copies and the original";
    EXPECT_EQ(Lines(false).size(), 23u) << "each visible copy has a hidden twin";
    for (int ring = 0; ring < 3; ++ring)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(StartingAt({10 * std::cos(k * 90 * kDeg), 10 * std::sin(k * 90 * kDeg), 10.0 * ring}),
                      1)
                << ring << ", " << k;
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(DUP_TEXT_CYLINDRICAL_UNDO)}));
    undo_Undo(0);
    EXPECT_EQ(Lines(false).size(), 1u);

    // Staggered: ring 1 turned by half a step.
    gSelect->Select(Lines()[0], true, 1, true);
    dialogs.cylindrical.numRings = 2;
    dialogs.cylindrical.doGrid = true;
    xform_CylindricalDuplicateTool();
    gLeaveTool = 0;
    EXPECT_EQ(StartingAt({10 * std::cos(45 * kDeg), 10 * std::sin(45 * kDeg), 10}), 1);
    // The unturned place on ring 1 must be empty. Otherwise a tool that laid both the plain and
    // the staggered ring would pass.
    EXPECT_EQ(StartingAt({10, 0, 10}), 0);
    undo_Undo(0);

    // Type 2 turns about world X, and the user's plane comes back.
    plane_.SetAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 2, 3});
    plane_.UpdateDisplayAxes();
    gSelect->DeselectAll(false);
    Lines()[0]->Flags().deleteState = ENT_DELETED;
    Target({10, 0, 0}, {10, 1, 0});
    cylinDuplicateType = 2;
    dialogs.cylindrical.numRings = 1;
    dialogs.cylindrical.doGrid = false;
    xform_CylindricalDuplicateTool();
    gLeaveTool = 0;
    EXPECT_EQ(StartingAt({10, 0, 0}), 4) << "the start lies on the axis";
    // All four lines share the start on the axis, so only their far ends tell the turns apart: 0,
    // 90, 180 and 270 degrees about X take (10,1,0) through these four points.
    for (const Pt3D& end : {Pt3D(10, 1, 0), Pt3D(10, 0, 1), Pt3D(10, -1, 0), Pt3D(10, 0, -1)}) {
        int n = 0;
        for (LineClass* line : Lines())
            n += (line->RefPts(1) - end).Length() < 1e-9 ? 1 : 0;
        EXPECT_EQ(n, 1) << "turned about world X to " << end.y << ", " << end.z;
    }
    // The turn about world X must leave no trace in the user's own plane, neither in its origin
    // nor in its axes.
    ExpectNearPt(ActivePlane->GetOrigin(), {1, 2, 3});
    ExpectNearPt(ActivePlane->GetXAxis(), {0, 1, 0});
}

TEST_F(DuplicateTools, SphericalCopiesAndRefusals) {
    Target({10, 0, 0}, {11, 0, 0});
    // A vertical count of 1 is the original's own row, so the horizontal series alone makes the 4
    // - 1 = 3 copies.
    dialogs.spherical.verNumCopies = 1;
    dialogs.spherical.horNumCopies = 4;
    dialogs.spherical.horAngle = 360;
    dialogs.spherical.rotCenter = {0, 0, 0};
    // The line from the centre to this point is the polar axis, here +Z, and a quarter turn about
    // it takes the start from (10,0,0) to (0,10,0).
    dialogs.spherical.rotRef = {0, 0, 10};
    dialogs.spherical.rotMer = {10, 0, 0};
    xform_SphericalDuplicateTool();
    gLeaveTool = 0;
    EXPECT_EQ(Lines().size(), 4u) << "3 copies around the polar axis";
    EXPECT_EQ(StartingAt({0, 10, 0}), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{Text(DUP_TEXT_SPHERICAL_UNDO)}));
    undo_Undo(0);

    // Three rows of 90 degrees from the equator: the last lies at the pole,
    // where its four turns would put four copies on one spot.
    gSelect->Select(Lines()[0], true, 1, true);
    dialogs.spherical.verNumCopies = 2;
    dialogs.spherical.verAngle = 90;
    // The 90 is now the step between rows and not the span of the series, so the second row stands
    // a full 90 degrees from the first.
    dialogs.spherical.verAngleAsTotal = false;
    xform_SphericalDuplicateTool();
    gLeaveTool = 0;
    EXPECT_EQ(Lines().size(), 5u) << "4 on the equator, one at the pole";
    undo_Undo(0);

    // Collinear C, R and M: the message, nothing changed, no command.
    gSelect->Select(Lines()[0], true, 1, true);
    // Centre, reference and meridian point now all lie on the Z axis and span no plane from which
    // a tilt could be taken.
    dialogs.spherical.rotMer = {0, 0, 5};
    user.boxes.clear();
    xform_SphericalDuplicateTool();
    gLeaveTool = 0;
    EXPECT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(history.CountUndo(), 0);
}

TEST_F(DuplicateTools, CancelMakesNothingAndGivesTheUsersPlaneBack) {
    plane_.SetAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 2, 3});
    plane_.UpdateDisplayAxes();
    Target({10, 0, 0}, {11, 0, 0});
    dialogs.ok = false;
    // Type 2 turns about a world axis instead of the user's plane, so the plane checks at the end
    // also cover a Cancel with that type.
    cylinDuplicateType = 2;
    xform_CylindricalDuplicateTool();
    gLeaveTool = 0;
    xform_SphericalDuplicateTool();
    gLeaveTool = 0;
    // Both dialogs must really have been opened; otherwise a tool that gave up earlier would pass
    // as cancelled.
    EXPECT_EQ(dialogs.runs, 2);
    EXPECT_EQ(Lines(false).size(), 1u);
    EXPECT_EQ(history.CountUndo(), 0);
    ExpectNearPt(ActivePlane->GetXAxis(), {0, 1, 0});
    ExpectNearPt(ActivePlane->GetOrigin(), {1, 2, 3});
}

TEST_F(DuplicateTools, TheDefaultDialogsAnswerCancelWithAMessage) {
    // Passing null takes the scripted object away, so the tools meet the default dialogs.
    xform_SetDuplicateDialogs(nullptr);
    Target({10, 0, 0}, {11, 0, 0});
    user.status.clear();
    xform_CylindricalDuplicateTool();
    gLeaveTool = 0;
    xform_SphericalDuplicateTool();
    gLeaveTool = 0;
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(history.CountUndo(), 0);
    // Other status lines may appear as well, so only the wanted text is counted: once for each of
    // the two tools.
    int told = 0;
    for (const UserRecorder::Line& line : user.status)
        if (line.text == Text(DUP_TEXT_DIALOG_MISSING))
            ++told;
    EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace torvex::test
