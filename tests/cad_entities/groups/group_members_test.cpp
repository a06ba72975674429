// Collecting a group's members: nesting three deep with and without recursion
// and with the owners list; a LINK_GROUP cycle (as a damaged file may hold)
// ends; the answers for a null list, a non-group and an empty group. Building
// a group from a list links and marks every entity and leaves the group out
// of every list.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/cad_entities/links/linkmgr.h"
#include "tests/cad_entities/groups/group_fixture.h"

namespace torvex::test {
namespace {

using GroupMembers = GroupFixture;

// Casts each stored element back to EntData*, so it suits only lists filled with entities. Order
// and repeats are kept, which lets the tests compare whole sequences; the pointers stay owned by
// the model list.
std::vector<EntData*> Entities(const kelList& list) {
    std::vector<EntData*> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out.push_back(static_cast<EntData*>(list.GetAt(i)));
    return out;
}

// With recursion a nested group is replaced, at its own place, by its members: middle gives way to
// b, c and d between a and e. The owners list runs in parallel and names the direct holder, so c
// and d both answer inner and not outer. Without recursion middle is itself an entry, owned by
// outer.
TEST_F(GroupMembers, NestingThreeDeepWithAndWithoutRecursion) {
    // outer = {a, middle = {b, inner = {c, d}}, e}
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    LineClass* b = Line({0, 1, 0}, {1, 1, 0});
    LineClass* c = Line({0, 2, 0}, {1, 2, 0});
    LineClass* d = Line({0, 3, 0}, {1, 3, 0});
    LineClass* e = Line({0, 4, 0}, {1, 4, 0});
    GroupClass* inner = Group({c, d});
    GroupClass* middle = Group({b, inner});
    GroupClass* outer = Group({a, middle, e});
    d->Flags().deleteState = ENT_DELETED;  // deleted members are collected too

    struct Case {
        int16_t recurse;
        std::vector<EntData*> members;
        std::vector<EntData*> owners;
    };
    const Case cases[] = {
        {1, {a, b, c, d, e}, {outer, middle, inner, inner, outer}},
        {0, {a, middle, e}, {outer, outer, outer}},
    };
    for (const Case& k : cases) {
        // New lists for each case, because collecting appends to what a list already holds and
        // would otherwise carry the first case's entries into the second.
        kelList list;
        kelList owners;
        EXPECT_TRUE(group_CollectMembers(outer, &list, k.recurse, &owners));
        EXPECT_EQ(Entities(list), k.members) << k.recurse;
        EXPECT_EQ(Entities(owners), k.owners) << k.recurse;
        kelList plain;
        EXPECT_TRUE(group_CollectMembers(outer, &plain, k.recurse, nullptr));
        EXPECT_EQ(Entities(plain), k.members);
    }
}

// The walk from first takes a, enters second, takes b and meets first again. That group has been
// entered already, so it is passed over, and each line appears once with its direct holder as
// owner. Neither group shows up as an entry of its own.
TEST_F(GroupMembers, ACycleOfGroupsEnds) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    LineClass* b = Line({0, 1, 0}, {1, 1, 0});
    GroupClass* first = Group({a});
    GroupClass* second = Group({b, first});
    // A damaged file makes the first group a member of the second and the
    // second a member of the first.
    link_Add(second, first, LINK_GROUP, 0, LINK_STATE_NORMAL);
    kelList list;
    kelList owners;
    EXPECT_TRUE(group_CollectMembers(first, &list, 1, &owners));
    EXPECT_EQ(Entities(list), (std::vector<EntData*>{a, b}));
    EXPECT_EQ(Entities(owners), (std::vector<EntData*>{first, second}));
}

TEST_F(GroupMembers, AnswersForNoListNoGroupAndAnEmptyGroup) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    GroupClass* empty = Group({});
    kelList list;
    EXPECT_FALSE(group_CollectMembers(nullptr, &list, 1, nullptr));
    // A line is an entity but holds no members, so it is refused like a null group, and the list
    // stays empty for the checks that follow.
    EXPECT_FALSE(group_CollectMembers(a, &list, 1, nullptr));
    EXPECT_FALSE(group_CollectMembers(empty, nullptr, 1, nullptr));
    EXPECT_FALSE(group_CollectMembers(empty, &list, 1, nullptr));
    // Elements already in the list count.
    list.Add(a);
    EXPECT_TRUE(group_CollectMembers(empty, &list, 1, nullptr));
    EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(GroupMembers, CreateFromListMakesALiveGroupOutsideEveryList) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    LineClass* b = Line({0, 2, 0}, {3, 2, 0});
    // Selected beforehand, so that the 0 expected later shows that building the group clears a
    // member's selection.
    a->Flags().selected = 1;
    kelList list;
    list.Add(a);
    list.Add(b);
    const int32_t before = model_.Count();
    // The unique_ptr has to own the group, since no list will delete it. It goes at the end of the
    // test body, before TearDown clears the model list that holds the two members.
    std::unique_ptr<EntData> group(group_CreateFromList(&list));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(model_.Count(), before);
    EXPECT_EQ(group->OwningList(), nullptr);
    EXPECT_EQ(group->Type(), ENT_GROUP);
    EXPECT_EQ(group->IsSubType(), GROUP_SUBTYPE_LIVE);
    EXPECT_EQ(group_Of(group.get())->Text(), "");
    EXPECT_EQ(group_Of(group.get())->Members(), (std::vector<EntData*>{a, b}));
    EXPECT_EQ(a->Flags().selected, 0);
    EXPECT_EQ(b->Flags().hiddenState, GROUP_HIDE_MEMBER);
    // Updated: the box is there.
    ASSERT_EQ(group->NumDefPts(), 8);
    // The lines span (0,0,0) to (1,0,0) and (0,2,0) to (3,2,0), so the box runs from (0,0,0) to
    // (3,2,0). Point 6 of the eight is the corner with the largest coordinates.
    EXPECT_EQ(group->RefPts(6), Pt3D(3, 2, 0));
}

TEST_F(GroupMembers, SelectionPassesToMembersAtEveryDepth) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    LineClass* b = Line({0, 1, 0}, {1, 1, 0});
    LineClass* c = Line({0, 2, 0}, {1, 2, 0});
    GroupClass* inner = Group({b});
    GroupClass* outer = Group({a, inner});
    GroupClass* other = Group({c});
    outer->Flags().selected = 1;
    // Only the selected groups.
    group_PropagateSelection(1, 1);
    // The selection of outer reaches a directly and b by way of inner, which is marked as well.
    // The group over c was not selected, so c stays at 0.
    EXPECT_EQ(a->Flags().selected, 1);
    EXPECT_EQ(inner->Flags().selected, 1);
    EXPECT_EQ(b->Flags().selected, 1);
    EXPECT_EQ(c->Flags().selected, 0);
    EXPECT_TRUE(group_InSelectedGroup(*a));
    EXPECT_TRUE(group_InSelectedGroup(*b));
    EXPECT_FALSE(group_InSelectedGroup(*c));
    // Every group; a released member (hide state 0) is left alone.
    GroupClass::ReleaseMember(a);
    group_PropagateSelection(0, 0x100);
    EXPECT_EQ(a->Flags().selected, 1);
    // The value passed was 0x100, whose low byte is zero; the expected flag is 0 although the
    // argument itself is not.
    EXPECT_EQ(b->Flags().selected, 0);
    EXPECT_EQ(c->Flags().selected, 0);
    (void)other;
}

// The question is answered upwards from the member: b finds the lock on outer by way of inner. A
// group's own lock does not count as being locked by a group, so outer, which has no holder at
// that point, answers false.
TEST_F(GroupMembers, AMemberOfALockedGroupIsLockedAtEveryDepth) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    LineClass* b = Line({0, 1, 0}, {1, 1, 0});
    GroupClass* inner = Group({b});
    GroupClass* outer = Group({a, inner});
    EXPECT_FALSE(group_LockedByGroup(*b));
    outer->Flags().pickLock = 1;
    EXPECT_TRUE(group_LockedByGroup(*a));
    EXPECT_TRUE(group_LockedByGroup(*b));
    EXPECT_FALSE(group_LockedByGroup(*outer));
    // A cycle ends.
    link_Add(outer, inner, LINK_GROUP, 0, LINK_STATE_NORMAL);
    outer->Flags().pickLock = 0;
    // With the lock cleared nothing stops the climb early. It goes from b to inner to outer and
    // back to inner, and has to end there with false.
    EXPECT_FALSE(group_LockedByGroup(*b));
}

TEST_F(GroupMembers, PenWeightLayerAndDeselectionReachTheLiveMembers) {
    LineClass* a = Line({0, 0, 0}, {1, 0, 0});
    LineClass* b = Line({0, 1, 0}, {1, 1, 0});
    LineClass* gone = Line({0, 2, 0}, {1, 2, 0});
    a->Pen().SetWeight(2.0f);
    b->Pen().SetWeight(3.0f);
    gone->Pen().SetWeight(5.0f);
    GroupClass* inner = Group({b});
    GroupClass* outer = Group({a, inner, gone});
    gone->Flags().deleteState = ENT_DELETED;
    // The lines' weights are multiplied and the groups end at the factor itself: 2.0 * 1.5 = 3.0
    // for a and 3.0 * 1.5 = 4.5 for b. Scaling once per nesting level would give b 6.75, so a
    // nested member must be reached just once.
    group_SetPenWeight(outer, 1.5f);
    EXPECT_FLOAT_EQ(outer->Pen().GetWeight(), 1.5f);
    EXPECT_FLOAT_EQ(inner->Pen().GetWeight(), 1.5f);
    EXPECT_FLOAT_EQ(a->Pen().GetWeight(), 3.0f);
    EXPECT_FLOAT_EQ(b->Pen().GetWeight(), 4.5f);
    EXPECT_FLOAT_EQ(gone->Pen().GetWeight(), 5.0f);

    group_SetLayer(outer, 4);
    EXPECT_EQ(outer->GetLayer(), 4);
    EXPECT_EQ(a->GetLayer(), 4);
    EXPECT_EQ(inner->GetLayer(), 4);
    EXPECT_NE(gone->GetLayer(), 4);

    a->Flags().selected = 1;
    gone->Flags().selected = 1;
    // Both a and the deleted line carry the selection here; only the live one loses it.
    EXPECT_EQ(group_DeselectMembers(outer), 1);
    EXPECT_EQ(a->Flags().selected, 0);
    EXPECT_EQ(gone->Flags().selected, 1);
}

// The lines first and second meet at (1,0,0), while apart touches neither. The deleted line would
// continue the run at (2,0,0), so a result of three entries shows that it was left out. The run
// may come out in either direction, hence the two accepted orders.
TEST_F(GroupMembers, ChainingOrdersTheLiveCurvesEndToEnd) {
    LineClass* second = Line({1, 0, 0}, {2, 0, 0});
    LineClass* apart = Line({5, 5, 0}, {6, 5, 0});
    LineClass* first = Line({0, 0, 0}, {1, 0, 0});
    LineClass* gone = Line({2, 0, 0}, {3, 0, 0});
    GroupClass* g = Group({second, apart, first, gone});
    gone->Flags().deleteState = ENT_DELETED;
    kelList out;
    ASSERT_TRUE(group_ChainCurves(g, &out));
    const std::vector<EntData*> chained = Entities(out);
    ASSERT_EQ(chained.size(), 3u);
    EXPECT_EQ(chained.back(), apart) << "the unconnected rest follows the run";
    EXPECT_TRUE((chained[0] == first && chained[1] == second) ||
                (chained[0] == second && chained[1] == first));
    kelList none;
    EXPECT_FALSE(group_ChainCurves(first, &none));
}

// A text stand-in that counts its drawings.
class CountingText : public EntData {
  public:
    // The type alone makes this a text for the drawing pass; no text data is needed.
    CountingText() { SetType(ENT_TEXT); }
    void Draw(int mode) override { modes.push_back(mode); }
    std::vector<int> modes;
};

TEST_F(GroupMembers, TheAnnotationPassDrawsOnlyTheLiveTextMembers) {
    auto* text = new CountingText();
    auto* gone = new CountingText();
    model_.Append(text);
    model_.Append(gone);
    LineClass* line = Line({0, 0, 0}, {1, 0, 0});
    GroupClass* g = Group({line, text, gone});
    gone->Flags().deleteState = ENT_DELETED;
    // Cleared after the group was built, so that the GROUP_HIDE_MEMBER expected below can come
    // only from the drawing pass.
    text->Flags().hiddenState = 0;
    EXPECT_EQ(group_DrawTextMembers(1, g), 1);
    EXPECT_EQ(text->modes, std::vector<int>{1});
    EXPECT_TRUE(gone->modes.empty());
    EXPECT_EQ(text->Flags().hiddenState, GROUP_HIDE_MEMBER);
    EXPECT_EQ(text->Flags().redrawMark, 1);
}

}  // namespace
}  // namespace torvex::test
