// The Change View dialog (kelChangeViewDlgC): a drop-down of the standard orientations
// and the named views, OK, Apply (turns the active drawing view at once), View
// Properties (hands over to that dialog) and Cancel. Its result is a list index.
#pragma once

#include <cstdint>

#include "modeling/ui/dialog/dialog.h"

inline constexpr int32_t CHANGEVIEW_LIST = 101;
inline constexpr int32_t CHANGEVIEW_PROPERTIES = 102;
inline constexpr int32_t CHANGEVIEW_APPLY = 103;
// The result of the View Properties button.
inline constexpr int16_t CHANGEVIEW_RESULT_PROPERTIES = -2;

class kelChangeViewDlgC : public kelDialog {
  public:
    // The title (null: "<null>") and the index to preselect (-1: none).
    kelChangeViewDlgC(const char* title, int16_t preselect);
    ~kelChangeViewDlgC() override;

    void HandleEvent(int32_t controlId, kelEvent* event) override;
    void FillList();
    // The selected list index, -1 when cancelled, -2 after the View Properties button.
    int16_t Result() const { return result_; }

  private:
    int16_t SelectedIndex();
    void OnApply();

    int16_t result_;
};

// Runs the dialog on a view code to preselect: 1 with the chosen view code (or -2 for
// the View Properties button) in *code, 0 when cancelled (code unchanged).
int16_t auxview_RunChangeViewDialog(const char* title, int16_t* code);
