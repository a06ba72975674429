// The marker style dialog of the point tools: four radio buttons for the
// plus, cross, circle and square markers in a titled group, OK and Cancel.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

class kelRadioBtnControl;

// Control ids: the first of the four style buttons (styles 10 to 13 in order), OK and Cancel.
inline constexpr int32_t POINT_STYLE_FIRST_BUTTON = 1009;
inline constexpr int32_t POINT_STYLE_OK = 1;
inline constexpr int32_t POINT_STYLE_CANCEL = 2;

class PointStyleDialog : public kelDialog {
  public:
    // The button of the style is checked (the plus for a style outside 10..13).
    explicit PointStyleDialog(int16_t style);
    ~PointStyleDialog() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    // The style of the checked button.
    int16_t Style() const { return style_; }

  private:
    int16_t style_;
    kelRadioBtnControl* buttons_[4] = {};
};

// Runs the dialog modally on *style; true (the chosen style stored) for OK.
bool point_RunStyleDialog(int16_t* style);
