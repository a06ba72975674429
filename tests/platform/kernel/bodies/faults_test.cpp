// The error numbers kernel failures carry: a failure whose reason the user can
// act on names it (a zero radius, edges a radius cannot round, a shell wall
// thicker than a rounded face, with that face as the culprit), and any other
// failure of an operation names the operation, so that the program can say in
// its own words what failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/ops_occt.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/local_ops.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/fingerprint.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk::test {
namespace {

BodyPtr Block(double sx, double sy, double sz) {
    return makeBlock(Frame{}, sx, sy, sz).body;
}

// The block's edges along its top face (the highest edges).
std::vector<int> TopEdges(const Body& body) {
    double top = -1e300;
    for (int e = 0; e < body.edgeCount(); ++e) {
        EdgeEnds ends;
        if (edgeEnds(body, e, ends))
            top = std::max({top, ends.start.z, ends.end.z});
    }
    std::vector<int> edges;
    for (int e = 0; e < body.edgeCount(); ++e) {
        EdgeEnds ends;
        if (edgeEnds(body, e, ends) && std::abs(ends.start.z - top) < 1e-9 &&
            std::abs(ends.end.z - top) < 1e-9)
            edges.push_back(e);
    }
    return edges;
}

TEST(KernelFaults, EachFailureNamesItsReasonOrItsOperation) {
    const BodyPtr block = Block(4, 3, 1);
    struct Case {
        const char* name;
        std::function<Outcome()> run;
        Fault fault;
    };
    const std::vector<int> top = TopEdges(*block);
    const Case cases[] = {
        {"a sphere of radius 0",
         [] {
             return makeSphere({0, 0, 0}, 0).outcome;
         },
         Fault::radiusNotPositive},
        {"a cylinder of diameter 0",
         [] {
             return makeCylinderCone({0, 0, 0}, {0, 0, 2}, 0, 0, 0, {1, 0, 0}).outcome;
         },
         Fault::radiusNotPositive},
        {"a cylinder of height 0",
         [] {
             return makeCylinderCone({0, 0, 0}, {0, 0, 0}, 1, 1, 1, {1, 0, 0}).outcome;
         },
         Fault::heightNotPositive},
        {"a block of no height", [] { return makeBlock(Frame{}, 1, 1, 0).outcome; }, Fault::sizeNotPositive},
        {"a prism of two sides", [] { return makePrism(Frame{}, 1, 1, 1, 2).outcome; }, Fault::tooFewSides},
        {"a pyramid of 1001 sides", [] { return makePyramid(Frame{}, 1, 1, 1, 0, 1001).outcome; },
         Fault::tooManySides},
        {"a sphere beyond the model's range",
         [] {
             return makeSphere({2e15, 0, 0}, 1).outcome;
         },
         Fault::beyondModelRange},
        {"a block placed beyond the model's range",
         [] {
             Frame far;
             far.origin = {0, -3e15, 0};
             return makeBlock(far, 1, 1, 1).outcome;
         },
         Fault::beyondModelRange},
        {"a torus whose tube is wider than its ring", [] { return makeTorus(Frame{}, 1, 2).outcome; },
         Fault::torusTubeTooWide},
        {"a blend of radius 0", [&] { return filletEdges(*block, top, 0.0).outcome; },
         Fault::blendRadiusNotPositive},
        {"a blend wider than the block", [&] { return filletEdges(*block, top, 5.0).outcome; },
         Fault::blendTooLarge},
        {"a shell of no wall", [&] { return shellBody(*block, {}, 0.0).outcome; },
         Fault::thicknessNotPositive},
        {"an interrupted operation",
         [&] {
             setInterruptHook([] { return true; });
             const Outcome o = filletEdges(*block, top, 0.1).outcome;
             setInterruptHook(nullptr);
             return o;
         },
         Fault::interrupted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = c.run();
        ASSERT_FALSE(o.ok());
        EXPECT_EQ(o.fault, c.fault) << o.message;
    }
}

// A failure inside an operation's guard that has no reason of its own takes
// the operation's error number; the kernel's text stays the developer's.
TEST(KernelFaults, TheGuardNamesTheOperation) {
    const OpResult r = guardedOp("shell", Fault::shell, [] {
        OpResult failed;
        failed.outcome = Outcome::failure(Code::failed, "shell: the kernel made nothing");
        return failed;
    });
    EXPECT_EQ(r.outcome.fault, Fault::shell);
    EXPECT_EQ(r.outcome.message, "shell: the kernel made nothing");
    const Outcome thrown =
        guarded("shell", Fault::shell, []() -> Outcome { throw std::runtime_error("boom"); });
    EXPECT_EQ(thrown.fault, Fault::shell);
    EXPECT_EQ(thrown.code, Code::kernelError);
    const Outcome own = guarded("shell", Fault::shell, [] {
        return Outcome::failure(Code::invalidArgument, Fault::notASolid,
                                "shell: only a solid can be hollowed");
    });
    EXPECT_EQ(own.fault, Fault::notASolid) << "a reason of its own stays";
    EXPECT_EQ(guarded("shell", Fault::shell, [] { return Outcome::success(); }).fault, Fault::none);
}

// A block with its upright edges rounded by 0.2, shelled inwards with its top
// open: a wall of 0.1 is made; a wall of 0.3 the rounds cannot keep, and the
// failure says so, naming a rounded face as the culprit.
TEST(KernelFaults, AShellWallThickerThanARoundedFaceNamesTheFace) {
    const BodyPtr block = Block(4, 3, 1);
    std::vector<int> upright;
    for (int e = 0; e < block->edgeCount(); ++e) {
        EdgeEnds ends;
        if (edgeEnds(*block, e, ends) && std::abs(ends.start.z - ends.end.z) > 0.5)
            upright.push_back(e);
    }
    ASSERT_EQ(upright.size(), 4u);
    const OpResult rounded = filletEdges(*block, upright, 0.2);
    ASSERT_TRUE(rounded.ok()) << rounded.outcome.message;
    const Body& body = *rounded.body;
    int top = -1;
    double highest = -1e300;
    for (int f = 0; f < body.faceCount(); ++f) {
        const Point3 c = faceCentre(body, f);
        if (c.z > highest) {
            highest = c.z;
            top = f;
        }
    }
    ASSERT_GE(top, 0);
    const OpResult thin = shellBody(body, {top}, -0.1);
    EXPECT_TRUE(thin.ok()) << thin.outcome.message;
    const OpResult thick = shellBody(body, {top}, -0.3);
    ASSERT_FALSE(thick.ok());
    EXPECT_EQ(thick.outcome.fault, Fault::wallThickerThanRound) << thick.outcome.message;
    EXPECT_EQ(thick.outcome.culpritKind, TopoKind::face);
    ASSERT_GE(thick.outcome.culpritIndex, 0);
    EXPECT_NE(geom::faceSurfaceKind(body, thick.outcome.culpritIndex), geom::SurfaceKind::plane)
        << "the culprit is one of the rounds";
    EXPECT_EQ(thick.outcome.culpritId, body.faceId(thick.outcome.culpritIndex));
}

}  // namespace
}  // namespace tvk::test
