// kelPenStyleDropDownControl: a drop-down list of the pen styles for the
// dialogs that choose one. Its items are "no style" (data 0), the first
// built-in style (data 1) and every further style by name, each carrying its
// style index; the chosen index lands in the caller's variable.
#pragma once

#include <cstdint>

#include "modeling/ui/controls/dropdown.h"

class kelPenStyleDropDownControl : public kelDropDownControl {
  public:
    // A drop-down list (item data kept) bound to *value, which holds the
    // style index to show when the dialog starts and takes the one chosen.
    kelPenStyleDropDownControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect,
                               int32_t* value, const char* fontFace = nullptr, int16_t fontSize = 0,
                               int16_t fontStyle = 0);
    ~kelPenStyleDropDownControl() override;

    // The dialog's start fills the items first; every event then goes to the
    // drop-down list, and a choice is copied into the caller's variable.
    void HandleEvent(kelDialog* dialog, kelEvent* event) override;
    // Fills the items again from the pen-style list, keeping the selected
    // style when it is still listed (else "no style" is selected).
    void Fill();

  private:
    int32_t* value_;
    intptr_t bound_ = 0;
};
