// The Translate tool and its typed offsets (see xform_translate.h).
#include "modeling/tools/xform/xform_translate.h"

#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/shell/app_state.h"
#include "modeling/tools/xform/xform_step.h"
#include "modeling/tools/xform/xform_targets.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_apply.h"
#include "modeling/xform/xform_services.h"
#include "modeling/xform/xform_state.h"

namespace {

constexpr uint8_t kOffsetKinds[3] = {EDITBAR_VECTOR_X, EDITBAR_VECTOR_X + 1, EDITBAR_VECTOR_X + 2};
// The leave-current-tool value that ends the tool after a face copy.
constexpr uint8_t kLeave = 1;

std::vector<std::string> OffsetLabels() {
    return {IString_Text(XFORM_TEXT_OFFSET_X), IString_Text(XFORM_TEXT_OFFSET_Y),
            IString_Text(XFORM_TEXT_OFFSET_Z)};
}

void ShowOffset(const double offset[3]) {
    EditBar_SetValues(3, OffsetLabels(), offset, kOffsetKinds);
}

// The carrier of a face operation; null (the operation cannot run) when faces
// cannot be transformed.
bool MakeCarrier() {
    // The carrier is kept in the shared state, where the later call that builds the feature picks
    // it up.
    gXForm.faceCarrier = xform_Services().MakeFaceCarrier();
    return gXForm.faceCarrier != nullptr;
}

}  // namespace

// Moves or copies gXForm.targets as they stand, so the caller collects them first. A null undoName
// means the caller has its own command open or wants none; with a name the command is opened and
// closed here, even when the apply fails.
int16_t xform_TranslateList(int16_t copy, const Pt3D points[2], const char* undoName) {
    // Only the difference counts: from (1, 2, 0) to (4, 6, 0) the offset is (3, 4, 0).
    const Pt3D offset = points[1] - points[0];
    Matrix3D matrix;
    matrix.Translate(offset.x, offset.y, offset.z);
    // For a translation the matrix's origin record holds the offset, not a fixed point.
    matrix.SetOriginPoint(offset);
    matrix.SetType(MATRIX3D_TRANSLATION);
    UndoList* history = undo_GetCurrent();
    const bool own = undoName != nullptr && history != nullptr;
    if (own)
        history->InitList(undoName, 1);
    const int16_t status = xform_Apply(&gXForm.targets, matrix, copy, gXForm.facesActive ? 1 : 0, nullptr);
    if (own)
        history->CloseList();
    return status;
}

// A typed offset replaces the last step instead of adding to it: after a clicked move of 10 along
// X, typing 25 undoes the 10 and moves by 25, so the targets end at 25, not 35. Typing 30 next
// replaces the 25 in the same way.
int16_t xform_TranslateBarCallback(const EditBarTexts& texts, const uint8_t* kinds, int16_t /*field*/,
                                   int16_t live) {
    for (int i = 0; i < 3; ++i) {
        double value = 0.0;
        // A text that does not scan as a number counts as 0, and the bar shows that 0 when the
        // values are written back below.
        gXForm.translateOffset[i] =
            txt::ScanDouble(texts[static_cast<std::size_t>(i)].c_str(), &value) ? value : 0.0;
    }
    xform_CollectTargets();
    // With Control held the typed offset makes a further copy, so the previous step is kept rather
    // than undone.
    if (gXForm.copyToggle != 0)
        gXForm.lastOpKind = 0;
    // While the value is live, the offsets are stored and the targets refilled, but nothing is
    // moved.
    if (live != 0)
        return 0;
    if (gXForm.targets.GetCount() > 0) {
        if (gXForm.lastOpKind == XFORM_LAST_OP_REDOABLE) {
            // Only the tool's own step is replaced; once the user undid it or
            // did something else, the typed offset starts from where things are.
            if (xform_LastOperationOnTop())
                undo_Undo(0);
            gXForm.lastOpKind = 0;
            // The undo may have changed which entities exist or are selected, so the list from
            // before it cannot be used.
            xform_CollectTargets();
        }
        UndoList* history = undo_GetCurrent();
        // Read before the new command opens, so that command's sequence can be told from older
        // ones.
        const uint32_t before = history != nullptr ? history->Counter() : 0;
        // A typed value after a copy is a copy again, even with Control released, because it
        // stands in for that copy.
        const int16_t copy = gXForm.lastCopy != 0 || gXForm.copyToggle != 0 ? 1 : 0;
        const std::string name = IString_Text(copy != 0 ? XFORM_TEXT_COPY_UNDO : XFORM_TEXT_MOVE_UNDO);
        // Starting at the origin makes the difference of the two points equal to the typed offset.
        const Pt3D points[2] = {Pt3D(0, 0, 0), Pt3D(gXForm.translateOffset[0], gXForm.translateOffset[1],
                                                    gXForm.translateOffset[2])};
        int16_t status = 0;
        if (gXForm.facesActive) {
            // The carrier, the move and the feature are one command.
            if (history != nullptr)
                history->InitList(name.c_str(), 1);
            if (MakeCarrier()) {
                xform_CollectTargets();
                // The null name keeps the move inside the command opened above, so one undo takes
                // back carrier, move and feature together.
                status = xform_TranslateList(copy, points, nullptr);
                if (status != 0)
                    status = xform_Services().MakeFaceMoveFeature(gXForm.copyToggle != 0 ? gXForm.faceCarrier
                                                                                         : nullptr);
            }
            if (history != nullptr) {
                if (status == 0)
                    history->AbortOpen();
                else
                    history->CloseList();
            }
        } else {
            status = xform_TranslateList(copy, points, name.c_str());
        }
        // The flag is only set here, not cleared, so further typed values go on copying until a
        // clicked operation sets it anew.
        if (gXForm.copyToggle != 0)
            gXForm.lastCopy = 1;
        if (gXForm.lastCopy != 0)
            xform_CollectTargets();
        // Runs after the command is closed, since an open one would not be remembered; this is
        // what lets the next typed value replace this step.
        xform_RememberOperation(history, before, status != 0);
    }
    (void)kinds;
    ShowOffset(gXForm.translateOffset);
    if (gXForm.facesActive && gXForm.lastCopy != 0)
        gLeaveTool = kLeave;
    return 0;
}

// Does nothing until the first point is placed. After that it reads the toggle at each hover or
// press, so the prompt and cursor follow the Control key between the two points.
int16_t xform_TranslateTrackCallback(InputEvent* record, Pt3D /*point*/, int16_t phase) {
    if (record == nullptr || (phase != INPUT_PHASE_HOVER && phase != INPUT_PHASE_PRESS) || record->NumPts < 1)
        return 1;
    const bool copy = gXForm.copyToggle != 0;
    xform_ShowPrompt(IString_Text(copy ? XFORM_TEXT_COPY_TO : XFORM_TEXT_MOVE_TO));
    win_SetCursorShape(copy ? XFORM_CURSOR_COPY : XFORM_CURSOR_MOVE);
    return 1;
}

void xform_TranslateTool() {
    AppSettings* settings = globals;
    gXForm.copyToggle = 0;
    // Both hooks are saved before either is changed, so the ones in force before the tool can be
    // put back at its end.
    const AppSettings::KeyHook savedControl = settings != nullptr ? settings->GetControlKeyHook() : nullptr;
    const AppSettings::KeyHook savedShift = settings != nullptr ? settings->GetShiftKeyHook() : nullptr;
    if (settings != nullptr)
        settings->SetControlKeyHook(&xform_ControlKeyHook);
    // The Control-key hook is already in place here, so a copy can be chosen during the pick of
    // targets.
    if (xform_PrepareTargets(IString_Text(XFORM_TEXT_TRANSLATE_PICK))) {
        const double zero[3] = {0.0, 0.0, 0.0};
        ShowOffset(zero);
        EditBar_Setup(xform_TranslateBarCallback, true);
        // Clears what an earlier tool left in the shared state, so an offset typed before the
        // first clicked step undoes nothing.
        gXForm.lastOpKind = 0;
        gXForm.lastCopy = 0;
        gXForm.lastCommand = 0;
        if (settings != nullptr)
            settings->SetShiftKeyHook(&pick_ShiftPickHook);
        // Makes a Control key still held from the pick of targets count as a new press.
        gXForm.controlState = -1;
        while (gLeaveTool == 0) {
            xform_CollectTargets();
            InputEvent record(2, 2);
            record.Feedback = xform_TranslateTrackCallback;
            xform_ShowPrompt(
                IString_Text(gXForm.copyToggle != 0 ? XFORM_TEXT_COPY_FROM : XFORM_TEXT_MOVE_FROM));
            win_SetCursorShape(XFORM_CURSOR_POINTS);
            record.input_TrackPoints(INPUT_TRACK_MIN);
            // Input that ends with fewer than two points ends the tool, with no command opened.
            if (gLeaveTool != 0 || record.NumPts < 2)
                break;
            UndoList* history = undo_GetCurrent();
            const uint32_t before = history != nullptr ? history->Counter() : 0;
            // The toggle is read after both points are in, so its state at the end of the input
            // decides between move and copy.
            const int16_t copy = gXForm.copyToggle != 0 ? 1 : 0;
            if (history != nullptr)
                history->InitList(
                    IString_Text(copy != 0 ? XFORM_TEXT_COPY_UNDO : XFORM_TEXT_MOVE_UNDO).c_str(), 1);
            int16_t status = 0;
            if (!gXForm.facesActive || MakeCarrier()) {
                // Collected again because the selection may have changed while the points were
                // being entered.
                xform_CollectTargets();
                const Pt3D points[2] = {record.Pts[0], record.Pts[1]};
                status = xform_TranslateList(copy, points, nullptr);
                if (status != 0 && gXForm.facesActive)
                    status = xform_Services().MakeFaceMoveFeature(copy != 0 ? gXForm.faceCarrier : nullptr);
            }
            // The bar shows the clicked offset, which the user can then overtype to replace this
            // step.
            const Pt3D offset = record.Pts[1] - record.Pts[0];
            const double shown[3] = {offset.x, offset.y, offset.z};
            ShowOffset(shown);
            gXForm.lastCopy = copy;
            if (history != nullptr) {
                // A face operation that could not be built leaves nothing behind.
                if (status == 0 && gXForm.facesActive)
                    history->AbortOpen();
                else
                    history->CloseList();
            }
            xform_RememberOperation(history, before, status != 0);
            // In faces mode the tool ends after one operation, whether it succeeded or not.
            if (gXForm.facesActive)
                break;
        }
        // Restored inside this branch because the Shift hook is set only once the targets are
        // ready; the Control hook was set earlier and is restored on both paths.
        if (settings != nullptr)
            settings->SetShiftKeyHook(savedShift);
    }
    if (settings != nullptr)
        settings->SetControlKeyHook(savedControl);
    // Takes the callback off the edit bar, so values typed after the tool has ended no longer
    // reach it.
    EditBar_Setup(nullptr, true);
    win_SetCursorShape(XFORM_CURSOR_NORMAL);
}
