// Holes drilled directly against the same holes subtracted by a Boolean: through and
// blind holes in a block give the same volume and faces and a valid body, the block's
// faces keep their ids; holes the drilling cannot make (across an edge, into a face
// that is not square to them, ending on a face) are refused so that the caller
// subtracts them instead; a stop asked for ends the drilling.
#include "platform/kernel/features/drill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/bodies/core.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"

namespace tvk {
namespace {

constexpr double kPi = std::numbers::pi;

// A block 10 x 10 x 2 from z = 0 to 2 with ids.
BodyPtr Block() {
    // The frame's origin is the block's centre, so x and y run from -5 to 5. The counter is local:
    // each call numbers its block afresh.
    IdCounter counter;
    return assignIds(*makeBlock(Frame{{0, 0, 1}}, 10, 10, 2).body, false, counter);
}

// A failed measurement is reported here but does not stop the test; the caller then goes on with
// whatever v holds, 0 if it was not written.
double VolumeOf(const Body& b) {
    double v = 0;
    EXPECT_TRUE(volume(b, v).ok());
    return v;
}

// The reference for the drilling: one cylinder per hole, with the hole's radius at both ends, all
// subtracted in one Boolean.
BodyPtr Subtracted(const Body& blank, const std::vector<DrillHole>& holes) {
    std::vector<BodyPtr> tools;
    // The Boolean takes plain pointers, so tools must own the cylinders until it returns. Growing
    // tools moves the owning pointers, not the bodies, and the entries of list stay good.
    std::vector<const Body*> list;
    for (const DrillHole& h : holes) {
        tools.push_back(makeCylinderCone(h.start, h.end, h.radius, h.radius, h.radius, {1, 0, 0}).body);
        list.push_back(tools.back().get());
    }
    return booleanOp(BooleanKind::subtract, blank, list).body;
}

TEST(Drill, ThroughAndBlindHolesComeOutAsTheBooleanMakesThem) {
    const BodyPtr block = Block();
    const struct {
        const char* what;
        std::vector<DrillHole> holes;
        // The volume lost counts only the part of the hole inside the block: a hole from z = 2 to
        // -498 is 500 long but removes 2 of height, for radius 0.5 pi * 0.25 * 2 = 1.57.
        double removed;
    } rows[] = {
        {"through from the top", {{{1, 1, 2}, {1, 1, -498}, 0.5}}, kPi * 0.25 * 2},
        {"two through, one from below",
         {{{1, 1, 2}, {1, 1, -498}, 0.5}, {{-2, 3, 0}, {-2, 3, 500}, 1}},
         kPi * 0.25 * 2 + kPi * 2},
        {"blind", {{{0, 0, 2}, {0, 0, 1}, 1}}, kPi * 1},
        {"from inside the block out through the top", {{{3, -3, 1}, {3, -3, 5}, 0.5}}, kPi * 0.25},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const OpResult drilled = drillHoles(*block, row.holes);
        ASSERT_TRUE(drilled.ok()) << drilled.outcome.message;
        EXPECT_TRUE(isValid(*drilled.body));
        EXPECT_NEAR(VolumeOf(*drilled.body), 200 - row.removed, 1e-9);
        const BodyPtr reference = Subtracted(*block, row.holes);
        ASSERT_TRUE(reference);
        // A through hole adds its wall, 6 + 1 = 7 faces; a blind one adds a floor too, 6 + 2 = 8.
        EXPECT_EQ(drilled.body->faceCount(), reference->faceCount());
        EXPECT_NEAR(VolumeOf(*drilled.body), VolumeOf(*reference), 1e-9);
        // Every face of the block is there with its id; the new faces have none yet.
        for (Id id : block->faceIds())
            EXPECT_GE(drilled.body->findFace(id), 0) << id;
        int without = 0;
        for (Id id : drilled.body->faceIds())
            without += id == kNoId ? 1 : 0;
        // As the block's six ids were all found, the faces without an id must be exactly the ones
        // the drilling added.
        EXPECT_EQ(without, drilled.body->faceCount() - block->faceCount());
    }
}

// In the first row the hole reaches x = 4.8 + 0.5 = 5.3, past the side at 5. In the last it spans
// z = 0.5 to 1.5 and touches no face, so there is none to open.
TEST(Drill, HolesItCannotMakeAreRefused) {
    const BodyPtr block = Block();
    const struct {
        const char* what;
        DrillHole hole;
    } rows[] = {
        {"across the block's edge", {{4.8, 0, 2}, {4.8, 0, -498}, 0.5}},
        {"sideways into a face not square to it", {{-5, 0, 1}, {5, 0, 1}, 0.5}},
        {"ending on the bottom face", {{0, 0, 2}, {0, 0, 0}, 0.5}},
        {"of no size", {{0, 0, 2}, {0, 0, 1}, 0}},
        {"inside the block, leaving a void", {{3, -3, 1.5}, {3, -3, 0.5}, 0.5}},
    };
    for (const auto& row : rows) {
        const OpResult r = drillHoles(*block, {row.hole});
        EXPECT_FALSE(r.ok()) << row.what;
        EXPECT_EQ(r.outcome.code, Code::invalidArgument) << row.what << ": " << r.outcome.message;
    }
    // Two holes that meet.
    const OpResult r = drillHoles(*block, {{{0, 0, 2}, {0, 0, -498}, 1}, {{1.5, 0, 2}, {1.5, 0, -498}, 1}});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.outcome.code, Code::invalidArgument) << r.outcome.message;
}

TEST(Drill, TheBlankIsLeftAsItWas) {
    const BodyPtr block = Block();
    // A copy taken before the drilling, so that a change to the block's own list would show.
    const std::vector<Id> faces = block->faceIds();
    const OpResult drilled = drillHoles(*block, {{{1, 1, 2}, {1, 1, -498}, 0.5}});
    ASSERT_TRUE(drilled.ok());
    EXPECT_EQ(block->faceCount(), 6);
    EXPECT_EQ(block->faceIds(), faces);
    EXPECT_NEAR(VolumeOf(*block), 200, 1e-9);
    EXPECT_TRUE(isValid(*block));
}

TEST(Drill, AStopAskedForEndsTheDrilling) {
    setInterruptHook([] { return true; });
    const OpResult stopped = drillHoles(*Block(), {{{1, 1, 2}, {1, 1, -498}, 0.5}});
    // The hook is shared by the whole process; it is cleared before the checks so that later work
    // is not stopped as well.
    setInterruptHook(nullptr);
    EXPECT_EQ(stopped.outcome.code, Code::interrupted) << stopped.outcome.message;
    EXPECT_EQ(stopped.body, nullptr);
}

TEST(Drill, ABodyDrilledAlreadyTakesHolesClearOfTheOldOnes) {
    // The block is a temporary that lives until drillHoles returns; the tests below need only the
    // result.
    const OpResult first = drillHoles(*Block(), {{{1, 1, 2}, {1, 1, -498}, 0.5}});
    ASSERT_TRUE(first.ok());
    // The blank now has a hole wall without an id, and the drilling has to accept it.
    const OpResult beside = drillHoles(*first.body, {{{3, 3, 2}, {3, 3, -498}, 0.5}});
    ASSERT_TRUE(beside.ok()) << beside.outcome.message;
    EXPECT_TRUE(isValid(*beside.body));
    EXPECT_NEAR(VolumeOf(*beside.body), 200 - 2 * kPi * 0.25 * 2, 1e-9);
    // The new axis is 0.6 from the old one, less than the 0.5 + 0.5 the two radii need, so the
    // hole would break into the old wall.
    const OpResult across = drillHoles(*first.body, {{{1.6, 1, 2}, {1.6, 1, -498}, 0.5}});
    EXPECT_EQ(across.outcome.code, Code::invalidArgument) << across.outcome.message;
}

TEST(Drill, AGridOfHolesInAPlate) {
    // The plate is not numbered: drilling works on a blank without ids too.
    const BodyPtr plate = makeBlock(Frame{{50, 50, 5}}, 100, 100, 10).body;
    std::vector<DrillHole> holes;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            holes.push_back({{5.0 + 10 * i, 5.0 + 10 * j, 10}, {5.0 + 10 * i, 5.0 + 10 * j, -490}, 2.5});
    const OpResult drilled = drillHoles(*plate, holes);
    ASSERT_TRUE(drilled.ok()) << drilled.outcome.message;
    // The plate's 6 faces and one wall for each of the 100 through holes.
    EXPECT_EQ(drilled.body->faceCount(), 106);
    EXPECT_NEAR(VolumeOf(*drilled.body), 100000 - 100 * kPi * 6.25 * 10, 1e-6);
    EXPECT_TRUE(isValid(*drilled.body));
}

}  // namespace
}  // namespace tvk
