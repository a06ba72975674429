// Number fields with sliders (see entedit_slider_pair.h).
#include "modeling/dialogs/properties/entedit_slider_pair.h"

#include <cstdlib>

#include "modeling/dialogs/properties/entedit_page.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/dialog/dialog.h"
#include "modeling/ui/native/kelevent.h"

namespace {

// Carries values both ways between a number field and its slider. HandleEvent tells the two apart
// by control id and event code: a text change is parsed and moves the slider, a slider move goes
// to the caller's show function, with echo raised meanwhile. Build must run first, as the other
// methods do nothing without a slider.
constexpr uint32_t kTabStop = 0x10000000u;
constexpr int kTextSize = 64;

// The range test relies on the slider move codes being numbered consecutively between these two.
bool IsSliderMove(int16_t code) {
    return code >= KEL_SLIDER_VALCHANGE && code <= KEL_SLIDER_PAGE_RIGHTDN;
}

}  // namespace

double EntEdit_FieldNumber(kelDialog* dialog, int32_t id, double otherwise) {
    kelControl* control = dialog != nullptr ? dialog->FindControl(id) : nullptr;
    if (control == nullptr)
        return otherwise;
    char text[kTextSize] = {};
    control->GetText(text, kTextSize);
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    // strtod reads a leading number: "12.5 mm" gives 12.5, while "abc" or an empty text leaves end
    // at the start and gives otherwise.
    return end != text ? value : otherwise;
}

void EntEditSliderPair::Build(kelEntEditCtlPage* page, int32_t fieldId, const kelRect& rect) {
    field = fieldId;
    // HandleEvent recognises the slider by this id, so fieldId + 1 must stay free for it.
    slider = new kelSliderControl(page->OwnerDialog(), fieldId + 1, kTabStop, rect);
    page->AddControl(slider, false);
    slider->SetValueRange(0.0, 100.0, 100);
    slider->SetLineSizeValue(1.0);
    slider->SetPageSizeValue(10.0);
}

void EntEditSliderPair::Follow(kelDialog* dialog, double otherwise) {
    echo = false;
    if (slider != nullptr)
        slider->SetValue(EntEdit_FieldNumber(dialog, field, otherwise));
}

bool EntEditSliderPair::HandleEvent(kelDialog* dialog, int32_t controlId, kelEvent* event, bool keepOnWords,
                                    const std::function<void(double)>& show) {
    if (event == nullptr || slider == nullptr)
        return false;
    if (event->code == KEL_EDIT_TEXTCHANGE && controlId == field) {
        if (echo) {
            echo = false;
        } else {
            // With the slider at 40 and "abc" typed, keepOnWords leaves it at 40; without it the
            // slider goes to 0.
            double shown = 0.0;
            if (keepOnWords)
                slider->GetValue(&shown);
            slider->SetValue(EntEdit_FieldNumber(dialog, field, shown));
        }
        event->result = 1;
        return true;
    }
    if (IsSliderMove(event->code) && controlId == field + 1) {
        double value = 0.0;
        if (auto* moved = dynamic_cast<kelEventSlider*>(event))
            value = moved->value;
        else
            slider->GetValue(&value);
        // The field's echo of this value may come at once or not at all: the
        // guard is down again either way once the value is shown.
        echo = true;
        // show must hold a callable, since calling an empty std::function throws.
        show(value);
        echo = false;
        event->result = 1;
        return true;
    }
    return false;
}
