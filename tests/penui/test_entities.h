// Plain test entities in a model list: a visible entity of a type code,
// selected or not (the pen attributes look at nothing else).
#pragma once

#include <gtest/gtest.h>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"

namespace torvex::test {

inline EntData* AddTestEntity(EntListClass* list, int32_t type, bool selected) {
    auto* e = new EntData();
    e->SetType(type);
    e->Flags().shown = 1;
    e->Flags().SetSelected(selected ? 1 : 0);
    EXPECT_TRUE(list->Append(e));
    return e;
}

}  // namespace torvex::test
