// The curve-utilities tools' shared state (see curvetool_state.h).
#include "modeling/tools/curves/curvetool_state.h"

#include "modeling/base/kellist.h"
#include "modeling/cad_entities/curves/curve.h"
#include "modeling/cad_entities/curveutils/curveutils_services.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/undo/undolist.h"

namespace {

// Holds the single state object and the single bodies interface that the curve tools share, and
// answers what they ask about entities they remembered or picked. A tool reads the undo counter,
// runs and closes its command, then hands both to Remember. A later typed value asks OnTop before
// it takes that command back.
CurveToolState g_state;
CurveToolBodies g_defaultBodies;
CurveToolBodies* g_bodies = nullptr;

// Groups nest at most this deep (a group that holds itself ends there).
constexpr int kMaxGroupDepth = 32;

void Collect(EntData* entity, std::vector<EntData*>* out, int depth) {
    // A group at depth 32 is still opened, but its members, at depth 33, are dropped, which ends
    // the recursion for a group that contains itself.
    if (entity == nullptr || depth > kMaxGroupDepth)
        return;
    if (entity->Type() == ENT_GROUP) {
        kelList members;
        if (!curveutil_Services().group_CollectSortedMembers(entity, &members))
            return;
        for (int32_t i = 0; i < members.GetCount(); ++i)
            Collect(static_cast<EntData*>(members.GetAt(i)), out, depth + 1);
        return;
    }
    if (entity->Type() != ENT_POINT && curve_Cast(entity) != nullptr)
        out->push_back(entity);
}

}  // namespace

void CurveToolCommand::Remember(UndoList* list, uint32_t before) {
    const UndoCmd* top = list != nullptr ? list->TopUndoCmd() : nullptr;
    // With a counter of 7 before the command, a top command numbered 7 or less is an older one, so
    // nothing new was kept and the old memory is cleared. An open list is not remembered either.
    if (top != nullptr && !list->IsOpen() && top->Sequence() > before) {
        history = list;
        sequence = top->Sequence();
    } else {
        Forget();
    }
}

bool CurveToolCommand::OnTop() const {
    UndoList* current = undo_GetCurrent();
    const UndoCmd* top = current != nullptr ? current->TopUndoCmd() : nullptr;
    // Sequence 0 means that nothing is remembered.
    return sequence != 0 && current == history && top != nullptr && !current->IsOpen() &&
           top->Sequence() == sequence;
}

CurveToolState& crvutil_State() {
    return g_state;
}

void crvutil_ResetState() {
    g_state = CurveToolState();
}

void crvutil_SetUnitDefaults() {
    g_state.offsetDistance = drawtool_MetricStart(1.0);
    g_state.extrudeDz = drawtool_MetricStart(1.0);
    g_state.extrudeLength = drawtool_MetricStart(1.0);
}

bool crvutil_IsLive(const EntData* entity) {
    if (entity == nullptr || ModelList == nullptr)
        return false;
    // The pointer is only compared until it is found in the list; its flags are read after a
    // match, so a pointer left from a deleted entity is not followed.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (e->GetEntity() == entity)
            return entity->Flags().DeleteState() == ENT_LIVE;
    return false;
}

void crvutil_CollectCurves(EntData* entity, std::vector<EntData*>* out) {
    if (out != nullptr)
        Collect(entity, out, 0);
}

CurveToolBodies& crvutil_Bodies() {
    return g_bodies != nullptr ? *g_bodies : g_defaultBodies;
}

void crvutil_SetBodies(CurveToolBodies* bodies) {
    g_bodies = bodies;
}
