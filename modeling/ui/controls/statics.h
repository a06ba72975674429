// The static controls of the toolkit's dialogs: labels (kelTextControl) and
// boxes (kelBoxControl), the filled rectangles and frames used as bar frames
// and separators.
//
// Both keep a native "Static" window that reports clicks, which reach the
// dialog as group-0 mouse-button events. A null dialog builds the object
// without a window.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/control.h"

class kelDialog;

// Kind 2. Flags: 0x2 centred, 0x4 right-aligned (field labels), 0x8 centred
// vertically; otherwise left-aligned.
class kelTextControl : public kelControl {
  public:
    kelTextControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text, const kelRect& rect);
    ~kelTextControl() override;
};

// Kind 9. The flags choose the look: 0x2 an etched frame; 0x1 a filled
// rectangle, white with 0x8, grey with 0x10, else black; without 0x1 a frame
// of those colours.
class kelBoxControl : public kelControl {
  public:
    kelBoxControl(kelDialog* dialog, int32_t id, uint32_t flags, const kelRect& rect);
    ~kelBoxControl() override;
};

// Kind 7: a titled group frame around other controls; it reports clicks.
class kelGroupControl : public kelControl {
  public:
    kelGroupControl(kelDialog* dialog, int32_t id, uint32_t flags, const char* text, const kelRect& rect);
    ~kelGroupControl() override;
};
