// What the group tests share: a model list of lines, and groups built over
// them, removed with the list at the end of each test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "modeling/cad_entities/curves/line.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/cad_entities/groups/group.h"

namespace torvex::test {

class GroupFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = ModelList;
        ModelList = &model_;
    }
    void TearDown() override {
        ModelList = saved_;
        model_.Clear(1);
    }
    // A line in the model list.
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        const Pt3D pts[2] = {a, b};
        auto* line = new LineClass(pts, 2);
        model_.Append(line);
        return line;
    }
    // A live group in the model list holding the members in order.
    GroupClass* Group(const std::vector<EntData*>& members) {
        auto* group = new GroupClass();
        group->SetSubType(GROUP_SUBTYPE_LIVE);
        for (EntData* m : members)
            group->AddMember(m);
        model_.Append(group);
        group->Update();
        return group;
    }

    EntListClass model_{EntListOwnership::Owning};
    EntListClass* saved_ = nullptr;
};

}  // namespace torvex::test
