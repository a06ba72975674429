// The render dialogs' colour rows (see colour_rows.h).
#include "modeling/dialogs/render/colour_rows.h"

#include <algorithm>
#include <cstring>

#include "modeling/display/colortable/colortable.h"
#include "modeling/ui/controls/dropdown.h"
#include "modeling/ui/controls/slider.h"
#include "modeling/ui/dialog/dialog.h"

namespace {

// Without a colour table every name is empty, so sorting and comparing still work on valid
// strings.
const char* EntryName(int index) {
    return gColorTable != nullptr ? gColorTable->EntryName(index) : "";
}

}  // namespace

// The order is built even without a control, since ColourAt and SelectMatching depend on it. The
// stable sort keeps entries of equal name in table order, so a search by name meets the lowest
// entry first.
void RenderColourNames::Fill(kelDropDownControl* names) {
    for (int i = 0; i < 256; ++i)
        order_[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order_.begin(), order_.end(),
                     [](int32_t a, int32_t b) { return std::strcmp(EntryName(a), EntryName(b)) < 0; });
    filled_ = true;
    if (names == nullptr)
        return;
    names->ResetContent();
    for (int32_t index : order_)
        names->AddString(EntryName(index));
}

int32_t RenderColourNames::SelectMatching(kelDropDownControl* names, const Color8& colour) const {
    char name[COLORTABLE_NAME_SIZE] = {};
    if (gColorTable != nullptr)
        gColorTable->GetName(colour, name, sizeof name, 0);
    int32_t found = -1;
    if (filled_ && name[0] != '\0')
        for (int32_t p = 0; p < 256 && found < 0; ++p)
            if (std::strcmp(EntryName(order_[static_cast<std::size_t>(p)]), name) == 0)
                found = p;
    if (names != nullptr) {
        if (found >= 0)
            names->SetCurSel(found);
        else
            names->SelectString(nullptr);
    }
    return found;
}

// A list position is not a table index: order_ translates it. The output is written only on
// success, so a caller's colour survives a false answer.
bool RenderColourNames::ColourAt(int32_t position, Color8* colour) const {
    if (!filled_ || gColorTable == nullptr || colour == nullptr || position < 0 || position > 255)
        return false;
    int16_t valid = 0;
    Color8 c{};
    gColorTable->GetRGB(&c, order_[static_cast<std::size_t>(position)], &valid);
    if (valid == 0)
        return false;
    *colour = c;
    return true;
}

// Any row other than 0 and 1 gives blue. The reference lets callers write the component in place.
uint8_t& colourrows_Component(Color8& colour, int row) {
    return row == 0 ? colour.red : row == 1 ? colour.green : colour.blue;
}

uint8_t colourrows_Typed(kelDialog& dialog, int32_t fieldId) {
    double value = 0.0;
    // A NaN differs from itself and so becomes 0.
    if (dialog.GetItemDouble(fieldId, &value) != 1 || !(value == value))
        value = 0.0;
    if (value < 0)
        value = -value;
    // Limiting comes before the cast, as converting a double beyond the target's range is
    // undefined. Fractions are cut: -40 gives 40, 12.7 gives 12 and 300 gives 255.
    return static_cast<uint8_t>(std::min(value, 255.0));
}

void colourrows_SetUpSlider(kelDialog& dialog, int32_t sliderId) {
    if (auto* slider = dynamic_cast<kelSliderControl*>(dialog.FindControl(sliderId))) {
        slider->SetValueRange(0, 255, 255);
        slider->SetLineSize(4);
        slider->SetPageSize(32);
    }
}
