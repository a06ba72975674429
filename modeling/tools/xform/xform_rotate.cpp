// The Rotate tool and its typed angles (see xform_rotate.h).
#include "modeling/tools/xform/xform_rotate.h"

#include <cmath>
#include <string>
#include <vector>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/txt_cnum.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/math/angles.h"
#include "modeling/math/xform_build.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/shell/app_state.h"
#include "modeling/status/entrybar.h"
#include "modeling/status/status_line.h"
#include "modeling/tools/options/toolopt.h"
#include "modeling/tools/xform/xform_palette.h"
#include "modeling/tools/xform/xform_step.h"
#include "modeling/tools/xform/xform_targets.h"
#include "modeling/tools/xform/xform_translate.h"
#include "modeling/ui/msgbox/msgbox.h"
#include "modeling/undo/undolist.h"
#include "modeling/xform/xform_state.h"

namespace {

// The value that ends the whole tool after a typed angle has rebuilt a face rotation. It has to be
// nonzero to stop the option loops, and other than 2, which xform_ToolLoop clears again.
constexpr uint8_t kLeave = 1;
// Points closer than this in every coordinate coincide.
constexpr double kSamePoint = 0.000001;
// A three-point normal shorter than this: the points lie on one line.
constexpr double kFlat = 0.00001;

// Text that does not scan as a number counts as 0, for a coordinate as well as for the angle.
double Number(const std::string& text) {
    double value = 0.0;
    return txt::ScanDouble(text.c_str(), &value) ? value : 0.0;
}

// The test is a box, not a distance: an offset of 0.0000009 in all three coordinates still
// coincides, although the points are about 0.00000156 apart.
bool Coincide(const Pt3D& a, const Pt3D& b) {
    return std::abs(a.x - b.x) < kSamePoint && std::abs(a.y - b.y) < kSamePoint &&
           std::abs(a.z - b.z) < kSamePoint;
}

// Falls back to world Z when there is no current work plane, so callers get a usable direction
// either way.
Pt3D WorkPlaneNormal() {
    CPClass* plane = cp_GetCurrentPlane(false);
    return plane != nullptr ? plane->GetNormal() : Pt3D(0, 0, 1);
}

// The rotation about the remembered centre and axis by rotateAngle, in place
// of the last one; the leave flag after a face rotation when leaveAfterFaces.
void RedoRotation(bool leaveAfterFaces) {
    // Both options set lastOpKind to 0 on entry, so a value typed early in a pass cannot undo a
    // rotation of an earlier pass or of another tool.
    if (gXForm.lastOpKind != XFORM_LAST_OP_REDOABLE)
        return;
    // The undo comes first, so that the new rotation starts from the unrotated targets and the
    // angles do not add up: 30 typed after a turn by 90 gives 30, not 120. The counter is read
    // between the undo and the new run, to mark the history the replacement starts from.
    xform_UndoLastOperation();
    const uint32_t before = xform_HistoryCounter();
    Matrix3D matrix;
    Matrix3D_RotationAboutAxis(gXForm.lastPoint, gXForm.lastAxis, gXForm.rotateAngle, &matrix);
    // Copying follows lastCopy, not copyToggle: the Control key may have changed since the
    // rotation that is being replaced.
    const int16_t status = xform_RunOperation(IString_Text(XFORM_TEXT_ROTATE_UNDO), matrix,
                                              gXForm.lastCopy != 0 ? 1 : 0, false, nullptr);
    if (gXForm.lastCopy != 0)
        xform_CollectTargets();
    xform_RememberOperation(undo_GetCurrent(), before, status != 0);
    if (status != 0 && gXForm.facesActive && leaveAfterFaces)
        gLeaveTool = kLeave;
}

// The key hooks of a pass: the Control copy toggle and the Shift pick.
void InstallHooks() {
    if (globals != nullptr) {
        globals->SetShiftKeyHook(&pick_ShiftPickHook);
        globals->SetControlKeyHook(&xform_ControlKeyHook);
    }
}

// Undoes what an option set up, except the Shift hook, which stays until xform_RotateTool puts
// back the one it saved.
void EndOption() {
    if (globals != nullptr)
        globals->SetControlKeyHook(nullptr);
    win_SetCursorShape(XFORM_CURSOR_NORMAL);
    EditBar_Setup(nullptr, true);
}

}  // namespace

void xform_ShowRotateBar() {
    gXForm.copyToggle = 0;
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    // Preset to the button of the current mode: if nothing is clicked, xform_ReadRotateBar finds
    // this value and stores the same mode again.
    bar->clickedField = static_cast<uint8_t>(gXForm.facesMode != 0 ? XFORM_BAR_FACES : XFORM_BAR_OBJECTS);
    const std::string objectsHelp = IString_Text(XFORM_TEXT_OBJECTS_HELP);
    const std::string facesHelp = IString_Text(XFORM_TEXT_FACES_HELP);
    const std::string optionHelp = IString_Text(XFORM_TEXT_ROTATE_OPTION_HELP);
    bar->SetField(ENTRYBAR_PICTURE, XFORM_BAR_OBJECTS, 1, XFORM_PICTURE_OBJECTS, 0, "", objectsHelp.c_str());
    bar->SetField(ENTRYBAR_PICTURE, XFORM_BAR_FACES, 1, XFORM_PICTURE_FACES, 0, "", facesHelp.c_str());
    // The bar counts the options from 1, LastRotateOption from 0: option 1 is shown as 2, and
    // xform_ReadRotateBar subtracts the 1 again.
    bar->SetField(ENTRYBAR_CHOICE, XFORM_BAR_ROTATE_OPTION, 1, LastRotateOption + 1.0,
                  XFORM_LIST_ROTATE_OPTION, "", optionHelp.c_str());
    // Option 1 has no use for the choice, as it derives its axis from the three points.
    if (LastRotateOption == 0) {
        const std::string axisHelp = IString_Text(XFORM_TEXT_ROTATE_AXIS_HELP);
        bar->SetField(ENTRYBAR_CHOICE, XFORM_BAR_ROTATE_AXIS, 1, gRotateAxis, XFORM_LIST_ROTATE_AXIS, "",
                      axisHelp.c_str());
    }
    bar->ClearFocus();
    bar->Draw();
}

// Takes over only the field that was clicked. The bar stays open here; xform_ToolLoop closes it
// afterwards through xform_ReadObjectsFacesBar.
void xform_ReadRotateBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    double value = 0.0;
    switch (bar->clickedField) {
        case XFORM_BAR_OBJECTS:
        case XFORM_BAR_FACES:
            gXForm.facesMode = bar->clickedField;
            break;
        case XFORM_BAR_ROTATE_OPTION:
            bar->GetField(XFORM_BAR_ROTATE_OPTION, &value, nullptr);
            // Only the two options exist; anything else keeps the current one.
            if (value >= 1.0 && value <= 2.0)
                LastRotateOption = static_cast<uint8_t>(value - 1.0);
            break;
        case XFORM_BAR_ROTATE_AXIS:
            bar->GetField(XFORM_BAR_ROTATE_AXIS, &value, nullptr);
            // The axis number is stored without a shift, unlike the option. The range must match
            // the cases of xform_RotationAxis, where 0 and 1 both give the work-plane normal.
            if (value >= 0.0 && value <= 5.0)
                gRotateAxis = static_cast<int16_t>(value);
            break;
        default:
            break;
    }
}

bool xform_RotationAxis(Pt3D* axis) {
    *axis = Pt3D(0, 0, 0);
    switch (gRotateAxis) {
        case 0:
        case 1:
            *axis = WorkPlaneNormal();
            return true;
        case 2:
            *axis = Pt3D(1, 0, 0);
            return true;
        case 3:
            *axis = Pt3D(0, 1, 0);
            return true;
        case 4:
            *axis = Pt3D(0, 0, 1);
            return true;
        case 5: {
            // The order of the two points sets the sense of the turn: (0,0,0) then (0,0,5) gives
            // the axis (0,0,1), the reverse order (0,0,-1).
            xform_ShowPrompt(IString_Text(XFORM_TEXT_AXIS_POINTS));
            InputEvent record(2, 2);
            record.input_TrackPoints(INPUT_TRACK_MIN);
            if (gLeaveTool != 0 || record.NumPts < 2)
                return false;
            *axis = record.Pts[1] - record.Pts[0];
            axis->Normalize();
            return true;
        }
        default:
            // An axis choice from an edited settings file: no axis.
            return true;
    }
}

// The order of the fields is a contract with xform_RotateBarCallback, which reads the centre from
// texts 0 to 2 and the angle from text 3.
void xform_ShowRotateValues(const Pt3D& centre) {
    const std::vector<std::string> labels = {IString_Text(XFORM_TEXT_X), IString_Text(XFORM_TEXT_Y),
                                             IString_Text(XFORM_TEXT_Z), IString_Text(XFORM_TEXT_ANGLE)};
    const double values[4] = {centre.x, centre.y, centre.z, gXForm.rotateAngle};
    const uint8_t kinds[4] = {EDITBAR_POINT_X, EDITBAR_POINT_X + 1, EDITBAR_POINT_X + 2, EDITBAR_ANGLE};
    EditBar_SetValues(4, labels, values, kinds);
    EditBar_SetActiveField(3);
}

void xform_ShowRotateAngle(double angle) {
    gXForm.rotateAngle = angle;
    const double values[1] = {angle};
    EditBar_SetValues(1, {IString_Text(XFORM_TEXT_ANGLE)}, values, nullptr);
    EditBar_SetFieldKind(0, EDITBAR_ANGLE);
}

// With centre (0,0,0), start (1,0,0) and end (0,1,0) the normal is (0,0,-1), the angle 90 and the
// returned axis (0,0,1), which turns +X onto +Y. The outputs are left untouched when the result is
// false.
bool xform_RotationFromPoints(const Pt3D& centre, const Pt3D& start, const Pt3D& end, double* angle,
                              Pt3D* axis) {
    if (Coincide(centre, start) || Coincide(centre, end) || Coincide(start, end))
        return false;
    // The length of this cross product is twice the area of the triangle. For (0,0,0), (1,0,0) and
    // (2,0.000001,0) it is 0.000001, below kFlat, so the work-plane normal takes over; without it
    // a straight line would leave no axis to turn about.
    Pt3D normal = (centre - start) ^ (end - start);
    if (normal.Length() < kFlat)
        normal = WorkPlaneNormal();
    // The angle that turns centre->end onto centre->start about the normal;
    // about the opposite normal it carries centre->start onto centre->end.
    *angle = GEOM_AngleAbout(end, centre, start, normal);
    *axis = Pt3D(-normal.x, -normal.y, -normal.z);
    return true;
}

int16_t xform_RotateBarCallback(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*field*/,
                                int16_t live) {
    // A typed centre moves the axis but does not tilt it: RedoRotation uses this point together
    // with the lastAxis of the last successful rotation.
    gXForm.lastPoint = Pt3D(Number(texts[0]), Number(texts[1]), Number(texts[2]));
    gXForm.rotateAngle = Number(texts[3]);
    if (live != 0)
        return 0;
    RedoRotation(true);
    return 0;
}

int16_t xform_RotateAngleCallback(const EditBarTexts& texts, const uint8_t* /*kinds*/, int16_t /*field*/,
                                  int16_t live) {
    gXForm.rotateAngle = Number(texts[0]);
    if (live != 0)
        return 0;
    RedoRotation(false);
    return 0;
}

// Acts on hover and press only, once a point exists; until then the prompt and cursor set by
// xform_RotateByThreePoints stay.
int16_t xform_RotatePointsProgress(InputEvent* record, Pt3D /*point*/, int16_t phase) {
    if (record == nullptr || (phase != INPUT_PHASE_HOVER && phase != INPUT_PHASE_PRESS) || record->NumPts < 1)
        return 1;
    if (record->NumPts == 1) {
        xform_ShowPrompt(IString_Text(XFORM_TEXT_ROTATE_START));
        win_SetCursorShape(XFORM_CURSOR_ROTATE_START);
    } else {
        xform_ShowPrompt(IString_Text(XFORM_TEXT_ROTATE_END));
        win_SetCursorShape(XFORM_CURSOR_ROTATE_END);
    }
    return 1;
}

// Does not store the angle. xform_RotateAboutCentre passes rotateAngle itself, and
// xform_RotateByThreePoints stores the measured angle through xform_ShowRotateAngle; a new caller
// has to keep rotateAngle in step too.
int16_t xform_RotateOnce(const Pt3D& centre, const Pt3D& axis, double angle, uint32_t undoText) {
    const uint32_t before = xform_HistoryCounter();
    const int16_t copy = gXForm.copyToggle != 0 ? 1 : 0;
    Matrix3D matrix;
    Matrix3D_RotationAboutAxis(centre, axis, angle, &matrix);
    const int16_t status = xform_RunOperation(IString_Text(undoText), matrix, copy, true, nullptr);
    // Called on failure as well, with false, so that a typed value does not replace a rotation
    // that was not done.
    xform_RememberOperation(undo_GetCurrent(), before, status != 0);
    if (status != 0) {
        gXForm.lastPoint = centre;
        gXForm.lastCopy = copy;
        gXForm.lastAxis = axis;
        // The copies are the next targets.
        if (copy != 0)
            xform_CollectTargets();
    }
    return status;
}

void xform_RotateAboutCentre() {
    InstallHooks();
    xform_ShowRotateValues(gXForm.lastPoint);
    EditBar_Setup(xform_RotateBarCallback, true);
    win_SetCursorShape(XFORM_CURSOR_ROTATE);
    gXForm.lastOpKind = 0;
    gXForm.lastCommand = 0;
    while (gLeaveTool == 0) {
        gXForm.controlState = -1;
        xform_ShowPrompt(IString_Text(XFORM_TEXT_ROTATE_CENTRE));
        InputEvent record(1, 1);
        record.input_TrackPoints(INPUT_TRACK_MIN);
        if (gLeaveTool != 0 || record.NumPts < 1)
            break;
        const Pt3D centre = record.Pts[0];
        Pt3D axis;
        // No axis was picked: the loop condition ends the option if the user left, otherwise the
        // centre is asked for again.
        if (!xform_RotationAxis(&axis))
            continue;
        // rotateAngle is read after the click, so an angle typed while the prompt was waiting
        // already counts.
        const int16_t status = xform_RotateOnce(centre, axis, gXForm.rotateAngle, XFORM_TEXT_ROTATE_UNDO);
        if (gXForm.facesActive)
            break;
        // After a failure the bar keeps the typed values instead of showing a centre that was not
        // used.
        if (status != 0)
            xform_ShowRotateValues(centre);
    }
    EndOption();
}

void xform_RotateByThreePoints() {
    InstallHooks();
    win_SetCursorShape(XFORM_CURSOR_ROTATE);
    xform_ShowRotateAngle(gXForm.rotateAngle);
    EditBar_Setup(xform_RotateAngleCallback, true);
    gXForm.lastOpKind = 0;
    gXForm.lastCommand = 0;
    while (gLeaveTool == 0) {
        gXForm.controlState = -1;
        xform_ShowPrompt(IString_Text(XFORM_TEXT_ROTATE_POINTS));
        InputEvent record(3, 3);
        record.Feedback = xform_RotatePointsProgress;
        record.input_TrackPoints(INPUT_TRACK_MIN);
        if (gLeaveTool != 0 || record.NumPts < 3)
            break;
        const Pt3D centre = record.Pts[0];
        double angle = 0.0;
        Pt3D axis;
        if (!xform_RotationFromPoints(centre, record.Pts[1], record.Pts[2], &angle, &axis)) {
            msgbox_Show(1, IString_Text(XFORM_TEXT_COINCIDENT).c_str(),
                        IString_Text(XFORM_TEXT_COINCIDENT_TITLE).c_str());
            continue;
        }
        const int16_t status = xform_RotateOnce(centre, axis, angle, XFORM_TEXT_ROTATE_POINTS_UNDO);
        if (gXForm.facesActive)
            break;
        // Stores the measured angle as well as showing it. An angle typed next turns about the
        // same axis: after a measured 90, typing 45 gives half the turn in the same sense.
        if (status != 0)
            xform_ShowRotateAngle(angle);
    }
    EndOption();
}

// The Shift hook is saved before an option installs its own and put back at the end, on every path
// through the tool.
void xform_RotateTool() {
    AppSettings* settings = globals;
    const AppSettings::KeyHook savedShift = settings != nullptr ? settings->GetShiftKeyHook() : nullptr;
    // One pass; the palette's loop starts the tool again while its item stays
    // chosen, with the option or mode a bar click chose.
    xform_ShowRotateBar();
    gXForm.copyToggle = 0;
    if (settings != nullptr)
        settings->SetControlKeyHook(&xform_ControlKeyHook);
    if (xform_PrepareTargets(IString_Text(XFORM_TEXT_ROTATE_PICK))) {
        xform_CollectTargets();
        // In faces mode the target list may be empty, since facesActive alone is enough to go on.
        if (gXForm.targets.GetCount() > 0 || gXForm.facesActive) {
            if (LastRotateOption == 0)
                xform_RotateAboutCentre();
            else if (LastRotateOption == 1)
                xform_RotateByThreePoints();
            else
                input_WaitForClick();
        } else {
            // Nothing to turn (the selection is hidden): wait for the user
            // instead of starting again at once.
            input_WaitForClick();
        }
    }
    // Runs even when no targets were prepared, so a bar click made during the picking is still
    // taken over.
    xform_ReadRotateBar();
    if (settings != nullptr) {
        settings->SetControlKeyHook(nullptr);
        settings->SetShiftKeyHook(savedShift);
    }
    EditBar_Setup(nullptr, true);
    win_SetCursorShape(XFORM_CURSOR_NORMAL);
}
