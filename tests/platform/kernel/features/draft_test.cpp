// Face drafts: the drafted solid has the volume of the frustum it becomes, faces keep
// their ids, and faces that cannot be found or drafted give an outcome.
#include "platform/kernel/features/draft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

BodyPtr cube(IdCounter& counter) {
    return test::numbered(makeBlock(Frame{{0, 0, 1}}, 2, 2, 2), counter);  // z from 0 to 2
}

// Finds each side by its centre, in the order +x, -x, +y, -y; top and bottom are left out.
std::vector<Id> sideIds(const Body& b) {
    std::vector<Id> ids;
    for (Point3 p : {Point3{1, 0, 1}, Point3{-1, 0, 1}, Point3{0, 1, 1}, Point3{0, -1, 1}})
        ids.push_back(b.faceId(test::faceAtPoint(b, p)));
    return ids;
}

TEST(Draft, SidesNarrowAlongThePull) {
    for (double angle : {5.0, -5.0}) {
        SCOPED_TRACE(angle);
        IdCounter counter;
        const BodyPtr body = cube(counter);
        // The neutral plane is z = 0 and the pull is +z, so a positive angle leans the sides in
        // and a negative one leans them out.
        const OpResult r = taperFaces(*body, sideIds(*body), {0, 0, 0}, {0, 0, 1}, angle);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_TRUE(test::isValid(*r.body));
        // Over the height of 2 each side shifts by 2 tan(angle), and two opposite sides act on the
        // width: 1.65 at 5 degrees, 2.35 at -5.
        const double top = 2 - 2 * 2 * std::tan(angle * std::numbers::pi / 180);
        const double a1 = 4, a2 = top * top;
        // The frustum formula with height 2 gives about 6.68 at 5 degrees and 9.48 at -5.
        EXPECT_NEAR(test::volumeOf(*r.body), 2.0 / 3.0 * (a1 + a2 + std::sqrt(a1 * a2)), 1e-6);
        EXPECT_EQ(r.body->faceCount(), 6);
        EXPECT_EQ(r.body->faceIds(), body->faceIds());
        EXPECT_EQ(r.body->edgeIds(), body->edgeIds());
        // The bottom lies on the neutral plane and stays.
        const int bottom = test::faceAtPoint(*r.body, {0, 0, 0});
        EXPECT_EQ(r.body->faceId(bottom), body->faceId(test::faceAtPoint(*body, {0, 0, 0})));
    }
}

TEST(Draft, FailuresAreOutcomes) {
    IdCounter counter;
    const BodyPtr body = cube(counter);
    // No face of the cube carries id 999.
    const OpResult none = taperFaces(*body, {999}, {0, 0, 0}, {0, 0, 1}, 5);
    EXPECT_EQ(none.outcome.code, Code::invalidArgument);
    // A pull of zero length gives no direction.
    const OpResult zero = taperFaces(*body, sideIds(*body), {0, 0, 0}, {0, 0, 0}, 5);
    EXPECT_EQ(zero.outcome.code, Code::invalidArgument);
    // At 90 degrees the tangent is unbounded, so no drafted side exists.
    const OpResult steep = taperFaces(*body, sideIds(*body), {0, 0, 0}, {0, 0, 1}, 90);
    EXPECT_EQ(steep.outcome.code, Code::invalidArgument);
    // Besides its code, each failure must carry a message and no body.
    for (const OpResult* r : {&none, &zero, &steep}) {
        EXPECT_EQ(r->body, nullptr);
        EXPECT_FALSE(r->outcome.message.empty());
    }
}

}  // namespace
}  // namespace tvk
