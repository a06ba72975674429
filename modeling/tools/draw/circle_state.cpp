// The circle tools' shared state and their commit (see circle_state.h).
#include "modeling/tools/draw/circle_state.h"

#include "modeling/cad_entities/curves/circle.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/editbar/editbar.h"
#include "modeling/snap/scdata.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/tools/draw/line_state.h"

// Holds the one state object that the circle and arc tools share, created on the first call and
// the same for every caller. The getters for stored entities test them with line_IsLive first and
// clear a dead one, so callers should fetch again rather than keep the pointer. A finished entity
// enters the model through circle_Commit, which also makes it the last circle.
CircleToolState& circle_State() {
    static CircleToolState state;
    return state;
}

void circle_ResetState() {
    CircleToolState& s = circle_State();
    for (CircleClass* candidate : s.solutions)
        if (!line_IsLive(candidate))
            delete candidate;
    // Must follow the deletes, because it drops the candidate pointers.
    s = CircleToolState{};
}

EntData* circle_LastCircle() {
    CircleToolState& s = circle_State();
    if (s.lastCircle != nullptr && !line_IsLive(s.lastCircle))
        s.lastCircle = nullptr;
    return s.lastCircle;
}

CurveClass* circle_TangentCurve(int slot) {
    if (slot < 0 || slot >= 3)
        return nullptr;
    // A reference to the slot itself, so clearing it below clears the shared state.
    EntData*& curve = circle_State().tangentCurves[static_cast<size_t>(slot)];
    if (curve != nullptr && !line_IsLive(curve))
        curve = nullptr;
    return dynamic_cast<CurveClass*>(curve);
}

bool circle_Commit(EntData* entity) {
    if (entity == nullptr || entity->NumDefPts() <= 0)
        return false;
    DrawCommand command(CIRCLE_TEXT_UNDO);
    // Comes before the bar and lastCircle are touched, so a refused entity is recorded in neither
    // and stays with the caller.
    if (!command.Add(entity))
        return false;
    EditBar_SetEntity(entity);
    command.Keep();
    circle_State().lastCircle = entity;
    return true;
}

void circle_WorkPlane(Pt3D* origin, Pt3D* normal, Pt3D* xAxis) {
    if (origin != nullptr)
        *origin = ActivePlane != nullptr ? ActivePlane->GetOrigin() : Pt3D();
    if (normal != nullptr)
        *normal = ActivePlane != nullptr ? ActivePlane->GetNormal() : Pt3D(0, 0, 1);
    if (xAxis != nullptr)
        *xAxis = ActivePlane != nullptr ? ActivePlane->GetXAxis() : Pt3D(1, 0, 0);
}

void circle_TakeSnapPlane(CircleClass* circle) {
    if (circle == nullptr)
        return;
    Pt3D frame[3];
    // A nonzero answer means the frame is filled; element 0 is used as the X axis and element 2 as
    // the normal.
    if (gSCData != nullptr && gSCData->GetSnapPlaneFrame(frame) != 0) {
        circle->SetXAxis(frame[0]);
        circle->SetNormal(frame[2]);
        return;
    }
    Pt3D normal, xAxis;
    circle_WorkPlane(nullptr, &normal, &xAxis);
    circle->SetXAxis(xAxis);
    circle->SetNormal(normal);
}
