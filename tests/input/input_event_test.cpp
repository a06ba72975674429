// The point-input record: growth of its block, the accessors' answers for bad
// indices (logged, never stale data, never the missing block) and the
// acceptance of the live point.
#include <gtest/gtest.h>

#include <cstdlib>

#include "modeling/base/mem.h"
#include "modeling/input/input_event.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

// Tests the point block of InputEvent by routing its allocations through CountingRealloc, which
// counts calls, keeps the last size and can refuse growth. These globals are shared by the tests,
// so SetUp resets them before installing the hook and TearDown takes it out again. The hook must
// be in place before a record is constructed, because the constructor already allocates.
int gReallocCalls = 0;
std::size_t gLastBytes = 0;
bool gFailGrowth = false;

void* CountingRealloc(void* block, std::size_t bytes) {
    ++gReallocCalls;
    gLastBytes = bytes;
    // The first block of a record comes with a null block; only growths fail.
    if (gFailGrowth && block != nullptr)
        return nullptr;
    // Refused calls are counted too, since the counter and size are updated before the failure
    // check.
    return MEM_Realloc(block, bytes);
}

class InputEventTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gReallocCalls = 0;
        gLastBytes = 0;
        gFailGrowth = false;
        input_SetPointRealloc(CountingRealloc);
    }
    void TearDown() override { input_SetPointRealloc(nullptr); }
};

TEST_F(InputEventTest, NewRecordHoldsTwentyZeroPointsAndTheDefaults) {
    InputEvent r(2, 200);
    EXPECT_EQ(r.AllocPts, 20);
    EXPECT_EQ(r.NumPts, 0);
    EXPECT_EQ(r.MinPts, 2);
    EXPECT_EQ(r.MaxPts, 200);
    // The block has three spare points beyond AllocPts: 20 + 3 = 23.
    EXPECT_EQ(gLastBytes, 23 * sizeof(Pt3D));
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(r.Pts[i], Pt3D()) << i;
    EXPECT_EQ(r.PlaneNormal, Pt3D(0, 0, 1));
    EXPECT_EQ(r.LastHit.ScreenH, -1);
    EXPECT_EQ(r.LastHit.SnapKind, -1);
    EXPECT_EQ(r.HiliteId, -1);
    EXPECT_EQ(r.ShowMarkers, 1);
    EXPECT_EQ(r.SnapAll, 1);
    InputEvent one;
    EXPECT_EQ(one.MinPts, 1);
    EXPECT_EQ(one.MaxPts, 1);
}

TEST_F(InputEventTest, IndexOneHundredFiftyGrowsTheBlockOnceToOneHundredSixtyZeroedPoints) {
    InputEvent r(2, 200);
    r.SetPts(19, 1, 2, 3);
    // The constructor's own allocation is dropped from the count, so the 1 below is the growth
    // alone.
    gReallocCalls = 0;
    Pt3D& p = r.RefPts(150);
    EXPECT_EQ(gReallocCalls, 1);
    EXPECT_EQ(gLastBytes, 163 * sizeof(Pt3D));
    EXPECT_EQ(r.AllocPts, 160);
    EXPECT_EQ(&p, &r.Pts[150]);
    EXPECT_EQ(r.Pts[19], Pt3D(1, 2, 3));
    // The old block ended at index 22, so the entries from 23 on are new and must have been zeroed
    // by the growth.
    for (int i = 23; i < 163; ++i)
        ASSERT_EQ(r.Pts[i], Pt3D()) << i;
}

TEST_F(InputEventTest, GrowthStopsAtMaxPts) {
    InputEvent r(1, 25);
    // Index 22 lies past AllocPts, so the block grows, but only to MaxPts: 25 points plus 3 spare
    // make 28.
    ASSERT_NE(r.AccessPts(22), nullptr);
    EXPECT_EQ(r.AllocPts, 25);
    EXPECT_EQ(gLastBytes, 28 * sizeof(Pt3D));
}

TEST_F(InputEventTest, OutOfRangeAccessesAreLoggedAndChangeNothing) {
    InputEvent r(2, 200);
    r.SetPts(3, 4, 5, 6);
    LogCapture log;
    // The shared zero point: whatever a caller wrote into it, it is zero again.
    Pt3D& zero = r.RefPts(200);
    EXPECT_EQ(zero, Pt3D());
    // The reference points at the shared zero point, so this write would show up in the next bad
    // access if RefPts did not clear it first.
    zero.Set(7, 7, 7);
    EXPECT_EQ(r.RefPts(-1), Pt3D());
    EXPECT_EQ(r.AccessPts(200), nullptr);
    Pt3D out(9, 9, 9);
    EXPECT_EQ(r.GetPts(out, 200), Pt3D());
    // GetPts overwrites the caller's point even for a bad index, so the nines do not survive.
    EXPECT_EQ(out, Pt3D());
    r.SetPts(200, 1, 1, 1);
    r.SetPts(-5, 1, 1, 1);
    EXPECT_EQ(r.AllocPts, 20);
    EXPECT_EQ(r.Pts[3], Pt3D(4, 5, 6));
    EXPECT_TRUE(log.Contains("RefPts: Index Out of Range"));
    EXPECT_TRUE(log.Contains("AccessPts: Index Out of Range"));
    EXPECT_TRUE(log.Contains("GetPts: Index Out of Range"));
    EXPECT_TRUE(log.Contains("SetPts: Index Out of Range"));
    // One line for each bad access: two by RefPts, one by AccessPts, one by GetPts and two by
    // SetPts.
    EXPECT_EQ(log.ErrorLines().size(), 6u);
}

TEST_F(InputEventTest, MinusNinetyNineIsTheFirstPoint) {
    InputEvent r;
    LogCapture log;
    // Of the negative indices tried here, -99 alone is accepted: it maps to index 0 and logs
    // nothing, while -1 and -5 are errors.
    EXPECT_EQ(r.AccessPts(-99), &r.Pts[0]);
    EXPECT_TRUE(log.ErrorLines().empty());
    EXPECT_EQ(r.AccessPts(1), nullptr);
    EXPECT_TRUE(log.Contains("AccessPts: Index Out of Range"));
}

TEST_F(InputEventTest, TheIndexAtAllocPtsIsHeldBySpareWithoutGrowth) {
    InputEvent r(1, 100);
    gReallocCalls = 0;
    // Index 20 equals AllocPts and falls in the first spare slot, whereas index 22 makes a block
    // of this size grow.
    ASSERT_NE(r.AccessPts(20), nullptr);
    EXPECT_EQ(r.AllocPts, 20);
}

TEST_F(InputEventTest, AppendPointGrowsAFullBlockAndStopsAtMaxPts) {
    InputEvent r(1, 30);
    r.NumPts = 20;
    r.Pts[20].Set(1, 1, 1);  // the live point, in the spare
    // AppendPoint takes no point: it counts in the one already at Pts[NumPts]. With 20 of 20 used
    // it first grows the block, and the live point must survive the move.
    EXPECT_TRUE(r.AppendPoint());
    EXPECT_EQ(r.NumPts, 21);
    EXPECT_EQ(r.AllocPts, 30);
    EXPECT_EQ(r.Pts[20], Pt3D(1, 1, 1));
    r.NumPts = 30;
    LogCapture log;
    // A full record is a normal end of input, so the refusal is not logged as an error.
    EXPECT_FALSE(r.AppendPoint());
    EXPECT_EQ(r.NumPts, 30);
    EXPECT_TRUE(log.ErrorLines().empty());
}

TEST_F(InputEventTest, AFailedGrowthKeepsTheBlockAndItsCount) {
    InputEvent r(2, 200);
    r.SetPts(5, 1, 2, 3);
    Pt3D* before = r.Pts;
    // Set after the constructor has its block, so the growth to index 150 is what fails. The old
    // block then stays owned by the record and its count stays 20.
    gFailGrowth = true;
    LogCapture log;
    EXPECT_EQ(r.AccessPts(150), nullptr);
    EXPECT_EQ(r.Pts, before);
    EXPECT_EQ(r.AllocPts, 20);
    EXPECT_EQ(r.Pts[5], Pt3D(1, 2, 3));
    EXPECT_TRUE(log.Contains("AccessPts: Index Out of Range"));
    r.NumPts = 20;
    EXPECT_FALSE(r.AppendPoint());
    EXPECT_EQ(r.NumPts, 20);
    // Indices inside the block still answer.
    EXPECT_EQ(r.AccessPts(10), &r.Pts[10]);
}

TEST_F(InputEventTest, ARecordWithoutABlockAnswersEveryIndexAsOutOfRange) {
    // Must come before the record is constructed, so that even the first allocation fails.
    input_SetPointRealloc([](void*, std::size_t) -> void* { return nullptr; });
    InputEvent r(2, 200);
    EXPECT_EQ(r.Pts, nullptr);
    EXPECT_EQ(r.AllocPts, 0);
    LogCapture log;
    EXPECT_EQ(r.AccessPts(0), nullptr);
    EXPECT_EQ(r.RefPts(0), Pt3D());
    EXPECT_FALSE(r.AppendPoint());
    // AccessPts and RefPts log one line each; AppendPoint returns false without logging.
    EXPECT_EQ(log.ErrorLines().size(), 2u);
}

}  // namespace
}  // namespace torvex::test
