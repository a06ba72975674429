// The "View Rotation Options" dialog (see ViewRotation.h).
#include "modeling/dialogs/ViewRotation.h"

#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/base/units.h"
#include "modeling/cad_entities/model/extents.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/dialogs/field_check.h"
#include "modeling/dialogs/no_fields_set.h"
#include "modeling/inputsets/inputsets.h"
#include "modeling/ports/status_port.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/ok_cancel.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Builds and runs a modal form over four public option members, which start as the constructor's
// arguments. On the init event HandleEvent sets the radios from the members, then calls
// UpdateCenter, which reads the radios back to fill the coordinate fields, and CheckFields, which
// sets the state of OK. Later radio clicks and typing go through the same two methods. ReadBack
// runs as the OK step and moves the typed values into the members. UpdateCenter already rewrites
// centreMode and centre while the dialog is open, so a caller should take the members only after
// OK.
constexpr int32_t kDialogId = 100;
constexpr int32_t kNoId = -1;
constexpr int32_t kAxesGroup = 101;
constexpr int32_t kAngleGroup = 104;
// Each coordinate's field has the id of its label plus one: 108, 110 and 112 give the fields 109,
// 111 and 113, which are VIEWROT_CENTRE_X, _Y and _Z. Loops over the fields rely on this, so the
// two sets of ids must change together.
constexpr int32_t kLabels[3] = {108, 110, 112};
constexpr uint32_t kAxesText = 2417;
constexpr uint32_t kWorldText = 2540;
constexpr uint32_t kViewText = 2541;
constexpr uint32_t kAngleText = 2542;
constexpr uint32_t kCentreText = 2543;
constexpr uint32_t kPointText = 2544;
constexpr uint32_t kModelText = 2545;
constexpr uint32_t kPointLabels[3] = {2546, 2163, 2547};
constexpr uint32_t kModelLabels[3] = {134, 135, 136};
constexpr uint32_t kTitleCompact = 2548;
constexpr uint32_t kTitleFull = 2549;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kGroupStart = 0x20000000;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint32_t kDefaultButton = 1;
// The angle shown in the document's angle display.
constexpr uint32_t kAngleFormat = 6;
// A step beyond a full turn either way is refused.
constexpr double kFullTurn = 360.0;

// A missing control, or one of another type, counts as not checked.
bool Checked(kelDialog& dialog, int32_t id) {
    auto* radio = dynamic_cast<kelRadioBtnControl*>(dialog.FindControl(id));
    return radio != nullptr && radio->IsChecked();
}

// Both radios are set explicitly, so a pair never depends on the control clearing its neighbour
// when it is set from code.
void Check(kelDialog& dialog, int32_t on, int32_t off) {
    if (auto* radio = dynamic_cast<kelRadioBtnControl*>(dialog.FindControl(on)))
        radio->SetCheck(true);
    if (auto* radio = dynamic_cast<kelRadioBtnControl*>(dialog.FindControl(off)))
        radio->SetCheck(false);
}

}  // namespace

// The title is passed empty because it depends on the style and is set on the init event. The
// angle field is also created empty and the coordinates at 0.0; their real values are filled in at
// init too.
kelViewRotationDlgC::kelViewRotationDlgC(int16_t axes, int16_t centring, const Pt3D& point, double step,
                                         int32_t style, uint32_t flags)
    : kelDialog(kDialogId, "", dlg_UnitBox(253, 154), flags, style, "View Rotation Options"),
      axesMode(axes),
      centreMode(centring),
      centre(point),
      angle(step),
      style_(style) {
    LoadPosition(DLG_PLACE_ON_FRAME);
    const auto text = [](uint32_t id) { return IString_Text(id); };
    AddControl(new kelGroupControl(this, kAxesGroup, kGroupStart, text(kAxesText).c_str(),
                                   dlg_UnitRect(4, 4, 163, 45)));
    AddControl(new kelRadioBtnControl(this, VIEWROT_WORLD_AXES, kGroupStart | kTabStop,
                                      text(kWorldText).c_str(), dlg_UnitRect(10, 20, 84, 38)));
    AddControl(new kelRadioBtnControl(this, VIEWROT_VIEW_AXES, 0, text(kViewText).c_str(),
                                      dlg_UnitRect(88, 20, 160, 38)));
    AddControl(new kelGroupControl(this, kAngleGroup, kGroupStart, text(kAngleText).c_str(),
                                   dlg_UnitRect(170, 4, 248, 45)));
    AddControl(new kelEditControl(this, VIEWROT_ANGLE, 0, "", dlg_UnitRect(178, 18, 240, 39)));
    AddControl(new kelGroupControl(this, kNoId, kGroupStart, text(kCentreText).c_str(),
                                   dlg_UnitRect(4, 46, 248, 119)));
    AddControl(new kelRadioBtnControl(this, VIEWROT_CENTRE_POINT, kGroupStart | kTabStop,
                                      text(kPointText).c_str(), dlg_UnitRect(10, 60, 120, 78)));
    AddControl(new kelRadioBtnControl(this, VIEWROT_MODEL_CENTRE, 0, text(kModelText).c_str(),
                                      dlg_UnitRect(125, 60, 245, 78)));
    // Left edges of the three fields. A label runs from 16 to 2 units left of its field and the
    // field is 60 wide: for 23 the label spans 7 to 21 and the field 23 to 83.
    const int16_t fieldLeft[3] = {23, 103, 182};
    for (int i = 0; i < 3; ++i) {
        AddControl(new kelTextControl(this, kLabels[i], i == 0 ? 0 : kGroupStart,
                                      text(kPointLabels[i]).c_str(),
                                      dlg_UnitRect(static_cast<int16_t>(fieldLeft[i] - 16), 91,
                                                   static_cast<int16_t>(fieldLeft[i] - 2), 106)));
        AddControl(new kelFloatControl(
            this, kLabels[i] + 1, 0, 0.0,
            dlg_UnitRect(fieldLeft[i], 87, static_cast<int16_t>(fieldLeft[i] + 60), 110)));
    }
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, kGroupStart | kDefaultButton, text(kOk).c_str(),
                                     dlg_UnitRect(25, 126, 113, 149)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, text(kCancel).c_str(),
                                     dlg_UnitRect(137, 126, 225, 149)));
    // Groups the three label and field pairs into one point input. UpdateCenter switches between
    // this set and the one without fields.
    centreSet_ = std::make_unique<kelInputSetXYZ>(
        this, 0, kLabels[0], kelInputPairIds{kLabels[0], kLabels[0] + 1},
        kelInputPairIds{kLabels[1], kLabels[1] + 1}, kelInputPairIds{kLabels[2], kLabels[2] + 1});
    noFieldsSet_ = std::make_unique<dlg_NoFieldsSet>(this);
    AddInputSet(centreSet_.get(), false);
    AddInputSet(noFieldsSet_.get(), false);
}

kelViewRotationDlgC::~kelViewRotationDlgC() {
    SavePosition();
}

// The mode comes from the radios, not from the member, so they must be set before this is called.
// In mode 2 the model's centre replaces the stored centre; going back to mode 1 therefore shows
// that centre as the point to start from.
void kelViewRotationDlgC::UpdateCenter() {
    centreMode = Checked(*this, VIEWROT_MODEL_CENTRE) ? 2 : 1;
    if (centreMode == 2) {
        Pt3D boxCentre, lo, hi;
        entlist_GetModelBox(MODELBOX_WORLD, &boxCentre, &lo, &hi);
        // The box is in inches; the fields show the document's unit.
        UNIT_PointToDisplay(&centre, boxCentre, -1);
        for (int i = 0; i < 3; ++i)
            SetItemText(kLabels[i], IString_Text(kModelLabels[i]).c_str());
        // One of the two input sets is enabled at a time, and the enabled one is made active. Both
        // branches must set both flags and the active set to keep this so.
        centreSet_->enabled = 0;
        noFieldsSet_->enabled = 1;
        SetActiveInputSet(noFieldsSet_.get());
    } else {
        for (int i = 0; i < 3; ++i)
            SetItemText(kLabels[i], IString_Text(kPointLabels[i]).c_str());
        centreSet_->enabled = 1;
        noFieldsSet_->enabled = 0;
        SetActiveInputSet(centreSet_.get());
    }
    const double v[3] = {centre.x, centre.y, centre.z};
    for (int i = 0; i < 3; ++i)
        if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(kLabels[i] + 1)))
            field->SetValue(v[i]);
}

// The angle is looked at only when the coordinates pass and the style is not compact, where its
// field is hidden. Both ends of the range are allowed: 360 and -360 pass, 360.5 does not.
void kelViewRotationDlgC::CheckFields() {
    bool pass = dlg_FieldsPass(*this, {{VIEWROT_CENTRE_X}, {VIEWROT_CENTRE_Y}, {VIEWROT_CENTRE_Z}});
    if (pass && style_ != 1) {
        double typed = 0.0;
        // The finite test is needed as well as the range test, because a NaN compares false with
        // kFullTurn and would pass the range test alone.
        if (GetItemAngle(VIEWROT_ANGLE, &typed) != 1 || !std::isfinite(typed) ||
            std::fabs(typed) > kFullTurn) {
            status_Port().ui_ShowStatus(4, 0, IString_Text(FIELDCHECK_STR_OUT_OF_RANGE).c_str());
            pass = false;
        }
    }
    EnableItem(KEL_ID_OK, pass);
}

// Everything is read into locals first and the members are written only after the last test, so a
// refused field leaves all four options as they were. The tests are those of CheckFields, repeated
// here without the status message.
bool kelViewRotationDlgC::ReadBack() {
    Pt3D typed = centre;
    double* coordinates[3] = {&typed.x, &typed.y, &typed.z};
    for (int i = 0; i < 3; ++i)
        if (!dlg_FieldPasses(*this, {kLabels[i] + 1}, coordinates[i]))
            return false;
    double step = angle;
    if (style_ != 1 &&
        (GetItemAngle(VIEWROT_ANGLE, &step) != 1 || !std::isfinite(step) || std::fabs(step) > kFullTurn))
        return false;
    // In the compact style the world radio is checked for display whatever axesMode holds, so
    // reading it back would turn a passed-in 2 into 1. The angle field was never filled there
    // either.
    if (style_ != 1) {
        axesMode = Checked(*this, VIEWROT_WORLD_AXES) ? 1 : 2;
        angle = step;
    }
    centreMode = Checked(*this, VIEWROT_MODEL_CENTRE) ? 2 : 1;
    centre = typed;
    return true;
}

void kelViewRotationDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        // The dialog cannot work without its four radios, so it ends with 0, the result of a
        // dialog that was not accepted, before anything is shown in them.
        for (int32_t id : {VIEWROT_WORLD_AXES, VIEWROT_VIEW_AXES, VIEWROT_CENTRE_POINT, VIEWROT_MODEL_CENTRE})
            if (dynamic_cast<kelRadioBtnControl*>(FindControl(id)) == nullptr) {
                EndDialog(0);
                event->result = 1;
                return;
            }
        if (style_ == 1) {
            SetTitle(IString_Text(kTitleCompact).c_str());
            Check(*this, VIEWROT_WORLD_AXES, VIEWROT_VIEW_AXES);
            DisableItem(VIEWROT_VIEW_AXES);
            HideItem(kAngleGroup);
            HideItem(VIEWROT_ANGLE);
        } else {
            SetTitle(IString_Text(kTitleFull).c_str());
            if (axesMode == 1)
                Check(*this, VIEWROT_WORLD_AXES, VIEWROT_VIEW_AXES);
            else
                Check(*this, VIEWROT_VIEW_AXES, VIEWROT_WORLD_AXES);
            SetItemAngle(VIEWROT_ANGLE, angle, kAngleFormat);
        }
        // The centre radios must be set before UpdateCenter, which derives the mode from them, and
        // CheckFields comes last so that it judges the values just shown.
        if (centreMode == 2)
            Check(*this, VIEWROT_MODEL_CENTRE, VIEWROT_CENTRE_POINT);
        else
            Check(*this, VIEWROT_CENTRE_POINT, VIEWROT_MODEL_CENTRE);
        UpdateCenter();
        // This branch does not return: the init event goes on to the base class at the end of the
        // method.
        CheckFields();
    } else if ((controlId == VIEWROT_CENTRE_POINT || controlId == VIEWROT_MODEL_CENTRE) &&
               event->group == KEL_GROUP_RADIOBTN && event->code == KEL_RADIO_CLICKED) {
        UpdateCenter();
        CheckFields();
        event->result = 1;
        return;
    } else if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE &&
               (controlId == VIEWROT_ANGLE || controlId == VIEWROT_CENTRE_X ||
                controlId == VIEWROT_CENTRE_Y || controlId == VIEWROT_CENTRE_Z)) {
        CheckFields();
        event->result = 1;
        // ReadBack is handed over as the step that decides whether OK may go through; events that
        // are not handled here fall to the base class.
        return;
    } else if (dlg_HandleOkCancel(*this, controlId, event, [this] { return ReadBack(); })) {
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
