// The cursor and snap state without a window: the filter protocol (user and
// effective filters, the +/- index rule, the filter stack), the tracked
// points, the options, the reset's forgetting and the "Drafting Assistant"
// settings read from a preferences file.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "modeling/base/iniutils.h"
#include "modeling/snap/scdata.h"
#include "modeling/snap/snap_options.h"
#include "tests/support/temp_dir.h"

namespace torvex::test {
namespace {

using Filters = std::array<uint8_t, SNAP_FILTER_COUNT>;

// The expected content of both filter arrays in an untouched SCData: every entry on except 5 and
// 21. The tests below state their results as edits of this array, so a change of the defaults
// belongs here.
Filters Defaults() {
    Filters f;
    f.fill(1);
    f[5] = 0;
    f[21] = 0;
    return f;
}

class SnapState : public ::testing::Test {
  protected:
    void SetUp() override {
        // The callback captures the fixture, so TearDown has to unregister it before the fixture
        // object is destroyed.
        snap_SetFilterDialogRefresh([this] { ++refreshes_; });
    }
    void TearDown() override {
        snap_SetFilterDialogRefresh(nullptr);
        // Empties the filter stack the cases left behind.
        snap_DeleteState();
    }
    SCData s_;
    int refreshes_ = 0;
};

// A call of the filter interface and what it must leave: its answer and both arrays.
struct FilterCase {
    const char* what;
    // A plain function pointer, which a lambda converts to only without captures. That is why the
    // state comes in as an argument and the answer goes out through a pointer.
    void (*act)(SCData&, int16_t* answer);
    int16_t answer;
    void (*expectUser)(Filters&);
    void (*expectEffective)(Filters&);
};

TEST_F(SnapState, FilterCallsFollowTheSignOfTheIndex) {
    const FilterCase cases[] = {
        {"+22 is no index", [](SCData& s, int16_t* a) { *a = s.SetSnapFilter(22, 1, 1); }, 0, [](Filters&) {},
         [](Filters&) {}},
        {"-22 is no index", [](SCData& s, int16_t* a) { *a = s.SetSnapFilter(-22, 1, 1); }, 0,
         [](Filters&) {}, [](Filters&) {}},
        {"-5 changes the effective entry only", [](SCData& s, int16_t* a) { *a = s.SetSnapFilter(-5, 1, 0); },
         0, [](Filters&) {}, [](Filters& e) { e[5] = 1; }},
        {"an unchanged user entry still restores the effective ones",
         [](SCData& s, int16_t* a) {
             // Effective entry 5 is first switched on by itself. Writing 1 to user entry 3, which
             // already holds 1, still answers 1 and brings effective entry 5 back to 0.
             s.SetSnapFilter(-5, 1, 0);
             *a = s.SetSnapFilter(3, 1, 0);
         },
         1, [](Filters&) {}, [](Filters&) {}},
        {"a user entry changes both", [](SCData& s, int16_t* a) { *a = s.SetSnapFilter(9, 0, 1); }, 1,
         [](Filters& u) { u[9] = 0; }, [](Filters& e) { e[9] = 0; }},
        {"-100 leaves only entry 0",
         [](SCData& s, int16_t* a) {
             // Zero has no negative counterpart, so entry 0 needs a constant of its own to be
             // selected in the effective array alone.
             s.SelectOnlySnapFilter(SNAP_FILTER_ONLY_ZERO, 0);
             *a = s.GetSnapFilter(0);
         },
         1, [](Filters&) {}, [](Filters& e) { e.fill(0), e[0] = 1; }},
        {"-3 leaves only points on curves",
         [](SCData& s, int16_t* a) {
             s.SelectOnlySnapFilter(-3, 0);
             *a = s.GetSnapFilter(-3);
         },
         1, [](Filters&) {}, [](Filters& e) { e.fill(0), e[3] = 1; }},
        {"a positive index selects one user filter",
         [](SCData& s, int16_t* a) {
             // Without a minus sign the selection reaches the user array too, and the effective
             // entry 2 read next has gone from 1 to 0.
             s.SelectOnlySnapFilter(18, 1);
             *a = s.GetSnapFilter(-2);
         },
         0, [](Filters& u) { u.fill(0), u[18] = 1; }, [](Filters& e) { e.fill(0), e[18] = 1; }},
        {"a toggle inverts a user filter",
         [](SCData& s, int16_t* a) {
             // Entry 5 starts at 0, so the toggle turns it on in both arrays, unlike the -5 call
             // above, which leaves the user array alone.
             s.ToggleSnapFilter(5);
             *a = s.GetSnapFilter(-5);
         },
         1, [](Filters& u) { u[5] = 1; }, [](Filters& e) { e[5] = 1; }},
        {"SaveState takes the user's choice back",
         [](SCData& s, int16_t* a) {
             // Two effective entries are switched off while the user array keeps its 1s. SaveState
             // then makes the effective array match the user array again, so -18 reads 1.
             s.SetSnapFilter(-18, 0, 0);
             s.SetSnapFilter(-13, 0, 0);
             s.SaveState();
             *a = s.GetSnapFilter(-18);
         },
         1, [](Filters&) {}, [](Filters&) {}},
    };
    for (const FilterCase& c : cases) {
        SCData s;
        // No case expects -7, so an action that forgets to write its answer fails.
        int16_t answer = -7;
        c.act(s, &answer);
        // Both expectations start from the defaults and the whole arrays are compared, so a call
        // that disturbs an unrelated entry fails as well.
        Filters user = Defaults(), effective = Defaults();
        c.expectUser(user);
        c.expectEffective(effective);
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(s.userFilters, user) << c.what;
        EXPECT_EQ(s.effectiveFilters, effective) << c.what;
    }
}

TEST_F(SnapState, ThePushedUserFiltersComeBackWithTheDialogRefreshed) {
    s_.PushSnapFilters();
    // Both arrays now differ from the defaults: the user array through the positive index, the
    // effective one through the selection and -7. The pop has to repair both.
    s_.SelectOnlySnapFilter(3, 0);
    s_.SetSnapFilter(-7, 0, 0);
    // Cleared so that refreshes caused by the selection above cannot satisfy the check after the
    // pop.
    refreshes_ = 0;
    s_.PopSnapFilters();
    EXPECT_EQ(s_.userFilters, Defaults());
    EXPECT_EQ(s_.effectiveFilters, Defaults());
    EXPECT_GT(refreshes_, 0);

    // An empty stack changes nothing, not even narrowed effective filters.
    s_.SetSnapFilter(-2, 0, 0);
    refreshes_ = 0;
    s_.PopSnapFilters();
    // Entry 2 is 1 by default, so a 0 here shows that the empty pop did not copy the user filters
    // over the effective ones.
    EXPECT_EQ(s_.GetSnapFilter(-2), 0);
    EXPECT_EQ(s_.userFilters, Defaults());
    EXPECT_EQ(refreshes_, 0);
}

TEST_F(SnapState, TrackedPointsKeepTheLastFifteenWhileTrackingIsOn) {
    std::vector<Pt3D> points;
    for (int i = 0; i < 20; ++i)
        points.emplace_back(i, 0, 0);
    // The points have x from 0 to 19. Fifteen fit, so the first five are dropped and slot i holds
    // x = i + 5.
    s_.SetTrackedPoints(points.data(), 20);
    ASSERT_EQ(s_.trackedCount, 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(s_.trackedPoints[static_cast<std::size_t>(i)].x, i + 5);

    s_.trackingOn = 0;
    s_.SetTrackedPoints(points.data(), 3);
    EXPECT_EQ(s_.trackedCount, 15) << "the old list stays while tracking is off";
    s_.trackingOn = 1;
    // A null array is passed with a count of 0; with tracking on, this empties the list.
    s_.SetTrackedPoints(nullptr, 0);
    EXPECT_EQ(s_.trackedCount, 0);
}

TEST_F(SnapState, OptionsAndTheFaceFrame) {
    EXPECT_TRUE(s_.SnappingOn());
    // Option 1 starts on, so one toggle turns it off and accounts for the first refresh.
    s_.ToggleOption(1);
    EXPECT_EQ(s_.GetOption(1), 0);
    EXPECT_EQ(refreshes_, 1) << "the user's switch refreshes the dialog";
    // A nonzero value reads back as 1, and this call leaves the refresh count at 1, unlike the
    // toggle.
    s_.SetOption(0, 5);
    EXPECT_EQ(s_.optionActive, 1);
    EXPECT_EQ(refreshes_, 1);
    // The call with -1 answers 0 and the call with 1 answers 1; together they add a single
    // refresh.
    EXPECT_EQ(s_.ProjectToPlaneOption(-1), 0);
    EXPECT_EQ(s_.ProjectToPlaneOption(1), 1);
    EXPECT_EQ(refreshes_, 2);

    // The sevens are markers: if the call writes to the frame for an endpoint snap, the 7 is lost.
    Pt3D frame[3] = {Pt3D(7, 7, 7), Pt3D(7, 7, 7), Pt3D(7, 7, 7)};
    s_.snap.kind = SNAP_ENDPOINT;
    EXPECT_EQ(s_.GetSnapPlaneFrame(frame), 0);
    EXPECT_EQ(frame[0].x, 7.0) << "nothing written";
    s_.snap.kind = SNAP_ON_FACE;
    s_.snap.normal = Pt3D(0, 0, 1);
    ASSERT_EQ(s_.GetSnapPlaneFrame(frame), 1);
    EXPECT_EQ(frame[2].z, 1.0);
    // The third vector is the face normal. The first must be perpendicular to it, so their dot
    // product is 0, and the second must have unit length.
    EXPECT_NEAR(frame[0].x * frame[2].x + frame[0].y * frame[2].y + frame[0].z * frame[2].z, 0.0, 1e-12);
    EXPECT_NEAR(frame[1].Length(), 1.0, 1e-12);
}

TEST_F(SnapState, ResetTwoForgetsWhatResetOneWouldErase) {
    s_.lineCount = 2;
    s_.drawnLineCount = 2;
    s_.recentCount = 3;
    s_.acquiredCount = 1;
    s_.trackedCount = 4;
    s_.guideCount = 1;
    s_.snap.screenX = 10;
    s_.drawnSnap.screenX = 10;
    s_.snap.onFace = 1;
    s_.Reset(2);
    // One sum checks six counters, which works as long as none of them goes negative.
    EXPECT_EQ(s_.lineCount + s_.drawnLineCount + s_.recentCount + s_.acquiredCount + s_.trackedCount +
                  s_.guideCount,
              0);
    EXPECT_EQ(s_.snap.screenX, -1);
    EXPECT_EQ(s_.drawnSnap.screenX, -1) << "a later erase draws nothing";
    EXPECT_EQ(s_.snap.onFace, 0);
}

// The section as a preferences file holds it, read back.
SnapOptions ReadSection(const TempDir& dir, const std::string& lines) {
    const std::string path = dir.file("prefs.ini");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // IniFile opens it. Opening also truncates, so a second call in the same directory replaces
    // the first section.
    std::ofstream(path) << "[Drafting Assistant]\n" << lines;
    IniFile ini(path, false);
    return snap_ReadDraftingAssistant(ini);
}

TEST_F(SnapState, TheAngleListsStopAtNineNinetyNine) {
    TempDir dir;
    const SnapOptions a =
        ReadSection(dir,
                    "HitRadius=8\nPercentPoint=25\nAlignAngle00=15\nAlignAngle01=999\nAlignAngle02=30\n"
                    "CreationAngle00=10\nCreationAngle01=20\nCreationAngle02=30\n");
    // The percentage 25 is stored as the fraction 0.25. The 999 in AlignAngle01 ends that list, so
    // the 30 after it is not taken and the count is 1.
    EXPECT_EQ(a.hitRadius, 8);
    EXPECT_DOUBLE_EQ(a.percentPoint, 0.25);
    ASSERT_EQ(a.alignAngleCount, 1);
    EXPECT_EQ(a.alignAngles[0], 15.0);
    ASSERT_EQ(a.creationAngleCount, 3);
    EXPECT_EQ(a.creationAngles[2], 30.0);

    // Lists whose first key is absent keep the defaults; a hole ends a list.
    const SnapOptions b = ReadSection(dir, "AlignAngle01=60\nCreationAngle00=5\nCreationAngle02=7\n");
    // HitRadius is absent here, so its default of 12 applies. AlignAngle00 is missing, so the 60
    // is ignored and the two default angles stay. CreationAngle01 is the hole that cuts off the 7.
    EXPECT_EQ(b.hitRadius, 12);
    ASSERT_EQ(b.alignAngleCount, 2);
    EXPECT_EQ(b.alignAngles[1], 90.0);
    ASSERT_EQ(b.creationAngleCount, 1);
    EXPECT_EQ(b.creationAngles[0], 5.0);

    // The state takes the provider's settings when it is made.
    snap_SetOptionsProvider([&a] { return a; });
    // The provider has to be set before this call, since the new state takes its settings while it
    // is being made.
    SCData* state = snap_CreateState();
    EXPECT_EQ(state->hitRadius, 8);
    EXPECT_EQ(state->alignAngleCount, 1);
    // The provider holds a reference to the local a, so it must be removed before this test
    // returns.
    snap_SetOptionsProvider(nullptr);
}

}  // namespace
}  // namespace torvex::test
