// The plane surface in a fixed top view: the square's size in pixels at any
// zoom and when fitted to an empty model, the angle arithmetic, the tilt and
// push drags with their step sizes and the 45-degree snap, the sketch
// follow-up of a move, refused drags, undo of a drag, the picks of a small
// plane and the hover cursors of the handles.
#include <gtest/gtest.h>

#include <cmath>

#include "modeling/cad_entities/planes/plane.h"
#include "modeling/selection/pick_request.h"
#include "modeling/selection/pick_result.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "tests/cad_entities/planes/plane_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// Drives planes with simulated pointer events and direct calls, then compares their handle points,
// angles and normals with numbers worked out by hand. The view turns those points into pixels,
// while spy supplies the pointer position and the selection count and records the follow-ups sent
// to a plane's sketch. A drag step depends on where the pointer was at the event before, so the
// order of the events in a test is part of what it checks. Point 0 is the centre, 1 to 4 are the
// corners and 5 to 8 the turning handles on the edges.
class PlaneTest : public PlaneFixture {
  protected:
    void Screen(const Pt3D& p, int32_t* x, int32_t* y) { view.ViewToScreen(p, x, y); }
};

TEST_F(PlaneTest, StyleFourCornersLie300PixelsFromTheCentreAtAnyZoom) {
    // The zoom is set before the plane is added, so the square is laid out for it: 300 pixels are
    // 30 model units at 0.1 per pixel and 150 units at 0.5.
    for (double perPixel : {0.1, 0.5}) {
        SCOPED_TRACE(perPixel);
        view.perPixel = perPixel;
        SurfClass* plane = AddPlane(Pt3D(3, 4, 0), Pt3D(0, 0, 1), 4);
        // Fatal on failure, because the points up to number 5 are read below.
        ASSERT_EQ(plane->NumDefPts(), PLANE_HANDLE_COUNT);
        int32_t cx = 0, cy = 0;
        Screen(plane->RefPts(0), &cx, &cy);
        for (int k = 1; k <= 4; ++k) {
            int32_t x = 0, y = 0;
            Screen(plane->RefPts(k), &x, &y);
            EXPECT_EQ(std::abs(x - cx), 300) << k;
            EXPECT_EQ(std::abs(y - cy), 300) << k;
        }
        // The edge midpoints lie halfway along the edges.
        EXPECT_NEAR((plane->RefPts(5) - (plane->RefPts(1) + plane->RefPts(2)) * 0.5).Length(), 0.0, 1e-9);
    }
}

TEST_F(PlaneTest, StylesSetTheirFactorsAndStyleOneFallsBackTo30OnAnEmptyModel) {
    struct Case {
        int style;
        double factor;
    };
    // Style 1 has a negative factor, which is no length: its size comes from the model instead.
    // The other factors multiply a length of 10 pixels, so style 4 gives 30 * 10 = 300.
    for (const Case& c :
         {Case{1, -1.0}, Case{0, 1.0}, Case{2, 1.0}, Case{3, 15.0}, Case{4, 30.0}, Case{5, 50.0}})
        EXPECT_EQ(SurfClass::StyleFactor(c.style), c.factor) << c.style;
    std::unique_ptr<SurfClass> plane(plane_New(Pt3D(), Pt3D(0, 0, 1), 1));
    int32_t cx = 0, cy = 0, x = 0, y = 0;
    Screen(plane->RefPts(0), &cx, &cy);
    Screen(plane->RefPts(1), &x, &y);
    // The fallback factor of 30 gives the same 300 pixels as style 4. The difference is signed, so
    // corner 1 must also lie to the right of the centre.
    EXPECT_EQ(x - cx, 300);
    // A style outside 0..5 is refused and changes nothing.
    EXPECT_FALSE(plane->SetSurfaceStyle(6));
    EXPECT_FALSE(plane->SetSurfaceStyle(-1));
    EXPECT_EQ(plane->fields.sizeStyle, 1);
    // Style 0 keeps the centre alone.
    EXPECT_TRUE(plane->SetSurfaceStyle(0));
    EXPECT_EQ(plane->NumDefPts(), 1);
}

TEST_F(PlaneTest, NormalizeAngleKeepsTheRangeAsStated) {
    struct Case {
        double in, out;
    };
    // The two ends of the range are not treated alike: 360 becomes 0, but -360 becomes 360. A
    // result can therefore be 360 itself, and code that compares angles must allow for it. For the
    // rest, 725.5 - 720 = 5.5 and -725.5 + 1080 = 354.5.
    for (const Case& c : {Case{-30, 330}, Case{725.5, 5.5}, Case{360, 0}, Case{-360, 360}, Case{0, 0},
                          Case{359.5, 359.5}, Case{-725.5, 354.5}})
        EXPECT_NEAR(SurfClass::NormalizeAngle(c.in), c.out, 1e-12) << c.in;
}

TEST_F(PlaneTest, AnglesOfThenSetAnglesGiveTheNormalBack) {
    SurfClass* plane = AddPlane(Pt3D(1, 2, 3), Pt3D(0, 0, 1), 4);
    for (const Pt3D& d : {Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, -1, 0), Pt3D(1, 2, 3),
                          Pt3D(-1, 0.5, -2), Pt3D(0, 0, -1), Pt3D(-3, -1, 0.2)}) {
        // SetNormal takes vectors of other lengths than one, such as (1, 2, 3), and the field must
        // hold the unit vector. The same plane is used throughout, so each direction starts from
        // the one before it.
        plane->SetNormal(d);
        Pt3D unit = d;
        unit.Normalize();
        EXPECT_NEAR((plane->fields.normal - unit).Length(), 0.0, 1e-9) << d.x << " " << d.y << " " << d.z;
        // The handles turned with it: the corners stay in the plane.
        EXPECT_NEAR((plane->RefPts(1) - plane->RefPts(0)) * plane->fields.normal, 0.0, 1e-9);
    }
}

TEST_F(PlaneTest, ReversingTwiceGivesTheSecondAngleBack) {
    SurfClass* plane = AddPlane(Pt3D(), Pt3D(0, 0, 1), 4);
    plane->SetAngles(30, 40);
    const Pt3D normal = plane->fields.normal;
    plane->Reverse();
    // Reversing adds a half turn to the second angle, 40 + 180 = 220, and leaves the first angle
    // to the normal check below, where two opposite vectors must add up to zero.
    EXPECT_NEAR(plane->fields.secondAngle, 220, 1e-9);
    EXPECT_NEAR((plane->fields.normal + normal).Length(), 0.0, 1e-9);
    plane->Reverse();
    // The remainder is taken because a second half turn may be stored as 220 + 180 = 400, which is
    // the same direction as 40.
    EXPECT_NEAR(std::fmod(plane->fields.secondAngle, 360.0), 40, 1e-9);
    EXPECT_NEAR((plane->fields.normal - normal).Length(), 0.0, 1e-9);
}

// The step grows with the travel d = |dx| + |dy| as 1.5 * (d * d / 300 + d / 14 + 0.5) degrees, up
// to 3.0. That is why (10, 0) and (-4, -6), both with d = 10, turn by the same 2.32 degrees, while
// (25, 15) with d = 40 meets the limit.
TEST_F(PlaneTest, TiltEventsTurnByTheirStepSizes) {
    SurfClass* plane = AddPlane(Pt3D(), Pt3D(0, 0, 1), 4);
    struct Step {
        double dx, dy, degrees;
    };
    // The first event of a drag has no previous pointer: 1.5 degrees.
    for (const Step& s : {Step{3, 4, 1.5}, Step{10, 0, 1.5 * (100.0 / 300 + 10.0 / 14 + 0.5)},
                          Step{25, 15, 3.0}, Step{-4, -6, 1.5 * (100.0 / 300 + 10.0 / 14 + 0.5)}}) {
        // Tilts add up on the one plane, so each step is measured from the normal just before its
        // event. The angle between two normals has no sign, so the direction of the turn is not
        // tested here.
        const Pt3D before = plane->fields.normal;
        DragEvent(*plane, 5, s.dx, s.dy);
        EXPECT_NEAR(AngleBetween(before, plane->fields.normal), s.degrees, 1e-9) << s.dx;
    }
    EXPECT_NEAR(2.32, 1.5 * (100.0 / 300 + 10.0 / 14 + 0.5), 0.005);
    // Tilts turn the plane: its sketch does not follow.
    EXPECT_TRUE(spy.follows.empty());
}

TEST_F(PlaneTest, PushEventsMoveAlongTheNormalByTheirStepSizes) {
    SurfClass* plane = AddPlane(Pt3D(), Pt3D(0, 0, 1), 4);
    struct Step {
        double dx, along;
    };
    // The order of the table matters. The 5 comes first, when there is no previous pointer, and
    // moves the plane by 1.0, more than the 0.5 of the later travel of 10. The sign of dx decides
    // between up and down.
    for (const Step& s : {Step{5, 1.0}, Step{60, 2.0}, Step{-10, -0.5}, Step{20, 0.9}}) {
        const double before = plane->RefPts(0).z;
        DragEvent(*plane, 1, s.dx, 0);
        // The normal is the z axis here, so the change in z is the whole distance along it.
        EXPECT_NEAR(plane->RefPts(0).z - before, s.along, 1e-12) << s.dx;
        EXPECT_NEAR(plane->RefPts(1).z, plane->RefPts(0).z, 1e-12);
    }
    // Each push is a translation, which the plane's sketch follows.
    EXPECT_EQ(spy.follows.size(), 4u);
}

// The first event still turns by the plain 1.5 degrees. The next 14 only count, and the fifteenth
// turns the plane from 1.5 up to 45, the next multiple and not the nearest, which would be 0. Then
// the count starts again, so 15 more events lead to 90.
TEST_F(PlaneTest, WithAngleSnapOnlyEveryFifteenthEventTurnsToTheNextMultipleOf45) {
    plane_SetAngleSnap(true);
    SurfClass* plane = AddPlane(Pt3D(), Pt3D(0, 0, 1), 4);
    DragEvent(*plane, 5, 1, 0);
    EXPECT_NEAR(plane->fields.firstAngle, 1.5, 1e-9);
    for (int i = 0; i < 14; ++i) {
        DragEvent(*plane, 5, 5, 0);
        EXPECT_NEAR(plane->fields.firstAngle, 1.5, 1e-9) << i;
    }
    DragEvent(*plane, 5, 5, 0);
    EXPECT_NEAR(plane->fields.firstAngle, 45.0, 1e-9);
    for (int i = 0; i < 15; ++i)
        DragEvent(*plane, 5, 5, 0);
    EXPECT_NEAR(plane->fields.firstAngle, 90.0, 1e-9);
    // Travelling back on the opposite handle goes up the same way.
    for (int i = 0; i < 15; ++i)
        DragEvent(*plane, 7, -5, 0);
    EXPECT_NEAR(plane->fields.firstAngle, 135.0, 1e-9);
}

TEST_F(PlaneTest, AMovedPlaneTakesItsSketchAlongAndATurnedOneDoesNot) {
    SurfClass* plane = AddPlane(Pt3D(), Pt3D(0, 0, 1), 4);
    Matrix3D move;
    move.Translate(1, 2, 3);
    plane->Transform(2, move);
    ASSERT_EQ(spy.follows.size(), 1u);
    // Row 3 of the matrix holds the translation, so this is the z part of the move as the sketch
    // received it.
    EXPECT_EQ(spy.follows[0].m[3][2], 3.0);
    EXPECT_NEAR((plane->RefPts(0) - Pt3D(1, 2, 3)).Length(), 0.0, 1e-12);
    Matrix3D turn;
    // The axis runs through the plane's centre, which stays where it is while the normal turns.
    // The sketch must get no second follow-up, and the first angle of -30 is stored as 330.
    Matrix3D::AxisRotation(&turn, Pt3D(1, 2, 3), Pt3D(1, 0, 0), 30);
    plane->Transform(2, turn);
    EXPECT_EQ(spy.follows.size(), 1u);
    EXPECT_NEAR(plane->fields.firstAngle, 330, 1e-9);
}

TEST_F(PlaneTest, ADragThatWouldLoseTheNormalLeavesThePlaneAsItWas) {
    SurfClass* plane = AddPlane(Pt3D(1, 1, 1), Pt3D(0, 1, 1), 4);
    const PlaneFields before = plane->fields;
    // The points are copied, all nine of them, because Transform changes the plane's own array in
    // place.
    std::vector<Pt3D> points(plane->AccessPts(ENT_PTS_START), plane->AccessPts(ENT_PTS_START) + 9);
    Matrix3D flat;
    // Scaling by zero puts all points in one place and leaves the normal without a direction.
    flat.Scale(0, 0, 0);
    plane->Transform(2, flat);
    Matrix3D nan;
    // NaN needs a case of its own: comparisons such as "length < limit" are false for it, so a
    // plain check for a short normal would let it pass.
    nan.m[0][0] = std::nan("");
    plane->Transform(2, nan);
    // Compared exactly and not within a tolerance: a refused drag must not touch the values at
    // all.
    EXPECT_EQ(plane->fields.normal, before.normal);
    EXPECT_EQ(plane->fields.firstAngle, before.firstAngle);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(plane->RefPts(i), points[static_cast<size_t>(i)]) << i;
}

TEST_F(PlaneTest, TheFirstDragEventOfASecondPlaneDoesNotJump) {
    SurfClass* first = AddPlane(Pt3D(), Pt3D(0, 0, 1), 4);
    SurfClass* second = AddPlane(Pt3D(50, 0, 0), Pt3D(0, 0, 1), 4);
    for (int i = 0; i < 3; ++i)
        DragEvent(*first, 5, 4, 0);
    // The pointer goes far away and then drags the second plane.
    spy.pointer = Pt3D(200, -100, 0);
    const Pt3D before = second->fields.normal;
    DragEvent(*second, 6, 1, 0);
    EXPECT_NEAR(AngleBetween(before, second->fields.normal), 1.5, 1e-9);
    // A drag whose undo is recorded starts afresh as well.
    DragEvent(*second, 6, 1, 0);
    // Recording the undo state marks the start of a new drag, so the jump to (-300, 300) that
    // follows counts for nothing.
    second->Undo(UNDO_MISC_DATA, 0);
    spy.pointer = Pt3D(-300, 300, 0);
    const Pt3D again = second->fields.normal;
    DragEvent(*second, 6, 1, 0);
    EXPECT_NEAR(AngleBetween(again, second->fields.normal), 1.5, 1e-9);
}

TEST_F(PlaneTest, OneUndoAfterEachDragGivesTheExactPreviousState) {
    UndoList history;
    undo_SetCurrent(&history);
    SurfClass* plane = AddPlane(Pt3D(2, 0, 0), Pt3D(0, 0, 1), 4);
    plane->SetOwnedBlock(std::make_unique<std::vector<uint8_t>>(16, 7));
    // Handle 1 pushes the plane and handle 6 tilts it, so both the points and the angles have to
    // come back.
    for (int handle : {1, 6}) {
        SCOPED_TRACE(handle);
        const PlaneFields before = plane->fields;
        std::vector<Pt3D> points(plane->AccessPts(ENT_PTS_START), plane->AccessPts(ENT_PTS_START) + 9);
        ASSERT_EQ(history.InitList("drag", 1), 1);
        // The snapshot is taken inside the open list and before the first event. This one record
        // covers all four events, which is why a single undo is enough.
        plane->Undo(UNDO_MISC_DATA, 0);
        for (int i = 0; i < 4; ++i)
            DragEvent(*plane, handle, 7, 3);
        history.CloseList();
        // Makes sure that the drag changed something, as turn plus distance; otherwise the
        // comparisons after the undo would pass on a plane that never moved.
        ASSERT_GT(AngleBetween(before.normal, plane->fields.normal) + (plane->RefPts(0) - points[0]).Length(),
                  0.5);
        history.PerformUndo(0);
        EXPECT_EQ(plane->fields.firstAngle, before.firstAngle);
        EXPECT_EQ(plane->fields.secondAngle, before.secondAngle);
        EXPECT_EQ(plane->fields.normal, before.normal);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(plane->RefPts(i), points[static_cast<size_t>(i)]) << i;
        // The restore frees the owned block and clears the transient word.
        EXPECT_EQ(plane->OwnedBlock(), nullptr);
        EXPECT_EQ(plane->TransientWord(), 0);
    }
    // The history is a local object, so it must stop being the current one before it goes out of
    // scope.
    undo_SetCurrent(nullptr);
    history.Clear();
}

TEST_F(PlaneTest, UndoActionsOutsideTheRangeAreLoggedAndRecordNothing) {
    SurfClass* plane = AddPlane(Pt3D(), Pt3D(0, 0, 1), 4);
    LogCapture log;
    EXPECT_EQ(plane->Undo(0, 0), 0);
    EXPECT_EQ(plane->Undo(16, 0), 0);
    // The log carries the text of the failed condition, so rewording that condition in the plane's
    // code breaks this test. Both bounds, 0 and 16, are themselves outside the range.
    EXPECT_NE(log.Text().find("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"), std::string::npos);
    for (int action : {4, 7, 10, 15})
        EXPECT_EQ(plane->Undo(action, 0), 0) << action;
}

TEST_F(PlaneTest, AStyleZeroPlaneIsHitWithinOneSideLengthOfItsCentre) {
    SurfClass* plane = AddPlane(Pt3D(), Pt3D(0, 0, 1), 0);
    // The square's half side is the view length of 10 pixels: 1.0 here, its side 2.0.
    struct Case {
        double x, y;
        bool hit;
    };
    // The reach of 2.0 applies to x and y separately: (1.9, -1.9) is a hit although it lies about
    // 2.69 from the centre.
    for (const Case& c : {Case{0, 0, true}, Case{1.5, 0, true}, Case{1.9, -1.9, true}, Case{2.1, 0, false},
                          Case{0, -2.2, false}}) {
        PickRequest request;
        PickResult result;
        // The pick box is 0.1 wide. For the miss at 2.1 its nearer edge is at 2.05, still beyond
        // the reach of 2.0.
        double box[4] = {c.x - 0.05, c.y - 0.05, c.x + 0.05, c.y + 0.05};
        EXPECT_EQ(plane->Pick(&request, &result, box) != 0, c.hit) << c.x << " " << c.y;
        if (c.hit) {
            EXPECT_EQ(result.entity, plane);
            EXPECT_EQ(result.kind, 2);
            EXPECT_EQ(result.Count(), 1);
        }
    }
}

TEST_F(PlaneTest, AStyledPlaneIsHitInsideItsSquare) {
    SurfClass* plane = AddPlane(Pt3D(), Pt3D(0, 0, 1), 4);
    PickRequest request;
    PickResult result;
    // The half side is 300 pixels, or 30 units, so 25 and -20 are inside and 31 is just outside.
    double inside[4] = {25, -20, 25.1, -19.9};
    EXPECT_EQ(plane->Pick(&request, &result, inside), 1);
    double outside[4] = {31, 0, 31.1, 0.1};
    EXPECT_EQ(plane->Pick(&request, &result, outside), 0);
}

TEST_F(PlaneTest, HandlesUnderThePointerGiveTheMoveAndTurnCursors) {
    SurfClass* plane = AddPlane(Pt3D(), Pt3D(0, 0, 1), 4);
    struct Case {
        int32_t handle;
        int32_t selected;
        int16_t cursor;
    };
    // The centre and a corner give the move cursor 20, the edge handles the turn cursor 125. With
    // two entities selected an edge handle gives 20 as well.
    for (const Case& c :
         {Case{-1, 1, 0}, Case{0, 1, 20}, Case{3, 1, 20}, Case{6, 1, 125}, Case{8, 1, 125}, Case{6, 2, 20}}) {
        plane->fields.currentHandle = c.handle;
        spy.selected = c.selected;
        EXPECT_EQ(plane->HoverCursor(), c.cursor) << c.handle;
        EXPECT_EQ(plane->PickPriority(), c.cursor);
    }
    // The handle a drag takes is the one under the press.
    int32_t x = 0, y = 0;
    view.ViewToScreen(plane->RefPts(7), &x, &y);
    // The last argument is the reach in pixels: an offset of (3, -2) is within 8, one of 40 is not
    // and gives -1.
    EXPECT_EQ(plane->HandleAtScreen(x + 3, y - 2, 8), 7);
    EXPECT_EQ(plane->HandleAtScreen(x + 40, y, 8), -1);
}

TEST_F(PlaneTest, CapColourModesAndClonesKeepEveryField) {
    SurfClass* plane = AddPlane(Pt3D(1, 2, 3), Pt3D(0, 0, 1), 4);
    plane->Pen().SetColor(Color8(10, 20, 30));
    // Modes 1 and 2 ignore the colour passed in and take the pen's. Only the call with mode 3
    // below stores its argument.
    plane->SetCapColor(2, Color8(1, 1, 1));
    EXPECT_TRUE(plane->fields.capColor == Color8(10, 20, 30));
    plane->SetCapColor(1, Color8(1, 1, 1));
    EXPECT_TRUE(plane->fields.capColor == Color8(10, 20, 30));
    plane->SetCapColor(3, Color8(200, 100, 50));
    EXPECT_TRUE(plane->fields.capColor == Color8(200, 100, 50));
    EXPECT_EQ(plane->fields.capMode, 3);
    plane->fields.clipping = 1;
    Matrix3D move;
    move.Translate(0, 0, 5);
    std::unique_ptr<EntData> copy(plane->Clone(move));
    // This is a second view of the same object; copy still owns it and deletes it.
    SurfClass* clone = plane_Of(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->GetId(), plane->GetId());
    EXPECT_EQ(clone->fields.clipping, 1);
    EXPECT_EQ(clone->fields.capMode, 3);
    EXPECT_EQ(clone->Transparent(), 1);
    EXPECT_NEAR((clone->RefPts(0) - Pt3D(1, 2, 8)).Length(), 0.0, 1e-12);
    // A legacy kind is no copyable plane.
    plane->SetSubType(13);
    EXPECT_EQ(plane->Clone(move), nullptr);
}

}  // namespace
}  // namespace torvex::test
