// The Scale tool and its typed factors (see xform_scale.h).
#include "modeling/tools/xform/xform_scale.h"

#include <cmath>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/editbar/editbar.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/xform/xform_palette.h"
#include "modeling/tools/xform/xform_step.h"
#include "modeling/tools/xform/xform_targets.h"
#include "modeling/tools/xform/xform_translate.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_state.h"

namespace {

// The leave value a click on the bar's choice leaves.
constexpr uint8_t kBarChoice = 2;
// Distances from the centre up to this make no factor.
constexpr double kTooClose = 1e-6;

// Rejects text that is no number, infinities, NaN, zero and negative values, and leaves *value
// alone then. Factors that get through cannot flatten or mirror the targets.
bool ReadPositive(const std::string& text, double* value) {
    double v = 0.0;
    if (!txt::ScanDouble(text.c_str(), &v) || !std::isfinite(v) || v <= 0.0)
        return false;
    *value = v;
    return true;
}

// The mode is kept as a double because the bar's fields are doubles; 2.0 gives 2, and 0.5 gives 0,
// which is neither way of scaling.
int Mode() {
    return static_cast<int>(std::trunc(gXForm.scaleMode));
}

// The bar's mode field into scaleMode.
void ReadBarMode() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    // Starts from the current mode, so that a field that delivers nothing leaves it unchanged.
    double value = gXForm.scaleMode;
    bar->GetField(XFORM_BAR_SCALE_MODE, &value, nullptr);
    gXForm.scaleMode = value;
}

}  // namespace

// Moves the centre to the origin, scales there and moves back, which keeps the centre fixed. With
// centre (10,0,0) and sx 2 the point (13,0,0) goes to 3, then 6, then 16, while the centre itself
// returns to 10.
Matrix3D xform_ScaleMatrix(const Pt3D& centre, double sx, double sy, double sz) {
    Matrix3D matrix;
    matrix.Translate(-centre.x, -centre.y, -centre.z);
    matrix.Scale(sx, sy, sz);
    matrix.Translate(centre.x, centre.y, centre.z);
    matrix.SetType(MATRIX3D_SCALE);
    matrix.SetOriginPoint(centre);
    return matrix;
}

void xform_ShowScaleBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    const std::string help = IString_Text(XFORM_TEXT_SCALE_MODE_HELP);
    bar->SetField(ENTRYBAR_CHOICE, XFORM_BAR_SCALE_MODE, 1, std::trunc(gXForm.scaleMode),
                  XFORM_LIST_SCALE_MODE, "", help.c_str());
    bar->ClearFocus();
    bar->Draw();
}

// The fields stand in the order in which xform_ScaleBarCallback reads its texts. In a mode other
// than 1 or 2 the edit bar is left as it is.
void xform_ShowScaleValues() {
    if (Mode() == 1) {
        const double values[1] = {gXForm.scaleFactor};
        EditBar_SetValues(1, {IString_Text(XFORM_TEXT_SCALE_FACTOR)}, values, nullptr);
    } else if (Mode() == 2) {
        const double values[3] = {gXForm.scaleX, gXForm.scaleY, gXForm.scaleZ};
        EditBar_SetValues(3,
                          {IString_Text(XFORM_TEXT_SCALE_X), IString_Text(XFORM_TEXT_SCALE_Y),
                           IString_Text(XFORM_TEXT_SCALE_Z)},
                          values, nullptr);
    }
}

// The factors are not remembered here: callers put them into gXForm first, where the edit bar and
// a later redo find them. After a copy the targets are collected again, so the next scale works on
// the copies.
int16_t xform_ScaleOnce(const Pt3D& centre, double sx, double sy, double sz) {
    const uint32_t before = xform_HistoryCounter();
    const int16_t copy = gXForm.copyToggle != 0 ? 1 : 0;
    const int16_t status = xform_RunOperation(IString_Text(XFORM_TEXT_SCALE_UNDO),
                                              xform_ScaleMatrix(centre, sx, sy, sz), copy, true, nullptr);
    // Only a scale that was done may be replaced by a typed factor.
    xform_RememberOperation(undo_GetCurrent(), before, status != 0);
    if (status != 0) {
        gXForm.lastPoint = centre;
        gXForm.lastCopy = copy;
        if (copy != 0)
            xform_CollectTargets();
    }
    return status;
}

int16_t xform_ScaleBarCallback(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*field*/,
                               int16_t live) {
    if (Mode() == 1) {
        double f = 0.0;
        if (!ReadPositive(texts[0], &f))
            return 0;
        gXForm.scaleFactor = gXForm.scaleX = gXForm.scaleY = gXForm.scaleZ = f;
    } else if (Mode() == 2) {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        // All three must be valid before one is stored: 2, 0 and 3 change nothing and start no
        // scale.
        if (!ReadPositive(texts[0], &x) || !ReadPositive(texts[1], &y) || !ReadPositive(texts[2], &z))
            return 0;
        gXForm.scaleX = x;
        gXForm.scaleY = y;
        gXForm.scaleZ = z;
        // Keeps the single factor in step for a change to mode 1, which then shows the X factor.
        gXForm.scaleFactor = x;
    }
    if (live != 0)
        return 0;
    if (gXForm.lastOpKind == XFORM_LAST_OP_REDOABLE) {
        // The tool's own last scale is replaced; once the user undid it or
        // did something else, the typed factors scale from where things are.
        const int16_t copy = gXForm.lastCopy;
        xform_UndoLastOperation();
        const int16_t saved = gXForm.copyToggle;
        // xform_ScaleOnce takes its copy flag from copyToggle, so the flag of the replaced scale
        // is lent to it for the call and the user's own state put back after.
        gXForm.copyToggle = copy;
        xform_ScaleOnce(gXForm.lastPoint, gXForm.scaleX, gXForm.scaleY, gXForm.scaleZ);
        gXForm.copyToggle = saved;
    } else {
        gXForm.lastCopy = 0;
        // True only while xform_ScaleByPoints is waiting for its second or third point: typing 3
        // then scales by 3 about the centre already clicked, without the remaining points.
        if (gXForm.scaleCentrePicked != 0)
            xform_ScaleOnce(gXForm.lastPoint, gXForm.scaleFactor, gXForm.scaleFactor, gXForm.scaleFactor);
    }
    xform_ShowScaleValues();
    return 0;
}

int16_t xform_ScalePointsProgress(InputEvent* record, Pt3D /*point*/, int16_t phase) {
    if (record == nullptr || (phase != INPUT_PHASE_HOVER && phase != INPUT_PHASE_PRESS) || record->NumPts < 1)
        return 1;
    // Read at each call, so the prompt follows the Control key while the points are being picked.
    const bool copy = gXForm.copyToggle != 0;
    if (record->NumPts == 1) {
        // Once the centre is set, Shift picking is switched off for the rest of this input; the
        // loop in xform_ScaleTool installs the hook again for the next round.
        if (globals != nullptr)
            globals->SetShiftKeyHook(nullptr);
        gXForm.scaleCentrePicked = 1;
        gXForm.lastPoint = record->Pts[0];
        xform_ShowPrompt(IString_Text(copy ? XFORM_TEXT_SCALE_COPY_REFERENCE : XFORM_TEXT_SCALE_REFERENCE));
        win_SetCursorShape(XFORM_CURSOR_SCALE_REFERENCE);
    } else if (record->NumPts == 2) {
        xform_ShowPrompt(IString_Text(copy ? XFORM_TEXT_SCALE_COPY_TARGET : XFORM_TEXT_SCALE_TARGET));
        win_SetCursorShape(XFORM_CURSOR_SCALE_TARGET);
    }
    return 1;
}

void xform_ScaleByPoints() {
    gXForm.scaleCentrePicked = 0;
    xform_ShowPrompt(IString_Text(XFORM_TEXT_SCALE_POINTS));
    win_SetCursorShape(XFORM_CURSOR_SCALE);
    InputEvent record(3, 3);
    record.Feedback = xform_ScalePointsProgress;
    record.input_TrackPoints(INPUT_TRACK_MIN);
    // Cleared once the input is over, so that a factor typed later does not scale about a centre
    // from an abandoned pick.
    gXForm.scaleCentrePicked = 0;
    // A bar click can end the input with another mode chosen. The mode is read again, and the
    // points are dropped if it is no longer 1.
    ReadBarMode();
    if (gLeaveTool != 0 || gXForm.scaleMode != 1.0 || record.NumPts < 3)
        return;
    const Pt3D centre = record.Pts[0];
    gXForm.lastPoint = centre;
    const double d1 = (record.Pts[1] - centre).Length();
    const double d2 = (record.Pts[2] - centre).Length();
    // Guards the division and a factor near 0. Written as a negated comparison, it also turns away
    // NaN distances. Nothing is scaled, and the tool's loop asks for the points again.
    if (!(d1 > kTooClose) || !(d2 > kTooClose))
        return;
    // Only distances count, not directions: a reference point 2 away and a target 5 away give 2.5,
    // wherever they lie around the centre.
    gXForm.scaleFactor = d2 / d1;
    gXForm.scaleX = gXForm.scaleY = gXForm.scaleZ = gXForm.scaleFactor;
    xform_ScaleOnce(centre, gXForm.scaleX, gXForm.scaleY, gXForm.scaleZ);
}

void xform_ScaleByFactors() {
    xform_ShowPrompt(IString_Text(XFORM_TEXT_SCALE_CENTRE));
    win_SetCursorShape(XFORM_CURSOR_SCALE_FACTORS);
    InputEvent record(1, 1);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    ReadBarMode();
    if (gLeaveTool != 0 || gXForm.scaleMode != 2.0 || record.NumPts < 1)
        return;
    // Exact comparison is enough here, because mode 1 and its typed factor assign one value to all
    // three.
    if (gXForm.scaleX == gXForm.scaleY && gXForm.scaleY == gXForm.scaleZ) {
        // A notice, not a question: the scale happens whatever the answer.
        const std::string text =
            IString_Text(XFORM_TEXT_SCALE_EQUAL) + "\n" + IString_Text(XFORM_TEXT_SCALE_EQUAL_MORE);
        msgbox_Show(1, text.c_str(), IString_Text(XFORM_TEXT_SCALE_EQUAL_TITLE).c_str());
    }
    const Pt3D centre = record.Pts[0];
    gXForm.lastPoint = centre;
    xform_ScaleOnce(centre, gXForm.scaleX, gXForm.scaleY, gXForm.scaleZ);
}

// Each round of the loop shows the bar, reads the mode and makes at most one scale from clicks, so
// a mode chosen on the bar takes effect in the next round. Hooks, edit bar and cursor are reset at
// the end even when no targets were prepared.
void xform_ScaleTool() {
    AppSettings* settings = globals;
    const AppSettings::KeyHook savedShift = settings != nullptr ? settings->GetShiftKeyHook() : nullptr;
    gXForm.copyToggle = 0;
    if (settings != nullptr)
        settings->SetControlKeyHook(&xform_ControlKeyHook);
    if (xform_PrepareTargets(IString_Text(XFORM_TEXT_SCALE_PICK)) && gLeaveTool == 0) {
        xform_ShowScaleValues();
        EditBar_Setup(xform_ScaleBarCallback, true);
        // Factors are typed before the centre is clicked: a commit of the edit
        // bar must not release (deselect) the targets that are still to scale.
        EditBar_SetMode(0);
        gXForm.copyToggle = 0;
        // Forgets the last operation of an earlier tool, which a factor typed now would otherwise
        // undo and replace.
        gXForm.lastOpKind = 0;
        gXForm.lastCommand = 0;
        while (gLeaveTool == 0) {
            if (settings != nullptr) {
                settings->SetShiftKeyHook(&pick_ShiftPickHook);
                settings->SetControlKeyHook(&xform_ControlKeyHook);
            }
            gXForm.controlState = -1;
            xform_ShowScaleBar();
            ReadBarMode();
            const int mode = Mode();
            if (mode == 1 || mode == 2) {
                if (mode == 1)
                    xform_ScaleByPoints();
                else
                    xform_ScaleByFactors();
                if (gDataEntryBar != nullptr)
                    gDataEntryBar->clickedField =
                        static_cast<uint8_t>(gXForm.facesMode != 0 ? XFORM_BAR_FACES : XFORM_BAR_OBJECTS);
            } else {
                // A mode the bar cannot offer: wait for the user to leave or choose.
                input_WaitForClick();
            }
            if (gLeaveTool != 0) {
                EditBar_Setup(nullptr, true);
                xform_ShowScaleValues();
                EditBar_Setup(xform_ScaleBarCallback, true);
            }
            // A choice on the bar switches the mode and keeps the tool.
            if (gLeaveTool == kBarChoice)
                gLeaveTool = 0;
            // Shows the factor just measured from the points, or the fields of the mode just
            // chosen.
            xform_ShowScaleValues();
            // In faces mode the loop ends after a single round.
            if (gXForm.facesActive)
                break;
        }
        if (gDataEntryBar != nullptr)
            gDataEntryBar->Close();
        // Pairs with the EditBar_SetMode(0) above and must be reached on every way out of the
        // loop.
        EditBar_SetMode(1);
    }
    if (settings != nullptr) {
        settings->SetControlKeyHook(nullptr);
        settings->SetShiftKeyHook(savedShift);
    }
    EditBar_Setup(nullptr, true);
    win_SetCursorShape(XFORM_CURSOR_NORMAL);
}
