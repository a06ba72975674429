// The "Construction Line" dialog (see ConstLine.h).
#include "modeling/dialogs/drafting/ConstLine.h"

#include <cmath>
#include <numbers>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/entapi/entapi.h"
#include "modeling/cad_entities/entity/entdata.h"
#include "modeling/cad_entities/workplane/cp.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/drafting/typed_numbers.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/tools/draw/draw_frame.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Makes construction lines from a typed angle, distance and point, one per press of the create
// button, while the dialog stays open. The constructor builds label and field pairs from one table
// and ties input sets to the same fields; text changes decide whether the button is live.
// CreateLine then reads the fields, converts lengths to inches, lets ConstLine_Points map them
// through the active work plane and adds the new entity under a DrawCommand.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kTitle = 2158;
constexpr uint32_t kAngleLabel = 2160;
constexpr uint32_t kDistanceLabel = 2161;
constexpr uint32_t kXLabel = 2162;
constexpr uint32_t kYLabel = 2163;
constexpr uint32_t kCreate = 2159;
constexpr uint32_t kClose = 2221;
constexpr uint32_t kUndoName = 316;
// Drawn at once into the drawing window, as the other construction-line
// commands draw theirs (an invalidated area would wait for a repaint the
// open dialog holds back).
constexpr int kDrawNew = 1;

struct Row {
    int32_t labelControl;
    int32_t field;
    uint32_t labelText;
};
// The table's order is the order from top to bottom, and a label's id is its field's id less one.
constexpr Row kRows[] = {
    {CONSTLINE_ANGLE - 1, CONSTLINE_ANGLE, kAngleLabel},
    {CONSTLINE_DISTANCE - 1, CONSTLINE_DISTANCE, kDistanceLabel},
    {CONSTLINE_X - 1, CONSTLINE_X, kXLabel},
    {CONSTLINE_Y - 1, CONSTLINE_Y, kYLabel},
};

}  // namespace

// The line runs through the first point along the angle, measured from the plane's X axis towards
// its Y axis; a null plane means the world axes. A positive distance shifts it to the left of its
// direction: angle 0, distance 2 and point 3, 4 on the world axes give the offset 0, 1, 0 and so
// the points 3, 6 and 4, 6.
void ConstLine_Points(const CPClass* plane, double angleDegrees, double distance, double x, double y,
                      Pt3D* first, Pt3D* second) {
    const Pt3D xAxis = plane != nullptr ? plane->GetXAxis() : Pt3D(1, 0, 0);
    const Pt3D yAxis = plane != nullptr ? plane->GetYAxis() : Pt3D(0, 1, 0);
    const Pt3D normal = plane != nullptr ? plane->GetNormal() : Pt3D(0, 0, 1);
    Pt3D point = plane != nullptr ? plane->LocalToWorld(Pt3D(x, y, 0)) : Pt3D(x, y, 0);
    const double a = angleDegrees * std::numbers::pi / 180.0;
    const Pt3D direction = xAxis * std::cos(a) + yAxis * std::sin(a);
    if (distance != 0.0) {
        Pt3D offset = normal ^ direction;
        // A cross product of zero length has no direction to shift along, so the point then stays
        // where it is.
        if (offset.Normalize())
            point = point + offset * distance;
    }
    *first = point;
    *second = point + direction;
}

kelConstLineDlgC::kelConstLineDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(189, 132), flags, helpValue,
                "Construction Line") {
    LoadPosition(DLG_PLACE_ON_FRAME);
    // The rows start at 8, 32, 56 and 80; the last field ends at 100, just above the buttons at
    // 106. A fifth row would need them moved.
    int16_t top = 8;
    for (const Row& r : kRows) {
        AddControl(new kelTextControl(
            this, r.labelControl, 0, IString_Text(r.labelText).c_str(),
            dlg_UnitRect(8, static_cast<int16_t>(top + 3), 80, static_cast<int16_t>(top + 17))));
        AddControl(new kelFloatControl(this, r.field, 0, 0.0,
                                       dlg_UnitRect(84, top, 180, static_cast<int16_t>(top + 20))));
        top = static_cast<int16_t>(top + 24);
    }
    if (auto* angle = dynamic_cast<kelFloatControl*>(FindControl(CONSTLINE_ANGLE)))
        angle->SetIsAngle(true);
    AddControl(new kelPushBtnControl(this, CONSTLINE_CREATE, 1, IString_Text(kCreate).c_str(),
                                     dlg_UnitRect(8, 106, 90, 126)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kClose).c_str(),
                                     dlg_UnitRect(98, 106, 180, 126)));
    angleSet_ = std::make_unique<kelInputSetAngle>(this, 0, CONSTLINE_ANGLE - 1,
                                                   kelInputPairIds{CONSTLINE_ANGLE - 1, CONSTLINE_ANGLE},
                                                   kelInputPairIds{}, IString_Text(kAngleLabel).c_str());
    lengthSet_ = std::make_unique<kelInputSetLength>(
        this, 0, CONSTLINE_DISTANCE - 1, kelInputPairIds{CONSTLINE_DISTANCE - 1, CONSTLINE_DISTANCE},
        kelInputPairIds{}, kelInputPairIds{}, kelInputPairIds{});
    // The third pair is empty because there is no Z field: the point lies in the plane, with a
    // local Z of 0.
    pointSet_ = std::make_unique<kelInputSetXYZ>(
        this, 0, CONSTLINE_X - 1, kelInputPairIds{CONSTLINE_X - 1, CONSTLINE_X},
        kelInputPairIds{CONSTLINE_Y - 1, CONSTLINE_Y}, kelInputPairIds{});
    // X and Y must be plane coordinates, since ConstLine_Points sends them through LocalToWorld.
    pointSet_->SetPlaneRelative(true);
    AddInputSet(angleSet_.get(), false);
    AddInputSet(lengthSet_.get(), false);
    AddInputSet(pointSet_.get(), false);
}

kelConstLineDlgC::~kelConstLineDlgC() {
    SavePosition();
}

bool kelConstLineDlgC::CreateLine() {
    // The fields as they read now; typed lengths are in the document's unit
    // and are converted before the plane (in inches) maps them.
    double angle = 0.0;
    double distance = 0.0;
    double x = 0.0;
    double y = 0.0;
    // All four fields must read before anything is made. The angle stays in degrees, untouched by
    // the length conversion below.
    if (GetItemAngle(CONSTLINE_ANGLE, &angle) != 1 || GetItemDouble(CONSTLINE_DISTANCE, &distance) != 1 ||
        GetItemDouble(CONSTLINE_X, &x) != 1 || GetItemDouble(CONSTLINE_Y, &y) != 1)
        return false;
    distance = UNIT_FromDisplay(distance, UNIT_DOCUMENT);
    x = UNIT_FromDisplay(x, UNIT_DOCUMENT);
    y = UNIT_FromDisplay(y, UNIT_DOCUMENT);
    // Tested after the conversion, so a length that overflows there is caught as well.
    if (!std::isfinite(angle) || !std::isfinite(distance) || !std::isfinite(x) || !std::isfinite(y))
        return false;
    Pt3D first;
    Pt3D second;
    ConstLine_Points(ActivePlane, angle, distance, x, y, &first, &second);
    int32_t status = 0;
    EntData* line = nullptr;
    if (entapi_CreateXLine(&status, &first, &second, &line) != 0 || line == nullptr)
        return false;
    DrawCommand command(kUndoName);
    // Until AddFirst succeeds the line still belongs to this function, so the failure path ends
    // the command and then deletes it; after success it must not be deleted here.
    if (!command.AddFirst(line)) {
        command.Abort();
        delete line;
        return false;
    }
    line->DrawAs(kDrawNew);
    command.Keep();
    return true;
}

void kelConstLineDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        for (const Row& r : kRows)
            if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(r.field))) {
                field->SetValue(0.0);
                field->Redisplay();
            }
        event->result = 1;
        return;
    }
    if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        // A change in one field rechecks all four, because the button needs every one readable.
        // The base class still gets the event afterwards.
        bool readable = true;
        for (const Row& r : kRows)
            readable = readable && drafting_FieldReadable(*this, r.field, r.field == CONSTLINE_ANGLE, false);
        drafting_GateOnNumbers(*this, CONSTLINE_CREATE, readable);
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    // This has to come before the base class sees the event. The button's push is a separate
    // event, handled below.
    if ((controlId == CONSTLINE_CREATE || controlId == KEL_ID_CANCEL) && event->group == KEL_GROUP_RAW &&
        event->code == KEL_RAW_MOUSEBTN) {
        // A click on a button is never a pick for the point's input set.
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, CONSTLINE_CREATE)) {
        // The result is not used: after success or failure the dialog stays open with its values,
        // ready for another line.
        CreateLine();
        event->result = 1;
        return;
    }
    if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        // Closing only ends the dialog; lines already made were kept by their own commands.
        EndDialog(0);
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}

void ConstLine_Run() {
    kelConstLineDlgC dialog(0, DLG_MODAL);
    dialog.DoModal();
}
