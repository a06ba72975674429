// kelSelectPrefsPage: the Select page of the preferences dialog: the pick
// box size, whether an ambiguous click offers a menu, the selection colour
// (a button, a swatch and its name), the extra line weight, the selection
// transparency (a slider that shows its effect in the drawing window at
// once; Cancel puts the group's value back) and which box-selection test is
// used. "NameTracking" has no control: it passes through unchanged.
#pragma once

#include <cstdint>

#include "modeling/appstate/pen.h"
#include "modeling/dialogs/preferences/prefs_page.h"
#include "modeling/ui/rect/kelrect.h"

class kelCheckBtnControl;
class kelDropDownControl;
class kelRadioBtnControl;
class kelSelectPrefsGroup;
class kelSliderControl;

// Control ids of the page.
inline constexpr int32_t SELPAGE_PICK_SIZE = 700;
inline constexpr int32_t SELPAGE_AMB_POPUP = 702;
inline constexpr int32_t SELPAGE_COLOR = 703;
inline constexpr int32_t SELPAGE_COLOR_NAME = 704;
inline constexpr int32_t SELPAGE_SELECT_SIZE = 705;
inline constexpr int32_t SELPAGE_TRANSPARENCY_TEXT = 706;
inline constexpr int32_t SELPAGE_TRANSPARENCY = 707;
inline constexpr int32_t SELPAGE_ENTIRE = 708;
inline constexpr int32_t SELPAGE_TOUCHING = 709;

class kelSelectPrefsPage : public kelPrefsCtlPage {
  public:
    kelSelectPrefsPage(kelSelectPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    void Activate(bool active, bool setFocus) override;
    void Notify(int32_t controlId, kelEvent* event) override;
    void Save() override;
    void Revert() override;

    const kelRect& Swatch() const { return swatch_; }

    // Working values.
    Color8 colour{255, 0, 0};
    int16_t nameTracking = 1;
    int16_t ambPopup = 1;
    int16_t entireExtents = 1;
    int16_t pickBoxSize = 8;
    int16_t selectSize = 1;
    int16_t transparency = 0;

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

  private:
    void _SynchControls();
    void _ShowColorName();
    void OnSlider(double value);

    kelSelectPrefsGroup& select_;
    kelDialog* dialog_;
    kelRect swatch_{71, 102, 93, 124};
    kelDropDownControl* pickSize_ = nullptr;
    kelDropDownControl* selectSize_ = nullptr;
    kelCheckBtnControl* ambPopup_ = nullptr;
    kelRadioBtnControl* entire_ = nullptr;
    kelRadioBtnControl* touching_ = nullptr;
    kelSliderControl* slider_ = nullptr;
};
