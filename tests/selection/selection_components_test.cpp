// Sub-element records turned into records of whole entities: a group becomes
// its member curves, a solid's or kernel surface's edge record becomes its edge
// entities, a multi-id record is split one id per record, and the ids of an
// entity's records are collected. Near the capacity the set grows first, so no
// component is dropped.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/selection/selection.h"
#include "tests/selection/selection_fakes.h"

namespace torvex::test {
namespace {

PickResult Whole(EntData* entity) {
    PickResult r;
    r.entity = entity;
    return r;
}

struct ComponentsTest : ::testing::Test {
    RecordingHooks hooks;
    FakeModel model;
    Selection sel;
};

TEST_F(ComponentsTest, AGroupBecomesItsMemberCurves) {
    EntData* before = model.Add(ENT_SOLID);
    EntData* group = model.Add(ENT_GROUP);
    EntData* l1 = model.Add(ENT_LINE);
    EntData* text = model.Add(ENT_TEXT);
    EntData* l2 = model.Add(ENT_LINE);
    EntData* l3 = model.Add(ENT_LINE);
    hooks.groups[group] = {l1, text, l2, l3};
    sel.Select(before, false, 1, true);
    sel.Select(group, false, 1, true);
    ASSERT_TRUE(sel.ExpandToComponents(ENT_GROUP));
    ASSERT_EQ(sel.Count(), 4);
    EXPECT_EQ(sel.Record(0).entity, before);
    const std::vector<EntData*> lines{l1, l2, l3};
    for (int i = 0; i < 3; ++i) {
        const PickResult& r = sel.Record(i + 1);
        EXPECT_EQ(r.entity, lines[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(r.kind, PICK_KIND_SEGMENT) << i;
        EXPECT_EQ(r.Count(), i == 0 ? 1 : 0) << i;
    }
    EXPECT_EQ(text->Flags().selected, 0);
    EXPECT_TRUE(SelListAgrees(sel));
    // Asking for another type changes nothing.
    ASSERT_TRUE(sel.ExpandToComponents(ENT_SOLID));
    EXPECT_EQ(sel.Count(), 4);
}

TEST_F(ComponentsTest, EdgeRecordsOfSolidsAndSurfacesBecomeEdgeEntities) {
    EntData* solid = model.Add(ENT_SOLID);
    EntData* surface = model.Add(ENT_ASURF);
    EntData* e1 = model.Add(ENT_ACURVE);
    EntData* e2 = model.Add(ENT_ACURVE);
    EntData* e3 = model.Add(ENT_ACURVE);
    hooks.edges[{solid, 11}] = e1;
    hooks.edges[{solid, 12}] = e2;
    hooks.edges[{surface, 5}] = e3;
    PickResult edges;
    edges.entity = solid;
    edges.kind = PICK_KIND_EDGE;
    edges.ids = {11, 99, 12};  // 99 names no edge entity
    ASSERT_TRUE(sel.AddRecord(edges, 1, false));
    PickResult surfaceEdge;
    surfaceEdge.entity = surface;
    surfaceEdge.kind = PICK_KIND_SEGMENT;
    surfaceEdge.ids = {5};
    ASSERT_TRUE(sel.AddRecord(surfaceEdge, 1, false));

    ASSERT_TRUE(sel.ExpandToComponents(ENT_SOLID));
    ASSERT_EQ(sel.Count(), 3);
    EXPECT_EQ(sel.Record(0).entity, e1);
    EXPECT_EQ(sel.Record(1).entity, surface);
    EXPECT_EQ(sel.Record(2).entity, e2);
    ASSERT_TRUE(sel.ExpandToComponents(ENT_ASURF));
    EXPECT_EQ(sel.Record(1).entity, e3);
    EXPECT_EQ(solid->Flags().selected, 0);
    EXPECT_TRUE(SelListAgrees(sel));
}

TEST_F(ComponentsTest, SplitSubRecordsOnIds3_7_9) {
    EntData* solid = model.Add(ENT_SOLID);
    PickResult faces;
    faces.entity = solid;
    faces.kind = PICK_KIND_FACE;
    faces.ids = {3, 7, 9};
    faces.SetPoint(2, Pt3D(0, 0, 9));
    ASSERT_TRUE(sel.AddRecord(faces, 1, false));
    ASSERT_TRUE(sel.SplitSubRecords());
    ASSERT_EQ(sel.Count(), 3);
    EXPECT_EQ(sel.Record(0).ids, (std::vector<int32_t>{3, 7, 9}));
    EXPECT_EQ(sel.Record(1).ids, (std::vector<int32_t>{7}));
    EXPECT_EQ(sel.Record(2).ids, (std::vector<int32_t>{9}));
    EXPECT_EQ(sel.Record(2).kind, PICK_KIND_FACE);
    EXPECT_EQ(sel.Record(2).Point(0).z, 9.0);
    std::vector<int32_t> ids;
    EXPECT_EQ(sel.CollectSelectedIds(solid, &ids), 5);
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 7, 9, 7, 9}));
    EXPECT_EQ(sel.CollectSelectedIds(nullptr, &ids), 0);
}

TEST_F(ComponentsTest, NearTheCapacityTheSetGrowsFirstAndDropsNothing) {
    // 997 records, the last one a face record of five ids: splitting it needs
    // four more records around the capacity of 1000.
    for (int i = 0; i < 996; ++i)
        ASSERT_TRUE(sel.AddRecord(Whole(model.Add()), 1, false));
    EntData* solid = model.Add(ENT_SOLID);
    PickResult faces;
    faces.entity = solid;
    faces.kind = PICK_KIND_FACE;
    faces.ids = {1, 2, 3, 4, 5};
    ASSERT_TRUE(sel.AddRecord(faces, 1, false));
    ASSERT_EQ(sel.Capacity(), 1000);
    ASSERT_TRUE(sel.SplitSubRecords());
    EXPECT_EQ(sel.Count(), 1001);
    EXPECT_EQ(sel.Capacity(), 3000);
    EXPECT_EQ(sel.Record(1000).ids, (std::vector<int32_t>{5}));

    // A group of five curves at the same place expands whole as well.
    Selection other;
    for (int i = 0; i < 997; ++i)
        ASSERT_TRUE(other.AddRecord(Whole(model.Add()), 1, false));
    EntData* group = model.Add(ENT_GROUP);
    std::vector<EntData*> members;
    for (int i = 0; i < 5; ++i)
        members.push_back(model.Add());
    hooks.groups[group] = members;
    ASSERT_TRUE(other.AddRecord(Whole(group), 1, false));
    ASSERT_TRUE(other.ExpandToComponents(ENT_GROUP));
    EXPECT_EQ(other.Count(), 1002);
    EXPECT_EQ(other.Record(1001).entity, members[4]);
}

}  // namespace
}  // namespace torvex::test
