// Alignment lines in a drawing window of the program at one unit per pixel:
// the line through a recent point at an alignment angle, the empty angle
// list, directions that are one or two, recent points collapsing to the
// nearest line, crossings of lines from different bases, an axis key held
// with a far base, normal lines in a view along the normal and beside it, and
// the guide's tangent line.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/win/wininput.h"
#include "tests/snap/snap_track_fixture.h"

namespace torvex::test {
namespace {

class SnapAlign : public SnapTrackFixture {
  protected:
    void Angles(std::initializer_list<double> angles) {
        s_->alignAngleCount = 0;
        for (double a : angles)
            s_->alignAngles[static_cast<size_t>(s_->alignAngleCount++)] = a;
    }
    static Pt3D Direction(double degrees) {
        const double r = degrees * M_PI / 180.0;
        return Pt3D(std::cos(r), std::sin(r), 0);
    }
};

TEST_F(SnapAlign, ThreePixelsOffTheZeroDegreeLineThroughARecentPointSnapsOntoIt) {
    Recent({Pt3D(-40, 0, 0)});
    TrackAt(0, 3);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ALIGNMENT);
    ASSERT_EQ(s_->lineCount, 1);
    EXPECT_EQ(s_->lineKind[0], ALIGN_ANGLE);
    EXPECT_EQ(s_->lineAngle[0], 0.0);
    ExpectAt(s_->lineBase[0], Pt3D(-40, 0, 0));
    EXPECT_EQ(s_->snap.point.y, 0.0) << "exactly on the line";
    EXPECT_NEAR(s_->snap.point.x, 0.0, 1e-6);

    // The cursor on the recent point itself: no line comes from it.
    TrackAt(-40, 3);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_NONE);
    EXPECT_EQ(s_->lineCount, 0);
}

TEST_F(SnapAlign, WithoutAlignmentAnglesRecentPointsGiveNoLineNotEvenAlongTheNormal) {
    // A view from the front and above, in which the work plane's normal shows
    // (and which looks along the plane of the X axis).
    gCurView->SetEyeAndTarget(Pt3D(0, -100, 60), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    Redraw();
    const Pt3D base(-40, 0, 0);
    Recent({base});
    Angles({45});
    int16_t x = 0, y = 0;
    gCurView->PointToScreen(base + Pt3D(0, 0, 30), &x, &y);
    s_->ForgetCursorPosition();
    s_->Track(x, y, 0, SNAP_KEY_MOTION);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ALIGNMENT);
    ASSERT_GE(s_->lineCount, 1);
    EXPECT_EQ(s_->lineKind[0], ALIGN_NORMAL);

    s_->alignAngleCount = 0;
    s_->ForgetCursorPosition();
    s_->Track(x, y, 0, SNAP_KEY_MOTION);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_NONE);
    EXPECT_EQ(s_->lineCount, 0);
}

// Two recent points whose lines at the two angles meet at the cursor: two
// directions give two lines and their crossing; one direction keeps one line.
TEST_F(SnapAlign, AnglesFiveDegreesApartOrOppositeAreOneDirectionWithoutWrapAt360) {
    struct Case {
        double second;
        int16_t lines;
        int16_t crossing;
    };
    const Case cases[] = {{355, 2, 1}, {192, 1, 0}};
    const Pt3D first(-80, -20, 0);
    const Pt3D at = first + Direction(10) * 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        s_->Reset(2);
        Angles({10, c.second});
        const Pt3D second = at - Direction(c.second) * 100;
        Recent({first, second});
        int16_t x = 0, y = 0;
        gCurView->PointToScreen(at, &x, &y);
        s_->ForgetCursorPosition();
        s_->Track(x, y, 0, SNAP_KEY_MOTION);
        EXPECT_EQ(s_->GetSnapKind(), SNAP_ALIGNMENT);
        EXPECT_EQ(s_->lineCount, c.lines);
        EXPECT_EQ(s_->crossingHintShown, c.crossing) << "the crossing's hint is shown";
        if (c.crossing != 0)
            ExpectAt(s_->snap.point, at, 1e-6);
    }
}

TEST_F(SnapAlign, ThreeRecentPointsCollapseToTheLineNearestTheCursor) {
    Recent({Pt3D(-60, 6, 0), Pt3D(-90, -2, 0), Pt3D(-120, 9, 0)});
    TrackAt(0, 0);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ALIGNMENT);
    ASSERT_EQ(s_->lineCount, 1);
    EXPECT_EQ(s_->lineAngle[0], 0.0);
    ExpectAt(s_->lineBase[0], Pt3D(-90, -2, 0));
    EXPECT_EQ(s_->snap.point.y, -2.0);
}

TEST_F(SnapAlign, OnlyLinesFromDifferentBasesCross) {
    // The horizontal line of one and the vertical line of the other meet at (40, 0).
    Recent({Pt3D(-50, 0, 0), Pt3D(40, 60, 0)});
    TrackAt(41, -2);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ALIGNMENT);
    EXPECT_EQ(s_->lineCount, 2);
    EXPECT_EQ(s_->crossingHintShown, 1);
    ExpectAt(s_->snap.point, Pt3D(40, 0, 0), 1e-9);

    // One base, as a recent and as a tracked point: one line, no crossing.
    s_->Reset(2);
    Recent({Pt3D(-50, 0, 0)});
    Tracked({Pt3D(-50, 0, 0)});
    TrackAt(41, -2);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ALIGNMENT);
    EXPECT_EQ(s_->lineCount, 1);
    EXPECT_EQ(s_->crossingHintShown, 0);
}

TEST_F(SnapAlign, HoldingXConstrainsTheCursorToTheAxisThroughAFarTrackedPoint) {
    Tracked({Pt3D(-200, 150, 0)});
    qwin_SetKeyDown('X', true);
    TrackAt(90, 70);
    qwin_SetKeyDown('X', false);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ALIGNMENT);
    EXPECT_EQ(s_->snap.point.y, 150.0);
    EXPECT_NEAR(s_->snap.point.x, 90.0, 1e-6);
    ASSERT_EQ(s_->lineCount, 1);
    EXPECT_EQ(s_->lineAngle[0], 0.0);

    qwin_SetKeyDown('Y', true);
    TrackAt(90, 70);
    qwin_SetKeyDown('Y', false);
    EXPECT_EQ(s_->snap.point.x, -200.0);
    EXPECT_EQ(s_->lineAngle[0], 90.0);

    TrackAt(90, 70);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_NONE) << "released, the key constrains nothing";
}

// Views turned from the work plane's normal by half a degree and by two: the
// normal line through a tracked point shows as a short line beside it.
TEST_F(SnapAlign, ALookAlongTheNormalOffersNoNormalLines) {
    struct Case {
        double tilt;
        SnapKind want;
    };
    const Case cases[] = {{0.5, SNAP_NONE}, {2.0, SNAP_ALIGNMENT}};
    const Pt3D base(-40, 0, 0);
    // Only the vertical line through the base, which the cursor is not near.
    Angles({90});
    s_->creationAngleCount = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        const double r = c.tilt * M_PI / 180.0;
        gCurView->SetEyeAndTarget(Pt3D(100 * std::sin(r), 0, 100 * std::cos(r)), Pt3D(), Pt3D(0, 1, 0));
        Redraw();
        s_->Reset(2);
        Tracked({base});
        // The point of the normal line 20 pixels from the base on screen.
        const double length = 20.0 / std::sin(r);
        int16_t x = 0, y = 0;
        gCurView->PointToScreen(base + Pt3D(0, 0, length), &x, &y);
        s_->ForgetCursorPosition();
        s_->Track(x, y, 0, SNAP_KEY_MOTION);
        EXPECT_EQ(s_->GetSnapKind(), c.want);
        if (c.want == SNAP_ALIGNMENT) {
            ASSERT_GE(s_->lineCount, 1);
            EXPECT_EQ(s_->lineKind[0], ALIGN_NORMAL);
        }
    }
}

TEST_F(SnapAlign, TheGuidesTangentLineSnapsAwayFromItsBase) {
    s_->SetGuide(Pt3D(-50, 0, 0), Pt3D(1, 1, 0), Pt3D(-1, 1, 0));
    s_->alignAngleCount = 0;
    TrackAt(0, -47);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ALIGNMENT);
    ASSERT_EQ(s_->lineCount, 1);
    EXPECT_EQ(s_->lineKind[0], ALIGN_TANGENT);
    EXPECT_NEAR(s_->snap.point.x - s_->snap.point.y, -50.0, 1e-6) << "on the line y = x + 50";
    // Within 5 pixels of the guide's base the guide offers nothing.
    TrackAt(-48, -2);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_NONE);
}

TEST_F(SnapAlign, AnAlignmentLineCrossingTheCurveUnderTheCursorGivesTheCrossing) {
    // A vertical line 2 pixels left of the cursor, and the horizontal line of a recent point.
    Line(Pt3D(-2, -100, 0), Pt3D(-2, 300, 0));
    Recent({Pt3D(-120, 3, 0)});
    TrackAt(0, -1);
    EXPECT_EQ(s_->GetSnapKind(), SNAP_ALIGNMENT);
    EXPECT_EQ(s_->crossingHintShown, 1);
    ExpectAt(s_->snap.point, Pt3D(-2, 3, 0), 1e-9);
}

}  // namespace
}  // namespace torvex::test
