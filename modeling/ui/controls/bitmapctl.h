// The picture control of the toolkit's dialogs (kelBitmapControl): one of
// the program's bitmap resources (Bitmaps/<id>.bmp) in a native "Static"
// window, such as the colour-temperature strip of the sun-light settings.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/control.h"

class kelDialog;

// Kind 10, id -1; the picture is released with the control. A null dialog
// builds the object without a window.
class kelBitmapControl : public kelControl {
  public:
    kelBitmapControl(kelDialog* dialog, const kelRect& rect, int16_t bitmapId);
    ~kelBitmapControl() override;
    int16_t GetBitmapId() const { return bitmapId_; }

  private:
    int16_t bitmapId_;
};
