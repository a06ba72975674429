// The line tools' shared state (see line_state.h).
#include "modeling/tools/draw/line_state.h"

#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"

// Keeps one state for all the line tools in a function-local static, built on the first call.
// Setters store bare pointers without checking them; line_CurrentLine does the checking when the
// line is read and forgets one that fails.
LineToolState& line_State() {
    static LineToolState state;
    return state;
}

void line_ResetState() {
    line_State() = LineToolState{};
}

bool line_IsLive(const EntData* entity) {
    if (entity == nullptr || ModelList == nullptr)
        return false;
    // The search compares addresses and reads the entity's flags only after finding it in the
    // list, so a pointer to a freed line is not followed.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (e->GetEntity() == entity)
            return entity->Flags().DeleteState() == ENT_LIVE;
    return false;
}

EntData* line_CurrentLine() {
    LineToolState& s = line_State();
    if (s.currentLine != nullptr && !line_IsLive(s.currentLine))
        s.currentLine = nullptr;
    return s.currentLine;
}

void line_SetCurrentLine(EntData* entity) {
    line_State().currentLine = entity;
}

void line_ClearShared() {
    line_State().currentLine = nullptr;
    line_State().activeChain = nullptr;
}
