// The group entity's maker installed for a test's lifetime, as the program
// installs it: a new empty group from the group functions.
#pragma once

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entapi/entapi_makers.h"
#include "modeling/cad_entities/groups/group_members.h"

namespace torvex::test {

struct GroupMakers : EntApiMakers {
    GroupMakers() { entapi_SetMakers(this); }
    ~GroupMakers() override { entapi_SetMakers(nullptr); }
    EntData* MakeGroup() override {
        ++made;
        kelList none;
        return group_CreateFromList(&none);
    }
    int made = 0;
};

}  // namespace torvex::test
