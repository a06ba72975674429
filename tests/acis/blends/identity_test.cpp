// Edge identity and blend records: which edges are sharp or tangent, tangent chains by id,
// records found again after their edge id is gone, edge sets that add each edge once,
// corners where record edges meet, and the routing of the blend subtypes.
#include <algorithm>
#include <set>

#include "modeling/acis/blends/edge_blends.h"
#include "modeling/acis/session/fingerprints.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/booleans/booleans.h"
#include "tests/acis/acis_blend_fakes.h"

namespace torvex::test {
namespace {

using BlendIdentity = BlendBuilderTest;

// A block 4 x 3 x 2 whose four vertical edges are rounded: its top face is bounded by a
// closed tangent chain of eight edges.
tvk::BodyPtr RoundedSlab() {
    tvk::BodyPtr block = BlockAt(0, 0, 0, 4, 3, 2);
    std::vector<int> verticals;
    for (tvk::Point3 p : {tvk::Point3{0, 0, 1}, {4, 0, 1}, {0, 3, 1}, {4, 3, 1}})
        verticals.push_back(EdgeThrough(*block, p));
    return tvk::filletEdges(*block, verticals, 0.5).body;
}

TEST_F(BlendIdentity, SharpAndTangentEdges) {
    // A box edge is sharp; the edge where a round meets its plane is not; a laminar edge of
    // a sheet is sharp; an id that is gone is no edge at all.
    FakeBodyEntity box(ENT_SOLID), rounded(ENT_SOLID), sheet(ENT_ASURF);
    GiveBody(&box, BlockAt(0, 0, 0, 4, 3, 2));
    GiveBody(&rounded, RoundedSlab());
    const tvk::BodyPtr top = BlockAt(0, 0, 0, 4, 3, 2);
    GiveBody(&sheet, tvk::sheetFromFace(*top, FaceThrough(*top, {2, 1.5, 2})).body);
    const tvk::Body& r = *rounded.object.body;
    struct Case {
        const char* what;
        FakeBodyEntity* entity;
        tvk::Point3 on;
        int16_t sharp;
    } cases[] = {
        {"box edge", &box, {2, 0, 0}, 1},
        {"round meets its side plane", &rounded, {0.5, 0, 1}, 0},
        {"laminar sheet edge", &sheet, {2, 0, 2}, 1},
    };
    for (const Case& c : cases) {
        const tvk::Body& b = *c.entity->object.body;
        const int e = EdgeThrough(b, c.on);
        ASSERT_GE(e, 0) << c.what;
        EXPECT_EQ(GEI_IsSharpEdge(c.entity, b.edgeId(e)), c.sharp) << c.what;
        EXPECT_EQ(GEI_IsTangentEdge(KernelObject::OfEdge(c.entity->object.body, e)), c.sharp ? 0 : 1)
            << c.what;
    }
    // The laminar edge: one face, so only the first id is set and the answer is 0.
    const tvk::Body& s = *sheet.object.body;
    int32_t f1 = -7, f2 = -7;
    EXPECT_EQ(GEI_GetFaceIdsOfEdge(KernelObject::OfEdge(sheet.object.body, 0), &f1, &f2), 0);
    EXPECT_EQ(f1, s.faceId(0));
    EXPECT_EQ(f2, -7);
    // A gone id.
    EXPECT_EQ(GEI_IsSharpEdge(&box, 99999), 0);
    EXPECT_EQ(GEI_GetEdgeFaceIds(&box, 99999, &f1, &f2), 0);
    IdList chain;
    EXPECT_EQ(GEI_GetSmoothEdgeChain(&box, 0, 99999, &chain), 0);
    EXPECT_EQ(chain.GetCount(), 0);
    // The round's plane edges: the normals of the two faces are parallel.
    const int tangent = EdgeThrough(r, {0.5, 0, 1});
    ASSERT_GE(tangent, 0);
    double dot = 0;
    ASSERT_TRUE(tvk::edgeFaceNormalDot(r, tangent, dot));
    EXPECT_GT(dot, GEI_TANGENT_DOT);
}

TEST_F(BlendIdentity, NormalsTurnedEitherWayCountAsTangent) {
    // Turning one body inside out turns every normal; the test reads the absolute value,
    // so a tangent edge stays tangent and a sharp edge sharp.
    const tvk::BodyPtr rounded = RoundedSlab();
    const tvk::BodyPtr turned = tvk::reverseBody(*rounded).body;
    ASSERT_TRUE(turned);
    for (const tvk::BodyPtr& b : {rounded, turned}) {
        const int tangent = EdgeThrough(*b, {0.5, 0, 1});
        const int sharp = EdgeThrough(*b, {2, 0, 0});
        EXPECT_EQ(GEI_IsTangentEdge(KernelObject::OfEdge(b, tangent)), 1);
        EXPECT_EQ(GEI_IsTangentEdge(KernelObject::OfEdge(b, sharp)), 0);
    }
}

TEST_F(BlendIdentity, OppositeNormalsCountAsTangent) {
    // A sheet folded flat onto itself: its two faces meet along the fold with opposite
    // normals.
    const std::vector<tvk::Point3> points{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 1, 0}};
    const std::vector<std::array<int32_t, 3>> triangles{{0, 1, 2}, {1, 0, 3}};
    const tvk::BodyPtr folded = tvk::sewTriangles(points, triangles).body;
    ASSERT_TRUE(folded);
    const int fold = EdgeThrough(*folded, {0.5, 0, 0});
    ASSERT_GE(fold, 0);
    ASSERT_EQ(folded->edgeFaces(fold).size(), 2u);
    double dot = 0;
    ASSERT_TRUE(tvk::edgeFaceNormalDot(*folded, fold, dot));
    EXPECT_NEAR(dot, 1.0, 1e-12);
    EXPECT_EQ(GEI_IsTangentEdge(KernelObject::OfEdge(folded, fold)), 1);
}

TEST_F(BlendIdentity, TangentChainListsItsIds) {
    FakeBodyEntity slab(ENT_SOLID);
    GiveBody(&slab, RoundedSlab());
    const tvk::Body& b = *slab.object.body;
    const int start = EdgeThrough(b, {2, 0, 2});
    ASSERT_GE(start, 0);
    IdList chain;
    ASSERT_EQ(GEI_GetSmoothEdgeChain(&slab, 0, b.edgeId(start), &chain), 1);
    ASSERT_EQ(chain.GetCount(), 8);
    std::set<int32_t> ids;
    for (int32_t i = 0; i < chain.GetCount(); ++i) {
        const int e = b.findEdge(*chain.GetAt(i));
        ASSERT_GE(e, 0);
        // Every chain edge lies on the top.
        const std::array<int, 2> ends = b.edgeVertices(e);
        EXPECT_NEAR(b.vertexPoint(ends[0]).z, 2.0, 1e-9);
        ids.insert(*chain.GetAt(i));
    }
    EXPECT_EQ(ids.size(), 8u);
    // A box edge has no tangent neighbours: its chain is itself.
    FakeBodyEntity box(ENT_SOLID);
    GiveBody(&box, BlockAt(0, 0, 0, 1, 1, 1));
    IdList one;
    ASSERT_EQ(GEI_GetSmoothEdgeChain(&box, 0, box.object.body->edgeId(3), &one), 1);
    ASSERT_EQ(one.GetCount(), 1);
    EXPECT_EQ(*one.GetAt(0), box.object.body->edgeId(3));
}

TEST_F(BlendIdentity, RecordFoundByItsFacesWhenItsIdIsGone) {
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_EDGE_BLEND);
    BlendRecord r = RecordAt({2, 0, 0}, 0.5);
    const int edge = In().findEdge(r.key);
    r.key = 99999;
    EXPECT_EQ(GEI_ResolveRecordEdge(In(), r), edge);
    // Faces that share no edge (opposite sides) find nothing.
    r.face2Id = In().faceId(FaceThrough(In(), {2, 3, 1}));
    EXPECT_EQ(GEI_ResolveRecordEdge(In(), r), -1);
    EXPECT_EQ(GEI_FindEdgeByFacePair(In(), 99998, r.face1Id), -1);

    // Many records at once find what each finds alone.
    std::vector<BlendRecord> many;
    for (int e = 0; e < In().edgeCount(); ++e) {
        BlendRecord m;
        m.key = e % 3 == 0 ? 99000 + e : In().edgeId(e);
        const std::vector<int> faces = In().edgeFaces(e);
        m.face1Id = In().faceId(faces[0]);
        m.face2Id = e % 5 == 0 ? 99999 : In().faceId(faces[1]);
        many.push_back(m);
    }
    const std::vector<int> found = GEI_ResolveRecordEdges(In(), many);
    ASSERT_EQ(found.size(), many.size());
    for (size_t i = 0; i < many.size(); ++i)
        EXPECT_EQ(found[i], GEI_ResolveRecordEdge(In(), many[i])) << i;
    EXPECT_EQ(found[0], -1);
    EXPECT_EQ(found[3], 3);
}

TEST_F(BlendIdentity, OverlappingChainsAddEachEdgeOnce) {
    Input(RoundedSlab(), GEI_EDGE_BLEND);
    BlendRecord a = RecordAt({2, 0, 2}, 0.2), b = RecordAt({2, 3, 2}, 0.2);
    a.chain = b.chain = 1;
    feature_.records = {a, b};
    EdgeSet edges;
    double radius = 0;
    GEI_CollectBlendEdges(&feature_, In(), &edges, &radius);
    EXPECT_EQ(edges.size(), 8u);
    EXPECT_EQ(std::set<int>(edges.begin(), edges.end()).size(), 8u);
    EXPECT_EQ(radius, 0.2);
    // Without chains: the two edges.
    feature_.records[0].chain = feature_.records[1].chain = 0;
    edges.clear();
    ASSERT_EQ(GEI_CollectRecordEdges(&feature_, In(), &edges, &radius), 1);
    EXPECT_EQ(edges.size(), 2u);
}

TEST_F(BlendIdentity, SharedVerticesAtCorners) {
    const tvk::BodyPtr box = BlockAt(0, 0, 0, 1, 1, 1);
    const int x = EdgeThrough(*box, {0.5, 0, 0}), y = EdgeThrough(*box, {0, 0.5, 0});
    const int z = EdgeThrough(*box, {0, 0, 0.5}), far = EdgeThrough(*box, {0.5, 1, 1});
    const int corner = VertexAt(*box, {0, 0, 0});
    struct Case {
        const char* what;
        EdgeSet edges;
        int answer;
        size_t count;
    } cases[] = {
        {"three at a corner", {x, y, z}, corner, 1},
        {"two apart", {x, far}, -1, 0},
        {"one", {z}, -1, 0},
        {"none", {}, -1, 0},
    };
    for (const Case& c : cases) {
        std::vector<int> vertices;
        EXPECT_EQ(GEI_MarkSharedVertices(0.0, *box, c.edges, 1.0, &vertices), c.answer) << c.what;
        EXPECT_EQ(vertices.size(), c.count) << c.what;
    }
}

TEST_F(BlendIdentity, RecordValuesDiffer) {
    struct Case {
        std::vector<double> values;
        int16_t differ;
        int32_t count;
    } cases[] = {
        {{0.5, 0.5, 0.5}, 0, 3},
        {{0.5, 0.7, 0.5}, 1, 2},
        {{}, 0, 0},
        {{0.5}, 0, 1},
    };
    for (const Case& c : cases) {
        feature_.records.clear();
        for (double v : c.values) {
            BlendRecord r;
            r.value1 = v;
            feature_.records.push_back(r);
        }
        int32_t count = -1;
        EXPECT_EQ(GEI_RecordValuesDiffer(&feature_, &count), c.differ);
        EXPECT_EQ(count, c.count);
    }
}

TEST_F(BlendIdentity, RoutingTable) {
    for (int s = 0; s < 256; ++s) {
        const bool blend = s == 175 || s == 176 || s == 177 || s == 210 || s == 211 || s == 221 || s == 222 ||
                           s == 235 || s == 236;
        EXPECT_EQ(GEI_IsBlendSubtype(static_cast<uint8_t>(s)), blend) << s;
    }
    // Without parent 1 nothing is built and nothing said, whatever the subtype.
    for (uint8_t s : {175, 176, 177, 210, 211, 221, 222, 235}) {
        FakeBlendFeature orphan(s);
        EXPECT_EQ(GEI_BuildBlendFeature(&orphan), 0) << int(s);
    }
    EXPECT_TRUE(services_.boxes.empty());
    // Subtype 177 does nothing even with its input.
    Input(BlockAt(0, 0, 0, 1, 1, 1), GEI_CHAMFER_RETIRED);
    feature_.records = {RecordAt({0.5, 0, 0}, 0.1)};
    EXPECT_EQ(GEI_BuildBlendFeature(&feature_), 0);
    EXPECT_FALSE(BodyOf(&feature_));
    EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(BlendIdentity, EllipticalRoundsFailWithTheirMessage) {
    // An elliptical section has no form in the kernel: the round fails with a message and
    // the feature keeps its body, never a silent success.
    Input(BlockAt(0, 0, 0, 4, 3, 2), GEI_EDGE_BLEND);
    feature_.records = {RecordAt({2, 0, 0}, 0.5, 0.25)};
    feature_.D3 = 0.5;
    EXPECT_EQ(GEI_BuildBlendFeature(&feature_), 0);
    EXPECT_FALSE(BodyOf(&feature_));
    EXPECT_EQ(services_.boxes.size(), 1u);
}

}  // namespace
}  // namespace torvex::test
