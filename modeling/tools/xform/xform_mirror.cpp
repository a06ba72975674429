// The Mirror tool (see xform_mirror.h).
#include "modeling/tools/xform/xform_mirror.h"

#include <cmath>
#include <string>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/base/kellist.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/cad_entities/workplane/cp_planes.h"
#include "modeling/input/input_cursor.h"
#include "modeling/input/input_event.h"
#include "modeling/math/xform_build.h"
#include "modeling/selection/pick/pick_loop.h"
#include "modeling/selection/selection.h"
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
#include "modeling/xform/xform_services.h"
#include "modeling/xform/xform_state.h"

namespace {

// A plane normal shorter than this makes no plane.
constexpr double kNoPlane = 0.0001;

// Falls back to the world's Z when there is no current plane, so a line always has a direction to
// span its mirror plane with.
Pt3D WorkPlaneNormal() {
    CPClass* plane = cp_GetCurrentPlane(false);
    return plane != nullptr ? plane->GetNormal() : Pt3D(0, 0, 1);
}

// Set when a way of giving the plane refused the points (and said so).
bool g_refused = false;

// Besides the message, this leaves a mark for the loop in xform_MirrorTool: a pick that returned
// false with g_refused set may be tried again, one without it means the input ended.
void Refuse(uint32_t text) {
    g_refused = true;
    msgbox_Show(1, IString_Text(text).c_str(), IString_Text(XFORM_TEXT_MIRROR_TITLE).c_str());
}

}  // namespace

// Rounds to the nearest whole mode, halves away from zero: 2.5 gives floor(3.0) = 3 and -2.5 gives
// -3. NaN, infinities and magnitudes above 1e6 give 0, which keeps the cast within int range and
// matches no case in xform_PickMirrorPlane.
int xform_MirrorMode(double remembered) {
    if (!std::isfinite(remembered) || std::abs(remembered) > 1e6)
        return 0;
    return remembered > 0 ? static_cast<int>(std::floor(remembered + 0.5))
                          : -static_cast<int>(std::floor(0.5 - remembered));
}

// The reflection itself works through the origin, so the plane's point is moved there first and
// back afterwards; the order matters. With point (5,0,0) and normal (1,0,0), x = 7 goes to 2, then
// -2, then 3, while x = 5 stays put.
Matrix3D xform_MirrorMatrix(const Pt3D& point, const Pt3D& normal) {
    Matrix3D reflection;
    Matrix3D_Mirror(normal, &reflection);
    Matrix3D toOrigin;
    toOrigin.Translate(-point.x, -point.y, -point.z);
    Matrix3D matrix = Matrix3D_Multiply(toOrigin, reflection);
    matrix.Translate(point.x, point.y, point.z);
    matrix.SetType(MATRIX3D_MIRROR);
    matrix.SetOriginPoint(point);
    matrix.SetXAxis(normal);
    return matrix;
}

// The plane holds both the line and the direction w, so its normal is their cross product: a line
// along X with w = Z gives (0,-1,0). Both outputs are already written when this returns false, so
// callers must not use them then.
bool xform_MirrorPlaneOfLine(const Pt3D& p0, const Pt3D& p1, const Pt3D& w, Pt3D* normal, Pt3D* point) {
    Pt3D d = p1 - p0;
    d.Normalize();
    *point = p0;
    *normal = d ^ w;
    // Tested before normalising, while the length still tells how far the line leans from w: with
    // a unit w it is the sine of the angle between them, near 0 for a line that runs along w.
    if (normal->Length() <= kNoPlane)
        return false;
    normal->Normalize();
    return true;
}

// p1 is the corner from which the edges to p0 and p2 are taken: (1,0,0), (0,0,0), (0,1,0) give the
// normal (0,0,1). Swapping p0 and p2 only flips the normal, which describes the same plane.
bool xform_MirrorPlaneOfPoints(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2, Pt3D* normal, Pt3D* point) {
    *normal = (p0 - p1) ^ (p2 - p1);
    normal->Normalize();
    *point = p0;
    return normal->Length() > kNoPlane;
}

// These are world axes, whatever the work plane is. Mode 2 has no case of its own and takes Z
// through the default.
Pt3D xform_MirrorPlaneNormal(int mode) {
    switch (mode) {
        case 3:
            return Pt3D(1, 0, 0);
        case 4:
            return Pt3D(0, 1, 0);
        default:
            return Pt3D(0, 0, 1);
    }
}

void xform_ShowMirrorBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    bar->Reset();
    bar->clickedField = static_cast<uint8_t>(gXForm.facesMode != 0 ? XFORM_BAR_FACES : XFORM_BAR_OBJECTS);
    // The texts are held in locals because SetField is handed bare pointers into them.
    const std::string objectsHelp = IString_Text(XFORM_TEXT_OBJECTS_HELP);
    const std::string facesHelp = IString_Text(XFORM_TEXT_FACES_HELP);
    const std::string label = IString_Text(XFORM_TEXT_MIRROR_MODE_LABEL);
    const std::string help = IString_Text(XFORM_TEXT_MIRROR_MODE_HELP);
    bar->SetField(ENTRYBAR_PICTURE, XFORM_BAR_OBJECTS, 1, XFORM_PICTURE_OBJECTS, 0, "", objectsHelp.c_str());
    bar->SetField(ENTRYBAR_PICTURE, XFORM_BAR_FACES, 1, XFORM_PICTURE_FACES, 0, "", facesHelp.c_str());
    bar->SetField(ENTRYBAR_CHOICE, XFORM_BAR_MIRROR_MODE, 1, gMirrorMode, XFORM_LIST_MIRROR_MODE,
                  label.c_str(), help.c_str());
    bar->ClearFocus();
    bar->Draw();
}

void xform_ReadMirrorBar() {
    DataEntryBar* bar = gDataEntryBar;
    if (bar == nullptr)
        return;
    if (bar->clickedField == XFORM_BAR_OBJECTS || bar->clickedField == XFORM_BAR_FACES) {
        // The field's number is stored as the mode itself, and xform_ShowMirrorBar reads any
        // nonzero facesMode as faces, so the numbering of these two fields matters.
        gXForm.facesMode = bar->clickedField;
    } else if (bar->clickedField == XFORM_BAR_MIRROR_MODE) {
        double value = 0.0;
        bar->GetField(XFORM_BAR_MIRROR_MODE, &value, nullptr);
        gMirrorMode = std::trunc(value);
    }
    if (gSelect != nullptr)
        gSelect->DeselectAll(true);
}

// Once the first point is down, the prompt and cursor change to ask for the line's end; before
// that the ones set by the caller stay.
int16_t xform_MirrorLineProgress(InputEvent* record, Pt3D /*point*/, int16_t phase) {
    if (record != nullptr && (phase == INPUT_PHASE_HOVER || phase == INPUT_PHASE_PRESS) &&
        record->NumPts >= 1) {
        xform_ShowPrompt(IString_Text(XFORM_TEXT_MIRROR_LINE_END));
        win_SetCursorShape(XFORM_CURSOR_MIRROR_LINE);
    }
    return 1;
}

bool xform_MirrorPlaneFromLine(Pt3D* normal, Pt3D* point) {
    for (;;) {
        xform_ShowPrompt(IString_Text(XFORM_TEXT_MIRROR_LINE));
        InputEvent record(2, 2);
        record.Feedback = xform_MirrorLineProgress;
        record.input_TrackPoints(INPUT_TRACK_MIN);
        // The count is checked before Pts[0] and Pts[1] are read, as the input can end early.
        if (gLeaveTool != 0 || record.NumPts < 2)
            return false;
        if (xform_MirrorPlaneOfLine(record.Pts[0], record.Pts[1], WorkPlaneNormal(), normal, point))
            return true;
        Refuse(XFORM_TEXT_MIRROR_BAD_LINE);
        // The progress callback changed the cursor for the line's end, so it is set back before
        // the first point is asked for again.
        win_SetCursorShape(XFORM_CURSOR_MIRROR);
    }
}

bool xform_MirrorPlaneThroughPoint(Pt3D* normal, Pt3D* point) {
    xform_ShowPrompt(IString_Text(XFORM_TEXT_MIRROR_POINT));
    InputEvent record(1, 1);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    if (gLeaveTool != 0 || record.NumPts < 1)
        return false;
    *point = record.Pts[0];
    *normal = xform_MirrorPlaneNormal(xform_MirrorMode(gMirrorMode));
    return true;
}

// Unlike the line input, this does not ask again itself: collinear points return false with
// g_refused set, and the loop in xform_MirrorTool comes round for three new ones.
bool xform_MirrorPlaneFromPoints(Pt3D* normal, Pt3D* point) {
    if (normal == nullptr || point == nullptr)
        return false;
    xform_ShowPrompt(IString_Text(XFORM_TEXT_MIRROR_POINTS));
    InputEvent record(3, 3);
    record.input_TrackPoints(INPUT_TRACK_MIN);
    if (gLeaveTool != 0 || record.NumPts < 3)
        return false;
    if (xform_MirrorPlaneOfPoints(record.Pts[0], record.Pts[1], record.Pts[2], normal, point))
        return true;
    Refuse(XFORM_TEXT_MIRROR_COLLINEAR);
    return false;
}

bool xform_PickMirrorPlane(Pt3D* normal, Pt3D* point) {
    win_SetCursorShape(XFORM_CURSOR_MIRROR);
    switch (xform_MirrorMode(gMirrorMode)) {
        case 1:
            return xform_MirrorPlaneFromLine(normal, point);
        case 2:
        // These three modes take the same single point; they differ only in the normal
        // xform_MirrorPlaneNormal gives.
        case 3:
        case 4:
            return xform_MirrorPlaneThroughPoint(normal, point);
        case 5:
            return xform_MirrorPlaneFromPoints(normal, point);
        default:
            // A mode from an edited settings file: no plane can be asked for.
            return false;
    }
}

int16_t xform_MirrorOnce(const Pt3D& point, const Pt3D& normal) {
    // Must be read before the operation runs, since xform_RememberOperation is given the counter
    // as it stood beforehand.
    const uint32_t before = xform_HistoryCounter();
    const int16_t copy = gXForm.copyToggle != 0 ? 1 : 0;
    kelList copies;
    const int16_t status = xform_RunOperation(IString_Text(XFORM_TEXT_MIRROR_UNDO),
                                              xform_MirrorMatrix(point, normal), copy, true, &copies);
    xform_RememberOperation(undo_GetCurrent(), before, status != 0);
    // A failed operation is still reported to xform_RememberOperation, but it leaves lastCopy
    // alone and sets up no symmetry.
    if (status != 0) {
        gXForm.lastCopy = copy;
        xform_Services().MirrorSymmetry(point, normal, gXForm.targets, copies);
    }
    return status;
}

void xform_MirrorTool() {
    AppSettings* settings = globals;
    // The Shift hook found here is put back at the end, whereas the Control hook is simply
    // cleared.
    const AppSettings::KeyHook savedShift = settings != nullptr ? settings->GetShiftKeyHook() : nullptr;
    xform_ShowMirrorBar();
    gXForm.copyToggle = 0;
    if (settings != nullptr)
        settings->SetControlKeyHook(&xform_ControlKeyHook);
    const bool prepared = xform_PrepareTargets(IString_Text(XFORM_TEXT_MIRROR_PICK));
    if (!prepared) {
        if (gLeaveTool == 2)
            xform_ReadMirrorBar();
    } else if (gLeaveTool == 0) {
        if (settings != nullptr) {
            settings->SetShiftKeyHook(&pick_ShiftPickHook);
            settings->SetControlKeyHook(&xform_ControlKeyHook);
        }
        gXForm.lastOpKind = 0;
        gXForm.lastCommand = 0;
        // Read once for the whole loop; a new choice on the bar sets it only when gLeaveTool is 2,
        // which also ends the loop, so the two do not drift apart.
        const int mode = xform_MirrorMode(gMirrorMode);
        const bool known = mode >= 1 && mode <= 5;
        for (;;) {
            gXForm.controlState = -1;
            Pt3D normal;
            Pt3D point;
            // Cleared on each pass, or an earlier refusal would hide that the input has since
            // ended and the loop would go on.
            g_refused = false;
            if (known && xform_PickMirrorPlane(&normal, &point)) {
                xform_MirrorOnce(point, normal);
            } else if (!known) {
                // Nothing can be asked for: wait for the user to leave or choose.
                input_WaitForClick();
            } else if (!g_refused) {
                // The input ended without a plane.
                if (gLeaveTool == 2)
                    xform_ReadMirrorBar();
                break;
            }
            if (gLeaveTool == 2)
                xform_ReadMirrorBar();
            // In faces mode one pass is all; with objects the loop keeps asking for planes until
            // the user leaves.
            if (gXForm.facesActive || gLeaveTool != 0)
                break;
        }
    }
    // Reached also when no targets were prepared, so the cursor and hooks are reset on every way
    // out.
    win_SetCursorShape(XFORM_CURSOR_NORMAL);
    if (settings != nullptr) {
        settings->SetControlKeyHook(nullptr);
        settings->SetShiftKeyHook(savedShift);
    }
}
