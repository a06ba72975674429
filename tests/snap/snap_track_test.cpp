// Cursor tracking in a drawing window of the program at one unit per pixel:
// the point pass's distance and eye rules, the strict square aperture, the
// curve reported with on-curve snapping off, crossings against curves, the
// grid's circle, faces of real kernel boxes in front of and behind other
// snaps, the unchanged position, the application-state bytes given back on
// every way out, the ray tests loaded once per body, and the pick index
// giving the full walk's snap at every position.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "modeling/acis/queries/body_query.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/cad_entities/solids/solid_kinds.h"
#include "modeling/input/input_services.h"
#include "modeling/math/matrix3d.h"
#include "tests/snap/snap_track_fixture.h"

namespace torvex::test {
namespace {

class SnapTrack : public SnapTrackFixture {};

// Two end points in list order, each the start of a line running away from
// the cursor: which one the point pass takes.
TEST_F(SnapTrack, ThePointPassTakesTheNearerOnScreenThenTheNearerToTheEye) {
    struct Case {
        const char* name;
        Pt3D first, second, want;
    };
    const Case cases[] = {
        // d² 9 against 16: the second is farther than 9 + 2 though nearer to the eye.
        {"9 against 16", {3, 0, 0}, {4, 0, 10}, {3, 0, 0}},
        // d² 9 against 10: both eligible, the one nearer to the eye wins.
        {"9 against 10, the second nearer the eye", {3, 0, 0}, {3, -1, 5}, {3, -1, 5}},
        {"9 against 10, the first nearer the eye", {3, 0, 5}, {3, -1, 0}, {3, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelList->Clear(1);
        s_->Reset(2);
        LineClass* a = Line(c.first, c.first + Pt3D(200, 0, 0));
        LineClass* b = Line(c.second, c.second + Pt3D(200, -3, 0));
        TrackAt(0, 0);
        EXPECT_EQ(s_->GetSnapKind(), SNAP_ENDPOINT);
        ExpectAt(s_->snap.point, c.want);
        EXPECT_EQ(s_->GetSnapEntity(), c.want == c.first ? a : b);
        // Each point taken on the way joins the recent points, the snapped one last.
        ASSERT_GE(s_->recentCount, 1);
        ExpectAt(s_->recentPoints[static_cast<size_t>(s_->recentCount - 1)], c.want);
    }
}

TEST_F(SnapTrack, TheApertureIsAStrictSquareOfTwelvePixels) {
    struct Case {
        Pt3D end;
        SnapKind want;
    };
    const Case cases[] = {
        {{12, 0, 0}, SNAP_NONE},
        {{0, -12, 0}, SNAP_NONE},
        {{11, -11, 0}, SNAP_ENDPOINT},
        {{-11, 11, 0}, SNAP_ENDPOINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.end.x << " " << c.end.y);
        ModelList->Clear(1);
        Pt3D away = c.end;
        away.x += c.end.x >= 0 ? 200 : -200;
        Line(c.end, away);
        TrackAt(0, 0);
        EXPECT_EQ(s_->GetSnapKind(), c.want);
        if (c.want == SNAP_NONE)
            ExpectAt(s_->snap.point, input_PointerToModel(cx_, cy_));
    }
}

// The cursor 2 pixels from a line and near none of its points, with a recent
// point whose horizontal line runs through the cursor.
TEST_F(SnapTrack, WithOnCurveSnapsOffTheCurveIsReportedButNothingSnaps) {
    LineClass* line = Line(Pt3D(-100, 2, 0), Pt3D(300, 2, 0));
    Recent({Pt3D(-60, 0, 0)});
    s_->SetSnapFilter(3, 0, 0);
    TrackAt(0, 0);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_NONE);
    ExpectAt(s_->snap.point, input_PointerToModel(cx_, cy_));
    EXPECT_EQ(s_->GetSnapEntity(), line);
    EXPECT_EQ(s_->GetSnapCurve(), line);
    EXPECT_EQ(s_->lineCount, 0) << "no alignment line is searched";

    // On: the point on the curve; no crossing with it, so the alignment line
    // through the recent point takes the cursor.
    s_->SetSnapFilter(3, 1, 0);
    TrackAt(0, 0);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ALIGNMENT);
    Recent({});
    TrackAt(0, 0);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ON_CURVE);
    EXPECT_NEAR(s_->snap.point.y, 2.0, 1e-9);
}

TEST_F(SnapTrack, ACrossingWithinTheApertureBeatsTheCurveUnderTheCursor) {
    LineClass* under = Line(Pt3D(-100, 1, 0), Pt3D(300, 1, 0));
    LineClass* across = Line(Pt3D(4, -100, 0), Pt3D(4, 300, 0));
    TrackAt(0, 0);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_INTERSECTION);
    ExpectAt(s_->snap.point, Pt3D(4, 1, 0));
    EXPECT_EQ(s_->GetSnapEntity(), under);

    // The crossing 40 pixels away: the point on the curve stays.
    across->SetPts(0, 40, -100, 0);
    across->SetPts(1, 40, 300, 0);
    across->Update();
    TrackAt(0, 0);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ON_CURVE);
    ExpectAt(s_->snap.point, Pt3D(0, 1, 0), 1e-6);
}

// At 80 pixels per unit the grid's 0.25 spacing is 20 pixels: the cursor in
// the middle of a cell is 10 pixels across and down from each corner.
TEST_F(SnapTrack, TheGridPointMustLieWithinTheCircleOfTheAperture) {
    Scale(80.0);
    s_->SetSnapFilter(9, 1, 0);
    TrackAt(10, 10);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_NONE) << "d² 200 against 144";
    TrackAt(8, 8);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_GRID);
    ExpectAt(s_->snap.point, Pt3D(), 1e-9);
    TrackAt(-12, 0);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_GRID) << "the circle, not the square: (-8, 0) from the next point";
    ExpectAt(s_->snap.point, Pt3D(-0.25, 0, 0), 1e-9);
}

// A box under the cursor whose top face lies at `top`; its base centre is
// well away from the cursor, so its own key points do not snap.
SolidClass* Box(double top) {
    auto* box = new BlockClass(Pt3D(30, 0, top - 5), 80, 80, 5);
    EXPECT_TRUE(box->Body());
    return box;
}

TEST_F(SnapTrack, AFaceBehindAnEndPointLosesOneInFrontWinsAndClearsTheLines) {
    s_->SetSnapFilter(5, 1, 0);
    // An end point at depth 0, a face 5 behind it.
    Line(Pt3D(3, 0, 0), Pt3D(203, 0, 0));
    SolidClass* behind = Add(Box(-5));
    TrackAt(0, 0);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ENDPOINT);
    EXPECT_EQ(s_->snap.onFace, 0);
    ExpectAt(s_->snap.point, Pt3D(3, 0, 0));

    // An alignment line through a recent point, and a face 5 in front of it.
    ModelList->Clear(1);
    SolidClass* front = Add(Box(5));
    Recent({Pt3D(-60, 0, 0)});
    TrackAt(0, 2);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ON_FACE);
    EXPECT_EQ(s_->snap.onFace, 1);
    EXPECT_NEAR(s_->snap.point.z, 5.0, 1e-6);
    EXPECT_NEAR(s_->snap.normal.z, 1.0, 1e-9);
    EXPECT_EQ(s_->lineCount, 0) << "the nearer face clears the alignment lines";
    EXPECT_EQ(s_->GetSnapEntity(), front);
    EXPECT_EQ(s_->faceHit.faceId, s_->snap.faceId);
    (void)behind;

    // The same face without the alignment: nothing to compare, the face wins.
    s_->Reset(2);
    TrackAt(0, 0);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ON_FACE);
}

TEST_F(SnapTrack, OfBoxesBehindOneAnotherTheFaceNearestTheViewerIsTaken) {
    s_->SetSnapFilter(5, 1, 0);
    Add(Box(-20));
    SolidClass* nearest = Add(Box(10));
    Add(Box(0));
    Redraw();
    TrackAt(0, 0);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ON_FACE);
    EXPECT_NEAR(s_->snap.point.z, 10.0, 1e-6);
    EXPECT_EQ(s_->GetSnapEntity(), nearest);
}

// A solid's edges are curves to the cursor: beside one the cursor lands on
// it, near its middle or a corner on that point, and the solid is what it
// snapped to.
TEST_F(SnapTrack, TheEdgesOfASolidSnapAsCurvesAndTheirEndsAsPoints) {
    SolidClass* box = Add(Box(5));  // x from -10 to 70, y from -40 to 40, z from 0 to 5
    Redraw();
    ASSERT_FALSE(box->EdgeCurves().empty());
    const struct {
        int dx, dy;
        SnapKind kind;
        Pt3D point;
        double tolerance;  // the foot on an edge is within the pixel
    } cases[] = {
        {-12, -20, SNAP_ON_CURVE, Pt3D(-10, 20, 5), 1.0},
        {-12, -2, SNAP_MIDPOINT, Pt3D(-10, 0, 5), 1e-6},
        {-11, -38, SNAP_ENDPOINT, Pt3D(-10, 40, 5), 1e-6},
        {10, 20, SNAP_NONE, Pt3D(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.dx << ", " << c.dy);
        TrackAt(c.dx, c.dy);
        EXPECT_EQ(s_->GetSnapKind(), c.kind);
        if (c.kind == SNAP_NONE)
            continue;
        EXPECT_EQ(s_->GetSnapEntity(), box);
        ExpectAt(s_->snap.point, c.point, c.tolerance);
    }
}

// The ray is as wide as the aperture: beside the box's edge the exact ray
// misses and the box's point nearest to the ray, within that width, is taken.
TEST_F(SnapTrack, BesideABodyTheRayWithinTheApertureStillFindsItsFace) {
    s_->SetSnapFilter(5, 1, 0);
    Add(Box(5));  // x from -10 to 70
    TrackAt(-14, 0);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ON_FACE);
    EXPECT_NEAR(s_->snap.point.x, -10.0, 1e-6);
    EXPECT_EQ(s_->snap.onFace, 1);
    // Out of the aperture no face is found (the alignment line through the
    // middle of the box's edge may still take the cursor).
    TrackAt(-40, 0);
    EXPECT_NE(s_->GetSnapKind(), SNAP_ON_FACE);
    EXPECT_EQ(s_->snap.onFace, 0);
}

TEST_F(SnapTrack, TheSamePositionTwiceEvaluatesOnceANegatedXAgain) {
    Line(Pt3D(3, 0, 0), Pt3D(203, 0, 0));
    int16_t x = cx_, y = cy_;
    s_->ForgetCursorPosition();
    s_->Track(&x, &y, 0, SNAP_KEY_MOTION);
    ASSERT_EQ(s_->GetSnapKind(), SNAP_ENDPOINT);
    s_->snap.point = Pt3D(99, 99, 99);
    s_->Track(&x, &y, 0, SNAP_KEY_MOTION);
    EXPECT_EQ(s_->snap.point.x, 99) << "nothing evaluated";
    // Another key, or a set flag, evaluates again at the same position.
    s_->Track(&x, &y, 0, 'a');
    ExpectAt(s_->snap.point, Pt3D(3, 0, 0));
    s_->snap.point = Pt3D(99, 99, 99);
    x = static_cast<int16_t>(-x);
    s_->Track(&x, &y, 0, SNAP_KEY_MOTION);
    EXPECT_EQ(x, cx_) << "the caller's x is made positive";
    ExpectAt(s_->snap.point, Pt3D(3, 0, 0));
}

// The byte that kernel-calling code clears (the busy indicator) and the
// kernel's interrupt byte are cleared while tracking runs and given back
// exactly, whichever way the face pass ends.
TEST_F(SnapTrack, TheApplicationStateBytesComeBackOnEveryWayOut) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        SnapKind want;
    };
    const std::vector<Case> cases = {
        {"nothing under the cursor", [] {}, SNAP_NONE},
        {"a solid without a body: the ray pick fails",
         [this] {
             auto* bare = Add(new SolidClass());
             bare->ComputeExtents(17);
         },
         SNAP_NONE},
        {"a box hit", [this] { Add(Box(0)); }, SNAP_ON_FACE},
        {"snapping off: the early return", [this] { s_->SetOption(1, 0); }, SNAP_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelList->Clear(1);
        s_->SetOption(1, 1);
        s_->SetSnapFilter(5, 1, 0);
        c.setUp();
        for (const uint8_t start : {uint8_t{1}, uint8_t{3}}) {
            globals->BusyIndicator = start;
            globals->KernelInterruptible = static_cast<uint8_t>(start + 1);
            TrackAt(0, 0);
            EXPECT_EQ(globals->BusyIndicator, start);
            EXPECT_EQ(globals->KernelInterruptible, start + 1);
            EXPECT_EQ(s_->GetSnapKind(), c.want);
        }
    }
    globals->BusyIndicator = 1;
    globals->KernelInterruptible = 1;
}

TEST_F(SnapTrack, ARayTestLoadsEachBodyOnceAndAChangedBodyAnew) {
    s_->SetSnapFilter(5, 1, 0);
    SolidClass* box = Add(Box(0));
    GEI_ClearRayCache();
    for (int dx : {0, 5, -7, 9}) {
        TrackAt(dx, 3);
        EXPECT_EQ(s_->GetSnapKind(), SNAP_ON_FACE);
    }
    EXPECT_EQ(GEI_RayLoads(), 1);
    // Moved, the box has a new body: it is loaded again, and the ray meets it there.
    Matrix3D lift;
    lift.Translate(0, 0, 2);
    box->Transform(2, lift);
    TrackAt(0, 0);
    EXPECT_NEAR(s_->snap.point.z, 2.0, 1e-6);
    EXPECT_EQ(GEI_RayLoads(), 2);
}

// A line appended to a model the index stands for is read in place (as a
// tool's new entity is); a line taken out builds the index anew.
TEST_F(SnapTrack, AnAppendedEntityIsFoundWithoutBuildingTheIndexAnew) {
    for (int i = 0; i < 50; ++i)
        Line(Pt3D(-200 + 8 * i, 100, 0), Pt3D(-196 + 8 * i, 140, 0));
    TrackAt(0, 0);
    const int builds = snap_Candidates().Builds(), refreshes = snap_Candidates().Refreshes();
    LineClass* added = Line(Pt3D(3, 0, 0), Pt3D(203, 0, 0));
    TrackAt(0, 0);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ENDPOINT);
    EXPECT_EQ(s_->GetSnapEntity(), added);
    EXPECT_EQ(snap_Candidates().Builds(), builds);
    EXPECT_EQ(snap_Candidates().Refreshes(), refreshes + 1);

    // Moved: its new box is read again in place.
    added->SetPts(0, -3, 0, 0);
    added->SetPts(1, -203, 0, 0);
    added->Update();
    TrackAt(0, 0);
    ExpectAt(s_->snap.point, Pt3D(-3, 0, 0));
    EXPECT_EQ(snap_Candidates().Builds(), builds);

    // Taken out of the list (which gives it back) and deleted.
    ModelList->RemoveEntity(added);
    delete added;
    TrackAt(0, 0);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_NONE);
    EXPECT_EQ(snap_Candidates().Builds(), builds + 1);
}

// A model of mixed lines and arcs, swept by the cursor: the index asks fewer
// entities but every position snaps as the walk of the whole list does, and
// the index is built once while the model stays as it is.
TEST_F(SnapTrack, TheIndexGivesTheFullWalksSnapAtEveryPosition) {
    std::mt19937 random(52);
    std::uniform_real_distribution<double> along(-300, 300), size(2, 40), angle(0, 360);
    for (int i = 0; i < 1500; ++i) {
        const Pt3D a(along(random), along(random) * 0.8, 0);
        if (i % 2 == 0) {
            Line(a, a + Pt3D(size(random), size(random) - 20, 0));
        } else {
            CircleArcRecord arc;
            arc.center = a;
            arc.radius = size(random) / 2;
            arc.startAngle = angle(random);
            arc.endAngle = arc.startAngle + 30 + angle(random) / 2;
            Add(new CircleClass(arc));
        }
    }
    Redraw();
    std::vector<std::pair<int, int>> positions;
    for (int i = 0; i < 300; ++i)
        positions.emplace_back(static_cast<int>(along(random)), static_cast<int>(along(random) * 0.8));
    struct Seen {
        SnapKind kind;
        Pt3D point;
        EntData* entity;
        int16_t lines;
    };
    auto sweep = [&] {
        std::vector<Seen> seen;
        s_->Reset(2);
        for (const auto& [dx, dy] : positions) {
            TrackAt(dx, dy);
            seen.push_back({s_->GetSnapKind(), s_->snap.point, s_->GetSnapEntity(), s_->lineCount});
        }
        return seen;
    };
    const int before = snap_Candidates().Builds();
    const std::vector<Seen> indexed = sweep();
    EXPECT_LE(snap_Candidates().Builds(), before + 1) << "the model did not change: one build";
    snap_SetFullWalk(true);
    const std::vector<Seen> walked = sweep();
    snap_SetFullWalk(false);
    int snapped = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(indexed[i].kind, walked[i].kind);
        EXPECT_EQ(indexed[i].entity, walked[i].entity);
        EXPECT_EQ(indexed[i].lines, walked[i].lines);
        ExpectAt(indexed[i].point, walked[i].point, 0.0);
        snapped += walked[i].kind != SNAP_NONE ? 1 : 0;
    }
    EXPECT_GT(snapped, 30) << "the sweep meets the model";
}

}  // namespace
}  // namespace torvex::test
