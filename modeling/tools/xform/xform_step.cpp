// One transform operation as an undo command, and the typed-value redo memory
// (see xform_step.h).
#include "modeling/tools/xform/xform_step.h"

#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/tools/xform/xform_targets.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_apply.h"
#include "modeling/xform/xform_services.h"
#include "modeling/xform/xform_state.h"

namespace {

// The history of the remembered operation's command (with gXForm.lastCommand).
UndoList* g_lastHistory = nullptr;

}  // namespace

// The steps share one status: a missing carrier or a failed apply leaves it 0, and in faces mode
// the feature is built only after the matrix was applied. Without a history the operation still
// runs, just unrecorded.
int16_t xform_RunOperation(const std::string& undoName, const Matrix3D& matrix, int16_t copy, bool collect,
                           kelList* newEntities) {
    UndoList* history = undo_GetCurrent();
    if (history != nullptr)
        history->InitList(undoName.c_str(), 1);
    int16_t status = 0;
    bool ready = true;
    if (gXForm.facesActive) {
        gXForm.faceCarrier = xform_Services().MakeFaceCarrier();
        ready = gXForm.faceCarrier != nullptr;
    }
    if (ready) {
        // The refill comes after the carrier is made, so the list shows the model as it stands
        // when the matrix is applied.
        if (collect)
            xform_CollectTargets();
        status = xform_Apply(&gXForm.targets, matrix, copy, gXForm.facesActive ? 1 : 0, newEntities);
        // Only a copy hands its carrier to the feature; a move passes null.
        if (status != 0 && gXForm.facesActive)
            status = xform_Services().MakeFaceMoveFeature(copy != 0 ? gXForm.faceCarrier : nullptr);
    }
    // In objects mode a failed operation still closes its command; the abort is for faces mode
    // alone.
    if (history != nullptr) {
        // A face operation that could not be built leaves nothing behind.
        if (status == 0 && gXForm.facesActive)
            history->AbortOpen();
        else
            history->CloseList();
    }
    return status;
}

void xform_RememberOperation(UndoList* history, uint32_t counterBefore, bool succeeded) {
    const UndoCmd* top = history != nullptr ? history->TopUndoCmd() : nullptr;
    // The top must be newer than the operation: with a counter of 41 before it, a top of 42 is
    // remembered, while 41 or less is an older command and clears the memory. An open command
    // clears it too, so callers close theirs first.
    if (succeeded && top != nullptr && top->Sequence() > counterBefore && !history->IsOpen()) {
        gXForm.lastOpKind = XFORM_LAST_OP_REDOABLE;
        gXForm.lastCommand = top->Sequence();
        g_lastHistory = history;
    } else {
        gXForm.lastOpKind = 0;
        gXForm.lastCommand = 0;
        g_lastHistory = nullptr;
    }
}

bool xform_LastOperationOnTop() {
    UndoList* history = undo_GetCurrent();
    const UndoCmd* top = history != nullptr ? history->TopUndoCmd() : nullptr;
    // A cleared memory holds 0, so the test against 0 keeps it from matching a command.
    return top != nullptr && history == g_lastHistory && !history->IsOpen() && gXForm.lastCommand != 0 &&
           top->Sequence() == gXForm.lastCommand;
}

uint32_t xform_HistoryCounter() {
    UndoList* history = undo_GetCurrent();
    return history != nullptr ? history->Counter() : 0;
}

bool xform_UndoLastOperation() {
    // Asked before the undo, because the undo changes the top of the history. The memory is
    // dropped and the targets are refilled in both cases.
    const bool onTop = xform_LastOperationOnTop();
    if (onTop)
        undo_Undo(0);
    gXForm.lastOpKind = 0;
    xform_CollectTargets();
    return onTop;
}
