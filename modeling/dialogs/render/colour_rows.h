// The colour rows the render dialogs share: a drop-down of the named-colour
// table's first 256 names in byte order of the names, and red, green and blue
// rows of a number field and a 0..255 slider each. The table keeps which
// entry stands at each position of the name list.
//
// A typed component reads as an unsigned number (a negative one gives its
// magnitude, text that is not a number 0) and is held to 0..255: a number
// above 255 is 255, not its low eight bits, so typing 300 never shows some
// other colour than the one typed towards.
#pragma once

#include <array>
#include <cstdint>

#include "modeling/appstate/pen.h"

class kelDialog;
class kelDropDownControl;

class RenderColourNames {
  public:
    // Fills the drop-down (when given) with the names in order.
    void Fill(kelDropDownControl* names);
    // Selects the item named as the colour (the table's name, or its
    // components when no entry has it); no selection when there is none.
    // The position chosen, -1 for none.
    int32_t SelectMatching(kelDropDownControl* names, const Color8& colour) const;
    // The colour of the entry at the list position; false for no valid entry.
    bool ColourAt(int32_t position, Color8* colour) const;

  private:
    std::array<int32_t, 256> order_{};
    bool filled_ = false;
};

// The component of a colour by row (0 red, 1 green, 2 blue).
uint8_t& colourrows_Component(Color8& colour, int row);
// The typed component of a number field, held to 0..255.
uint8_t colourrows_Typed(kelDialog& dialog, int32_t fieldId);
// Sets the 0..255 range, line step 4 and page step 32 on the slider.
void colourrows_SetUpSlider(kelDialog& dialog, int32_t sliderId);
