// kelSpaceMousePrefsPage: the Space Mouse page of the preferences dialog:
// five check boxes (the 3D mouse on, the four inverts) and three rows of
// label, number field and slider for the orbit, pan and zoom sensitivities.
//
// A row's field and slider stay in step: typing moves the slider (which
// stops at its ends, 0 and 1, in twenty steps), moving the slider writes its
// value into the field. While one of them is being set from the other, the
// row's events are not passed back, so a typed 1.5 is never rewritten to the
// slider's 1.0. OK reads the fields, not the sliders: a typed value is used
// as it stands, and a field that does not read leaves its sensitivity as it was.
#pragma once

#include <array>
#include <cstdint>

#include "modeling/dialogs/preferences/prefs_page.h"
#include "modeling/preferences/prefs_spacemouse.h"

class kelCheckBtnControl;
class kelSliderControl;

// Control ids of the page: the check boxes, then each row's field and slider.
inline constexpr int32_t SMPAGE_ENABLE = 1101;
inline constexpr int32_t SMPAGE_INVERT_ROTATION = 1102;
inline constexpr int32_t SMPAGE_INVERT_ZOOM = 1103;
inline constexpr int32_t SMPAGE_INVERT_XPAN = 1104;
inline constexpr int32_t SMPAGE_INVERT_YPAN = 1105;
inline constexpr int32_t SMPAGE_ORBIT_SLIDER = 1106;
inline constexpr int32_t SMPAGE_ORBIT_FIELD = 1108;
inline constexpr int32_t SMPAGE_PAN_SLIDER = 1109;
inline constexpr int32_t SMPAGE_PAN_FIELD = 1111;
inline constexpr int32_t SMPAGE_ZOOM_SLIDER = 1112;
inline constexpr int32_t SMPAGE_ZOOM_FIELD = 1114;

class kelSpaceMousePrefsPage : public kelPrefsCtlPage {
  public:
    kelSpaceMousePrefsPage(kelSpaceMousePrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

    void Notify(int32_t controlId, kelEvent* event) override;
    // The check boxes and the fields into the group, then its save.
    void Save() override;
    // The group's values shown again.
    void Revert() override;
    void _SynchControls();

    // Working copies (what the controls show).
    SpaceMouseValues working;

    static void Make(kelPrefsGroup& group, kelDialog* dialog, kelListPgMgrControl* list);

  private:
    static constexpr int kRowCount = 3;
    static constexpr int kBoxCount = 5;
    // The row of a field or slider id; -1 for none.
    static int RowOfField(int32_t id);
    static int RowOfSlider(int32_t id);
    // A row's working value written into its field and its slider, the
    // row's events held back meanwhile.
    void ShowRow(int row, bool field, bool slider);

    kelSpaceMousePrefsGroup& spaceMouse_;
    kelDialog* dialog_;
    std::array<kelCheckBtnControl*, kBoxCount> boxes_{};
    std::array<kelSliderControl*, kRowCount> sliders_{};
    std::array<bool, kRowCount> hasField_{};
    // Set while a row's field or slider is being set from the other.
    std::array<bool, kRowCount> updating_{};
};
