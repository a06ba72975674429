// Point tracking, driven by hand-written journals through the real event
// getter: clicks against drags (more than 15 ticks and 7 pixels), the three
// modes, ReplaceLast, a drag on a one-point record, SecondaryEnds against the
// popup, the redraw phase, the plane fit of input_TrackPointsCount and the
// array picker ending on Enter.
#include <gtest/gtest.h>

#include "tests/input/input_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// Drives the tracking calls of InputEvent and input_PickPoints with scripted presses and checks
// the points taken, the return value and the feedback phases. Play queues the records, the
// tracking call then reads them through the event getter, and LogPhase, set as the record's
// Feedback, notes each call in gPhases. That log is shared, so it is emptied before each test and
// before each gesture case. Expected points come from At, which maps a pixel to the model as the
// fixture's view does.
struct Phase {
    int16_t phase;
    Pt3D point;
};
std::vector<Phase> gPhases;

int16_t LogPhase(InputEvent*, Pt3D point, int16_t phase) {
    gPhases.push_back({phase, point});
    return 0;
}

// Drops hover and drag calls, so the tests can compare the remaining phases without depending on
// the moves in between.
std::vector<int16_t> PhasesOnly() {
    std::vector<int16_t> out;
    for (const Phase& p : gPhases)
        if (p.phase != INPUT_PHASE_HOVER && p.phase != INPUT_PHASE_DRAG)
            out.push_back(p.phase);
    return out;
}

class TrackTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        gPhases.clear();
    }
};

// A press held for some time and moved some pixels is a click or a drag.
struct GestureCase {
    const char* name;
    // Milliseconds, while the limit is in ticks of 1/60 second: 250 ms is 15 ticks, 267 ms just
    // over 16.
    int32_t heldMs;
    int dx;
    int dy;
    bool drag;
};

TEST_F(TrackTest, ClickOrDragByTicksAndPixels) {
    // A drag needs both limits: more than 15 ticks, and at least 7 pixels along one axis. The axes
    // are judged apart, so 6 and 6 stays a click although the diagonal is about 8.5 pixels.
    // Exactly 15 ticks is still a click, however far the pointer went.
    const GestureCase cases[] = {
        {"held 18 ticks, 7 px across", 300, 7, 0, true},
        {"held 18 ticks, 7 px down", 300, 0, 7, true},
        {"held 18 ticks, 6 px both ways", 300, 6, 6, false},
        {"held 18 ticks, 6 px up and left", 300, -6, -6, false},
        {"held 18 ticks, 7 px up", 300, 0, -7, true},
        {"held 12 ticks, 40 px", 200, 40, 0, false},
        {"held exactly 15 ticks, 40 px", 250, 40, 0, false},
        {"held 16 ticks, 40 px", 267, 40, 0, true},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        gLeaveTool = 0;
        gPhases.clear();
        InputEvent r(2, 2);
        r.Feedback = LogPhase;
        // The empty record is what recording writes for the poll that waits
        // for the buttons to be up when tracking ends.
        Play(JournalBuilder().Drag(100, 100, 100 + c.dx, 100 + c.dy, c.heldMs, 4).Empty());
        // Step mode returns after one gesture, so a click leaves one point although the record
        // asks for two.
        EXPECT_EQ(r.input_TrackPoints(INPUT_TRACK_STEP), 0);
        EXPECT_FALSE(script_.RanOut());
        if (c.drag) {
            // On an empty record a drag gives both ends, the press point and the release point.
            ASSERT_EQ(r.NumPts, 2);
            EXPECT_EQ(r.Pts[0], At(100, 100));
            EXPECT_EQ(r.Pts[1], At(100 + c.dx, 100 + c.dy));
            EXPECT_EQ(PhasesOnly(), (std::vector<int16_t>{1, 4}));
        } else {
            ASSERT_EQ(r.NumPts, 1);
            EXPECT_EQ(r.Pts[0], At(100, 100));
            EXPECT_EQ(PhasesOnly(), (std::vector<int16_t>{1, 3}));
        }
        int16_t h = 0, v = 0;
        input_ModelToPixel(r.Pts[0], &h, &v);
        // LastHit belongs to the press: after a drag too it is the pixel of Pts[0], not of the
        // release.
        EXPECT_EQ(r.LastHit.ScreenH, h);
        EXPECT_EQ(r.LastHit.ScreenV, v);
    }
}

TEST_F(TrackTest, ModeOneEndsAtMinPtsModeTwoAtMaxPtsOrTheKeyHook) {
    {
        InputEvent r(2, 5);
        Play(JournalBuilder().Click(10, 10).Click(20, 20).Click(30, 30));
        r.input_TrackPoints(INPUT_TRACK_MIN);
        // MinPts ends this mode, so two points are taken although five would fit.
        EXPECT_EQ(r.NumPts, 2);
        // The third click's move went to the closing poll.
        EXPECT_EQ(script_.Left(), 2u);
    }
    {
        InputEvent r(1, 3);
        Play(JournalBuilder().Click(10, 10).Click(20, 20).Click(30, 30).Click(40, 40));
        EXPECT_EQ(r.input_TrackPoints(INPUT_TRACK_KEY), 0);
        // Here MinPts is 1 but tracking goes on to MaxPts, and the fourth click is not taken.
        EXPECT_EQ(r.NumPts, 3);
        // Tracking must take its key hook out again when it returns.
        EXPECT_EQ(globals->GetKeyEventHook(), nullptr);
    }
    {
        // The key-event hook, called while the second point is taken, ends the input.
        InputEvent r(1, 10);
        r.Feedback = [](InputEvent* rec, Pt3D, int16_t phase) -> int16_t {
            // NumPts already includes the point when the click phase is reported, so 2 means the
            // second click.
            if (phase == INPUT_PHASE_CLICK && rec->NumPts == 2)
                globals->CallKeyEventHook(0);
            return 0;
        };
        Play(JournalBuilder().Click(10, 10).Click(20, 20).Click(30, 30).Click(40, 40));
        // Nonzero tells an ending by the hook from a full record, which returns 0. The tool itself
        // is not left.
        EXPECT_NE(r.input_TrackPoints(INPUT_TRACK_KEY), 0);
        EXPECT_EQ(r.NumPts, 2);
        EXPECT_FALSE(gLeaveTool);
    }
}

TEST_F(TrackTest, ADragOnARecordThatHeldPointsMovesTheLastPoint) {
    InputEvent r(1, 5);
    // The record already holds a point, so the drag adds one point and moves it along to the
    // release instead of adding both ends. The count therefore becomes 2, not 3, and the earlier
    // point stays untouched.
    r.NumPts = 1;
    r.Pts[0] = Pt3D(-5, -5, 0);
    Play(JournalBuilder().Drag(50, 50, 90, 60, 400));
    r.input_TrackPoints(INPUT_TRACK_STEP);
    EXPECT_EQ(r.ReplaceLast, 1);
    ASSERT_EQ(r.NumPts, 2);
    EXPECT_EQ(r.Pts[0], Pt3D(-5, -5, 0));
    EXPECT_EQ(r.Pts[1], At(90, 60));
}

TEST_F(TrackTest, ADragOnAOnePointRecordKeepsThePressPointQuietly) {
    InputEvent r(1, 1);
    LogCapture log;
    Play(JournalBuilder().Drag(50, 50, 90, 60, 400));
    // MaxPts 1 leaves no room for the release point. The drag keeps the press point, and no
    // out-of-range access may reach the log.
    r.input_TrackPoints(INPUT_TRACK_MIN);
    ASSERT_EQ(r.NumPts, 1);
    EXPECT_EQ(r.Pts[0], At(50, 50));
    EXPECT_TRUE(log.ErrorLines().empty());
}

TEST_F(TrackTest, ASecondaryClickEndsInputThatEndsOnSecondaryClicksAndOpensNoPopup) {
    InputEvent r(3, 10);
    r.SecondaryEnds = 1;
    Play(JournalBuilder().Click(10, 10).Click(20, 20, 3).Click(30, 30));
    // The secondary click ends input even below MinPts: one point of the required three is held,
    // and the nonzero result tells the caller so.
    EXPECT_NE(r.input_TrackPoints(INPUT_TRACK_MIN), 0);
    EXPECT_EQ(r.NumPts, 1);
    EXPECT_FALSE(services_.Called("popup 20,20"));
}

TEST_F(TrackTest, WithoutSecondaryEndsTheSecondaryClickOpensThePopupAndTrackingGoesOn) {
    InputEvent r(2, 2);
    Play(JournalBuilder().Click(10, 10).Click(20, 20, 3).Click(30, 30));
    EXPECT_EQ(r.input_TrackPoints(INPUT_TRACK_MIN), 0);
    // Only the popup takes the secondary click; it adds no point, so the next primary click
    // becomes Pts[1].
    EXPECT_TRUE(services_.Called("popup 20,20"));
    ASSERT_EQ(r.NumPts, 2);
    EXPECT_EQ(r.Pts[1], At(30, 30));
}

// A window record whose repaint tells tracking the views were redrawn.
class RedrawRecord : public FakeRecord {
  public:
    using FakeRecord::FakeRecord;
    // Stands in for a real redraw: the repaint record reaches this method, which calls the hook
    // that tracking listens on.
    void Repaint() override { globals->CallRedrawDoneHook(1); }
};

TEST_F(TrackTest, ARedrawBeforeTheFirstPointAsksForTheFeedbackAtTheOrigin) {
    RedrawRecord record(0);
    win_SetWindowRecord(drawing_, &record);
    InputEvent r(1, 1);
    r.Feedback = LogPhase;
    JournalEvent repaint;
    repaint.window = 0;
    repaint.lParam = JOURNAL_REPAINT;
    repaint.time = 900;
    // The move comes first so that a hover is logged before the repaint, and the click after it
    // ends the tracking.
    Play(JournalBuilder().Move(40, 40).Record(repaint).Click(60, 60));
    r.input_TrackPoints(INPUT_TRACK_MIN);
    // Puts the fixture's record back before the local one goes out of scope, and before the ASSERT
    // below, which could return early.
    win_SetWindowRecord(drawing_, records_[0].get());
    ASSERT_GE(gPhases.size(), 2u);
    EXPECT_EQ(gPhases[0].phase, INPUT_PHASE_HOVER);
    EXPECT_EQ(gPhases[1].phase, INPUT_PHASE_REDRAW);
    // No point has been taken yet, so the feedback gets the zero point.
    EXPECT_EQ(gPhases[1].point, Pt3D());
    EXPECT_EQ(globals->GetRedrawDoneHook(), input_OnRedrawDone);
}

TEST_F(TrackTest, TrackPointsCountBringsPointsFromTheFourthOnIntoThePlaneOfTheFirstThree) {
    // The cursor state gives points off the drawing plane, one per pixel column.
    const std::map<int16_t, Pt3D> points = {{10, Pt3D(0, 0, 0)},
                                            {20, Pt3D(1, 0, 0)},
                                            {30, Pt3D(0, 1, 0)},
                                            {40, Pt3D(2, 3, 4)},
                                            {50, Pt3D(-1, 5, -2)}};
    // Replaces the pointer's own point: the pixel column picks the model point, and a column not
    // in the map leaves the cursor point as it was.
    services_.trackHook = [&](int16_t h, int16_t, int16_t) {
        if (auto it = points.find(h); it != points.end())
            services_.SetCursorPoint(it->second);
    };
    {
        InputEvent r(5, 5);
        Play(JournalBuilder().Click(10, 10).Click(20, 10).Click(30, 10).Click(40, 10).Click(50, 10));
        r.input_TrackPointsCount(INPUT_TRACK_MIN);
        ASSERT_EQ(r.NumPts, 5);
        // The first three points span the plane z = 0, so (2, 3, 4) drops straight onto it as (2,
        // 3, 0).
        EXPECT_EQ(r.Pts[3], Pt3D(2, 3, 0));
        EXPECT_EQ(r.Pts[4], Pt3D(-1, 5, 0));
        EXPECT_EQ(r.Pts[1], Pt3D(1, 0, 0));
    }
    {
        InputEvent r(3, 3);
        Play(JournalBuilder().Click(10, 10).Click(20, 10).Click(40, 10));
        r.input_TrackPointsCount(INPUT_TRACK_MIN);
        ASSERT_EQ(r.NumPts, 3);
        // The third point helps define the plane, so it keeps its height of 4.
        EXPECT_EQ(r.Pts[2], Pt3D(2, 3, 4));
    }
}

TEST_F(TrackTest, PickPointsWithoutALimitCollectsUntilEnter) {
    std::vector<Pt3D> points;
    // A negative count means no limit; on return it holds the number of points.
    int32_t count = -1;
    int16_t button = 0;
    // Static so that the lambda can write it without a capture. It keeps its value between runs of
    // the test, hence the separate reset.
    static int16_t lastCount = 0;
    lastCount = 0;
    Play(JournalBuilder().Click(10, 10).Click(20, 30).Click(40, 50).Enter().Click(60, 60));
    input_PickPoints(&count, points, 1, &button, 0, [](int16_t n) { lastCount = n; });
    EXPECT_EQ(count, 3);
    EXPECT_EQ(lastCount, 3);
    // The vector may be longer than the count, so only a lower bound is checked before indexing.
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points[0], At(10, 10));
    EXPECT_EQ(points[2], At(40, 50));
    // Enter stays pending in the key signal after the call, so the caller can still see how the
    // input ended.
    EXPECT_EQ(input_Signal(INPUT_SIGNAL_KEY), INPUT_PENDING_ENTER);
    EXPECT_EQ(input_LastPickedPoint(), At(40, 50));
    EXPECT_FALSE(gLeaveTool);
}

TEST_F(TrackTest, PickPointsStopsAtAPositiveCount) {
    std::vector<Pt3D> points(1, Pt3D(7, 7, 7));
    int32_t count = 2;
    int16_t button = 0;
    Play(JournalBuilder().Click(10, 10).Click(20, 30).Click(40, 50));
    // The fifth argument is the first slot to fill. Starting at 1 with a count of 2 fills slots 1
    // and 2, leaves slot 0 alone and returns 1 + 2 = 3, growing the vector from its single
    // element.
    input_PickPoints(&count, points, 1, &button, 1, nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(points[0], Pt3D(7, 7, 7));
    EXPECT_EQ(points[2], At(20, 30));
    EXPECT_EQ(globals->PointInputWord, 2);
}

}  // namespace
}  // namespace torvex::test
