// group_TransformMembers on the real kernel and undo history: a circle
// scaled unevenly inside a group becomes a free-form curve that keeps the
// circle's place in the group's link order and its marks; the lines around
// it move with the scale.
#include <gtest/gtest.h>

#include <vector>

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/groups/group.h"
#include "modeling/cad_entities/groups/group_members.h"
#include "modeling/xform/xform_apply.h"
#include "tests/xform/xform_fixture.h"

namespace torvex::test {
namespace {

using GroupTransform = XFormFixture;

TEST_F(GroupTransform, AReplacedMemberKeepsItsPlaceInLinkOrder) {
    LineClass* first = ModelLine({0, 0, 0}, {1, 0, 0});
    auto* circle = new CircleClass(Pt3D(0, 5, 0), 1.0);
    model_.Append(circle);
    LineClass* last = ModelLine({0, 9, 0}, {1, 9, 0});
    auto* group = new GroupClass();
    group->SetSubType(GROUP_SUBTYPE_LIVE);
    for (EntData* m : std::vector<EntData*>{first, circle, last})
        group->AddMember(m);
    model_.Append(group);
    group->Update();

    InCommand("Scale", [&] {
        group_TransformMembers(group, Scaling(2, 1, 1), 0);
        return 1;
    });
    const std::vector<EntData*> members = group->Members();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0], first);
    EXPECT_EQ(members[2], last);
    EXPECT_EQ(members[1]->Type(), ENT_ACURVE);
    EXPECT_EQ(circle->Flags().deleteState, ENT_DELETED);
    EXPECT_EQ(members[1]->Flags().ownerSubType, GROUP_SUBTYPE_LIVE);
    EXPECT_EQ(members[1]->Flags().hiddenState, GROUP_HIDE_MEMBER);
    EXPECT_EQ(first->RefPts(1), Pt3D(2, 0, 0));
    members[1]->ComputeExtents(EXT_WORLD);
    ASSERT_NE(members[1]->Extents(), nullptr);
    EXPECT_NEAR(members[1]->Extents()->worldMax.x, 2.0, 1e-3);
    EXPECT_EQ(group->RefPts(6).x, 2.0);
}

}  // namespace
}  // namespace torvex::test
