// The ambient light dialog (see LightSourceProps.h).
#include "modeling/dialogs/render/LightSourceProps.h"

#include <algorithm>
#include <cmath>

#include "modeling/base/istring.h"
#include "modeling/dialogs/dialog_units.h"
#include "modeling/ui/controls/buttons.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/edit.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/controls/statics.h"
#include "modeling/ui/dialog/placement.h"
#include "modeling/ui/native/kelevent.h"
#include "modeling/win2d/win2d_port.h"
#include "modeling/win2d/win2d_shapes.h"
#include "platform/win/winpaint.h"

namespace {

// Edits an ambient light's colour and intensity in a dialog and hands them back through the
// caller's pointers on OK. The colour lives in working_, and the number fields, sliders, name list
// and painted swatch are all kept in step with it. Moving a slider rewrites its field, which
// raises a text change of its own, so setBySlider_ marks that change to be ignored: entries 0 to 2
// are for the colour rows and 3 is for the intensity. Open has to run at the dialog's init event
// before the controls show real values.
constexpr int32_t kDialogId = 100;
constexpr uint32_t kComponentTexts[3] = {548, 549, 550};
constexpr uint32_t kFrameText = 2336;
constexpr uint32_t kOk = 128;
constexpr uint32_t kCancel = 129;
constexpr uint32_t kRightAligned = 0x4;
constexpr uint8_t kIntensityDecimals = 3;
constexpr uint8_t kIntensityWidth = 8;

// Each colour row takes three ids in a row: label, field, slider. Only the field ids match here,
// so AMBIENT_RED + 3 gives 1 and AMBIENT_RED + 4 gives -1.
int RowOfField(int32_t id) {
    return id == AMBIENT_RED ? 0 : id == AMBIENT_RED + 3 ? 1 : id == AMBIENT_RED + 6 ? 2 : -1;
}

}  // namespace

kelLightSourcePropsDlgC::kelLightSourcePropsDlgC(Color8* colour, double* intensity, int32_t helpValue,
                                                 uint32_t flags)
    : kelDialog(kDialogId, IString_Text(AMBIENT_STR_TITLE).c_str(), dlg_UnitBox(394, 157), flags, helpValue,
                "Ambient Light Settings"),
      colour_(colour),
      intensity_(intensity) {
    // A null pointer is tolerated here because the dialog can only be ended later, in Open.
    if (colour_ != nullptr)
        working_ = *colour_;
    LoadPosition(DLG_PLACE_ON_FRAME);
    // The swatch is not a control. This rectangle is what both Paint and RepaintSwatch work from,
    // so they cover the same area.
    swatch_ = dlg_UnitRect(250, 36, 296, 92);
    const auto text = [](uint32_t id) { return IString_Text(id); };
    AddControl(new kelDropDownControl(this, AMBIENT_NAMES, 0, dlg_UnitRect(12, 12, 296, 200)));
    for (int i = 0; i < 3; ++i) {
        // Rows start at 38, 63 and 88. The edit begins 3 units higher and the slider 1 unit
        // higher, which centres them on the label.
        const auto top = static_cast<int16_t>(38 + 25 * i);
        AddControl(new kelTextControl(this, AMBIENT_RED - 1 + 3 * i, kRightAligned,
                                      text(kComponentTexts[i]).c_str(),
                                      dlg_UnitRect(12, top, 52, static_cast<int16_t>(top + 17))));
        AddControl(new kelEditControl(
            this, AMBIENT_RED + 3 * i, 0, "",
            dlg_UnitRect(56, static_cast<int16_t>(top - 3), 96, static_cast<int16_t>(top + 20))));
        AddControl(new kelSliderControl(
            this, AMBIENT_RED + 1 + 3 * i, 0,
            dlg_UnitRect(100, static_cast<int16_t>(top - 1), 240, static_cast<int16_t>(top + 18))));
    }
    AddControl(new kelBoxControl(this, -1, 0, dlg_UnitRect(12, 111, 296, 113)));
    AddControl(new kelTextControl(this, 111, kRightAligned, text(AMBIENT_STR_INTENSITY).c_str(),
                                  dlg_UnitRect(12, 123, 52, 140)));
    AddControl(new kelFloatControl(this, AMBIENT_INTENSITY, 0, 0.0, dlg_UnitRect(56, 120, 96, 143)));
    AddControl(new kelSliderControl(this, AMBIENT_INTENSITY_SLIDER, 0, dlg_UnitRect(100, 122, 296, 141)));
    AddControl(new kelGroupControl(this, -1, 0, text(kFrameText).c_str(), dlg_UnitRect(4, 0, 304, 152)));
    AddControl(new kelPushBtnControl(this, KEL_ID_OK, 1, text(kOk).c_str(), dlg_UnitRect(312, 8, 388, 31)));
    AddControl(
        new kelPushBtnControl(this, KEL_ID_CANCEL, 0, text(kCancel).c_str(), dlg_UnitRect(312, 38, 388, 61)));
}

kelLightSourcePropsDlgC::~kelLightSourcePropsDlgC() {
    SavePosition();
}

void kelLightSourcePropsDlgC::Open() {
    // With nowhere to put the result, the dialog closes at once with the same answer as Cancel.
    if (colour_ == nullptr || intensity_ == nullptr) {
        EndDialog(0);
        return;
    }
    working_ = *colour_;
    // The sliders are set up before ShowComponent gives them positions further down.
    for (int i = 0; i < 3; ++i)
        colourrows_SetUpSlider(*this, AMBIENT_RED + 1 + 3 * i);
    if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(AMBIENT_INTENSITY_SLIDER))) {
        slider->SetValueRange(0.0, 1.0, 100);
        slider->SetLineSizeValue(0.05);
        slider->SetPageSizeValue(0.2);
    }
    if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(AMBIENT_INTENSITY))) {
        // The format is set before the value so that the number is laid out with it when shown.
        field->SetFormat(kIntensityDecimals, kIntensityWidth);
        field->SetValue(*intensity_);
        field->Redisplay();
    }
    // Only the slider is limited. An intensity of 1.5 reads 1.5 in the field while the slider
    // rests at 1.0.
    if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(AMBIENT_INTENSITY_SLIDER)))
        slider->SetValue(std::clamp(*intensity_, 0.0, 1.0));
    ShowComponent(1);
    ShowComponent(2);
    // The list must be filled before SelectMatchingName can find an entry for the colour.
    names_.Fill(dynamic_cast<kelDropDownControl*>(FindControl(AMBIENT_NAMES)));
    SelectMatchingName();
    ShowComponent(0);
    // Focus goes to the red field with its text selected, so the first digits typed replace the
    // old value.
    if (kelControl* red = FindControl(AMBIENT_RED)) {
        red->SetFocus(1);
        if (auto* edit = dynamic_cast<kelEditControl*>(red))
            edit->SelectAll();
    }
    RepaintSwatch();
}

void kelLightSourcePropsDlgC::SelectMatchingName() {
    names_.SelectMatching(dynamic_cast<kelDropDownControl*>(FindControl(AMBIENT_NAMES)), working_);
}

// Copies one component from working_ to its field and slider. It leaves setBySlider_ alone: a text
// change caused here reads back the number just written, so working_ stays the same.
void kelLightSourcePropsDlgC::ShowComponent(int row) {
    const uint8_t value = colourrows_Component(working_, row);
    SetItemUShort(AMBIENT_RED + 3 * row, value);
    if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(AMBIENT_RED + 1 + 3 * row)))
        slider->SetPos(value);
}

void kelLightSourcePropsDlgC::RepaintSwatch() {
    // Without a window there is nothing to invalidate.
    if (GetHwnd() == nullptr)
        return;
    const RECT r{swatch_.left, swatch_.top, swatch_.right, swatch_.bottom};
    // The background is not erased, since Paint covers this same rectangle again.
    InvalidateRect(GetHwnd(), &r, false);
}

// Uses working_, so the swatch shows the colour being edited before OK is pressed. The black pass
// follows the coloured one and has to stay second to lie on top.
void kelLightSourcePropsDlgC::Paint() {
    win2d_SetColor(working_);
    win2d_FillRect(2, swatch_.left, swatch_.top, swatch_.right, swatch_.bottom, 0);
    win2d_SetColor(Color8{0, 0, 0});
    win2d_FillRect(5, swatch_.left, swatch_.top, swatch_.right, swatch_.bottom, 0);
}

void kelLightSourcePropsDlgC::ColourTyped(int row) {
    int16_t& flag = setBySlider_[static_cast<std::size_t>(row)];
    // This change came from ColourSlid, which has already updated working_ and the swatch. The
    // mark is used up here, so the user's next keystroke is handled as typing. Without it, the
    // slider would be repositioned from the text in the middle of a drag.
    if (flag != 0) {
        flag = 0;
        return;
    }
    const uint8_t value = colourrows_Typed(*this, AMBIENT_RED + 3 * row);
    colourrows_Component(working_, row) = value;
    if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(AMBIENT_RED + 1 + 3 * row)))
        slider->SetPos(value);
    RepaintSwatch();
    // Runs after working_ has changed, because the list is matched against it.
    SelectMatchingName();
}

void kelLightSourcePropsDlgC::ColourSlid(int row, int16_t code) {
    // The position was already taken during the drag, so releasing the slider only has to match
    // the name.
    if (code == KEL_SLIDER_PAGE_VALDROP) {
        SelectMatchingName();
        return;
    }
    auto* slider = dynamic_cast<kelSliderControl*>(FindControl(AMBIENT_RED + 1 + 3 * row));
    uint16_t position = 0;
    if (slider == nullptr || !slider->GetPos(&position))
        return;
    // Limited while still 16 bits wide: 300 becomes 255, where a bare cast to 8 bits would give
    // 44.
    const auto value = static_cast<uint8_t>(std::min<uint16_t>(position, 255));
    colourrows_Component(working_, row) = value;
    // Must be set before the field is written, because ColourTyped looks at it when that text
    // change arrives.
    setBySlider_[static_cast<std::size_t>(row)] = 1;
    SetItemUShort(AMBIENT_RED + 3 * row, value);
    // Other slider codes still update the colour and swatch, but leave the name list as it is.
    if (code == KEL_SLIDER_VALCHANGE)
        SelectMatchingName();
    RepaintSwatch();
}

void kelLightSourcePropsDlgC::IntensityTyped() {
    int16_t& flag = setBySlider_[3];
    if (flag != 0) {
        flag = 0;
        return;
    }
    double value = 0.0;
    // Text that is not a finite number moves the slider to 0 but leaves the text itself alone.
    if (GetItemDouble(AMBIENT_INTENSITY, &value) != 1 || !std::isfinite(value))
        value = 0.0;
    if (auto* slider = dynamic_cast<kelSliderControl*>(FindControl(AMBIENT_INTENSITY_SLIDER)))
        slider->SetValue(std::clamp(value, 0.0, 1.0));
}

// Mirrors ColourSlid for the intensity. There is no working copy to update: the number stays in
// the field until Ok reads it.
void kelLightSourcePropsDlgC::IntensitySlid() {
    auto* slider = dynamic_cast<kelSliderControl*>(FindControl(AMBIENT_INTENSITY_SLIDER));
    double value = 0.0;
    if (slider == nullptr || !slider->GetValue(&value))
        return;
    // Set ahead of the field write so that IntensityTyped skips the change it causes and does not
    // move the slider again.
    setBySlider_[3] = 1;
    if (auto* field = dynamic_cast<kelFloatControl*>(FindControl(AMBIENT_INTENSITY)))
        field->SetDisplayValue(value, 255, 255);
}

// The only place that writes through the caller's pointers, so Cancel leaves both values as they
// were. The colour is copied each time, but the intensity only when its field holds a finite
// number; otherwise the caller keeps the old one. The field is read, not the slider, so a typed
// 1.5 is returned as 1.5.
void kelLightSourcePropsDlgC::Ok() {
    if (colour_ != nullptr && intensity_ != nullptr) {
        *colour_ = working_;
        double value = 0.0;
        if (GetItemDouble(AMBIENT_INTENSITY, &value) == 1 && std::isfinite(value))
            *intensity_ = value;
    }
    EndDialog(1);
}

void kelLightSourcePropsDlgC::HandleEvent(int32_t controlId, kelEvent* event) {
    if (event == nullptr)
        return;
    // Events of the dialog itself are dealt with first, so the branches below see only those of
    // its controls.
    if (controlId == GetId() && event->group == KEL_GROUP_DIALOG) {
        if (event->code == KEL_DLG_INIT) {
            // The base class handles init first, and Open fills the controls after that.
            kelDialog::HandleEvent(controlId, event);
            Open();
            event->result = 1;
            return;
        }
        if (event->code == KEL_DLG_PAINT) {
            // The swatch is drawn after the base class has done its own painting.
            kelDialog::HandleEvent(controlId, event);
            Paint();
            event->result = 1;
            return;
        }
        kelDialog::HandleEvent(controlId, event);
        return;
    }
    if (event->group == KEL_GROUP_PUSHBTN && event->code == KEL_BTN_PRESSED &&
        (controlId == KEL_ID_OK || controlId == KEL_ID_CANCEL)) {
        if (controlId == KEL_ID_OK)
            Ok();
        else
            EndDialog(0);
        event->result = 1;
        return;
    }
    if (controlId == AMBIENT_NAMES && event->group == KEL_GROUP_LIST && event->code == KEL_LIST_SELCHANGE) {
        int32_t position = -1;
        auto* names = dynamic_cast<kelDropDownControl*>(FindControl(AMBIENT_NAMES));
        Color8 chosen;
        // If there is no current selection or no colour for that position, the working colour is
        // kept, though the event still counts as handled.
        if (names != nullptr && names->GetCurSel(&position, nullptr, 0) &&
            names_.ColourAt(position, &chosen)) {
            // Set as a whole before the rows are refreshed, because ShowComponent reads each
            // component from it.
            working_ = chosen;
            for (int i = 0; i < 3; ++i)
                ShowComponent(i);
            RepaintSwatch();
        }
        event->result = 1;
        return;
    }
    if (const int row = RowOfField(controlId);
        row >= 0 && event->group == KEL_GROUP_EDIT && event->code == KEL_EDIT_TEXTCHANGE) {
        ColourTyped(row);
        event->result = 1;
        return;
    }
    // A slider's id is one above its field's, so subtracting one lets the same lookup serve:
    // AMBIENT_RED + 4 becomes AMBIENT_RED + 3, row 1.
    if (const int row = RowOfField(controlId - 1); row >= 0 && event->group == KEL_GROUP_SLIDER) {
        ColourSlid(row, event->code);
        event->result = 1;
        return;
    }
    if (controlId == AMBIENT_INTENSITY && event->group == KEL_GROUP_EDIT &&
        event->code == KEL_EDIT_TEXTCHANGE) {
        IntensityTyped();
        event->result = 1;
        return;
    }
    // The code is not checked, so the field follows each slider event, dragging included.
    if (controlId == AMBIENT_INTENSITY_SLIDER && event->group == KEL_GROUP_SLIDER) {
        IntensitySlid();
        event->result = 1;
        return;
    }
    kelDialog::HandleEvent(controlId, event);
}
