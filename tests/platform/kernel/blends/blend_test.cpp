// The kernel's rounds and bevels: arguments refused with their reason, radii and distances
// per edge with exact volumes, the side a two-distance bevel measures from, the test seam
// and the loosened tolerances, a stop by the interrupt hook, tangent chains, points at a
// length along an edge, and the ids of the edges of the faces a blend rebuilds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include "platform/kernel/blends/blend.h"
#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/features/drill.h"
#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk::test {
namespace {

// Rounds and bevels edges of small blocks and compares the outcome with volumes, areas and
// positions worked out by hand. Edges and faces are found by a point lying on them, since a blend
// may renumber them. The fault hook, the interrupt hook and the loosened tolerances are state
// outside the bodies, so the fixture clears the hooks after each test and a scope object restores
// the tolerances.
constexpr double kPi = std::numbers::pi;

// A block 4 x 3 x 2 from the origin.
BodyPtr Box() {
    // The frame's origin is the centre of the block, so this one spans 0 to 4, 0 to 3 and 0 to 2.
    // Its volume of 24 is the starting value in the loss checks.
    return makeBlock(Frame{{2, 1.5, 1}}, 4, 3, 2).body;
}

// Returns the lowest index of an edge within 1e-6 of the point, or -1. Give a point inside the
// edge: a corner lies on several edges and the first would win.
int EdgeThrough(const Body& body, const Point3& p) {
    for (int e = 0; e < body.edgeCount(); ++e) {
        Point3 on;
        double d = 1;
        if (nearestPoint(body, e, p, on, d).ok() && d < 1e-6)
            return e;
    }
    return -1;
}

// Measures against one face at a time and returns the first that holds the point, or -1. A point
// on a shared edge would match either neighbour, so callers pass points inside a face.
int FaceThrough(const Body& body, const Point3& p) {
    for (int f = 0; f < body.faceCount(); ++f) {
        ClosestPoint c;
        if (closestPointOnFaces(body, p, f, c).ok() && c.distance < 1e-6)
            return f;
    }
    return -1;
}

class Blends : public ::testing::Test {
  protected:
    // Runs even when an ASSERT ends a test early. Without it a hook would act on later tests, and
    // the recording hook would keep a reference to a vector that is gone.
    void TearDown() override {
        setBlendFaultHook(nullptr);
        setInterruptHook(nullptr);
    }
};

TEST_F(Blends, RefusedArguments) {
    const BodyPtr box = Box();
    // An edge of a single-face sheet has a face on one side only, so a bevel has no second face to
    // reach.
    const BodyPtr sheet = sheetFromFace(*box, 0).body;
    // Comparisons with NaN are false, so a plain test for radius <= 0 would let it pass.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A block has 12 edges, numbered 0 to 11, so 12 is the first index out of range. The face in
    // the "face not beside" case is the top, while its edge borders the front and the bottom.
    struct Case {
        const char* what;
        OpResult result;
    } cases[] = {
        {"no edges", filletEdges(*box, std::vector<int>{}, 1.0)},
        {"zero radius", filletEdges(*box, std::vector<int>{0}, 0.0)},
        {"negative radius", filletEdges(*box, std::vector<int>{0}, -1.0)},
        {"radius not a number", filletEdges(*box, std::vector<int>{0}, nan)},
        {"edge out of range", filletEdges(*box, std::vector<int>{12}, 0.5)},
        {"no chamfer edges", chamferEdges(*box, std::vector<ChamferEdge>{})},
        {"zero distance", chamferEdges(*box, std::vector<ChamferEdge>{{0, -1, 0.0, 0.5}})},
        {"chamfer edge out of range", chamferEdges(*box, std::vector<ChamferEdge>{{-1, -1, 0.5, 0.5}})},
        {"face not beside",
         chamferEdges(*box, std::vector<ChamferEdge>{{EdgeThrough(*box, {2, 0, 0}),
                                                      FaceThrough(*box, {2, 1.5, 2}), 0.5, 0.25}})},
        {"laminar edge", chamferEdges(*sheet, std::vector<ChamferEdge>{{0, -1, 0.5, 0.5}})},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result.ok()) << c.what;
        // This code separates a refusal of the arguments from a blend that was tried and failed.
        EXPECT_EQ(c.result.outcome.code, Code::invalidArgument) << c.what;
        EXPECT_FALSE(c.result.outcome.message.empty()) << c.what;
    }
}

TEST_F(Blends, RadiiPerEdgeAndEachEdgeOnce) {
    const BodyPtr box = Box();
    const int a = EdgeThrough(*box, {2, 0, 0}), b = EdgeThrough(*box, {2, 3, 2});
    // Edge a comes twice; the loss below counts only its first radius, 0.25, so the later 0.75
    // must be ignored.
    const std::vector<FilletEdge> list{{a, 0.25}, {b, 0.5}, {a, 0.75}};
    const OpResult r = filletEdges(*box, std::span<const FilletEdge>(list));
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(test::isValid(*r.body));
    // A round of radius r takes r squared times (1 - pi/4) from the section, over a length of 4.
    // Here that is 0.3125 * 0.2146 * 4, about 0.268; the two edges are at opposite corners, so the
    // rounds do not meet.
    const double loss = (0.25 * 0.25 + 0.5 * 0.5) * (1 - kPi / 4) * 4;
    EXPECT_NEAR(24 - volumeOf(*r.body), loss, 1e-6);
}

TEST_F(Blends, TwoDistanceBevelMeasuresTheFirstDistanceOnTheGivenFace) {
    const BodyPtr box = Box();
    const int edge = EdgeThrough(*box, {2, 0, 0});
    const int front = FaceThrough(*box, {2, 0, 1}), bottom = FaceThrough(*box, {2, 1.5, 0});
    for (int side : {front, bottom}) {
        const OpResult r = chamferEdges(*box, std::vector<ChamferEdge>{{edge, side, 0.5, 0.25}});
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_TRUE(test::isValid(*r.body));
        // The removed wedge is 0.25 whichever face is named, so the volume cannot show which face
        // got which distance; the areas below do.
        EXPECT_NEAR(24 - volumeOf(*r.body), 0.5 * 0.25 / 2 * 4, 1e-9);
        // The given face lost 0.5 of its width, the other 0.25.
        double before = 0, after = 0;
        faceArea(*box, side, before);
        // The face is looked up again at a point the bevel leaves in place: above z = 0.5 on the
        // front, beyond y = 0.5 on the bottom.
        const int same = FaceThrough(*r.body, side == front ? Point3{2, 0, 1.5} : Point3{2, 2, 0});
        ASSERT_GE(same, 0);
        faceArea(*r.body, same, after);
        // The front goes from 8 to 6 and the bottom from 12 to 10. With the distances swapped the
        // loss would be 1 instead of 2.
        EXPECT_NEAR(before - after, 0.5 * 4, 1e-9) << (side == front ? "front" : "bottom");
    }
}

TEST_F(Blends, TheSeamSeesEveryCallAndTheLoosenedScopeRestores) {
    const BodyPtr box = Box();
    std::vector<BlendCall> calls;
    // Returning true makes the blend fail, so fillets go through and the chamfer does not; both
    // kinds are recorded first.
    setBlendFaultHook([&](const BlendCall& c) {
        calls.push_back(c);
        return c.kind == BlendKind::chamfer;
    });
    EXPECT_TRUE(filletEdges(*box, std::vector<int>{0}, 0.5).ok());
    {
        LoosenedBlendTolerances outer;
        { LoosenedBlendTolerances inner; }
        // The inner scope has ended by now, but the outer one must still hold the tolerances
        // loosened.
        EXPECT_TRUE(blendTolerancesLoosened());
        EXPECT_TRUE(filletEdges(*box, std::vector<int>{0, 1}, 0.25).ok());
        const OpResult refused = chamferEdges(*box, std::vector<ChamferEdge>{{0, -1, 0.5, 0.5}});
        // The arguments are valid, so the forced fault must show as failed, not as
        // invalidArgument.
        EXPECT_EQ(refused.outcome.code, Code::failed);
    }
    EXPECT_FALSE(blendTolerancesLoosened());
    // Two fillets and the chamfer: a call made to fail is seen as well.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, BlendKind::fillet);
    EXPECT_FALSE(calls[0].loosened);
    EXPECT_EQ(calls[1].edgeCount, 2);
    EXPECT_EQ(calls[1].firstValue, 0.25);
    EXPECT_TRUE(calls[1].loosened);
    EXPECT_EQ(calls[2].kind, BlendKind::chamfer);
}

TEST_F(Blends, TheInterruptHookStopsABlend) {
    const BodyPtr box = Box();
    // Set after the block is made, so only the blends run under a hook that asks to stop at once.
    setInterruptHook([] { return true; });
    EXPECT_EQ(filletEdges(*box, std::vector<int>{0}, 0.5).outcome.code, Code::interrupted);
    EXPECT_EQ(chamferEdges(*box, std::vector<ChamferEdge>{{0, -1, 0.5, 0.5}}).outcome.code,
              Code::interrupted);
}

TEST_F(Blends, TooLargeARadiusFails) {
    const BodyPtr box = Box();
    // A radius of 5 exceeds both faces beside the edge, which are 3 and 2 wide.
    const OpResult r = filletEdges(*box, std::vector<int>{EdgeThrough(*box, {2, 0, 0})}, 5.0);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.outcome.code, Code::ok);
}

TEST_F(Blends, ChainsAndPointsAlongEdges) {
    const BodyPtr box = Box();
    // Indexes out of range give an empty chain, whereas a sharp edge gives a chain of itself
    // alone.
    EXPECT_TRUE(smoothEdgeChain(*box, -1).empty());
    EXPECT_TRUE(smoothEdgeChain(*box, 12).empty());
    EXPECT_EQ(smoothEdgeChain(*box, 4), std::vector<int>{4});
    // A rounded vertical edge joins the top's two edges beside it into one chain of three.
    const int vertical = EdgeThrough(*box, {0, 0, 1});
    const BodyPtr rounded = filletEdges(*box, std::vector<int>{vertical}, 0.5).body;
    const int front = EdgeThrough(*rounded, {2, 0, 2});
    ASSERT_GE(front, 0);
    // The three are the front edge, the arc left by the round and the left edge; the arc is
    // tangent to both.
    EXPECT_EQ(smoothEdgeChain(*rounded, front).size(), 3u);

    const int edge = EdgeThrough(*box, {2, 0, 0});
    const std::array<int, 2> ends = box->edgeVertices(edge);
    for (int v : ends) {
        Point3 p;
        ASSERT_TRUE(pointAlongEdge(*box, edge, v, 1.0, p).ok());
        const Point3 from = box->vertexPoint(v);
        // The length counts from the given end: from x = 0 the point is at 1, from x = 4 at 3,
        // hence the absolute difference.
        EXPECT_NEAR(std::abs(p.x - from.x), 1.0, 1e-9);
        EXPECT_NEAR(p.y, 0, 1e-9);
    }
    Point3 p;
    // The edge is 4 long, so 4.5 would run past its far end.
    EXPECT_FALSE(pointAlongEdge(*box, edge, ends[0], 4.5, p).ok());
    // A valid vertex of the body, but on the opposite edge, so it is no end from which to measure.
    const int elsewhere = box->edgeVertices(EdgeThrough(*box, {2, 3, 2}))[0];
    EXPECT_FALSE(pointAlongEdge(*box, edge, elsewhere, 1.0, p).ok());
    EXPECT_FALSE(pointAlongEdge(*box, 99, ends[0], 1.0, p).ok());
}

// A round or bevel rebuilds the faces beside its edge, and the other edges of
// those faces with them: every edge but the blended one keeps its id (the rims
// of a hole in the rebuilt top face among them), and only the blend's own edges
// come without one.
TEST_F(Blends, EdgesOfTheRebuiltFacesKeepTheirIds) {
    const BodyPtr plate = makeBlock(Frame{{0, 0, -1}}, 10, 10, 2).body;
    // The plate's top is at z = 0 and its underside at z = -2, so this runs right through. With
    // radius 0.5 about y = 2 the rim passes through y = 1.5, the point used to find it.
    const OpResult drilled = drillHoles(*plate, {DrillHole{{0, 2, 1}, {0, 2, -3}, 0.5}});
    ASSERT_TRUE(drilled.ok()) << drilled.outcome.message;
    IdCounter counter;
    const BodyPtr holed = assignIds(*drilled.body, true, counter);
    // Blending this edge by 0.5 reaches back to y = 4.5, well clear of the hole, so the rim keeps
    // its shape while its face is rebuilt.
    const int edge = EdgeThrough(*holed, {0, 5, 0});
    const int rim = EdgeThrough(*holed, {0, 1.5, 0});
    ASSERT_GE(edge, 0);
    ASSERT_GE(rim, 0);
    struct Case {
        const char* what;
        OpResult result;
    } cases[] = {
        {"round", filletEdges(*holed, std::vector<int>{edge}, 0.5)},
        {"bevel", chamferEdges(*holed, std::vector<ChamferEdge>{{edge, -1, 0.5, 0.5}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.result.ok()) << c.result.outcome.message;
        const Body& out = *c.result.body;
        std::set<Id> kept;
        int without = 0;
        for (int e = 0; e < out.edgeCount(); ++e) {
            if (out.edgeId(e) == kNoId)
                ++without;
            else
                EXPECT_TRUE(kept.insert(out.edgeId(e)).second) << "id " << out.edgeId(e) << " twice";
        }
        // Goes through the old edges: the blended one must be gone from the set, and the others
        // must be there.
        for (int e = 0; e < holed->edgeCount(); ++e)
            EXPECT_EQ(kept.count(holed->edgeId(e)), e == edge ? 0u : 1u) << "edge " << e;
        EXPECT_EQ(without, 4) << "the blend's two long edges and its two ends";
        const int rimAfter = EdgeThrough(out, {0, 1.5, 0});
        ASSERT_GE(rimAfter, 0);
        EXPECT_EQ(out.edgeId(rimAfter), holed->edgeId(rim));
        // The history is indexed by edge numbers of the old body, so it takes rim and edge, not
        // rimAfter.
        EXPECT_FALSE(c.result.history.edgeDeleted[0][static_cast<size_t>(rim)]);
        EXPECT_TRUE(c.result.history.edgeDeleted[0][static_cast<size_t>(edge)]);
    }
}

}  // namespace
}  // namespace tvk::test
