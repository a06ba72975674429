// Persistent ids through the program's calls: every kernel operation's result given
// to its entity with GEI_ReplaceBody keeps the ids of untouched faces, gives split
// faces ids of one base and merged faces the survivor's; and the integer rules of
// ids (bases, matching, repair, the counter) on plain values.
#include "modeling/acis/session/persistent_ids.h"

#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <functional>
#include <memory>

#include "modeling/acis/session/link.h"
#include "platform/kernel/bodies/affine.h"
#include "platform/kernel/bodies/body_occt.h"
#include "platform/kernel/bodies/face_sheet.h"
#include "platform/kernel/booleans/booleans.h"
#include "platform/kernel/features/primitives.h"
#include "platform/kernel/geometry/spline_convert.h"
#include "tests/acis/acis_fakes.h"

namespace torvex::test {
namespace {

using tvk::Id;
using tvk::Point3;

tvk::BodyPtr Box(Point3 lo, Point3 hi) {
    const Point3 c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    return tvk::makeBlock(tvk::Frame{c}, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z).body;
}

Point3 FaceCentre(const tvk::Body& body, int face) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(tvk::faceAt(body, face), props);
    const gp_Pnt c = props.CentreOfMass();
    return {c.X(), c.Y(), c.Z()};
}

// The id of the face whose centre is at p; -2 when no face is there.
Id IdAt(const tvk::Body& body, Point3 p) {
    for (int f = 0; f < body.faceCount(); ++f) {
        const Point3 c = FaceCentre(body, f);
        if (std::abs(c.x - p.x) < 1e-3 && std::abs(c.y - p.y) < 1e-3 && std::abs(c.z - p.z) < 1e-3)
            return body.faceId(f);
    }
    return -2;
}

// The blank of every case, [0, 4] x [0, 2] x [0, 2], given to a solid entity first:
// faces 1..6, edges 7..18.
class IdsThroughReplace : public ::testing::Test {
  protected:
    void SetUp() override {
        GEI_ResetIdCounter();
        ASSERT_EQ(GEI_ReplaceBody(&solid_, KernelObject::OfBody(Box({0, 0, 0}, {4, 2, 2})), false), 1);
        blank_ = solid_.object.body;
        top_ = IdAt(*blank_, {2, 1, 2});
        bottom_ = IdAt(*blank_, {2, 1, 0});
        left_ = IdAt(*blank_, {0, 1, 1});
        right_ = IdAt(*blank_, {4, 1, 1});
    }
    FakeBodyEntity solid_{ENT_SOLID};
    tvk::BodyPtr blank_;
    Id top_ = 0, bottom_ = 0, left_ = 0, right_ = 0;
};

TEST_F(IdsThroughReplace, EveryOperation) {
    using Op = std::function<tvk::OpResult(const tvk::Body&)>;
    using Expect = std::function<void(const tvk::Body& after)>;
    // A neighbour entity's body, numbered from the same counter as a second solid is.
    FakeBodyEntity neighbour(ENT_SOLID);
    GEI_ReplaceBody(&neighbour, KernelObject::OfBody(Box({4, 0, 0}, {6, 2, 2})), false);
    const tvk::BodyPtr next = neighbour.object.body;
    const Id nextEnd = IdAt(*next, {6, 1, 1});
    const tvk::BodyPtr boss = Box({1, 0.5, 2}, {2, 1.5, 3});
    const tvk::BodyPtr slot = Box({1.5, -1, 1}, {2.5, 3, 3});
    const tvk::BodyPtr cutter = tvk::sheetFromFace(*Box({2, -1, -1}, {3, 3, 3}), 0).body;  // the plane x = 2

    // Faces the operation did not change keep their ids.
    auto unchanged = [&](const tvk::Body& after, std::vector<std::pair<Point3, Id>> faces) {
        for (const auto& [p, id] : faces)
            EXPECT_EQ(IdAt(after, p), id) << p.x << " " << p.y << " " << p.z;
    };
    // Every id of the body the same, face by face and edge by edge.
    auto allKept = [&](const tvk::Body& after) {
        EXPECT_EQ(after.faceIds(), blank_->faceIds());
        EXPECT_EQ(after.edgeIds(), blank_->edgeIds());
    };
    // The two pieces of a split face: one keeps the id, the other has a derived id of it.
    auto splitInTwo = [&](const tvk::Body& after, Point3 a, Point3 b, Id original) {
        const Id ia = IdAt(after, a), ib = IdAt(after, b);
        EXPECT_TRUE(ia == original || ib == original);
        EXPECT_NE(ia, ib);
        EXPECT_EQ(GEI_BaseId(ia), original);
        EXPECT_EQ(GEI_BaseId(ib), original);
    };

    struct Case {
        const char* name;
        Op op;
        Expect expect;
    } cases[] = {
        {"unite with a boss", [&](const tvk::Body& b) { return tvk::unite(b, *boss); },
         [&](const tvk::Body& after) {
             unchanged(after, {{{2, 1, 0}, bottom_}, {{0, 1, 1}, left_}, {{4, 1, 1}, right_}});
             EXPECT_EQ(after.faceId(after.findFace(top_)), top_);  // the top, now round the boss
             const Id bossTop = IdAt(after, {1.5, 1, 3});
             EXPECT_GT(bossTop, 18);  // new: a fresh id
         }},
        {"subtract a slot", [&](const tvk::Body& b) { return tvk::subtract(b, *slot); },
         [&](const tvk::Body& after) {
             unchanged(after, {{{2, 1, 0}, bottom_}, {{0, 1, 1}, left_}, {{4, 1, 1}, right_}});
             splitInTwo(after, {0.75, 1, 2}, {3.25, 1, 2}, top_);
         }},
        {"split at x = 2",
         [&](const tvk::Body& b) { return tvk::booleanOp(tvk::BooleanKind::split, b, {cutter.get()}); },
         [&](const tvk::Body& after) {
             unchanged(after, {{{0, 1, 1}, left_}, {{4, 1, 1}, right_}});
             splitInTwo(after, {1, 1, 2}, {3, 1, 2}, top_);
             splitInTwo(after, {1, 1, 0}, {3, 1, 0}, bottom_);
             EXPECT_GT(IdAt(after, {2, 1, 1}), 18);  // the cut face
         }},
        {"same-surface merge with the neighbour", [&](const tvk::Body& b) { return tvk::unite(b, *next); },
         [&](const tvk::Body& after) {
             ASSERT_EQ(after.faceCount(), 6);
             // The merged top and bottom keep the blank's (the survivor's) ids.
             unchanged(after,
                       {{{3, 1, 2}, top_}, {{3, 1, 0}, bottom_}, {{0, 1, 1}, left_}, {{6, 1, 1}, nextEnd}});
         }},
        {"rigid move",
         [](const tvk::Body& b) {
             return tvk::transformRigid(b, tvk::rotation({0, 0, 0}, {0, 0, 1}, 30));
         },
         allKept},
        {"mirror",
         [](const tvk::Body& b) {
             return tvk::mirrorBody(b, {0, 0, 0}, {1, 1, 0});
         },
         allKept},
        {"uniform scale",
         [](const tvk::Body& b) {
             return tvk::scaleBody(b, {1, 1, 1}, 3, 3, 3);
         },
         allKept},
        {"non-uniform scale",
         [](const tvk::Body& b) {
             return tvk::scaleBody(b, {1, 1, 1}, 1, 2, 3);
         },
         allKept},
        {"copy", [](const tvk::Body& b) { return tvk::copyBody(b); }, allKept},
        {"spline conversion", [](const tvk::Body& b) { return tvk::convertToSplines(b); }, allKept},
        {"sheet from the top face",
         [&](const tvk::Body& b) { return tvk::sheetFromFace(b, b.findFace(top_)); },
         [&](const tvk::Body& after) {
             ASSERT_EQ(after.faceCount(), 1);
             EXPECT_EQ(after.faceId(0), top_);
             for (Id e : after.edgeIds())
                 EXPECT_GE(blank_->findEdge(e, false), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        solid_.object = KernelObject::OfBody(blank_);
        const tvk::OpResult r = c.op(*blank_);
        ASSERT_TRUE(r.ok()) << r.outcome.message;
        ASSERT_EQ(GEI_ReplaceBody(&solid_, KernelObject::OfBody(r.body), false), 1);
        const tvk::Body& after = *solid_.object.body;
        c.expect(after);
        // Every face and edge has an id, and none repeats.
        for (const std::vector<Id>* ids : {&after.faceIds(), &after.edgeIds()}) {
            std::vector<Id> sorted = *ids;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(std::count(sorted.begin(), sorted.end(), tvk::kNoId), 0);
            EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        }
    }
}

TEST(IdRules, IntegerCases) {
    struct Base {
        Id id, base;
    } bases[] = {{7, 7},           {99999, 99999}, {100000, -1}, {100007, 7},
                 {9999999, 99999}, {10000000, -1}, {-1, -1}};
    for (const Base& b : bases)
        EXPECT_EQ(GEI_BaseId(b.id), b.base) << b.id;

    struct Match {
        Id a, b;
        bool loose, match;
    } matches[] = {
        {7, 7, false, true},          {7, 100007, false, false},     {100007, 7, true, true},
        {100007, 200007, true, true}, {12, 100012, true, true},      {12, 13, true, false},
        {12, 100013, true, false},    {200000, 300000, true, false}, {-1, 100000, true, false},
    };
    for (const Match& m : matches)
        EXPECT_EQ(GEI_IdsMatch(m.a, m.b, m.loose), m.match) << m.a << " " << m.b << " " << m.loose;
}

TEST(IdRules, RepairAndCounter) {
    GEI_ResetIdCounter();
    // A block whose faces carry 7, 7, 7, 100007, 3, 3: repaired in kernel order with the
    // generation counting every repair. The second 7 skips the taken 100007 (g = 1); the
    // third is the second occurrence when its turn comes (g = 2); the second 3 has g = 3.
    tvk::BodyPtr body = Box({0, 0, 0}, {1, 1, 1})->withIds({7, 7, 7, 100007, 3, 3}, {});
    GEI_UniquifyIds(&body);
    EXPECT_EQ(body->faceIds(), (std::vector<Id>{7, 300007, 200007, 100007, 3, 300003}));

    // Reading a body with ids up to 250 (one of them derived from it) raises the counter to
    // 251: derived ids raise it by their base only.
    FakeBodyEntity read(ENT_SOLID);
    read.object = KernelObject::OfBody(Box({0, 0, 0}, {1, 1, 1})->withIds({5, 250, 300250, 12, 13, 14}, {}));
    EXPECT_EQ(GEI_SyncIdCounter(&read), 251);
    KernelObject face = KernelObject::OfFace(read.object.body, 0);
    EXPECT_EQ(GEI_GetOrAssignId(&face, -1), 5);
    KernelObject edge = KernelObject::OfEdge(read.object.body, 0);
    EXPECT_EQ(GEI_GetOrAssignId(&edge, -1), 251);
    EXPECT_EQ(GEI_GetId(edge), 251);
    EXPECT_EQ(GEI_GetOrAssignId(&edge, 40), 40);
    EXPECT_EQ(GEI_GetId(edge), 40);
    EXPECT_EQ(GEI_GetId(KernelObject::OfEdge(read.object.body, 0)), tvk::kNoId);  // bodies do not change
    // What cannot be labelled answers -1.
    KernelObject nowhere = KernelObject::OfFace(read.object.body, 6);
    KernelObject empty;
    EXPECT_EQ(GEI_GetOrAssignId(&nowhere, -1), tvk::kNoId);
    EXPECT_EQ(GEI_GetOrAssignId(&empty, 3), tvk::kNoId);
    EXPECT_EQ(GEI_GetOrAssignId(nullptr, 3), tvk::kNoId);

    // A point body carries one id itself.
    tvk::BodyPtr point = tvk::makeBody(BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Vertex());
    ASSERT_EQ(GEI_AssignIds(&point, false), 1);
    EXPECT_EQ(GEI_GetId(KernelObject::OfBody(point)), 252);
    EXPECT_EQ(GEI_AssignIds(nullptr, false), 0);

    // Closing the last window starts the numbering over.
    GEI_ResetIdCounter();
    FakeBodyEntity fresh(ENT_SOLID);
    GEI_ReplaceBody(&fresh, KernelObject::OfBody(Box({0, 0, 0}, {1, 1, 1})), false);
    EXPECT_EQ(fresh.object.body->faceId(0), 1);
}

TEST(IdRules, EntityCalls) {
    GEI_ResetIdCounter();
    FakeBodyEntity solid(ENT_SOLID), copy(ENT_SOLID), none(ENT_SOLID);
    GEI_ReplaceBody(&solid, KernelObject::OfBody(Box({0, 0, 0}, {1, 1, 1})), false);
    const tvk::Body& body = *solid.object.body;

    IdList faces, edges;
    faces.Add(99);  // emptied first
    GEI_GetSubEntityIds(&solid, GEI_FACES, &faces);
    GEI_GetSubEntityIds(&solid, GEI_EDGES, &edges);
    EXPECT_EQ(std::vector<Id>(faces.begin(), faces.end()), body.faceIds());
    EXPECT_EQ(edges.GetCount(), 12);
    GEI_GetSubEntityIds(&none, GEI_FACES, &faces);
    EXPECT_EQ(faces.GetCount(), 0);

    EXPECT_EQ(GEI_HasSubEntityId(3, &solid, GEI_FACES, false), 1);
    EXPECT_EQ(GEI_HasSubEntityId(3, &solid, GEI_EDGES, false), 0);
    EXPECT_EQ(GEI_HasSubEntityId(100010, &solid, GEI_FACES_AND_EDGES, true), 1);
    EXPECT_EQ(GEI_HasSubEntityId(100010, &solid, GEI_FACES_AND_EDGES, false), 0);
    EXPECT_EQ(GEI_FindFaceById(solid.object.body, 4, false), KernelObject::OfFace(solid.object.body, 3));
    EXPECT_EQ(GEI_FindEdgeById(solid.object.body, 100008, true), KernelObject::OfEdge(solid.object.body, 1));
    EXPECT_FALSE(GEI_FindEdgeById(solid.object.body, 4, false));
    EXPECT_EQ(GEI_GetVertexAt(solid.object.body, 7), KernelObject::OfVertex(solid.object.body, 7));
    EXPECT_FALSE(GEI_GetVertexAt(solid.object.body, 8));

    // Three edges meet at each corner of the block.
    IdList atCorner;
    EXPECT_EQ(GEI_GetEdgeIdsAtPoint(&solid, Pt3D(1, 1, 1), &atCorner), 1);
    EXPECT_EQ(atCorner.GetCount(), 3);
    EXPECT_EQ(GEI_GetEdgeIdsAtPoint(&none, Pt3D(1, 1, 1), &atCorner), 0);

    // Ids kept outside the kernel come back by position; a transfer by position copies them.
    IdList saved;
    for (Id id : {50, 51, 52})
        saved.Add(id);
    GEI_ApplyIdsByPosition(&solid, GEI_FACES, saved);
    EXPECT_EQ(solid.object.body->faceId(2), 52);
    EXPECT_EQ(solid.object.body->faceId(3), 4);
    GEI_ReplaceBody(&copy, KernelObject::OfBody(Box({0, 0, 0}, {1, 1, 1})), true);
    GEI_TransferEntityIds(&solid, &copy, 3);
    EXPECT_EQ(copy.object.body->faceIds(), solid.object.body->faceIds());
    EXPECT_EQ(copy.object.body->edgeIds(), solid.object.body->edgeIds());

    // Edge records: written only when there are as many as edges.
    solid.edgeRecords.resize(11);
    GEI_StoreEdgeRecordIds(&solid);
    EXPECT_EQ(solid.edgeRecords[0].edge, tvk::kNoId);
    solid.edgeRecords.resize(12);
    EXPECT_EQ(GEI_StoreEdgeRecordIds(&solid), 1);
    const tvk::Body& now = *solid.object.body;
    const std::vector<int> around = now.edgeFaces(4);
    EXPECT_EQ(solid.edgeRecords[4],
              (tvk::EdgeRecordIds{now.edgeId(4), now.faceId(around[0]), now.faceId(around[1])}));

    GEI_ClearIds(&solid.object.body);
    GEI_GetSubEntityIds(&solid, GEI_FACES, &faces);
    EXPECT_EQ(faces.GetCount(), 0);
}

}  // namespace
}  // namespace torvex::test
