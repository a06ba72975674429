// Solving sketches of real curves in a sketch solid: a constrained rectangle
// solved to exact corners and coloured fully defined on three planes (the
// world plane, a plane at z = 5 and a tilted one), under-defined without a
// distance, failing the check with a conflicting one; sketches refused whole
// (a degenerate plane) or solved without a constraint that names a deleted
// or non-curve geometry; the read-back of circles, collapsed lines and points
// without their solved point; drags by a mark, of a selected line and a drag
// the solver refuses; a fillet re-fitted between crossing lines; an offset
// pair beside a solid. After every operation no solver record is left.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/constraints/dcm_colours.h"
#include "modeling/constraints/dcm_fillets.h"
#include "modeling/constraints/dcm_solve.h"
#include "tests/constraints/sketch_fixture.h"

namespace torvex::test {
namespace {

bool SameColour(const Color8& a, const Color8& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

Color8 ColourOf(EntData* e) {
    Color8 c;
    e->GetColor(&c);
    return c;
}

using DriverSolve = SketchFixture;

struct Rectangle {
    LineClass* side[4];
};

class RectangleSketch : public SketchFixture {
  protected:
    Rectangle Build(bool secondDistance) {
        // Four lines near a 4 x 3 rectangle; its first corner is held at the
        // start of the X axis.
        Rectangle r;
        r.side[0] = Line(0.1, -0.1, 3.7, 0.2);
        r.side[1] = Line(3.8, 0.1, 4.2, 2.8);
        r.side[2] = Line(4.1, 3.2, -0.2, 2.9);
        r.side[3] = Line(0.2, 3.1, -0.1, 0.2);
        for (int i = 0; i < 4; ++i)
            Coincident(r.side[i], DCM_SEL_END, r.side[(i + 1) % 4], DCM_SEL_START);
        Constrain(dcmkind::horizontal, r.side[0]);
        Constrain(dcmkind::horizontal, r.side[2]);
        Constrain(dcmkind::vertical, r.side[1]);
        Constrain(dcmkind::vertical, r.side[3]);
        Coincident(r.side[0], DCM_SEL_START, axisX_, DCM_SEL_START);
        Distance(r.side[0], "4");
        if (secondDistance)
            Distance(r.side[1], "3");
        return r;
    }
    void ExpectCorners(const Rectangle& r) {
        const Pt3D corners[4] = {At(0, 0), At(4, 0), At(4, 3), At(0, 3)};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_LT(Pt3D_Distance(r.side[i]->RefPts(0), corners[i]), 1e-9);
            EXPECT_LT(Pt3D_Distance(r.side[i]->RefPts(1), corners[(i + 1) % 4]), 1e-9);
            for (int p = 0; p < 2; ++p)
                EXPECT_LT(std::fabs((r.side[i]->RefPts(p) - frame_.origin) * frame_.normal), 1e-9)
                    << "back in the sketch plane";
        }
    }
};

struct PlaneCase {
    const char* name;
    Pt3D origin, normal, x;
};

const PlaneCase kPlanes[] = {
    {"world", Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0)},
    {"z = 5", Pt3D(0, 0, 5), Pt3D(0, 0, 1), Pt3D(1, 0, 0)},
    {"tilted", Pt3D(1, 2, 3), Pt3D(1, 1, 1), Pt3D(1, -1, 0)},
};

TEST_F(RectangleSketch, SolvesToExactCornersFullyDefinedOnEveryPlane) {
    for (const PlaneCase& plane : kPlanes) {
        SCOPED_TRACE(plane.name);
        MakeSketch(plane.origin, plane.normal, plane.x);
        const Rectangle r = Build(true);
        EntUniqueList members = Members();
        ASSERT_EQ(members.GetCount(), 4);
        ASSERT_EQ(dcm_Solve(sketch_, members), 1);
        ExpectCorners(r);
        for (LineClass* side : r.side)
            EXPECT_TRUE(SameColour(ColourOf(side), dcmprefs_GetColour(DCM_COLOUR_FULL)));
        ExpectNoRecordsLeft();
        EXPECT_EQ(dcm_SolveAndCheck(sketch_, members), 1);
        ExpectCorners(r);
        ExpectNoRecordsLeft();
    }
}

TEST_F(RectangleSketch, WithoutASecondDistanceItIsUnderDefinedAndAConflictFailsTheCheck) {
    MakeSketch(Pt3D(1, 2, 3), Pt3D(1, 1, 1), Pt3D(1, -1, 0));
    Rectangle r = Build(false);
    EntUniqueList members = Members();
    ASSERT_EQ(dcm_Solve(sketch_, members), 1);
    int under = 0;
    for (LineClass* side : r.side)
        under += SameColour(ColourOf(side), dcmprefs_GetColour(DCM_COLOUR_UNDER)) ? 1 : 0;
    EXPECT_GT(under, 0);
    ExpectNoRecordsLeft();

    Distance(r.side[1], "3");
    Distance(r.side[3], "5");  // the opposite side cannot be 5 when this one is 3
    EXPECT_EQ(dcm_SolveAndCheck(sketch_, members), 0);
    ExpectNoRecordsLeft();
}

// A constraint on a deleted line and one on an entity that is no curve are
// left out of the model (unbuilt) and the rest of the sketch still solves.
TEST_F(RectangleSketch, ConstraintsOnDeletedOrNonCurveGeometryAreLeftOutAndTheRestSolves) {
    MakeSketch();
    const Rectangle r = Build(true);
    LineClass* gone = Line(0, 5, 3, 7, false);
    gone->Flags().SetDeleteState(ENT_DELETED);
    DCMClass* onDeleted = Constrain(dcmkind::parallel, r.side[0], gone);
    DCMClass* other = Constrain(dcmkind::horizontal, r.side[2]);
    DCMClass* onNonCurve = Constrain(dcmkind::perpendicular, r.side[1], other);
    EntUniqueList members = Members();
    dcm_BuildModel(sketch_, members);
    EXPECT_FALSE(dcm_IsBuilt(onDeleted));
    EXPECT_FALSE(dcm_IsBuilt(onNonCurve));
    EXPECT_TRUE(dcm_IsBuilt(other));
    dcm_FreeNodeRecords(members);
    dcm_ReleaseSystem();
    ASSERT_EQ(dcm_Solve(sketch_, members), 1);
    ExpectCorners(r);
    ExpectNoRecordsLeft();
}

TEST_F(DriverSolve, ADegeneratePlaneIsRefusedWithNothingMoved) {
    for (const auto& [normal, x] :
         {std::pair{Pt3D(0, 0, 0), Pt3D(1, 0, 0)}, std::pair{Pt3D(0, 0, 1), Pt3D(0, 0, 0)},
          std::pair{Pt3D(0, 0, 1), Pt3D(0, 0, 2)}}) {
        entities_.clear();
        MakeSketch(Pt3D(0, 0, 1), normal, x);
        LineClass* line = Line(0, 0, 2, 1);
        const Pt3D a = line->RefPts(0), b = line->RefPts(1);
        Constrain(dcmkind::horizontal, line);
        EntUniqueList members = Members();
        EXPECT_EQ(dcm_Solve(sketch_, members), 0);
        EXPECT_EQ(dcm_SolveAndCheck(sketch_, members), 0);
        Pt3D drag(1, 0, 0);
        EXPECT_EQ(dcm_Drag(sketch_, members, &drag), DCM_DRAG_FAILED);
        EXPECT_EQ(line->RefPts(0), a);
        EXPECT_EQ(line->RefPts(1), b);
        ExpectNoRecordsLeft();
        for (auto& e : entities_)
            link_RemoveAll(e.get(), 0, 0);
    }
}

TEST_F(DriverSolve, ReadBackTurnsACentreArcIntoAnAngleArcKeepsCollapsedLinesAndSkipsMissingPoints) {
    MakeSketch();
    const Pt3D centre(1, 1, 0), start(3, 1, 0), end(1, 3, 0), n(0, 0, 1);
    auto* arc =
        Member(Keep(std::make_unique<CircleClass>(CIRCLE_ARC_CENTER_SWEEP, start, centre, start, end, n)));
    arc->Update();
    auto* point = Member(Keep(std::make_unique<PointClass>(Pt3D(5, 5, 0))));
    LineClass* line = Line(0, 0, 2, 0);
    EntUniqueList members = Members();
    ASSERT_EQ(members.GetCount(), 3);

    dcm_BuildModel(sketch_, members);
    // The point's solved point is missing; the line's two ends come back as one.
    dcm_NodeRecOf(point)->FreeChildren();
    SolverNodeRec* lineRecord = dcm_NodeRecOf(line);
    ASSERT_EQ(lineRecord->children.size(), 2u);
    lineRecord->children[0]->point = Pt3D(7, 7, 0);
    lineRecord->children[1]->point = Pt3D(7, 7, 0);
    lineRecord->children[0]->moved = true;
    // The solver moved the arc and the point (whose point then went missing).
    dcm_NodeRecOf(arc)->moved = true;
    dcm_NodeRecOf(point)->moved = true;
    dcm_ReadBack(members);
    EXPECT_EQ(arc->IsSubType(), CIRCLE_ARC_ANGLES);
    EXPECT_EQ(point->RefPts(0), Pt3D(5, 5, 0));
    EXPECT_EQ(line->RefPts(0), Pt3D(7, 7, 0));
    EXPECT_NEAR(line->RefPts(1).x, 7.00001, 1e-12) << "the old direction at 0.00001";
    EXPECT_EQ(line->RefPts(1).y, 7.0);
    dcm_FreeNodeRecords(members);
    dcm_ReleaseSystem();
    ExpectNoRecordsLeft();
}

TEST_F(DriverSolve, DragsMoveAMarkedEndOrASelectedLineAndARefusedDragBeepsOnceAndMovesNothing) {
    MakeSketch();
    LineClass* marked = Line(0, 0, 2, 0);
    marked->AddPointMark(0, 1);
    EntUniqueList members = Members();
    Pt3D by(0, 1, 0);
    ASSERT_EQ(dcm_Drag(sketch_, members, &by), DCM_DRAG_DONE);
    EXPECT_LT(Pt3D_Distance(marked->RefPts(0), Pt3D(0, 1, 0)), 1e-6);
    EXPECT_LT(Pt3D_Distance(marked->RefPts(1), Pt3D(2, 0, 0)), 1e-6);
    ExpectNoRecordsLeft();
    dcm_EndDrag();

    marked->RemovePointMark(0, 1);
    marked->Flags().SetSelected(1);
    by = Pt3D(1, 0, 0);
    ASSERT_EQ(dcm_Drag(sketch_, members, &by), DCM_DRAG_DONE);
    EXPECT_LT(Pt3D_Distance(marked->RefPts(0), Pt3D(1, 1, 0)), 1e-6);
    EXPECT_LT(Pt3D_Distance(marked->RefPts(1), Pt3D(3, 0, 0)), 1e-6);
    marked->Flags().SetSelected(0);
    dcm_EndDrag();

    DCMClass* fixed = Constrain(dcmkind::fixed, marked);
    fixed->Value = -1;
    marked->AddPointMark(1, 1);
    const Pt3D a = marked->RefPts(0), b = marked->RefPts(1);
    by = Pt3D(0, 2, 0);
    EXPECT_EQ(dcm_Drag(sketch_, members, &by), DCM_DRAG_REFUSED);
    EXPECT_EQ(beeps_.beeps, 1);
    EXPECT_EQ(marked->RefPts(0), a);
    EXPECT_EQ(marked->RefPts(1), b);
    ExpectNoRecordsLeft();
}

// A corner grip on the upper right end of a rectangle with only its width
// held: the corner moves up and the rectangle grows, its sides level and
// upright, while the lower left corner (held at the axis) stays.
TEST_F(RectangleSketch, ACornerGripReshapesTheRectangleAroundItsCorner) {
    MakeSketch();
    Rectangle r = Build(false);
    EntUniqueList members = Members();
    ASSERT_EQ(dcm_Solve(sketch_, members), 1);
    const double height = r.side[1]->RefPts(1).y - r.side[1]->RefPts(0).y;
    r.side[1]->AddPointMark(1, DCM_MARK_CORNER);
    Pt3D by(0, 1, 0);
    ASSERT_EQ(dcm_Drag(sketch_, members, &by), DCM_DRAG_DONE);
    dcm_EndDrag();
    EXPECT_NEAR(r.side[1]->RefPts(1).y - r.side[1]->RefPts(0).y, height + 1, 1e-6);
    EXPECT_LT(Pt3D_Distance(r.side[0]->RefPts(0), At(0, 0)), 1e-6);
    EXPECT_NEAR(Pt3D_Distance(r.side[0]->RefPts(0), r.side[0]->RefPts(1)), 4.0, 1e-6);
    EXPECT_NEAR(r.side[2]->RefPts(0).y, r.side[2]->RefPts(1).y, 1e-9) << "the top stays level";
    ExpectNoRecordsLeft();
}

// The drag vector is carried into the solver's plane with its length.
TEST_F(DriverSolve, ADragOnATiltedPlaneMovesAlongThePlane) {
    MakeSketch(Pt3D(1, 2, 3), Pt3D(0, 1, 1), Pt3D(1, 0, 0));
    LineClass* line = Line(0, 0, 2, 0);
    line->Flags().SetSelected(1);
    EntUniqueList members = Members();
    Pt3D by = frame_.y * 0.5;
    ASSERT_EQ(dcm_Drag(sketch_, members, &by), DCM_DRAG_DONE);
    EXPECT_NEAR(by.Length(), 0.5, 1e-12);
    EXPECT_LT(Pt3D_Distance(line->RefPts(0), At(0, 0.5)), 1e-6);
    EXPECT_LT(Pt3D_Distance(line->RefPts(1), At(2, 0.5)), 1e-6);
    ExpectNoRecordsLeft();
    dcm_EndDrag();
}

// The steps of one drag share one model; a drag begun after the end of the
// last sees the sketch as it now stands.
TEST_F(DriverSolve, TheStepsOfADragShareTheirModelUntilTheDragEnds) {
    MakeSketch();
    LineClass* line = Line(0, 0, 2, 0);
    line->AddPointMark(1, 1);
    EntUniqueList members = Members();
    SpyLog log;
    dcm_SetSystemFactory([&log] { return std::make_unique<SpySystem>(&log); });
    for (int step = 1; step <= 3; ++step) {
        Pt3D by(0, 0.5, 0);
        ASSERT_EQ(dcm_Drag(sketch_, members, &by), DCM_DRAG_DONE);
        EXPECT_LT(Pt3D_Distance(line->RefPts(1), Pt3D(2, 0.5 * step, 0)), 1e-6) << step;
        EXPECT_TRUE(dcm_HasKeptDragModel());
        ExpectNoRecordsLeft();
    }
    EXPECT_EQ(log.Named("add_g").size(), 9u) << "the two axes and the line, each with its ends, built once";
    EXPECT_EQ(log.Named("dynamic_evaluate").size(), 3u);
    dcm_EndDrag();
    EXPECT_FALSE(dcm_HasKeptDragModel());
    Constrain(dcmkind::fixed, line)->Value = -1;
    Pt3D by(0, 0.5, 0);
    EXPECT_EQ(dcm_Drag(sketch_, members, &by), DCM_DRAG_REFUSED);
    EXPECT_FALSE(dcm_HasKeptDragModel());
    ExpectNoRecordsLeft();
}

TEST_F(DriverSolve, AFilletBetweenCrossingLinesIsRefittedTangentWithASweepOfAtMostAHalfTurn) {
    MakeSketch();
    LineClass* first = Line(-1, 0, 5, 0);
    LineClass* second = Line(0, -1, 0, 5);
    // An arc left by a solve on the far side of the corner.
    const Pt3D centre(-1, -1, 0), a(-1, 0, 0), b(0, -1, 0), n(0, 0, 1);
    auto* arc = Member(Keep(std::make_unique<CircleClass>(CIRCLE_ARC_CENTER_ENDS, a, centre, a, b, n)));
    arc->Update();
    Constrain(dcmkind::tangent, arc, first);
    Constrain(dcmkind::tangent, arc, second);
    EntUniqueList members = Members();
    dcm_BuildModel(sketch_, members);
    ASSERT_EQ(dcm_NodeRecOf(arc)->arcFlag, 1);
    int16_t start = 0, end = 0;
    EXPECT_NE(dcm_FilletEndsToRefit(arc, first, second, &start, &end), 0);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 1);
    ASSERT_EQ(dcm_RefitFillets(members), 1);
    EXPECT_LE(std::fabs(arc->GetSweepAngle()), 180.0 + 1e-9);
    EXPECT_NEAR(arc->GetRadius(), 1.0, 1e-9);
    // Tangent to both lines: the centre one radius from each.
    EXPECT_NEAR(std::fabs(arc->GetCenter().y), 1.0, 1e-9);
    EXPECT_NEAR(std::fabs(arc->GetCenter().x), 1.0, 1e-9);
    dcm_FreeNodeRecords(members);
    dcm_ReleaseSystem();
    ExpectNoRecordsLeft();
}

// A point pair made by the Horizontal tool lines its two points up along the
// sketch's X axis (they share their height), the Vertical tool's pair along
// its Y axis; the other coordinate stays free.
TEST_F(DriverSolve, APointPairLinesItsPointsUpAlongItsOwnAxis) {
    struct Case {
        int16_t kind;
        int sharedAxis;  // 0: the points share x, 1: they share y
    };
    const Case cases[] = {{dcmkind::horizontalPoints, 1}, {dcmkind::verticalPoints, 0}};
    for (const PlaneCase& plane : {kPlanes[0], kPlanes[2]})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(plane.name) + " kind " + std::to_string(c.kind));
            MakeSketch(plane.origin, plane.normal, plane.x);
            LineClass* a = Line(0, 0, 3, 0.5);
            LineClass* b = Line(4, 1.5, 6, 2);
            Constrain(dcmkind::fixed, a)->Value = -1;  // the whole line
            DCMClass* pair = Constrain(c.kind, a, b);
            pair->PointSelectors = {DCM_SEL_END, DCM_SEL_START};
            EntUniqueList members = Members();
            ASSERT_EQ(dcm_SolveAndCheck(sketch_, members), 1);
            const Pt3D end = a->RefPts(1) - frame_.origin, start = b->RefPts(0) - frame_.origin;
            const double ex = end * frame_.x, ey = end * frame_.y;
            const double sx = start * frame_.x, sy = start * frame_.y;
            EXPECT_NEAR(ex, 3.0, 1e-9) << "the fixed line stays";
            EXPECT_NEAR(ey, 0.5, 1e-9) << "the fixed line stays";
            if (c.sharedAxis == 1) {
                EXPECT_NEAR(sy, ey, 1e-9);
                EXPECT_GT(std::fabs(sx - ex), 0.5) << "x is left free";
            } else {
                EXPECT_NEAR(sx, ex, 1e-9);
                EXPECT_GT(std::fabs(sy - ey), 0.5) << "y is left free";
            }
            ExpectNoRecordsLeft();
        }
}

TEST_F(DriverSolve, AnOffsetPairBesideASolidMovesOnlyTheCurve) {
    MakeSketch();
    auto* block = Keep(std::make_unique<BlockClass>(Pt3D(), 10, 10, 10));
    ASSERT_TRUE(block->PrepareDisplay());
    // The block's edge along X at y = 0 in the sketch plane.
    CurveClass* edge = nullptr;
    for (const auto& c : block->EdgeCurves())
        if (c->Type() == ENT_LINE && std::fabs(c->RefPts(0).y - c->RefPts(1).y) < 1e-9 &&
            std::fabs(c->RefPts(0).z) < 1e-9 && std::fabs(c->RefPts(1).z) < 1e-9 && c->EdgeId() > 0 &&
            (edge == nullptr || c->RefPts(0).y < edge->RefPts(0).y))
            edge = c.get();
    ASSERT_NE(edge, nullptr);
    const double y = edge->RefPts(0).y;
    LineClass* line = Line(0, y - 2, 10, y - 2);
    DCMClass* offset = Constrain(dcmkind::offset, line, block);
    offset->EdgeIds[1] = edge->EdgeId();
    offset->Value = 2;
    // Its anchors were placed with the line on one side; the line has since crossed the edge.
    const Pt3D anchors[2] = {Pt3D(5, y - 2, 0), Pt3D(5, y, 0)};
    offset->AssignPts(anchors, 2);
    Matrix3D across;
    across.Translate(0, 4, 0);
    line->Transform(2, across);
    const Pt3D edgeStart = edge->RefPts(0);
    EntUniqueList members;
    members.Add(line);
    dcm_PrePlaceOffsets(members);
    EXPECT_NEAR(line->RefPts(0).y, y - 2, 1e-9);
    EXPECT_NEAR(line->RefPts(1).y, y - 2, 1e-9);
    EXPECT_EQ(edge->RefPts(0), edgeStart) << "the solid is never moved";
}

}  // namespace
}  // namespace torvex::test
