// Sweeps of profile faces (straight, drafted, up to a face, revolved, along a path),
// path wires, the inside-out test, the half-space subtraction of sheets and the sewing
// of several bodies: volumes against closed forms, validity, and ids carried through.
#include "platform/kernel/sweeps/sweeps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/bodies/body_ids.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/model_range.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/bodies/transforms.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/booleans/heal.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/face_ops.h"
#include "platform/kernel/geometry/geom.h"

namespace tvk {
namespace {

constexpr double kPi = std::numbers::pi;

BodyPtr Block(double x, double y, double z, double sx, double sy, double sz) {
    Frame f;
    f.origin = {x, y, z};
    return makeBlock(f, sx, sy, sz).body;
}

// The face of a body whose normal points along the axis (z: 2, sign by `up`).
int FaceFacing(const Body& body, bool up) {
    for (int f = 0; f < body.faceCount(); ++f) {
        double u0, u1, v0, v1;
        Point3 p, n;
        if (faceParamRange(body, f, u0, u1, v0, v1) &&
            evalFace(body, f, (u0 + u1) / 2, (v0 + v1) / 2, p, n) && (up ? n.z > 0.5 : n.z < -0.5))
            return f;
    }
    return -1;
}

// The square [0, 1]^2 in z = 0 as a sheet with ids, its normal up.
BodyPtr Square() {
    const BodyPtr block = Block(0.5, 0.5, -0.5, 1, 1, 1);
    BodyPtr sheet = sheetFromFace(*block, FaceFacing(*block, true)).body;
    IdCounter counter;
    return assignIds(*sheet, true, counter);
}

double VolumeOf(const OpResult& r) {
    double v = 0;
    EXPECT_TRUE(r.ok()) << r.outcome.message;
    if (r.ok())
        EXPECT_TRUE(volume(*r.body, v));
    return v;
}

TEST(Sweeps, StraightAndDraftedSweepsOfAFace) {
    const BodyPtr square = Square();
    struct Case {
        const char* name;
        Point3 vector;
        double draftDegrees;
        double volume;
    } cases[] = {
        {"along the normal", {0, 0, 2}, 0, 2.0},
        {"against the normal", {0, 0, -2}, 0, -2.0},
        {"slanted", {1, 0, 2}, 0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpResult r = sweepFaceAlongVector(*square, 0, c.vector, c.draftDegrees * kPi / 180);
        const double v = VolumeOf(r);
        EXPECT_NEAR(std::abs(v), std::abs(c.volume), 1e-9);
        EXPECT_EQ(r.body->faceCount(), 6);
        EXPECT_TRUE(isValid(*r.body));
        // The profile face continues as a cap, with its id.
        EXPECT_GE(r.body->findFace(square->faceId(0)), 0);
        EXPECT_EQ(insideOut(*r.body), v < 0);
    }
    // A draft widens the section along the sweep; every side stays a plane.
    const double t = std::tan(10 * kPi / 180);
    const OpResult drafted = sweepFaceAlongVector(*square, 0, {0, 0, 1}, 10 * kPi / 180);
    const double top = 1 + 2 * t;
    EXPECT_NEAR(std::abs(VolumeOf(drafted)), (1 + top + top * top) / 3, 1e-6);
    EXPECT_EQ(drafted.body->faceCount(), 6);
    for (int f = 0; f < drafted.body->faceCount(); ++f)
        EXPECT_EQ(geom::faceSurfaceKind(*drafted.body, f), geom::SurfaceKind::plane);
    EXPECT_GE(drafted.body->findFace(square->faceId(0)), 0);
    // Refusals.
    EXPECT_EQ(sweepFaceAlongVector(*square, 0, {0, 0, 0}, 0).outcome.code, Code::invalidArgument);
    EXPECT_EQ(sweepFaceAlongVector(*square, 0, {1, 0, 0}, 0).outcome.code, Code::invalidArgument);
    EXPECT_EQ(sweepFaceAlongVector(*square, 0, {1, 0, 1}, 0.1).outcome.code, Code::invalidArgument);
    EXPECT_EQ(sweepFaceAlongVector(*square, 0, {0, 0, 1}, kPi / 2).outcome.code, Code::invalidArgument);
    EXPECT_EQ(sweepFaceAlongVector(*square, 3, {0, 0, 1}, 0).outcome.code, Code::invalidArgument);
    EXPECT_FALSE(sweepFaceAlongVector(*square, 0, {0, 0, 1}, -60 * kPi / 180).ok());  // closes early
}

// A planar profile in z = 0 from closed outlines (the first the outer one), its normal up.
BodyPtr Profile(const std::vector<std::vector<Point3>>& outlines) {
    std::vector<BodyPtr> wires;
    for (std::vector<Point3> points : outlines) {
        points.push_back(points.front());
        const OpResult w = geom::makePolylineWire(points, true);
        EXPECT_TRUE(w.ok()) << w.outcome.message;
        wires.push_back(w.body);
    }
    const OpResult sheet = wires.size() == 1 ? geom::coverPlanarWire(*wires[0], {0, 0, 1})
                                             : coverPlanarEdges(wires, {0, 0, 1}, 1e-7);
    EXPECT_TRUE(sheet.ok()) << sheet.outcome.message;
    IdCounter counter;
    return assignIds(*sheet.body, true, counter);
}

// Drafted sweeps of profiles of straight edges, against the volume of the drafted
// prism: the section at height z is the outline offset by d = z tan(a), of area
// A + P d + K d^2 (K = 4 for outlines of right angles, 0 with a square hole of
// them), integrated over the height. The sides stay planes, one per edge.
TEST(Sweeps, DraftedSweepsOfStraightEdgedProfiles) {
    const std::vector<Point3> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<Point3> ell{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    const std::vector<Point3> split{{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<Point3> frame{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const std::vector<Point3> hole{{1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}};
    struct Case {
        const char* name;
        std::vector<std::vector<Point3>> outlines;
        double height, degrees;
        double area, perimeter, corners;
        int faces;
    } cases[] = {
        {"square widening", {square}, 1, 10, 1, 4, 4, 6},
        {"square narrowing", {square}, 1, -10, 1, 4, 4, 6},
        {"square swept down", {square}, -2, 10, 1, 4, 4, 6},
        {"L widening", {ell}, 1, 10, 3, 8, 4, 8},
        {"L narrowing", {ell}, 1.5, -8, 3, 8, 4, 8},
        {"an edge split in two", {split}, 1, 10, 1, 4, 4, 7},
        {"a frame with a square hole", {frame, hole}, 1, 10, 12, 24, 0, 10},
        {"a frame narrowing", {frame, hole}, 1, -10, 12, 24, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BodyPtr profile = Profile(c.outlines);
        const OpResult r = sweepFaceAlongVector(*profile, 0, {0, 0, c.height}, c.degrees * kPi / 180);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        const double h = std::abs(c.height), t = std::tan(c.degrees * kPi / 180);
        const double expected = c.area * h + c.perimeter * t * h * h / 2 + c.corners * t * t * h * h * h / 3;
        const double v = VolumeOf(r);
        EXPECT_NEAR(std::abs(v), expected, 1e-7);
        // Oriented as the straight sweep of the same face is.
        EXPECT_EQ(v < 0, VolumeOf(sweepFaceAlongVector(*profile, 0, {0, 0, c.height}, 0)) < 0);
        EXPECT_EQ(insideOut(*r.body), v < 0);
        EXPECT_TRUE(isValid(*r.body));
        EXPECT_EQ(r.body->faceCount(), c.faces);
        for (int f = 0; f < r.body->faceCount(); ++f)
            EXPECT_EQ(geom::faceSurfaceKind(*r.body, f), geom::SurfaceKind::plane);
        // The profile continues as the foot, with its id.
        EXPECT_GE(r.body->findFace(profile->faceId(0)), 0);
    }
    // Narrowed until the top closes: no solid.
    EXPECT_FALSE(sweepFaceAlongVector(*Profile({square}), 0, {0, 0, 1}, -30 * kPi / 180).ok());
    // The hole closes before the top: no solid.
    EXPECT_FALSE(sweepFaceAlongVector(*Profile({frame, hole}), 0, {0, 0, 4}, 20 * kPi / 180).ok());
}

TEST(Sweeps, UpToAFaceOfAnotherBody) {
    const BodyPtr square = Square();
    const BodyPtr wall = Block(0, 0, 4, 20, 20, 2);  // bottom at z = 3
    const int bottom = FaceFacing(*wall, false);
    ASSERT_GE(bottom, 0);
    const OpResult r = sweepFaceToFace(*square, 0, {0, 0, 1}, *wall, bottom);
    EXPECT_NEAR(std::abs(VolumeOf(r)), 3.0, 1e-7);
    EXPECT_TRUE(isValid(*r.body));
    // Swept away from the face: it is never reached.
    EXPECT_FALSE(sweepFaceToFace(*square, 0, {0, 0, -1}, *wall, bottom).ok());
}

TEST(Sweeps, RevolutionsAndPaths) {
    // The square [1, 2] x [0, 1] in the x-z plane.
    const BodyPtr block = Block(1.5, 0, 0.5, 1, 1, 1);
    int face = -1;
    for (int f = 0; f < block->faceCount(); ++f) {
        double u0, u1, v0, v1;
        Point3 p, n;
        if (faceParamRange(*block, f, u0, u1, v0, v1) &&
            evalFace(*block, f, (u0 + u1) / 2, (v0 + v1) / 2, p, n) && std::abs(n.y) > 0.5 &&
            std::abs(p.y) < 0.6 && p.y < 0)
            face = f;
    }
    ASSERT_GE(face, 0);
    const BodyPtr profile = sheetFromFace(*block, face).body;
    const OpResult whole = revolveFace(*profile, 0, {0, 0, 0}, {0, 0, 1}, 2 * kPi);
    EXPECT_NEAR(std::abs(VolumeOf(whole)), kPi * 3, 1e-7);
    EXPECT_TRUE(isValid(*whole.body));
    const OpResult quarter = revolveFace(*profile, 0, {0, 0, 0}, {0, 0, 1}, kPi / 2);
    EXPECT_NEAR(std::abs(VolumeOf(quarter)), kPi * 3 / 4, 1e-7);
    EXPECT_FALSE(revolveFace(*profile, 0, {0, 0, 0}, {0, 0, 0}, kPi).ok());
    EXPECT_FALSE(revolveFace(*profile, 0, {0, 0, 0}, {0, 0, 1}, 0).ok());
    // An axis through a point beyond the model's range is refused at once.
    EXPECT_FALSE(revolveFace(*profile, 0, {0, -2.7e154, 0}, {0, 0, 1}, kPi).ok());
    EXPECT_FALSE(sweepFaceAlongVector(*profile, 0, {0, 2 * kModelRange, 0}, 0).ok());

    // A path of two segments, and one that does not join.
    std::vector<BodyPtr> legs = {geom::makeSegment({0, 0, 0}, {0, 0, 4}).body,
                                 geom::makeSegment({0, 0, 4}, {0, 3, 4}).body};
    const OpResult path = joinPathWire(legs);
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(path.body->edgeCount(), 2);
    Point3 start, tangent;
    ASSERT_TRUE(wireStart(*path.body, start, tangent));
    EXPECT_EQ(start, (Point3{0, 0, 0}));
    EXPECT_NEAR(tangent.z, 1.0, 1e-12);
    std::vector<BodyPtr> apart = {legs[0], geom::makeSegment({5, 5, 5}, {6, 6, 6}).body};
    EXPECT_FALSE(joinPathWire(apart).ok());

    const std::vector<BodyPtr> straight = {legs[0]};
    const OpResult along = sweepFaceAlongPath(*Square(), 0, *joinPathWire(straight).body);
    EXPECT_NEAR(std::abs(VolumeOf(along)), 4.0, 1e-6);
    EXPECT_TRUE(isValid(*along.body));
}

TEST(Sweeps, SegmentsRunningEndToEndJoinOnSharedVertices) {
    const Point3 a{0, 0, 0}, b{4, 0, 0}, c{4, 3, 0}, d{0, 3, 1};
    auto leg = [](Point3 p, Point3 q) { return geom::makeSegment(p, q).body; };
    struct Case {
        const char* what;
        std::vector<BodyPtr> legs;
        int edges, vertices;  // as many vertices as edges: the chain closes
    };
    const Case cases[] = {
        {"a closed triangle", {leg(a, b), leg(b, c), leg(c, a)}, 3, 3},
        {"an open chain", {leg(a, b), leg(b, c), leg(c, d)}, 3, 4},
        {"legs out of order", {leg(b, c), leg(a, b), leg(c, d)}, 3, 4},
        {"a leg run backwards", {leg(a, b), leg(c, b), leg(c, d)}, 3, 4},
    };
    for (const Case& k : cases) {
        const OpResult joined = joinPathWire(k.legs);
        ASSERT_TRUE(joined.ok()) << k.what << ": " << joined.outcome.message;
        EXPECT_EQ(joined.body->edgeCount(), k.edges) << k.what;
        EXPECT_EQ(joined.body->vertexCount(), k.vertices) << k.what;
        EXPECT_TRUE(isValid(*joined.body)) << k.what;
        Point3 start, tangent;
        ASSERT_TRUE(wireStart(*joined.body, start, tangent)) << k.what;
    }
    // A leg given twice is no chain of its own: the general builder answers.
    const BodyPtr once = leg(a, b);
    const std::vector<BodyPtr> twice = {once, once};
    const OpResult doubled = joinPathWire(twice);
    if (doubled.ok())
        EXPECT_LE(doubled.body->edgeCount(), 2);
}

TEST(Sweeps, InsideOutSolids) {
    const BodyPtr block = Block(0, 0, 0, 1, 2, 3);
    EXPECT_FALSE(insideOut(*block));
    EXPECT_TRUE(insideOut(*reverseBody(*block).body));
    EXPECT_FALSE(insideOut(*Square()));
    // Solids of planes and straight edges answer from their volume's sign, others from the
    // classifier: both ways agree with the measured volume, for a solid with a hole too.
    const BodyPtr cylinder = makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1, 1, 1, {1, 0, 0}).body;
    const BodyPtr holed =
        booleanOp(BooleanKind::subtract, *Block(0, 0, 0, 4, 4, 1), {Block(0, 0, 0, 1, 1, 3).get()}).body;
    ASSERT_TRUE(cylinder && holed);
    for (const BodyPtr& solid : {block, cylinder, holed}) {
        for (bool turned : {false, true}) {
            const BodyPtr b = turned ? reverseBody(*solid).body : solid;
            double v = 0;
            ASSERT_TRUE(volume(*b, v));
            EXPECT_EQ(insideOut(*b), v < 0) << solid->faceCount() << " faces, turned " << turned;
        }
    }
}

// A prism or revolution faces outward whichever side of the profile it grows from and
// whichever way the profile faces: the orientation test may trust it.
TEST(Sweeps, PrismsAndRevolutionsFaceOutward) {
    const BodyPtr up = Square();
    const BodyPtr down = reverseBody(*up).body;
    for (const BodyPtr& profile : {up, down}) {
        for (double sign : {1.0, -1.0}) {
            SCOPED_TRACE(::testing::Message()
                         << "profile " << (profile == up ? "up" : "down") << ", sign " << sign);
            const OpResult prism = sweepFaceAlongVector(*profile, 0, {0.3, 0, 2 * sign}, 0);
            EXPECT_NEAR(VolumeOf(prism), 2.0, 1e-9);
            EXPECT_FALSE(insideOut(*prism.body));
            // About the line x = -1 in the profile's plane.
            const OpResult part = revolveFace(*profile, 0, {-1, 0, 0}, {0, sign, 0}, sign * kPi / 3);
            const OpResult whole = revolveFace(*profile, 0, {-1, 0, 0}, {0, sign, 0}, 2 * kPi);
            EXPECT_NEAR(VolumeOf(part), 1.5 * kPi / 3, 1e-7);
            EXPECT_NEAR(VolumeOf(whole), 1.5 * 2 * kPi, 1e-7);
            EXPECT_FALSE(insideOut(*part.body));
            EXPECT_FALSE(insideOut(*whole.body));
        }
    }
}

TEST(SheetTools, HalfSpacesBehindSheetsAndSewing) {
    const BodyPtr block = Block(0, 0, 0, 2, 2, 2);
    const BodyPtr cut = Block(0, 0, 0.0, 4, 4, 1);  // its top face at z = 0.5
    const BodyPtr sheet = sheetFromFace(*cut, FaceFacing(*cut, true)).body;
    const OpResult upper = subtractBehindSheets(*block, {sheet.get()});
    EXPECT_NEAR(VolumeOf(upper), 2.0, 1e-9);
    EXPECT_NEAR(boundingBox(*upper.body).min.z, 0.5, 1e-9);
    const OpResult lower = subtractBehindSheets(*block, {reverseBody(*sheet).body.get()});
    EXPECT_NEAR(VolumeOf(lower), 6.0, 1e-9);
    // A sheet beside the block cuts nothing apart.
    const BodyPtr away = sheetFromFace(*Block(10, 0, 0, 1, 1, 1), 0).body;
    EXPECT_FALSE(subtractBehindSheets(*block, {away.get()}).ok());
    EXPECT_GT(sectionEdgeCount(*block, *cut), 0);
    EXPECT_EQ(sectionEdgeCount(*block, *Block(10, 0, 0, 1, 1, 1)), 0);

    // Six faces sewn into a solid, their ids kept; five stay open.
    IdCounter counter;
    std::vector<BodyPtr> faces;
    for (int f = 0; f < block->faceCount(); ++f)
        faces.push_back(assignIds(*sheetFromFace(*block, f).body, true, counter));
    bool closed = false;
    const OpResult sewn = sewBodies(faces, 1e-6, &closed);
    ASSERT_TRUE(sewn.ok());
    EXPECT_TRUE(closed);
    EXPECT_NEAR(std::abs(VolumeOf(sewn)), 8.0, 1e-9);
    for (const BodyPtr& f : faces)
        EXPECT_GE(sewn.body->findFace(f->faceId(0)), 0);
    faces.pop_back();
    EXPECT_TRUE(sewBodies(faces, 1e-6, &closed).ok());
    EXPECT_FALSE(closed);
    const OpResult tolerant = makeTolerant(block, 1e-6);
    ASSERT_TRUE(tolerant.ok());
    EXPECT_EQ(tolerant.body->faceCount(), 6);
}

}  // namespace
}  // namespace tvk
