// The "Eye Dropper Filter" window (kelEyeDropperFiltersDlgC): a small
// modeless window of four check boxes, one for each property the eye dropper
// copies (pen style, colour, layer, render properties).
//
// The window edits the four switches in place: it keeps no copy and writes
// no setting, so each click takes effect on the eye dropper's next drop.
// Each showing sends the initialise event, so the boxes always show the
// switches' current values.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

// Control ids: the boxes are shown in the order pen style, colour, layer,
// render properties.
inline constexpr int32_t EYEDROPDLG_PEN = 101;
inline constexpr int32_t EYEDROPDLG_COLOR = 102;
inline constexpr int32_t EYEDROPDLG_RENDER = 103;
inline constexpr int32_t EYEDROPDLG_LAYER = 104;
// The flags its opener passes: a system menu, no resizable frame.
inline constexpr uint32_t EYEDROPDLG_FLAGS = 0x8000000;

class kelEyeDropperFiltersDlgC : public kelDialog {
  public:
    // The four switches (pen style, colour, render properties, layer, as the
    // eye dropper keeps them), which must outlive the window.
    kelEyeDropperFiltersDlgC(int16_t* switches, int32_t helpValue, uint32_t flags);
    ~kelEyeDropperFiltersDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    int16_t* switches_;
};

// The switch (0 pen, 1 colour, 2 render properties, 3 layer) of a box's id; -1 for another id.
int eyedropdlg_SwitchOf(int32_t controlId);
