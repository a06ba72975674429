// Local face operations, edge and vertex moves, deformations and imprinted parting lines
// on real solids: exact volumes, ids that follow the history, and every result valid.
#include <gtest/gtest.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepLProp_SLProps.hxx>
#include <Bnd_Box.hxx>

#include <cmath>
#include <numbers>
#include <set>

#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/booleans/parting.h"
#include "platform/kernel/deform/deform.h"
#include "platform/kernel/features/draft.h"
#include "platform/kernel/features/local_ops.h"
#include "platform/kernel/features/move_topology.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/geom.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk::test {
namespace {

// Takes the lowest corner and the sizes; makeBlock wants the centre, hence the half sizes. Blocks
// made with the same counter draw their ids from one sequence.
BodyPtr block(double x0, double y0, double z0, double sx, double sy, double sz, IdCounter& ids) {
    Frame f;
    f.origin = {x0 + sx / 2, y0 + sy / 2, z0 + sz / 2};
    return numbered(makeBlock(f, sx, sy, sz), ids);
}

// A set drops order and repeats: comparing two shows which ids are present, not how many faces
// carry each.
std::set<Id> idsOf(const Body& b) {
    return {b.faceIds().begin(), b.faceIds().end()};
}

// The box of a body: min and max corners.
void bounds(const Body& b, Point3& lo, Point3& hi) {
    Bnd_Box box;
    // The two flags leave out the triangulation and the shape's tolerances, so the box follows the
    // geometry closely enough to be compared at 1e-6.
    BRepBndLib::AddOptimal(shapeOf(b), box, Standard_False, Standard_False);
    double a, c, d, e, f, g;
    // Get fills the three minima first, then the three maxima.
    box.Get(a, c, d, e, f, g);
    lo = {a, c, d};
    hi = {e, f, g};
}

// The outward normal of a planar face at its centre.
gp_Dir normalOf(const Body& b, int face) {
    BRepAdaptor_Surface s(faceAt(b, face));
    // The middle of the parameter range; on a curved face the normal would hold for that point
    // only.
    const double u = (s.FirstUParameter() + s.LastUParameter()) / 2,
                 v = (s.FirstVParameter() + s.LastVParameter()) / 2;
    BRepLProp_SLProps props(s, u, v, 1, 1e-9);
    gp_Dir n = props.Normal();
    // The surface's normal ignores how the face uses it: on a reversed face the material lies on
    // the other side, and without the flip the normal would point inwards.
    if (faceAt(b, face).Orientation() == TopAbs_REVERSED)
        n.Reverse();
    return n;
}

// GoogleTest makes a new fixture for each test, so ids start afresh. A test whose session does not
// start is not run, and the fault hook is cleared even after a failed assertion, so none reaches
// the next test.
class LocalOps : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(startSession()); }
    void TearDown() override { setLocalOpFaultHook(nullptr); }
    IdCounter ids;
};

TEST_F(LocalOps, ShellOfABlockWithTheTopOpenLeavesTheWall) {
    const BodyPtr b = block(0, 0, 0, 10, 10, 10, ids);
    const int top = faceAtPoint(*b, {5, 5, 10});
    ASSERT_GE(top, 0);
    const OpResult r = shellBody(*b, {top}, -1.0);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(isValid(*r.body));
    // A negative thickness grows the wall inwards. The cavity is 8 x 8 wide and, with the top
    // open, 9 deep: 1000 - 576 = 424.
    EXPECT_NEAR(volumeOf(*r.body), 424.0, 1e-6);
    // The five outer faces keep their ids; the inner walls carry none yet.
    int kept = 0, fresh = 0;
    const std::set<Id> before = idsOf(*b);
    // Counted face by face, not through a set, because the new faces share the one value for no id
    // and would collapse into one.
    for (Id id : r.body->faceIds())
        (before.count(id) != 0 ? kept : fresh) += 1;
    // The rim left where the open face was is new too.
    EXPECT_EQ(kept, 5);
    EXPECT_EQ(fresh, 6);
    // A negative index means not found: the id of the opened face is gone, not handed on to the
    // rim.
    EXPECT_LT(r.body->findFace(b->faceId(top)), 0);
}

TEST_F(LocalOps, ShellWithFacesOfTheirOwnThickness) {
    const BodyPtr b = block(0, 0, 0, 10, 10, 10, ids);
    const int top = faceAtPoint(*b, {5, 5, 10});
    const int bottom = faceAtPoint(*b, {5, 5, 0});
    const int side = faceAtPoint(*b, {0, 5, 5});
    // The pairs override the general thickness for their faces only: 2 at the bottom, 3 at x = 0,
    // and 1 at the three other sides.
    const OpResult r = shellBody(*b, {top}, -1.0, {{bottom, -2.0}, {side, -3.0}});
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(isValid(*r.body));
    // The cavity runs from x = 3 to 9, y = 1 to 9 and z = 2 to 10.
    EXPECT_NEAR(volumeOf(*r.body), 1000.0 - 6 * 8 * 8, 1e-6);
}

// Shells the kernel answers but that are not the hollowed solid asked for
// fail as the shell: a wall thicker than a torus's tube leaves the torus as it
// was or a stray sliver of it, each "valid".
TEST_F(LocalOps, AShellThatIsNotTheWallAskedForFails) {
    Frame at;
    // Ring radius 2, tube radius 0.5: an inward wall must stay below 0.5 to leave a cavity in the
    // tube.
    const BodyPtr torus = numbered(makeTorus(at, 2.0, 0.5), ids);
    struct Case {
        const char* what;
        BodyPtr body;
        std::vector<int> open;
        double thickness;
    } cases[] = {
        {"a wall far thicker than the tube", torus, {}, -5.5},
        {"a wall just thicker than the ring", torus, {}, -4.9},
    };
    for (const Case& c : cases) {
        // No face is opened here, so a good result would be a closed solid with a hollow inside.
        const OpResult r = shellBody(*c.body, c.open, c.thickness);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.outcome.code, Code::invalidResult) << c.what << ": " << r.outcome.message;
        // The outcome must also name a fault, not just say that the result is invalid.
        EXPECT_NE(r.outcome.fault, Fault::none) << c.what;
    }
    // The same torus takes a wall inside its tube.
    const OpResult thin = shellBody(*torus, {}, -0.25);
    ASSERT_TRUE(thin.ok()) << thin.outcome.message;
    // The cavity is a tube of radius 0.5 - 0.25 = 0.25, so the cross-section left is pi * (0.25 -
    // 0.0625), carried round the ring's length of 4 pi: about 7.40.
    EXPECT_NEAR(volumeOf(*thin.body), 2 * M_PI * M_PI * 2.0 * (0.25 - 0.0625), 1e-3);
}

TEST_F(LocalOps, ThickenASheetToEitherSideOrBoth) {
    const BodyPtr b = block(0, 0, 0, 4, 3, 2, ids);
    // The block's top face as a sheet of area 4 x 3 = 12 at z = 2, its normal pointing up;
    // positive thickness therefore grows upwards.
    const OpResult sheet = sheetFromFace(*b, faceAtPoint(*b, {2, 1.5, 2}));
    ASSERT_TRUE(sheet.ok());
    struct Case {
        double t;
        bool both;
        double zLo, zHi;
    } cases[] = {{0.5, false, 2, 2.5}, {-0.5, false, 1.5, 2}, {0.5, true, 1.5, 2.5}};
    for (const Case& c : cases) {
        const OpResult r = thickenSheet(*sheet.body, c.t, c.both);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_TRUE(isValid(*r.body));
        EXPECT_NEAR(volumeOf(*r.body), 12.0 * (c.both ? 1.0 : 0.5), 1e-6);
        Point3 lo, hi;
        bounds(*r.body, lo, hi);
        EXPECT_NEAR(lo.z, c.zLo, 1e-6);
        EXPECT_NEAR(hi.z, c.zHi, 1e-6);
    }
}

TEST_F(LocalOps, OffsetFacesKeepTheirIdsAndZeroIsRefused) {
    const BodyPtr b = block(0, 0, 0, 4, 3, 2, ids);
    const int top = faceAtPoint(*b, {2, 1.5, 2});
    const OpResult r = offsetFaces(*b, {{top, 1.0}});
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(isValid(*r.body));
    // The top rises from 2 to 3: 4 x 3 x 3 = 36.
    EXPECT_NEAR(volumeOf(*r.body), 36.0, 1e-6);
    EXPECT_EQ(idsOf(*r.body), idsOf(*b));
    EXPECT_GE(faceAtPoint(*r.body, {2, 1.5, 3}), 0);
    // Equal sets alone would not show two ids swapped; the face now at z = 3 must be the one that
    // was the top.
    EXPECT_EQ(r.body->faceId(faceAtPoint(*r.body, {2, 1.5, 3})), b->faceId(top));
    EXPECT_FALSE(offsetFaces(*b, {{top, 0.0}}).ok());
}

TEST_F(LocalOps, WholeBodyOffset) {
    const BodyPtr b = block(0, 0, 0, 4, 3, 2, ids);
    const OpResult r = offsetBody(*b, 0.5);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    // Each side moves out by 0.5, so each size grows by 1. The product is exact only with sharp
    // corners; rounded ones would give less than 60.
    EXPECT_NEAR(volumeOf(*r.body), 5 * 4 * 3, 1e-6);
}

TEST_F(LocalOps, RemovingABossClosesTheGapAndATopFaceLeavesItOpen) {
    const BodyPtr base = block(0, 0, 0, 4, 3, 2, ids);
    const BodyPtr boss = block(1, 1, 2, 1, 1, 1, ids);
    const BodyPtr united = numbered(unite(*base, *boss), ids);
    ASSERT_TRUE(united);
    std::vector<int> bossFaces;
    // The boss's top and its four sides; its underside went into the union and is no longer a
    // face.
    for (const Point3& p :
         std::vector<Point3>{{1.5, 1.5, 3}, {1, 1.5, 2.5}, {2, 1.5, 2.5}, {1.5, 1, 2.5}, {1.5, 2, 2.5}})
        bossFaces.push_back(faceAtPoint(*united, p));
    const OpResult closed = removeFaces(*united, bossFaces);
    ASSERT_TRUE(closed.ok()) << closed.outcome.message;
    EXPECT_EQ(closed.body->kind(), BodyKind::solid);
    // The base's top closes over the boss's footprint, which brings back 4 x 3 x 2 = 24.
    EXPECT_NEAR(volumeOf(*closed.body), 24.0, 1e-6);
    EXPECT_TRUE(isValid(*closed.body));

    // The four sides around the top are upright and never meet above it, so nothing can close the
    // gap: the result is a sheet of the other five faces.
    const OpResult open = removeFaces(*base, {faceAtPoint(*base, {2, 1.5, 2})});
    ASSERT_TRUE(open.ok()) << open.outcome.message;
    EXPECT_EQ(open.body->kind(), BodyKind::sheet);
    EXPECT_EQ(open.body->faceCount(), 5);
}

TEST_F(LocalOps, MoveAndMatchPlanarFaces) {
    const BodyPtr b = block(0, 0, 0, 4, 3, 2, ids);
    const int top = faceAtPoint(*b, {2, 1.5, 2});
    // Only the part of the move along the face's normal counts: the 5 in x slides the plane within
    // itself, the 1 in z raises it, giving 4 x 3 x 3 = 36.
    const OpResult moved = moveFaces(*b, {top}, {5, 0, 1});
    ASSERT_TRUE(moved.ok()) << moved.outcome.message;
    EXPECT_NEAR(volumeOf(*moved.body), 36.0, 1e-6);
    EXPECT_EQ(idsOf(*moved.body), idsOf(*b));

    // The top laid onto a parallel plane of another body, then onto a tilted one.
    const BodyPtr other = block(10, 0, 0, 1, 1, 5, ids);
    const OpResult parallel = matchFaceToPlane(*b, top, *other, faceAtPoint(*other, {10.5, 0.5, 5}));
    ASSERT_TRUE(parallel.ok()) << parallel.outcome.message;
    // The other block's top lies at z = 5, so the height becomes 5: 4 x 3 x 5 = 60.
    EXPECT_NEAR(volumeOf(*parallel.body), 60.0, 1e-6);

    const BodyPtr wedge = numbered(makeSlab({{0, 0, 0}, {6, 0, 0}, {0, 0, 6}}, {0, 5, 0}, 0.0), ids);
    ASSERT_TRUE(wedge);
    int slope = -1;
    // Looks for the normal (1, 0, 1) / sqrt 2, with x and z both about 0.707. The two end caps
    // also have equal x and z, both 0, which is why x must exceed 0.5 as well.
    for (int f = 0; f < wedge->faceCount(); ++f)
        if (std::abs(normalOf(*wedge, f).X() - normalOf(*wedge, f).Z()) < 1e-9 &&
            normalOf(*wedge, f).X() > 0.5)
            slope = f;
    ASSERT_GE(slope, 0);
    const OpResult tilted = matchFaceToPlane(*b, top, *wedge, slope);
    ASSERT_TRUE(tilted.ok()) << tilted.outcome.message;
    EXPECT_TRUE(isValid(*tilted.body));
    // The top now runs down the plane x + z = 6: the block from z = 0 up to 6 - x.
    EXPECT_NEAR(volumeOf(*tilted.body), 3.0 * (6 * 4 - 8), 1e-6);
    EXPECT_EQ(idsOf(*tilted.body), idsOf(*b));
}

// Faces carried by a map: parallel planes are offset, turned ones tilted, all by one call;
// the ids stay, the result is valid, and a curved face or a flattening map is refused.
TEST_F(LocalOps, FacesCarriedByAMapMoveTurnScaleAndMirror) {
    const BodyPtr b = block(0, 0, 0, 4, 3, 2, ids);
    const int top = faceAtPoint(*b, {2, 1.5, 2});
    const int right = faceAtPoint(*b, {4, 1.5, 1});
    Matrix34 scale;
    // A Matrix34 starts as the identity, so only the entries that differ are set here and below.
    for (int i = 0; i < 3; ++i)
        scale.m[i][i] = 2.0;
    Matrix34 mirror;  // in the plane z = 3
    mirror.m[2][2] = -1.0;
    // z goes to 6 - z, so the top at z = 2 lands at 4 and the volume is 4 x 3 x 4 = 48.
    mirror.m[2][3] = 6.0;
    const double tilt = std::tan(10.0 * std::numbers::pi / 180.0);
    struct Case {
        const char* name;
        std::vector<int> faces;
        Matrix34 map;
        double volume;
    } cases[] = {
        {"moved", {top, right}, translation({1, 0, 1}), 5.0 * 3 * 3},
        {"moved within their planes", {top}, translation({3, 2, 0}), 24.0},
        // The top turned 10 degrees about the y axis through (0, 0, 2): z = 2 - x tan 10.
        {"turned", {top}, rotation({0, 0, 2}, {0, 1, 0}, 10.0), 3.0 * (8.0 - 8.0 * tilt)},
        {"scaled", {top, right}, scale, 8.0 * 3 * 4},
        {"mirrored", {top}, mirror, 4.0 * 3 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpResult r = transformFaces(*b, c.faces, c.map);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        EXPECT_TRUE(isValid(*r.body));
        EXPECT_NEAR(volumeOf(*r.body), c.volume, 1e-6);
        EXPECT_EQ(idsOf(*r.body), idsOf(*b));
    }

    const BodyPtr round = numbered(makeCylinderCone({0, 0, 0}, {0, 0, 3}, 1, 1, 1, {1, 0, 0}), ids);
    ASSERT_TRUE(round);
    const int side = faceAtPoint(*round, {1, 0, 1.5});
    const OpResult curved = transformFaces(*round, {side}, translation({1, 0, 0}));
    EXPECT_FALSE(curved.ok());
    // The outcome points to the curved face by its index in the body.
    EXPECT_EQ(curved.outcome.culpritIndex, side);
    Matrix34 flat;
    // Sends each z to 0, so the map has no inverse.
    flat.m[2][2] = 0.0;
    EXPECT_FALSE(transformFaces(*b, {top}, flat).ok());
    // An empty list of faces is refused as well, not answered with an unchanged body.
    EXPECT_FALSE(transformFaces(*b, {}, translation({1, 0, 0})).ok());
}

TEST_F(LocalOps, MovingAnEdgeRebuildsTheFacesAroundIt) {
    const BodyPtr b = block(0, 0, 0, 4, 3, 2, ids);
    int edge = -1;
    for (int e = 0; e < b->edgeCount(); ++e)
        if (near(edgeCentre(*b, e), {2, 0, 2}))
            edge = e;
    ASSERT_GE(edge, 0);
    // Along the end faces' planes: every rebuilt face stays planar.
    const OpResult r = moveEdge(*b, edge, {0, -1, 1});
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(isValid(*r.body));
    EXPECT_EQ(r.body->faceCount(), 6);
    EXPECT_EQ(idsOf(*r.body), idsOf(*b));
    // Compares the lists, so the edges must keep their order as well as their ids.
    EXPECT_EQ(r.body->edgeIds(), b->edgeIds());
    // The end faces are quadrilaterals (0,0)-(3,0)-(3,2)-(-1,3) in y and z.
    EXPECT_NEAR(volumeOf(*r.body), 4.0 * 8.5, 1e-6);
    // A move out of those planes twists the end faces: they become ruled.
    const OpResult twisted = moveEdge(*b, edge, {0.5, -1, 1});
    ASSERT_TRUE(twisted.ok()) << twisted.outcome.message;
    EXPECT_TRUE(isValid(*twisted.body));
}

TEST_F(LocalOps, MovingAVertexAndARefusedCurvedNeighbour) {
    const BodyPtr b = block(0, 0, 0, 4, 3, 2, ids);
    int vertex = -1;
    for (int v = 0; v < b->vertexCount(); ++v)
        if (near(b->vertexPoint(v), {4, 3, 2}))
            vertex = v;
    ASSERT_GE(vertex, 0);
    // Each of the three faces at this corner has one of its four corners lifted 0.5 out of its
    // plane, so none of them can stay planar.
    const OpResult r = moveVertex(*b, vertex, {0.5, 0.5, 0.5});
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    EXPECT_TRUE(isValid(*r.body));
    EXPECT_EQ(idsOf(*r.body), idsOf(*b));

    // The axis runs up the block's corner at the origin, so the cut takes a quarter cylinder out
    // of it and leaves a curved face there.
    const BodyPtr cyl = numbered(makeCylinderCone({0, 0, 0}, {0, 0, 2}, 1, 1, 1, {1, 0, 0}), ids);
    const BodyPtr cut = numbered(subtract(*b, *cyl), ids);
    ASSERT_TRUE(cut);
    int beside = -1;
    for (int e = 0; e < cut->edgeCount(); ++e)
        if (near(edgeCentre(*cut, e), {2.5, 0, 2}))
            beside = e;
    ASSERT_GE(beside, 0);
    const OpResult refused = moveEdge(*cut, beside, {0, 0, 1});
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.outcome.culpritKind, TopoKind::edge);
}

TEST_F(LocalOps, TwistKeepsTheVolumeAndABendTurnsTheEndFace) {
    const BodyPtr b = block(-1, -1, 0, 2, 2, 10, ids);
    const OpResult twisted = deformBody(*b, twistMap({0, 0, 0}, {0, 0, 10}, 0, std::numbers::pi / 2, 1));
    ASSERT_TRUE(twisted.ok()) << twisted.outcome.message;
    EXPECT_TRUE(isValid(*twisted.body));
    // A twist turns each cross-section in its own plane, so its area stays 4 over the length of
    // 10. The rebuilt faces may miss that by a thousandth, here 0.04.
    EXPECT_NEAR(volumeOf(*twisted.body), 40.0, 40.0 * 0.001);
    EXPECT_EQ(idsOf(*twisted.body), idsOf(*b));

    const BodyPtr bar = block(0, -1, 0, 20, 2, 1, ids);
    BendParams p;
    p.root = {0, 0, 0};
    p.neutralAxis = {1, 0, 0};
    p.bendDirection = {0, 0, 1};
    p.radius = 5;
    p.angleRadians = std::numbers::pi / 2;
    const OpResult bent = deformBody(*bar, bendMap(p), 1e-3);
    ASSERT_TRUE(bent.ok()) << bent.outcome.message;
    EXPECT_TRUE(isValid(*bent.body));
    const int end = bent.body->findFace(bar->faceId(faceAtPoint(*bar, {20, 0, 0.5})));
    ASSERT_GE(end, 0);
    const gp_Dir n = normalOf(*bent.body, end);
    // The quarter turn takes the end face's normal from +x to +z, so n.Z() is the cosine of the
    // angle still missing. The clamp keeps a value rounded just past 1 from making acos return
    // NaN.
    EXPECT_LT(std::acos(std::clamp(n.Z(), -1.0, 1.0)) * 180 / std::numbers::pi, 0.5);

    // Laid onto a quarter circle of radius 20 from its start: the far end turns by 20 / 20
    // radians about z.
    geom::CircleRecord quarter;
    quarter.center = {0, 20, 0};
    // Puts the start of the arc at the origin, where the bar begins. The arc is 20 * pi / 2 = 31.4
    // long, so the whole bar of 20 fits on it.
    quarter.xAxis = {0, -1, 0};
    quarter.radius = 20;
    quarter.sweep = std::numbers::pi / 2;
    const OpResult arc = geom::makeCircleEdge(quarter);
    ASSERT_TRUE(arc.ok()) << arc.outcome.message;
    {
        const OpResult laid =
            deformBody(*bar, bendToCurveMap(*arc.body, {0, 0, 0}, {20, 0, 0}, {0, 0, 1}), 1e-3);
        ASSERT_TRUE(laid.ok()) << laid.outcome.message;
        EXPECT_TRUE(isValid(*laid.body));
        const int far = laid.body->findFace(bar->faceId(faceAtPoint(*bar, {20, 0, 0.5})));
        ASSERT_GE(far, 0);
        const gp_Dir m = normalOf(*laid.body, far);
        // The end normal starts along +x, so its angle in the xy plane is the turn itself: 1
        // radian, about 57 degrees.
        EXPECT_NEAR(std::atan2(m.Y(), m.X()), 1.0, 1e-3);
    }

    const OpResult stretched = deformBody(*bar, stretchMap({5, 0, 0}, {10, 0, 0}, 0, 3, 1));
    ASSERT_TRUE(stretched.ok()) << stretched.outcome.message;
    Point3 lo, hi;
    bounds(*stretched.body, lo, hi);
    // The start stays where it is and the far end, beyond x = 10, moves by the full 3: 20 + 3 =
    // 23.
    EXPECT_NEAR(hi.x - lo.x, 23.0, 1e-3);
}

TEST_F(LocalOps, ImprintedCurvesMakeAPlanarPartingLine) {
    const BodyPtr b = block(0, 0, 0, 4, 3, 2, ids);
    // A ring at half height on the four sides, its first point repeated at the end to close it.
    const std::vector<Point3> ring{{0, 0, 1}, {4, 0, 1}, {4, 3, 1}, {0, 3, 1}, {0, 0, 1}};
    const OpResult wire = geom::makePolylineWire(ring, true);
    ASSERT_TRUE(wire.ok()) << wire.outcome.message;
    const BodyPtr wires[] = {wire.body};
    const OpResult r = imprintEdges(*b, wires);
    ASSERT_TRUE(r.ok()) << r.outcome.message;
    // Each of the four sides is cut in two while top and bottom stay whole: 4 * 2 + 2 = 10.
    EXPECT_EQ(r.body->faceCount(), 10);
    const std::vector<int> line = imprintedEdges(r);
    // One edge on each side face; only the edges made by the imprint are counted, not the block's
    // own.
    EXPECT_EQ(line.size(), 4u);
    Point3 at, n;
    ASSERT_TRUE(edgesPlane(*r.body, line, at, n));
    // The plane's normal may point either way, so only its size along z is checked.
    EXPECT_NEAR(std::abs(n.z), 1.0, 1e-9);
    EXPECT_NEAR(at.z, 1.0, 1e-9);
}

}  // namespace
}  // namespace tvk::test
