// Transforms and copies: the geometry lands where it should, the result is a valid
// solid of the right volume, and every face and edge keeps its id and attributes.
#include "platform/kernel/bodies/transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/features/primitives.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

using test::isValid;
using test::volumeOf;

// A block from (1, 0, 1) to (3, 1, 2), numbered as an entity's first body, with a
// coloured face.
BodyPtr numberedBlock(IdCounter& counter) {
    // The block is centred on the frame's origin: 2 ± 1, 0.5 ± 0.5 and 1.5 ± 0.5 give the corners
    // above, and a volume of 2 x 1 x 1 = 2.
    BodyPtr b = test::numbered(makeBlock(Frame{{2, 0.5, 1.5}}, 2, 1, 1), counter);
    Attributes a;
    // One entry per face, so that index 2 exists before it is written. Only that face gets a
    // colour, so attributes that were lost or moved to another face show up in the comparison.
    a.faces.resize(b->faceCount());
    a.faces[2].color = Color{0.5, 0.25, 1};
    return b->withAttributes(a);
}

// Scans all vertices because a transform need not be judged by vertex order; the caller asks only
// whether some vertex lies within 1e-9 of p.
bool hasVertexAt(const Body& body, Point3 p) {
    for (int v = 0; v < body.vertexCount(); ++v) {
        if (test::near(body.vertexPoint(v), p, 1e-9))
            return true;
    }
    return false;
}

// One row of the table below. volumeFactor is the signed ratio of the result's volume to the
// block's, so a negative value stands for a body turned inside out.
struct TransformCase {
    const char* name;
    std::function<OpResult(const Body&)> apply;
    double volumeFactor;
    Point3 from, to;  // a vertex of the block and where it must go
};

TEST(Transforms, PlaceGeometryAndKeepIds) {
    const double s = std::sqrt(0.5);
    // Rows give x' = 1 - y and y' = x - 1, so (3, 0, 1) goes to (1, 2, 1).
    Matrix34 rotZ90{{{0, -1, 0, 1}, {1, 0, 0, -1}, {0, 0, 1, 0}}};  // 90 degrees about z through (1, 0, 0)
    // The determinant is -1: lengths are kept but handedness flips. (3, 1, 2) goes to (3, -1, 7).
    Matrix34 reflectY{{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 5}}};
    // A 45 degree turn about y. With s = sqrt(0.5) the rows have unit length, and (1, 0, 1) goes
    // to (s + s, 0, -s + s) = (2s, 0, 0).
    Matrix34 tilt{{{s, 0, s, 0}, {0, 1, 0, 0}, {-s, 0, s, 0}}};
    const TransformCase cases[] = {
        {"rotation", [&](const Body& b) { return transformRigid(b, rotZ90); }, 1, {3, 0, 1}, {1, 2, 1}},
        {"rigid with reflection",
         [&](const Body& b) { return transformRigid(b, reflectY); },
         1,
         {3, 1, 2},
         {3, -1, 7}},
        {"tilt", [&](const Body& b) { return transformRigid(b, tilt); }, 1, {1, 0, 1}, {2 * s, 0, 0}},
        {"mirror",
         [](const Body& b) {
             return mirrorBody(b, {0, 0, 0}, {0, 0, 1});
         },
         1,
         {1, 0, 2},
         {1, 0, -2}},
        {"uniform scale",
         [](const Body& b) {
             // The third factor is off by 5e-7, and the case passes only if it is treated as equal
             // to the others. Taken literally it would put the vertex at z = 3.0000005, outside
             // the 1e-9 of hasVertexAt.
             return scaleBody(b, {1, 0, 1}, 2, 2, 2.0000005);
         },
         8,
         {3, 1, 2},
         {5, 2, 3}},
        {"non-uniform scale",
         [](const Body& b) {
             return scaleBody(b, {0, 0, 0}, 2, 1, 3);
         },
         6,
         {3, 1, 2},
         {6, 1, 6}},
        {"negative scale",
         [](const Body& b) {
             // One negative factor mirrors the block, yet the expected volume stays positive: the
             // result must not come out inside out.
             return scaleBody(b, {0, 0, 0}, -1, 1, 1);
         },
         1,
         {3, 1, 2},
         {-3, 1, 2}},
        {"rotation about an axis",
         [](const Body& b) {
             // The axis direction has length 2, so it need not be a unit vector. From the axis,
             // (3, 1) is offset by (2, 1), which turns to (-1, 2) and lands on (0, 2).
             return transformRigid(b, rotation({1, 0, 0}, {0, 0, 2}, 90));
         },
         1,
         {3, 1, 2},
         {0, 2, 2}},
        {"translation",
         [](const Body& b) {
             return transformRigid(b, translation({-1, 2, 0.5}));
         },
         1,
         {3, 1, 2},
         {2, 3, 2.5}},
        {"copy", [](const Body& b) { return copyBody(b); }, 1, {3, 1, 2}, {3, 1, 2}},
        {"located rotation", [&](const Body& b) { return locateBody(b, rotZ90); }, 1, {3, 0, 1}, {1, 2, 1}},
        {"located translation",
         [](const Body& b) {
             return locateBody(b, translation({-1, 2, 0.5}));
         },
         1,
         {3, 1, 2},
         {2, 3, 2.5}},
        // Turned inside out: the volume integral changes its sign.
        {"reverse", [](const Body& b) { return reverseBody(b); }, -1, {3, 1, 2}, {3, 1, 2}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        IdCounter counter;
        const BodyPtr body = numberedBlock(counter);
        // Guards the table itself: the check on c.to means something only if c.from is a real
        // corner of the block.
        ASSERT_TRUE(hasVertexAt(*body, c.from));
        const OpResult r = c.apply(*body);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        // The reversed body is left out of the validity check; its expected volume of -2 is tested
        // below instead.
        if (c.volumeFactor > 0) {
            EXPECT_TRUE(isValid(*r.body));
        }
        EXPECT_NEAR(volumeOf(*r.body), 2.0 * c.volumeFactor, 1e-6);
        EXPECT_TRUE(hasVertexAt(*r.body, c.to));
        EXPECT_EQ(r.body->faceIds(), body->faceIds());
        EXPECT_EQ(r.body->edgeIds(), body->edgeIds());
        EXPECT_EQ(r.body->attributes(), body->attributes());
        // The input stays where it was.
        EXPECT_TRUE(hasVertexAt(*body, c.from));
    }
}

// Finds the face by a point on it before and after the mirror, so the id is tied to the geometry
// and not just to a matching index.
TEST(Transforms, FaceKeepsItsIdWhereverItGoes) {
    IdCounter counter;
    const BodyPtr body = numberedBlock(counter);
    const int top = test::faceAtPoint(*body, {2, 0.5, 2});
    const OpResult r = mirrorBody(*body, {0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(r.ok());
    const int image = test::faceAtPoint(*r.body, {2, 0.5, -2});
    // Stops here if no face was found at the mirrored point, before the index is used.
    ASSERT_GE(image, 0);
    EXPECT_EQ(r.body->faceId(image), body->faceId(top));
}

// A located body shares its input's surfaces and curves; its faces, edges and
// vertices are found again by shape (the maps made from the input's), also on a
// located body of a located body; a mirror is no location.
TEST(Transforms, ALocatedBodySharesTheGeometryAndFindsItsShapes) {
    IdCounter counter;
    const BodyPtr body = numberedBlock(counter);
    const OpResult once = locateBody(*body, rotation({0, 0, 0}, {0, 0, 1}, 30));
    ASSERT_TRUE(once.ok()) << once.outcome.message;
    const OpResult twice = locateBody(*once.body, translation({5, 0, 0}));
    ASSERT_TRUE(twice.ok());
    for (const BodyPtr& b : {once.body, twice.body}) {
        const Body::Topology& t = b->topology();
        // Must hold before the loop, which uses the same index into both face lists.
        ASSERT_EQ(t.faces.size(), body->topology().faces.size());
        for (int f = 0; f < b->faceCount(); ++f) {
            // A TShape is the underlying geometry and topology without location or orientation.
            // Equal handles therefore prove sharing, where a copy would have equal geometry but
            // another handle.
            EXPECT_TRUE(t.faces[f].TShape() == body->topology().faces[f].TShape()) << "face " << f;
            EXPECT_EQ(t.facePositionOf(t.faces[f]), f);
        }
        for (int e = 0; e < b->edgeCount(); ++e)
            EXPECT_EQ(t.edgePositionOf(t.edges[e]), e);
        for (int v = 0; v < b->vertexCount(); ++v)
            EXPECT_EQ(t.vertexPositionOf(t.vertices[v]), v);
        EXPECT_TRUE(isValid(*b));
        EXPECT_NEAR(volumeOf(*b), 2.0, 1e-9);
    }
    // The second placement composes with the first.
    const Point3 p = body->vertexPoint(0);
    // 30 degrees in radians. The turn comes first and the shift of 5 is added after it; in the
    // other order the shift would be turned too, adding 5c to x and 5sn to y.
    const double c = std::cos(std::numbers::pi / 6), sn = std::sin(std::numbers::pi / 6);
    EXPECT_TRUE(
        test::near(twice.body->vertexPoint(0), {c * p.x - sn * p.y + 5, sn * p.x + c * p.y, p.z}, 1e-9));

    // Shared by both calls below, so the second also shows that a success overwrites an earlier
    // failure.
    Outcome outcome;
    EXPECT_EQ(locatedBody(*body, Matrix34{{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}}}, &outcome), nullptr);
    EXPECT_FALSE(outcome.ok());
    EXPECT_NE(outcome.message.find("mirrors"), std::string::npos);
    EXPECT_NE(locatedBody(*body, translation({1, 1, 1}), &outcome), nullptr);
    EXPECT_TRUE(outcome.ok());
}

TEST(Transforms, RefusedInputsGiveAMessage) {
    IdCounter counter;
    const BodyPtr body = numberedBlock(counter);
    Matrix34 scaling{{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}}};
    Matrix34 notANumber;
    // A single NaN in the translation column, which leaves the rotation part untouched. NaN makes
    // every ordered comparison false, so a check of the form "error > tolerance" alone would let
    // it through.
    notANumber.m[1][3] = NAN;
    // Covers a matrix that changes lengths, a NaN, a zero factor that would flatten the block, a
    // mirror normal without direction, and bodies around a null shape.
    const OpResult results[] = {
        transformRigid(*body, scaling),
        transformRigid(*body, notANumber),
        scaleBody(*body, {0, 0, 0}, 1, 0, 1),
        mirrorBody(*body, {0, 0, 0}, {0, 0, 0}),
        transformRigid(*makeBody(TopoDS_Shape()), Matrix34{}),
        locateBody(*body, scaling),
        locateBody(*body, notANumber),
        locateBody(*makeBody(TopoDS_Shape()), Matrix34{}),
    };
    for (const OpResult& r : results) {
        // A refusal has to be complete: no body, a failed outcome and a text that says why.
        EXPECT_EQ(r.body, nullptr);
        EXPECT_FALSE(r.outcome.ok());
        EXPECT_FALSE(r.outcome.message.empty());
    }
}

}  // namespace
}  // namespace tvk
