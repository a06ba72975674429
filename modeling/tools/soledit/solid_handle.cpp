// The handle drag of a solid (see solid_handle.h).
#include "modeling/tools/soledit/solid_handle.h"

#include <cmath>

#include "modeling/acis/session/link.h"
#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/cad_entities/solids/solid.h"
#include "modeling/input/input_services.h"
#include "modeling/input/input_track.h"
#include "modeling/input/input_wait.h"
#include "modeling/math/matrix3d.h"
#include "modeling/ports/refresh_port.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/snap/scdata.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/undo/undolist.h"
#include "modeling/windows/winevents.h"
#include "modeling/xform/instances/instances.h"
#include "modeling/xform/xform_apply.h"

namespace {

constexpr uint32_t kTextMove = 951;
// Pointer steps shorter than this along every axis move nothing.
constexpr double kStepEpsilon = 0.0001;
// The cursor state's drag mode: it snaps only to what does not move.
constexpr uint8_t kSnapUnmoved = 1;

Matrix3D Translation(const Pt3D& offset) {
    Matrix3D matrix;
    matrix.Translate(offset.x, offset.y, offset.z);
    matrix.SetOriginPoint(offset);
    matrix.SetType(MATRIX3D_TRANSLATION);
    return matrix;
}

bool Negligible(const Pt3D& step) {
    return std::fabs(step.x) <= kStepEpsilon && std::fabs(step.y) <= kStepEpsilon &&
           std::fabs(step.z) <= kStepEpsilon;
}

// What the drag moves, recorded in the open command before it changes: a
// transformed instance in place of a solid with a feature history (made
// untransformed, recorded as new; the solid hidden and deselected), else the
// solid itself with its points and data. The instance takes the solid's
// place in the selection.
EntData* PrepareMove(SolidClass& solid) {
    EntData* moving = &solid;
    solid.DrawAs(0);
    inst_MakeTransformed(&solid, &moving, Matrix3D(), true, true, 0);
    if (moving == nullptr || moving == &solid) {
        solid.Undo(UNDO_PTS, 0);
        solid.Undo(UNDO_MISC_DATA, 0);
        return &solid;
    }
    undo_SaveXform(moving);
    if (gSelect != nullptr) {
        gSelect->DeselectEntity(&solid, 1, true, false);
        gSelect->Select(moving, false, 1, false);
    }
    return moving;
}

// One step of the drag: false when the kernel could not move the body.
bool MoveBy(EntData* moving, const Matrix3D& step) {
    const KernelObject before = GEI_GetBody(moving);
    moving->DrawAs(0);
    moving->Transform(2, step);
    moving->DrawAs(1);
    return !before || !(GEI_GetBody(moving) == before);
}

}  // namespace

bool soltool_DragSolidHandle(SolidClass& solid) {
    UndoList* history = undo_GetCurrent();
    if (history == nullptr || history->IsOpen())
        return false;
    const uint8_t savedFilter = gSCData != nullptr ? gSCData->classFilter : 0;
    if (gSCData != nullptr)
        gSCData->classFilter = kSnapUnmoved;
    Pt3D last = input_Services().CursorPoint();
    EntData* moving = nullptr;
    bool failed = false;
    while (gLeaveTool == 0) {
        int16_t button = 0;
        uint8_t key = INPUT_KEY_NONE;
        Pt3D current = last;
        input_GetOnePoint(0, &button, &key, &current);
        // The release ends the drag where the last move put the solid.
        if (gLeaveTool != 0 || win_EventState().ButtonState == 0)
            break;
        const Pt3D step = current - last;
        if (Negligible(step))
            continue;
        if (moving == nullptr) {
            history->InitList(IString_Text(kTextMove).c_str(), 1);
            moving = PrepareMove(solid);
        }
        if (!MoveBy(moving, Translation(step))) {
            failed = true;
            break;
        }
        last = current;
        entlist_SetExtentsStale(1);
    }
    if (gSCData != nullptr) {
        gSCData->classFilter = savedFilter;
        gSCData->Reset(1);
    }
    if (moving == nullptr)
        return false;
    // What depends on the moved solid follows it inside the same command, so
    // that a failure takes back exactly this command.
    kelList moved;
    moved.Add(moving);
    const bool kept = !failed && xform_RegenerateDependents(&moved, 0);
    if (kept)
        history->CloseList();
    else
        history->AbortOpen();
    entlist_SetExtentsStale(1);
    refresh_Port().RedrawCurrentView();
    return kept;
}
