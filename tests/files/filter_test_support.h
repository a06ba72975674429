// What the model filters' tests share: entities that record their undo
// actions in the current history, the live ids of the current model and the
// number of drawing windows open.
#pragma once

#include <cstdint>
#include <vector>

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/display/window/window_table.h"
#include "modeling/undo/hook/undo.h"

namespace torvex::test {

class PlainEntity : public EntData {
  public:
    explicit PlainEntity(int32_t type = ENT_LINE) {
        SetType(type);
        FlagData::Init(&Flags());
        Flags().typeCode = type;
        Flags().shown = 1;
    }
    int16_t Undo(int action, int32_t value) override { return undo_RecordEntity(this, action, value); }
};

inline EntData* AddEntity(int32_t type = ENT_LINE) {
    auto* entity = new PlainEntity(type);
    if (!ModelList->Append(entity)) {
        delete entity;
        return nullptr;
    }
    return entity;
}

// The ids of the live entities of the current model, in list order.
inline std::vector<int32_t> LiveIds() {
    std::vector<int32_t> ids;
    for (EntListElement* e = ModelList != nullptr ? ModelList->GetHead() : nullptr; e != nullptr;
         e = e->Next())
        if (EntData* entity = e->GetEntity(); entity != nullptr && entity->Flags().deleteState == ENT_LIVE)
            ids.push_back(entity->GetId());
    return ids;
}

inline int16_t DrawingWindowCount() {
    int16_t count = 0;
    for (int16_t i = 0; i < gWindows.count; ++i)
        count += gWindows.records[static_cast<std::size_t>(i)]->IsDrawingWindow() ? 1 : 0;
    return count;
}

}  // namespace torvex::test
