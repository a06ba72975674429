// The Draw View Properties dialog (kelAuxPropsDlgC): a drawing view's name, scale and
// frame corners, what it shows around its contents (frame, label, scale text, the sheet
// behind it), its section and hidden-line settings, its three display modes and the pens
// of its five classes of generated edges.
//
// The dialog edits a copy: the opener fills the values, runs it modally and after OK
// reads them back; Cancel leaves the copy as it was filled.
#pragma once

#include <cstdint>

#include "modeling/tools/auxview/auxview_ops.h"
#include "modeling/ui/dialog/dialog.h"

// Control ids. Those a detail view takes from its detail circle (scale, frame corners,
// section options) are 128 and 130 to 135.
inline constexpr int32_t AUXPROPS_NAME = 102;
inline constexpr int32_t AUXPROPS_SCALE = 128;
inline constexpr int32_t AUXPROPS_FIRST_X = 130;
inline constexpr int32_t AUXPROPS_SECOND_X = 131;
inline constexpr int32_t AUXPROPS_FIRST_Y = 132;
inline constexpr int32_t AUXPROPS_SECOND_Y = 133;
inline constexpr int32_t AUXPROPS_SECTION_A = 134;
inline constexpr int32_t AUXPROPS_SECTION_B = 135;
inline constexpr int32_t AUXPROPS_TRANSPARENT = 140;
inline constexpr int32_t AUXPROPS_SHOW_FRAME = 141;
inline constexpr int32_t AUXPROPS_SHOW_LABEL = 142;
inline constexpr int32_t AUXPROPS_SHOW_SCALE = 143;
inline constexpr int32_t AUXPROPS_PATTERN_SCALE = 144;
inline constexpr int32_t AUXPROPS_FLATTEN = 145;
inline constexpr int32_t AUXPROPS_HOLD = 146;
inline constexpr int32_t AUXPROPS_PARAMETER = 147;
inline constexpr int32_t AUXPROPS_DRAW_MODE = 148;
inline constexpr int32_t AUXPROPS_SHADE_MODE = 149;
inline constexpr int32_t AUXPROPS_HIDDEN_MODE = 150;
// The five edge pens: 151 to 155.
inline constexpr int32_t AUXPROPS_PEN_FIRST = 151;

class kelAuxPropsDlgC : public kelDialog {
  public:
    // The help value and the dialog flags (the view menu passes 0 and DLG_MODAL).
    kelAuxPropsDlgC(int32_t helpValue, uint32_t flags);
    ~kelAuxPropsDlgC() override;

    // The values shown; read back after OK.
    void SetValues(const AuxViewProps& values);
    const AuxViewProps& Values() const { return values_; }
    void SetName(const char* text);
    const char* GetName() const { return values_.name.c_str(); }
    // A section view's name is made from its cutting line and cannot be edited.
    void SetNameEditable(bool editable) { nameEditable_ = editable; }
    // The section options mean something for section views only.
    void SetSectionOptionsEnabled(bool enabled) { sectionEnabled_ = enabled; }
    // A detail view: its scale, frame and section options are taken from its circle.
    void SetDetail(bool detail) { detail_ = detail; }

    void HandleEvent(int32_t controlId, kelEvent* event) override;

  private:
    void Show();
    // Reads the fields into the values; false (values kept) when a number field holds
    // no number or the scale is not positive.
    bool Read();

    AuxViewProps values_;
    // Bound to the check boxes.
    int16_t transparent_ = 0, sectionA_ = 0, sectionB_ = 0, flatten_ = 0, hold_ = 0;
    bool nameEditable_ = true, sectionEnabled_ = false, detail_ = false;
};

// Runs the dialog on a view's values: true with the edited values after OK, false (the
// values as they were) after Cancel. Section options are offered for a section view,
// the name for every view but a section or aligned section view, scale and frame for
// every view but a detail view.
bool auxprops_Run(AuxViewProps* values, uint8_t kind);
