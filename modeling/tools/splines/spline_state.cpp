// The spline tools' shared state (see spline_state.h).
#include "modeling/tools/splines/spline_state.h"

#include "modeling/cad_entities/curves/bspline.h"
#include "modeling/cad_entities/entity/entlist.h"

namespace {

// Holds the one SplineToolState that the spline tools share and passes finished curves to the
// installed sketch port, or to a default one. Callers read the current spline through
// spline_Current, which drops a reference the model list no longer holds live.
SketchEntityPort* g_sketchPort = nullptr;

bool IsLive(const EntData* entity) {
    if (entity == nullptr || ModelList == nullptr)
        return false;
    // The pointer is only compared until the list is found to hold it, so an entity that has been
    // deleted is never read.
    for (EntListElement* e = EntListClass::GetHead(ModelList); e != nullptr; e = e->Next())
        if (e->GetEntity() == entity)
            return entity->Flags().DeleteState() == ENT_LIVE;
    return false;
}

}  // namespace

SplineToolState& spline_State() {
    static SplineToolState state;
    return state;
}

void spline_ResetState() {
    spline_State() = SplineToolState{};
}

BSplClass* spline_Current() {
    SplineToolState& s = spline_State();
    // A spline not yet in the model skips the check, since the list cannot hold it.
    if (s.current != nullptr && s.inModel && !IsLive(s.current)) {
        s.current = nullptr;
        s.inModel = false;
    }
    return s.current;
}

void spline_SetCurrent(BSplClass* spline, bool inModel) {
    spline_State().current = spline;
    spline_State().inModel = spline != nullptr && inModel;
}

SketchEntityPort& sketch_EntityPort() {
    static SketchEntityPort defaults;
    return g_sketchPort != nullptr ? *g_sketchPort : defaults;
}

void sketch_SetEntityPort(SketchEntityPort* port) {
    g_sketchPort = port;
}

void sketch_AddEntity(EntData* curve) {
    sketch_EntityPort().AddEntity(curve);
}
