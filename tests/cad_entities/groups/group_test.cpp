// The group entity over lines in a model list: the marks a member carries,
// the box of the live members as eight corners (inverted when every member is
// deleted), transforms that move the members and accumulate the matrix,
// copies with copied members, the undo records, and dissolving on delete.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/cad_entities/links/linkmgr.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/hook/undo_types.h"
#include "tests/cad_entities/groups/group_fixture.h"
#include "tests/support/log_capture.h"

namespace torvex::test {
namespace {

using GroupEntity = GroupFixture;

// The offsets go into row 3, so moves applied one after another add up there: 1 and then 10 in x
// give 11.
Matrix3D Translation(double x, double y, double z) {
    Matrix3D m;
    m.SetIdentity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

TEST_F(GroupEntity, MembersCarryTheGroupMarkAndHideStateAndAreDeselected) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    LineClass* b = Line({0, 1, 0}, {1, 1, 0});
    // Selected before grouping, so the zero checked below shows that joining a group clears the
    // selection.
    a->Flags().selected = 1;
    GroupClass* g = Group({a, b});
    EXPECT_EQ(g->Type(), ENT_GROUP);
    // Members come back in the order they were added.
    EXPECT_EQ(g->Members(), (std::vector<EntData*>{a, b}));
    // The casts give both entries one type, which the braced list needs for its element type to be
    // deduced.
    for (EntData* m : {static_cast<EntData*>(a), static_cast<EntData*>(b)}) {
        EXPECT_EQ(m->Flags().ownerSubType, GROUP_SUBTYPE_LIVE);
        EXPECT_EQ(m->Flags().hiddenState, GROUP_HIDE_MEMBER);
        EXPECT_EQ(m->Flags().selected, 0);
        // The member is the parent of the link, the group its child.
        EntData* child = nullptr;
        EXPECT_TRUE(link_FindChild(m->LinkHead(), LINK_GROUP, 1, &child));
        EXPECT_EQ(child, g);
    }
}

TEST_F(GroupEntity, ExtentsAreTheEightCornersOfTheLiveMembersBox) {
    LineClass* a = Line({0, 0, 0}, {2, 1, 0});
    LineClass* b = Line({-1, 3, 4}, {0, 0, 1});
    LineClass* gone = Line({100, 100, 100}, {200, 200, 200});
    GroupClass* g = Group({a, b, gone});
    // Deleted after grouping, so the line is still linked to the group and has to be skipped by
    // its state. Counted in, it would push the maximum to 200.
    gone->Flags().deleteState = ENT_DELETED;
    Pt3D min, max;
    g->GetExtents(17, &min, &max);
    // x comes from b (-1), while y and z come from a (0). The maximum takes x = 2 from a and y =
    // 3, z = 4 from b.
    EXPECT_EQ(min, Pt3D(-1, 0, 0));
    EXPECT_EQ(max, Pt3D(2, 3, 4));
    ASSERT_EQ(g->NumDefPts(), 8);
    // Corners 0 to 3 go round the box at the lowest y, and corners 4 to 7 repeat that round at the
    // highest y. Corner 0 is therefore the minimum and corner 6 the maximum, which other tests
    // here rely on.
    const Pt3D expected[8] = {{-1, 0, 0}, {2, 0, 0}, {2, 0, 4}, {-1, 0, 4},
                              {-1, 3, 0}, {2, 3, 0}, {2, 3, 4}, {-1, 3, 4}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(g->RefPts(i), expected[i]) << i;
}

TEST_F(GroupEntity, AllMembersDeletedGiveTheInvertedBox) {
    LineClass* a = Line({0, 0, 0}, {2, 1, 0});
    GroupClass* g = Group({a});
    a->Flags().deleteState = ENT_DELETED;
    Pt3D min, max;
    g->GetExtents(17, &min, &max);
    // With no live member to widen it, the box keeps its starting values, minimum above maximum.
    // Code that uses the box can recognise an empty group by that.
    EXPECT_EQ(min, Pt3D(1e12, 1e12, 1e12));
    EXPECT_EQ(max, Pt3D(-1e12, -1e12, -1e12));
    ASSERT_EQ(g->NumDefPts(), 8);
    EXPECT_EQ(g->RefPts(0), Pt3D(1e12, 1e12, 1e12));
    EXPECT_EQ(g->RefPts(6), Pt3D(-1e12, -1e12, -1e12));
    // Corner 1 takes x from the maximum and y and z from the minimum, the same corner rule as for
    // a normal box.
    EXPECT_EQ(g->RefPts(1), Pt3D(-1e12, 1e12, 1e12));
}

TEST_F(GroupEntity, TransformMovesTheMembersAndAccumulatesTheMatrix) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    GroupClass* g = Group({a});
    g->Transform(2, Translation(1, 2, 3));
    // Modes 2 and 3 both move the members and add to the matrix, so x becomes 1 + 10 = 11 and the
    // line's far end goes from 1 to 12.
    g->Transform(3, Translation(10, 0, 0));
    EXPECT_EQ(a->RefPts(0), Pt3D(11, 2, 3));
    EXPECT_EQ(a->RefPts(1), Pt3D(12, 2, 3));
    EXPECT_EQ(g->RefPts(0), Pt3D(11, 2, 3));
    EXPECT_EQ(g->RefPts(6), Pt3D(12, 2, 3));
    EXPECT_DOUBLE_EQ(g->AccumulatedTransform().m[3][0], 11);
    EXPECT_DOUBLE_EQ(g->AccumulatedTransform().m[3][1], 2);
    EXPECT_DOUBLE_EQ(g->AccumulatedTransform().m[3][2], 3);
}

TEST_F(GroupEntity, DraggingAMarkedCornerMovesTheMembersNotTheTransform) {
    LineClass* a = Line({0, 0, 0}, {1, 1, 0});
    GroupClass* g = Group({a});
    // With a corner marked, mode 1 moves the members by 5, but the accumulated matrix keeps its 0
    // in x, unlike modes 2 and 3 above.
    g->AddPointMark(0, 1);
    g->Transform(1, Translation(5, 0, 0));
    EXPECT_EQ(a->RefPts(0), Pt3D(5, 0, 0));
    EXPECT_EQ(g->RefPts(0), Pt3D(5, 0, 0));
    EXPECT_DOUBLE_EQ(g->AccumulatedTransform().m[3][0], 0);
}

TEST_F(GroupEntity, CloneCopiesTheLiveMembersIntoANewGroup) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    LineClass* gone = Line({0, 5, 0}, {1, 5, 0});
    GroupClass* g = Group({a, gone});
    gone->Flags().deleteState = ENT_DELETED;
    g->SetText("kept text");
    g->Flags().layer = 3;
    // Gives the source a matrix with 1 in z and lifts its member to z = 1, so the checks below can
    // tell the copied geometry from the matrix, which starts afresh.
    g->Transform(2, Translation(0, 0, 1));
    const int32_t before = model_.Count();
    // The copied group does not join the model list itself, so the unique_ptr has to own it. The
    // count rises by 1 for the copied member; the deleted line is not copied.
    std::unique_ptr<EntData> copy(g->Clone(Translation(10, 0, 0)));
    ASSERT_NE(copy, nullptr);
    auto* cg = group_Of(copy.get());
    ASSERT_NE(cg, nullptr);
    EXPECT_NE(cg->GetId(), g->GetId());
    EXPECT_EQ(cg->IsSubType(), GROUP_SUBTYPE_LIVE);
    EXPECT_EQ(cg->Text(), "kept text");
    EXPECT_DOUBLE_EQ(cg->AccumulatedTransform().m[3][2], 0);  // not copied
    const std::vector<EntData*> members = cg->Members();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(model_.Count(), before + 1);  // the copied member joined the model list
    // The source member starts at (0, 0, 0), is lifted to z = 1 and is then moved by 10 in x for
    // the copy.
    EXPECT_EQ(members[0]->RefPts(0), Pt3D(10, 0, 1));
    EXPECT_EQ(members[0]->Flags().ownerSubType, GROUP_SUBTYPE_LIVE);
    // The copied member takes the group's layer, which was set on the group after the line had
    // joined.
    EXPECT_EQ(members[0]->GetLayer(), 3);
    EXPECT_EQ(cg->RefPts(0), Pt3D(10, 0, 1));
    EXPECT_EQ(cg->RefPts(6), Pt3D(11, 0, 1));
    // The member stays in the model list, so its pointer can still be used after the group copy is
    // destroyed.
    copy.reset();  // the copy's links go with it
    EXPECT_TRUE(members[0]->LinkHead() == nullptr);
}

// Counts what the group asks the undo history to record.
class CountingRecorder : public UndoRecorder {
  public:
    bool IsOpen() const override { return true; }
    int16_t SavePoints(EntData* e) override {
        points.push_back(e);
        return 1;
    }
    int16_t SaveLinks(EntData* e) override {
        links.push_back(e);
        return 1;
    }
    int16_t SaveHeader(EntData* e) override {
        headers.push_back(e);
        return 1;
    }
    std::vector<EntData*> points, links, headers;
};

TEST_F(GroupEntity, UndoRecordsTheGroupAndItsLiveMembers) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    LineClass* gone = Line({0, 5, 0}, {1, 5, 0});
    GroupClass* g = Group({a, gone});
    gone->Flags().deleteState = ENT_DELETED;
    CountingRecorder recorder;
    // The recorder lives on this test's stack, so the former one must be put back before the test
    // returns, or the global would point at a dead object.
    UndoRecorder* saved = undo_GetRecorder();
    undo_SetRecorder(&recorder);
    for (int action : {UNDO_PTS, UNDO_MISC_DATA}) {
        // The headers are not cleared between actions. The single entry expected after UNDO_FLAGS
        // thus also shows that these two actions record no header.
        recorder.points.clear();
        recorder.links.clear();
        g->Undo(action, 0);
        EXPECT_EQ(recorder.links, (std::vector<EntData*>{g}));
        // The live member is recorded before the group; the deleted line is left out.
        EXPECT_EQ(recorder.points, (std::vector<EntData*>{a, g})) << action;
    }
    g->Undo(UNDO_FLAGS, 0);
    EXPECT_EQ(recorder.headers, (std::vector<EntData*>{g}));
    recorder.points.clear();
    {
        LogCapture log;
        // 16 and 0 lie outside the open range of valid actions, one at each end. Both answer 0 and
        // log the broken condition, and no points are recorded.
        EXPECT_EQ(g->Undo(16, 0), 0);
        EXPECT_EQ(g->Undo(0, 0), 0);
        EXPECT_TRUE(log.Contains("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE"));
    }
    EXPECT_TRUE(recorder.points.empty());
    undo_SetRecorder(saved);
}

TEST_F(GroupEntity, DeletingDissolvesTheGroupAndReleasesItsMembers) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    GroupClass* g = Group({a});
    // This call dissolves the group: its subtype drops to 0, it is marked deleted, and the member
    // loses its link and both marks. The group object itself remains and can still be queried.
    EXPECT_EQ(g->RelinkDrawingViews(0, 0), 1);
    EXPECT_EQ(g->IsSubType(), 0);
    EXPECT_EQ(g->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(a->Flags().ownerSubType, 0);
    EXPECT_EQ(a->Flags().hiddenState, 0);
    EXPECT_TRUE(a->LinkHead() == nullptr);
    EXPECT_TRUE(g->Members().empty());
}

TEST_F(GroupEntity, ColourGoesToTheGroupAndItsLiveMembers) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    LineClass* gone = Line({0, 5, 0}, {1, 5, 0});
    GroupClass* g = Group({a, gone});
    gone->Flags().deleteState = ENT_DELETED;
    // Read after the line is deleted and before the colour is set, so the last check compares the
    // line with its own earlier state.
    const Color8 before = gone->Pen().GetColor();
    g->SetColorRGB(200, 10, 20);
    for (EntData* e : {static_cast<EntData*>(g), static_cast<EntData*>(a)}) {
        const Color8 c = e->Pen().GetColor();
        EXPECT_EQ(c.red, 200);
        EXPECT_EQ(c.green, 10);
        EXPECT_EQ(c.blue, 20);
    }
    EXPECT_EQ(gone->Pen().GetColor().red, before.red);
}

}  // namespace
}  // namespace torvex::test
