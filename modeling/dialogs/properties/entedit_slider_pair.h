// A number field of a property page kept in step with the slider beside it:
// typing moves the slider to the typed number, dragging or stepping the
// slider shows its value in the field. The slider's own move is echoed by the
// field as a text change; that echo is not sent back to the slider, which
// stays where the user put it.
#pragma once

#include <cstdint>
#include <functional>

class kelDialog;
class kelEntEditCtlPage;
class kelEvent;
class kelSliderControl;
struct kelRect;

struct EntEditSliderPair {
    int32_t field = 0;
    kelSliderControl* slider = nullptr;
    bool echo = false;  // set while the field shows a slider's value

    // The slider (its id the field's plus one) added to the page at the
    // rectangle: values 0 to 100 over positions 0 to 100, a line step of 1
    // and a page step of 10, a tab stop.
    void Build(kelEntEditCtlPage* page, int32_t fieldId, const kelRect& rect);
    // The slider moved to the number the field's text reads as, else to
    // `otherwise`.
    void Follow(kelDialog* dialog, double otherwise);
    // The page's event of the field or the slider. A text change of the field
    // moves the slider (to the number read, else to `otherwise`, or where it
    // was when keepOnWords is set); a slider move calls show with the
    // slider's value. True when it was one of these (the event marked
    // handled).
    bool HandleEvent(kelDialog* dialog, int32_t controlId, kelEvent* event, bool keepOnWords,
                     const std::function<void(double)>& show);
};

// The number the text of the dialog's control reads as, else `otherwise`.
double EntEdit_FieldNumber(kelDialog* dialog, int32_t id, double otherwise);
