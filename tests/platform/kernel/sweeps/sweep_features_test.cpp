// The kernel's sweep features: extrusions up to a body, edges joined into wires under a
// cap, rib sheets (tilted when the sweep lies in the wire's plane), the relation of an
// edge to a face or a body, the pieces of a body that hold curves, and edge paths.
#include "platform/kernel/sweeps/sweep_features.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>

#include <array>

#include <vector>

#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/bodies/query.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/mesh/facet_body.h"
#include "tests/platform/kernel/kernel_test_util.h"

namespace tvk {
namespace {

BodyPtr Block(double x, double y, double z, double sx, double sy, double sz) {
    Frame f;
    f.origin = {x, y, z};
    return makeBlock(f, sx, sy, sz).body;
}

// A wire body of one straight edge.
BodyPtr Segment(Point3 a, Point3 b) {
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(toPnt(a), toPnt(b)).Edge();
    return makeBody(edge);
}

// A polyline wire through the points.
BodyPtr Polyline(const std::vector<Point3>& points) {
    BRepBuilderAPI_MakePolygon poly;
    for (const Point3& p : points)
        poly.Add(toPnt(p));
    const TopoDS_Wire wire = poly.Wire();
    return makeBody(wire);
}

// The bottom face of a unit block at the origin, as a sheet.
BodyPtr UnitSquare() {
    const BodyPtr block = Block(0.5, 0.5, 0.5, 1, 1, 1);
    for (int f = 0; f < block->faceCount(); ++f) {
        const Box3 box = boundingBox(*sheetFromFace(*block, f).body);
        if (box.max.z < 1e-9)
            return sheetFromFace(*block, f).body;
    }
    return nullptr;
}

TEST(SweepFeatures, SweepsUpToABody) {
    const BodyPtr square = UnitSquare();
    ASSERT_TRUE(square);
    struct Case {
        const char* name;
        BodyPtr target;
        Point3 vector;
        bool made;
        double volume;
    } cases[] = {
        {"a block above", Block(0, 0, 5, 10, 10, 2), {0, 0, 1}, true, 4},
        {"a block below, swept down", Block(0, 0, -5, 10, 10, 2), {0, 0, -1}, true, 4},
        {"a block beside", Block(20, 20, 5, 2, 2, 2), {0, 0, 1}, false, 0},
        {"a zero vector", Block(0, 0, 5, 10, 10, 2), {0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpResult r = sweepFaceToBody(*square, 0, c.vector, 0.0, *c.target);
        ASSERT_EQ(r.ok(), c.made) << r.outcome.message;
        if (!c.made)
            continue;
        EXPECT_NEAR(test::volumeOf(*r.body), c.volume, 1e-6);
        EXPECT_TRUE(isValid(*r.body));
    }
}

// Edges in any order that meet end to end make one wire; apart, two; the cap counts
// edges, not curves.
TEST(SweepFeatures, EdgesJoinIntoWiresUnderACap) {
    const std::vector<BodyPtr> scattered = {Segment({1, 0, 0}, {2, 0, 0}), Segment({5, 5, 0}, {6, 5, 0}),
                                            Segment({0, 0, 0}, {1, 0, 0})};
    const std::vector<BodyPtr> joined = joinEdgesIntoWires(scattered, 200);
    ASSERT_EQ(joined.size(), 2u);
    int edges = 0;
    for (const BodyPtr& w : joined)
        edges += w->edgeCount();
    EXPECT_EQ(edges, 3);
    std::vector<Point3> points;
    for (int i = 0; i <= 10; ++i)
        points.push_back({double(i), 0, 0});
    const std::vector<BodyPtr> capped = joinEdgesIntoWires(std::vector<BodyPtr>{Polyline(points)}, 4);
    ASSERT_EQ(capped.size(), 1u);
    EXPECT_EQ(capped[0]->edgeCount(), 4);
    EXPECT_TRUE(joinEdgesIntoWires(std::vector<BodyPtr>{}, 200).empty());
}

// A sweep in the wire's own plane is tilted out of it and still makes faces; a sweep
// across the plane is not tilted.
TEST(SweepFeatures, RibSheetsTiltInTheWiresPlane) {
    const BodyPtr bent = Polyline({{0, 0, 0}, {1, 0, 1}, {2, 0, 0}});
    const OpResult inPlane = ribSheet(*bent, {0, 0, -30}, 0.0);
    ASSERT_TRUE(inPlane.ok()) << inPlane.outcome.message;
    EXPECT_EQ(inPlane.body->faceCount(), 2);
    const Box3 tilted = boundingBox(*inPlane.body);
    EXPECT_GT(tilted.max.y - tilted.min.y, 1e-3) << "tilted out of the plane y = 0";
    const OpResult across = ribSheet(*bent, {0, 30, 0}, 0.0);
    ASSERT_TRUE(across.ok());
    const Box3 straight = boundingBox(*across.body);
    EXPECT_NEAR(straight.min.x, 0, 1e-9);
    EXPECT_NEAR(straight.max.x, 2, 1e-9);
    EXPECT_FALSE(ribSheet(*bent, {0, 0, 0}, 0.0).ok());
}

TEST(SweepFeatures, EdgeRelationsAndPiecesHoldingCurves) {
    const BodyPtr block = Block(0, 0, 0, 2, 2, 2);
    struct Case {
        const char* name;
        BodyPtr edge;
        int first, second;
    } cases[] = {
        {"inside", Segment({-0.5, 0, 0}, {0.5, 0, 0}), 0, 1},
        {"on a face", Segment({-0.5, 0, 1}, {0.5, 0, 1}), 0, 0},
        {"outside", Segment({-0.5, 0, 3}, {0.5, 0, 3}), 2, 2},
        {"across", Segment({0, 0, 0}, {0, 0, 3}), 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EdgeRelation r;
        ASSERT_TRUE(edgeRelation(*c.edge, 0, *block, -1, r).ok());
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.second, c.second);
    }
    // A block with a square hole through it is not convex: its points go through
    // the general classifier, the block's through its planes, with the same answers.
    const OpResult holed = subtract(*block, *Block(0, 0, 0, 1, 1, 3));
    ASSERT_TRUE(holed.ok()) << holed.outcome.message;
    const Case throughHole[] = {
        {"inside the wall", Segment({-0.9, -0.9, 0}, {-0.6, -0.9, 0}), 0, 1},
        {"on the top", Segment({-0.9, -0.9, 1}, {-0.6, -0.9, 1}), 0, 0},
        {"in the hole", Segment({0, 0, -0.5}, {0, 0, 0.5}), 2, 2},
        {"across the hole", Segment({-0.8, 0, 0}, {0.8, 0, 0}), 1, 3},
    };
    for (const Case& c : throughHole) {
        SCOPED_TRACE(c.name);
        EdgeRelation r;
        ASSERT_TRUE(edgeRelation(*c.edge, 0, *holed.body, -1, r).ok());
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.second, c.second);
    }
    EdgeRelation r;
    EXPECT_FALSE(edgeRelation(*cases[0].edge, 1, *block, -1, r).ok());
    EXPECT_FALSE(edgeRelation(*cases[0].edge, 0, *block, 6, r).ok());

    const BodyPtr two = combineBodies(*block, *Block(5, 0, 0, 2, 2, 2)).body;
    int kept = -1;
    const OpResult one = piecesHoldingCurves(*two, std::vector<BodyPtr>{cases[0].edge}, &kept);
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(kept, 1);
    EXPECT_NEAR(test::volumeOf(*one.body), 8, 1e-9);
    // The holed piece holds the curve in its wall, not the one in its hole.
    const BodyPtr apart = combineBodies(*holed.body, *Block(5, 0, 0, 2, 2, 2)).body;
    const OpResult wall = piecesHoldingCurves(*apart, std::vector<BodyPtr>{throughHole[0].edge}, &kept);
    ASSERT_TRUE(wall.ok());
    EXPECT_EQ(kept, 1);
    EXPECT_NEAR(test::volumeOf(*wall.body), 6, 1e-9);
    const OpResult none = piecesHoldingCurves(*apart, std::vector<BodyPtr>{throughHole[2].edge}, &kept);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(kept, 0);
}

TEST(SweepFeatures, EdgePathsFromABodysEdges) {
    const BodyPtr block = Block(0, 0, 0, 2, 2, 2);
    std::vector<int> top, apart;
    for (int e = 0; e < block->edgeCount(); ++e) {
        const std::array<int, 2> v = block->edgeVertices(e);
        const double z0 = block->vertexPoint(v[0]).z, z1 = block->vertexPoint(v[1]).z;
        if (z0 > 0.9 && z1 > 0.9)
            top.push_back(e);
        if ((z0 > 0.9 && z1 > 0.9 && apart.empty()) || (z0 < -0.9 && z1 < -0.9 && apart.size() == 1))
            apart.push_back(e);
    }
    ASSERT_EQ(top.size(), 4u);
    // Given in reverse, the rim's edges still join.
    const OpResult rim = edgePathWire(*block, std::vector<int>(top.rbegin(), top.rend()));
    ASSERT_TRUE(rim.ok()) << rim.outcome.message;
    EXPECT_EQ(rim.body->edgeCount(), 4);
    EXPECT_FALSE(edgePathWire(*block, apart).ok()) << "a top edge and a bottom edge make no one wire";
    EXPECT_FALSE(edgePathWire(*block, {99}).ok());
    EXPECT_FALSE(edgePathWire(*block, {}).ok());
}

}  // namespace
}  // namespace tvk
