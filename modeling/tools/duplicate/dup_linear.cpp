// The Linear duplicate tool (see dup_linear.h).
#include "modeling/tools/duplicate/dup_linear.h"

#include <algorithm>

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/entity/entlist.h"
#include "modeling/selection/selection.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_progress.h"
#include "modeling/tools/duplicate/LinearDup.h"
#include "modeling/tools/duplicate/dup_refplane.h"
#include "modeling/tools/duplicate/dup_run.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/tools_palette.h"
#include "modeling/tools/xform/xform_face_patterns.h"
#include "modeling/tools/xform/xform_targets.h"
#include "modeling/undo/hook/undo.h"
#include "modeling/xform/instances/instance_entity.h"
#include "modeling/xform/instances/instances.h"
#include "modeling/xform/xform_services.h"
#include "modeling/xform/xform_state.h"

namespace {

// The removal flags of a new copy (its dependents stay on undo, its pen is
// not scaled to the drawing view).
constexpr int32_t kNewEntityFlags = 18;
// The value of gLeaveTool on which the tool reads the frame choice from the bar before it returns.
constexpr uint8_t kBarEndedTool = 2;
constexpr int16_t kLastFrame = 4;
constexpr int16_t kFlagsModal = 1;

// The array's frame: unit column and row directions and the signed lengths.
struct Frame {
    Pt3D c;
    Pt3D r;
    // A vector length, so never negative; only rowLength carries a sign.
    double colLength = 0.0;
    double rowLength = 0.0;
};

// The rows are set square to the columns within the reference plane, so rowDelta supplies only a
// length and a side; a slanted one loses its slant. With normal (0,0,1), colDelta (2,0,0) and
// rowDelta (0,-3,0), c is (1,0,0), r is (0,1,0) and rowLength becomes -3, which puts the next row
// at (0,-3,0).
Frame FrameOf(const LinearArray& a) {
    Frame f;
    f.c = a.colDelta;
    f.c.Normalize();
    Pt3D n = dup_PlaneNormal();
    n.Normalize();
    f.r = n ^ f.c;
    // The cross product vanishes when the columns run along the plane's normal. The direction of
    // rowDelta then serves for the rows.
    if (f.r.x == 0.0 && f.r.y == 0.0 && f.r.z == 0.0)
        f.r = a.rowDelta;
    f.r.Normalize();
    f.colLength = a.colDelta.Length();
    f.rowLength = a.rowDelta.Length();
    Pt3D rowUnit = a.rowDelta;
    rowUnit.Normalize();
    if (f.r * rowUnit < 0.0)
        f.rowLength = -f.rowLength;
    return f;
}

Pt3D Along(const Pt3D& unit, double length) {
    Pt3D out;
    Pt3D_WithLength(&out, unit, length);
    return out;
}

}  // namespace

// Has to agree with the offsets that xform_LinearArray works out in its loop, which calls FrameOf
// once instead of for each position. The run uses this function for the far corner it asks the
// user to confirm.
Pt3D xform_LinearOffset(const LinearArray& array, uint32_t row, uint32_t column) {
    const Frame f = FrameOf(array);
    return Along(f.r, row * f.rowLength) + Along(f.c, column * f.colLength);
}

void xform_ShowLinearBar() {
    dup_ShowBar(DUP_LIST_LINEAR_FRAME, linearArrayType, DUP_TEXT_LINEAR_FRAME_HELP);
}

// Returns 0 only when a copy cannot be appended to the model; a null list counts as success.
// Entities that yield no copy are skipped, and copies already appended stay for the caller to deal
// with.
int16_t xform_CopyByMatrix(kelList* entities, const Matrix3D& matrix, int16_t instance, bool* first) {
    if (entities == nullptr)
        return 1;
    if (gSelect != nullptr)
        gSelect->BeginEndUpdate(SEL_UPDATE_BEGIN);
    int16_t status = 1;
    for (int32_t i = 0; i < entities->GetCount() && status != 0; ++i) {
        auto* e = static_cast<EntData*>(entities->GetAt(i));
        if (e == nullptr)
            continue;
        EntData* copy = nullptr;
        if (instance != 0) {
            if (inst_MakeInstance(e, &copy, matrix) == 0)
                copy = nullptr;
        } else {
            copy = e->Clone(matrix);
        }
        // Getting the source itself back means no new entity was made; appending it would list the
        // same entity twice.
        if (copy == nullptr || copy == e)
            continue;
        if (ModelList == nullptr || !ModelList->Append(copy)) {
            // The list did not take the copy, so it still belongs to this function.
            delete copy;
            status = 0;
            break;
        }
        copy->Undo(UNDO_REMOVE, kNewEntityFlags);
        if (InstanceCarrier* carrier = inst_Carrier(e))
            carrier->PassRenderProps(*copy, 15);
        xform_Services().CopyBomAttributes(*e, *copy);
        // The caller's flag lives across calls, so only the first copy of the whole array is
        // selected with true, not the first at each position.
        if (gSelect != nullptr)
            gSelect->Select(copy, first != nullptr && *first, 1, false);
        if (first != nullptr)
            *first = false;
        copy->DrawAs(1);
    }
    // The loop is left by break rather than return, so this matches the begin call even after a
    // failure.
    if (gSelect != nullptr)
        gSelect->BeginEndUpdate(SEL_UPDATE_END);
    return status;
}

int16_t xform_LinearArray(const LinearArray& given) {
    LinearArray a = given;
    a.cols = dup_Count(a.cols);
    a.rows = dup_Count(a.rows);
    // One position is taken by the originals. The cast comes before the product because two 32-bit
    // counts can overflow: 70000 by 70000 is already 4.9 billion. Three columns and two rows give
    // 5 positions, which with 4 targets makes 20 copies.
    const uint64_t positions = static_cast<uint64_t>(a.cols) * a.rows - 1;
    if (positions == 0 || gXForm.targets.GetCount() == 0)
        return 0;
    const uint64_t copies = positions * static_cast<uint64_t>(gXForm.targets.GetCount());
    // Asked before the undo run starts and the selection is cleared, so a refusal changes neither.
    if (!dup_ConfirmRun(copies, xform_LinearOffset(a, a.rows - 1, a.cols - 1), gXForm.targets))
        return 0;
    const Frame f = FrameOf(a);
    DupRun run(IString_Text(DUP_TEXT_LINEAR_UNDO));
    if (gSelect != nullptr)
        gSelect->DeselectAll(false);
    bool first = true;
    for (uint32_t i = 0; i < a.rows; ++i) {
        ui_SpinBusy(3, nullptr, 0, 0, 0);
        // Multiplied from the index instead of added up row by row, so rounding errors do not
        // accumulate.
        const Pt3D rowOffset = Along(f.r, i * f.rowLength);
        for (uint32_t j = 0; j < a.cols; ++j) {
            if (i == 0 && j == 0)
                continue;
            const Pt3D offset = rowOffset + Along(f.c, j * f.colLength);
            Matrix3D m;
            m.Translate(offset.x, offset.y, offset.z);
            if (xform_CopyByMatrix(&gXForm.targets, m, a.instances, &first) == 0) {
                run.Fail();
                return 0;
            }
        }
    }
    run.Finish();
    return 1;
}

// Selected faces are repeated as a pattern on their own path; only whole entities go through
// xform_LinearArray.
int16_t xform_LinearDuplicate(const LinearDupValues& values) {
    if (gXForm.facesActive)
        return dup_FacePattern(IString_Text(DUP_TEXT_LINEAR_UNDO), xform_LinearPattern(values)) ? 1 : 0;
    LinearArray array;
    array.cols = values.numCols;
    array.rows = values.numRows;
    array.colDelta = values.deltaCol;
    array.rowDelta = values.deltaRow;
    array.instances = values.instances ? 1 : 0;
    return xform_LinearArray(array);
}

void xform_LinearDuplicateTool() {
    xform_ShowLinearBar();
    // The targets are asked for only if the tool is not already being left. The early returns come
    // before the reference plane is set, so they have nothing to restore.
    if (gLeaveTool == 0 && !xform_PrepareTargets(IString_Text(DUP_TEXT_LINEAR_PICK))) {
        if (gLeaveTool == kBarEndedTool)
            dup_ReadBar(&linearArrayType, kLastFrame);
        return;
    }
    if (gLeaveTool != 0) {
        if (gLeaveTool == kBarEndedTool)
            dup_ReadBar(&linearArrayType, kLastFrame);
        return;
    }
    xform_CollectTargets();
    DupReferencePlane plane = xform_SetReferencePlane(linearArrayType);
    dup_Prompt(DUP_TEXT_LINEAR_PROMPT);
    // The plane's axes supply the deltas only the first time; later runs start from the values
    // last accepted.
    if (!gXForm.linearDeltasSet) {
        Pt3D_WithLength(&gXForm.linearColDelta, dup_PlaneXAxis(), 2.0);
        Pt3D_WithLength(&gXForm.linearRowDelta, dup_PlaneYAxis(), 2.0);
        gXForm.linearDeltasSet = true;
    }
    {
        kelLinearDupDlgC dialog(gXForm.linearCols, gXForm.linearColDelta, gXForm.linearRows,
                                gXForm.linearRowDelta, gXForm.linearInstances, 0, kFlagsModal);
        if (gXForm.facesMode == 1)
            dialog.EnableInstances(false);
        // After Cancel the values kept in gXForm stay as they were and nothing is copied.
        if (dialog.DoModal() == 1) {
            gXForm.linearCols = dialog.numCols;
            gXForm.linearColDelta = dialog.colDelta;
            gXForm.linearRows = dialog.numRows;
            gXForm.linearRowDelta = dialog.rowDelta;
            gXForm.linearInstances = dialog.instances;
            LinearDupValues values;
            values.numCols = gXForm.linearCols;
            values.deltaCol = gXForm.linearColDelta;
            values.numRows = gXForm.linearRows;
            values.deltaRow = gXForm.linearRowDelta;
            values.instances = gXForm.linearInstances != 0;
            xform_LinearDuplicate(values);
        }
    }
    tool_ResetToSelect();
    // Undoes xform_SetReferencePlane, after Cancel as well as after a run. The copying has to be
    // finished by now, since FrameOf takes its normal from the plane.
    xform_RestoreReferencePlane(&plane);
}
