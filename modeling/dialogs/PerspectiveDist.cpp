// The "Perspective Distance" dialog (see PerspectiveDist.h).
#include "modeling/dialogs/PerspectiveDist.h"

#include <algorithm>
#include <cmath>

#include "modeling/appstate/appsettings.h"
#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/display/view/view_commands.h"
#include "modeling/display/view/view_host.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"

namespace {

constexpr int32_t kDialogId = 100;
constexpr int32_t kGroup = 101;
constexpr uint32_t kTitle = 2526;
constexpr uint32_t kGroupText = 2678;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kApply = 2159;
constexpr uint32_t kDefaultButton = 1;
constexpr uint32_t kTabStop = 0x10000000;
constexpr uint16_t kLastPosition = 180;
constexpr double kLineStep = 0.001;
constexpr double kPageStep = 0.1;
// The eye stands at this many times the window's larger side per unit of distance.
constexpr double kDepthPerUnit = 2.0;

// Null when the control is missing or of another type, so callers test the result before they use
// it.
kelSliderControl* Slider(kelDialog& dialog) {
    return dynamic_cast<kelSliderControl*>(dialog.FindControl(PERSPDIST_SLIDER));
}

}  // namespace

// A window 30 wide and 20 high at distance 0.8 gives 2 * 30 * 0.8 = 48. The absolute values let
// the window's corners come in either order, and a window without extent counts as side 1, which
// gives 1.6 for the same distance.
double perspdist_EyeDistance(const ViewClass& view, double distance) {
    const ViewData& d = view.Data();
    const double side = std::max(std::fabs(d.viewMax.x - d.viewMin.x), std::fabs(d.viewMax.y - d.viewMin.y));
    return kDepthPerUnit * (side > 0.0 ? side : 1.0) * distance;
}

void perspdist_ApplyToCurrentView(double distance) {
    if (gCurView == nullptr)
        return;
    // The distance is set even while the view shows no perspective; the call below runs only for a
    // view that does.
    gCurView->SetPerspectiveDistance(perspdist_EyeDistance(*gCurView, distance));
    if (gCurView->IsPerspective())
        view_SetCurrentPerspective(1);
}

kelPerspectiveDistDlgC::kelPerspectiveDistDlgC(int32_t helpValue, uint32_t flags)
    : kelDialog(kDialogId, IString_Text(kTitle).c_str(), dlg_UnitBox(369, 79), flags, helpValue,
                "Perspective Distance") {
    LoadPosition(DLG_PLACE_ON_FRAME);
    AddControl(new kelFloatControl(this, PERSPDIST_FIELD, 0, 0.0, dlg_UnitRect(8, 20, 88, 39)));
    AddControl(new kelSliderControl(this, PERSPDIST_SLIDER, kTabStop, dlg_UnitRect(92, 20, 282, 39)));
    AddControl(new kelGroupControl(this, kGroup, 0, "", dlg_UnitRect(4, 4, 286, 43)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_OK, 0, IString_Text(kOk).c_str(), dlg_UnitRect(290, 4, 365, 25)));
    AddControl(new kelPushBtnControl(this, KEL_ID_CANCEL, 0, IString_Text(kCancel).c_str(),
                                     dlg_UnitRect(290, 29, 365, 50)));
    AddControl(new kelPushBtnControl(this, PERSPDIST_APPLY, kDefaultButton, IString_Text(kApply).c_str(),
                                     dlg_UnitRect(290, 54, 365, 75)));
    // The setting and the view's data are copied here, before any control can change them, because
    // Restore goes back to these copies. Without settings startSetting_ keeps its initial 0.8.
    if (globals != nullptr)
        startSetting_ = globals->PerspectiveDistance;
    startView_ = gCurView;
    if (startView_ != nullptr)
        startData_ = startView_->Data();
}

kelPerspectiveDistDlgC::~kelPerspectiveDistDlgC() {
    SavePosition();
}

void kelPerspectiveDistDlgC::UpdateButtons() {
    EnableItem(KEL_ID_OK, invalid_ == 0);
    // Apply also needs a current view to act on. OK does not, since it can still store the
    // setting.
    EnableItem(PERSPDIST_APPLY, invalid_ == 0 && gCurView != nullptr);
}

// Takes a text change of the field: moves the slider along, notes whether the value is in range,
// and applies it when it was typed and is valid.
void kelPerspectiveDistDlgC::Typed(kelEvent* event) {
    // Dragged raises this flag while it writes the field. The text change that follows must end
    // here, or the value read back from the text would replace the exact one from the slider.
    if (sliderMoving_ != 0) {
        sliderMoving_ = 0;
        return;
    }
    kelControl* field = FindControl(PERSPDIST_FIELD);
    double value = 0.0;
    // Empty or unreadable text becomes 0.0, which lies below PERSPDIST_MIN and so ends up as
    // invalid.
    if (field == nullptr || field->GetDouble(&value) != 1 || !std::isfinite(value))
        value = 0.0;
    // The slider shows the nearest value it can reach. Typing 5 puts it at 1.0 while 5 is applied;
    // typing 2000 also puts it at 1.0 but marks the field invalid.
    if (kelSliderControl* slider = Slider(*this))
        slider->SetValue(std::clamp(value, PERSPDIST_MIN, PERSPDIST_SLIDER_MAX));
    invalid_ = value < PERSPDIST_MIN || value > PERSPDIST_MAX ? 1 : 0;
    // The program's own showing of the distance applies nothing: the field
    // shows it rounded, and the exact value stays until the user types.
    if (invalid_ != 0 || (event->control != nullptr && event->control->IsSettingText() != 0))
        return;
    distance = value;
    if (globals != nullptr)
        globals->PerspectiveDistance = value;
    perspdist_ApplyToCurrentView(value);
}

void kelPerspectiveDistDlgC::RedrawPerspective() {
    if (gCurView == nullptr || !gCurView->IsPerspective())
        return;
    ViewHost& host = view_Host();
    host.Redraw(*gCurView, host.StaticMode());
}

// Takes the slider's value as the new distance, shows it in the field, and applies and redraws at
// once so that the view follows the drag.
void kelPerspectiveDistDlgC::Dragged() {
    kelSliderControl* slider = Slider(*this);
    double value = 0.0;
    if (slider == nullptr || !slider->GetValue(&value))
        return;
    sliderMoving_ = 1;
    if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(PERSPDIST_FIELD)))
        field->SetValue(value);
    // Cleared here as well as in Typed, so that the flag cannot stay up and swallow the user's
    // next typed change if the field reported none.
    sliderMoving_ = 0;
    // The slider's range lies inside the valid one, so a drag also ends an invalid state left by
    // earlier typing.
    invalid_ = 0;
    distance = value;
    if (globals != nullptr)
        globals->PerspectiveDistance = value;
    perspdist_ApplyToCurrentView(value);
    RedrawPerspective();
}

bool kelPerspectiveDistDlgC::ApplyDistance() {
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    if (!(distance >= PERSPDIST_MIN && distance <= PERSPDIST_MAX))
        return false;
    if (globals != nullptr)
        globals->PerspectiveDistance = distance;
    perspdist_ApplyToCurrentView(distance);
    return true;
}

void kelPerspectiveDistDlgC::Restore() {
    if (globals != nullptr)
        globals->PerspectiveDistance = startSetting_;
    // The view is put back only while it is still the current one. The pointers are compared
    // before startView_ is used, so a view that is no longer current is not touched.
    if (startView_ == nullptr || startView_ != gCurView)
        return;
    const ViewData now = startView_->Data();
    if (now.perspectiveDistance == startData_.perspectiveDistance)
        return;
    // The stored eye distance is written back directly. Going through perspdist_ApplyToCurrentView
    // would compute a new one from the window's present size.
    startView_->Data().perspectiveDistance = startData_.perspectiveDistance;
    view_SetCurrentPerspective(startView_->IsPerspective() ? 1 : 0);
    RedrawPerspective();
}

void kelPerspectiveDistDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    bool handled = true;
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_INIT) {
        SetItemText(kGroup, IString_Text(kGroupText).c_str());
        if (kelSliderControl* slider = Slider(*this)) {
            // The range is set before the distance is shown below, because the field's text change
            // makes Typed position the slider within it.
            slider->SetValueRange(PERSPDIST_MIN, PERSPDIST_SLIDER_MAX, kLastPosition);
            slider->SetLineSizeValue(kLineStep);
            slider->SetPageSizeValue(kPageStep);
        }
        if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(PERSPDIST_FIELD)))
            field->SetValue(distance);
    } else if (controlId == PERSPDIST_FIELD && event->group == KEL_GROUP_EDIT &&
               event->code == KEL_EDIT_TEXTCHANGE) {
        Typed(event);
    } else if (controlId == PERSPDIST_SLIDER && event->group == KEL_GROUP_SLIDER &&
               event->code >= KEL_SLIDER_VALCHANGE && event->code <= KEL_SLIDER_PAGE_RIGHTDN) {
        // The test takes the whole run of codes between the two named ones, so it depends on their
        // numeric order.
        Dragged();
    } else if (kel_ButtonPushed(event, controlId, PERSPDIST_APPLY)) {
        // Both tests are needed. After typing 0.5 and then 2000, distance still holds 0.5 and
        // would pass ApplyDistance although the field shows an invalid value.
        if (invalid_ == 0 && ApplyDistance())
            RedrawPerspective();
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_OK)) {
        if (invalid_ == 0 && ApplyDistance())
            EndDialog(1);
    } else if (kel_ButtonPushed(event, controlId, KEL_ID_CANCEL)) {
        Restore();
        EndDialog(0);
    } else {
        handled = false;
    }
    if (handled) {
        event->result = 1;
        // Typing and dragging can both change invalid_, so the buttons are brought up to date
        // after each handled event.
        UpdateButtons();
        return;
    }
    // Closing the dialog undoes the changes as Cancel does; the base class then deals with the
    // request itself.
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG && event->code == KEL_DLG_CLOSE_REQUEST)
        Restore();
    kelDialog::HandleEvent(controlId, event);
}

int16_t perspdist_Open() {
    kelPerspectiveDistDlgC dialog(0, DLG_MODAL);
    // Set after construction, which has already saved the old setting, and before DoModal, whose
    // init event shows this value in the field.
    if (globals != nullptr)
        dialog.distance = globals->PerspectiveDistance;
    if (dialog.DoModal() != 1)
        return 0;
    if (dialog.distance > 0.0 && globals != nullptr)
        globals->PerspectiveDistance = dialog.distance;
    perspdist_ApplyToCurrentView(dialog.distance);
    // OK applies the distance without a redraw, unlike Apply, so the view is redrawn here once the
    // dialog has ended.
    if (gCurView != nullptr) {
        ViewHost& host = view_Host();
        host.Redraw(*gCurView, host.StaticMode());
    }
    return 1;
}
