// The Space Mouse page (see prefs_spacemousepage.h).
#include "modeling/dialogs/preferences/prefs_spacemousepage.h"

#include "modeling/base/istring.h"
#include "modeling/ui/controls/checkbox.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Builds the page's controls from two tables and carries values between them, the working copies
// and the group's current settings. The constructor places the controls and ends in Revert, which
// loads the group's values into working and shows them. Notify takes a typed number or a slider
// move into working and has ShowRow set the other control of that row, with updating_ stopping the
// echo. Save reads the boxes and fields back into the group before the base save runs.
constexpr uint32_t kTabStop = 0x10000000;
constexpr int16_t kWidth = 236;
// The sliders' range: 0..1 in twenty steps, a line step of one, a page of four.
constexpr double kSliderMax = 1.0;
constexpr uint16_t kSliderSteps = 20;
constexpr uint32_t kLineStep = 1;
// One step is 1.0 / 20 = 0.05, so a page of four steps moves the value by 0.2.
constexpr uint32_t kPageStep = 4;

// The member pointer lets one loop build, show or save the boxes. An entry's index is also its
// index in boxes_, so the table and kBoxCount must agree.
struct Box {
    int32_t id;
    uint32_t text;
    const char* fallback;
    int16_t SpaceMouseValues::*field;
};
constexpr Box kMouseBoxes[] = {
    {SMPAGE_ENABLE, 7245, "Use the 3D mouse", &SpaceMouseValues::SpaceMouse},
    {SMPAGE_INVERT_ROTATION, 7246, "Invert rotation", &SpaceMouseValues::InvertRotation},
    {SMPAGE_INVERT_ZOOM, 7247, "Invert zoom", &SpaceMouseValues::InvertZoom},
    {SMPAGE_INVERT_XPAN, 7248, "Invert horizontal pan", &SpaceMouseValues::InvertXPan},
    {SMPAGE_INVERT_YPAN, 7249, "Invert vertical pan", &SpaceMouseValues::InvertYPan},
};

// One line of label, field and slider. The entry's index is the row number used for sliders_,
// hasField_ and updating_, so the table and kRowCount must agree.
struct SensitivityRow {
    int32_t labelControl;
    int32_t field;
    int32_t slider;
    uint32_t text;
    const char* fallback;
    double SpaceMouseValues::*value;
    int16_t top;
};
constexpr SensitivityRow kMouseRows[] = {
    {1107, SMPAGE_ORBIT_FIELD, SMPAGE_ORBIT_SLIDER, 7250, "Orbit:", &SpaceMouseValues::OrbitalSensitivity,
     90},
    {1110, SMPAGE_PAN_FIELD, SMPAGE_PAN_SLIDER, 7251, "Pan:", &SpaceMouseValues::PanSensitivity, 110},
    {1113, SMPAGE_ZOOM_FIELD, SMPAGE_ZOOM_SLIDER, 7252, "Zoom:", &SpaceMouseValues::ZoomSensitivity, 130},
};

}  // namespace

kelSpaceMousePrefsPage::kelSpaceMousePrefsPage(kelSpaceMousePrefsGroup& group, kelDialog* dialog,
                                               kelListPgMgrControl* list)
    : kelPrefsCtlPage(group, dialog, 0), spaceMouse_(group), dialog_(dialog) {
    // After a failed Join the pointers in boxes_ and sliders_ stay null and hasField_ stays false,
    // so showing and saving pass over the controls that were never made.
    if (dialog_ == nullptr || !Join(list))
        return;
    for (int i = 0; i < kBoxCount; ++i) {
        const Box& b = kMouseBoxes[i];
        const auto top = static_cast<int16_t>(16 * i);
        auto* box = new kelCheckBtnControl(dialog_, b.id, kTabStop, IString_Text(b.text, b.fallback).c_str(),
                                           UnitRect(4, top, kWidth - 4, static_cast<int16_t>(top + 14)));
        boxes_[static_cast<std::size_t>(i)] = Place(box) ? box : nullptr;
    }
    for (int row = 0; row < kRowCount; ++row) {
        const SensitivityRow& r = kMouseRows[row];
        const auto bottom = static_cast<int16_t>(r.top + 15);
        Place(new kelTextControl(dialog_, r.labelControl, 0, IString_Text(r.text, r.fallback).c_str(),
                                 UnitRect(4, r.top, 90, bottom)));
        // Only the success is kept: the field is reached later by its id through the dialog, not
        // by a pointer.
        hasField_[static_cast<std::size_t>(row)] =
            Place(new kelEditControl(dialog_, r.field, 0, "", UnitRect(94, r.top, 140, bottom)));
        auto* slider = new kelSliderControl(dialog_, r.slider, 0, UnitRect(144, r.top, 235, bottom));
        if (!Place(slider))
            continue;
        // Set up once the slider exists: without it the slider keeps its own range.
        slider->SetValueRange(0.0, kSliderMax, kSliderSteps);
        slider->SetLineSize(kLineStep);
        slider->SetPageSize(kPageStep);
        sliders_[static_cast<std::size_t>(row)] = slider;
    }
    Revert();
}

void kelSpaceMousePrefsPage::Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list) {
    // A group of another type gets no page. The pointer is not stored here; the page reaches the
    // list through Join in its constructor.
    if (auto* spaceMouse = dynamic_cast<kelSpaceMousePrefsGroup*>(&group))
        new kelSpaceMousePrefsPage(*spaceMouse, dialog, list);
}

int kelSpaceMousePrefsPage::RowOfField(int32_t id) {
    for (int row = 0; row < kRowCount; ++row)
        if (kMouseRows[row].field == id)
            return row;
    return -1;
}

int kelSpaceMousePrefsPage::RowOfSlider(int32_t id) {
    for (int row = 0; row < kRowCount; ++row)
        if (kMouseRows[row].slider == id)
            return row;
    return -1;
}

void kelSpaceMousePrefsPage::ShowRow(int row, bool field, bool slider) {
    const auto i = static_cast<std::size_t>(row);
    const double value = working.*kMouseRows[row].value;
    // The earlier state is put back at the end, not a plain false, so a nested call for the same
    // row cannot lift the guard of the outer one.
    const bool outer = updating_[i];
    updating_[i] = true;
    if (field && hasField_[i])
        dialog_->SetItemDouble(kMouseRows[row].field, value, 0, 0);
    // The slider clamps into its range; the value itself stays as it is.
    if (slider && sliders_[i] != nullptr)
        sliders_[i]->SetValue(value);
    updating_[i] = outer;
}

void kelSpaceMousePrefsPage::_SynchControls() {
    if (dialog_ == nullptr)
        return;
    // Any nonzero setting shows as checked, and Save writes 1 for a checked box, so a stored 5
    // comes back as 1.
    for (int i = 0; i < kBoxCount; ++i)
        if (kelCheckBtnControl* box = boxes_[static_cast<std::size_t>(i)])
            box->SetCheck(working.*kMouseBoxes[i].field != 0 ? 1 : 0);
    for (int row = 0; row < kRowCount; ++row)
        ShowRow(row, true, true);
}

void kelSpaceMousePrefsPage::Revert() {
    working = spaceMouse_.current;
    _SynchControls();
}

void kelSpaceMousePrefsPage::Notify(int32_t controlId, kelEvent* event) {
    if (event == nullptr || dialog_ == nullptr)
        return;
    if (event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        const int row = RowOfField(controlId);
        if (row < 0)
            return;
        // Set before the guard is tested, so an event held back by updating_ is marked as answered
        // too.
        event->result = 1;
        if (updating_[static_cast<std::size_t>(row)])
            return;
        // An empty or unreadable text shows as 0 on the slider.
        double typed = 0.0;
        if (dialog_->GetItemDouble(controlId, &typed) != 1)
            typed = 0.0;
        working.*kMouseRows[row].value = typed;
        ShowRow(row, false, true);
    } else if (event->group == KEL_GROUP_SLIDER && event->code >= KEL_SLIDER_VALCHANGE &&
               event->code <= KEL_SLIDER_PAGE_RIGHTDN) {
        const int row = RowOfSlider(controlId);
        // Save reads a sensitivity from its field, so a slider without a field has nowhere to
        // deliver its value and is ignored.
        if (row < 0 || !hasField_[static_cast<std::size_t>(row)])
            return;
        event->result = 1;
        if (updating_[static_cast<std::size_t>(row)])
            return;
        double value = 0.0;
        // The value carried by the event is preferred; the slider is asked only when the event is
        // of another class.
        if (const auto* moved = dynamic_cast<const kelEventSlider*>(event))
            value = moved->value;
        else if (kelSliderControl* slider = sliders_[static_cast<std::size_t>(row)])
            slider->GetValue(&value);
        working.*kMouseRows[row].value = value;
        // With the slider at 0.35, working becomes 0.35 and the field is rewritten. A text change
        // raised by that write finds updating_ set and stops, so the slider is not set again.
        ShowRow(row, true, false);
    }
}

void kelSpaceMousePrefsPage::Save() {
    if (dialog_ != nullptr) {
        // The boxes are read directly because Notify does not follow their clicks; working still
        // holds what Revert loaded for them.
        for (int i = 0; i < kBoxCount; ++i)
            if (const kelCheckBtnControl* box = boxes_[static_cast<std::size_t>(i)])
                spaceMouse_.current.*kMouseBoxes[i].field = box->IsChecked() ? 1 : 0;
        for (int row = 0; row < kRowCount; ++row) {
            double typed = 0.0;
            if (hasField_[static_cast<std::size_t>(row)] &&
                dialog_->GetItemDouble(kMouseRows[row].field, &typed) == 1)
                spaceMouse_.current.*kMouseRows[row].value = typed;
        }
    }
    // Runs last so that the group already holds the new values, and it runs without a dialog as
    // well.
    kelPrefsCtlPage::Save();
}
